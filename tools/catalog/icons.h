// The UI icons of the screens. The tool buttons and rewards (bomb, wand,
// magnifier, gift, star, fire, heart) are the colorful emoji, scaled up
// smoothly; the navigation and system glyphs are drawn here as white shapes
// on transparent with soft edges, so the screens can tint them.
#pragma once

#include <string>
#include <vector>

#include "platform/gfx/texture.h"

namespace tinto::catalog {

struct GlyphIcon {
  std::string name;  // file name without ".png"
  TexturePtr texture;
};

// The white glyph icons, size x size pixels.
std::vector<GlyphIcon> DrawGlyphIcons(int size);

struct EmojiIconSpec {
  const char* name;
  const char* shortName;
};
const std::vector<EmojiIconSpec>& EmojiIcons();

// The emoji cropped to its drawing and scaled smoothly (Catmull-Rom, on
// premultiplied colors so the rim keeps its color) into size x size pixels
// with a small margin.
TexturePtr ScaleEmojiIcon(const Texture& emoji, int size);

}  // namespace tinto::catalog
