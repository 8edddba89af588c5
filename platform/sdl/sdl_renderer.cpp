// The SDL renderer of the node tree; see sdl_renderer.h for the rules.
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

// Splits the texels between texel coordinates lo..hi, drawn from pixel p0 to
// p1, into at most three runs whose pixels lie inside [clip0, clip1): the
// whole texels inside, and the cut texels at either end. Texel edges land on
// rounded pixels, so neighbouring runs meet exactly. p1 < p0 draws the texels
// in the other direction (rows, which grow upwards).
int SdlRenderer::TexelSpans(float lo, float hi, float p0, float p1, int clip0, int clip1,
                            Span out[3]) {
  const float perTexel = (p1 - p0) / (hi - lo);
  // Edges far outside the clip only need to stay outside it; clamping keeps
  // a picture zoomed to millions of pixels inside integer range.
  auto edge = [&](float t) {
    const float pixel = p0 + (std::clamp(t, lo, hi) - lo) * perTexel;
    return Round(std::clamp(pixel, float(clip0 - 1), float(clip1 + 1)));
  };
  // Pixel interval of texel i, as [a, b) whichever way the axis runs.
  auto interval = [&](int i, int& a, int& b) {
    a = edge(float(i));
    b = edge(float(i + 1));
    if (a > b) std::swap(a, b);
  };
  const int firstTexel = int(std::floor(lo));
  const int lastTexel = int(std::ceil(hi)) - 1;
  // The texel under the clip's first pixel, found from the inverse mapping
  // and then corrected against the rounded edges.
  auto texelAt = [&](float pixel) {
    const float t = lo + (pixel - p0) / perTexel;
    return std::clamp(int(std::floor(t)), firstTexel, lastTexel);
  };
  int from = std::min(texelAt(float(clip0) + 0.5f), texelAt(float(clip1) - 0.5f));
  int to = std::max(texelAt(float(clip0) + 0.5f), texelAt(float(clip1) - 0.5f));
  from = std::max(firstTexel, from - 1);
  to = std::min(lastTexel, to + 1);

  // Whole texels can only be cut at the two ends, so there are at most three runs.
  int n = 0;
  Span run{0, 0, 0, 0};
  bool open = false;
  for (int i = from; i <= to && n < 3; ++i) {
    int a, b;
    interval(i, a, b);
    const int va = std::max(a, clip0);
    const int vb = std::min(b, clip1);
    if (vb <= va) continue;
    const bool whole = va == a && vb == b && float(i) >= lo && float(i + 1) <= hi;
    if (whole && open) {
      const int start = std::min(run.pixel, va);
      const int end = std::max(run.pixel + run.pixels, vb);
      run.count += 1;
      run.pixel = start;
      run.pixels = end - start;
      continue;
    }
    if (open) {
      out[n++] = run;
      open = false;
      if (n == 3) break;
    }
    if (whole) {
      run = {i, 1, va, vb - va};
      open = true;
    } else {
      out[n++] = {i, 1, va, vb - va};
    }
  }
  if (open && n < 3) out[n++] = run;
  return n;
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), alive_(std::make_shared<bool>(true)) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    maxTextureWidth_ = info.max_texture_width;
    maxTextureHeight_ = info.max_texture_height;
    cpuTurned_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  }
  // The custom blends are a capability of the renderer; try them on a tiny
  // target to find out.
  SDL_Texture* probe =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 1, 1);
  if (probe != nullptr) {
    gpuMasksAvailable_ = SDL_SetTextureBlendMode(probe, PremultipliedBlend()) == 0 &&
                         SDL_SetTextureBlendMode(probe, MaskMultiplyBlend()) == 0;
    SDL_DestroyTexture(probe);
  }
  gpuMasks_ = gpuMasksAvailable_;
  Log::Debug("texture masks: ", gpuMasks_ ? "custom blend" : "composited on the CPU");
  SDL_ClearError();
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* output) : SdlRenderer(renderer) {
  if (cpuTurned_ && output != nullptr && output->format->format == SDL_PIXELFORMAT_RGBA32 &&
      !SDL_MUSTLOCK(output)) {
    output_ = output;
  }
}

SdlRenderer::~SdlRenderer() {
  layers_.clear();
  stacks_.clear();
  if (turnedTexture_ != nullptr) SDL_DestroyTexture(turnedTexture_);
  // Texture copies still held by live textures must not touch the renderer's
  // textures once the renderer is gone; SDL frees them with the renderer.
  *alive_ = false;
}

void SdlRenderer::ForceCpuMasks(bool force) {
  gpuMasks_ = gpuMasksAvailable_ && !force;
  Invalidate();
}

SDL_Texture* SdlRenderer::Prepare(Texture& texture) {
  if (texture.destroyed() || texture.width() <= 0 || texture.height() <= 0) return nullptr;
  auto* data = dynamic_cast<SdlTextureData*>(texture.backendData.get());
  if (data == nullptr || data->owner != renderer_ || data->alive != alive_) {
    auto fresh = std::make_unique<SdlTextureData>(renderer_, alive_);
    data = fresh.get();
    texture.backendData = std::move(fresh);
    const bool fits = (maxTextureWidth_ <= 0 || texture.width() <= maxTextureWidth_) &&
                      (maxTextureHeight_ <= 0 || texture.height() <= maxTextureHeight_);
    if (fits) {
      data->texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                        SDL_TEXTUREACCESS_STREAMING, texture.width(),
                                        texture.height());
    }
    if (data->texture == nullptr) {
      data->failed = true;
      Log::Error("cannot draw a ", texture.width(), " x ", texture.height(), " texture: ",
                 fits ? SDL_GetError() : "larger than the renderer allows");
      return nullptr;
    }
    SDL_SetTextureBlendMode(data->texture, SDL_BLENDMODE_BLEND);
    data->filter = texture.filterMode;
    SDL_SetTextureScaleMode(data->texture, texture.filterMode == FilterMode::Point
                                               ? SDL_ScaleModeNearest
                                               : SDL_ScaleModeLinear);
  }
  if (data->failed) return nullptr;
  if (data->filter != texture.filterMode) {
    data->filter = texture.filterMode;
    SDL_SetTextureScaleMode(data->texture, texture.filterMode == FilterMode::Point
                                               ? SDL_ScaleModeNearest
                                               : SDL_ScaleModeLinear);
  }
  if (data->version != texture.version()) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(data->texture, nullptr, &pixels, &pitch) != 0) {
      Log::Error("cannot upload a texture: ", SDL_GetError());
      return data->texture;
    }
    const int w = texture.width();
    const int h = texture.height();
    const uint32_t* source = texture.pixels();
    uint32_t alphaAll = 0xff000000u;
    for (int row = 0; row < h; ++row) {
      const uint32_t* line = source + size_t(h - 1 - row) * size_t(w);
      std::memcpy(static_cast<uint8_t*>(pixels) + size_t(pitch) * size_t(row), line,
                  size_t(w) * 4);
      for (int x = 0; x < w; ++x) alphaAll &= line[x];
    }
    data->opaque = alphaAll == 0xff000000u;
    SDL_UnlockTexture(data->texture);
    data->version = texture.version();
    ++stats_.uploads;
  }
  return data->texture;
}

