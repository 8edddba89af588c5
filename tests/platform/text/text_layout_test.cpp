// Text layout with the bundled fonts: vertex counts, alignment, wrapping,
// overflow modes, spacing, the atlas contents and buffer reuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <set>
#include <string>

#include "platform/sdl/sdl_font.h"
#include "platform/testing/allocation_counter.h"
#include "platform/text/font.h"
#include "platform/text/utf8.h"

// Every allocation of this test program is counted, so a test can tell that
// a warm layout allocates nothing.

namespace tinto {
namespace {

struct Bounds {
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
};

Bounds BoundsOf(const TextGeometry& g) {
  Bounds b;
  for (const TextVertex& v : g.vertices) {
    b.minX = std::min(b.minX, v.position.x);
    b.maxX = std::max(b.maxX, v.position.x);
    b.minY = std::min(b.minY, v.position.y);
    b.maxY = std::max(b.maxY, v.position.y);
  }
  return b;
}

// Distinct bottoms of the glyph quads; with one letter repeated, one per line.
std::set<int> LineBottoms(const TextGeometry& g) {
  std::set<int> bottoms;
  for (size_t i = 0; i < g.vertices.size(); i += 6) bottoms.insert(int(std::lround(g.vertices[i].position.y)));
  return bottoms;
}

class TextLayoutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { library_ = new SdlFontLibrary(TINTO_SOURCE_DIR "/content"); }
  static void TearDownTestSuite() {
    delete library_;
    library_ = nullptr;
  }

  Font* font() { return library_->Get("NotoSans-Regular"); }

  TextGeometry Lay(std::string_view text, TextLayoutSettings s) {
    TextGeometry g;
    font()->Layout(text, s, g);
    return g;
  }

  static TextLayoutSettings Box(float w, float h, float size = 40.0f) {
    TextLayoutSettings s;
    s.box = Rect(100, 200, w, h);
    s.fontSize = size;
    return s;
  }

