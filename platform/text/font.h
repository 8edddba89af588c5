// Fonts and text layout. Laying out a string gives six vertices per visible
// character (two triangles) in the text element's local units, each with
// texture coordinates into the font's glyph atlas. A text element can replace
// the generated geometry with its own (the cell numbers do). The rasterizing
// backend (SDL2_ttf) lives in platform/sdl and works without a window.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/rect.h"
#include "platform/core/vec.h"
#include "platform/gfx/texture.h"

namespace tinto {

// Each visible character gives two triangles: lower-left, upper-left,
// upper-right, then lower-left, upper-right, lower-right.
struct TextVertex {
  Vec2 position;  // local units of the text element, y up
  Vec2 uv;        // 0..1 into the atlas, v = 0 at the atlas' bottom row
  Color color;
};

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                       LowerLeft, LowerCenter, LowerRight };
// Wrap: lines break at spaces (inside a word only when the word alone is too
// wide) and may run past the box's bottom. Overflow: lines break only at
// "\n". Truncate: like Wrap, but lines below the box are dropped.
// ShrinkToFit: the largest size down to minFontSize at which the wrapped
// text fits the box, words unbroken.
enum class TextOverflow { Wrap, Overflow, Truncate, ShrinkToFit };

struct TextLayoutSettings {
  float fontSize = 40.0f;        // layout units (em height)
  Rect box;                      // the element's rect in local units
  TextAlign align = TextAlign::MiddleCenter;
  TextOverflow overflow = TextOverflow::Wrap;
  float lineSpacing = 1.0f;      // multiple of the font's line height
  float letterSpacing = 0.0f;    // extra advance per character, layout units
  float minFontSize = 1.0f;      // lower bound for ShrinkToFit
  // Screen pixels per layout unit where the text is drawn (the canvas scale);
  // the font rasterizes glyphs near that size so small text stays crisp.
  float pixelsPerUnit = 1.0f;
  Color color = Color::White();
};

struct TextGeometry {
  std::vector<TextVertex> vertices;  // six per visible character
  TexturePtr atlas;                  // the glyph atlas the uvs point into
  float usedFontSize = 0.0f;         // after ShrinkToFit
};

class Font {
 public:
  virtual ~Font() = default;
  virtual const std::string& name() const = 0;
  // Lays out UTF-8 text into out (cleared first; its capacity is reused).
  virtual void Layout(std::string_view utf8, const TextLayoutSettings& settings,
                      TextGeometry& out) = 0;
  // Width of a single line of text at a size, in layout units.
  virtual float MeasureWidth(std::string_view utf8, float fontSize) = 0;
  virtual float LineHeight(float fontSize) const = 0;
};

// Loads fonts by name ("NotoSans-Regular", "NotoSans-Bold") from the
// content's font folder and keeps them for the life of the library.
class FontLibrary {
 public:
  virtual ~FontLibrary() = default;
  // The named font, or the default font when the name is unknown; never null.
  virtual Font* Get(std::string_view name) = 0;
};

}  // namespace tinto