// ---- frame and tree

bool SdlRenderer::DrawFrame(Node& root, const Letterbox& box) {
  stats_ = RenderStats{};
  box_ = box;
  box_.CanvasPixelRect(canvas_.x, canvas_.y, canvas_.w, canvas_.h);
  // An idle screen draws nothing: the tree is read for what it would draw
  // (a walk without a single SDL call, a fraction of a millisecond) and a
  // frame that would draw exactly the last one leaves the output as it is.
  // What a screen over the whole canvas hides (the game under the start
  // panel) is neither read nor drawn, so it changes nothing either.
  signature_ = 0xcbf29ce484222325ull;
  Mix(box.scale);
  Mix(Vec2{box.offsetX, box.offsetY});
  Mix(Vec2{box.canvasWidth, box.canvasHeight});
  Mix(uint64_t(uint32_t(box.outputWidth)) << 32 | uint32_t(box.outputHeight));
  Mix(canvasColor);
  Mix(uint64_t(gpuMasks_));
  frameSignature_ = signature_;
  cover_ = nullptr;
  Sign(root, 1.0f, false);
  if (haveFrame_ && signature_ == drawnSignature_) return false;
  drawnSignature_ = signature_;
  haveFrame_ = true;
  stats_.drawn = true;
  layerDepth_ = 0;
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  const SDL_Color bar = ToSdl(kLetterboxBarColor);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, bar.r, bar.g, bar.b, 255);
  SDL_RenderClear(renderer_);

  const ClipRect canvas = canvas_;
  const SDL_Color background = ToSdl(canvasColor);
  SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, background.a);
  const SDL_Rect canvasRect{canvas.x, canvas.y, canvas.w, canvas.h};
  SDL_RenderFillRect(renderer_, &canvasRect);
  ++stats_.drawCalls;
  // Solid geometry blends with the draw blend mode.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

  clips_.clear();
  clips_.push_back(canvas);
  ApplyClip();
  root.rect.RefreshFromParent();
  beforeCover_ = cover_ != nullptr;
  DrawNode(root, 1.0f);
  FlushGeometry();
  SDL_RenderSetClipRect(renderer_, nullptr);
  return true;
}

bool SdlRenderer::CoversCanvas(const Node& node, float alpha) const {
  const WorldTransform& world = node.rect.worldTransform();
  if (world.rotated || canvas_.empty()) return false;
  for (const auto& component : node.components()) {
    if (!component->enabled() || component->destroyed()) continue;
    const auto* image = dynamic_cast<const Image*>(component.get());
    if (image == nullptr || image->sprite != nullptr || image->type == Image::Type::Filled) continue;
    Color color = image->drawColor();
    color.a *= alpha;
    if (ToSdl(color).a != 255) continue;
    // The whole pixels its fill writes (see Quad).
    const Rect local = node.rect.rect();
    const Vec2 a = ToPixel(world.Apply({local.xMin(), local.yMax()}));
    const Vec2 b = ToPixel(world.Apply({local.xMax(), local.yMin()}));
    const int x0 = std::min(Round(a.x), Round(b.x));
    const int x1 = std::max(Round(a.x), Round(b.x));
    const int y0 = std::min(Round(a.y), Round(b.y));
    const int y1 = std::max(Round(a.y), Round(b.y));
    if (x0 <= canvas_.x && y0 <= canvas_.y && x1 >= canvas_.x + canvas_.w &&
        y1 >= canvas_.y + canvas_.h) {
      return true;
    }
  }
  return false;
}

bool SdlRenderer::LeadsToCover(const Node& node) const {
  for (const Node* n = cover_ != nullptr ? cover_->parent() : nullptr; n != nullptr; n = n->parent()) {
    if (n == &node) return true;
  }
  return false;
}

void SdlRenderer::Mix(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  Mix(uint64_t(bits));
}

// A texture by identity and content: its serial tells it from a later
// texture at the same address, its version from its own earlier pixels.
void SdlRenderer::Mix(const Texture* texture) {
  if (texture == nullptr) {
    Mix(uint64_t(0));
    return;
  }
  Mix(texture->serial());
  Mix(texture->version());
  Mix(uint64_t(texture->destroyed()));
  Mix(uint64_t(texture->filterMode));
}

// The same walk as DrawNode, reading the same inputs and drawing nothing.
// Whatever DrawNode and the draw calls below it read must be folded in
// here, or a change of it would not be drawn.
void SdlRenderer::Sign(Node& node, float alpha, bool masked) {
  Mix(uint64_t(reinterpret_cast<uintptr_t>(&node)));
  if (!node.activeSelf() || node.destroyed()) return;
  node.rect.RefreshFromParent();
  bool solid = false;
  SignOwn(node, alpha, masked, solid);
  if (solid && !masked && alpha == 1.0f && CoversCanvas(node, alpha)) {
    // Everything signed so far lies under this node. What drawing reads of
    // its ancestors (their alpha, all 1, and no clip) is the same for every
    // cover, so nothing of them needs keeping.
    signature_ = frameSignature_;
    cover_ = &node;
    Mix(uint64_t(reinterpret_cast<uintptr_t>(&node)));
    float ownAlpha = 1.0f;
    bool ownMask = false;
    SignOwn(node, ownAlpha, ownMask, solid);
  }
  for (const auto& child : node.children()) Sign(*child, alpha, masked);
}

