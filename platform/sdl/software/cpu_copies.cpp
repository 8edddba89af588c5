// The software renderer's copies made on the CPU: translucent pictures texel
// run by run, scaled copies of point-sampled textures, filtered copies of one
// color and translucent solid rects, and the flattened stacks of pictures.
// Each gives the pixels SDL's own copy would (pixel_rules.h).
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

// A magnified copy of a translucent picture changes only the pixels of
// texels that are not clear, so only those are drawn: each run of equal
// texels in a row as one copy of its first texel over the run's pixels
// (every pixel of the run shows that texel, as in the whole copy), an
// opaque run of an untinted picture as a fill of its color. The pixels of
// each texel are the ones SDL's whole copy gives it (TexelEdges).
bool SdlRenderer::CopyNotClear(SDL_Texture* texture, const Texture& source, const Span& column,
                               const Span& row, SDL_Color color) {
  // Past this many runs the whole copy is cheaper than the calls.
  constexpr int kMaxRuns = 1024;
  if (!TexelStep(column.count, column.pixels).magnified() ||
      !TexelStep(row.count, row.pixels).magnified()) {
    return false;
  }
  const size_t width = size_t(source.width());
  const uint32_t* texels = source.pixels() + size_t(column.first);
  // Rows from the top of the copy; the texture keeps its bottom row first.
  auto line = [&](int s) { return texels + size_t(row.first + row.count - 1 - s) * width; };
  int runs = 0;
  for (int s = 0; s < row.count; ++s) {
    const uint32_t* texel = line(s);
    for (int t = 0; t < column.count;) {
      if ((texel[t] >> 24) == 0) {
        ++t;
        continue;
      }
      int u = t + 1;
      while (u < column.count && texel[u] == texel[t]) ++u;
      if (++runs > kMaxRuns) return false;
      t = u;
    }
  }
  TexelEdges(column.count, column.pixels, columnEdges_);
  TexelEdges(row.count, row.pixels, rowEdges_);
  const bool untinted = color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255;
  const int topRow = source.height() - row.first - row.count;
  for (int s = 0; s < row.count; ++s) {
    const uint32_t* texel = line(s);
    const int y0 = row.pixel + rowEdges_[size_t(s)];
    const int h = rowEdges_[size_t(s) + 1] - rowEdges_[size_t(s)];
    for (int t = 0; t < column.count;) {
      const uint32_t value = texel[t];
      if ((value >> 24) == 0) {
        ++t;
        continue;
      }
      int u = t + 1;
      while (u < column.count && texel[u] == value) ++u;
      const SDL_Rect to{column.pixel + columnEdges_[size_t(t)], y0,
                        columnEdges_[size_t(u)] - columnEdges_[size_t(t)], h};
      if (untinted && (value >> 24) == 255) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, Uint8(value), Uint8(value >> 8), Uint8(value >> 16), 255);
        SDL_RenderFillRect(renderer_, &to);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      } else {
        const SDL_Rect from{column.first + t, topRow + s, 1, 1};
        if (!CopyOnCpu(source, from, to, color, true)) SDL_RenderCopy(renderer_, texture, &from, &to);
      }
      ++stats_.drawCalls;
      t = u;
    }
  }
  ++stats_.sparseCopies;
  return true;
}

