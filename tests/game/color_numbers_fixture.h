// Shared pieces of the cell-number, magnifier and top-menu tests: a font
// whose glyphs can be told apart, picture texts, and a coloring screen
// reduced to what the numbers need (a scroll area, the picture layers, the
// grid-line pool, the magnifier).
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "game/color_numbers_text.h"
#include "game/coloring_screen_parts.h"
#include "game/game_controller.h"
#include "game/picture_scroll_area.h"
#include "model/picture_information.h"
#include "platform/scene/node.h"
#include "platform/testing/test_host.h"
#include "platform/ui/image.h"
#include "tests/support/game_world.h"

namespace tinto::testing {

// Lays out each character as one quad, the way the game's font does
// (lower-left, upper-left, upper-right, lower-left, upper-right,
// lower-right), with no quad for a space unless asked. A digit d is 20 + 2d
// units wide and 50 high and carries u = d in its texture coordinates, so a
// test can tell which digit a quad shows and how wide it is.
class DigitFont : public Font {
 public:
  bool spaceHasQuad = false;
  // Lays out nothing at all (a font without these glyphs).
  bool empty = false;

  const std::string& name() const override { return name_; }
  void Layout(std::string_view utf8, const TextLayoutSettings& s, TextGeometry& out) override {
    out.vertices.clear();
    out.atlas = nullptr;
    if (empty) return;
    float pen = 0.0f;
    for (char c : utf8) {
      const bool digit = c >= '0' && c <= '9';
      const float w = digit ? 20.0f + 2.0f * float(c - '0') : 18.0f;
      if (digit || spaceHasQuad) {
        const float u = digit ? float(c - '0') : -1.0f;
        const float x0 = pen + 3.0f, x1 = x0 + w, y0 = -20.0f, y1 = 30.0f;
        for (Vec2 p : {Vec2{x0, y0}, Vec2{x0, y1}, Vec2{x1, y1}, Vec2{x0, y0}, Vec2{x1, y1},
                       Vec2{x1, y0}}) {
          out.vertices.push_back({p, {u, p.y > 0.0f ? 1.0f : 0.0f}, s.color});
        }
      }
      pen += w + 6.0f;
    }
    out.usedFontSize = s.fontSize;
  }
  float MeasureWidth(std::string_view utf8, float size) override {
    return float(utf8.size()) * size;
  }
  float LineHeight(float size) const override { return size; }

 private:
  std::string name_ = "digits";
};

// One drawn glyph of a numbers geometry.
struct DrawnDigit {
  int digit = -1;
  float left = 0, right = 0, bottom = 0, top = 0;
  float centerX() const { return 0.5f * (left + right); }
  float centerY() const { return 0.5f * (bottom + top); }
};

inline std::vector<DrawnDigit> DrawnDigits(const TextGeometry& geometry) {
  std::vector<DrawnDigit> out;
  for (size_t i = 0; i + 6 <= geometry.vertices.size(); i += 6) {
    DrawnDigit d;
    d.digit = int(std::lround(geometry.vertices[i].uv.x));
    d.left = d.bottom = 1e30f;
    d.right = d.top = -1e30f;
    for (size_t k = i; k < i + 6; ++k) {
      const Vec2 p = geometry.vertices[k].position;
      d.left = std::min(d.left, p.x);
      d.right = std::max(d.right, p.x);
      d.bottom = std::min(d.bottom, p.y);
      d.top = std::max(d.top, p.y);
    }
    out.push_back(d);
  }
  return out;
}

// A picture file text: rows[0] is the bottom row; one gray per palette color.
inline std::string PictureText(const std::vector<std::vector<int>>& rows, int colorCount) {
  std::string text = "1\ntest\nFalse,0\nFalse,0\n" + std::to_string(rows[0].size()) + "," +
                     std::to_string(rows.size()) + "\n";
  for (const auto& row : rows) {
    for (size_t x = 0; x < row.size(); ++x) text += (x ? "," : "") + std::to_string(row[x]);
    text += "\n";
  }
  for (int c = 0; c < colorCount; ++c) {
    const std::string v = std::to_string(0.1 + 0.8 * c / std::max(1, colorCount - 1));
    text += v + "," + v + "," + v + "\n";
  }
  return text;
}

// A size x size picture whose cell (x, y) has color (x + y) % colorCount.
inline std::string DiagonalPicture(int size, int colorCount) {
  const size_t side = static_cast<size_t>(size);
  std::vector<std::vector<int>> rows(side, std::vector<int>(side));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) rows[size_t(y)][size_t(x)] = (x + y) % colorCount;
  }
  return PictureText(rows, colorCount);
}

// A 1000 x 1000 picture area in the middle of the canvas, the picture layers
// on GameController, its numbers and magnifier, and a 300 x 300 glass.
class ColoringScreenFixture {
 public:
  static constexpr float kArea = 1000.0f;

  explicit ColoringScreenFixture(const std::string& pictureText) : picture(pictureText) {
    Node* area = host.root()->CreateChild("picture_area");
    area->rect.Place({0.5f, 0.5f}, {0.0f, 0.0f}, {kArea, kArea});
    content = area->CreateChild("content");
    content->rect.Place({0.5f, 0.5f}, {0.0f, 0.0f}, {kArea, kArea});
    scroll = area->AddComponent<PictureScrollArea>();
    scroll->content = content;
    Node* container = content->CreateChild("picture_container");
    container->rect.Stretch();

    glass = host.root()->CreateChild("magnifying_glass");
    glass->rect.Place({0.0f, 0.0f}, {0.0f, 0.0f}, {300.0f, 300.0f});
    glass->rect.pivot = {0.5f, 0.5f};
    frame = glass->CreateChild("frame")->AddComponent<Image>();
    frame->node()->rect.Stretch();
    Node* lens = glass->CreateChild("magnifying_glass_container");
    lens->rect.Stretch();
    glass->SetActive(false);

    game = AddGameController(host);
    game->screenReferences().pictureScrollArea = scroll;
    game->screenReferences().pictureContainer = container;
    game->numbers().SetMagnifier(glass, lens, frame, nullptr, nullptr);
    game->SetupColoringScreen();
    game->numbers().UseFont(&font);
    game->StartLevel(picture);
    // The picture is fitted at the end of the first frame.
    host.Frames(2);
  }

  // Zooms the content (1 = fitted) and refreshes the numbers as a zoom step does.
  void Zoom(float zoom) {
    scroll->SetCurrentZoom(zoom);
    game->numbers().UpdateNumbers();
  }

  ColorNumbersText& numbers() { return *game->numbers().numbersText(); }
  ColorNumbersText& glassNumbers() { return *game->numbers().magnifierNumbersText(); }

  // Screen position of the center of cell (x, y) as the picture is now shown.
  Vec2 ScreenOfCell(int x, int y) { return game->CellCenter(x, y); }

  // Declared before the host: the controller still sees them while the host tears down.
  DigitFont font;
  PictureInformation picture;
  TestHost host;
  Node* content = nullptr;
  PictureScrollArea* scroll = nullptr;
  Node* glass = nullptr;
  Image* frame = nullptr;
  GameController* game = nullptr;
};

}  // namespace tinto::testing
