// The house video: loading, showing and closing; see desktop_house_video.h.
#include "platform/sdl/desktop_house_video.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/loop/host.h"
#include "platform/scene/node.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace tinto {
namespace {

constexpr Color kBackdrop = Color::RGBA8(29, 26, 26);
constexpr Color kControl = Color::RGBA8(255, 255, 255, 46);
constexpr Vec2 kControlSize{170.0f, 110.0f};
constexpr float kControlMargin = 48.0f;

Text* Label(Node* node, const std::string& text, int size) {
  Text* label = node->AddComponent<Text>();
  label->text = text;
  label->fontName = "NotoSans-Bold";
  label->fontSize = size;
  label->color = Color::White();
  label->alignment = TextAlign::MiddleCenter;
  return label;
}

}  // namespace

DesktopHouseVideo::DesktopHouseVideo(DesktopReplyQueue& replies, const Clock& clock)
    : replies_(replies), clock_(clock) {}

DesktopHouseVideo::~DesktopHouseVideo() = default;

void DesktopHouseVideo::Initialize(std::string_view appKey) {
  appKey_ = std::string(appKey);
  initialized_ = true;
  Log::Info("house video: ready to serve videos for key \"", appKey_, "\"");
}

void DesktopHouseVideo::Load() {
  if (!initialized_) Log::Debug("house video: loading before Initialize");
  // Asked while a video shows (the next one, as ad services are asked), it
  // loads in the background and is ready once this one has closed.
  if (readyAt_ >= 0.0) return;
  // readyAt_ holds the whole loading state: negative when nothing was asked, otherwise the second
  // the video becomes ready. A Load at 10.0 is ready at 10.8, and another Load at 10.5 returns
  // above without moving that time.
  readyAt_ = clock_.MonotonicSeconds() + kLoadSeconds;
}

bool DesktopHouseVideo::IsReady() const {
  return !showing() && readyAt_ >= 0.0 && clock_.MonotonicSeconds() >= readyAt_;
}

void DesktopHouseVideo::Show(RewardedVideoCallbacks callbacks) {
  if (!IsReady()) {
    // A refused Show reports Failed through the queue, so the caller is not re-entered from inside
    // its own call; onShown is not sent.
    if (callbacks.onClosed) {
      replies_.Post([onClosed = std::move(callbacks.onClosed)] { onClosed(RewardedVideoOutcome::Failed); });
    }
    return;
  }
  // One load serves one Show. Clearing it here also lets a Load during this video start the next
  // one.
  readyAt_ = -1.0;
  callbacks_ = std::move(callbacks);
  played_ = 0.0;
  // The countdown never reaches a negative value, so the first frame writes its text.
  shownSeconds_ = -1;
  closeRequested_ = false;
  // videoClock_ is not reset between videos; played_ is what measures this one from zero.
  host_ = std::make_unique<Host>(videoClock_, canvasSize);
  host_->fonts = fonts;
  host_->imageCodec = imageCodec;
  host_->root()->AddComponent<Image>()->color = kBackdrop;
  // The reel comes before the chrome, so the corner controls are added after it and lie on top.
  if (buildReel) buildReel(*host_);
  BuildChrome();
  if (callbacks_.onShown) replies_.Post(callbacks_.onShown);
}

void DesktopHouseVideo::BuildChrome() {
  Node* corner = host_->root()->CreateChild("house_video_corner");
  corner->rect.anchorMin = corner->rect.anchorMax = corner->rect.pivot = {1.0f, 1.0f};
  corner->rect.anchoredPosition = {-kControlMargin, -kControlMargin};
  corner->rect.sizeDelta = kControlSize;
  corner->AddComponent<Image>()->color = kControl;
  countdown_ = Label(corner->CreateChild("countdown"), "5", 56);
  countdown_->node()->rect.Stretch();
  closeControl_ = corner->CreateChild("close");
  closeControl_->rect.Stretch();
  Label(closeControl_, "Close", 44);
  Button* close = closeControl_->AddComponent<Button>();
  // The button lives in the Host that Close destroys, so a tap leaves a flag and RunFrame closes
  // once the Host's frame has returned.
  close->onClick.AddListener([this] { closeRequested_ = true; });
  closeControl_->AddComponent<Image>()->color = Color::Clear();
  closeControl_->SetActive(false);
}

void DesktopHouseVideo::RunFrame(double seconds) {
  if (!host_) return;
  played_ += seconds;
  videoClock_.Advance(seconds);
  if (closable()) {
    countdown_->node()->SetActive(false);
    closeControl_->SetActive(true);
  } else if (const int left = int(std::ceil(kCloseAfterSeconds - played_)); left != shownSeconds_) {
    // left is rounded up: 0.5 s played leaves 4.5 and shows 5, 4.2 s leaves 0.8 and shows 1. The
    // label is touched when the number changes, not each frame.
    shownSeconds_ = left;
    countdown_->text = std::to_string(left);
  }
  host_->RunFrame();
  if (closeRequested_) Close();
}

void DesktopHouseVideo::Close() {
  if (!host_) return;
  const RewardedVideoOutcome outcome =
      closable() ? RewardedVideoOutcome::Finished : RewardedVideoOutcome::Skipped;
  Log::Info("house video: closed after ", played_, " s");
  host_->Quit();
  host_.reset();
  // Both point into the node tree that went with the Host.
  closeControl_ = nullptr;
  countdown_ = nullptr;
  // With host_ gone, a second Close returns early, so onClosed is posted once per video.
  if (callbacks_.onClosed) {
    replies_.Post([onClosed = std::move(callbacks_.onClosed), outcome] { onClosed(outcome); });
  }
  callbacks_ = {};
}

}  // namespace tinto
