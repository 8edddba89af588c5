// The engine's demo scene; see demo_scene.h.
#include "platform/demo/demo_scene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/loop/host.h"
#include "platform/scene/node.h"
#include "platform/ui/alpha_group.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/mask.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"

namespace tinto {
namespace {

constexpr Color kTextColor = Color::RGBA8(40, 40, 60);
constexpr Color kGridColor = Color::RGBA8(40, 40, 60);
constexpr float kButtonHeight = 120.0f;
// A button and its gap make a step of 140 units. DemoButtonRect and BuildDemoScene both place rows
// by it, and must keep doing so for the rectangles to match the buttons.
constexpr float kButtonGap = 20.0f;

// The picture, top row first as it reads; 'X' is a colored cell.
constexpr const char* kHeart[kDemoPictureCells] = {
    "............", "..XX....XX..", ".XXXX..XXXX.", "XXXXXXXXXXXX",
    "XXXXXXXXXXXX", "XXXXXXXXXXXX", ".XXXXXXXXXX.", "..XXXXXXXX..",
    "...XXXXXX...", "....XXXX....", ".....XX.....", "............",
};

// Keeps the scene's pointers for the life of the world.
class DemoController : public Component {
  TINTO_COMPONENT(DemoController)
  DemoScene scene;
};

// r is measured inside the parent, not on the canvas: the panel's text passes {0, 0, 300, 300} to
// cover its 300 x 300 panel.
Node* Place(Node* parent, const char* name, const Rect& r) {
  Node* node = parent->CreateChild(name);
  node->rect.Place({0, 0}, {r.x, r.y}, {r.width, r.height});
  return node;
}

Text* AddText(Node* node, std::string text, float size, Color color) {
  Text* label = node->AddComponent<Text>();
  label->text = std::move(text);
  label->fontSize = size;
  label->color = color;
  return label;
}

// A white rounded square with soft edges, for a 9-sliced panel.
SpritePtr RoundedSprite(int size, float radius) {
  TexturePtr texture = MakeTexture(size, size);
  texture->filterMode = FilterMode::Bilinear;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Distances are measured from the pixel's center, hence the half.
      const float px = float(x) + 0.5f;
      const float py = float(y) + 0.5f;
      // Clamping gives the nearest point of the inner square that remains when radius is taken off
      // each side. For size 64 and radius 24 that square runs from 24 to 40. The radius must not
      // exceed half the size, or the clamp bounds would cross.
      const float cx = std::clamp(px, radius, float(size) - radius);
      const float cy = std::clamp(py, radius, float(size) - radius);
      const float distance = std::hypot(px - cx, py - cy);
      // The edge fades over one pixel: full at radius - 0.5 from the inner square, half at radius,
      // nothing at radius + 0.5.
      const float coverage = std::clamp(radius - distance + 0.5f, 0.0f, 1.0f);
      texture->SetPixel(x, y, Color::White().WithAlpha(coverage));
    }
  }
  texture->Apply();
  // Borders as wide as the radius keep each curve inside a corner slice, so stretching the middle
  // does not distort it.
  SpriteBorder border{radius, radius, radius, radius};
  return MakeSprite(texture, "rounded", border);
}

// Shades diagonally from the lower-left cell. The upper-right cell (11, 11) has t = 22 / 24, so
// the lighter color is approached but not reached.
Color PictureColor(int x, int y) {
  const float t = float(x + y) / float(2 * kDemoPictureCells);
  return Color::Lerp(Color::RGBA8(235, 60, 90), Color::RGBA8(255, 170, 200), t);
}

}  // namespace

Color DemoButtonColor(int index) {
  static constexpr Color kColors[kDemoButtonCount] = {
      Color::RGBA8(235, 153, 0),  Color::RGBA8(89, 201, 14),  Color::RGBA8(220, 50, 60),
      Color::RGBA8(0, 170, 200),  Color::RGBA8(150, 80, 220), Color::RGBA8(250, 210, 40),
      Color::RGBA8(60, 60, 70),   Color::RGBA8(255, 120, 180),
  };
  // An index out of range takes the nearest end: -1 gives the first color and 8 the last.
  return kColors[std::clamp(index, 0, kDemoButtonCount - 1)];
}

