// Colors as float red, green, blue and alpha from 0 to 1, with the 8-bit
// helpers the screen configuration quotes its colors in.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tinto {

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  // From 8-bit components, as colors are written in the screen configuration.
  static constexpr Color RGBA8(int r8, int g8, int b8, int a8 = 255) {
    return {r8 / 255.0f, g8 / 255.0f, b8 / 255.0f, a8 / 255.0f};
  }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }

  // One channel rounded to 0..255, clamped first.
  static uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  }
  // Packed as bytes R, G, B, A in memory order (little-endian 0xAABBGGRR).
  uint32_t ToRGBA32() const {
    return uint32_t(ToByte(r)) | (uint32_t(ToByte(g)) << 8) | (uint32_t(ToByte(b)) << 16) |
           (uint32_t(ToByte(a)) << 24);
  }
  static constexpr Color FromRGBA32(uint32_t p) {
    return RGBA8(int(p & 0xff), int((p >> 8) & 0xff), int((p >> 16) & 0xff), int(p >> 24));
  }

  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  static constexpr Color Lerp(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
  }
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr bool operator==(const Color&) const = default;
};

// How readable one color is on another: the relative luminance of an sRGB
// color (alpha ignored) and the contrast ratio of two, from 1 (the same) to
// 21 (black on white), as the accessibility guidelines measure them.
inline float RelativeLuminance(Color c) {
  auto linear = [](float v) {
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}
inline float ContrastRatio(Color a, Color b) {
  const float la = RelativeLuminance(a);
  const float lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
// Of two text colors, the one that reads better on the background.
inline Color ReadableOn(Color background, Color dark = Color::Black(), Color light = Color::White()) {
  return ContrastRatio(dark, background) >= ContrastRatio(light, background) ? dark : light;
}

}  // namespace tinto
