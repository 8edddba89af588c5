// The emoji-to-pixel-art conversion; see pixel_art.h for the steps.
#include "tools/catalog/pixel_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>

#include "create/create_picture_worker.h"

namespace tinto::catalog {
namespace {

// Pixels at least this opaque belong to the drawing; fainter ones are its
// anti-aliased rim, which only counts toward a cell's coverage.
constexpr float kSolidAlpha = 0.5f;

struct Lab {
  float l, a, b;
};

float Linear(float v) { return v > 0.04045f ? std::pow((v + 0.055f) / 1.055f, 2.4f) : v / 12.92f; }

float LabCurve(float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; }

Lab ToLab(Color c) {
  const float r = Linear(c.r), g = Linear(c.g), b = Linear(c.b);
  const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
  const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
  const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
  const float fx = LabCurve(x), fy = LabCurve(y), fz = LabCurve(z);
  return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
}

struct Hsv {
  float h, s, v;  // h in degrees 0..360
};

Hsv ToHsv(Color c) {
  const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
  const float d = mx - mn;
  float h = 0.0f;
  if (d > 1e-6f) {
    if (mx == c.r) h = 60.0f * std::fmod((c.g - c.b) / d + 6.0f, 6.0f);
    else if (mx == c.g) h = 60.0f * ((c.b - c.r) / d + 2.0f);
    else h = 60.0f * ((c.r - c.g) / d + 4.0f);
  }
  return {h, mx > 0.0f ? d / mx : 0.0f, mx};
}

Color FromHsv(Hsv hsv) {
  const float h = std::fmod(std::fmod(hsv.h, 360.0f) + 360.0f, 360.0f) / 60.0f;
  const float c = hsv.v * hsv.s;
  const float x = c * (1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f));
  const float m = hsv.v - c;
  float r = 0, g = 0, b = 0;
  switch (static_cast<int>(h) % 6) {
    case 0: r = c; g = x; break;
    case 1: r = x; g = c; break;
    case 2: g = c; b = x; break;
    case 3: g = x; b = c; break;
    case 4: r = x; b = c; break;
    default: r = c; b = x; break;
  }
  return {r + m, g + m, b + m, 1.0f};
}

// The working picture: one converter label per cell, -1 for blank.
struct Grid {
  int width = 0;
  int height = 0;
  std::vector<int> cells;
  int& At(int x, int y) { return cells[size_t(y) * size_t(width) + size_t(x)]; }
  int Get(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return -1;
    return cells[size_t(y) * size_t(width) + size_t(x)];
  }
};

// The label most common around a cell (edge neighbours count twice, corner
// ones once), ignoring blank cells and `exclude`; -1 when there is none.
int NeighbourMode(const Grid& grid, int x, int y, int exclude, int labelCount) {
  std::vector<int> votes(size_t(labelCount), 0);
  int best = -1;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (dx == 0 && dy == 0) continue;
      const int label = grid.Get(x + dx, y + dy);
      if (label < 0 || label == exclude) continue;
      votes[size_t(label)] += (dx == 0 || dy == 0) ? 2 : 1;
      if (best < 0 || votes[size_t(label)] > votes[size_t(best)] ||
          (votes[size_t(label)] == votes[size_t(best)] && label < best)) {
        best = label;
      }
    }
  }
  return best;
}

// Colored cells with no neighbour of their own color take the color around
// them (or turn blank when nothing colored touches them); a single blank
// cell enclosed by colored ones is filled. Repeated until nothing changes.
// Two cells of a color are left alone: at this size they are often an eye.
void RemoveStrayCells(Grid& grid, int labelCount) {
  for (int pass = 0; pass < 4; ++pass) {
    Grid next = grid;
    bool changed = false;
    for (int y = 0; y < grid.height; ++y) {
      for (int x = 0; x < grid.width; ++x) {
        const int label = grid.Get(x, y);
        if (label >= 0) {
          bool alone = true;
          for (int dy = -1; dy <= 1 && alone; ++dy)
            for (int dx = -1; dx <= 1 && alone; ++dx)
              if ((dx || dy) && grid.Get(x + dx, y + dy) == label) alone = false;
          if (!alone) continue;
          next.At(x, y) = NeighbourMode(grid, x, y, label, labelCount);
          changed = true;
        } else {
          const bool enclosed = grid.Get(x - 1, y) >= 0 && grid.Get(x + 1, y) >= 0 &&
                                grid.Get(x, y - 1) >= 0 && grid.Get(x, y + 1) >= 0;
          if (!enclosed) continue;
          next.At(x, y) = NeighbourMode(grid, x, y, -1, labelCount);
          changed = true;
        }
      }
    }
    grid = std::move(next);
    if (!changed) return;
  }
}

