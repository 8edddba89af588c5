// The browser's camera, photo picker, share sheet and reminders; the page's
// half is tinto_devices.js (window.tintoDevices).
#include "platform/web/web_browser_devices.h"

#include <emscripten.h>

#include <cstdlib>
#include <cstring>

#include "platform/core/log.h"
#include "platform/gfx/texture.h"

namespace tinto {
namespace {

// Where the page's permission answers are delivered. Request sets it just before it asks the
// browser, and the destructor clears it only if it still points to that object, so a late answer
// finds null instead of a destroyed object.
WebPermissions* gPermissions = nullptr;
WebPhotoPicker* gPicker = nullptr;
// Channels of tapped reminders wait here until WebTakeOpenedReminders collects them, so a tap
// needs no live service object to be recorded.
std::vector<std::string> gOpenedReminders;

// Each camera on a line: its id, a tab, "front" or "back".
EM_JS(char*, tinto_web_camera_list, (), {
  const text = window.tintoDevices ? tintoDevices.camera.list() : "";
  const size = lengthBytesUTF8(text) + 1;
  const out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});
EM_JS(void, tinto_web_camera_play, (const char* id, int fps), {
  if (window.tintoDevices) tintoDevices.camera.play(UTF8ToString(id), fps);
});
EM_JS(void, tinto_web_camera_stop, (), {
  if (window.tintoDevices) tintoDevices.camera.stop();
});
EM_JS(int, tinto_web_camera_frame, (), {
  return window.tintoDevices ? tintoDevices.camera.frame() : 0;
});
EM_JS(int, tinto_web_camera_width, (), {
  return window.tintoDevices ? tintoDevices.camera.width() : 0;
});
EM_JS(int, tinto_web_camera_height, (), {
  return window.tintoDevices ? tintoDevices.camera.height() : 0;
});
// The page's frame has its top row first; the texture's first row is the
// bottom one.
EM_JS(int, tinto_web_camera_read, (void* pixels, int width, int height), {
  const frame = window.tintoDevices ? tintoDevices.camera.read(width, height) : null;
  if (!frame) return 0;
  const rowBytes = width * 4;
  for (let y = 0; y < height; ++y) {
    // Flips the rows: with a height of 480, y = 0 copies source row 479 and y = 479 copies source
    // row 0.
    const from = (height - 1 - y) * rowBytes;
    // A C++ pointer arrives here as a byte offset into HEAPU8, so the rows land directly in the
    // caller's buffer. It must hold width * height * 4 bytes; nothing here checks that.
    HEAPU8.set(frame.data.subarray(from, from + rowBytes), pixels + y * rowBytes);
  }
  return frame.serial;
});
EM_JS(int, tinto_web_camera_granted, (), {
  return window.tintoDevices && tintoDevices.camera.granted() ? 1 : 0;
});
EM_JS(void, tinto_web_camera_ask, (int id), {
  if (window.tintoDevices) {
    tintoDevices.camera.ask(id);
  } else {
    // With no device layer the answer is a refusal, sent through the same exported function as a
    // real one. The timer makes it arrive after Request has returned.
    setTimeout(function() { Module.ccall("tinto_web_permission_answered", null, ["number", "number"], [id, 0]); });
  }
});
// Returns 0 when no picker could be opened. No answer will come from the page then, so Pick has to
// answer the caller itself.
EM_JS(int, tinto_web_pick_photo, (int id, const char* accept), {
  if (!window.tintoDevices) return 0;
  tintoDevices.pickPhoto(id, UTF8ToString(accept));
  return 1;
});
EM_JS(void, tinto_web_share_file, (const char* path, const char* name), {
  if (window.tintoDevices) tintoDevices.shareFile(UTF8ToString(path), UTF8ToString(name));
});
EM_JS(int, tinto_web_share_text, (const char* text), {
  return window.tintoDevices ? tintoDevices.shareText(UTF8ToString(text)) : 0;
});
EM_JS(void, tinto_web_download_file, (const char* path, const char* name), {
  if (window.tintoDevices) tintoDevices.download(UTF8ToString(path), UTF8ToString(name));
});
EM_JS(void, tinto_web_show_reminder, (const char* title, const char* text, const char* channel, int id), {
  if (window.tintoDevices) {
    tintoDevices.showReminder(UTF8ToString(title), UTF8ToString(text), UTF8ToString(channel), id);
  }
});

struct CameraEntry {
  std::string id;
  bool front = false;
};

// Parses the page's list into owned strings. The text was allocated with _malloc on the page's
// side and belongs to this function; the views below point into it, so it is freed only after the
// last entry is copied.
std::vector<CameraEntry> ListCameras() {
  char* text = tinto_web_camera_list();
  std::vector<CameraEntry> cameras;
  std::string_view rest(text);
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    const size_t tab = line.find('\t');
    // A line without a tab or with an empty id is skipped. "a\tfront\nb\n\tback" yields only
    // camera a.
    if (tab == std::string_view::npos || tab == 0) continue;
    cameras.push_back({std::string(line.substr(0, tab)), line.substr(tab + 1) == "front"});
  }
  std::free(text);
  return cameras;
}

}  // namespace

