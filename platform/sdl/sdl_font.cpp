// SDL2_ttf fonts: glyphs rasterized once into a shelf-packed atlas, metrics
// and kerning read from a large-size copy of the font so they keep their
// precision when scaled, and a layout pass (line breaking, alignment, shrink-to-fit)
// that allocates nothing once its buffers and the glyphs exist.
#include "platform/sdl/sdl_font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/sdl/sdl_init.h"
#include "platform/text/utf8.h"

namespace tinto {
namespace {

// Metrics come from the font opened at this many pixels per em.
constexpr int kMetricsSize = 1024;
constexpr int kAtlasWidth = 1024;
constexpr int kAtlasStartHeight = 512;
constexpr int kAtlasMaxHeight = 4096;
// Transparent texels around each glyph, so filtering never bleeds a neighbour in.
constexpr int kPadding = 2;
// Widths within this of the box count as fitting, so float rounding in long
// lines neither breaks a line that fits nor rejects a size that fits.
float Slack(float extent) { return 1e-3f + 1e-4f * std::fabs(extent); }
// Codepoints below this are found by direct index; the rest through a map.
constexpr char32_t kDirectGlyphs = 0x3000;
// Pairs of characters below this are kerned (Latin-1 and Latin Extended-A).
constexpr char32_t kKernRange = 0x180;
constexpr int16_t kUnknownKern = INT16_MIN;

// Appends the UTF-8 bytes of a codepoint.
size_t EncodeUtf8(char32_t cp, char* out) {
  if (cp < 0x80) { out[0] = char(cp); return 1; }
  if (cp < 0x800) { out[0] = char(0xc0 | (cp >> 6)); out[1] = char(0x80 | (cp & 0x3f)); return 2; }
  if (cp < 0x10000) {
    out[0] = char(0xe0 | (cp >> 12)); out[1] = char(0x80 | ((cp >> 6) & 0x3f)); out[2] = char(0x80 | (cp & 0x3f));
    return 3;
  }
  out[0] = char(0xf0 | (cp >> 18)); out[1] = char(0x80 | ((cp >> 12) & 0x3f));
  out[2] = char(0x80 | ((cp >> 6) & 0x3f)); out[3] = char(0x80 | (cp & 0x3f));
  return 4;
}

// A font that could not be read: it measures like a plain sans font and draws nothing.
class MissingFont final : public Font {
 public:
  const std::string& name() const override { return name_; }
  void Layout(std::string_view, const TextLayoutSettings& settings, TextGeometry& out) override {
    out.vertices.clear();
    out.usedFontSize = settings.fontSize;
  }
  float MeasureWidth(std::string_view utf8, float fontSize) override {
    size_t count = 0;
    Utf8Reader reader(utf8);
    while (reader.Next() != Utf8Reader::kEnd) ++count;
    return float(count) * 0.55f * fontSize;
  }
  float LineHeight(float fontSize) const override { return 1.36f * fontSize; }

 private:
  std::string name_ = "missing";
};

}  // namespace

class SdlFontLibrary::SdlFont final : public Font {
 public:
  static std::unique_ptr<SdlFont> Open(const std::string& name, const std::string& path, int largestTier) {
    TTF_Font* metrics = TTF_OpenFont(path.c_str(), kMetricsSize);
    if (!metrics) {
      Log::Error("font: cannot open ", path, ": ", TTF_GetError());
      return nullptr;
    }
    std::unique_ptr<SdlFont> font(new SdlFont(name, metrics));
    for (int size = largestTier, i = 0; i < kTierCount; ++i, size = std::max(8, size / 2)) {
      TTF_Font* raster = TTF_OpenFont(path.c_str(), size);
      if (!raster) {
        Log::Error("font: cannot open ", path, " at ", size, " px: ", TTF_GetError());
        return nullptr;
      }
      TTF_SetFontHinting(raster, TTF_HINTING_NONE);
      // Smallest first, so the first tier big enough is the one to use.
      font->tiers_.insert(font->tiers_.begin(), Tier{raster, size, std::vector<int>(kDirectGlyphs, -1), {}});
    }
    return font;
  }

  ~SdlFont() override {
    for (Tier& tier : tiers_) TTF_CloseFont(tier.font);
    TTF_CloseFont(metrics_);
  }

  const std::string& name() const override { return name_; }

