// Drawing the UI icons. Glyphs are signed distance shapes on a 128-unit
// canvas; a pixel's coverage is its distance to the edge, which gives clean
// anti-aliased edges at any size.
#include "tools/catalog/icons.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace tinto::catalog {
namespace {

// Draws the white glyph icons from distance functions and enlarges emoji images into icons of the
// same kind of square texture. The primitives return a distance that is negative inside a shape
// and positive outside; Union and Cut combine them, and Shapes pairs each icon name with such a
// combination. DrawGlyphIcons evaluates every entry at each pixel centre and turns the distance
// into alpha. ScaleEmojiIcon is a separate path: it finds the drawn area of an image, then
// resamples it through CatmullRom and Step.
struct P {
  float x, y;
};

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

float Circle(P p, P c, float r) { return Length(p.x - c.x, p.y - c.y) - r; }

// The distance to a line with round ends of radius r. Clamping t to 0..1 holds the nearest point
// between a and b. The two points must differ, as their squared distance is the divisor.
float Segment(P p, P a, P b, float r) {
  const float segmentX = b.x - a.x, segmentY = b.y - a.y;
  const float t = std::clamp(((p.x - a.x) * segmentX + (p.y - a.y) * segmentY) / (segmentX * segmentX + segmentY * segmentY), 0.0f, 1.0f);
  return Length(p.x - a.x - segmentX * t, p.y - a.y - segmentY * t) - r;
}

// Neighbouring segments share an end point, so their round caps make the joints round too. With
// fewer than two points the result stays at 1e9, which draws nothing.
float Polyline(P p, std::initializer_list<P> points, float r) {
  float d = 1e9f;
  const P* prev = nullptr;
  for (const P& q : points) {
    if (prev) d = std::min(d, Segment(p, *prev, q, r));
    prev = &q;
  }
  return d;
}

// A box of half size (hx, hy) with rounded corners, turned by angle radians.
float Box(P p, P c, float hx, float hy, float radius, float angle = 0.0f) {
  const float s = std::sin(angle), co = std::cos(angle);
  const float lx = (p.x - c.x) * co + (p.y - c.y) * s;
  const float ly = -(p.x - c.x) * s + (p.y - c.y) * co;
  // Measured from the centre of the corner's rounding. With hx 19 and radius 7, a point 19 to the
  // right of the centre gives qx = 7, and 7 - 7 = 0 puts it exactly on the edge.
  const float qx = std::fabs(lx) - hx + radius, qy = std::fabs(ly) - hy + radius;
  return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// A convex polygon, corners in clockwise order on screen; exact on its edges,
// which is all the coverage needs.
float Convex(P p, std::initializer_list<P> corners) {
  float d = -1e9f;
  const P* begin = corners.begin();
  const size_t n = corners.size();
  for (size_t i = 0; i < n; ++i) {
    const P a = begin[i], b = begin[(i + 1) % n];
    const float ex = b.x - a.x, ey = b.y - a.y, len = Length(ex, ey);
    // Positive on the outer side of this edge, so the largest value decides. Listing the corners
    // the other way round would flip the signs and the shape would vanish.
    d = std::max(d, ((p.x - a.x) * ey - (p.y - a.y) * ex) / len);
  }
  return d;
}

float Union(float a, float b) { return std::min(a, b); }
// Keeps the part of a that lies outside b. Anything joined on after a cut is not cut, so the order
// of calls matters.
float Cut(float a, float b) { return std::max(a, -b); }

constexpr float kPi = 3.14159265f;

using Shape = std::function<float(P)>;

struct NamedShape {
  const char* name;
  Shape shape;
};

std::vector<NamedShape> Shapes() {
  return {
      {"back", [](P p) { return Polyline(p, {{76, 26}, {38, 64}, {76, 102}}, 7.5f); }},
      {"close", [](P p) { return Union(Segment(p, {34, 34}, {94, 94}, 7.5f), Segment(p, {94, 34}, {34, 94}, 7.5f)); }},
      {"check", [](P p) { return Polyline(p, {{24, 66}, {50, 92}, {104, 38}}, 8.0f); }},
      {"settings",
       [](P p) {
         float d = Circle(p, {64, 64}, 34);
         for (int k = 0; k < 8; ++k) {
           const float a = float(k) * kPi / 4.0f;
           // Each tooth is turned to point outwards and spans radius 31 to 53, so it overlaps the
           // disc of radius 34 without a gap.
           d = Union(d, Box(p, {64 + 42 * std::cos(a), 64 + 42 * std::sin(a)}, 11, 10, 3, a));
         }
         return Cut(d, Circle(p, {64, 64}, 15));
       }},
      {"share",
       [](P p) {
         float d = Union(Circle(p, {90, 30}, 14), Circle(p, {38, 64}, 14));
         d = Union(d, Circle(p, {90, 98}, 14));
         return Union(d, Union(Segment(p, {38, 64}, {90, 30}, 5), Segment(p, {38, 64}, {90, 98}, 5)));
       }},
      {"save",
       [](P p) {
         float d = Segment(p, {64, 20}, {64, 76}, 7);
         d = Union(d, Polyline(p, {{40, 54}, {64, 78}, {88, 54}}, 7));
         return Union(d, Polyline(p, {{22, 80}, {22, 104}, {106, 104}, {106, 80}}, 7));
       }},
      {"profile",
       [](P p) {
         // The flat cut at y = 108 leaves only the top of a large circle; it begins at y = 76,
         // below the head's lower end at 65.
         const float shoulders = std::max(Circle(p, {64, 126}, 50), p.y - 108);
         return Union(Circle(p, {64, 42}, 23), shoulders);
       }},
      {"library",
       [](P p) {
         float d = Box(p, {42, 42}, 19, 19, 7);
         d = Union(d, Box(p, {86, 42}, 19, 19, 7));
         d = Union(d, Box(p, {42, 86}, 19, 19, 7));
         return Union(d, Box(p, {86, 86}, 19, 19, 7));
       }},
      {"lock",
       [](P p) {
         // Taking the absolute distance turns the circle into a ring 14 wide, of which the upper
         // half stays. The legs at x = 41 and 87 are 64 ± 23 with radius 7, so they continue it at
         // the same width.
         const float arc = std::max(std::fabs(Circle(p, {64, 48}, 23)) - 7, p.y - 48);
         float d = Union(arc, Union(Segment(p, {41, 48}, {41, 66}, 7), Segment(p, {87, 48}, {87, 66}, 7)));
         d = Union(d, Box(p, {64, 86}, 38, 28, 9));
         return Cut(d, Union(Circle(p, {64, 82}, 8), Box(p, {64, 94}, 4, 10, 2)));
       }},
      {"music",
       [](P p) {
         float d = Union(Circle(p, {42, 94}, 14), Circle(p, {92, 82}, 14));
         d = Union(d, Union(Segment(p, {52, 94}, {52, 34}, 5), Segment(p, {102, 82}, {102, 22}, 5)));
         return Union(d, Convex(p, {{47, 30}, {107, 16}, {107, 34}, {47, 48}}));
       }},
      {"camera",
       [](P p) {
         float d = Union(Box(p, {64, 74}, 50, 34, 12), Box(p, {64, 40}, 20, 12, 5));
         // The hole must be cut before the lens is added; radius 23 against 14 leaves a clear ring
         // 9 wide.
         d = Cut(d, Circle(p, {64, 74}, 23));
         return Union(d, Circle(p, {64, 74}, 14));
       }},
      {"gallery",
       [](P p) {
         float d = std::fabs(Box(p, {64, 64}, 46, 40, 10)) - 6;
         d = Union(d, Convex(p, {{30, 94}, {56, 58}, {82, 94}}));
         d = Union(d, Convex(p, {{64, 94}, {82, 70}, {100, 94}}));
         return Union(d, Circle(p, {86, 44}, 9));
       }},
      {"sun",
       [](P p) {
         float d = Circle(p, {64, 64}, 22);
         for (int k = 0; k < 8; ++k) {
           const float a = float(k) * kPi / 4.0f;
           d = Union(d, Segment(p, {64 + 34 * std::cos(a), 64 + 34 * std::sin(a)},
                                {64 + 48 * std::cos(a), 64 + 48 * std::sin(a)}, 6));
         }
         return d;
       }},
      {"moon", [](P p) { return Cut(Circle(p, {62, 66}, 42), Circle(p, {86, 46}, 36)); }},
  };
}

// The weight of a sample at distance t: 1 at 0, and 0 at every other whole distance. Halfway
// between samples the four weights are 0.5625 twice and -0.0625 twice, which add up to 1.
float CatmullRom(float t) {
  t = std::fabs(t);
  if (t < 1.0f) return 1.5f * t * t * t - 2.5f * t * t + 1.0f;
  if (t < 2.0f) return -0.5f * t * t * t + 2.5f * t * t - 4.0f * t + 2.0f;
  return 0.0f;
}

// Channels on 32 levels: no banding shows at button size, and the smooth
// upscale then compresses to little more than half the bytes.
float Step(float v) { return std::round(std::clamp(v, 0.0f, 1.0f) * 31.0f) / 31.0f; }

}  // namespace

std::vector<GlyphIcon> DrawGlyphIcons(int size) {
  std::vector<GlyphIcon> icons;
  const float unit = 128.0f / float(size);
  for (const NamedShape& named : Shapes()) {
    TexturePtr texture = MakeTexture(size, size);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        // Shapes are laid out from the top; texture rows go upwards.
        const P p{(float(x) + 0.5f) * unit, (float(size - 1 - y) + 0.5f) * unit};
        // Dividing by unit turns canvas distance into pixels. On the edge coverage is 0.5, half a
        // pixel inside it reaches 1. At size 64 a unit is 2, so a distance of -1 gives full
        // coverage.
        const float coverage = std::clamp(0.5f - named.shape(p) / unit, 0.0f, 1.0f);
        if (coverage > 0.0f) texture->SetPixel(x, y, Color(1, 1, 1, coverage));
      }
    }
    icons.push_back({named.name, texture});
  }
  return icons;
}

