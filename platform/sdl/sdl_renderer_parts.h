// What the renderer's files share: SDL's texture coordinates and colors,
// the renderer's copy of a texture, the custom blends, and the renderer's
// own vertex, mask layer and flattened stack.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "platform/core/color.h"
#include "platform/gfx/texture.h"
#include "platform/sdl/sdl_renderer.h"

namespace tinto {
namespace sdl_render {

// Our textures keep the bottom row first; SDL's copies keep the top row
// first (so plain copies need no flip), and v is turned around on the way.
// The software renderer turns textured rectangles into copies by truncating
// uv * size to whole texels, and 1 - v can land a hair below a texel edge;
// the tiny nudge keeps every edge on its texel and is far below what any
// sampling can see. SDL refuses coordinates outside 0..1.
inline constexpr float kUvNudge = 2e-6f;
inline constexpr float SdlU(float u) { return std::clamp(u + kUvNudge, 0.0f, 1.0f); }
inline constexpr float SdlV(float v) { return std::clamp(1.0f - v + kUvNudge, 0.0f, 1.0f); }

inline SDL_Color ToSdl(Color c) {
  return {Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), Color::ToByte(c.a)};
}

inline int Round(float v) { return int(std::lround(v)); }

// The renderer's copy of one texture.
class SdlTextureData final : public TextureBackendData {
 public:
  SdlTextureData(SDL_Renderer* owner, std::shared_ptr<bool> alive)
      : owner(owner), alive(std::move(alive)) {}
  ~SdlTextureData() override {
    if (texture != nullptr && *alive) SDL_DestroyTexture(texture);
  }

  SDL_Renderer* owner;
  std::shared_ptr<bool> alive;
  SDL_Texture* texture = nullptr;
  uint64_t version = 0;
  FilterMode filter = FilterMode::Point;
  bool opaque = false;  // every pixel's alpha is 255, found while uploading
  bool failed = false;  // the renderer cannot hold it; logged once
};

inline SDL_BlendMode PremultipliedBlend() {
  return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                    SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                    SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// Multiplies what is in the target (all four channels) by the source's alpha.
inline SDL_BlendMode MaskMultiplyBlend() {
  return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA,
                                    SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                    SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

}  // namespace sdl_render

struct SdlRenderer::Vertex {
  float x, y;
  SDL_Color color;
  float u, v;
};

struct SdlRenderer::Layer {
  SDL_Texture* target = nullptr;
  SDL_Texture* staging = nullptr;  // the CPU path's result
  int width = 0;
  int height = 0;
  std::shared_ptr<bool> alive;

  ~Layer() {
    if (!alive || !*alive) return;
    if (target != nullptr) SDL_DestroyTexture(target);
    if (staging != nullptr) SDL_DestroyTexture(staging);
  }
};

// A stack of pictures blended once per texel: which stack (its bottom
// node), what it was made of, and when it was last drawn.
struct SdlRenderer::FlatStack {
  const Node* base = nullptr;
  uint64_t key = 0;
  uint64_t used = 0;
  std::unique_ptr<Texture> texture;
};

}  // namespace tinto