  static SdlFontLibrary* library_;
};

SdlFontLibrary* TextLayoutTest::library_ = nullptr;

TEST(Utf8Reader, DecodesAndReplacesMalformedSequences) {
  struct Case {
    std::string text;
    std::u32string expected;
  };
  const Case cases[] = {
      {"a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", U"a\u00e9\u20ac\U0001F600"},
      {"\x80z", U"\ufffdz"},                  // stray continuation byte
      {"\xc3", U"\ufffd"},                     // cut short at the end
      {"\xc3z", U"\ufffdz"},                   // cut short by an ASCII byte
      {"\xc0\xaf", U"\ufffd"},                 // overlong "/"
      {"\xed\xa0\x80!", U"\ufffd!"},           // surrogate half
      {"\xf4\x90\x80\x80", U"\ufffd"},         // beyond U+10FFFF
  };
  for (const Case& c : cases) {
    Utf8Reader reader(c.text);
    std::u32string got;
    for (char32_t cp = reader.Next(); cp != Utf8Reader::kEnd; cp = reader.Next()) got += cp;
    EXPECT_EQ(got, c.expected) << c.text;
  }
}

TEST_F(TextLayoutTest, SixVerticesPerVisibleCharacter) {
  struct Case {
    const char* text;
    size_t vertices;
  };
  const Case cases[] = {{"0123456789", 60}, {" ", 0}, {"", 0}, {"a b", 12}, {"\n\n", 0},
                        {"50%+\xc3\x97\xe2\x80\xa6\xc3\xa9", 42}, {"\t x \r", 6}};
  for (const Case& c : cases) {
    TextGeometry g = Lay(c.text, Box(1000, 200));
    EXPECT_EQ(g.vertices.size(), c.vertices) << c.text;
    ASSERT_NE(g.atlas, nullptr);
    for (const TextVertex& v : g.vertices) {
      EXPECT_TRUE(v.uv.x >= 0 && v.uv.x <= 1 && v.uv.y >= 0 && v.uv.y <= 1) << c.text;
    }
  }
}

TEST_F(TextLayoutTest, SymbolsHaveTheirOwnGlyphsAndBrokenBytesTheReplacement) {
  auto firstUv = [&](const char* text) {
    TextGeometry g = Lay(text, Box(1000, 200));
    EXPECT_EQ(g.vertices.size(), 6u) << text;
    return g.vertices.empty() ? Vec2{-1, -1} : g.vertices[0].uv;
  };
  Vec2 times = firstUv("\xc3\x97");
  Vec2 ellipsis = firstUv("\xe2\x80\xa6");
  Vec2 broken = firstUv("\xff");
  Vec2 replacement = firstUv("\xef\xbf\xbd");
  Vec2 question = firstUv("?");
  EXPECT_EQ(broken, replacement);
  EXPECT_NE(times, replacement);
  EXPECT_NE(ellipsis, replacement);
  EXPECT_NE(times, question);
}

TEST_F(TextLayoutTest, GlyphsAreUprightWhiteCoverageInTheAtlas) {
  // "L": its bottom row of texels is inked across, its top row only on the left.
  TextGeometry g = Lay("L", Box(1000, 200, 64.0f));
  ASSERT_EQ(g.vertices.size(), 6u);
  const Texture& atlas = *g.atlas;
  Vec2 uvMin = g.vertices[0].uv, uvMax = g.vertices[2].uv;
  int x0 = int(uvMin.x * atlas.width()), x1 = int(uvMax.x * atlas.width());
  int y0 = int(uvMin.y * atlas.height()), y1 = int(uvMax.y * atlas.height());
  auto inked = [&](int y) {
    int n = 0;
    for (int x = x0; x < x1; ++x) n += atlas.GetPixel32(x, y) >> 24 > 128;
    return n;
  };
  int bottom = inked(y0 + 2);  // past the transparent border texel
  int top = inked(y1 - 3);
  EXPECT_GT(bottom, (x1 - x0) * 2 / 3);
  EXPECT_GT(top, 0);
  EXPECT_LT(top, (x1 - x0) / 2);
  EXPECT_EQ(atlas.GetPixel32(x0 + 2, y0 + 2) & 0xffffffu, 0xffffffu);
}

TEST_F(TextLayoutTest, SmallTextUsesASmallerRasterOfTheSameShape) {
  // Texels of the atlas a glyph quad spans, for text at a size and screen scale.
  auto texels = [&](float size, float pixelsPerUnit) {
    TextLayoutSettings s = Box(1000, 400, size);
    s.pixelsPerUnit = pixelsPerUnit;
    TextGeometry g = Lay("H", s);
    EXPECT_EQ(g.vertices.size(), 6u);
    if (g.vertices.size() != 6u) return 0.0f;
    return (g.vertices[2].uv.y - g.vertices[0].uv.y) * float(g.atlas->height());
  };
  float small = texels(12.0f, 1.0f);
  float large = texels(80.0f, 1.0f);
  EXPECT_LT(small, large / 2.0f);
  // The raster is never far below the size on screen, so it is not stretched.
  EXPECT_GE(small, 0.7f * 12.0f * 0.7f);  // capital height is about 0.7 em
  EXPECT_FLOAT_EQ(texels(12.0f, 4.0f), texels(48.0f, 1.0f));
  // The quad's size follows the layout size, whichever raster drew it (up to
  // its transparent border of one texel).
  TextGeometry a = Lay("H", Box(1000, 400, 12.0f));
  TextLayoutSettings scaled = Box(1000, 400, 12.0f);
  scaled.pixelsPerUnit = 8.0f;
  TextGeometry b = Lay("H", scaled);
  EXPECT_NEAR(a.vertices[2].position.y - a.vertices[0].position.y,
              b.vertices[2].position.y - b.vertices[0].position.y, 0.15f * 12.0f);
}

TEST_F(TextLayoutTest, NineAnchorsPlaceTheTextInsideTheBox) {
  const float size = 40.0f;
  const float tolerance = 0.12f * size;
  for (int a = 0; a < 9; ++a) {
    TextLayoutSettings s = Box(600, 300, size);
    s.align = TextAlign(a);
    Bounds b = BoundsOf(Lay("0123456789", s));
    const Rect& box = s.box;
    EXPECT_GE(b.minX, box.xMin() - tolerance) << a;
    EXPECT_LE(b.maxX, box.xMax() + tolerance) << a;
    EXPECT_GE(b.minY, box.yMin()) << a;
    EXPECT_LE(b.maxY, box.yMax()) << a;
    switch (a % 3) {
      case 0: EXPECT_NEAR(b.minX, box.xMin(), tolerance) << a; break;
      case 1: EXPECT_NEAR(b.minX - box.xMin(), box.xMax() - b.maxX, tolerance) << a; break;
      case 2: EXPECT_NEAR(b.maxX, box.xMax(), tolerance) << a; break;
    }
    switch (a / 3) {
      // Digits stand on the baseline; the line box reaches above them for accents.
      case 0: EXPECT_NEAR(box.yMax() - b.maxY, 0.35f * size, 0.2f * size) << a; break;
      case 1: EXPECT_NEAR(b.minY - box.yMin(), box.yMax() - b.maxY, 0.2f * size) << a; break;
      case 2: EXPECT_NEAR(b.minY - box.yMin(), 0.29f * size, 0.15f * size) << a; break;
    }
  }
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndKeepsInsideTheWidth) {
  const float size = 40.0f;
  float twoWords = font()->MeasureWidth("nnn nnn", size);
  float threeWords = font()->MeasureWidth("nnn nnn nnn", size);
  TextLayoutSettings s = Box(0.5f * (twoWords + threeWords), 400, size);
  s.align = TextAlign::UpperLeft;
  TextGeometry g = Lay("nnn nnn nnn", s);
  ASSERT_EQ(g.vertices.size(), 54u);
  std::set<int> lines = LineBottoms(g);
  ASSERT_EQ(lines.size(), 2u);
  // Six glyphs on the upper line, three below.
  int upper = *lines.rbegin();
  int onUpper = 0;
  for (size_t i = 0; i < g.vertices.size(); i += 6) onUpper += int(std::lround(g.vertices[i].position.y)) == upper;
  EXPECT_EQ(onUpper, 6);

  // A sentence and one word longer than the box stay inside its width.
  const float slack = 0.05f * size;  // the quad's transparent border
  for (const char* text : {"The quick brown fox jumps over the lazy dog again and again",
                           "Supercalifragilisticexpialidocious"}) {
    TextLayoutSettings narrow = Box(250, 1000, size);
    Bounds b = BoundsOf(Lay(text, narrow));
    EXPECT_GE(b.minX, narrow.box.xMin() - slack) << text;
    EXPECT_LE(b.maxX, narrow.box.xMax() + slack) << text;
    EXPECT_GT(b.maxY - b.minY, 2.0f * font()->LineHeight(size)) << text;
  }
}

TEST_F(TextLayoutTest, OverflowTruncateAndNewlines) {
  const float size = 40.0f;
  const char* text = "nn nn nn nn nn nn nn nn nn nn";
  TextLayoutSettings s = Box(120, 60, size);
  s.overflow = TextOverflow::Overflow;
  EXPECT_EQ(LineBottoms(Lay(text, s)).size(), 1u);
  EXPECT_EQ(LineBottoms(Lay("nn\nnn\n\nnn", s)).size(), 3u);

  s.overflow = TextOverflow::Wrap;
  TextGeometry wrapped = Lay(text, s);
  EXPECT_GT(LineBottoms(wrapped).size(), 3u);
  EXPECT_LT(BoundsOf(wrapped).minY, s.box.yMin());  // runs out of the bottom

  s.overflow = TextOverflow::Truncate;
  s.align = TextAlign::UpperLeft;
  TextGeometry truncated = Lay(text, s);
  EXPECT_EQ(LineBottoms(truncated).size(), 1u);
  EXPECT_GE(BoundsOf(truncated).minY, s.box.yMin());
}

TEST_F(TextLayoutTest, ShrinkToFitReducesTheSizeOnlyWhenNeeded) {
  TextLayoutSettings s = Box(300, 100, 60.0f);
  s.overflow = TextOverflow::ShrinkToFit;
  TextGeometry fits = Lay("Hi", s);
  EXPECT_FLOAT_EQ(fits.usedFontSize, 60.0f);

  TextGeometry shrunk = Lay("Congratulations, well done", s);
  EXPECT_LT(shrunk.usedFontSize, 60.0f);
  EXPECT_GT(shrunk.usedFontSize, s.minFontSize);
  Bounds b = BoundsOf(shrunk);
  const float slack = 0.05f * shrunk.usedFontSize;
  EXPECT_GE(b.minX, s.box.xMin() - slack);
  EXPECT_LE(b.maxX, s.box.xMax() + slack);
  EXPECT_GE(b.minY, s.box.yMin() - slack);
  EXPECT_LE(b.maxY, s.box.yMax() + slack);
  // Each word keeps its letters together: a long single word shrinks rather than breaks.
  TextGeometry word = Lay("Extraordinary", s);
  Bounds wb = BoundsOf(word);
  EXPECT_LT(wb.maxY - wb.minY, font()->LineHeight(word.usedFontSize));
  EXPECT_LT(word.usedFontSize, 60.0f);
}

TEST_F(TextLayoutTest, KernsPairsTheFontKerns) {
  const float size = 100.0f;
  Font* f = font();
  auto pairGap = [&](const char* pair, const char* a, const char* b) {
    return f->MeasureWidth(pair, size) - f->MeasureWidth(a, size) - f->MeasureWidth(b, size);
  };
  EXPECT_LT(pairGap("To", "T", "o"), -0.03f * size);
  EXPECT_LT(pairGap("AV", "A", "V"), -0.02f * size);
  EXPECT_NEAR(pairGap("ab", "a", "b"), 0.0f, 0.005f * size);
  EXPECT_NEAR(pairGap("aj", "a", "j"), 0.0f, 0.005f * size);  // a left overhang is no kerning
  EXPECT_NEAR(pairGap("11", "1", "1"), 0.0f, 0.005f * size);  // digits keep their even columns

  // Drawn glyphs sit where the measured widths say.
  TextLayoutSettings s = Box(1000, 200, size);
  s.align = TextAlign::MiddleLeft;
  TextGeometry pair = Lay("To", s);
  TextGeometry alone = Lay("o", s);
  ASSERT_EQ(pair.vertices.size(), 12u);
  ASSERT_EQ(alone.vertices.size(), 6u);
  EXPECT_NEAR(pair.vertices[6].position.x - alone.vertices[0].position.x,
              f->MeasureWidth("To", size) - f->MeasureWidth("o", size), 0.01f * size);
}

TEST_F(TextLayoutTest, LineAndLetterSpacing) {
  const float size = 40.0f;
  TextLayoutSettings s = Box(1000, 1000, size);
  s.overflow = TextOverflow::Overflow;
  auto gap = [&](float spacing) {
    s.lineSpacing = spacing;
    std::set<int> lines = LineBottoms(Lay("n\nn", s));
    return lines.size() == 2 ? float(*lines.rbegin() - *lines.begin()) : -1.0f;
  };
  EXPECT_NEAR(gap(2.0f), 2.0f * gap(1.0f), 1.5f);
  EXPECT_NEAR(gap(1.0f), font()->LineHeight(size), 1.0f);

  s.lineSpacing = 1.0f;
  s.align = TextAlign::MiddleLeft;
  float plain = BoundsOf(Lay("nnnnn", s)).maxX;
  s.letterSpacing = 10.0f;
  float spaced = BoundsOf(Lay("nnnnn", s)).maxX;
  EXPECT_NEAR(spaced - plain, 40.0f, 0.5f);
}

TEST_F(TextLayoutTest, AWarmLayoutAllocatesNothing) {
  const std::string paragraph =
      "Color every cell of the picture: 100% done \xc3\x97 3, caf\xc3\xa9\xe2\x80\xa6\n"
      "A longer line of text that has to wrap a few times inside its box";
  TextGeometry g;
  for (TextOverflow overflow : {TextOverflow::Wrap, TextOverflow::ShrinkToFit, TextOverflow::Truncate,
                                TextOverflow::Overflow}) {
    TextLayoutSettings s = Box(300, 150, 40.0f);
    s.overflow = overflow;
    font()->Layout(paragraph, s, g);  // warms the glyphs, kerning pairs and buffers
    const TextVertex* data = g.vertices.data();
    long before = AllocationCount().load();
    font()->Layout(paragraph, s, g);
    font()->Layout("Short", s, g);
    font()->MeasureWidth(paragraph, 40.0f);
    EXPECT_EQ(AllocationCount().load() - before, 0) << int(overflow);
    EXPECT_EQ(g.vertices.data(), data);
    EXPECT_EQ(g.vertices.size(), 30u);
  }
}

TEST_F(TextLayoutTest, UnknownFontsFallBack) {
  Font* bold = library_->Get("NotoSans-Bold");
  EXPECT_EQ(bold->name(), "NotoSans-Bold");
  EXPECT_EQ(library_->Get("NoSuchFont")->name(), "NotoSans-Regular");
  EXPECT_EQ(library_->Get("../etc/passwd")->name(), "NotoSans-Regular");
  EXPECT_GT(bold->MeasureWidth("Wide", 40.0f), font()->MeasureWidth("Wide", 40.0f));

  // Without any font file the library still answers, drawing nothing.
  SdlFontLibrary empty("/nonexistent");
  Font* missing = empty.Get("NotoSans-Regular");
  ASSERT_NE(missing, nullptr);
  TextGeometry g;
  missing->Layout("text", Box(100, 100), g);
  EXPECT_TRUE(g.vertices.empty());
  EXPECT_GT(missing->MeasureWidth("text", 40.0f), 0.0f);
}

}  // namespace
}  // namespace tinto