std::vector<int> CountCells(const Grid& grid, int labelCount) {
  std::vector<int> counts(size_t(labelCount), 0);
  for (int label : grid.cells)
    if (label >= 0) ++counts[size_t(label)];
  return counts;
}

// Folds every color with fewer than minCells cells into the colors around its
// cells, rarest first; a cell with no other color around takes the nearest
// color that stays.
void FoldRareColors(Grid& grid, const std::vector<Color>& colors, int minCells) {
  const int labelCount = static_cast<int>(colors.size());
  for (;;) {
    const std::vector<int> counts = CountCells(grid, labelCount);
    int rare = -1;
    for (int label = 0; label < labelCount; ++label) {
      if (counts[size_t(label)] == 0 || counts[size_t(label)] >= minCells) continue;
      if (rare < 0 || counts[size_t(label)] < counts[size_t(rare)]) rare = label;
    }
    if (rare < 0) return;
    int nearest = -1;
    float nearestDiff = 0.0f;
    for (int label = 0; label < labelCount; ++label) {
      if (label == rare || counts[size_t(label)] < minCells) continue;
      const float diff = DeltaE(colors[size_t(rare)], colors[size_t(label)]);
      if (nearest < 0 || diff < nearestDiff) {
        nearest = label;
        nearestDiff = diff;
      }
    }
    Grid before = grid;
    for (int y = 0; y < grid.height; ++y) {
      for (int x = 0; x < grid.width; ++x) {
        if (before.Get(x, y) != rare) continue;
        const int around = NeighbourMode(before, x, y, rare, labelCount);
        grid.At(x, y) = around >= 0 ? around : nearest;
      }
    }
  }
}

// Where the palette strip puts a color: grays first from dark to light, then
// the hues from red round to purple, each from dark to light.
float PaletteOrderKey(Color c) {
  const Hsv hsv = ToHsv(c);
  const float lightness = ToLab(c).l / 100.0f;
  if (hsv.s < 0.15f || hsv.v < 0.12f) return -1.0f + lightness * 0.5f;
  const float hue = std::fmod(hsv.h + 15.0f, 360.0f);
  return std::floor(hue / 30.0f) + lightness * 0.99f;
}

// Merges the closest pair of colors, cell-weighted, while it is closer than
// `below` and more than `keepAtLeast` colors remain.
void MergeCloseColors(Grid& grid, std::vector<Color>& palette, std::vector<int>& weight, float below,
                      int keepAtLeast) {
  while (static_cast<int>(palette.size()) > keepAtLeast) {
    int bi = -1, bj = -1;
    float best = below;
    for (size_t i = 0; i < palette.size(); ++i)
      for (size_t j = i + 1; j < palette.size(); ++j) {
        const float d = DeltaE(palette[i], palette[j]);
        if (d < best) {
          best = d;
          bi = int(i);
          bj = int(j);
        }
      }
    if (bi < 0) return;
    const float wi = float(weight[size_t(bi)]), wj = float(weight[size_t(bj)]);
    palette[size_t(bi)] = Color::Lerp(palette[size_t(bi)], palette[size_t(bj)], wj / (wi + wj)).WithAlpha(1.0f);
    weight[size_t(bi)] += weight[size_t(bj)];
    palette.erase(palette.begin() + bj);
    weight.erase(weight.begin() + bj);
    for (int& cell : grid.cells) {
      if (cell == bj) cell = bi;
      else if (cell > bj) --cell;
    }
  }
}