// Counts down from the list's top edge at 640: button 0 spans y 520 to 640, button 1 y 380 to 500.
// Button 4 has its top at 80, the list's lower edge, so it and the later ones start out of view.
// The index is not clamped here.
Rect DemoButtonRect(int index) {
  const float top = kDemoListRect.yMax() - float(index) * (kButtonHeight + kButtonGap);
  return {kDemoListRect.x, top - kButtonHeight, kDemoListRect.width, kButtonHeight};
}

bool DemoPictureCellBlank(int x, int y) {
  // Cells outside the picture count as blank, and the test must come first because the lookup
  // below does not check its indices.
  if (x < 0 || y < 0 || x >= kDemoPictureCells || y >= kDemoPictureCells) return true;
  // kHeart lists the top row first while y grows upwards, so the row is flipped: y = 1 reads row
  // 10, the tip of the heart.
  return kHeart[kDemoPictureCells - 1 - y][x] != 'X';
}

DemoScene* BuildDemoScene(Host& host) {
  Node* root = host.root();
  // The scene lives in a component of the root, not on the stack, because the button listeners and
  // the caller use it after this function returns.
  auto* controller = root->AddComponent<DemoController>();
  DemoScene& scene = controller->scene;
  scene.root = root;

  Node* background = root->CreateChild("background");
  background->rect.Stretch();
  background->AddComponent<Image>()->color = kDemoBackground;

  Node* title = Place(root, "title", {48, 1680, 984, 160});
  AddText(title, "Tinto engine", 64, kTextColor);

  // The swatch the buttons paint, and its label.
  Node* swatch = Place(root, "swatch", kDemoSwatchRect);
  scene.swatch = swatch->AddComponent<Image>();
  scene.swatch->color = kDemoSwatchStart;
  Node* label = Place(root, "swatch label", {48, 1220, 300, 70});
  scene.swatchLabel = AddText(label, "tap a button", 32, kTextColor);

  // Seven tenths of a turn, clockwise from the top.
  Node* dial = Place(root, "dial", {390, 1300, 300, 300});
  auto* dialImage = dial->AddComponent<Image>();
  dialImage->color = Color::RGBA8(89, 201, 14);
  dialImage->type = Image::Type::Filled;
  dialImage->fillMethod = Image::FillMethod::Radial360;
  dialImage->fillOrigin = Image::FillOrigin::Top;
  dialImage->fillAmount = 0.7f;

  Node* panel = Place(root, "panel", {732, 1300, 300, 300});
  auto* panelImage = panel->AddComponent<Image>();
  // A 64 pixel sprite with 24 pixel borders leaves a 16 pixel middle to stretch.
  panelImage->sprite = RoundedSprite(64, 24);
  panelImage->type = Image::Type::Sliced;
  panelImage->color = Color::RGBA8(235, 153, 0);
  AddText(Place(panel, "panel text", {0, 0, 300, 300}), "sliced", 40, Color::White());

  // The pixel picture: colored cells, a mask that hides the blank ones, and
  // grid lines over everything that the mask hides in blank cells too.
  Node* picture = Place(root, "picture", kDemoPictureRect);
  scene.picture = picture;
  TexturePtr cells = MakeTexture(kDemoPictureCells, kDemoPictureCells);
  TexturePtr shape = MakeTexture(kDemoPictureCells, kDemoPictureCells);
  for (int y = 0; y < kDemoPictureCells; ++y) {
    for (int x = 0; x < kDemoPictureCells; ++x) {
      // One test fills both textures, so the mask and the colored cells agree cell by cell.
      const bool blank = DemoPictureCellBlank(x, y);
      cells->SetPixel(x, y, blank ? Color::Clear() : PictureColor(x, y));
      shape->SetPixel(x, y, blank ? Color::Clear() : Color::White());
    }
  }
  cells->Apply();
  shape->Apply();
  auto* mask = picture->AddComponent<Mask>();
  mask->texture = shape;
  mask->showMaskGraphic = false;
  Node* colors = picture->CreateChild("cells");
  colors->rect.Stretch();
  colors->AddComponent<RawImage>()->texture = cells;
  // 480 / 12 = 40 units. The width also spaces the row lines, so the picture must stay square.
  const float cell = kDemoPictureRect.width / float(kDemoPictureCells);
  // Inclusive, because 12 cells have 13 borders in each direction.
  for (int i = 0; i <= kDemoPictureCells; ++i) {
    const float at = float(i) * cell - 2.0f;
    Place(picture, "column line", {at, 0, 4, kDemoPictureRect.height})
        ->AddComponent<Image>()
        ->color = kGridColor;
    Place(picture, "row line", {0, at, kDemoPictureRect.width, 4})
        ->AddComponent<Image>()
        ->color = kGridColor;
  }

  // Black at half opacity over the background.
  Node* half = Place(root, "half", kDemoAlphaPanelRect);
  half->AddComponent<AlphaGroup>()->alpha = 0.5f;
  // The color itself is opaque; the half opacity comes from the group's alpha.
  half->AddComponent<Image>()->color = Color::Black();
  AddText(Place(half, "half text", {0, 0, kDemoAlphaPanelRect.width, kDemoAlphaPanelRect.height}),
          "half", 64, Color::White());

  // The list: a clipped viewport scrolling a column of buttons.
  Node* viewport = Place(root, "list", kDemoListRect);
  viewport->AddComponent<Mask>();
  viewport->AddComponent<Image>()->color = Color::White();
  auto* list = viewport->AddComponent<ScrollView>();
  list->horizontal = false;
  scene.list = list;
  Node* content = viewport->CreateChild("content");
  // Anchored and pivoted at the viewport's top edge, so the column hangs from there and extends
  // downwards.
  content->rect.anchorMin = {0, 1};
  content->rect.anchorMax = {1, 1};
  content->rect.pivot = {0.5f, 1};
  content->rect.anchoredPosition = {0, 0};
  // 8 * 140 - 20 = 1100 units high, as no gap follows the last button; the 560 unit viewport
  // leaves 540 to scroll. The zero width adds nothing to the width between the anchors.
  content->rect.sizeDelta = {0, kDemoButtonCount * (kButtonHeight + kButtonGap) - kButtonGap};
  list->content = content;
  for (int i = 0; i < kDemoButtonCount; ++i) {
    const Rect r = DemoButtonRect(i);
    Node* buttonNode = Place(content, "button", {0, 0, r.width, r.height});
    // From here the button is placed from the content's upper-left corner, replacing the position
    // Place gave it. Button 1 sits at -140, which matches DemoButtonRect while the list is
    // unscrolled.
    buttonNode->rect.anchorMin = buttonNode->rect.anchorMax = {0, 1};
    buttonNode->rect.pivot = {0, 1};
    buttonNode->rect.anchoredPosition = {0, -float(i) * (kButtonHeight + kButtonGap)};
    buttonNode->AddComponent<Image>()->color = DemoButtonColor(i);
    auto* button = buttonNode->AddComponent<Button>();
    const std::string name = "Button " + std::to_string(i + 1);
    // The text is as large as its button, so it is taken out of hit testing to let taps reach the
    // button.
    AddText(Place(buttonNode, "button text", {0, 0, r.width, r.height}), name, 48,
            Color::White())
        ->raycastTarget = false;
    // i and name are copied because they end with this pass of the loop; scene is held by
    // reference so that a tap changes the one the caller sees. The first button stores 0 but reads
    // "Button 1 tapped".
    button->onClick.AddListener([&scene, i, name] {
      scene.tappedButton = i;
      scene.swatch->color = DemoButtonColor(i);
      scene.swatchLabel->text = name + " tapped";
    });
  }
  return &scene;
}

}  // namespace tinto