// Pairs the icon's file name with the emoji's short name in the index; the two differ for
// magnifier and hand.
const std::vector<EmojiIconSpec>& EmojiIcons() {
  static const std::vector<EmojiIconSpec> icons = {
      {"bomb", "bomb"}, {"magic_wand", "magic_wand"}, {"magnifier", "mag"}, {"gift", "gift"},
      {"star", "star"}, {"fire", "fire"},             {"heart", "heart"},
      {"hand", "point_up_2"}};
  return icons;
}

TexturePtr ScaleEmojiIcon(const Texture& emoji, int size) {
  // The box starts inside out, so x1 stays -1 when no pixel is visible enough to count.
  int x0 = emoji.width(), y0 = emoji.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < emoji.height(); ++y)
    for (int x = 0; x < emoji.width(); ++x)
      if (emoji.GetPixel(x, y).a > 0.02f) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  TexturePtr out = MakeTexture(size, size);
  if (x1 < 0) return out;
  // The filter reaches one source pixel past the drawing; that rim must fit
  // inside the icon too, or the edges would be cut.
  const float margin = float(size) / 32.0f;
  const float extent = float(std::max(x1 - x0 + 1, y1 - y0 + 1) + 2);
  // One scale from the longer side keeps the proportions. A drawing 62 by 50 at size 128 has
  // margin 4 and extent 64, so the scale is 120 / 64 = 1.875.
  const float scale = (float(size) - 2.0f * margin) / extent;
  const float cx = (float(x0) + float(x1 + 1)) / 2.0f, cy = (float(y0) + float(y1 + 1)) / 2.0f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Maps the centre of the output pixel back to the source; the last 0.5 turns a position into
      // a pixel index, as pixel centres lie at halves.
      const float sx = cx + (float(x) + 0.5f - float(size) / 2.0f) / scale - 0.5f;
      const float sy = cy + (float(y) + 0.5f - float(size) / 2.0f) / scale - 0.5f;
      const int ix = int(std::floor(sx)), iy = int(std::floor(sy));
      float r = 0, g = 0, b = 0, a = 0;
      for (int j = -1; j <= 2; ++j) {
        const float wy = CatmullRom(sy - float(iy + j));
        for (int i = -1; i <= 2; ++i) {
          const float w = wy * CatmullRom(sx - float(ix + i));
          const Color c = emoji.GetPixel(ix + i, iy + j);
          r += w * c.r * c.a;
          g += w * c.g * c.a;
          b += w * c.b * c.a;
          a += w * c.a;
        }
      }
      // The negative weights can push sums below 0 or above 1. Alpha is clamped before it divides
      // the colors, and Step clamps the quotients.
      a = std::clamp(a, 0.0f, 1.0f);
      // Skipping almost clear pixels also keeps the division below away from zero.
      if (a < 1.0f / 255.0f) continue;
      out->SetPixel(x, y, Color(Step(r / a), Step(g / a), Step(b / a), Step(a)));
    }
  }
  return out;
}

}  // namespace tinto::catalog
