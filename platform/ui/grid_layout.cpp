// GridLayout: cells from the upper-left corner, row by row.
#include "platform/ui/grid_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/node.h"

namespace tinto {

// Derives a column count from the constraint or the node's width, then turns each active child's
// index into a row and column. Counting and placing skip the same inactive or destroyed children,
// so the sizes match the cells filled. LayoutNow may resize the node first and then positions the
// children.
int GridLayout::ActiveChildCount() const {
  int n = 0;
  for (const auto& child : node()->children()) {
    if (child->activeSelf() && !child->destroyed()) ++n;
  }
  return n;
}

int GridLayout::ColumnCount() const {
  const int count = ActiveChildCount();
  switch (constraint) {
    case Constraint::FixedColumnCount: return std::max(1, constraintCount);
    case Constraint::FixedRowCount: {
      const int rows = std::max(1, constraintCount);
      // Rounds up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
      return std::max(1, (count + rows - 1) / rows);
    }
    case Constraint::Flexible: break;
  }
  const float width = node()->rect.rect().width - padding.left - padding.right;
  const float step = cellSize.x + spacing.x;
  if (step <= 0.0f) return 1;
  // n cells have only n - 1 gaps, so one gap is added to the width: 320 with cells of 100 and gaps
  // of 10 gives 330 / 110 = 3. The small term absorbs rounding just below a whole number.
  return std::max(1, int(std::floor((width + spacing.x + 0.001f) / step)));
}

int GridLayout::RowCount() const {
  const int count = ActiveChildCount();
  const int columns = ColumnCount();
  return (count + columns - 1) / columns;
}

Vec2 GridLayout::PreferredSize() const {
  const int count = ActiveChildCount();
  const int columns = std::min(ColumnCount(), std::max(1, count));
  const int rows = RowCount();
  auto extent = [](int n, float cell, float gap) { return n > 0 ? n * cell + (n - 1) * gap : 0.0f; };
  return {padding.left + padding.right + extent(columns, cellSize.x, spacing.x),
          padding.top + padding.bottom + extent(rows, cellSize.y, spacing.y)};
}

void GridLayout::LayoutNow() {
  Node* self = node();
  if (!self) return;
  if (fitWidth || fitHeight) {
    Vec2 size = self->rect.rect().size();
    const Vec2 preferred = PreferredSize();
    if (fitWidth) size.x = preferred.x;
    if (fitHeight) size.y = preferred.y;
    self->rect.SetSizeWithCurrentAnchors(size);
  }
  // Read after the resize, because a flexible grid's columns depend on the width.
  const int columns = ColumnCount();
  int index = 0;
  for (const auto& child : self->children()) {
    if (!child->activeSelf() || child->destroyed()) continue;
    const int column = index % columns;
    const int row = index / columns;
    ++index;
    // The cell's upper-left corner, measured from the grid's upper-left corner.
    const float left = padding.left + column * (cellSize.x + spacing.x);
    const float top = padding.top + row * (cellSize.y + spacing.y);
    RectLayout& r = child->rect;
    r.anchorMin = r.anchorMax = {0.0f, 1.0f};
    r.sizeDelta = cellSize;
    // Anchored to the upper-left corner with y up, so going down is negative: a centered pivot in
    // a 100-unit cell whose top is 100 lands at y = -150.
    r.anchoredPosition = {left + r.pivot.x * cellSize.x, -top - (1.0f - r.pivot.y) * cellSize.y};
  }
}

}  // namespace tinto