  void Layout(std::string_view utf8, const TextLayoutSettings& settings, TextGeometry& out) override;
  float MeasureWidth(std::string_view utf8, float fontSize) override;
  float LineHeight(float fontSize) const override { return lineSkip_ * fontSize; }

 private:
  static constexpr int kTierCount = 3;

  // Size-independent facts about a character.
  struct Metrics {
    float advance = 0.0f;  // em
    char32_t drawAs = 0;   // itself, or the replacement mark when the font lacks it
  };
  // A character's bitmap at one raster size.
  struct Glyph {
    bool visible = false;
    // Quad relative to the pen on the baseline, in raster pixels (y up).
    float left = 0, bottom = 0, right = 0, top = 0;
    // Atlas texel rectangle, y counted from the atlas' bottom row.
    int ax0 = 0, ay0 = 0, ax1 = 0, ay1 = 0;
  };
  struct Tier {
    TTF_Font* font;
    int size;  // pixels per em
    std::vector<int> direct;
    std::unordered_map<char32_t, int> others;
  };
  struct Line {
    size_t begin = 0;  // byte range in the text
    size_t end = 0;
    float width = 0.0f;
  };
  struct Shelf {
    int y = 0;
    int height = 0;
    int x = 0;
  };
  struct Fit {
    float maxWidth = 0.0f;
  };

  SdlFont(std::string name, TTF_Font* metrics)
      : name_(std::move(name)), metrics_(metrics), metricsIndex_(kDirectGlyphs, -1) {
    TTF_SetFontHinting(metrics_, TTF_HINTING_NONE);
    ascent_ = float(TTF_FontAscent(metrics_)) / kMetricsSize;
    descent_ = float(-TTF_FontDescent(metrics_)) / kMetricsSize;
    lineSkip_ = float(TTF_FontLineSkip(metrics_)) / kMetricsSize;
    atlas_ = MakeTexture(kAtlasWidth, kAtlasStartHeight);
    atlas_->filterMode = FilterMode::Bilinear;
    // Missing characters show as the replacement mark, or as "?" without one.
    replacement_ = TTF_GlyphIsProvided32(metrics_, 0xfffd) ? char32_t(0xfffd) : char32_t('?');
  }

  const Metrics& GetMetrics(char32_t cp);
  const Glyph& GetGlyph(Tier& tier, char32_t cp);
  Glyph Rasterize(Tier& tier, char32_t cp);
  bool PlaceInAtlas(int w, int h, int* x, int* y);
  // The raster size for text drawn at this many pixels per em.
  Tier& TierFor(float pixels) {
    for (Tier& tier : tiers_) {
      if (float(tier.size) >= 0.85f * pixels) return tier;
    }
    return tiers_.back();
  }
  // Breaks the text into lines_ at a size; returns the widest line.
  Fit BreakLines(std::string_view text, float size, float letterSpacing, float wrapWidth, bool breakWords);
  float Advance(char32_t cp, float size, float letterSpacing) {
    return GetMetrics(cp).advance * size + letterSpacing;
  }
  // The kerning between two characters in em (0 after a line start, prev == 0).
  float Kern(char32_t prev, char32_t cp) {
    if (prev == 0 || prev >= kKernRange || cp >= kKernRange) return 0.0f;
    if (kerning_.empty()) kerning_.assign(size_t(kKernRange) * kKernRange, kUnknownKern);
    int16_t& k = kerning_[size_t(prev) * kKernRange + cp];
    if (k == kUnknownKern) k = MeasureKern(prev, cp);
    return float(k) / kMetricsSize;
  }
  int16_t MeasureKern(char32_t a, char32_t b);
  float BlockHeight(size_t lines, float size, float lineSpacing) const {
    if (lines == 0) return 0.0f;
    return (ascent_ + descent_) * size + float(lines - 1) * lineSkip_ * size * lineSpacing;
  }