// A flat drawing has too few colors for a picture worth coloring; a darker
// rim along the outline, the classic pixel-art shading, gives each outer
// color a second shade.
void ShadeRim(Grid& grid, std::vector<Color>& palette, const PixelArtOptions& options) {
  const int colors = static_cast<int>(palette.size());
  std::vector<int> rimCells(size_t(colors), 0);
  auto onRim = [&](int x, int y) {
    return grid.Get(x, y) >= 0 && (grid.Get(x - 1, y) < 0 || grid.Get(x + 1, y) < 0 ||
                                   grid.Get(x, y - 1) < 0 || grid.Get(x, y + 1) < 0);
  };
  for (int y = 0; y < grid.height; ++y)
    for (int x = 0; x < grid.width; ++x)
      if (onRim(x, y)) ++rimCells[size_t(grid.Get(x, y))];
  std::vector<int> shade(size_t(colors), -1);
  for (int c = 0; c < colors && static_cast<int>(palette.size()) < options.maxColors; ++c) {
    if (rimCells[size_t(c)] < options.minCellsPerColor) continue;
    // The first darkening that stays clear of every color already there.
    const Color base = palette[size_t(c)];
    for (const float f : {0.72f, 0.6f, 0.48f}) {
      const Color dark(base.r * f, base.g * f, base.b * f, 1.0f);
      const bool distinct = std::none_of(palette.begin(), palette.end(),
                                         [&](Color p) { return DeltaE(p, dark) < options.minDeltaE; });
      if (!distinct) continue;
      shade[size_t(c)] = static_cast<int>(palette.size());
      palette.push_back(dark);
      break;
    }
  }
  Grid shaded = grid;
  for (int y = 0; y < grid.height; ++y)
    for (int x = 0; x < grid.width; ++x)
      if (onRim(x, y) && shade[size_t(grid.Get(x, y))] >= 0) shaded.At(x, y) = shade[size_t(grid.Get(x, y))];
  grid = std::move(shaded);
  // A color seen only on the rim is now unused.
  std::vector<int> counts = CountCells(grid, static_cast<int>(palette.size()));
  std::vector<int> remap(palette.size(), -1);
  std::vector<Color> kept;
  for (size_t c = 0; c < palette.size(); ++c) {
    if (counts[c] == 0) continue;
    remap[c] = static_cast<int>(kept.size());
    kept.push_back(palette[c]);
  }
  palette = std::move(kept);
  for (int& cell : grid.cells)
    if (cell >= 0) cell = remap[size_t(cell)];
}

struct Attempt {
  PixelArt art;
  bool ok = false;
};

