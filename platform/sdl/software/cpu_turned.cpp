// Turned shapes and turned text on the software renderer, drawn on the CPU
// the way a GPU draws them (see FanOnCpu).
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

// Turned text on the software renderer, glyph by glyph through the CPU (see
// FanOnCpu). A glyph is an upright quad in the text's local units; its
// texture runs along its edges, whichever way round.
void SdlRenderer::DrawTurnedGlyphsOnCpu(const TextGeometry& geometry, const WorldTransform& world,
                                        Color tint) {
  const size_t count = geometry.vertices.size() - geometry.vertices.size() % 6;
  for (size_t i = 0; i < count; i += 6) {
    const TextVertex* glyph = &geometry.vertices[i];
    const TextVertex* low = glyph;
    const TextVertex* high = glyph;
    for (size_t k = 1; k < 6; ++k) {
      const Vec2 p = glyph[k].position;
      if (p.x <= low->position.x && p.y <= low->position.y) low = &glyph[k];
      if (p.x >= high->position.x && p.y >= high->position.y) high = &glyph[k];
    }
    const Rect local{low->position.x, low->position.y, high->position.x - low->position.x,
                     high->position.y - low->position.y};
    const Rect uv{low->uv.x, low->uv.y, high->uv.x - low->uv.x, high->uv.y - low->uv.y};
    const Vec2 corners[4] = {local.min(), {local.xMin(), local.yMax()}, local.max(),
                             {local.xMax(), local.yMin()}};
    FanOnCpu(geometry.atlas.get(), world, local, uv, glyph[0].color * tint, corners, 4);
  }
}


// ---- turned shapes on the CPU

