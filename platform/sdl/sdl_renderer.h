// Draws the engine's node tree with SDL's renderer, in tree order: images
// (solid, sprite, 9-sliced, filled), raw images, text geometry, alpha groups
// (their alpha multiplies everything below them), rectangular clips and
// texture masks, upright or turned.
//
// Point-sampled raw images (the pictures) are drawn as whole texels on whole
// pixels: the visible texels are copied with integer source and target
// rectangles that lie inside the clip, so the renderer never has to clip a
// scaled copy (which would round the source and shift cells while panning),
// and the half-visible texels at the clip edges are drawn as their own strips.
//
// A texture mask draws its subtree into an offscreen layer (premultiplied
// alpha), multiplies the layer by the mask's alpha and composites it back.
// GPU renderers do the multiply with a custom blend mode; the software
// renderer has none, so there the layer is read back and multiplied on the
// CPU. Both give the same pixels.
//
// A turned node (one whose chain holds a rotation) is drawn through its
// full world transform, its corners off the pixel grid; upright nodes take
// the paths above unchanged. A turned rectangular clip is cut through a
// layer like a texture mask: the GPU brings back only the turned quad of
// the layer, the CPU path tests every pixel center against the rect. The
// software renderer maps textures onto triangles through whole-texel
// corners, so there turned shapes are filled on the CPU (FanOnCpu).
//
// The software renderer blends every pixel of a scaled copy, which makes
// whole-screen pictures its costliest part; there four shortcuts give the
// same pixels for less. A filtered copy of texels of one color (the middle
// of a panel or a shadow) is a fill, or that color blended on the CPU, and
// so is a translucent solid rect (a backdrop). Sibling pictures stacked exactly on top of each
// other (an opaque one at the bottom, every one a leaf with nothing but its
// raw image) are blended once per texel into a texture of the pictures' own
// size and that is copied, unblended. A translucent picture draws only its
// texels that are not clear, run by run of equal texels, opaque runs as
// fills. And given the surface it draws into (the headless output), scaled
// copies of point-sampled textures are made on the CPU straight into it,
// skipping clear texels. All need to know where SDL's scaled copy puts each
// texel and how it blends one; see TexelStep and BlendOver in the .cpp.
//
// Textures are uploaded when their version changed since the last upload,
// at most once per frame. Vertex and scratch buffers are kept between frames.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/rect.h"
#include "platform/core/vec.h"
#include "platform/gfx/texture.h"
#include "platform/sdl/sdl_window.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Color;
struct SDL_Rect;
struct SDL_Surface;

namespace tinto {

class Node;
class Image;
class RawImage;
class Text;
class Mask;
struct Sprite;
struct WorldTransform;
struct TextGeometry;

struct RenderStats {
  bool drawn = false;    // false: nothing changed, the last frame stands
  int drawCalls = 0;     // geometry, copy and fill calls
  int uploads = 0;       // textures uploaded this frame
  int layers = 0;        // offscreen layers for texture masks
  int64_t vertices = 0;  // vertices handed to the geometry calls
  int flatStacks = 0;    // stacked pictures drawn as their flattened texture
  int sparseCopies = 0;  // translucent pictures' copies drawn texel run by run
  int uniformCopies = 0; // filtered copies of one color drawn as a fill or one blend
  int solidBlends = 0;   // translucent solid rects blended on the CPU
};

class SdlRenderer {
 public:
  explicit SdlRenderer(SDL_Renderer* renderer);
  // A software renderer drawing into a surface of ours (the headless
  // output): scaled copies are then made on the CPU straight into it.
  SdlRenderer(SDL_Renderer* renderer, SDL_Surface* output);
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // The canvas' own color under everything the tree draws.
  Color canvasColor = Color::Black();

  // Clears the output (bars and canvas), then draws the active tree of root
  // into the letterbox's canvas area.
  // Returns whether it drew: a frame whose tree would draw exactly what the
  // last one drew (every node, transform, color, texture version, text and
  // mask the same) is not drawn again, and the output still holds it.
  bool DrawFrame(Node& root, const Letterbox& box);
  // The next frame is drawn whatever it holds: the output was lost (a window
  // uncovered, a back buffer presented) or is about to be read.
  void Invalidate() { haveFrame_ = false; }

  const RenderStats& stats() const { return stats_; }
  // Whether masks use the GPU blend (false on the software renderer).
  bool gpuMasks() const { return gpuMasks_; }
  // For tests: mask on the CPU even where the GPU blend is available.
  void ForceCpuMasks(bool force);
  // For tests: every picture drawn as its own copy by SDL, without the
  // software renderer's shortcuts (stacked and mostly clear pictures,
  // copies made on the CPU).
  void DrawEveryPicture(bool every) {
    everyPicture_ = every;
    Invalidate();
  }