// SDL's software renderer makes a scaled copy pixel by pixel through a
// generic blitter; the same copy made here gives the same pixels (the
// texel under each pixel by TexelStep, the blend by BlendOver) but skips a
// clear texel and stores an opaque one. Only for the output surface, only
// for point-sampled textures (SDL filters the others), only for scaled
// copies that lie inside the clip (SDL blends unscaled copies with other
// rounding and cuts clipped ones differently), and only once what SDL was
// given before has been drawn.
bool SdlRenderer::CopyOnCpu(const Texture& source, const SDL_Rect& from, const SDL_Rect& to,
                            SDL_Color mod, bool blend) {
  if (output_ == nullptr || everyPicture_ || layerDepth_ > 0 || source.destroyed() ||
      source.filterMode != FilterMode::Point) {
    return false;
  }
  if (from.w <= 0 || from.h <= 0 || to.w <= 0 || to.h <= 0) return false;
  if (from.w == to.w && from.h == to.h) return false;
  if (from.x < 0 || from.y < 0 || from.x + from.w > source.width() ||
      from.y + from.h > source.height()) {
    return false;
  }
  const ClipRect& clip = clips_.back();
  if (to.x < clip.x || to.y < clip.y || to.x + to.w > clip.x + clip.w ||
      to.y + to.h > clip.y + clip.h || to.x < 0 || to.y < 0 || to.x + to.w > output_->w ||
      to.y + to.h > output_->h) {
    return false;
  }
  FlushGeometry();
  SDL_RenderFlush(renderer_);
  const TexelStep columnStep(from.w, to.w);
  const TexelStep rowStep(from.h, to.h);
  cpuColumns_.resize(size_t(to.w));
  for (int x = 0; x < to.w; ++x) cpuColumns_[size_t(x)] = from.x + columnStep.TexelOf(x);
  const bool untinted = mod.r == 255 && mod.g == 255 && mod.b == 255 && mod.a == 255;
  const size_t width = size_t(source.width());
  const int height = source.height();
  auto* pixels = static_cast<uint8_t*>(output_->pixels);
  for (int y = 0; y < to.h; ++y) {
    // Our rows run bottom first, SDL's top first.
    const int row = height - 1 - (from.y + rowStep.TexelOf(y));
    const uint32_t* texels = source.pixels() + size_t(row) * width;
    uint32_t* out = reinterpret_cast<uint32_t*>(pixels + size_t(to.y + y) * size_t(output_->pitch)) +
                    to.x;
    if (!blend) {
      for (int x = 0; x < to.w; ++x) {
        uint32_t t = texels[cpuColumns_[size_t(x)]];
        if (!untinted) {
          t = Mul255(t & 0xff, mod.r) | Mul255((t >> 8) & 0xff, mod.g) << 8 |
              Mul255((t >> 16) & 0xff, mod.b) << 16 | Mul255(t >> 24, mod.a) << 24;
        }
        out[x] = t;
      }
      continue;
    }
    for (int x = 0; x < to.w; ++x) {
      const uint32_t t = texels[cpuColumns_[size_t(x)]];
      if (untinted) {
        const uint32_t a = t >> 24;
        if (a == 0) continue;
        if (a == 255) {
          out[x] = t;
          continue;
        }
      } else if (Mul255(t >> 24, mod.a) == 0) {
        continue;
      }
      out[x] = BlendOver(t, out[x], mod);
    }
  }
  return true;
}

// SDL's software renderer stretches a filtered copy into a temporary
// surface (interpolating between equal texels gives that texel again) and
// blends the stretch over the target. So texels of one color come out as
// that color blended over every pixel: with the tint opaque, a plain store
// of the tinted color (a fill); tinted and translucent, the blend SDL's
// generic blitter makes (BlendOver). An untinted translucent copy goes
// through SDL's per-pixel alpha blitter, which rounds otherwise; that one,
// and unscaled copies (a plain blit), are left to SDL.
bool SdlRenderer::UniformCopy(const Texture& source, const SDL_Rect& from, const SDL_Rect& to,
                              SDL_Color mod) {
  if (output_ == nullptr || everyPicture_ || layerDepth_ > 0 || source.destroyed() ||
      source.filterMode == FilterMode::Point) {
    return false;
  }
  if (from.w <= 0 || from.h <= 0 || to.w <= 0 || to.h <= 0) return false;
  if (from.w == to.w && from.h == to.h) return false;
  if (from.x < 0 || from.y < 0 || from.x + from.w > source.width() ||
      from.y + from.h > source.height()) {
    return false;
  }
  const size_t width = size_t(source.width());
  const int height = source.height();
  // Our rows run bottom first, SDL's top first.
  const uint32_t texel =
      source.pixels()[size_t(height - 1 - from.y) * width + size_t(from.x)];
  for (int y = 0; y < from.h; ++y) {
    const uint32_t* row = source.pixels() + size_t(height - 1 - (from.y + y)) * width + from.x;
    for (int x = 0; x < from.w; ++x) {
      if (row[x] != texel) return false;
    }
  }
  const uint32_t alpha = Mul255(texel >> 24, mod.a);
  const bool untinted = mod.r == 255 && mod.g == 255 && mod.b == 255 && mod.a == 255;
  if (alpha > 0 && alpha < 255 && untinted) return false;
  ++stats_.uniformCopies;
  // SDL cuts a scaled copy at the clip by moving its source edges, and
  // draws nothing when less than half a texel of the source is left; a copy
  // reaching past the output is stretched whole first and cut afterwards.
  const ClipRect& clip = clips_.back();
  const bool pastOutput =
      to.x < 0 || to.y < 0 || to.x + to.w > output_->w || to.y + to.h > output_->h;
  const int x0 = std::max({to.x, clip.x, 0});
  const int y0 = std::max({to.y, clip.y, 0});
  const int x1 = std::min({to.x + to.w, clip.x + clip.w, output_->w});
  const int y1 = std::min({to.y + to.h, clip.y + clip.h, output_->h});
  if (x0 >= x1 || y0 >= y1 || alpha == 0) return true;
  const double sourceWide = double(from.w) * double(x1 - x0) / double(to.w);
  const double sourceTall = double(from.h) * double(y1 - y0) / double(to.h);
  if (!pastOutput && (std::lround(sourceWide) == 0 || std::lround(sourceTall) == 0)) return true;
  FlushGeometry();
  if (alpha == 255) {
    const uint32_t r = Mul255(texel & 0xff, mod.r);
    const uint32_t g = Mul255((texel >> 8) & 0xff, mod.g);
    const uint32_t b = Mul255((texel >> 16) & 0xff, mod.b);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Uint8(r), Uint8(g), Uint8(b), 255);
    const SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderFillRect(renderer_, &rect);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    ++stats_.drawCalls;
    return true;
  }
  BlendOnCpu({x0, y0, x1 - x0, y1 - y0}, texel, mod);
  return true;
}

