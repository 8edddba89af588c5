// Pixel-art import: colors counted with an early stop, cells gathered per
// color, and the picture file written by the game's writer.
#include "create/pixel_art.h"

#include <unordered_map>

#include "model/texture_utilities.h"

namespace tinto {
namespace {

// Turns an image into a palette whose entries list the cells of each color, and then into picture
// text. LooksLikePixelArt only advises: Convert does not ask it and applies its own, larger
// limits. The PixelArt from Convert goes to PictureFileText, which has PaletteWithBlank put the
// blank cells in front. PictureFileText does not look at ok, so callers test it first.
bool Transparent(uint32_t rgba) { return (rgba >> 24) == 0; }
// Forcing the alpha to 255 merges pixels that differ only in alpha: 0x80336699 and 0xff336699 both
// become 0xff336699 and count as one color.
uint32_t Opaque(uint32_t rgba) { return rgba | 0xff000000u; }

// The distinct colors of the image's non-transparent pixels, or limit + 1
// as soon as there are more than limit.
size_t CountColors(const Texture& image, size_t limit) {
  std::unordered_map<uint32_t, bool> seen;
  seen.reserve(limit + 1);
  const uint32_t* pixels = image.pixels();
  for (size_t i = 0, n = size_t(image.width()) * size_t(image.height()); i < n; ++i) {
    if (Transparent(pixels[i])) continue;
    // The size is compared only when emplace added a color, since only then has the set grown.
    // With a limit of 64 the scan ends at the 65th color and returns 65.
    if (seen.emplace(Opaque(pixels[i]), true).second && seen.size() > limit) return limit + 1;
  }
  return seen.size();
}

std::string Size(const Texture& image) {
  return std::to_string(image.width()) + " x " + std::to_string(image.height()) + " pixels";
}

}  // namespace

bool PixelArtImport::LooksLikePixelArt(const Texture& image) {
  if (image.width() < 1 || image.height() < 1) return false;
  if (image.width() > kOfferSide || image.height() > kOfferSide) return false;
  const size_t colors = CountColors(image, size_t(kOfferColors));
  // A fully transparent image counts 0 colors and is turned down here, just as Convert would
  // refuse it.
  return colors >= 1 && colors <= size_t(kOfferColors);
}

PixelArt PixelArtImport::Convert(const Texture& image) {
  PixelArt art;
  const int w = image.width();
  const int h = image.height();
  if (w < 1 || h < 1) {
    art.error = "the image has no pixels";
    return art;
  }
  if (w > kMaxSide || h > kMaxSide) {
    art.error = "the image is " + Size(image) + "; pixel art can be at most " + std::to_string(kMaxSide) +
                " pixels a side";
    return art;
  }
  std::unordered_map<uint32_t, size_t> slot;
  // Rows are stored bottom up, so starting at h - 1 reads the image from its top. This order
  // decides the palette order; the coordinates passed to AddCoords stay bottom up.
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t pixel = image.GetPixel32(x, y);
      if (Transparent(pixel)) continue;
      const uint32_t color = Opaque(pixel);
      // The offered value is the index a new color is about to get: the third distinct color finds
      // two entries and takes slot 2. For a color already known, emplace changes nothing and at
      // points to its earlier slot.
      auto [at, added] = slot.emplace(color, art.palette.size());
      if (added) {
        // Tested before the append, so exactly kMaxColors colors pass and the next new one refuses
        // the image. The palette is cleared so that a refused result carries no partial cells.
        if (art.palette.size() == size_t(kMaxColors)) {
          art.palette.clear();
          art.error = "the image has more than " + std::to_string(kMaxColors) +
                      " colors; pixel art can have at most " + std::to_string(kMaxColors) +
                      " (convert it without --pixel-art to reduce its colors)";
          return art;
        }
        art.palette.emplace_back(Color::FromRGBA32(color));
      }
      art.palette[at->second].AddCoords(x, y);
    }
  }
  if (art.palette.empty()) {
    art.error = "every pixel of the image is transparent";
    return art;
  }
  // Size and ok are set only after the last check, so a refused image comes back with ok false and
  // a size of 0 x 0.
  art.width = w;
  art.height = h;
  art.ok = true;
  return art;
}

std::vector<PaletteItem> PixelArtImport::PaletteWithBlank(const PixelArt& art) {
  // The writer's grid starts at 0, so the blank cells are named by an entry
  // of their own: every cell no color claims.
  std::vector<PaletteItem> palette;
  palette.reserve(art.palette.size() + 1);
  // The blank entry is created first to hold index 0, and is filled only once the colored cells
  // are known.
  PaletteItem& blank = palette.emplace_back(Color::Clear());
  std::vector<bool> colored(size_t(art.width) * size_t(art.height), false);
  for (const PaletteItem& item : art.palette) {
    for (size_t c = 0; c < item.xCoords.size(); ++c) {
      // Cells are flattened row by row: at width 4, cell (1, 2) is flag 2 * 4 + 1 = 9.
      colored[size_t(item.yCoords[c]) * size_t(art.width) + size_t(item.xCoords[c])] = true;
    }
  }
  for (int y = 0; y < art.height; ++y) {
    for (int x = 0; x < art.width; ++x) {
      if (!colored[size_t(y) * size_t(art.width) + size_t(x)]) blank.AddCoords(x, y);
    }
  }
  // The colors follow the blank entry, so each moves up by one: art.palette[0] becomes entry 1.
  palette.insert(palette.end(), art.palette.begin(), art.palette.end());
  return palette;
}

std::string PixelArtImport::PictureFileText(const std::string& id, const PixelArt& art) {
  return TextureUtilities::BuildPictureFileText(id, art.width, art.height, PaletteWithBlank(art),
                                                /*blankItemIndex=*/0, false, 0, false, 0);
}

}  // namespace tinto
