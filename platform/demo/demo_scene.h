// A small scene of the engine's own widgets: solid, sliced and radially
// filled images, a pixel picture behind a texture mask with grid lines over
// it (the blank cells hide the lines), a half-transparent alpha group, text,
// and a scroll view of buttons. Tapping a button paints the swatch at the
// top left in that button's color and names the button under it.
//
// The positions below are layout units of the 1080 x 1920 canvas (y up), so
// tests can aim at the buttons and look at the swatch.
#pragma once

#include "platform/core/color.h"
#include "platform/core/rect.h"
#include "platform/core/vec.h"

namespace tinto {

class Host;
class Node;
class Image;
class Text;
class ScrollView;

struct DemoScene {
  Node* root = nullptr;
  Image* swatch = nullptr;
  Text* swatchLabel = nullptr;
  Node* picture = nullptr;  // the masked node
  ScrollView* list = nullptr;
  int tappedButton = -1;
};

inline constexpr int kDemoButtonCount = 8;
inline constexpr Rect kDemoSwatchRect{48, 1300, 300, 300};
inline constexpr Rect kDemoPictureRect{48, 700, 480, 480};
inline constexpr int kDemoPictureCells = 12;
inline constexpr Rect kDemoAlphaPanelRect{580, 700, 452, 480};
inline constexpr Rect kDemoListRect{48, 80, 984, 560};
inline constexpr Color kDemoBackground = Color::RGBA8(240, 239, 253);
inline constexpr Color kDemoSwatchStart = Color::RGBA8(94, 113, 242);

// The button's color, also what the swatch turns to when it is tapped.
Color DemoButtonColor(int index);
// Where button `index` sits before the list is scrolled.
Rect DemoButtonRect(int index);
// Whether cell (x, y) of the demo picture is blank (the mask hides it).
bool DemoPictureCellBlank(int x, int y);

// Builds the scene under the host's root. The returned pointers stay valid
// as long as the host's world lives.
DemoScene* BuildDemoScene(Host& host);

}  // namespace tinto
