// Drawing the contact sheet pages.
#include "tools/catalog/contact_sheet.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "model/picture_information.h"

namespace tinto::catalog {
namespace {

// Draws category names and pictures onto pages in three steps. DrawContactSheets first turns the
// sections into a flat list of header and card rows, then cuts that list into pages by height, and
// last makes one texture per page and draws its rows from top to bottom. DrawPicture parses each
// picture text itself and shows a red mark where that fails, so a picture that does not parse
// leaves the rest of the sheet intact. Page takes coordinates counted from the top, and its Fill
// is the one place that turns them into texture rows.
constexpr Color kPage = Color::RGBA8(226, 226, 234);
constexpr Color kCard = Color::White();
constexpr Color kInk = Color::RGBA8(40, 40, 60);
constexpr Color kBroken = Color::RGBA8(235, 60, 60);
constexpr int kHeaderHeight = 26;
constexpr int kFontScale = 2;

// A 5 x 7 capital font for the category names: one byte per row, the five
// low bits from left to right.
const std::array<uint8_t, 7>* Glyph(char c) {
  static const std::array<uint8_t, 7> letters[26] = {
      {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}, {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E},
      {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}, {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E},
      {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}, {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10},
      {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}, {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},
      {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}, {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C},
      {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}, {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F},
      {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}, {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11},
      {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10},
      {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}, {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11},
      {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}, {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04},
      {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04},
      {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}, {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11},
      {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}};
  if (c >= 'A' && c <= 'Z') return &letters[c - 'A'];
  // Characters without a glyph, such as the space in ICE CREAM, still move Text on by one letter
  // width, so they show as a gap.
  return nullptr;
}

// Drawing on a page in top-down coordinates (the texture's rows go upwards).
struct Page {
  TexturePtr texture;
  // With a page 162 pixels high, y = 8 lands on texture row 153. There is no clipping here, so
  // callers keep the rectangle inside the page.
  void Fill(int x, int y, int w, int h, Color c) {
    const int height = texture->height();
    for (int ty = y; ty < y + h; ++ty)
      for (int tx = x; tx < x + w; ++tx) texture->SetPixel(tx, height - 1 - ty, c);
  }
  void Text(int x, int y, const std::string& text) {
    for (char c : text) {
      if (const auto* glyph = Glyph(c)) {
        for (int row = 0; row < 7; ++row)
          for (int col = 0; col < 5; ++col)
            if ((*glyph)[size_t(row)] & (0x10 >> col))
              Fill(x + col * kFontScale, y + row * kFontScale, kFontScale, kFontScale, kInk);
      }
      x += 6 * kFontScale;
    }
  }
};

void DrawPicture(Page& page, int x, int y, int tile, const std::string& text) {
  const int inset = 4;
  page.Fill(x + inset / 2, y + inset / 2, tile - inset, tile - inset, kCard);
  PictureInformation picture(text);
  if (!picture.LoadPictureFile() || picture.XCells() <= 0 || picture.YCells() <= 0) {
    page.Fill(x + tile / 4, y + tile / 4, tile / 2, tile / 2, kBroken);
    return;
  }
  const int w = picture.XCells(), h = picture.YCells();
  // In a 60 pixel tile, 48 pixels are left for cells: a 2 x 2 picture gets 24 per cell, a 48 x 30
  // one gets 1. The minimum of 1 keeps larger pictures from shrinking to nothing.
  const int cell = std::max(1, (tile - 3 * inset) / std::max(w, h));
  const int left = x + (tile - cell * w) / 2;
  const int top = y + (tile - cell * h) / 2;
  const CellGrid& grid = picture.ColorNumbers();
  const std::vector<Color>& colors = picture.Colors();
  for (int cy = 0; cy < h && cy < static_cast<int>(grid.size()); ++cy) {
    for (int cx = 0; cx < w && cx < static_cast<int>(grid[size_t(cy)].size()); ++cx) {
      const int index = grid[size_t(cy)][size_t(cx)];
      if (index < 0) continue;
      const Color c = index < static_cast<int>(colors.size()) ? colors[size_t(index)] : kBroken;
      // Row 0 is the bottom row of the picture.
      page.Fill(left + cx * cell, top + (h - 1 - cy) * cell, cell, cell, c);
    }
  }
}

}  // namespace

std::vector<TexturePtr> DrawContactSheets(const std::vector<SheetSection>& sections,
                                          const SheetOptions& options) {
  // Lay out first as a flow of header and card rows, then cut it into pages.
  struct Row {
    const SheetSection* section;
    size_t first;  // index of the first card, or SIZE_MAX for a header
  };
  std::vector<Row> rows;
  for (const SheetSection& section : sections) {
    rows.push_back({&section, SIZE_MAX});
    // options.columns must not be zero, or this loop never ends for a section with pictures. Seven
    // pictures in three columns give rows starting at 0, 3 and 6.
    for (size_t i = 0; i < section.pictureTexts.size(); i += size_t(options.columns))
      rows.push_back({&section, i});
  }
  const int width = options.columns * options.tile + 16;
  // Starts with one page, so an empty list of sections still gives a single blank page, 16 pixels
  // high.
  std::vector<std::vector<Row>> pages(1);
  int used = 8;
  for (size_t r = 0; r < rows.size(); ++r) {
    const Row& row = rows[r];
    // A header never ends a page: it needs room for its first row of cards.
    const int height = row.first == SIZE_MAX ? kHeaderHeight + options.tile : options.tile;
    // The test for an empty page lets a row taller than maxHeight be placed anyway instead of
    // leaving a blank page before it. With tile 60 and maxHeight 200, a header and two card rows
    // bring used to 154; the next header needs 86, so it starts a new page.
    if (used + height > options.maxHeight && !pages.back().empty()) {
      pages.emplace_back();
      used = 8;
    }
    pages.back().push_back(row);
    used += row.first == SIZE_MAX ? kHeaderHeight : options.tile;
  }

  std::vector<TexturePtr> result;
  for (const auto& pageRows : pages) {
    int height = 16;
    for (const Row& row : pageRows) height += row.first == SIZE_MAX ? kHeaderHeight : options.tile;
    Page page{MakeTexture(width, height, kPage)};
    int y = 8;
    for (const Row& row : pageRows) {
      if (row.first == SIZE_MAX) {
        page.Text(8, y + 6, row.section->name);
        y += kHeaderHeight;
        continue;
      }
      // The last row of a section may be short: with seven pictures in three columns it starts at
      // 6 and ends before 7, not 9.
      const size_t end = std::min(row.section->pictureTexts.size(), row.first + size_t(options.columns));
      for (size_t i = row.first; i < end; ++i)
        DrawPicture(page, 8 + int(i - row.first) * options.tile, y, options.tile,
                    row.section->pictureTexts[i]);
      y += options.tile;
    }
    result.push_back(page.texture);
  }
  return result;
}

}  // namespace tinto::catalog
