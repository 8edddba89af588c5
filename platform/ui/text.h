// A text element. Its geometry (six vertices per visible character) comes
// from the font's layout and is rebuilt only when the text, a setting or the
// rect's size changed. SetGeometry replaces the generated vertices with the
// caller's own (the cell numbers build theirs at every zoom step); the
// replacement reuses its storage, so a warm element does not allocate.
// Generated vertices are white: the renderer multiplies every vertex color
// by drawColor() and the alpha groups above, so a color tween does not
// lay the text out again.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/text/font.h"
#include "platform/ui/graphic.h"

namespace tinto {

class Text : public Graphic {
  TINTO_COMPONENT(Text)

  Text() { raycastTarget = false; }

  std::string text;
  // The font; when null, the Host's font library's font named fontName.
  Font* font = nullptr;
  std::string fontName = "NotoSans-Regular";
  float fontSize = 40.0f;
  TextAlign alignment = TextAlign::MiddleCenter;
  TextOverflow overflow = TextOverflow::Wrap;
  float lineSpacing = 1.0f;
  float letterSpacing = 0.0f;

  // The current geometry, laid out again first if an input changed. Empty
  // when no font can be found.
  const TextGeometry& geometry();
  // Replaces the generated geometry until ClearGeometry is called.
  void SetGeometry(std::span<const TextVertex> vertices, TexturePtr atlas);
  // Back to generated geometry on the next geometry() call.
  void ClearGeometry();
  bool hasCustomGeometry() const { return custom_; }
  // Bumped whenever the geometry changes; the renderer caches by it.
  uint64_t geometryVersion() const { return version_; }

  // Width of the text on one line at the current size (0 without a font).
  float preferredWidth();

 private:
  Font* ResolveFont() const;
  bool InputsChanged(Font* f) const;

  TextGeometry geometry_;
  bool custom_ = false;
  uint64_t version_ = 0;
  // The inputs the generated geometry was made from.
  struct Built {
    bool valid = false;
    std::string text;
    Font* font = nullptr;
    TextLayoutSettings settings;
  } built_;
};

}  // namespace tinto
