// The header carousel; see header_carousel.h.
#include "menus/header_carousel.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/tween.h"
#include "platform/scene/node.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_view.h"

namespace tinto {

namespace {
// A flick this fast (units per second) turns the page even when short.
constexpr float kFlickSpeed = 600.0f;
}  // namespace

void HeaderCarousel::Start() {
  Validate();
  PaintDots();
  RestartPaging();
}

// Stops the loop it started before, as two loops would turn the pages twice per interval. On an
// inactive node it does nothing, and paging waits for a later call.
void HeaderCarousel::RestartPaging() {
  if (!node()->activeInHierarchy()) return;
  if (paging_) StopRoutine(paging_);
  paging_ = StartRoutine(ChangeOnTimer());
}

Routine HeaderCarousel::ChangeOnTimer() {
  while (true) {
    co_await Seconds(pagingSeconds);
    // A turn that falls due while a finger holds the row is dropped, not postponed: the full wait
    // starts again.
    if (pageCount < 2 || held_) continue;
    GoTo((page_ + 1) % pageCount);
  }
}

void HeaderCarousel::GoTo(int page, bool animate) {
  if (!content || pageCount <= 0) return;
  page_ = std::clamp(page, 0, pageCount - 1);
  const float target = -float(page_) * pageWidth;
  // Leftover inertia would move the content against the slide or the jump.
  if (scroll) scroll->StopMovement();
  if (animate) {
    Tween::PositionX(content, Tween::TweenStyle::EaseOut, content->rect.anchoredPosition.x, target,
                     snapMilliseconds)
        ->SetUseRectOffset(true);
  } else {
    content->rect.anchoredPosition.x = target;
  }
  PaintDots();
}

void HeaderCarousel::OnBeginDrag(const PointerEvent&) {
  held_ = true;
  if (content) {
    // A snap still running would fight the finger for the content's position.
    if (Tween* sliding = Tween::GetTween(content, Tween::TweenType::PositionX)) sliding->Destroy();
  }
}

void HeaderCarousel::OnEndDrag(const PointerEvent&) {
  held_ = false;
  if (!content || pageWidth <= 0.0f) return;
  const float x = -content->rect.anchoredPosition.x;
  // With pages 984 wide, content at -1300 gives 1300 / 984 = 1.32, so page 1.
  int page = int(std::lround(x / pageWidth));
  const float speed = scroll ? scroll->velocity.x : 0.0f;
  // A short, fast drag still rounds to the current page, so its direction decides: a speed below
  // zero, leftward, goes to the next page. A step past either end is clamped by GoTo.
  if (page == page_ && std::fabs(speed) > kFlickSpeed) page += speed < 0.0f ? 1 : -1;
  GoTo(page);
}

void HeaderCarousel::PaintDots() {
  for (size_t i = 0; i < dots.size(); ++i) {
    if (dots[i]) dots[i]->color = int(i) == page_ ? dotOn : dotOff;
  }
}

std::vector<std::string> HeaderCarousel::Validate() const {
  WiringCheck check("HeaderCarousel");
  check.Required("scroll", scroll);
  check.Required("content", content);
  check.Required("dots", dots.size() == size_t(pageCount));
  return check.missing();
}

void HeaderCarousel::RemapReferences(const CloneMap& map) {
  map.Remap(scroll);
  map.Remap(content);
  for (Image*& dot : dots) map.Remap(dot);
}

}  // namespace tinto