// ---- camera

std::vector<CameraDevice> WebCamera::Devices() const {
  // The back cameras first, then the front ones, as a phone lists them (the
  // create screen mirrors the second camera).
  std::vector<CameraDevice> devices;
  const std::vector<CameraEntry> cameras = ListCameras();
  // Two passes over one list keep the browser's own order within each facing: front A, back B,
  // front C comes out as B, A, C.
  for (const bool front : {false, true}) {
    for (const CameraEntry& c : cameras) {
      if (c.front == front) devices.push_back({c.id, c.front, false});
    }
  }
  return devices;
}

// Only records the choice, which Play hands to the page the next time it is called. An id the
// browser does not list leaves the earlier selection as it was.
void WebCamera::SelectDevice(std::string_view name) {
  for (const CameraEntry& c : ListCameras()) {
    if (c.id == name) selected_ = c.id;
  }
}

// Without an explicit choice this is the first entry of Devices(), so a back camera wins whenever
// one is listed. It is empty when the browser lists none.
std::string WebCamera::SelectedDevice() const {
  if (!selected_.empty()) return selected_;
  const std::vector<CameraDevice> devices = Devices();
  return devices.empty() ? std::string() : devices.front().name;
}

void WebCamera::Play() {
  const std::string id = SelectedDevice();
  if (id.empty()) {
    Log::Info("camera: the browser names no camera");
    return;
  }
  tinto_web_camera_play(id.c_str(), fps_);
  playing_ = true;
  // Zero stands for no frame read yet, so the first frame of this run counts as new whatever
  // number the previous run ended on.
  lastFrame_ = 0;
}

void WebCamera::Stop() {
  if (playing_) tinto_web_camera_stop();
  playing_ = false;
}

// Compares the page's frame number with the last one copied. Only ReadPixels moves lastFrame_
// forward, so this stays true until a new frame is actually read.
bool WebCamera::HasNewFrame() const {
  if (!playing_) return false;
  const int frame = tinto_web_camera_frame();
  return frame != 0 && frame != lastFrame_;
}

int WebCamera::Width() const { return playing_ ? tinto_web_camera_width() : 0; }
int WebCamera::Height() const { return playing_ ? tinto_web_camera_height() : 0; }

bool WebCamera::Mirrored() const {
  const std::string id = SelectedDevice();
  for (const CameraEntry& c : ListCameras()) {
    if (c.id == id) return c.front;
  }
  return false;
}

bool WebCamera::ReadPixels(Texture& target) {
  // The copy on the page's side writes as many rows as it is told to, so the texture must already
  // have exactly the camera's current size. A size of zero is turned down too.
  if (!playing_ || target.width() != Width() || target.height() != Height() || target.width() <= 0) return false;
  const int frame = tinto_web_camera_read(target.mutablePixels(), target.width(), target.height());
  if (frame == 0) return false;
  lastFrame_ = frame;
  target.Apply();
  return true;
}

// ---- permissions

WebPermissions::~WebPermissions() {
  if (gPermissions == this) gPermissions = nullptr;
}

// Only the camera depends on the browser; every other permission counts as granted.
bool WebPermissions::Has(Permission permission) const {
  return permission != Permission::Camera || tinto_web_camera_granted() != 0;
}

void WebPermissions::Request(Permission permission, AnswerCallback onAnswer) {
  if (Has(permission)) {
    // Even an answer known at once goes through the queue, so the callback does not run inside
    // Request.
    replies_.Post([onAnswer = std::move(onAnswer)] {
      if (onAnswer) onAnswer(true);
    });
    return;
  }
  gPermissions = this;
  const int id = nextId_++;
  // Stored before asking, so the answer finds its callback however soon the page replies.
  pending_[id] = std::move(onAnswer);
  tinto_web_camera_ask(id);
}

