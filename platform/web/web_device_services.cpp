// The browser's device services, through Emscripten's bridge to the page.
#include "platform/web/web_device_services.h"

#include <emscripten.h>

#include <algorithm>

#include "platform/core/log.h"
#include "platform/gfx/texture.h"

namespace tinto {
namespace {

WebNetwork* gNetwork = nullptr;

// Offers a file of the game's storage to the player as a download.
EM_JS(void, tinto_web_download, (const char* path, const char* name), {
  try {
    const bytes = FS.readFile(UTF8ToString(path));
    const type = UTF8ToString(path).endsWith(".gif") ? "image/gif" : "image/png";
    const url = URL.createObjectURL(new Blob([bytes], { type: type }));
    const link = document.createElement("a");
    link.href = url;
    link.download = UTF8ToString(name);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(url); }, 10000);
  } catch (e) {
    console.warn("tinto: download failed: " + e);
  }
});

EM_JS(void, tinto_web_copy_text, (const char* text), {
  const value = UTF8ToString(text);
  if (navigator.clipboard && navigator.clipboard.writeText) {
    navigator.clipboard.writeText(value).catch(function(e) { console.warn("tinto: clipboard: " + e); });
  }
});

EM_JS(int, tinto_web_confirm, (const char* title, const char* message), {
  return window.confirm(UTF8ToString(title) + "\n\n" + UTF8ToString(message)) ? 1 : 0;
});

EM_JS(void, tinto_web_open, (const char* url), {
  window.open(UTF8ToString(url), "_blank", "noopener");
});

EM_JS(void, tinto_web_vibrate, (int ms), {
  if (navigator.vibrate) navigator.vibrate(ms);
});

EM_JS(int, tinto_web_online, (), { return navigator.onLine ? 1 : 0; });

// Only the page's own origin: anything else fails without leaving the page.
EM_JS(int, tinto_web_fetch, (int id, const char* address), {
  let url;
  try {
    url = new URL(UTF8ToString(address), location.href);
  } catch (e) {
    return 0;
  }
  if (url.origin !== location.origin) return 0;
  fetch(url.href, { cache: "no-store" })
      .then(function(response) {
        return response.text().then(function(body) {
          Module.tintoNetworkDone(id, response.status, body, "");
        });
      })
      .catch(function(e) { Module.tintoNetworkDone(id, 0, "", String(e)); });
  return 1;
});

