// The cell numbers' geometry: the digit quads of one glyph layout, copied to
// the center of every numbered cell in the range.
#include "game/color_numbers_text.h"

#include <algorithm>

#include "model/picture_information.h"
#include "platform/core/log.h"
#include "platform/loop/host.h"
#include "platform/scene/node.h"

namespace tinto {

namespace {

constexpr int kVerticesPerGlyph = 6;
constexpr int kDigitCount = 10;

// The number a cell shows: 0 (nothing) when blank or already colored.
int NumberOf(const CellGrid& numbers, const CellGrid* progress, int x, int y) {
  if (y < 0 || size_t(y) >= numbers.size() || x < 0 || size_t(x) >= numbers[size_t(y)].size()) {
    return 0;
  }
  const int index = numbers[size_t(y)][size_t(x)];
  if (index < 0) return 0;
  if (progress && size_t(y) < progress->size() && size_t(x) < (*progress)[size_t(y)].size() &&
      (*progress)[size_t(y)][size_t(x)] == -1) {
    return 0;
  }
  return index + 1;
}

}  // namespace

ColorNumbersText::ColorNumbersText() {
  text = kCharacters;
  overflow = TextOverflow::Overflow;
  raycastTarget = false;
  ReceiveLayoutPass();
}

void ColorNumbersText::OnLayout() {
  if (dirty_) OnPopulateMesh();
}

int ColorNumbersText::GetNumber(int x, int y) const {
  if (!PictureInfo) return 0;
  const CellGrid* progress = PictureInfo->HasProgress() ? &PictureInfo->Progress() : nullptr;
  return NumberOf(PictureInfo->ColorNumbers(), progress, x, y);
}

int ColorNumbersText::GetDigits(int number, Digits& digits) {
  if (number <= 0) {
    digits[0] = 0;
    return 1;
  }
  int count = 0;
  for (; number > 0 && count < kMaxDigits; number /= 10) digits[size_t(count++)] = number % 10;
  return count;
}

void ColorNumbersText::OnPopulateMesh() {
  dirty_ = false;
  Host* h = host();
  Font* f = font ? font : (h && h->fonts ? h->fonts->Get(fontName) : nullptr);
  if (f) {
    TextLayoutSettings settings;
    settings.fontSize = fontSize;
    settings.box = node()->rect.rect();
    settings.align = alignment;
    settings.overflow = TextOverflow::Overflow;
    settings.letterSpacing = letterSpacing;
    // Rasterized near the size the digits are drawn at, so they stay crisp
    // at every zoom the tier sizes cover.
    const float unitsToPixels = node()->lossyScale().x * (h ? h->scaleFactor : 1.0f);
    settings.pixelsPerUnit = unitsToPixels > 0.0f ? unitsToPixels : 1.0f;
    f->Layout(kCharacters, settings, glyphs_);
  } else {
    glyphs_.vertices.clear();
  }

  // The space may or may not get a quad of its own; the digits come after it.
  const size_t glyphCount = glyphs_.vertices.size() / kVerticesPerGlyph;
  const bool wholeLayout = glyphs_.vertices.size() % kVerticesPerGlyph == 0 &&
                           (glyphCount == kDigitCount + 1 || glyphCount == kDigitCount);
  if (!wholeLayout || !PictureInfo) {
    if (!wholeLayout && PictureInfo && !fallbackLogged_) {
      Log::Debug("ColorNumbersText: the font laid out ", glyphs_.vertices.size(),
                 " vertices for the digits; showing plain text");
      fallbackLogged_ = true;
    }
    if (hasCustomGeometry()) ClearGeometry();
    return;
  }
  const std::span<const TextVertex> digitGlyphs =
      std::span<const TextVertex>(glyphs_.vertices)
          .subspan((glyphCount - kDigitCount) * kVerticesPerGlyph);

  stream_.clear();
  const CellGrid& numbers = PictureInfo->ColorNumbers();
  const CellGrid* progress = PictureInfo->HasProgress() ? &PictureInfo->Progress() : nullptr;
  Digits digits{};
  for (int y = StartY; y <= EndY; ++y) {
    for (int x = StartX; x <= EndX; ++x) {
      const int number = NumberOf(numbers, progress, x, y);
      // A blank or colored cell shows nothing and costs no vertices.
      if (number == 0) continue;
      const int count = GetDigits(number, digits);
      // Most significant first.
      Digits ordered{};
      for (int k = 0; k < count; ++k) ordered[size_t(k)] = digits[size_t(count - 1 - k)];
      AddVertices(x, y, std::span<const int>(ordered.data(), size_t(count)), digitGlyphs, stream_);
    }
  }
  SetGeometry(stream_, glyphs_.atlas);
}

void ColorNumbersText::AddVertices(int x, int y, std::span<const int> digits,
                                    std::span<const TextVertex> characterStream,
                                    std::vector<TextVertex>& stream) {
  const float cx = float(x - StartX) * CellSize;
  const float cy = float(y - EndY) * CellSize;
  const size_t first = stream.size();
  const bool multiDigit = digits.size() > 1;
  float rightEdge = cx;
  float halfWidths = 0.0f;
  for (size_t k = 0; k < digits.size(); ++k) {
    const size_t glyph = size_t(digits[k]) * kVerticesPerGlyph;
    if (glyph + kVerticesPerGlyph > characterStream.size()) return;
    const TextVertex* quad = &characterStream[glyph];
    float minX = quad[0].position.x, maxX = minX;
    float minY = quad[0].position.y, maxY = minY;
    for (int v = 1; v < kVerticesPerGlyph; ++v) {
      minX = std::min(minX, quad[v].position.x);
      maxX = std::max(maxX, quad[v].position.x);
      minY = std::min(minY, quad[v].position.y);
      maxY = std::max(maxY, quad[v].position.y);
    }
    const float halfW = 0.5f * (maxX - minX);
    const float halfH = 0.5f * (maxY - minY);
    const float glyphMidX = 0.5f * (minX + maxX);
    const float glyphMidY = 0.5f * (minY + maxY);
    const float center = multiDigit ? rightEdge + halfW : cx;
    // Each vertex keeps its corner of the quad (and its texture coordinates
    // and color) and moves to the same corner around the new center.
    for (int v = 0; v < kVerticesPerGlyph; ++v) {
      TextVertex out = quad[v];
      out.position.x = center + (quad[v].position.x > glyphMidX ? halfW : -halfW);
      out.position.y = cy + (quad[v].position.y > glyphMidY ? halfH : -halfH);
      stream.push_back(out);
    }
    rightEdge = center + halfW;
    halfWidths += halfW;
    if (k > 0) halfWidths += LetterSpacing * 0.5f;
  }
  if (!multiDigit) return;
  // Spread the digits by LetterSpacing and center the whole number.
  for (size_t k = 0; k < digits.size(); ++k) {
    const float shift = float(k) * LetterSpacing - halfWidths;
    for (size_t v = 0; v < kVerticesPerGlyph; ++v) {
      stream[first + k * kVerticesPerGlyph + v].position.x += shift;
    }
  }
}

}  // namespace tinto