  // The renderer's copy of a texture, uploaded if its pixels changed; null
  // for a destroyed or empty texture, or one the renderer cannot hold.
  SDL_Texture* Prepare(Texture& texture);

 private:
  struct Layer;
  struct Vertex;
  struct ClipRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
  };
  // Local coordinates of the pixel centers of a region: affine, so the first
  // center and a step per column and per row.
  struct PixelMap {
    Vec2 origin, stepX, stepY;
    Vec2 At(int x, int y) const { return origin + stepX * float(x) + stepY * float(y); }
  };

  // One run of texels along an axis and the pixels it covers.
  struct Span {
    int first;   // texel index
    int count;   // texels
    int pixel;   // first pixel
    int pixels;  // pixels covered
  };
  struct FlatStack;
  static int TexelSpans(float lo, float hi, float p0, float p1, int clip0, int clip1, Span out[3]);
  void DrawNode(Node& node, float alpha);
  void DrawChildren(Node& node, float alpha);
  // Draws the stack of pictures starting at children[first] flattened, if
  // one starts there; returns how many children it drew (0: none).
  size_t DrawStack(const std::vector<std::unique_ptr<Node>>& children, size_t first, float alpha);
  // The flattened texture of a stack, composed again when a layer changed.
  Texture* FlatTexture(const Node& base, RawImage* const* layers, const SDL_Color* colors,
                       size_t count);
  // Of a translucent picture's copy, the texels that are not clear; false
  // when there are too many of them to be worth it (nothing drawn then).
  bool CopyNotClear(SDL_Texture* texture, const Texture& source, const Span& column,
                    const Span& row, SDL_Color color);
  // Folds into signature_ everything the drawing of the node's subtree reads;
  // alpha is what the alpha groups above it leave, masked whether a mask
  // above it clips it. Whatever lies under a cover (see CoversCanvas) is
  // left out: the signature starts again at the last cover.
  void Sign(Node& node, float alpha, bool masked);
  // The node's own part of that: its transform and components. Multiplies
  // alpha by its alpha groups, sets masked for a mask and solid for an
  // image without a sprite (a cover may be among those).
  void SignOwn(Node& node, float& alpha, bool& masked, bool& solid);
  // Whether the node's own drawing paints every pixel of the canvas with an
  // opaque color whatever lies under it: an upright, untextured, unfilled
  // image whose rect's whole pixels take in the canvas, opaque, with no
  // alpha group below 1 and no mask anywhere on the way down to it. Nothing
  // drawn before it can then be seen.
  bool CoversCanvas(const Node& node, float alpha) const;
  // Whether the node is one of the cover's ancestors.
  bool LeadsToCover(const Node& node) const;
  void Mix(uint64_t value) {
    signature_ = (signature_ ^ value) * 0x100000001b3ull;
    signature_ ^= signature_ >> 29;
  }
  void Mix(float value);
  void Mix(Vec2 v) { Mix(v.x); Mix(v.y); }
  void Mix(const Rect& r) { Mix(r.x); Mix(r.y); Mix(r.width); Mix(r.height); }
  void Mix(Color c) { Mix(c.r); Mix(c.g); Mix(c.b); Mix(c.a); }
  void Mix(const Texture* texture);
  // The node's own images, raw images and texts.
  void DrawGraphics(Node& node, float alpha);
  void DrawImage(Image& image, Node& node, float alpha);
  void DrawRawImage(RawImage& image, Node& node, float alpha);
  void DrawText(Text& text, Node& node, float alpha);
  void DrawMasked(Node& node, Mask& mask, float alpha);
  void DrawTurnedGlyphsOnCpu(const TextGeometry& geometry, const WorldTransform& world, Color tint);

