// The create screen: the live camera shown as a coarse gray mosaic of the
// size the picture will have, the shot or a gallery photo in preview with
// the size slider, and the conversion of the shot into a new picture on a
// thread of its own, polled once per frame. The new picture is written into
// the custom pictures folder ("custom_N.csv", with the next N kept in
// "next_id.txt"), joins the played pictures and opens on the coloring screen.
//
// States: None -> Capturing (StartCapturing) -> Previewing (Preview, or a
// gallery photo arrives) -> Processing (Process) -> None (the picture
// opens). Back from the preview returns to Capturing; leaving the screen
// stops the camera and, while a picture is being made, drops it: the
// worker finishes on its thread and its result is thrown away unwritten.
//
// A picked image that already is pixel art (small, few colors:
// PixelArtImport::LooksLikePixelArt) is offered as it is too: "Keep as pixel
// art" makes the picture cell for cell from the whole image, its own colors,
// transparent pixels blank, with no conversion.
//
// The source image is kept as packed 8-bit pixels (the camera and the
// decoder deliver 8 bits a channel), reused from frame to frame, so the
// live mosaic allocates nothing once its sizes are set.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/palette_item.h"
#include "platform/core/wiring_check.h"
#include "platform/gfx/texture.h"
#include "platform/scene/singleton_component.h"

namespace tinto {

class Camera;
class CreatePictureWorker;
class PictureInformation;
class RawImage;
class Slider;
class Text;

class CreatePictureController : public SingletonComponent<CreatePictureController>, public Wired {
 public:
  enum class State { None = 0, Capturing = 1, Previewing = 2, Processing = 3 };

  static constexpr const char* CreatePictureFolderName = "CustomPictures";
  static constexpr const char* IdFileName = "next_id.txt";
  static constexpr const char* PreviewHeader = "You're Amazing!";
  static constexpr int kRequestedFps = 24;
  // How long a short message (an unreadable photo) stays up.
  static constexpr float kMessageSeconds = 4.0f;

  // ---- settings
  int minSize = 50;
  int maxSize = 100;
  int maxColorPaletteSize = 50;
  float minColorPaletteDiff = 0.1f;

  // ---- scene elements, set by the screen configuration
  Node* cameraImageParent = nullptr;
  RawImage* cameraImage = nullptr;
  Slider* pictureSizeSlider = nullptr;
  Node* switchCameraButton = nullptr;
  Node* capturingContainer = nullptr;
  Node* previewContainer = nullptr;
  Node* processingContainer = nullptr;
  Text* header = nullptr;
  // Shown over the mosaic while the camera is a stand-in (no camera found).
  Node* noCameraNotice = nullptr;
  // A short line for what went wrong (a photo that cannot be read), and
  // the box it shows in (the text's own node when unset).
  Text* message = nullptr;
  Node* messageBox = nullptr;
  // "75 x 75": the size the picture will have.
  Text* sizeLabel = nullptr;
  // Shown in the preview of a picked image that is pixel art (optional).
  Node* pixelArtButton = nullptr;
  // Opens the new picture: the screen objects of "game", the level, the
  // slide. Unset, the picture is only started on the game controller.
  std::function<void(PictureInformation&)> openPicture;

  // ---- run-time state
  State state = State::None;
  int deviceIndex = 0;
  int textureSize = 0;
  // The square source image, T x T packed pixels, row by row from the bottom.
  std::vector<uint32_t> textureColors;
  bool uploadedPicture = false;
  TexturePtr displayTexture;
  int prevPictureSize = 0;
  bool updateDisplayTexture = false;
  std::shared_ptr<CreatePictureWorker> worker;
  // The picked image while it is offered as pixel art, else null.
  TexturePtr pickedPixelArt;

  // ---- operations
  int PictureSize() const;
  void SetState(State newState);
  void StartCapturing();
  void StopCapturing();
  void SwitchCamera();
  void Preview();
  void GetDeviceImage();
  void Process();
  // The picked pixel art made into a picture as it is, and opened.
  void KeepPixelArt();
  void DestroyDisplayTexture();
  // The texts of every created picture file.
  std::vector<std::string> GetUserCreatedPictureContents() const;
  // Writes the picture file and the next number; the file text, or nothing
  // when the file could not be written.
  // The entry at blankItemIndex (-1: none) holds the blank cells.
  std::optional<std::string> SaveToFile(const std::vector<PaletteItem>& paletteItems, int xPixels,
                                        int yPixels, int blankItemIndex = -1);
  // The gallery's answer, or a file dropped on the screen: nothing goes
  // back to the live camera; a path becomes the preview, or, when it is no
  // readable image, a short message over the live camera.
  void OnImagePicked(const std::optional<std::string>& path);

  // Reads the camera's latest frame into textureColors (T = the shorter side)
  // through the rotation the stream reports.
  void GetCameraColors();
  // The preview shows (Previewing).
  bool previewing() const { return state == State::Previewing; }

  // The folder of created pictures and its number file (empty without a data folder).
  std::filesystem::path CreatePictureFolder() const;
  // The number the next created picture takes: the stored one (1 when the
  // file is missing or not a positive integer), moved past every number
  // whose file exists, so no created picture is ever written over.
  static int NextPictureNumber(const std::filesystem::path& folder);
  // The number next_id.txt holds: its whole text (spaces and a line end
  // around it allowed) as a positive integer, else nothing.
  static std::optional<int> ParseStoredNumber(std::string_view text);

  std::vector<std::string> Validate() const override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Camera* camera() const;
  void MakeStream();
  void CreateNewDisplayTexture();
  void RebuildDisplayTexture();
  void FinishProcessing();
  // Adds a written picture to the game and opens it.
  void OpenCreated(std::string text);
  void ShowMessage(std::string_view text);
  void HideMessage();
  Node* MessageNode() const;
  bool mirroredLive() const { return (deviceIndex % 2) == 1 && !uploadedPicture; }

  bool streamMade_ = false;
  TexturePtr frame_;  // the camera frame, reused while its size holds
  float messageLeft_ = 0.0f;
  int inMemoryCount_ = 0;
  int shownSize_ = -1;  // pictures made in a game without a data folder
  // Answers from the device arrive later; they check the component lives.
  std::shared_ptr<bool> alive_;
};

}  // namespace tinto
