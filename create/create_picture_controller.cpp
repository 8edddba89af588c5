// The create screen's controller; see create_picture_controller.h.
#include "create/create_picture_controller.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "create/create_picture_worker.h"
#include "create/photo_sampling.h"
#include "create/pixel_art.h"
#include "game/game_controller.h"
#include "model/catalog.h"
#include "model/texture_utilities.h"
#include "platform/core/log.h"
#include "platform/device/device_services.h"
#include "platform/gfx/image_codec.h"
#include "platform/loop/host.h"
#include "platform/loop/time.h"
#include "platform/scene/node.h"
#include "platform/store/files.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "popups/popup_controller.h"

namespace tinto {
namespace {

// Drives the create screen from image source to opened picture. Camera frames and gallery photos
// both end up as one square of packed pixels, textureColors with side textureSize, which feeds the
// gray mosaic and the conversion alike. Update copies new frames, redraws the mosaic when flagged
// and polls the worker, while the button handlers move the state on. A finished conversion, or
// pixel art kept as it is, goes through SaveToFile and then OpenCreated. Conversion runs on the
// worker's own copy of the sampled cells, so the screen's buffers stay with the frame loop.
constexpr const char* kStoragePopup = "permissions_popup_storage";
constexpr const char* kUnreadablePhoto = "That file is not a picture we can read. Try another one.";
constexpr const char* kNotSaved = "Your picture could not be saved. Try again.";

uint8_t Gray(uint32_t p) {
  const float r = float(p & 0xff), g = float((p >> 8) & 0xff), b = float((p >> 16) & 0xff);
  return uint8_t(std::clamp(0.299f * r + 0.587f * g + 0.114f * b + 0.5f, 0.0f, 255.0f));
}

// A file that cannot be read gives nothing, just like unusable text, so NextPictureNumber treats
// both as a fresh start at 1.
std::optional<int> ReadStoredNumber(const std::filesystem::path& file) {
  const FileData data = ReadWholeFile(file, 64);
  if (!data) return std::nullopt;
  return CreatePictureController::ParseStoredNumber(data.bytes);
}


// The file name is the picture's id plus ".csv". SaveToFile builds that id separately from the
// same number, so a change to the pattern has to be made in both places.
std::filesystem::path PictureFilePath(const std::filesystem::path& folder, int number) {
  return folder / ("custom_" + std::to_string(number) + ".csv");
}

}  // namespace

// ---- life

void CreatePictureController::Awake() { alive_ = std::make_shared<bool>(true); }

void CreatePictureController::Start() {
  Validate();
  if (switchCameraButton) switchCameraButton->SetActive(true);
}

void CreatePictureController::OnDestroy() {
  // Cleared before the worker is waited for. Device callbacks hold a weak reference to this flag
  // and test it before they touch the component.
  if (alive_) *alive_ = false;
  // The worker's destructor waits for its thread; the conversion is short.
  worker.reset();
}

// Required parts are those without which the mosaic, the size or the current state cannot be
// shown. The methods still test these pointers before use. openPicture is optional because
// OpenCreated can start the level on the game controller instead.
std::vector<std::string> CreatePictureController::Validate() const {
  WiringCheck check("CreatePictureController");
  check.Required("cameraImage", cameraImage);
  check.Required("pictureSizeSlider", pictureSizeSlider);
  check.Required("capturingContainer", capturingContainer);
  check.Required("previewContainer", previewContainer);
  check.Required("processingContainer", processingContainer);
  check.Optional("cameraImageParent", cameraImageParent);
  check.Optional("switchCameraButton", switchCameraButton);
  check.Optional("header", header);
  check.Optional("noCameraNotice", noCameraNotice);
  check.Optional("message", message);
  check.Optional("sizeLabel", sizeLabel);
  check.Optional("pixelArtButton", pixelArtButton);
  check.Optional("openPicture", openPicture);
  return check.missing();
}

// Null when there is no host, no device services or no camera. Callers have to expect that: the
// screen still reaches Capturing without a camera, and a gallery photo can be used.
Camera* CreatePictureController::camera() const {
  return host() && host()->device ? host()->device->camera : nullptr;
}

// ---- the picture size and the states

int CreatePictureController::PictureSize() const {
  // The fraction is cut off, so maxSize is reached only with the slider fully at 1. With the
  // default 50 to 100, the middle value 0.5 gives 50 + 25 = 75 cells, which is also the size used
  // when no slider is wired.
  const float value = pictureSizeSlider ? pictureSizeSlider->value() : 0.5f;
  return minSize + int(float(maxSize - minSize) * value);
}

void CreatePictureController::SetState(State newState) {
  state = newState;
  // Dropped before the button is updated below, so the button can show only while an offer exists.
  // Entering Previewing keeps an earlier offer; OnImagePicked replaces it right after.
  if (newState != State::Previewing) pickedPixelArt = nullptr;
  if (pixelArtButton) pixelArtButton->SetActive(newState == State::Previewing && pickedPixelArt);
  // None leaves the containers as they are, so the last view stays up while the screen is being
  // left. Places that assign state directly skip this method and leave the button and the offer
  // untouched as well.
  if (newState == State::None) return;
  if (capturingContainer) capturingContainer->SetActive(newState == State::Capturing);
  if (previewContainer) previewContainer->SetActive(newState == State::Previewing);
  if (processingContainer) processingContainer->SetActive(newState == State::Processing);
}

// ---- the camera

void CreatePictureController::MakeStream() {
  Camera* cam = camera();
  if (!cam || streamMade_) return;
  // Set only once a camera exists, so a start without one tries again later. After that, the frame
  // rate and first device are not chosen again, and SwitchCamera does nothing until this is set.
  streamMade_ = true;
  cam->SetRequestedFps(kRequestedFps);
  const std::vector<CameraDevice> devices = cam->Devices();
  // The modulo keeps the index inside the list: with a single device, index 1 selects device 0.
  if (!devices.empty()) cam->SelectDevice(devices[size_t(deviceIndex) % devices.size()].name);
}

void CreatePictureController::StartCapturing() {
  Camera* cam = camera();
  MakeStream();
  // A camera already running keeps its slider position, device and state; everything below is for
  // a fresh start only.
  if (cam && cam->IsPlaying()) return;
  if (pictureSizeSlider) pictureSizeSlider->SetValue(0.5f);
  CreateNewDisplayTexture();
  // Capturing starts on the second device when there is one: index 0 switches to 1, which also
  // turns mirroring on. A player who had switched back to 0 therefore gets 1 again at the next
  // start. With fewer than two devices the index stays as it was, and the Play below starts the
  // camera.
  if (deviceIndex % 2 == 0) SwitchCamera();
  if (cam) cam->Play();
  SetState(State::Capturing);
  uploadedPicture = false;
  if (noCameraNotice) {
    bool standIn = !cam;
    if (cam) {
      const std::string selected = cam->SelectedDevice();
      standIn = true;
      for (const CameraDevice& d : cam->Devices()) {
        if (d.name == selected) standIn = d.generated;
      }
    }
    noCameraNotice->SetActive(standIn);
  }
}

void CreatePictureController::SwitchCamera() {
  Camera* cam = camera();
  if (!cam || !streamMade_) return;
  const std::vector<CameraDevice> devices = cam->Devices();
  if (devices.size() < 2) return;
  // Only the first two devices take part, however many are listed. The index also decides
  // mirroring in mirroredLive, so it has to change together with the selected device.
  deviceIndex = (deviceIndex + 1) % 2;
  cam->Stop();
  cam->SelectDevice(devices[size_t(deviceIndex)].name);
  cam->Play();
}

void CreatePictureController::StopCapturing() {
  Camera* cam = camera();
  if (cam && cam->IsPlaying()) {
    // The state is cleared only if the camera was running. A preview has already stopped it, so
    // Previewing survives this call.
    cam->Stop();
    state = State::None;
  }
  // Leaving while a picture is being made: the worker finishes on its own
  // and its result is dropped (see Update).
  if (state == State::Processing) state = State::None;
}

void CreatePictureController::Preview() {
  Camera* cam = camera();
  if (!cam || !cam->IsPlaying()) return;
  // The last frame copied into textureColors is the shot. Nothing overwrites it once the camera is
  // stopped, so the slider can resample it and Process can convert it.
  cam->Stop();
  SetState(State::Previewing);
  if (header) header->text = PreviewHeader;
}

void CreatePictureController::GetCameraColors() {
  Camera* cam = camera();
  if (!cam) return;
  const int w = cam->Width(), h = cam->Height();
  if (w <= 0 || h <= 0) return;
  if (!frame_ || frame_->width() != w || frame_->height() != h) frame_ = MakeTexture(w, h);
  // A failed read returns before textureSize and textureColors change, so the previous square
  // remains usable.
  if (!cam->ReadPixels(*frame_)) return;
  const int t = std::min(w, h);
  textureSize = t;
  textureColors.resize(size_t(t) * size_t(t));
  // Rounds the reported angle to the nearest quarter turn, so 100 becomes 90. Angles that match no
  // case below, 0 and 360 among them, are copied unrotated.
  const int r = int(std::lround(double(cam->RotationAngle()) / 90.0)) * 90;
  const uint32_t* src = frame_->pixels();
  // Source pixels are addressed by column u and row v with the full frame width as stride, while
  // the output uses stride t. The square read starts at column 0, row 0 of the frame.
  auto at = [&](int u, int v) { return src[size_t(v) * size_t(w) + size_t(u)]; };
  uint32_t* out = textureColors.data();
  for (int y = 0; y < t; ++y) {
    uint32_t* row = out + size_t(y) * size_t(t);
    switch (r) {
      case 90:
        // Output rows are built from source columns, the last column first: with t = 4, output (0,
        // 0) comes from source (3, 0) and output (1, 0) from source (3, 1).
        for (int x = 0; x < t; ++x) row[x] = at(t - 1 - y, x);
        break;
      case 180:
        for (int x = 0; x < t; ++x) row[x] = at(t - 1 - x, t - 1 - y);
        break;
      case 270:
        for (int x = 0; x < t; ++x) row[x] = at(y, t - 1 - x);
        break;
      default:
        std::copy_n(src + size_t(y) * size_t(w), size_t(t), row);
        break;
    }
  }
}

// ---- the mosaic

void CreatePictureController::CreateNewDisplayTexture() {
  // The old texture is released before its replacement is made, and the image is pointed at the
  // new one below so it does not keep showing the destroyed one.
  if (displayTexture) displayTexture->Destroy();
  const int s = std::max(1, PictureSize());
  displayTexture = MakeTexture(s, s, Color::Black());
  // Point filtering keeps the cells as hard-edged squares when the small texture is stretched over
  // the screen.
  displayTexture->filterMode = FilterMode::Point;
  if (cameraImage) cameraImage->texture = displayTexture;
}

void CreatePictureController::DestroyDisplayTexture() {
  if (displayTexture) displayTexture->Destroy();
  displayTexture = nullptr;
  if (cameraImage) cameraImage->texture = nullptr;
}

void CreatePictureController::RebuildDisplayTexture() {
  const int s = PictureSize();
  if (!displayTexture || displayTexture->destroyed() || displayTexture->width() != s) {
    CreateNewDisplayTexture();
  }
  const int t = textureSize;
  // Without a source yet, the freshly made texture stays black.
  if (t <= 0 || textureColors.size() < size_t(t) * size_t(t)) return;
  const float a = float(t) / float(s);
  const bool mirrored = mirroredLive();
  uint32_t* out = displayTexture->mutablePixels();
  // Picks the pixel at the middle of each cell. With t = 480 and s = 75, a is 6.4: cell 0 reads
  // 3.2, so pixel 3, and cell 74 reads 476.8, so pixel 476. A source smaller than the picture
  // repeats pixels. The min guards the last index against float rounding.
  auto sample = [&](int i) { return std::min(t - 1, int(std::floor(a / 2 + a * float(i)))); };
  for (int j = 0; j < s; ++j) {
    const size_t sy = size_t(sample(j));
    const uint32_t* row = textureColors.data() + sy * size_t(t);
    uint32_t* target = out + size_t(j) * size_t(s);
    for (int i = 0; i < s; ++i) {
      const int sx = sample(i);
      // Mirroring flips only the column: with t = 480, pixel 3 becomes 476. Process passes the
      // same mirroredLive value on, so both use one setting.
      const uint8_t g = Gray(row[mirrored ? t - 1 - sx : sx]);
      target[i] = 0xff000000u | uint32_t(g) | (uint32_t(g) << 8) | (uint32_t(g) << 16);
    }
  }
  displayTexture->Apply();
}

// ---- every frame

void CreatePictureController::Update() {
  Camera* cam = camera();
  if (state == State::Capturing && cam && cam->IsPlaying() && cam->HasNewFrame()) {
    GetCameraColors();
    updateDisplayTexture = true;
  }
  const int size = PictureSize();
  // Only the preview needs a redraw for a moved slider; while capturing, the next frame redraws at
  // the new size anyway.
  if (state == State::Previewing && size != prevPictureSize) updateDisplayTexture = true;
  prevPictureSize = size;
  // shownSize_ starts at -1, so the first frame fills the label; after that the text is rebuilt
  // only when the size changes.
  if (sizeLabel && size != shownSize_) {
    shownSize_ = size;
    sizeLabel->text = std::to_string(size) + " x " + std::to_string(size) + " cells";
  }
  if (updateDisplayTexture) {
    RebuildDisplayTexture();
    updateDisplayTexture = false;
  }
  // The finished picture is handled here, in the frame loop, so saving and opening never run on
  // the worker's thread.
  if (worker && worker->Stopped()) FinishProcessing();
  if (cameraImageParent && cameraImage) {
    const Vec2 frame = cameraImageParent->rect.rect().size();
    // The shorter side of the parent is used for both dimensions, keeping the mosaic square and
    // inside its frame.
    const float side = std::min(frame.x, frame.y);
    cameraImage->node()->rect.sizeDelta = {side, side};
  }
  if (messageLeft_ > 0.0f) {
    messageLeft_ -= Time::deltaTime();
    if (messageLeft_ <= 0.0f && MessageNode()) MessageNode()->SetActive(false);
  }
}

// ---- making the picture

void CreatePictureController::Process() {
  // The worker pointer also stays set after the player leaves mid-conversion, so no second
  // conversion starts until Update has collected the first.
  if (worker || textureSize <= 0) return;
  const int s = PictureSize();
  const int t = textureSize;
  auto pixel = [&](int x, int y) { return Color::FromRGBA32(textureColors[size_t(x) + size_t(y) * size_t(t)]); };
  auto job = std::make_shared<CreatePictureWorker>();
  // The cells are sampled into the job before the thread starts. The lambda refers to
  // textureColors and local variables, so it must not be used beyond this call.
  job->InTexture = SamplePictureInput(pixel, t, s, mirroredLive());
  job->InTextureWidth = s;
  job->InTextureHeight = s;
  job->MaxPaletteSize = maxColorPaletteSize;
  job->MinPaletteDiff = minColorPaletteDiff;
  worker = std::move(job);
  worker->Start();
  SetState(State::Processing);
}

void CreatePictureController::FinishProcessing() {
  // Taken out of the member first, so Process can start another job whatever happens below. The
  // local reference keeps the results alive until they are saved.
  std::shared_ptr<CreatePictureWorker> done = std::move(worker);
  worker = nullptr;
  if (state != State::Processing) {
    Log::Debug("create screen: left while the picture was made; it is dropped");
    return;
  }
  std::optional<std::string> text =
      SaveToFile(done->OutPaletteItems, done->InTextureWidth, done->InTextureHeight);
  if (!text) {
    // The source square is still there, so the player can try again. A pixel art offer does not
    // come back, because entering Processing dropped it.
    SetState(State::Previewing);
    ShowMessage(kNotSaved);
    return;
  }
  OpenCreated(std::move(*text));
}

void CreatePictureController::KeepPixelArt() {
  if (state != State::Previewing || !pickedPixelArt) return;
  // Converts the whole picked image at once, without the worker and ignoring the size slider. A
  // failure here or in saving leaves the state and the offer in place, so the button can be
  // pressed again.
  const PixelArt art = PixelArtImport::Convert(*pickedPixelArt);
  if (!art.ok) {
    Log::Warning("create screen: the picked image cannot be kept as it is: ", art.error);
    return;
  }
  std::optional<std::string> text =
      SaveToFile(PixelArtImport::PaletteWithBlank(art), art.width, art.height, /*blankItemIndex=*/0);
  if (!text) {
    ShowMessage(kNotSaved);
    return;
  }
  SetState(State::None);
  OpenCreated(std::move(*text));
}

void CreatePictureController::OpenCreated(std::string text) {
  GameController* gc = GameController::Instance(world());
  if (!gc) return;
  PictureInformation* pic = gc->State().AddUserCreatedPicture(std::move(text));
  // Cleared before the picture is opened, so code run by openPicture no longer finds a conversion
  // under way.
  state = State::None;
  if (openPicture) {
    openPicture(*pic);
  } else {
    gc->StartLevel(*pic);
  }
}

std::filesystem::path CreatePictureController::CreatePictureFolder() const {
  GameController* gc = GameController::Instance(world());
  return gc ? gc->State().CreatePictureFolder() : std::filesystem::path();
}

std::optional<int> CreatePictureController::ParseStoredNumber(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  int value = 0;
  // from_chars takes no plus sign and reports numbers too large for int, and the end check demands
  // that the whole text was used. So " 7\n" gives 7, while "12abc", "+5", "0" and an empty text
  // give nothing.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1) return std::nullopt;
  return value;
}

int CreatePictureController::NextPictureNumber(const std::filesystem::path& folder) {
  constexpr int kLast = std::numeric_limits<int>::max();
  // The stored number is only a starting point: with 3 stored and custom_3 and custom_4 present,
  // the result is 5. Gaps below it are left alone, so a deleted custom_2 is not refilled while the
  // stored number is 6.
  int n = ReadStoredNumber(folder / IdFileName).value_or(1);
  while (n < kLast && PathExists(PictureFilePath(folder, n))) ++n;
  // Past the largest number the first free one from the start is taken, so
  // the picture there is never written over.
  if (PathExists(PictureFilePath(folder, n))) {
    n = 1;
    while (n < kLast && PathExists(PictureFilePath(folder, n))) ++n;
  }
  return n;
}

std::optional<std::string> CreatePictureController::SaveToFile(
    const std::vector<PaletteItem>& paletteItems, int xPixels, int yPixels, int blankItemIndex) {
  const std::filesystem::path folder = CreatePictureFolder();
  if (folder.empty()) {
    // A game kept in memory: the picture lives for this run only.
    const std::string id = "custom_" + std::to_string(++inMemoryCount_);
    return TextureUtilities::BuildPictureFileText(id, xPixels, yPixels, paletteItems, blankItemIndex,
                                                  false, 0, false, 0);
  }
  FileStatus status = CreateFolders(folder);
  // Without a folder there is nothing to probe; the 1 then serves only to name the picture in the
  // error message, since the write below is skipped.
  const int n = status ? NextPictureNumber(folder) : 1;
  const std::string id = "custom_" + std::to_string(n);
  std::string text = TextureUtilities::BuildPictureFileText(id, xPixels, yPixels, paletteItems,
                                                            blankItemIndex, false, 0, false, 0);
  if (status) status = WriteFileAtomic(PictureFilePath(folder, n), text);
  if (!status) {
    Log::Error("create screen: could not write ", id, ".csv: ", status.error);
    return std::nullopt;
  }
  // Written after the picture, so a failed picture write does not use up a number. At the largest
  // int the stored value goes back to 1 instead of overflowing.
  const FileStatus next =
      WriteFileAtomic(folder / IdFileName, std::to_string(n < std::numeric_limits<int>::max() ? n + 1 : 1));
  // The picture is safe; a lost number is found again by skipping past it.
  if (!next) Log::Warning("create screen: could not write ", IdFileName, ": ", next.error);
  // The same text that went to disk is handed back, so the caller can add the picture without
  // reading the file again.
  return text;
}

std::vector<std::string> CreatePictureController::GetUserCreatedPictureContents() const {
  return ReadUserCreatedPictureContents(CreatePictureFolder());
}

// ---- the gallery

void CreatePictureController::GetDeviceImage() {
  PhotoGallery* gallery = host() && host()->device ? host()->device->gallery : nullptr;
  if (!gallery || state == State::Processing) return;
  std::weak_ptr<bool> alive = alive_;
  gallery->RequestPermission([this, alive, gallery](bool granted) {
    // The answer may come after the component is gone, so this has to stand before any use of a
    // member. An expired reference means the object no longer exists; a false flag means OnDestroy
    // has run.
    if (alive.expired() || !*alive.lock()) return;
    if (!granted) {
      if (auto* popups = PopupController::Instance(world())) {
        popups->Show(kStoragePopup, {std::string("Storage")});
      }
      return;
    }
    // The camera stops while the picker is open but the state stays. StopCapturing would then find
    // no running camera and leave Capturing set, which is why the answer below also checks that
    // the node is active.
    if (Camera* cam = camera(); cam && cam->IsPlaying()) cam->Stop();
    gallery->PickImage("", "image/*", maxSize, [this, alive](std::optional<std::string> path) {
      if (alive.expired() || !*alive.lock()) return;
      // An answer that comes after the player left the screen is dropped.
      if (!node()->activeInHierarchy() || state == State::None || state == State::Processing) return;
      OnImagePicked(path);
    });
  });
}

void CreatePictureController::OnImagePicked(const std::optional<std::string>& path) {
  if (state == State::Processing) return;
  if (!path) {
    // No path means the player picked nothing. The camera was stopped for the picker, so it has to
    // be started again.
    StartCapturing();
    return;
  }
  ImageCodec* codec = host() ? host()->imageCodec : nullptr;
  ImageDecodeResult decoded;
  if (codec) {
    decoded = codec->DecodeFile(*path);
  } else {
    decoded.message = "no image decoder";
  }
  if (!decoded || decoded.texture->width() <= 0 || decoded.texture->height() <= 0) {
    Log::Warning("create screen: cannot use ", *path, ": ", decoded.message);
    StartCapturing();
    ShowMessage(kUnreadablePhoto);
    return;
  }
  if (Camera* cam = camera(); cam && cam->IsPlaying()) cam->Stop();
  // A good photo ends what was said about the one before it.
  HideMessage();
  const Texture& image = *decoded.texture;
  const int t = std::min(image.width(), image.height());
  // Centers the square: a 1000 x 600 image gives t = 600, left = 200 and bottom = 0. An odd
  // difference is rounded down.
  const int left = (image.width() - t) / 2;
  const int bottom = (image.height() - t) / 2;
  textureSize = t;
  textureColors.resize(size_t(t) * size_t(t));
  for (int y = 0; y < t; ++y) {
    std::copy_n(image.pixels() + size_t(bottom + y) * size_t(image.width()) + size_t(left), size_t(t),
                textureColors.data() + size_t(y) * size_t(t));
  }
  updateDisplayTexture = true;
  // Turns mirroring off for the photo, even with deviceIndex at 1, until a fresh StartCapturing
  // clears it.
  uploadedPicture = true;
  if (noCameraNotice) noCameraNotice->SetActive(false);
  SetState(State::Previewing);
  // Set after the state: a new state drops the last offer.
  pickedPixelArt = PixelArtImport::LooksLikePixelArt(image) ? decoded.texture : nullptr;
  // SetState chose the button's visibility from the earlier offer, so it is set again for this
  // image. The offer holds the whole decoded image, not the cropped square.
  if (pixelArtButton) pixelArtButton->SetActive(pickedPixelArt != nullptr);
  if (header) header->text = PreviewHeader;
}

Node* CreatePictureController::MessageNode() const {
  return messageBox ? messageBox : message ? message->node() : nullptr;
}

void CreatePictureController::HideMessage() {
  // Stops the countdown too, so Update does not act on a message that is already gone.
  messageLeft_ = 0.0f;
  if (Node* shown = MessageNode()) shown->SetActive(false);
}

void CreatePictureController::ShowMessage(std::string_view text) {
  if (!message) return;
  message->text = std::string(text);
  // MessageNode cannot be null here, because message was checked above. Setting the time again
  // gives a repeated message its full display time.
  MessageNode()->SetActive(true);
  messageLeft_ = kMessageSeconds;
}

}  // namespace tinto