// The software renderer maps a texture onto a triangle through whole-texel
// corners, so a magnified texture on a turned quad shifts its texels by up
// to half a texel (a 2 x 2 texture turns into one color), and it snaps
// triangle corners to half pixels. There, a turned fan (a quad is a fan of
// four) is drawn here the way a GPU does it: every pixel whose center lies
// inside takes the tint, times the texel under that center when there is a
// texture; the pixels reach SDL through a scratch texture copied over 1:1.
// Triangles of the fan share edges, and a pixel center on a shared edge
// belongs to one of them only.
void SdlRenderer::FanOnCpu(const Texture* source, const WorldTransform& world, const Rect& local,
                           const Rect& uv, Color color, const Vec2* localPoints, size_t count) {
  if (count < 3 || world.Flat() || (source != nullptr && source->destroyed()) ||
      local.width == 0.0f || local.height == 0.0f) {
    return;
  }
  turnedPixels_.clear();
  float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
  for (size_t i = 0; i < count; ++i) {
    const Vec2 p = ToPixel(world.Apply(localPoints[i]));
    turnedPixels_.push_back(p);
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  const ClipRect bounds{int(std::floor(minX)), int(std::floor(minY)),
                        int(std::ceil(maxX)) - int(std::floor(minX)),
                        int(std::ceil(maxY)) - int(std::floor(minY))};
  const ClipRect region = Intersect(bounds, clips_.back());
  if (region.empty()) return;
  FlushGeometry();

  int outputWidth = 0;
  int outputHeight = 0;
  SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
  if (turnedTexture_ == nullptr || turnedWidth_ != outputWidth || turnedHeight_ != outputHeight) {
    if (turnedTexture_ != nullptr) SDL_DestroyTexture(turnedTexture_);
    turnedWidth_ = outputWidth;
    turnedHeight_ = outputHeight;
    turnedTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                       SDL_TEXTUREACCESS_STREAMING, outputWidth, outputHeight);
    if (turnedTexture_ == nullptr) {
      Log::Error("cannot create the texture of turned shapes: ", SDL_GetError());
      return;
    }
    SDL_SetTextureBlendMode(turnedTexture_, SDL_BLENDMODE_BLEND);
  }
  turned_.assign(size_t(region.w) * size_t(region.h), 0u);

  // Texel coordinates are affine in pixel coordinates too: local units from
  // the pixel map, then the rect's share of the uv rect.
  const int tw = source != nullptr ? source->width() : 0;
  const int th = source != nullptr ? source->height() : 0;
  const uint32_t* texels = source != nullptr ? source->pixels() : nullptr;
  const bool bilinear = source != nullptr && source->filterMode == FilterMode::Bilinear;
  const PixelMap map = LocalOfPixels(world, region.x, region.y);
  const Vec2 perLocal{uv.width / local.width * float(tw), uv.height / local.height * float(th)};
  const Vec2 texelOrigin =
      (map.origin - local.min()).Scaled(perLocal) + Vec2{uv.x * float(tw), uv.y * float(th)};
  const Vec2 texelStepX = map.stepX.Scaled(perLocal);
  const Vec2 texelStepY = map.stepY.Scaled(perLocal);

  const uint32_t tint[4] = {Color::ToByte(color.r), Color::ToByte(color.g), Color::ToByte(color.b),
                            Color::ToByte(color.a)};
  const uint32_t flat = tint[0] | (tint[1] << 8) | (tint[2] << 16) | (tint[3] << 24);
  const bool untinted = flat == 0xffffffffu;
  auto texelAt = [&](int x, int y) {
    return texels[size_t(std::clamp(y, 0, th - 1)) * size_t(tw) + size_t(std::clamp(x, 0, tw - 1))];
  };
  auto sample = [&](Vec2 t) -> uint32_t {
    if (texels == nullptr) return flat;
    uint32_t texel;
    if (!bilinear) {
      texel = texelAt(int(std::floor(t.x)), int(std::floor(t.y)));
    } else {
      const float fx = t.x - 0.5f;
      const float fy = t.y - 0.5f;
      const int x0 = int(std::floor(fx));
      const int y0 = int(std::floor(fy));
      const float ax = fx - float(x0);
      const float ay = fy - float(y0);
      const uint32_t p00 = texelAt(x0, y0), p10 = texelAt(x0 + 1, y0), p01 = texelAt(x0, y0 + 1),
                     p11 = texelAt(x0 + 1, y0 + 1);
      texel = 0;
      for (int c = 0; c < 32; c += 8) {
        auto ch = [c](uint32_t p) { return float((p >> c) & 0xff); };
        const float low = ch(p00) + (ch(p10) - ch(p00)) * ax;
        const float high = ch(p01) + (ch(p11) - ch(p01)) * ax;
        texel |= uint32_t(std::lround(low + (high - low) * ay)) << c;
      }
    }
    if (untinted) return texel;
    uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
      out |= ((((texel >> (8 * c)) & 0xff) * tint[c] + 127) / 255) << (8 * c);
    }
    return out;
  };

  // An edge of a triangle, worked out from the same end whichever way the
  // triangle runs it, so the two triangles of a shared edge get the same
  // value with opposite signs and no pixel between them is lost to rounding.
  // A pixel center exactly on an edge goes to the triangle that runs the
  // edge one way, never to the one that runs it back.
  struct Edge {
    Vec2 from, delta;
    float sign;
    bool owns;
    float RowPart(float py) const { return delta.x * (py - from.y); }
    bool Covers(float rowPart, float px) const {
      const float e = sign * (rowPart - delta.y * (px - from.x));
      return e > 0.0f || (e == 0.0f && owns);
    }
  };
  auto makeEdge = [](Vec2 from, Vec2 to) {
    const bool forward = from.x < to.x || (from.x == to.x && from.y < to.y);
    const bool owns = to.y > from.y || (to.y == from.y && to.x < from.x);
    if (!forward) std::swap(from, to);
    return Edge{from, to - from, forward ? 1.0f : -1.0f, owns};
  };
  const Vec2 a = turnedPixels_[0];
  for (size_t i = 1; i + 1 < count; ++i) {
    Vec2 b = turnedPixels_[i];
    Vec2 c = turnedPixels_[i + 1];
    const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (area == 0.0f) continue;
    if (area < 0.0f) std::swap(b, c);
    const Edge edges[3] = {makeEdge(a, b), makeEdge(b, c), makeEdge(c, a)};
    const int x0 = std::max(region.x, int(std::floor(std::min({a.x, b.x, c.x}))));
    const int x1 = std::min(region.x + region.w, int(std::ceil(std::max({a.x, b.x, c.x}))));
    const int y0 = std::max(region.y, int(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(region.y + region.h, int(std::ceil(std::max({a.y, b.y, c.y}))));
    for (int y = y0; y < y1; ++y) {
      const float py = float(y) + 0.5f;
      const float rows[3] = {edges[0].RowPart(py), edges[1].RowPart(py), edges[2].RowPart(py)};
      uint32_t* line = turned_.data() + size_t(y - region.y) * size_t(region.w);
      const Vec2 rowTexel = texelOrigin + texelStepY * float(y - region.y);
      for (int x = x0; x < x1; ++x) {
        const float px = float(x) + 0.5f;
        if (!edges[0].Covers(rows[0], px) || !edges[1].Covers(rows[1], px) ||
            !edges[2].Covers(rows[2], px)) {
          continue;
        }
        line[x - region.x] = sample(rowTexel + texelStepX * float(x - region.x));
      }
    }
  }
  const SDL_Rect rect{region.x, region.y, region.w, region.h};
  SDL_UpdateTexture(turnedTexture_, &rect, turned_.data(), region.w * 4);
  SDL_RenderCopy(renderer_, turnedTexture_, &rect, &rect);
  ++stats_.drawCalls;
}

}  // namespace tinto