  // A textured (or, with a null texture, solid) quad between two corners in
  // output pixels, y down; uv is in the texture's own convention (v up).
  void Quad(SDL_Texture* texture, const Texture* source, Vec2 topLeft, Vec2 bottomRight, Rect uv,
            Color color);
  // A local rect through the node's world transform: a Quad while the chain
  // is upright, a TurnedQuad once something in it is turned.
  void LocalQuad(SDL_Texture* texture, const Texture* source, const WorldTransform& world,
                 const Rect& local, Rect uv, Color color);
  void TurnedQuad(SDL_Texture* texture, const Texture* source, const WorldTransform& world,
                  const Rect& local, Rect uv, Color color);
  // Turned textured shapes on the software renderer; see the top of this file.
  void FanOnCpu(const Texture* source, const WorldTransform& world, const Rect& local,
                const Rect& uv, Color color, const Vec2* localPoints, size_t count);
  bool TexelCopy(SDL_Texture* texture, const Texture* source, float x0, float y0, float x1,
                 float y1, float u0, float u1, float vTop, float vBottom, SDL_Color color);
  // A scaled copy (rects in SDL's convention, top row first) made on the
  // CPU into the output surface, the very pixels SDL's copy would give;
  // false where that cannot be done, and nothing drawn then.
  bool CopyOnCpu(const Texture& source, const SDL_Rect& from, const SDL_Rect& to, SDL_Color mod,
                 bool blend);
  // A scaled, filtered copy of texels that are all one color (the middle of
  // a 9-sliced panel or of its shadow) as a fill, or as the blend of that
  // color made on the CPU into the output surface: SDL's pixels, without
  // its stretch. False where it cannot be done, and nothing drawn then.
  bool UniformCopy(const Texture& source, const SDL_Rect& from, const SDL_Rect& to, SDL_Color mod);
  void BlendOnCpu(const ClipRect& region, uint32_t texel, SDL_Color mod);
  void Fan(SDL_Texture* texture, const Texture* source, const std::vector<Vec2>& localPoints,
           const Rect& localRect, const Rect& uv, Node& node, Color color);
  void DrawSliced(SDL_Texture* texture, const Sprite& sprite, const Rect& local, Node& node,
                  Color color);
  void DrawFilled(SDL_Texture* texture, const Image& image, Rect local, Rect uv, Node& node,
                  Color color);
  // Whole texels on whole pixels; see the top of this file.
  void DrawTexels(SDL_Texture* texture, const Texture& source, Vec2 topLeft, Vec2 bottomRight,
                  Rect uv, Color color);
  void FlushGeometry();

  Vec2 ToPixel(Vec2 world) const { return box_.CanvasToPixel(world); }
  ClipRect PixelBounds(const Node& node) const;
  static ClipRect Intersect(const ClipRect& a, const ClipRect& b);
  void PushClip(const ClipRect& clip);
  void PopClip();
  void ApplyClip();

  Layer* AcquireLayer();
  void ReleaseLayer();
  void CompositeGpu(Layer& layer, const ClipRect& region, const Mask& mask, const Node& node);
  void CompositeCpu(Layer& layer, const ClipRect& region, const Mask& mask, const Node& node);
  void CutOnCpu(const ClipRect& region, const Mask& mask, const Node& node);
  void CutTurnedOnCpu(const ClipRect& region, const Mask& mask, const Node& node);
  void CompositeTurned(Layer& layer, const Node& node);
  PixelMap LocalOfPixels(const WorldTransform& world, int x, int y) const;
  SDL_Texture* CurrentTarget() const;

  SDL_Renderer* renderer_;
  SDL_Surface* output_ = nullptr;
  Letterbox box_;
  RenderStats stats_;
  bool gpuMasks_ = false;
  // The software renderer: turned textured shapes are sampled on the CPU.
  bool cpuTurned_ = false;
  bool gpuMasksAvailable_ = false;
  int maxTextureWidth_ = 0;
  int maxTextureHeight_ = 0;
  // Tells the textures' copies whether this renderer (and so their SDL
  // texture) is still alive when they are released.
  std::shared_ptr<bool> alive_;
  // What the last frame drawn was made of.
  uint64_t signature_ = 0;
  uint64_t drawnSignature_ = 0;
  // The signature of the frame's own settings, where a cover starts again.
  uint64_t frameSignature_ = 0;
  // The canvas in output pixels, for the covers.
  ClipRect canvas_;
  // The last node of the frame that covers the whole canvas, and whether
  // the drawing has not reached it yet (everything it passes is hidden).
  const Node* cover_ = nullptr;
  bool beforeCover_ = false;
  bool haveFrame_ = false;
  bool everyPicture_ = false;

  std::vector<ClipRect> clips_;
  std::vector<std::unique_ptr<Layer>> layers_;
  size_t layerDepth_ = 0;

  // The batch of geometry not yet handed to SDL, all with one texture.
  SDL_Texture* batchTexture_ = nullptr;
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
  // Reused every frame.
  std::vector<Vec2> fan_;
  std::vector<uint32_t> readback_;
  std::vector<int> maskColumns_;
  std::vector<int> columnEdges_;
  std::vector<int> cpuColumns_;
  std::vector<int> rowEdges_;
  std::vector<std::unique_ptr<FlatStack>> stacks_;
  uint64_t stackClock_ = 0;
  // The CPU's turned shapes, and the output-sized texture they reach SDL through.
  std::vector<uint32_t> turned_;
  std::vector<Vec2> turnedPixels_;
  SDL_Texture* turnedTexture_ = nullptr;
  int turnedWidth_ = 0;
  int turnedHeight_ = 0;
};

}  // namespace tinto