// One pass of the whole conversion with the converter's merge distance fixed.
Attempt Convert(const Texture& image, const std::vector<Color>& squareInput, int squareSize,
                int bx0, int by0, int bw, int bh, const PixelArtOptions& options,
                float minColorDiff, bool shadeRim) {
  const std::vector<PaletteItem> items = CreatePictureWorker::Convert(
      squareInput, squareSize, options.maxColors, minColorDiff);
  const int labelCount = static_cast<int>(items.size());
  std::vector<int> pixelLabel(size_t(squareSize) * size_t(squareSize), -1);
  for (int i = 0; i < labelCount; ++i) {
    const PaletteItem& item = items[size_t(i)];
    for (size_t c = 0; c < item.xCoords.size(); ++c)
      pixelLabel[size_t(item.xCoords[c]) + size_t(item.yCoords[c]) * size_t(squareSize)] = i;
  }

  // The label colors from the drawing's own pixels rather than the
  // converter's 16-level copies, so white stays white.
  std::vector<Color> colors(static_cast<size_t>(labelCount));
  {
    std::vector<std::array<double, 4>> sums(size_t(labelCount), {0, 0, 0, 0});
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const Color p = image.GetPixel(x, y);
        if (p.a < kSolidAlpha) continue;
        const int label = pixelLabel[size_t(x) + size_t(y) * size_t(squareSize)];
        auto& s = sums[size_t(label)];
        s[0] += p.r * p.a;
        s[1] += p.g * p.a;
        s[2] += p.b * p.a;
        s[3] += p.a;
      }
    }
    for (int i = 0; i < labelCount; ++i) {
      const auto& s = sums[size_t(i)];
      colors[size_t(i)] = s[3] > 0 ? Color(float(s[0] / s[3]), float(s[1] / s[3]),
                                            float(s[2] / s[3]), 1.0f)
                                   : items[size_t(i)].color;
    }
  }

  // Each cell covers a square of `step` source pixels; the subject is
  // centered in the cells and the margin added around.
  const int inner = std::max(1, options.longSide - 2 * options.margin);
  const float step = float(std::max(bw, bh)) / float(inner);
  const int cw = std::max(1, int(std::ceil(float(bw) / step - 1e-3f)));
  const int ch = std::max(1, int(std::ceil(float(bh) / step - 1e-3f)));
  Grid grid;
  grid.width = cw + 2 * options.margin;
  grid.height = ch + 2 * options.margin;
  grid.cells.assign(size_t(grid.width) * size_t(grid.height), -1);
  const float ox = float(bx0) - (float(cw) * step - float(bw)) / 2.0f;
  const float oy = float(by0) - (float(ch) * step - float(bh)) / 2.0f;
  std::vector<float> votes(static_cast<size_t>(labelCount));
  for (int cy = 0; cy < ch; ++cy) {
    for (int cx = 0; cx < cw; ++cx) {
      const float x0 = ox + float(cx) * step, x1 = x0 + step;
      const float y0 = oy + float(cy) * step, y1 = y0 + step;
      std::fill(votes.begin(), votes.end(), 0.0f);
      float coverage = 0.0f;
      const int px0 = std::max(0, int(std::floor(x0))), px1 = std::min(image.width(), int(std::ceil(x1)));
      const int py0 = std::max(0, int(std::floor(y0))), py1 = std::min(image.height(), int(std::ceil(y1)));
      for (int py = py0; py < py1; ++py) {
        const float oh = std::min(y1, float(py + 1)) - std::max(y0, float(py));
        if (oh <= 0.0f) continue;
        for (int px = px0; px < px1; ++px) {
          const float ow = std::min(x1, float(px + 1)) - std::max(x0, float(px));
          if (ow <= 0.0f) continue;
          const float alpha = image.GetPixel(px, py).a;
          const float weight = ow * oh * alpha;
          coverage += weight;
          if (alpha >= kSolidAlpha)
            votes[size_t(pixelLabel[size_t(px) + size_t(py) * size_t(squareSize)])] += weight;
        }
      }
      if (coverage < options.coverageThreshold * step * step) continue;
      int best = -1;
      for (int i = 0; i < labelCount; ++i)
        if (votes[size_t(i)] > 0.0f && (best < 0 || votes[size_t(i)] > votes[size_t(best)])) best = i;
      grid.At(cx + options.margin, cy + options.margin) = best;
    }
  }

  RemoveStrayCells(grid, labelCount);
  FoldRareColors(grid, colors, options.minCellsPerColor);
  RemoveStrayCells(grid, labelCount);

  // Compact to the labels still in use, each with its cell count.
  std::vector<int> counts = CountCells(grid, labelCount);
  std::vector<Color> palette;
  std::vector<int> weight;
  std::vector<int> remap(size_t(labelCount), -1);
  for (int i = 0; i < labelCount; ++i) {
    if (counts[size_t(i)] == 0) continue;
    remap[size_t(i)] = static_cast<int>(palette.size());
    palette.push_back(colors[size_t(i)]);
    weight.push_back(counts[size_t(i)]);
  }
  for (int& cell : grid.cells)
    if (cell >= 0) cell = remap[size_t(cell)];

  // Colors that look the same always become one; colors merely close are
  // merged while the palette can spare them.
  MergeCloseColors(grid, palette, weight, options.sameColorDeltaE, 1);
  MergeCloseColors(grid, palette, weight, options.minDeltaE, options.minColors);

  if (shadeRim) ShadeRim(grid, palette, options);

  Attempt attempt;
  if (options.hueShift != 0.0f)
    for (Color& c : palette) c = RotateHue(c, options.hueShift);

  std::vector<int> order(palette.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return PaletteOrderKey(palette[size_t(a)]) < PaletteOrderKey(palette[size_t(b)]);
  });
  std::vector<int> rank(palette.size());
  attempt.art.palette.resize(palette.size());
  for (size_t i = 0; i < order.size(); ++i) {
    rank[size_t(order[i])] = int(i);
    attempt.art.palette[i] = palette[size_t(order[i])];
  }
  attempt.art.width = grid.width;
  attempt.art.height = grid.height;
  attempt.art.cells = grid.cells;
  for (int& cell : attempt.art.cells)
    if (cell >= 0) cell = rank[size_t(cell)];
  // Legibility comes last: the recolored copies have their final colors only now.
  MakeLegible(attempt.art, options);
  attempt.ok = static_cast<int>(attempt.art.palette.size()) >= options.minColors;
  return attempt;
}

