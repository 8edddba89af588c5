// Shapes drawn by code; see shapes.h. Coverage is measured at pixel centers
// with a one-pixel soft edge.
#include "content/screens/shapes.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tinto::shapes {

namespace {

// The distance is negative inside the shape. At -0.5 or less the pixel is full, on the edge it is
// half covered, and from 0.5 on it is empty.
float Coverage(float signedDistance) { return std::clamp(0.5f - signedDistance, 0.0f, 1.0f); }

// Straight-alpha "source over destination".
Color Over(Color src, Color dst) {
  const float a = src.a + dst.a * (1.0f - src.a);
  // Two fully transparent colors would otherwise divide by zero below.
  if (a <= 0.0f) return Color::Clear();
  // Colors are weighted by their alpha and then divided by the total, because the result isn't
  // premultiplied. White at 0.5 over opaque black gives (1 * 0.5 + 0) / 1 = 0.5 at alpha 1.
  auto mix = [&](float s, float d) { return (s * src.a + d * dst.a * (1.0f - src.a)) / a; };
  return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), a};
}

// The icon's alpha at a point given in 0..1 of its area, sampled bilinearly.
float IconAlpha(const Texture& icon, float u, float v) {
  // Without this, the clamping below would smear the icon's border pixels across the rest of the
  // target.
  if (u < 0.0f || v < 0.0f || u > 1.0f || v > 1.0f) return 0.0f;
  // Pixel centers lie at half positions, hence the 0.5. For a width of 4, u = 0.5 gives 1.5:
  // pixels 1 and 2, mixed in equal parts.
  const float fx = u * float(icon.width()) - 0.5f;
  const float fy = v * float(icon.height()) - 0.5f;
  // Near the left edge fx drops to -0.5. Floor gives -1 there and a share of 0.5, while a plain
  // cast would give 0 and a negative share.
  const int x0 = int(std::floor(fx));
  const int y0 = int(std::floor(fy));
  const float tx = fx - float(x0);
  const float ty = fy - float(y0);
  auto at = [&](int x, int y) {
    x = std::clamp(x, 0, icon.width() - 1);
    y = std::clamp(y, 0, icon.height() - 1);
    return icon.GetPixel(x, y).a;
  };
  const float bottom = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
  const float top = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
  return bottom + (top - bottom) * ty;
}

TexturePtr Smooth(int width, int height) {
  TexturePtr texture = MakeTexture(width, height);
  texture->filterMode = FilterMode::Bilinear;
  return texture;
}

SpritePtr Finish(TexturePtr texture, const char* name, SpriteBorder border = {},
                 float borderScale = 1.0f) {
  // Called once the drawing is finished, so callers must set all their pixels before handing the
  // texture over.
  texture->Apply();
  SpritePtr sprite = MakeSprite(std::move(texture), name, border);
  sprite->borderScale = borderScale;
  return sprite;
}

// Draws the icon over whatever the texture holds, centered, iconShare large.
void StampIcon(Texture& target, const TexturePtr& icon, Color iconColor, float iconShare) {
  // Without a usable icon the background stays as drawn, so the caller still gets a plain disc or
  // plate.
  if (!icon || icon->destroyed() || icon->width() == 0) return;
  // The size and the offset come from the width alone, which fits the square targets used here. At
  // 256 pixels and a share of 0.55 the icon is 140.8 wide and starts at 57.6.
  const float size = float(target.width()) * iconShare;
  const float origin = (float(target.width()) - size) * 0.5f;
  for (int y = 0; y < target.height(); ++y) {
    for (int x = 0; x < target.width(); ++x) {
      const float u = (float(x) + 0.5f - origin) / size;
      const float v = (float(y) + 0.5f - origin) / size;
      const float alpha = IconAlpha(*icon, u, v) * iconColor.a;
      if (alpha <= 0.0f) continue;
      target.SetPixel(x, y, Over(iconColor.WithAlpha(alpha), target.GetPixel(x, y)));
    }
  }
}

}  // namespace