void SdlRenderer::SignOwn(Node& node, float& alpha, bool& masked, bool& solid) {
  const WorldTransform& world = node.rect.worldTransform();
  Mix(world.position);
  Mix(world.scale);
  Mix(world.rotation);
  Mix(uint64_t(world.rotated));
  Mix(world.axisX);
  Mix(world.axisY);
  Mix(node.rect.rect());
  for (const auto& component : node.components()) {
    if (!component->enabled() || component->destroyed()) continue;
    Component* c = component.get();
    Mix(uint64_t(reinterpret_cast<uintptr_t>(c)));
    if (auto* graphic = dynamic_cast<Graphic*>(c)) Mix(graphic->drawColor());
    if (auto* image = dynamic_cast<Image*>(c)) {
      const Sprite* sprite = image->sprite.get();
      Mix(uint64_t(reinterpret_cast<uintptr_t>(sprite)));
      if (sprite == nullptr) solid = true;
      if (sprite != nullptr) {
        Mix(sprite->texture.get());
        Mix(sprite->rect);
        Mix(Rect{sprite->border.left, sprite->border.bottom, sprite->border.right,
                 sprite->border.top});
        Mix(sprite->borderScale);
      }
      Mix(uint64_t(image->type) | uint64_t(image->fillMethod) << 8 |
          uint64_t(image->fillOrigin) << 16 | uint64_t(image->fillClockwise) << 24 |
          uint64_t(image->preserveAspect) << 25);
      Mix(image->fillAmount);
    } else if (auto* raw = dynamic_cast<RawImage*>(c)) {
      Mix(raw->texture.get());
      Mix(raw->uvRect);
    } else if (auto* text = dynamic_cast<Text*>(c)) {
      // Laid out now if its inputs changed, as drawing would.
      const TextGeometry& geometry = text->geometry();
      Mix(text->geometryVersion());
      Mix(uint64_t(geometry.vertices.size()));
      Mix(geometry.atlas.get());
    } else if (auto* mask = dynamic_cast<Mask*>(c)) {
      masked = true;
      Mix(mask->usesTexture() ? mask->texture.get() : nullptr);
      Mix(mask->uvRect);
      Mix(uint64_t(mask->showMaskGraphic));
    } else if (auto* group = dynamic_cast<AlphaGroup*>(c)) {
      alpha *= group->alpha;
      Mix(group->alpha);
    }
  }
}

void SdlRenderer::DrawNode(Node& node, float alpha) {
  if (!node.activeSelf() || node.destroyed()) return;
  if (beforeCover_) {
    // Under the cover: only the way down to it is walked, drawing nothing.
    if (&node == cover_) {
      beforeCover_ = false;
    } else if (!LeadsToCover(node)) {
      return;
    }
  }
  node.rect.RefreshFromParent();
  Mask* mask = nullptr;
  for (const auto& component : node.components()) {
    if (!component->enabled() || component->destroyed()) continue;
    if (auto* group = dynamic_cast<AlphaGroup*>(component.get())) alpha *= group->alpha;
    if (auto* m = dynamic_cast<Mask*>(component.get())) mask = m;
  }
  if (alpha <= 0.0f) return;
  // A clip rect of SDL's stays upright, so a turned rectangular clip is cut
  // like a texture mask, through a layer.
  if (mask != nullptr && (mask->usesTexture() || node.rect.worldTransform().rotated)) {
    DrawMasked(node, *mask, alpha);
    return;
  }
  if (mask != nullptr) {
    const ClipRect inner = Intersect(PixelBounds(node), clips_.back());
    if (inner.empty()) return;
    PushClip(inner);
  }
  if ((mask == nullptr || mask->showMaskGraphic) && !beforeCover_) DrawGraphics(node, alpha);
  DrawChildren(node, alpha);
  if (mask != nullptr) PopClip();
}

void SdlRenderer::DrawChildren(Node& node, float alpha) {
  const auto& children = node.children();
  for (size_t i = 0; i < children.size(); ++i) {
    if (cpuTurned_ && !everyPicture_ && !beforeCover_) {
      const size_t drawn = DrawStack(children, i, alpha);
      if (drawn > 0) {
        i += drawn - 1;
        continue;
      }
    }
    DrawNode(*children[i], alpha);
  }
}

void SdlRenderer::DrawGraphics(Node& node, float alpha) {
  for (const auto& component : node.components()) {
    if (!component->enabled() || component->destroyed()) continue;
    Component* c = component.get();
    if (auto* image = dynamic_cast<Image*>(c)) {
      DrawImage(*image, node, alpha);
    } else if (auto* raw = dynamic_cast<RawImage*>(c)) {
      DrawRawImage(*raw, node, alpha);
    } else if (auto* text = dynamic_cast<Text*>(c)) {
      DrawText(*text, node, alpha);
    }
  }
}

SdlRenderer::ClipRect SdlRenderer::Intersect(const ClipRect& a, const ClipRect& b) {
  const int x0 = std::max(a.x, b.x);
  const int y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w);
  const int y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

SdlRenderer::ClipRect SdlRenderer::PixelBounds(const Node& node) const {
  const Rect world = node.rect.WorldRect();
  const Vec2 a = ToPixel({world.xMin(), world.yMax()});
  const Vec2 b = ToPixel({world.xMax(), world.yMin()});
  const int x0 = Round(std::min(a.x, b.x));
  const int x1 = Round(std::max(a.x, b.x));
  const int y0 = Round(std::min(a.y, b.y));
  const int y1 = Round(std::max(a.y, b.y));
  return {x0, y0, x1 - x0, y1 - y0};
}

void SdlRenderer::PushClip(const ClipRect& clip) {
  FlushGeometry();
  clips_.push_back(clip);
  ApplyClip();
}

void SdlRenderer::PopClip() {
  FlushGeometry();
  clips_.pop_back();
  ApplyClip();
}

void SdlRenderer::ApplyClip() {
  const ClipRect& c = clips_.back();
  const SDL_Rect rect{c.x, c.y, std::max(0, c.w), std::max(0, c.h)};
  SDL_RenderSetClipRect(renderer_, &rect);
}

// ---- geometry

