// The browser's device services, through Emscripten's bridge to the page.
#include "platform/web/web_device_services.h"

#include <emscripten.h>

#include <algorithm>

#include "platform/core/log.h"
#include "platform/gfx/texture.h"

namespace tinto {
namespace {

// Receives finished requests from the page. Get sets it and the destructor clears it if it is
// still the current one.
WebNetwork* gNetwork = nullptr;

// window.confirm blocks the page until the player answers, so the choice is already known when
// this returns.
EM_JS(int, tinto_web_confirm, (const char* title, const char* message), {
  return window.confirm(UTF8ToString(title) + "\n\n" + UTF8ToString(message)) ? 1 : 0;
});

EM_JS(void, tinto_web_open, (const char* url), {
  window.open(UTF8ToString(url), "_blank", "noopener");
});

EM_JS(void, tinto_web_vibrate, (int ms), {
  if (navigator.vibrate) navigator.vibrate(ms);
});

// Online when the browser says so and the game's own address answered its
// last check (the page checks at the start and whenever the network changes).
EM_JS(int, tinto_web_online, (), {
  return navigator.onLine && (!window.tintoDevices || tintoDevices.reachable()) ? 1 : 0;
});

// Only the page's own origin: anything else fails without leaving the page.
EM_JS(int, tinto_web_fetch, (int id, const char* address), {
  let url;
  try {
    // A relative address is resolved against the page's own, so it passes the origin check below.
    // An address that cannot be parsed throws and counts as not started.
    url = new URL(UTF8ToString(address), location.href);
  } catch (e) {
    return 0;
  }
  if (url.origin !== location.origin) return 0;
  fetch(url.href, { cache: "no-store" })
      .then(function(response) {
        // An HTTP error such as 404 also ends here, with its status and body. Status 0 with an
        // error text is left for requests that got no usable response.
        return response.text().then(function(body) {
          Module.tintoNetworkDone(id, response.status, body, "");
        });
      })
      .catch(function(e) { Module.tintoNetworkDone(id, 0, "", String(e)); });
  return 1;
});

// "shots/a.png" gives "a.png"; a path without a slash is returned whole, and one ending in a slash
// gives an empty name.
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

// The title and the size limit are not used here: the picked file keeps its size, and scaling
// happens only in LoadImage.
void WebPhotoGallery::PickImage(std::string_view, std::string_view mimeType, int, PickCallback onPicked) {
  picker_.Pick(mimeType, std::move(onPicked));
}

TexturePtr WebPhotoGallery::LoadImage(std::string_view path, int maxSize) {
  const ImageDecodeResult decoded = codec_.DecodeFile(std::string(path));
  if (!decoded) {
    Log::Warning("gallery: cannot load ", path, ": ", decoded.message);
    return nullptr;
  }
  const TexturePtr& image = decoded.texture;
  // A limit of zero or less means no limit, and a picture that already fits is returned as
  // decoded, so nothing is ever enlarged.
  if (maxSize <= 0 || (image->width() <= maxSize && image->height() <= maxSize)) return image;
  // Scaled down keeping the aspect, each pixel the nearest source pixel.
  const float scale = float(maxSize) / float(std::max(image->width(), image->height()));
  // With a limit of 512, a 2048 x 1024 picture has scale 0.25 and becomes 512 x 256. The minimum
  // of 1 matters for thin pictures: 2048 x 1 would otherwise get a height of 0.
  const int w = std::max(1, int(float(image->width()) * scale));
  const int h = std::max(1, int(float(image->height()) * scale));
  TexturePtr small = MakeTexture(w, h);
  for (int y = 0; y < h; ++y) {
    // Maps back to the source: at scale 0.25, row 3 reads source row 12. The clamp keeps float
    // rounding from reaching past the last row.
    const int sy = std::min(image->height() - 1, int(float(y) / scale));
    for (int x = 0; x < w; ++x) {
      small->SetPixel32(x, y, image->GetPixel32(std::min(image->width() - 1, int(float(x) / scale)), sy));
    }
  }
  return small;
}

// The album is ignored, as a download has none. The callback reports true once the download was
// handed to the page; it does not wait for the file to be written.
void WebPhotoGallery::SaveImageToAlbum(std::string_view path, std::string_view, std::string_view fileName,
                                       ResultCallback onDone) {
  const std::string file(path);
  const std::string name(fileName.empty() ? FileNameOf(path) : std::string(fileName));
  WebDownloadFile(file, name);
  replies_.Post([onDone = std::move(onDone)] {
    if (onDone) onDone(true);
  });
}

void WebShareService::ShareFile(std::string_view path) { WebShareFile(path, ""); }

void WebShareService::ShareText(std::string_view text) {
  if (WebShareText(text)) Notice("Copied to the clipboard");
}

void WebShareService::SaveImageToGallery(std::string_view path, std::string_view, std::string_view) {
  WebDownloadFile(path, "");
  Notice("Saved to your downloads");
}

// The button labels are not used, since the browser's dialog brings its own. The callback gets 0
// for OK, 1 for Cancel and -1 in an unattended run, through the queue in each case.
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

// Clamped to 0 to 5000 ms: -20 becomes 0 and 9000 becomes 5000.
void WebHaptics::Vibrate(int milliseconds) { tinto_web_vibrate(std::clamp(milliseconds, 0, 5000)); }

WebNetwork::~WebNetwork() {
  if (gNetwork == this) gNetwork = nullptr;
}

bool WebNetwork::IsReachable() const { return tinto_web_online() != 0; }

// A request that cannot start is answered through the queue with status 0. One that started waits
// in pending_ until the page calls back with its id.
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
  // Storing after the fetch has started is early enough: its promise callbacks run only once this
  // call has returned to the browser.
  pending_[id] = std::move(onResponse);
}

// Runs the callback directly from the page's call, not from the reply queue. The entry is erased
// first, so the callback may start another Get without disturbing this one.
void WebNetwork::Finish(int id, int status, std::string body, std::string error) {
  const auto it = pending_.find(id);
  if (it == pending_.end()) return;
  ResponseCallback callback = std::move(it->second);
  pending_.erase(it);
  if (callback) callback({status, std::move(body), std::move(error)});
}

// The services keep references to replies_ and codec_, so those two must stay declared before
// them: members are built in declaration order and destroyed in reverse.
WebDeviceServices::WebDeviceServices(bool unattended, const Clock& clock,
                                     const std::filesystem::path& dataFolder)
    : permissions(replies_),
      gallery(replies_, codec_),
      notifications(clock, dataFolder / DesktopLocalNotifications::kFileName),
      dialog(replies_, unattended),
      storePage(unattended),
      network(replies_),
      rewardedVideo(replies_, clock) {
  // The bundle holds plain pointers into this object, which is why the class cannot be copied and
  // the bundle must not outlive it.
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
  bundle_.storage = &storage;
  // Reminders that fall due while the page is open are shown by the service
  // worker; the page cannot show them while it is closed.
  notifications.note =
      "Reminders come while Tinto is open in your browser, also in the background. "
      "A closed page cannot wake up to show them.";
  notifications.onShow = [](const Notification& n) {
    Log::Info("reminder: ", n.title, ": ", n.text);
    WebShowReminder(n);
  };
}

// Call this regularly: callbacks posted to the queue wait for it, as do due reminders and taps. A
// tap taken while onOpened is unset is dropped.
void WebDeviceServices::Pump() {
  replies_.Drain();
  notifications.Pump();
  for (const std::string& channel : WebTakeOpenedReminders()) {
    if (notifications.onOpened) notifications.onOpened(channel);
  }
}

}  // namespace tinto