// Darkens the light colors of a palette with a shade too pale to see: grays
// above the knee are pressed into the room between the knee and the palest
// gray allowed, so light colors stay lighter than darker ones and apart from
// each other as far as that room allows. Hue and saturation are kept.
void RaiseContrast(std::vector<Color>& palette, float knee) {
  const bool tooPale = std::any_of(palette.begin(), palette.end(),
                                   [](Color c) { return ShadeContrast(c) < kMinShadeContrast; });
  if (!tooPale) return;
  // A little below the limit, so the seven digits of the file cannot round over it.
  const float palest = PalestGray() - 0.001f;
  knee = std::min(knee, palest);
  for (Color& c : palette) {
    const float gray = GrayOf(c);
    if (gray <= knee) continue;
    const float target = knee + (gray - knee) * (palest - knee) / (1.0f - knee);
    const float scale = target / gray;
    c = Color(c.r * scale, c.g * scale, c.b * scale, 1.0f);
  }
}

// A color moved just far enough to stand kDistinctDeltaE from every other
// color of the palette: darker first, then lighter, in small steps, never
// paler than the coloring screen can show. False when no step does it.
bool SeparateColor(std::vector<Color>& palette, size_t index) {
  const Color base = palette[index];
  auto clear = [&](Color c) {
    if (ShadeContrast(c) < kMinShadeContrast) return false;
    for (size_t i = 0; i < palette.size(); ++i)
      if (i != index && DeltaE(c, palette[i]) < kDistinctDeltaE) return false;
    return true;
  };
  for (int step = 1; step <= 8; ++step) {
    const float f = 1.0f - 0.06f * float(step);
    const Color darker(base.r * f, base.g * f, base.b * f, 1.0f);
    if (clear(darker)) {
      palette[index] = darker;
      return true;
    }
  }
  for (int step = 1; step <= 8; ++step) {
    const Color lighter = Color::Lerp(base, Color::White(), 0.06f * float(step)).WithAlpha(1.0f);
    if (clear(lighter)) {
      palette[index] = lighter;
      return true;
    }
  }
  return false;
}

// While two colors are closer than kDistinctDeltaE, the closest pair becomes
// one: the color with fewer cells goes (the later one on a tie) and its cells
// take the color that stays. A palette already down to minColors moves one
// of the two away from the others instead, when a small move can do it.
void MergeNearColors(PixelArt& art, int minColors) {
  std::vector<int> counts(art.palette.size(), 0);
  for (int cell : art.cells)
    if (cell >= 0) ++counts[size_t(cell)];
  for (;;) {
    int bi = -1, bj = -1;
    float best = kDistinctDeltaE;
    for (size_t i = 0; i < art.palette.size(); ++i)
      for (size_t j = i + 1; j < art.palette.size(); ++j) {
        const float d = DeltaE(art.palette[i], art.palette[j]);
        if (d < best) {
          best = d;
          bi = int(i);
          bj = int(j);
        }
      }
    if (bi < 0) return;
    const int drop = counts[size_t(bi)] < counts[size_t(bj)] ? bi : bj;
    const int keep = drop == bi ? bj : bi;
    if (static_cast<int>(art.palette.size()) <= minColors &&
        (SeparateColor(art.palette, size_t(drop)) || SeparateColor(art.palette, size_t(keep))))
      continue;
    for (int& cell : art.cells) {
      if (cell == drop) cell = keep;
      if (cell > drop) --cell;
    }
    counts[size_t(keep)] += counts[size_t(drop)];
    counts.erase(counts.begin() + drop);
    art.palette.erase(art.palette.begin() + drop);
  }
}

}  // namespace

