// How SDL's software renderer places and blends the pixels of a copy, as
// found by drawing every texel value, alpha, tint and scale through it and
// reading the pixels back (tests/platform/sdl/software holds the renderer to
// them). The renderer's CPU paths make SDL's own pixels with these rules
// where SDL's generic blitters would be slow.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace tinto::sdl_render {

// A pixel of a mask layer (premultiplied) under mask alpha m, as the plain
// color the layer is blended back with.
inline uint32_t MaskedPixel(uint32_t p, uint32_t m) {
  const uint32_t alphaIn = p >> 24;
  if (m == 0 || alphaIn == 0) return 0;
  // An opaque layer pixel is its plain color already; only the mask's
  // alpha is new. Most pixels of a picture take this path.
  if (alphaIn == 255) return (p & 0x00ffffffu) | (m << 24);
  const uint32_t outA = (alphaIn * m + 127) / 255;
  if (outA == 0) return 0;
  // Premultiplied by alphaIn in the layer; the mask's factor only goes
  // into the alpha.
  auto plain = [&](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + alphaIn / 2) / alphaIn); };
  return plain(p & 0xff) | (plain((p >> 8) & 0xff) << 8) | (plain((p >> 16) & 0xff) << 16) |
         (outA << 24);
}


// Where SDL's software renderer puts texels in a scaled copy: pixel x of a
// copy of `count` texels over `pixels` pixels (both counted from the copy's
// first) shows texel (x * step + step / 2) >> 16, step = (count << 16) / pixels,
// in both directions and whatever the blend.
struct TexelStep {
  uint32_t step;
  TexelStep(int count, int pixels) : step((uint32_t(count) << 16) / uint32_t(pixels)) {}
  // Whether every texel gets at least two pixels.
  bool magnified() const { return step <= 0x8000u; }
  int TexelOf(int x) const { return int((uint64_t(x) * step + step / 2) >> 16); }
};

// The first pixel of each texel of a span and, last, the end of the span:
// edges[t] .. edges[t + 1] are texel t's pixels. Only for magnified spans,
// where no texel is skipped.
inline void TexelEdges(int count, int pixels, std::vector<int>& edges) {
  edges.assign(size_t(count) + 1, pixels);
  const TexelStep step(count, pixels);
  int next = 0;
  for (int x = 0; x < pixels && next < count; ++x) {
    const int texel = step.TexelOf(x);
    while (next <= texel && next < count) edges[size_t(next++)] = x;
  }
}

inline uint32_t Mul255(uint32_t a, uint32_t b) { return a * b / 255; }

// What a magnified, blended copy of SDL's software renderer makes of a
// texel (bytes R, G, B, A) over a pixel: the texture's color and alpha
// modulation, the texel's alpha premultiplied, then source over. Opaque
// texels drawn unblended (SDL_BLENDMODE_NONE) come out as their modulated
// color, which is what this gives for an alpha of 255 too. Unscaled copies
// take another path in SDL with other rounding; this is not for them.
inline uint32_t BlendOver(uint32_t texel, uint32_t pixel, SDL_Color mod) {
  uint32_t r = texel & 0xff, g = (texel >> 8) & 0xff, b = (texel >> 16) & 0xff, a = texel >> 24;
  r = Mul255(r, mod.r);
  g = Mul255(g, mod.g);
  b = Mul255(b, mod.b);
  a = Mul255(a, mod.a);
  if (a < 255) {
    r = Mul255(r, a);
    g = Mul255(g, a);
    b = Mul255(b, a);
  }
  const uint32_t keep = 255 - a;
  r += Mul255(keep, pixel & 0xff);
  g += Mul255(keep, (pixel >> 8) & 0xff);
  b += Mul255(keep, (pixel >> 16) & 0xff);
  a += Mul255(keep, pixel >> 24);
  return r | g << 8 | b << 16 | a << 24;
}

}  // namespace tinto::sdl_render