SpritePtr Disc(int diameter) {
  TexturePtr texture = Smooth(diameter, diameter);
  const float r = float(diameter) * 0.5f;
  for (int y = 0; y < diameter; ++y) {
    for (int x = 0; x < diameter; ++x) {
      const float d = std::hypot(float(x) + 0.5f - r, float(y) + 0.5f - r);
      texture->SetPixel(x, y, Color::White().WithAlpha(Coverage(d - r)));
    }
  }
  return Finish(std::move(texture), "disc");
}

SpritePtr Ring(int diameter, float thickness) {
  TexturePtr texture = Smooth(diameter, diameter);
  const float r = float(diameter) * 0.5f;
  const float inner = r - thickness;
  for (int y = 0; y < diameter; ++y) {
    for (int x = 0; x < diameter; ++x) {
      const float d = std::hypot(float(x) + 0.5f - r, float(y) + 0.5f - r);
      // The smaller of the two coverages keeps only what is inside the outer edge and also outside
      // the inner one. Ring(256, 26) is solid from 102.5 to 127.5 pixels from the middle.
      const float coverage = std::min(Coverage(d - r), Coverage(inner - d));
      texture->SetPixel(x, y, Color::White().WithAlpha(coverage));
    }
  }
  return Finish(std::move(texture), "ring");
}

SpritePtr RingedDisc(int diameter, float thickness, Color discColor, Color ringColor) {
  TexturePtr texture = Smooth(diameter, diameter);
  const float r = float(diameter) * 0.5f;
  for (int y = 0; y < diameter; ++y) {
    for (int x = 0; x < diameter; ++x) {
      const float d = std::hypot(float(x) + 0.5f - r, float(y) + 0.5f - r);
      const float ring = Coverage(r - thickness - d);  // 1 inside the ring's inner edge
      const Color inside = Over(discColor.WithAlpha(discColor.a * ring), ringColor);
      texture->SetPixel(x, y, inside.WithAlpha(inside.a * Coverage(d - r)));
    }
  }
  return Finish(std::move(texture), "ringed_disc");
}

namespace {

// A nine-sliced square with corners of radiusPixels: the rounded shape
// itself, or (hole) everything around it.
SpritePtr RoundedSquare(int radiusPixels, float radiusUnits, Color color, bool hole,
                        const char* name) {
  // Two extra pixels remain between the corners as the part that stretches. A radius of 48 gives
  // 98 pixels: borders of 48 on both sides and 2 in the middle.
  const int size = radiusPixels * 2 + 2;
  TexturePtr texture = Smooth(size, size);
  const float radius = float(radiusPixels);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float px = float(x) + 0.5f;
      const float py = float(y) + 0.5f;
      // The distance is taken to the nearest point of the small middle square. Along the straight
      // sides that leaves full coverage up to the last pixel, so only the corners are rounded.
      const float cx = std::clamp(px, radius, float(size) - radius);
      const float cy = std::clamp(py, radius, float(size) - radius);
      const float inside = Coverage(std::hypot(px - cx, py - cy) - radius);
      texture->SetPixel(x, y, color.WithAlpha(color.a * (hole ? 1.0f - inside : inside)));
    }
  }
  const SpriteBorder border{radius, radius, radius, radius};
  // The scale turns the border's pixels into units on screen: 48 pixels shown as 60 units give
  // 1.25. The radius in pixels must be above zero, as it is the divisor.
  return Finish(std::move(texture), name, border, radiusUnits / radius);
}

}  // namespace

SpritePtr Rounded(int radiusPixels, float radiusUnits, Color color) {
  return RoundedSquare(radiusPixels, radiusUnits, color, false, "rounded");
}

SpritePtr RoundedHole(int radiusPixels, float radiusUnits, Color color) {
  return RoundedSquare(radiusPixels, radiusUnits, color, true, "rounded_hole");
}

SpritePtr Switch(int width, int height, Color track, Color knob, bool on) {
  TexturePtr texture = Smooth(width, height);
  const float r = float(height) * 0.5f;
  // The knob is smaller than the track's end so that a rim stays visible: at height 100 its radius
  // is 39 in an end of 50.
  const float knobRadius = r * 0.78f;
  const float knobX = on ? float(width) - r : r;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float px = float(x) + 0.5f;
      const float py = float(y) + 0.5f;
      // Clamping to the line between the two end centers makes the track a capsule. It needs a
      // width of at least the height, or the clamp's limits would cross.
      const float cx = std::clamp(px, r, float(width) - r);
      const Color base = track.WithAlpha(track.a * Coverage(std::hypot(px - cx, py - r) - r));
      const float knobCover = Coverage(std::hypot(px - knobX, py - r) - knobRadius);
      texture->SetPixel(x, y, Over(knob.WithAlpha(knob.a * knobCover), base));
    }
  }
  return Finish(std::move(texture), on ? "switch_on" : "switch_off");
}