  std::string name_;
  TTF_Font* metrics_;
  std::vector<Tier> tiers_;
  float ascent_ = 0, descent_ = 0, lineSkip_ = 0;
  char32_t replacement_ = '?';
  std::vector<int> metricsIndex_;
  std::unordered_map<char32_t, int> metricsOthers_;
  std::vector<Metrics> metricsTable_;
  std::vector<Glyph> glyphs_;
  std::vector<int16_t> kerning_;  // pairs in metrics pixels, measured when first met
  std::vector<Shelf> shelves_;
  TexturePtr atlas_;
  bool atlasFullLogged_ = false;
  std::vector<Line> lines_;  // reused by every layout
};

const SdlFontLibrary::SdlFont::Metrics& SdlFontLibrary::SdlFont::GetMetrics(char32_t cp) {
  int* slot;
  if (cp < kDirectGlyphs) {
    slot = &metricsIndex_[cp];
  } else {
    auto [it, added] = metricsOthers_.try_emplace(cp, -1);
    slot = &it->second;
  }
  if (*slot >= 0) return metricsTable_[size_t(*slot)];
  Metrics m;
  m.drawAs = TTF_GlyphIsProvided32(metrics_, Uint32(cp)) ? cp : replacement_;
  int minx, maxx, miny, maxy, advance;
  if (TTF_GlyphMetrics32(metrics_, Uint32(m.drawAs), &minx, &maxx, &miny, &maxy, &advance) == 0) {
    m.advance = float(advance) / kMetricsSize;
  }
  *slot = int(metricsTable_.size());
  metricsTable_.push_back(m);
  return metricsTable_.back();
}

const SdlFontLibrary::SdlFont::Glyph& SdlFontLibrary::SdlFont::GetGlyph(Tier& tier, char32_t cp) {
  cp = GetMetrics(cp).drawAs;
  int* slot;
  if (cp < kDirectGlyphs) {
    slot = &tier.direct[cp];
  } else {
    auto [it, added] = tier.others.try_emplace(cp, -1);
    slot = &it->second;
  }
  if (*slot < 0) {
    Glyph g = Rasterize(tier, cp);
    *slot = int(glyphs_.size());
    glyphs_.push_back(g);
  }
  return glyphs_[size_t(*slot)];
}

// SDL_ttf shapes strings with the font's kerning but offers no pair lookup
// for it, so a pair's kerning is what shaping the two together adds to
// their separate advances. Measured boxes start at the leftmost ink, so
// negative left bearings are put back.
int16_t SdlFontLibrary::SdlFont::MeasureKern(char32_t a, char32_t b) {
  a = GetMetrics(a).drawAs;
  b = GetMetrics(b).drawAs;
  char pair[9] = {};
  size_t n = EncodeUtf8(a, pair);
  char* second = pair + n;
  EncodeUtf8(b, second);
  int pairWidth = 0, secondWidth = 0, h = 0;
  if (TTF_SizeUTF8(metrics_, pair, &pairWidth, &h) != 0 || TTF_SizeUTF8(metrics_, second, &secondWidth, &h) != 0) {
    return 0;
  }
  int minxA = 0, minxB = 0, advanceA = 0, unused;
  TTF_GlyphMetrics32(metrics_, Uint32(a), &minxA, &unused, &unused, &unused, &advanceA);
  TTF_GlyphMetrics32(metrics_, Uint32(b), &minxB, &unused, &unused, &unused, &unused);
  int k = pairWidth + std::min(0, minxA) - advanceA - (secondWidth + std::min(0, minxB));
  // A pixel or two is rounding; anything huge is a ligature or a misfit, not kerning.
  if (std::abs(k) <= 2) return 0;
  return int16_t(std::clamp(k, -kMetricsSize / 4, kMetricsSize / 10));
}

// Draws one glyph into the atlas.
SdlFontLibrary::SdlFont::Glyph SdlFontLibrary::SdlFont::Rasterize(Tier& tier, char32_t cp) {
  Glyph g;
  int minx = 0, maxx, miny, maxy, advance;
  TTF_GlyphMetrics32(tier.font, Uint32(cp), &minx, &maxx, &miny, &maxy, &advance);
  SDL_Surface* rendered = TTF_RenderGlyph32_Blended(tier.font, Uint32(cp), SDL_Color{255, 255, 255, 255});
  SDL_Surface* surface = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  if (rendered) SDL_FreeSurface(rendered);
  if (!surface) return g;
  // Crop to the inked texels.
  int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      if (row[x * 4 + 3] == 0) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  const int w = x1 - x0 + 1;
  const int h = y1 - y0 + 1;
  int ax, ay;
  if (x1 >= 0 && PlaceInAtlas(w + 2 * kPadding, h + 2 * kPadding, &ax, &ay)) {
    uint32_t* pixels = atlas_->mutablePixels();
    for (int y = 0; y < h; ++y) {
      const auto* row = static_cast<const uint8_t*>(surface->pixels) + size_t(y0 + y) * size_t(surface->pitch);
      // Surface rows run downwards, atlas rows upwards.
      uint32_t* dst = pixels + size_t(ay + kPadding + (h - 1 - y)) * kAtlasWidth + size_t(ax + kPadding);
      for (int x = 0; x < w; ++x) dst[x] = 0x00ffffffu | (uint32_t(row[(x0 + x) * 4 + 3]) << 24);
    }
    atlas_->Apply();
    // The surface's pen origin sits right of any negative bearing; the
    // baseline is the row just below the ascent. One padding texel on each
    // side joins the quad so its edges filter smoothly.
    const int originX = std::max(0, -minx);
    const int baselineRow = TTF_FontAscent(tier.font);
    g.visible = true;
    g.left = float(x0 - originX - 1);
    g.right = float(x1 + 1 - originX + 1);
    g.top = float(baselineRow - y0 + 1);
    g.bottom = float(baselineRow - (y1 + 1) - 1);
    g.ax0 = ax + kPadding - 1;
    g.ay0 = ay + kPadding - 1;
    g.ax1 = ax + kPadding + w + 1;
    g.ay1 = ay + kPadding + h + 1;
  }
  SDL_FreeSurface(surface);
  return g;
}

// Shelf packing: the first shelf tall enough with room left, else a new
// shelf; the atlas doubles in height when no shelf fits.
bool SdlFontLibrary::SdlFont::PlaceInAtlas(int w, int h, int* x, int* y) {
  if (w > kAtlasWidth) return false;
  for (Shelf& shelf : shelves_) {
    if (shelf.height >= h && shelf.height <= h + h / 2 && shelf.x + w <= kAtlasWidth) {
      *x = shelf.x;
      *y = shelf.y;
      shelf.x += w;
      return true;
    }
  }
  int top = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
  while (top + h > atlas_->height()) {
    int newHeight = atlas_->height() * 2;
    if (newHeight > kAtlasMaxHeight) {
      if (!atlasFullLogged_) Log::Warning("font: glyph atlas of ", name_, " is full");
      atlasFullLogged_ = true;
      return false;
    }
    // Earlier layouts keep the old atlas alive through their geometry; their
    // texture coordinates stay right for it.
    auto grown = MakeTexture(kAtlasWidth, newHeight);
    grown->filterMode = FilterMode::Bilinear;
    std::memcpy(grown->mutablePixels(), atlas_->pixels(),
                size_t(kAtlasWidth) * size_t(atlas_->height()) * sizeof(uint32_t));
    atlas_ = std::move(grown);
  }
  shelves_.push_back(Shelf{top, h, w});
  *x = 0;
  *y = top;
  return true;
}

SdlFontLibrary::SdlFont::Fit SdlFontLibrary::SdlFont::BreakLines(std::string_view text, float size,
                                                                 float letterSpacing, float wrapWidth,
                                                                 bool breakWords) {
  lines_.clear();
  Fit fit;
  Line line;
  float pen = 0.0f;             // advance of the current line so far
  float inkEnd = 0.0f;          // width up to its last non-space character
  size_t breakAt = Utf8Reader::kNoPosition;  // byte after the last breakable space
  float widthAtBreak = 0.0f;    // line width before that space
  auto finish = [&](size_t end, float width) {
    line.end = end;
    line.width = width;
    fit.maxWidth = std::max(fit.maxWidth, width);
    lines_.push_back(line);
  };
  Utf8Reader reader(text);
  char32_t prev = 0;  // the character before, for kerning; 0 at a line start
  for (;;) {
    size_t at = reader.position();
    char32_t cp = reader.Next();
    if (cp == Utf8Reader::kEnd) break;
    if (cp == '\n') {
      finish(at, inkEnd);
      line = Line{reader.position(), 0, 0};
      pen = inkEnd = 0.0f;
      breakAt = Utf8Reader::kNoPosition;
      prev = 0;
      continue;
    }
    if (cp < 0x20 && cp != '\t') continue;
    if (cp == '\t') cp = ' ';
    float advance = Advance(cp, size, letterSpacing);
    if (cp == ' ') {
      breakAt = reader.position();
      widthAtBreak = inkEnd;
      pen += Kern(prev, cp) * size + advance;
      prev = cp;
      continue;
    }
    float kern = Kern(prev, cp) * size;
    float charWidth = advance - letterSpacing;
    if (pen + kern + charWidth > wrapWidth + Slack(wrapWidth) && at > line.begin) {
      if (breakAt != Utf8Reader::kNoPosition && widthAtBreak > 0.0f) {
        // Wrap at the last space: the next line starts with the word in progress.
        finish(breakAt, widthAtBreak);
        line = Line{breakAt, 0, 0};
        size_t resume = reader.position();
        reader.Seek(breakAt);
        pen = inkEnd = 0.0f;
        prev = 0;
        while (reader.position() < at) {
          char32_t c = reader.Next();
          if (c < 0x20) continue;
          pen += Kern(prev, c) * size + Advance(c, size, letterSpacing);
          inkEnd = pen - letterSpacing;
          prev = c;
        }
        reader.Seek(resume);
        breakAt = Utf8Reader::kNoPosition;
        kern = Kern(prev, cp) * size;
      } else if (breakWords && inkEnd > 0.0f) {
        finish(at, inkEnd);
        line = Line{at, 0, 0};
        pen = inkEnd = 0.0f;
        prev = 0;
        kern = 0.0f;
      }
    }
    pen += kern + advance;
    inkEnd = pen - letterSpacing;
    prev = cp;
  }
  finish(text.size(), inkEnd);
  return fit;
}

void SdlFontLibrary::SdlFont::Layout(std::string_view text, const TextLayoutSettings& s, TextGeometry& out) {
  out.vertices.clear();
  const float inf = std::numeric_limits<float>::infinity();
  const bool wraps = s.overflow != TextOverflow::Overflow;
  const float wrapWidth = wraps ? std::max(0.0f, s.box.width) : inf;
  float size = std::max(0.0f, s.fontSize);
  auto fits = [&](const Fit& f, float atSize) {
    return f.maxWidth <= s.box.width + Slack(s.box.width) &&
           BlockHeight(lines_.size(), atSize, s.lineSpacing) <= s.box.height + Slack(s.box.height);
  };
  if (s.overflow == TextOverflow::ShrinkToFit && size > 0.0f) {
    // Largest size at which every word fits the width and the lines the height.
    float low = std::min(std::max(0.0f, s.minFontSize), size);
    if (!fits(BreakLines(text, size, s.letterSpacing, wrapWidth, false), size)) {
      float high = size;
      for (int i = 0; i < 14 && high - low > 0.05f; ++i) {
        float mid = 0.5f * (low + high);
        if (fits(BreakLines(text, mid, s.letterSpacing, wrapWidth, false), mid)) low = mid;
        else high = mid;
      }
      size = low;
    }
  }
  out.usedFontSize = size;
  BreakLines(text, size, s.letterSpacing, wrapWidth, true);

  size_t lineCount = lines_.size();
  const float lineStep = lineSkip_ * size * s.lineSpacing;
  if (s.overflow == TextOverflow::Truncate) {
    // Keep as many lines as fit the height; none when not even one does.
    float room = s.box.height - (ascent_ + descent_) * size;
    size_t fitting = room < 0.0f ? 0 : size_t(std::floor(room / std::max(lineStep, 1e-6f) + 1e-4f)) + 1;
    lineCount = std::min(lineCount, fitting);
  }
  const float blockHeight = BlockHeight(lineCount, size, s.lineSpacing);
  const int column = int(s.align) % 3;  // left, center, right
  const int row = int(s.align) / 3;     // upper, middle, lower
  float top = row == 0   ? s.box.yMax()
              : row == 1 ? s.box.y + 0.5f * (s.box.height + blockHeight)
                         : s.box.y + blockHeight;

  // Rasterize what is missing first: the atlas may grow, and every texture
  // coordinate below must refer to its final size.
  Tier& tier = TierFor(size * std::max(0.0f, s.pixelsPerUnit));
  for (size_t i = 0; i < lineCount; ++i) {
    Utf8Reader reader(text.substr(0, lines_[i].end));
    reader.Seek(lines_[i].begin);
    for (char32_t cp = reader.Next(); cp != Utf8Reader::kEnd; cp = reader.Next()) {
      if (cp > ' ') GetGlyph(tier, cp);
    }
  }
  out.atlas = atlas_;
  const float texelScale = size / float(tier.size);
  const float invW = 1.0f / float(atlas_->width());
  const float invH = 1.0f / float(atlas_->height());
  for (size_t i = 0; i < lineCount; ++i) {
    const Line& line = lines_[i];
    float baseline = top - ascent_ * size - float(i) * lineStep;
    float pen = column == 0   ? s.box.x
                : column == 1 ? s.box.x + 0.5f * (s.box.width - line.width)
                              : s.box.xMax() - line.width;
    Utf8Reader reader(text.substr(0, line.end));
    reader.Seek(line.begin);
    char32_t prev = 0;
    for (char32_t cp = reader.Next(); cp != Utf8Reader::kEnd; cp = reader.Next()) {
      if (cp < 0x20 && cp != '\t') continue;
      if (cp == '\t') cp = ' ';
      pen += Kern(prev, cp) * size;
      prev = cp;
      if (cp == ' ') {
        pen += GetMetrics(cp).advance * size + s.letterSpacing;
        continue;
      }
      const Glyph& g = GetGlyph(tier, cp);
      if (g.visible) {
        float x0 = pen + g.left * texelScale, x1 = pen + g.right * texelScale;
        float y0 = baseline + g.bottom * texelScale, y1 = baseline + g.top * texelScale;
        float u0 = float(g.ax0) * invW, u1 = float(g.ax1) * invW;
        float v0 = float(g.ay0) * invH, v1 = float(g.ay1) * invH;
        // Two triangles: lower-left, upper-left, upper-right; lower-left, upper-right, lower-right.
        out.vertices.push_back({{x0, y0}, {u0, v0}, s.color});
        out.vertices.push_back({{x0, y1}, {u0, v1}, s.color});
        out.vertices.push_back({{x1, y1}, {u1, v1}, s.color});
        out.vertices.push_back({{x0, y0}, {u0, v0}, s.color});
        out.vertices.push_back({{x1, y1}, {u1, v1}, s.color});
        out.vertices.push_back({{x1, y0}, {u1, v0}, s.color});
      }
      pen += GetMetrics(cp).advance * size + s.letterSpacing;
    }
  }
}

float SdlFontLibrary::SdlFont::MeasureWidth(std::string_view text, float fontSize) {
  float width = 0.0f;
  float longest = 0.0f;
  Utf8Reader reader(text);
  char32_t prev = 0;
  for (char32_t cp = reader.Next(); cp != Utf8Reader::kEnd; cp = reader.Next()) {
    if (cp == '\n') {
      longest = std::max(longest, width);
      width = 0.0f;
      prev = 0;
      continue;
    }
    if (cp < 0x20 && cp != '\t') continue;
    if (cp == '\t') cp = ' ';
    width += (Kern(prev, cp) + GetMetrics(cp).advance) * fontSize;
    prev = cp;
  }
  return std::max(longest, width);
}

SdlFontLibrary::SdlFontLibrary(std::string contentDir, int rasterSize)
    : rasterSize_(std::clamp(rasterSize, 8, 256)), fallback_(std::make_unique<MissingFont>()) {
  if (contentDir.empty()) contentDir = FindContentDir();
  fontDir_ = contentDir + "/assets/fonts";
  if (TTF_Init() != 0) Log::Error("font: SDL_ttf cannot start: ", TTF_GetError());
}

SdlFontLibrary::~SdlFontLibrary() {
  // Fonts close before the library they belong to shuts down.
  fonts_.clear();
  TTF_Quit();
}

Font* SdlFontLibrary::Get(std::string_view name) {
  for (auto& [known, font] : byName_) {
    if (known == name) return font;
  }
  Font* font = nullptr;
  if (!name.empty() && name.find('/') == std::string_view::npos) {
    std::string path = fontDir_ + "/" + std::string(name) + ".ttf";
    if (auto opened = SdlFont::Open(std::string(name), path, rasterSize_)) {
      fonts_.push_back(std::move(opened));
      font = fonts_.back().get();
    }
  }
  if (!font && name != kDefaultFont) {
    Log::Warning("font: no font named \"", name, "\"; using ", kDefaultFont);
    font = Get(kDefaultFont);
  }
  if (!font) font = fallback_.get();
  byName_.emplace_back(std::string(name), font);
  return font;
}

}  // namespace tinto
