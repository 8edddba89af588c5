// Texture masks and turned clips on the software renderer, which has no
// custom blend: the layer is read back and cut or multiplied on the CPU.
#include "platform/sdl/sdl_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/ui/alpha_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/mask.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/sdl/sdl_renderer_parts.h"
#include "platform/sdl/software/pixel_rules.h"

namespace tinto {

using namespace sdl_render;

// The software path: read the layer back, multiply every pixel by the mask's
// alpha under its center (nearest texel, like the GPU's point sampling), turn
// premultiplied color back into plain color and blend that normally.
void SdlRenderer::CompositeCpu(Layer& layer, const ClipRect& region, const Mask& mask,
                               const Node& node) {
  const SDL_Rect rect{region.x, region.y, region.w, region.h};
  readback_.resize(size_t(region.w) * size_t(region.h));
  if (SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_RGBA32, readback_.data(),
                           region.w * 4) != 0) {
    Log::Error("cannot read a mask layer: ", SDL_GetError());
    std::fill(readback_.begin(), readback_.end(), 0u);
  }
  if (node.rect.worldTransform().rotated) {
    CutTurnedOnCpu(region, mask, node);
  } else {
    CutOnCpu(region, mask, node);
  }
  SDL_UpdateTexture(layer.staging, &rect, readback_.data(), region.w * 4);
  SDL_SetTextureBlendMode(layer.staging, SDL_BLENDMODE_BLEND);
}

// An upright texture mask: its quad is snapped to whole pixels like every
// upright quad, so its texels are looked up per column and per row.
void SdlRenderer::CutOnCpu(const ClipRect& region, const Mask& mask, const Node& node) {
  const Texture& maskTexture = *mask.texture;
  const int mw = maskTexture.width();
  const int mh = maskTexture.height();
  const uint32_t* maskPixels = maskTexture.pixels();
  const Rect local = node.rect.rect();
  const WorldTransform& world = node.rect.worldTransform();
  const Vec2 a = ToPixel(world.Apply({local.xMin(), local.yMax()}));
  const Vec2 b = ToPixel(world.Apply({local.xMax(), local.yMin()}));
  const float qx0 = float(Round(a.x));
  const float qy0 = float(Round(a.y));
  const float qw = float(Round(b.x)) - qx0;
  const float qh = float(Round(b.y)) - qy0;
  const Rect& uv = mask.uvRect;
  // Mask column of every pixel column, computed once per frame.
  maskColumns_.resize(size_t(region.w));
  for (int x = 0; x < region.w; ++x) {
    const float s = (float(region.x + x) + 0.5f - qx0) / qw;
    const int texel = int(std::floor((uv.x + s * uv.width) * float(mw)));
    maskColumns_[size_t(x)] = std::clamp(texel, 0, mw - 1);
  }
  for (int y = 0; y < region.h; ++y) {
    const float t = (float(region.y + y) + 0.5f - qy0) / qh;  // from the top
    const int row = std::clamp(int(std::floor((uv.yMax() - t * uv.height) * float(mh))), 0, mh - 1);
    const uint32_t* maskRow = maskPixels + size_t(row) * size_t(mw);
    uint32_t* line = readback_.data() + size_t(y) * size_t(region.w);
    for (int x = 0; x < region.w; ++x) {
      line[x] = MaskedPixel(line[x], maskRow[maskColumns_[size_t(x)]] >> 24);
    }
  }
}

// A turned mask, with or without a texture: every pixel center is taken back
// into the node's local coordinates; outside the rect nothing is left, inside
// it the mask texel under the point decides (a plain clip keeps it all).
void SdlRenderer::CutTurnedOnCpu(const ClipRect& region, const Mask& mask, const Node& node) {
  const Rect local = node.rect.rect();
  const WorldTransform& world = node.rect.worldTransform();
  if (world.Flat() || local.width <= 0.0f || local.height <= 0.0f) {
    std::fill(readback_.begin(), readback_.end(), 0u);
    return;
  }
  const PixelMap map = LocalOfPixels(world, region.x, region.y);
  const bool textured = mask.usesTexture();
  const int mw = textured ? mask.texture->width() : 0;
  const int mh = textured ? mask.texture->height() : 0;
  const uint32_t* maskPixels = textured ? mask.texture->pixels() : nullptr;
  const Rect& uv = mask.uvRect;
  // Mask texel coordinates, affine in the pixel like the local ones.
  const Vec2 perLocal{uv.width / local.width * float(mw), uv.height / local.height * float(mh)};
  const Vec2 texelOrigin =
      (map.origin - local.min()).Scaled(perLocal) + Vec2{uv.x * float(mw), uv.y * float(mh)};
  const Vec2 texelStepX = map.stepX.Scaled(perLocal);
  const Vec2 texelStepY = map.stepY.Scaled(perLocal);
  for (int y = 0; y < region.h; ++y) {
    uint32_t* line = readback_.data() + size_t(y) * size_t(region.w);
    const Vec2 rowStart = map.origin + map.stepY * float(y);
    const Vec2 rowTexel = texelOrigin + texelStepY * float(y);
    for (int x = 0; x < region.w; ++x) {
      uint32_t m = 0;
      if (local.Contains(rowStart + map.stepX * float(x))) {
        m = 255;
        if (textured) {
          const Vec2 t = rowTexel + texelStepX * float(x);
          const int column = std::clamp(int(std::floor(t.x)), 0, mw - 1);
          const int row = std::clamp(int(std::floor(t.y)), 0, mh - 1);
          m = maskPixels[size_t(row) * size_t(mw) + size_t(column)] >> 24;
        }
      }
      line[x] = MaskedPixel(line[x], m);
    }
  }
}

SdlRenderer::PixelMap SdlRenderer::LocalOfPixels(const WorldTransform& world, int x, int y) const {
  auto toLocal = [&](float px, float py) { return world.Invert(box_.PixelToCanvas({px, py})); };
  const float x0 = float(x) + 0.5f;
  const float y0 = float(y) + 0.5f;
  PixelMap map;
  map.origin = toLocal(x0, y0);
  map.stepX = toLocal(x0 + 1.0f, y0) - map.origin;
  map.stepY = toLocal(x0, y0 + 1.0f) - map.origin;
  return map;
}

}  // namespace tinto