SpritePtr TriangleDown(int width, int height) {
  TexturePtr texture = Smooth(width, height);
  const float half = float(width) * 0.5f;
  const float h = float(height);
  // The length of a slanted side. Dividing by it turns the products below into distances in
  // pixels, which Coverage needs for an edge one pixel soft.
  const float edge = std::hypot(half, h);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float px = float(x) + 0.5f - half;
      const float py = float(y) + 0.5f;
      // Distance outside the two slanted sides (the tip is at (0, 0)).
      const float side = (std::abs(px) * h - py * half) / edge;
      // The flat side is the top row's edge, since y grows upward and the tip is at the bottom.
      // Taking the larger of the two distances keeps only points inside all three sides.
      const float top = py - h;
      texture->SetPixel(x, y, Color::White().WithAlpha(Coverage(std::max(side, top))));
    }
  }
  return Finish(std::move(texture), "triangle");
}

SpritePtr TriangleRight(int width, int height) {
  TexturePtr texture = Smooth(width, height);
  const float half = float(height) * 0.5f;
  const float w = float(width);
  const float edge = std::hypot(half, w);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Measured leftward from the right edge, so the tip is at zero and the rest follows
      // TriangleDown with the axes exchanged.
      const float px = w - (float(x) + 0.5f);
      const float py = float(y) + 0.5f - half;
      // Distance outside the two slanted sides (the tip is at the right edge).
      const float side = (std::abs(py) * w - px * half) / edge;
      const float back = px - w;
      texture->SetPixel(x, y, Color::White().WithAlpha(Coverage(std::max(side, back))));
    }
  }
  return Finish(std::move(texture), "play");
}

TexturePtr MoreDots(int size) {
  TexturePtr texture = Smooth(size, size);
  // At size 100 the dots have radius 11 and centers at 17, 50 and 83, which leaves 6 pixels free
  // at each end.
  const float r = float(size) * 0.11f;
  const float middle = float(size) * 0.5f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float nearest = float(size);
      for (int i = -1; i <= 1; ++i) {
        const float cx = middle + float(i) * float(size) * 0.33f;
        // The nearest dot alone decides the coverage, so the three are drawn in one pass.
        nearest = std::min(nearest, std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - middle) - r);
      }
      texture->SetPixel(x, y, Color::White().WithAlpha(Coverage(nearest)));
    }
  }
  // This one returns the bare texture and doesn't pass through Finish, so it has to call Apply
  // itself.
  texture->Apply();
  return texture;
}

SpritePtr IconOnDisc(const TexturePtr& icon, int diameter, Color discColor, Color iconColor,
                     float iconShare) {
  TexturePtr texture = Smooth(diameter, diameter);
  const float r = float(diameter) * 0.5f;
  for (int y = 0; y < diameter; ++y) {
    for (int x = 0; x < diameter; ++x) {
      const float d = std::hypot(float(x) + 0.5f - r, float(y) + 0.5f - r);
      texture->SetPixel(x, y, discColor.WithAlpha(discColor.a * Coverage(d - r)));
    }
  }
  // The icon is blended with the pixels already there, so the disc must be drawn first.
  StampIcon(*texture, icon, iconColor, iconShare);
  return Finish(std::move(texture), "icon_disc");
}

SpritePtr IconOnPlate(const TexturePtr& icon, int size, Color plateColor, Color iconColor,
                      float iconShare) {
  TexturePtr texture = Smooth(size, size);
  // The plate fills the square to its corners, with no soft edge, unlike the disc above.
  texture->Fill(plateColor);
  StampIcon(*texture, icon, iconColor, iconShare);
  return Finish(std::move(texture), "icon_plate");
}

}  // namespace tinto::shapes
