// A grid layout places the active children of its node in cells of a fixed
// size, left to right and top to bottom from the upper-left corner, inside
// the padding, with a fixed number of columns (or as many as fit). It runs
// in the frame's layout pass and whenever LayoutNow() is called; with
// fitHeight it also sets its own height to the rows it needs (for the
// content of a vertical scroll view), and fitWidth likewise for columns.
#pragma once

#include "platform/core/vec.h"
#include "platform/scene/component.h"

namespace tinto {

struct Padding {
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;
};

class GridLayout : public Component {
  TINTO_COMPONENT(GridLayout)

  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  GridLayout() { ReceiveLayoutPass(); }

  Vec2 cellSize{100.0f, 100.0f};
  Vec2 spacing{0.0f, 0.0f};
  Padding padding;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;
  bool fitWidth = false;
  bool fitHeight = false;

  // Places the children now instead of in the layout pass.
  void LayoutNow();
  // Columns and rows the active children need.
  int ColumnCount() const;
  int RowCount() const;
  // The size that holds every active child with padding.
  Vec2 PreferredSize() const;

 protected:
  void OnLayout() override { LayoutNow(); }

 private:
  int ActiveChildCount() const;
};

}  // namespace tinto