// BlendOver of one texel under one tint over every pixel of the region,
// which lies inside the output; its source half is worked out once (the
// tinted, premultiplied color, and what is kept of each channel).
void SdlRenderer::BlendOnCpu(const ClipRect& region, uint32_t texel, SDL_Color mod) {
  SDL_RenderFlush(renderer_);
  const uint32_t over = BlendOver(texel, 0, mod);
  const uint32_t keep = 255 - Mul255(texel >> 24, mod.a);
  std::array<uint8_t, 256> kept;
  for (uint32_t v = 0; v < 256; ++v) kept[v] = uint8_t(Mul255(keep, v));
  auto* pixels = static_cast<uint8_t*>(output_->pixels);
  for (int y = region.y; y < region.y + region.h; ++y) {
    uint32_t* out = reinterpret_cast<uint32_t*>(pixels + size_t(y) * size_t(output_->pitch));
    for (int x = region.x; x < region.x + region.w; ++x) {
      const uint32_t d = out[x];
      out[x] = over + (uint32_t(kept[d & 0xff]) | uint32_t(kept[(d >> 8) & 0xff]) << 8 |
                       uint32_t(kept[(d >> 16) & 0xff]) << 16 | uint32_t(kept[d >> 24]) << 24);
    }
  }
}


Texture* SdlRenderer::FlatTexture(const Node& base, RawImage* const* layers,
                                  const SDL_Color* colors, size_t count) {
  constexpr size_t kMaxStacks = 4;
  uint64_t key = 0xcbf29ce484222325ull;
  auto mix = [&key](uint64_t v) { key = (key ^ v) * 0x100000001b3ull; key ^= key >> 29; };
  mix(count);
  for (size_t k = 0; k < count; ++k) {
    const Texture& t = *layers[k]->texture;
    mix(t.serial());
    mix(t.version());
    mix(uint64_t(uint32_t(t.width())) << 32 | uint32_t(t.height()));
    mix(uint64_t(colors[k].r) | uint64_t(colors[k].g) << 8 | uint64_t(colors[k].b) << 16 |
        uint64_t(colors[k].a) << 24);
  }
  FlatStack* stack = nullptr;
  for (auto& s : stacks_) {
    if (s->base == &base) stack = s.get();
  }
  if (stack == nullptr) {
    if (stacks_.size() < kMaxStacks) {
      stacks_.push_back(std::make_unique<FlatStack>());
      stack = stacks_.back().get();
    } else {
      stack = std::min_element(stacks_.begin(), stacks_.end(),
                               [](const auto& a, const auto& b) { return a->used < b->used; })
                  ->get();
    }
    stack->base = &base;
    stack->key = ~key;
  }
  stack->used = ++stackClock_;
  if (stack->key == key) return stack->texture.get();
  const Texture& bottom = *layers[0]->texture;
  const int w = bottom.width();
  const int h = bottom.height();
  if (stack->texture == nullptr || stack->texture->width() != w || stack->texture->height() != h) {
    stack->texture = std::make_unique<Texture>(w, h);
  }
  uint32_t* out = stack->texture->mutablePixels();
  const size_t n = size_t(w) * size_t(h);
  std::memcpy(out, bottom.pixels(), n * sizeof(uint32_t));
  for (size_t k = 1; k < count; ++k) {
    const uint32_t* texels = layers[k]->texture->pixels();
    const SDL_Color mod = colors[k];
    for (size_t i = 0; i < n; ++i) out[i] = BlendOver(texels[i], out[i], mod);
  }
  stack->texture->Apply();
  stack->key = key;
  return stack->texture.get();
}

}  // namespace tinto
