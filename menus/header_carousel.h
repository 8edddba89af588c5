// The header carousel of the categories screen: a row of panels the width of
// the view, swiped sideways and snapped to the nearest panel when let go,
// with one dot per panel under it. While it has two panels or more, the timed
// paging moves it to the next panel every few seconds (from the last back to
// the first); a finger on it holds the paging back for that turn.
#pragma once

#include <vector>

#include "platform/core/color.h"
#include "platform/core/wiring_check.h"
#include "platform/scene/input.h"
#include "platform/scene/routine.h"
#include "platform/scene/component.h"

namespace tinto {

class Image;
class ScrollView;

class HeaderCarousel : public Component,
                       public IBeginDragHandler,
                       public IEndDragHandler,
                       public Wired {
  TINTO_COMPONENT(HeaderCarousel)

  ScrollView* scroll = nullptr;
  Node* content = nullptr;
  float pageWidth = 984.0f;
  int pageCount = 0;
  std::vector<Image*> dots;
  Color dotOn;
  Color dotOff;
  float pagingSeconds = 5.0f;
  float snapMilliseconds = 300.0f;

  int currentPage() const { return page_; }
  // Slides to a panel (clamped to the panels there are).
  void GoTo(int page, bool animate = true);
  // The timed paging; restarted by the menus after they stop their routines.
  Routine ChangeOnTimer();
  void RestartPaging();

  void OnBeginDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;
  void RemapReferences(const CloneMap& map) override;
  std::vector<std::string> Validate() const override;

 protected:
  void Start() override;

 private:
  void PaintDots();
  RoutineHandle paging_;
  int page_ = 0;
  bool held_ = false;
};

}  // namespace tinto