float GrayOf(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

float ShadeContrast(Color c) {
  const float gray = GrayOf(c);
  const float shade = gray + (1.0f - kColoringScreenGrayAlpha) * (1.0f - gray);
  return DeltaE(Color(shade, shade, shade, 1.0f), Color::White());
}

float PalestGray() {
  // The contrast falls as the gray rises; halving the interval 40 times
  // pins the limit down to float precision.
  static const float palest = [] {
    float lo = 0.0f, hi = 1.0f;
    for (int i = 0; i < 40; ++i) {
      const float mid = 0.5f * (lo + hi);
      (ShadeContrast(Color(mid, mid, mid, 1.0f)) >= kMinShadeContrast ? lo : hi) = mid;
    }
    return lo;
  }();
  return palest;
}

void MakeLegible(PixelArt& art, const PixelArtOptions& options) {
  // A pale picture has all its colors in the little room above the knee; when
  // pressing them together would cost it its smallest palette, a lower knee
  // gives them more room (and darkens more of the picture).
  const PixelArt before = art;
  for (const float knee : {options.contrastKnee, options.contrastKnee * 0.75f, options.contrastKnee * 0.5f}) {
    art = before;
    RaiseContrast(art.palette, knee);
    MergeNearColors(art, options.minColors);
    if (static_cast<int>(art.palette.size()) >= options.minColors) return;
  }
}

float DeltaE(Color a, Color b) {
  const Lab x = ToLab(a), y = ToLab(b);
  const float dl = x.l - y.l, da = x.a - y.a, db = x.b - y.b;
  return std::sqrt(dl * dl + da * da + db * db);
}

Color RotateHue(Color c, float degrees) {
  Hsv hsv = ToHsv(c);
  if (hsv.s < 0.15f) return c;
  hsv.h += degrees;
  return FromHsv(hsv).WithAlpha(c.a);
}

int PixelArt::BlankCount() const {
  return static_cast<int>(std::count(cells.begin(), cells.end(), -1));
}

std::vector<PaletteItem> PixelArt::ToPaletteItems() const {
  const bool hasBlank = BlankCount() > 0;
  const int offset = hasBlank ? 1 : 0;
  std::vector<PaletteItem> items(palette.size() + size_t(offset));
  if (hasBlank) items[0].color = Color::White();
  for (size_t i = 0; i < palette.size(); ++i) items[i + size_t(offset)].color = palette[i];
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int cell = At(x, y);
      items[size_t(cell < 0 ? 0 : cell + offset)].AddCoords(x, y);
    }
  }
  return items;
}

PixelArtResult MakePixelArt(const Texture& image, const PixelArtOptions& options) {
  PixelArtResult result;
  const int w = image.width(), h = image.height();
  int bx0 = w, by0 = h, bx1 = -1, by1 = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (image.GetPixel(x, y).a >= kSolidAlpha) {
        bx0 = std::min(bx0, x);
        by0 = std::min(by0, y);
        bx1 = std::max(bx1, x);
        by1 = std::max(by1, y);
      }
  if (bx1 < 0) {
    result.message = "the image has no opaque pixel";
    return result;
  }

  // The converter takes a square of opaque colors: every pixel outside the
  // drawing repeats the nearest solid pixel, so the rim and the background
  // add no color of their own.
  const int size = std::max(w, h);
  std::vector<Color> square(size_t(size) * size_t(size));
  std::vector<char> done(square.size(), 0);
  std::deque<int> queue;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Color p = image.GetPixel(x, y);
      if (p.a < kSolidAlpha) continue;
      const size_t i = size_t(x) + size_t(y) * size_t(size);
      square[i] = p.WithAlpha(1.0f);
      done[i] = 1;
      queue.push_back(int(i));
    }
  while (!queue.empty()) {
    const int i = queue.front();
    queue.pop_front();
    const int x = i % size, y = i / size;
    const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
    for (int k = 0; k < 4; ++k) {
      if (nx[k] < 0 || ny[k] < 0 || nx[k] >= size || ny[k] >= size) continue;
      const size_t j = size_t(nx[k]) + size_t(ny[k]) * size_t(size);
      if (done[j]) continue;
      done[j] = 1;
      square[j] = square[size_t(i)];
      queue.push_back(int(j));
    }
  }

  const int bw = bx1 - bx0 + 1, bh = by1 - by0 + 1;
  // The converter's merge distance is lowered until the picture has the
  // colors it is aiming for; failing that, the richest result that has the
  // smallest palette wins; a flat drawing gets its rim shaded.
  const float diffs[] = {options.minColorDiff, options.minColorDiff * 0.6f,
                         options.minColorDiff * 0.36f, options.minColorDiff * 0.2f, 0.0f};
  Attempt best;
  for (const bool shadeRim : {false, true}) {
    for (const float diff : diffs) {
      Attempt attempt = Convert(image, square, size, bx0, by0, bw, bh, options, diff, shadeRim);
      const bool richer = attempt.art.palette.size() > best.art.palette.size();
      if (attempt.ok && static_cast<int>(attempt.art.palette.size()) >= options.targetColors) {
        best = std::move(attempt);
        break;
      }
      if (richer || best.art.cells.empty()) best = std::move(attempt);
    }
    if (best.ok) break;
  }
  result.art = std::move(best.art);
  result.ok = best.ok;
  if (!result.ok) result.message = "only " + std::to_string(result.art.palette.size()) + " colors";
  return result;
}

}  // namespace tinto::catalog