std::string FileNameOf(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

// The page calls this when a request ends (see web_shell.js).
extern "C" EMSCRIPTEN_KEEPALIVE void tinto_web_network_done(int id, int status, const char* body,
                                                              const char* error) {
  if (gNetwork != nullptr) gNetwork->Finish(id, status, body ? body : "", error ? error : "");
}

void WebPhotoGallery::RequestPermission(ResultCallback onAnswer) {
  replies_.Post([onAnswer = std::move(onAnswer)] {
    if (onAnswer) onAnswer(true);
  });
}

void WebPhotoGallery::PickImage(std::string_view, std::string_view, int, PickCallback onPicked) {
  replies_.Post([onPicked = std::move(onPicked)] {
    if (onPicked) onPicked(std::nullopt);
  });
}

TexturePtr WebPhotoGallery::LoadImage(std::string_view path, int maxSize) {
  const ImageDecodeResult decoded = codec_.DecodeFile(std::string(path));
  if (!decoded) {
    Log::Warning("gallery: cannot load ", path, ": ", decoded.message);
    return nullptr;
  }
  const TexturePtr& image = decoded.texture;
  if (maxSize <= 0 || (image->width() <= maxSize && image->height() <= maxSize)) return image;
  // Scaled down keeping the aspect, each pixel the nearest source pixel.
  const float scale = float(maxSize) / float(std::max(image->width(), image->height()));
  const int w = std::max(1, int(float(image->width()) * scale));
  const int h = std::max(1, int(float(image->height()) * scale));
  TexturePtr small = MakeTexture(w, h);
  for (int y = 0; y < h; ++y) {
    const int sy = std::min(image->height() - 1, int(float(y) / scale));
    for (int x = 0; x < w; ++x) {
      small->SetPixel32(x, y, image->GetPixel32(std::min(image->width() - 1, int(float(x) / scale)), sy));
    }
  }
  return small;
}

void WebPhotoGallery::SaveImageToAlbum(std::string_view path, std::string_view, std::string_view fileName,
                                       ResultCallback onDone) {
  const std::string file(path);
  const std::string name(fileName.empty() ? FileNameOf(path) : std::string(fileName));
  tinto_web_download(file.c_str(), name.c_str());
  replies_.Post([onDone = std::move(onDone)] {
    if (onDone) onDone(true);
  });
}

void WebShareService::ShareFile(std::string_view path) {
  const std::string file(path);
  tinto_web_download(file.c_str(), ("Tinto-" + FileNameOf(path)).c_str());
}

void WebShareService::ShareText(std::string_view text) {
  const std::string value(text);
  tinto_web_copy_text(value.c_str());
  Notice("Copied to the clipboard");
}

void WebShareService::SaveImageToGallery(std::string_view path, std::string_view, std::string_view) {
  ShareFile(path);
  Notice("Saved to your downloads");
}

void WebNativeDialog::Show(std::string_view title, std::string_view message,
                           const std::array<std::string, 3>&, ChoiceCallback onChoice) {
  // A run that waits for nobody answers as if the dialog was closed.
  int choice = -1;
  if (!unattended_) {
    const std::string t(title);
    const std::string m(message);
    choice = tinto_web_confirm(t.c_str(), m.c_str()) ? 0 : 1;
  }
  replies_.Post([onChoice = std::move(onChoice), choice] {
    if (onChoice) onChoice(choice);
  });
}

void WebStorePage::OpenUrl(std::string_view url) {
  const std::string address(url);
  Log::Info("store page: ", address);
  if (!unattended_) tinto_web_open(address.c_str());
}

void WebHaptics::Vibrate(int milliseconds) { tinto_web_vibrate(std::clamp(milliseconds, 0, 5000)); }

WebNetwork::~WebNetwork() {
  if (gNetwork == this) gNetwork = nullptr;
}

bool WebNetwork::IsReachable() const { return tinto_web_online() != 0; }

void WebNetwork::Get(std::string_view url, ResponseCallback onResponse) {
  gNetwork = this;
  const int id = nextId_++;
  const std::string address(url);
  if (!IsReachable() || tinto_web_fetch(id, address.c_str()) == 0) {
    replies_.Post([onResponse = std::move(onResponse)] {
      if (onResponse) onResponse({0, "", "not reachable from the page"});
    });
    return;
  }
  pending_[id] = std::move(onResponse);
}

void WebNetwork::Finish(int id, int status, std::string body, std::string error) {
  const auto it = pending_.find(id);
  if (it == pending_.end()) return;
  ResponseCallback callback = std::move(it->second);
  pending_.erase(it);
  if (callback) callback({status, std::move(body), std::move(error)});
}

WebDeviceServices::WebDeviceServices(bool unattended, const Clock& clock,
                                     const std::filesystem::path& dataFolder)
    : permissions(replies_, {}),
      gallery(replies_, codec_),
      notifications(clock, dataFolder / DesktopLocalNotifications::kFileName),
      dialog(replies_, unattended),
      storePage(unattended),
      network(replies_),
      rewardedVideo(replies_, clock) {
  bundle_.camera = &camera;
  bundle_.gallery = &gallery;
  bundle_.share = &share;
  bundle_.notifications = &notifications;
  bundle_.dialog = &dialog;
  bundle_.storePage = &storePage;
  bundle_.haptics = &haptics;
  bundle_.permissions = &permissions;
  bundle_.network = &network;
  bundle_.rewardedVideo = &rewardedVideo;
  bundle_.deviceInfo = &deviceInfo;
  // Reminders that fall due while the page is open are logged; the page
  // cannot show them while it is closed.
  notifications.onShow = [](const Notification& n) { Log::Info("reminder: ", n.title, ": ", n.text); };
}

void WebDeviceServices::Pump() {
  replies_.Drain();
  notifications.Pump();
}

}  // namespace tinto