void SdlRenderer::Quad(SDL_Texture* texture, const Texture* source, Vec2 topLeft,
                       Vec2 bottomRight, Rect uv, Color color) {
  // Whole pixels, so neighbouring quads meet without a seam or an overlap.
  float x0 = float(Round(topLeft.x));
  float y0 = float(Round(topLeft.y));
  float x1 = float(Round(bottomRight.x));
  float y1 = float(Round(bottomRight.y));
  if (x0 == x1 || y0 == y1 || color.a <= 0.0f) return;
  // A mirrored quad keeps its corners in order and runs its texture
  // backwards instead; the software renderer only flips by the texture.
  float u0 = uv.xMin();
  float u1 = uv.xMax();
  float vTop = uv.yMax();
  float vBottom = uv.yMin();
  if (x0 > x1) {
    std::swap(x0, x1);
    std::swap(u0, u1);
  }
  if (y0 > y1) {
    std::swap(y0, y1);
    std::swap(vTop, vBottom);
  }
  const ClipRect& clip = clips_.back();
  if (x1 <= float(clip.x) || x0 >= float(clip.x + clip.w) || y1 <= float(clip.y) ||
      y0 >= float(clip.y + clip.h)) {
    return;
  }
  const SDL_Color c = ToSdl(color);
  if (texture != nullptr && TexelCopy(texture, source, x0, y0, x1, y1, u0, u1, vTop, vBottom, c)) {
    return;
  }
  if (texture == nullptr && c.a == 255) {
    // An opaque solid rect is a fill: the software renderer's triangles
    // test every pixel of their box, a fill writes whole rows, and both
    // cover the same whole pixels with the same color.
    FlushGeometry();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    const SDL_Rect rect{int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
    SDL_RenderFillRect(renderer_, &rect);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    ++stats_.drawCalls;
    return;
  }
  if (texture == nullptr && output_ != nullptr && !everyPicture_ && layerDepth_ == 0) {
    // A translucent solid rect (a popup's backdrop, a dimmed band): SDL's
    // software renderer fills each triangle into a temporary surface and
    // blends that over, with BlendOver's rounding; blended here in place.
    const ClipRect& clip = clips_.back();
    const int left = std::max({int(x0), clip.x, 0});
    const int top = std::max({int(y0), clip.y, 0});
    const int right = std::min({int(x1), clip.x + clip.w, output_->w});
    const int bottom = std::min({int(y1), clip.y + clip.h, output_->h});
    if (left < right && top < bottom) {
      FlushGeometry();
      BlendOnCpu({left, top, right - left, bottom - top},
                 uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16 | 0xff000000u,
                 SDL_Color{255, 255, 255, c.a});
      ++stats_.solidBlends;
    }
    return;
  }
  if (texture != batchTexture_) FlushGeometry();
  batchTexture_ = texture;
  const int base = int(vertices_.size());
  vertices_.push_back({x0, y0, c, SdlU(u0), SdlV(vTop)});
  vertices_.push_back({x1, y0, c, SdlU(u1), SdlV(vTop)});
  vertices_.push_back({x1, y1, c, SdlU(u1), SdlV(vBottom)});
  vertices_.push_back({x0, y1, c, SdlU(u0), SdlV(vBottom)});
  for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

// A turned quad: the local rect's corners through the world transform, not
// snapped to whole pixels (a spinning image would wobble), drawn as two
// triangles; uv is in the texture's own convention (v up).
void SdlRenderer::TurnedQuad(SDL_Texture* texture, const Texture* source, const WorldTransform& world,
                             const Rect& local, Rect uv, Color color) {
  if (color.a <= 0.0f || local.width == 0.0f || local.height == 0.0f) return;
  if (cpuTurned_ && (texture == nullptr || source != nullptr)) {
    const Vec2 points[4] = {local.min(), {local.xMin(), local.yMax()}, local.max(),
                            {local.xMax(), local.yMin()}};
    FanOnCpu(texture != nullptr ? source : nullptr, world, local, uv, color, points, 4);
    return;
  }
  const Vec2 corners[4] = {ToPixel(world.Apply({local.xMin(), local.yMin()})),
                           ToPixel(world.Apply({local.xMin(), local.yMax()})),
                           ToPixel(world.Apply({local.xMax(), local.yMax()})),
                           ToPixel(world.Apply({local.xMax(), local.yMin()}))};
  const ClipRect& clip = clips_.back();
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const Vec2& p : corners) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  if (maxX <= float(clip.x) || minX >= float(clip.x + clip.w) || maxY <= float(clip.y) ||
      minY >= float(clip.y + clip.h)) {
    return;
  }
  if (texture != batchTexture_) FlushGeometry();
  batchTexture_ = texture;
  const SDL_Color c = ToSdl(color);
  const float us[4] = {uv.xMin(), uv.xMin(), uv.xMax(), uv.xMax()};
  const float vs[4] = {uv.yMin(), uv.yMax(), uv.yMax(), uv.yMin()};
  const int base = int(vertices_.size());
  for (int i = 0; i < 4; ++i) {
    vertices_.push_back({corners[i].x, corners[i].y, c, SdlU(us[i]), SdlV(vs[i])});
  }
  for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

// A quad whose texture edges fall on whole texels is a plain copy between
// integer rectangles, exact on every renderer; a texture running backwards
// is a flipped copy. Returns false for anything else.
bool SdlRenderer::TexelCopy(SDL_Texture* texture, const Texture* source, float x0, float y0,
                            float x1, float y1, float u0, float u1, float vTop, float vBottom,
                            SDL_Color color) {
  int w = 0;
  int h = 0;
  if (SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0) return false;
  const float texels[4] = {u0 * float(w), u1 * float(w), vTop * float(h), vBottom * float(h)};
  int whole[4];
  for (int i = 0; i < 4; ++i) {
    whole[i] = Round(texels[i]);
    if (std::abs(texels[i] - float(whole[i])) > 1e-3f) return false;
  }
  if (whole[0] == whole[1] || whole[2] == whole[3]) return false;
  FlushGeometry();
  int flip = SDL_FLIP_NONE;
  if (whole[0] > whole[1]) flip |= SDL_FLIP_HORIZONTAL;
  if (whole[2] < whole[3]) flip |= SDL_FLIP_VERTICAL;
  // SDL's copy keeps the top row first.
  const SDL_Rect from{std::min(whole[0], whole[1]), h - std::max(whole[2], whole[3]),
                      std::abs(whole[1] - whole[0]), std::abs(whole[2] - whole[3])};
  const SDL_Rect to{int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
  if (flip == SDL_FLIP_NONE && source != nullptr && source->width() == w &&
      source->height() == h &&
      (CopyOnCpu(*source, from, to, color, true) || UniformCopy(*source, from, to, color))) {
    return true;
  }
  SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(texture, color.a);
  if (flip == SDL_FLIP_NONE) {
    SDL_RenderCopy(renderer_, texture, &from, &to);
  } else {
    SDL_RenderCopyEx(renderer_, texture, &from, &to, 0.0, nullptr, SDL_RendererFlip(flip));
  }
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  ++stats_.drawCalls;
  return true;
}

void SdlRenderer::FlushGeometry() {
  if (vertices_.empty()) return;
  const Vertex* v = vertices_.data();
  SDL_RenderGeometryRaw(renderer_, batchTexture_, &v->x, sizeof(Vertex), &v->color,
                        sizeof(Vertex), &v->u, sizeof(Vertex), int(vertices_.size()),
                        indices_.empty() ? nullptr : indices_.data(), int(indices_.size()), 4);
  ++stats_.drawCalls;
  stats_.vertices += int64_t(vertices_.size());
  vertices_.clear();
  indices_.clear();
}

void SdlRenderer::Fan(SDL_Texture* texture, const Texture* source,
                      const std::vector<Vec2>& localPoints, const Rect& localRect, const Rect& uv,
                      Node& node, Color color) {
  if (localPoints.size() < 3 || color.a <= 0.0f) return;
  const WorldTransform& world = node.rect.worldTransform();
  if (world.rotated && cpuTurned_ && (texture == nullptr || source != nullptr)) {
    FanOnCpu(texture != nullptr ? source : nullptr, world, localRect, uv, color,
             localPoints.data(), localPoints.size());
    return;
  }
  FlushGeometry();
  batchTexture_ = texture;
  const SDL_Color c = ToSdl(color);
  const int base = int(vertices_.size());
  for (const Vec2& p : localPoints) {
    // Whole pixels, like quads, so a full fan covers exactly what its quad
    // would; a turned fan stays unsnapped, like a turned quad.
    const Vec2 exact = ToPixel(world.Apply(p));
    const Vec2 pixel = world.rotated ? exact : Vec2{float(Round(exact.x)), float(Round(exact.y))};
    const float s = localRect.width != 0.0f ? (p.x - localRect.x) / localRect.width : 0.0f;
    const float t = localRect.height != 0.0f ? (p.y - localRect.y) / localRect.height : 0.0f;
    vertices_.push_back({pixel.x, pixel.y, c, SdlU(uv.x + s * uv.width), SdlV(uv.y + t * uv.height)});
  }
  for (int i = 1; i + 1 < int(localPoints.size()); ++i) {
    indices_.push_back(base);
    indices_.push_back(base + i);
    indices_.push_back(base + i + 1);
  }
  FlushGeometry();
}

// ---- images

void SdlRenderer::DrawImage(Image& image, Node& node, float alpha) {
  Color color = image.drawColor();
  color.a *= alpha;
  if (color.a <= 0.0f) return;
  SDL_Texture* texture = nullptr;
  Rect uv{0, 0, 1, 1};
  Vec2 spritePixels{0, 0};
  const Sprite* sprite = image.sprite.get();
  if (sprite != nullptr && sprite->texture != nullptr) {
    texture = Prepare(*sprite->texture);
    if (texture == nullptr) return;  // destroyed or undrawable: show nothing rather than a box
    uv = sprite->UvRect();
    spritePixels = sprite->PixelRect().size();
  }
  Rect local = node.rect.rect();
  if (image.preserveAspect && spritePixels.x > 0 && spritePixels.y > 0 && local.width > 0 &&
      local.height > 0) {
    const float aspect = spritePixels.x / spritePixels.y;
    if (local.width / local.height > aspect) {
      const float w = local.height * aspect;
      local = {local.x + (local.width - w) * 0.5f, local.y, w, local.height};
    } else {
      const float h = local.width / aspect;
      local = {local.x, local.y + (local.height - h) * 0.5f, local.width, h};
    }
  }
  if (image.type == Image::Type::Sliced && sprite != nullptr && !sprite->border.empty()) {
    DrawSliced(texture, *sprite, local, node, color);
    return;
  }
  if (image.type == Image::Type::Filled) {
    DrawFilled(texture, image, local, uv, node, color);
    return;
  }
  const Texture* source = sprite != nullptr ? sprite->texture.get() : nullptr;
  LocalQuad(texture, source, node.rect.worldTransform(), local, uv, color);
}

void SdlRenderer::LocalQuad(SDL_Texture* texture, const Texture* source, const WorldTransform& world,
                            const Rect& local, Rect uv, Color color) {
  if (world.rotated) {
    TurnedQuad(texture, source, world, local, uv, color);
    return;
  }
  Quad(texture, source, ToPixel(world.Apply({local.xMin(), local.yMax()})),
       ToPixel(world.Apply({local.xMax(), local.yMin()})), uv, color);
}

// Nine quads: the corners keep their pixel size, the edges stretch one way
// and the middle both. A rect smaller than the borders shrinks them evenly.
void SdlRenderer::DrawSliced(SDL_Texture* texture, const Sprite& sprite, const Rect& local,
                             Node& node, Color color) {
  const Rect pixels = sprite.PixelRect();
  const Rect uv = sprite.UvRect();
  const SpriteBorder& b = sprite.border;
  const float texW = pixels.width / std::max(uv.width, 1e-6f);
  const float texH = pixels.height / std::max(uv.height, 1e-6f);
  float left = b.left * sprite.borderScale;
  float right = b.right * sprite.borderScale;
  float bottom = b.bottom * sprite.borderScale;
  float top = b.top * sprite.borderScale;
  if (left + right > local.width && left + right > 0) {
    const float k = local.width / (left + right);
    left *= k;
    right *= k;
  }
  if (bottom + top > local.height && bottom + top > 0) {
    const float k = local.height / (bottom + top);
    bottom *= k;
    top *= k;
  }
  const float xs[4] = {local.xMin(), local.xMin() + left, local.xMax() - right, local.xMax()};
  const float ys[4] = {local.yMin(), local.yMin() + bottom, local.yMax() - top, local.yMax()};
  const float us[4] = {uv.xMin(), uv.xMin() + b.left / texW, uv.xMax() - b.right / texW,
                       uv.xMax()};
  const float vs[4] = {uv.yMin(), uv.yMin() + b.bottom / texH, uv.yMax() - b.top / texH,
                       uv.yMax()};
  const WorldTransform& world = node.rect.worldTransform();
  if (world.rotated) {
    for (int j = 0; j < 3; ++j) {
      for (int i = 0; i < 3; ++i) {
        TurnedQuad(texture, sprite.texture.get(), world,
                   Rect{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                   Rect{us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, color);
      }
    }
    return;
  }
  float px[4];
  float py[4];
  for (int i = 0; i < 4; ++i) {
    px[i] = ToPixel(world.Apply({xs[i], 0})).x;
    py[i] = ToPixel(world.Apply({0, ys[i]})).y;
  }
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      Quad(texture, sprite.texture.get(), {px[i], py[j + 1]}, {px[i + 1], py[j]},
           Rect{us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, color);
    }
  }
}

// Horizontal and vertical fills crop the quad and its texture together; the
// radial fill is a fan from the center along the rect's edge.
void SdlRenderer::DrawFilled(SDL_Texture* texture, const Image& image, Rect local, Rect uv,
                             Node& node, Color color) {
  const Texture* source = image.sprite ? image.sprite->texture.get() : nullptr;
  const float amount = image.clampedFillAmount();
  if (amount <= 0.0f) return;
  const WorldTransform& world = node.rect.worldTransform();
  if (image.fillMethod != Image::FillMethod::Radial360) {
    Rect part = local;
    Rect partUv = uv;
    if (image.fillMethod == Image::FillMethod::Horizontal) {
      part.width *= amount;
      partUv.width *= amount;
      if (image.fillOrigin == Image::FillOrigin::Right) {
        part.x = local.xMax() - part.width;
        partUv.x = uv.xMax() - partUv.width;
      }
    } else {
      part.height *= amount;
      partUv.height *= amount;
      if (image.fillOrigin == Image::FillOrigin::Top) {
        part.y = local.yMax() - part.height;
        partUv.y = uv.yMax() - partUv.height;
      }
    }
    LocalQuad(texture, source, world, part, partUv, color);
    return;
  }
  if (amount >= 1.0f) {
    LocalQuad(texture, source, world, local, uv, color);
    return;
  }
  // The sweep runs in the rect's unit square, so an eighth of a turn reaches
  // a corner whatever the rect's shape.
  float start = 0.0f;
  switch (image.fillOrigin) {
    case Image::FillOrigin::Right: start = 0.0f; break;
    case Image::FillOrigin::Top: start = 0.5f * float(M_PI); break;
    case Image::FillOrigin::Left: start = float(M_PI); break;
    case Image::FillOrigin::Bottom: start = 1.5f * float(M_PI); break;
  }
  const float direction = image.fillClockwise ? -1.0f : 1.0f;
  const float sweep = amount * 2.0f * float(M_PI);
  const Vec2 center = local.center();
  auto boundary = [&](float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float k = 1.0f / std::max(std::abs(c), std::abs(s));
    return Vec2{center.x + c * k * local.width * 0.5f, center.y + s * k * local.height * 0.5f};
  };
  // Corners sit at odd multiples of 45 degrees, a quarter turn apart; each
  // one the sweep passes is a vertex.
  const float quarter = 0.5f * float(M_PI);
  float firstCorner = 2.0f * float(M_PI);
  for (int k = 0; k < 4; ++k) {
    const float corner = 0.5f * quarter + float(k) * quarter;
    float along = std::fmod(direction * (corner - start), 2.0f * float(M_PI));
    if (along < 0.0f) along += 2.0f * float(M_PI);
    if (along > 0.0f) firstCorner = std::min(firstCorner, along);
  }
  fan_.clear();
  fan_.push_back(center);
  fan_.push_back(boundary(start));
  for (float along = firstCorner; along < sweep; along += quarter) {
    fan_.push_back(boundary(start + direction * along));
  }
  fan_.push_back(boundary(start + direction * sweep));
  Fan(texture, source, fan_, local, uv, node, color);
}

void SdlRenderer::DrawRawImage(RawImage& image, Node& node, float alpha) {
  Color color = image.drawColor();
  color.a *= alpha;
  if (color.a <= 0.0f) return;
  SDL_Texture* texture = nullptr;
  if (image.texture != nullptr) {
    texture = Prepare(*image.texture);
    if (texture == nullptr) return;
  }
  const Rect local = node.rect.rect();
  const WorldTransform& world = node.rect.worldTransform();
  // A turned picture has no whole-texel copies; the renderer point-samples
  // the turned quad instead.
  if (world.rotated) {
    TurnedQuad(texture, image.texture.get(), world, local, image.uvRect, color);
    return;
  }
  const Vec2 topLeft = ToPixel(world.Apply({local.xMin(), local.yMax()}));
  const Vec2 bottomRight = ToPixel(world.Apply({local.xMax(), local.yMin()}));
  const Rect& uv = image.uvRect;
  if (texture != nullptr && image.texture->filterMode == FilterMode::Point &&
      topLeft.x < bottomRight.x && topLeft.y < bottomRight.y && uv.width > 0 && uv.height > 0) {
    DrawTexels(texture, *image.texture, topLeft, bottomRight, uv, color);
    return;
  }
  Quad(texture, image.texture.get(), topLeft, bottomRight, uv, color);
}

void SdlRenderer::DrawTexels(SDL_Texture* texture, const Texture& source, Vec2 topLeft,
                             Vec2 bottomRight, Rect uv, Color color) {
  const ClipRect& clip = clips_.back();
  const float w = float(source.width());
  const float h = float(source.height());
  Span columns[3];
  Span rows[3];
  const int nc = TexelSpans(uv.xMin() * w, uv.xMax() * w, topLeft.x, bottomRight.x, clip.x,
                            clip.x + clip.w, columns);
  if (nc == 0) return;
  // Rows count upwards while pixels count downwards.
  const int nr = TexelSpans(uv.yMin() * h, uv.yMax() * h, bottomRight.y, topLeft.y, clip.y,
                            clip.y + clip.h, rows);
  if (nr == 0) return;
  FlushGeometry();
  const SDL_Color c = ToSdl(color);
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  // An opaque picture drawn opaque needs no blending; the software renderer
  // then copies instead of blending through a temporary surface.
  const auto* data = static_cast<const SdlTextureData*>(source.backendData.get());
  const bool copy = data != nullptr && data->opaque && c.a == 255;
  if (copy) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  const bool sparse = !copy && cpuTurned_ && !everyPicture_;
  const int sourceHeight = source.height();
  for (int j = 0; j < nr; ++j) {
    for (int i = 0; i < nc; ++i) {
      if (sparse && CopyNotClear(texture, source, columns[i], rows[j], c)) continue;
      // SDL's copy keeps the top row first.
      const SDL_Rect from{columns[i].first, sourceHeight - rows[j].first - rows[j].count,
                          columns[i].count, rows[j].count};
      const SDL_Rect to{columns[i].pixel, rows[j].pixel, columns[i].pixels, rows[j].pixels};
      if (!CopyOnCpu(source, from, to, c, !copy)) SDL_RenderCopy(renderer_, texture, &from, &to);
      ++stats_.drawCalls;
    }
  }
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  if (copy) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
}

namespace {

// A leaf that draws one raw image and nothing else: a layer of a stack.
RawImage* LoneRawImage(Node& node) {
  if (!node.activeSelf() || node.destroyed()) return nullptr;
  for (const auto& child : node.children()) {
    if (child->activeSelf() && !child->destroyed()) return nullptr;
  }
  RawImage* found = nullptr;
  for (const auto& component : node.components()) {
    if (!component->enabled() || component->destroyed()) continue;
    Component* c = component.get();
    if (auto* raw = dynamic_cast<RawImage*>(c)) {
      if (found != nullptr) return nullptr;
      found = raw;
    } else if (dynamic_cast<Graphic*>(c) != nullptr || dynamic_cast<Mask*>(c) != nullptr ||
               dynamic_cast<AlphaGroup*>(c) != nullptr) {
      return nullptr;
    }
  }
  return found;
}

}  // namespace

size_t SdlRenderer::DrawStack(const std::vector<std::unique_ptr<Node>>& children, size_t first,
                              float alpha) {
  constexpr size_t kMaxLayers = 4;
  RawImage* layers[kMaxLayers];
  SDL_Texture* textures[kMaxLayers];
  SDL_Color colors[kMaxLayers];
  bool opaque[kMaxLayers];
  size_t count = 0;
  size_t taken = 0;
  Vec2 topLeft, bottomRight;
  Rect uv;
  for (size_t i = first; i < children.size() && taken < kMaxLayers; ++i) {
    Node& node = *children[i];
    RawImage* image = LoneRawImage(node);
    if (image == nullptr) break;
    node.rect.RefreshFromParent();
    const WorldTransform& world = node.rect.worldTransform();
    Texture* texture = image->texture.get();
    if (world.rotated || texture == nullptr || texture->destroyed() ||
        texture->filterMode != FilterMode::Point) {
      break;
    }
    const Rect local = node.rect.rect();
    const Vec2 a = ToPixel(world.Apply({local.xMin(), local.yMax()}));
    const Vec2 b = ToPixel(world.Apply({local.xMax(), local.yMin()}));
    if (i == first) {
      topLeft = a;
      bottomRight = b;
      uv = image->uvRect;
      if (!(a.x < b.x && a.y < b.y && uv.width > 0 && uv.height > 0)) return 0;
    } else if (a.x != topLeft.x || a.y != topLeft.y || b.x != bottomRight.x ||
               b.y != bottomRight.y || !(image->uvRect == uv) ||
               texture->width() != layers[0]->texture->width() ||
               texture->height() != layers[0]->texture->height()) {
      break;
    }
    Color color = image->drawColor();
    color.a *= alpha;
    if (i == first) {
      const SDL_Color c = ToSdl(color);
      // The bottom one is copied: opaque, untinted.
      if (c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255) return 0;
    }
    ++taken;
    if (color.a <= 0.0f) continue;  // draws nothing
    SDL_Texture* prepared = Prepare(*texture);
    if (prepared == nullptr) return 0;
    const auto* data = static_cast<const SdlTextureData*>(texture->backendData.get());
    layers[count] = image;
    textures[count] = prepared;
    colors[count] = ToSdl(color);
    opaque[count] = data->opaque;
    ++count;
  }
  if (taken < 2 || count < 2 || !opaque[0]) return 0;

  const Texture& base = *layers[0]->texture;
  const ClipRect& clip = clips_.back();
  const float w = float(base.width());
  const float h = float(base.height());
  Span columns[3];
  Span rows[3];
  const int nc = TexelSpans(uv.xMin() * w, uv.xMax() * w, topLeft.x, bottomRight.x, clip.x,
                            clip.x + clip.w, columns);
  const int nr = nc == 0 ? 0
                         : TexelSpans(uv.yMin() * h, uv.yMax() * h, bottomRight.y, topLeft.y,
                                      clip.y, clip.y + clip.h, rows);
  if (nc == 0 || nr == 0) return taken;
  Texture* flat = FlatTexture(*children[first], layers, colors, count);
  SDL_Texture* flatTexture = flat != nullptr ? Prepare(*flat) : nullptr;
  if (flatTexture == nullptr) return 0;
  FlushGeometry();
  SDL_SetTextureBlendMode(flatTexture, SDL_BLENDMODE_NONE);
  const int sourceHeight = base.height();
  bool flattened = false;
  for (int j = 0; j < nr; ++j) {
    for (int i = 0; i < nc; ++i) {
      const SDL_Rect from{columns[i].first, sourceHeight - rows[j].first - rows[j].count,
                          columns[i].count, rows[j].count};
      const SDL_Rect to{columns[i].pixel, rows[j].pixel, columns[i].pixels, rows[j].pixels};
      // An unscaled copy blends with other rounding than the flattened
      // texels assume; those few pixels are drawn layer by layer.
      if (columns[i].count != columns[i].pixels || rows[j].count != rows[j].pixels) {
        if (!CopyOnCpu(*flat, from, to, SDL_Color{255, 255, 255, 255}, false)) {
          SDL_RenderCopy(renderer_, flatTexture, &from, &to);
        }
        ++stats_.drawCalls;
        flattened = true;
        continue;
      }
      for (size_t k = 0; k < count; ++k) {
        const SDL_Color c = colors[k];
        const bool copy = opaque[k] && c.a == 255;
        SDL_SetTextureColorMod(textures[k], c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(textures[k], c.a);
        if (copy) SDL_SetTextureBlendMode(textures[k], SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, textures[k], &from, &to);
        ++stats_.drawCalls;
        SDL_SetTextureColorMod(textures[k], 255, 255, 255);
        SDL_SetTextureAlphaMod(textures[k], 255);
        if (copy) SDL_SetTextureBlendMode(textures[k], SDL_BLENDMODE_BLEND);
      }
    }
  }
  SDL_SetTextureBlendMode(flatTexture, SDL_BLENDMODE_BLEND);
  if (flattened) ++stats_.flatStacks;
  return taken;
}

// ---- text

void SdlRenderer::DrawText(Text& text, Node& node, float alpha) {
  const TextGeometry& geometry = text.geometry();
  if (geometry.vertices.empty() || geometry.atlas == nullptr) return;
  SDL_Texture* atlas = Prepare(*geometry.atlas);
  if (atlas == nullptr) return;
  // Laid-out glyphs are white, so the text's color tints them; replaced
  // geometry brings its own vertex colors, tinted the same way.
  Color tint = text.drawColor();
  tint.a *= alpha;
  if (tint.a <= 0.0f) return;
  const WorldTransform& world = node.rect.worldTransform();
  if (world.rotated && cpuTurned_) {
    DrawTurnedGlyphsOnCpu(geometry, world, tint);
    return;
  }
  if (atlas != batchTexture_) FlushGeometry();
  batchTexture_ = atlas;
  // Text is drawn without indices; a batch of quads before it is flushed.
  if (!indices_.empty()) FlushGeometry();
  batchTexture_ = atlas;
  const ClipRect& clip = clips_.back();
  const size_t count = geometry.vertices.size() - geometry.vertices.size() % 6;
  for (size_t i = 0; i < count; i += 6) {
    // Glyphs outside the clip are skipped whole; the cell numbers of a zoomed
    // picture are mostly off screen.
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    Vertex quad[6];
    for (size_t k = 0; k < 6; ++k) {
      const TextVertex& tv = geometry.vertices[i + k];
      const Vec2 p = ToPixel(world.Apply(tv.position));
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
      quad[k] = {p.x, p.y, ToSdl(tv.color * tint), SdlU(tv.uv.x), SdlV(tv.uv.y)};
    }
    if (maxX <= float(clip.x) || minX >= float(clip.x + clip.w) || maxY <= float(clip.y) ||
        minY >= float(clip.y + clip.h)) {
      continue;
    }
    vertices_.insert(vertices_.end(), quad, quad + 6);
  }
  FlushGeometry();
}

// ---- texture masks

SDL_Texture* SdlRenderer::CurrentTarget() const { return SDL_GetRenderTarget(renderer_); }

SdlRenderer::Layer* SdlRenderer::AcquireLayer() {
  if (layerDepth_ >= layers_.size()) layers_.push_back(std::make_unique<Layer>());
  Layer& layer = *layers_[layerDepth_];
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  if (layer.target == nullptr || layer.width != width || layer.height != height) {
    if (layer.target != nullptr) SDL_DestroyTexture(layer.target);
    if (layer.staging != nullptr) SDL_DestroyTexture(layer.staging);
    layer.alive = alive_;
    layer.width = width;
    layer.height = height;
    // The CPU path reads the layer back in our byte order; keeping the
    // layer in it spares a conversion.
    layer.target = SDL_CreateTexture(renderer_,
                                     gpuMasks_ ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32,
                                     SDL_TEXTUREACCESS_TARGET, width, height);
    layer.staging = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                      SDL_TEXTUREACCESS_STREAMING, width, height);
    if (layer.target == nullptr || layer.staging == nullptr) {
      Log::Error("cannot create a mask layer: ", SDL_GetError());
      return nullptr;
    }
  }
  ++layerDepth_;
  ++stats_.layers;
  return &layer;
}

void SdlRenderer::ReleaseLayer() { --layerDepth_; }

void SdlRenderer::DrawMasked(Node& node, Mask& mask, float alpha) {
  const ClipRect region = Intersect(PixelBounds(node), clips_.back());
  if (region.empty()) return;
  FlushGeometry();
  SDL_Texture* previous = CurrentTarget();
  Layer* layer = AcquireLayer();
  if (layer == nullptr) return;

  SDL_SetRenderTarget(renderer_, layer->target);
  PushClip(region);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  const SDL_Rect area{region.x, region.y, region.w, region.h};
  SDL_RenderFillRect(renderer_, &area);
  ++stats_.drawCalls;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

  if (mask.showMaskGraphic) DrawGraphics(node, alpha);
  DrawChildren(node, alpha);
  FlushGeometry();

  if (gpuMasks_) {
    CompositeGpu(*layer, region, mask, node);
  } else {
    CompositeCpu(*layer, region, mask, node);
  }
  SDL_SetRenderTarget(renderer_, previous);
  clips_.pop_back();
  ApplyClip();
  if (gpuMasks_ && node.rect.worldTransform().rotated) {
    CompositeTurned(*layer, node);
  } else {
    const SDL_Rect rect{region.x, region.y, region.w, region.h};
    SDL_RenderCopy(renderer_, gpuMasks_ ? layer->target : layer->staging, &rect, &rect);
    ++stats_.drawCalls;
  }
  ReleaseLayer();
}

// Of a turned mask the GPU brings back only the turned rect: the layer's
// pixels under it, as one quad whose texture coordinates are its own
// corners on the layer. What the subtree drew outside the rect stays behind.
void SdlRenderer::CompositeTurned(Layer& layer, const Node& node) {
  const Rect local = node.rect.rect();
  const WorldTransform& world = node.rect.worldTransform();
  const Vec2 corners[4] = {ToPixel(world.Apply({local.xMin(), local.yMin()})),
                           ToPixel(world.Apply({local.xMin(), local.yMax()})),
                           ToPixel(world.Apply({local.xMax(), local.yMax()})),
                           ToPixel(world.Apply({local.xMax(), local.yMin()}))};
  FlushGeometry();
  batchTexture_ = layer.target;
  const SDL_Color white{255, 255, 255, 255};
  for (const Vec2& p : corners) {
    vertices_.push_back({p.x, p.y, white, std::clamp(p.x / float(layer.width), 0.0f, 1.0f),
                         std::clamp(p.y / float(layer.height), 0.0f, 1.0f)});
  }
  for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(i);
  FlushGeometry();
}

// A turned rectangular clip needs no multiply: CompositeTurned cuts it.
void SdlRenderer::CompositeGpu(Layer& layer, const ClipRect&, const Mask& mask,
                               const Node& node) {
  SDL_Texture* maskTexture = mask.usesTexture() ? Prepare(*mask.texture) : nullptr;
  if (maskTexture != nullptr) {
    SDL_SetTextureBlendMode(maskTexture, MaskMultiplyBlend());
    LocalQuad(maskTexture, mask.texture.get(), node.rect.worldTransform(), node.rect.rect(), mask.uvRect,
              Color::White());
    FlushGeometry();
    SDL_SetTextureBlendMode(maskTexture, SDL_BLENDMODE_BLEND);
  }
  SDL_SetTextureBlendMode(layer.target, PremultipliedBlend());
}

}  // namespace tinto