// Taking the callback out of pending_ means each request is answered at most once; an unknown or
// repeated id is ignored.
void WebPermissions::Answered(int id, bool granted) {
  const auto it = pending_.find(id);
  if (it == pending_.end()) return;
  AnswerCallback callback = std::move(it->second);
  pending_.erase(it);
  Log::Info("camera: the browser ", granted ? "allows" : "refuses", " the camera");
  replies_.Post([callback = std::move(callback), granted] {
    if (callback) callback(granted);
  });
}

// ---- photos

WebPhotoPicker::~WebPhotoPicker() {
  if (gPicker == this) gPicker = nullptr;
}

// Opens the page's picker under a fresh id and keeps the callback until Picked brings that id
// back. An empty type accepts any image.
void WebPhotoPicker::Pick(std::string_view mimeType, PhotoGallery::PickCallback onPicked) {
  gPicker = this;
  const int id = nextId_++;
  const std::string accept(mimeType.empty() ? "image/*" : mimeType);
  if (tinto_web_pick_photo(id, accept.c_str()) == 0) {
    replies_.Post([onPicked = std::move(onPicked)] {
      if (onPicked) onPicked(std::nullopt);
    });
    return;
  }
  // A pick still open is answered as cancelled: only the newest one counts.
  for (auto& [oldId, callback] : pending_) {
    replies_.Post([callback = std::move(callback)] {
      if (callback) callback(std::nullopt);
    });
  }
  // Forgetting the old ids makes their late results harmless: if pick 2 replaces pick 1, callback
  // 1 gets nothing and a later Picked(1, ...) finds no entry.
  pending_.clear();
  pending_[id] = std::move(onPicked);
}

void WebPhotoPicker::Picked(int id, std::optional<std::string> path) {
  const auto it = pending_.find(id);
  if (it == pending_.end()) return;
  PhotoGallery::PickCallback callback = std::move(it->second);
  pending_.erase(it);
  Log::Info("gallery: ", path ? "picked " + *path : std::string("no picture picked"));
  replies_.Post([callback = std::move(callback), path = std::move(path)] {
    if (callback) callback(path);
  });
}

// ---- sharing and reminders

void WebShareFile(std::string_view path, std::string_view fileName) {
  // A string_view need not end in a zero byte, but UTF8ToString reads up to one, hence the copies
  // here and in the functions below.
  const std::string file(path);
  const std::string name(fileName);
  tinto_web_share_file(file.c_str(), name.c_str());
}

bool WebShareText(std::string_view text) {
  const std::string value(text);
  return tinto_web_share_text(value.c_str()) != 0;
}

void WebDownloadFile(std::string_view path, std::string_view fileName) {
  const std::string file(path);
  const std::string name(fileName);
  tinto_web_download_file(file.c_str(), name.c_str());
}

void WebShowReminder(const Notification& notification) {
  tinto_web_show_reminder(notification.title.c_str(), notification.text.c_str(),
                          notification.channelId.c_str(), notification.id);
}

// The swap empties the shared list, so each tap is handed out once.
std::vector<std::string> WebTakeOpenedReminders() {
  std::vector<std::string> opened;
  opened.swap(gOpenedReminders);
  return opened;
}

}  // namespace tinto

extern "C" EMSCRIPTEN_KEEPALIVE void tinto_web_permission_answered(int id, int granted) {
  if (tinto::gPermissions != nullptr) tinto::gPermissions->Answered(id, granted != 0);
}

// path is empty when the player cancelled.
extern "C" EMSCRIPTEN_KEEPALIVE void tinto_web_photo_picked(int id, const char* path) {
  if (tinto::gPicker == nullptr) return;
  std::optional<std::string> picked;
  // Turns the page's empty or null path into nullopt, the form in which callbacks see a cancelled
  // pick.
  if (path != nullptr && path[0] != '\0') picked = std::string(path);
  tinto::gPicker->Picked(id, std::move(picked));
}

extern "C" EMSCRIPTEN_KEEPALIVE void tinto_web_reminder_opened(const char* channel) {
  // A missing channel is kept as an empty name, so the tap itself is not lost.
  tinto::gOpenedReminders.emplace_back(channel != nullptr ? channel : "");
}
