// Pixels drawn by the node-tree renderer with the software renderer (the
// headless path): crisp point-sampled textures also when zoomed and clipped,
// texture masks, rectangular clips, alpha groups, fills, text and its
// replaced geometry, texture uploads, the demo scene, and turned nodes of
// every kind; the turned ones also on the GPU renderer of a real window on a
// private Xvfb server, which must draw the same pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <optional>
#include <random>
#include <vector>

#include "platform/core/clock.h"
#include "platform/demo/demo_scene.h"
#include "platform/loop/host.h"
#include "platform/scene/node.h"
#include "platform/sdl/sdl_font.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_window.h"
#include "platform/ui/alpha_group.h"
#include "platform/ui/image.h"
#include "platform/ui/mask.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"
#include "tests/platform/sdl/render_fixture.h"
#include "tests/support/x_server.h"

namespace tinto {
namespace {

using namespace render_testing;


TEST_F(Render, TwoByTwoTextureIsFourFlatSquaresWithCrispEdges) {
  Open(400, 400);
  TexturePtr texture = MakeTexture(2, 2);
  texture->SetPixel(0, 0, kRed);    // bottom left
  texture->SetPixel(1, 0, kGreen);  // bottom right
  texture->SetPixel(0, 1, kBlue);   // top left
  texture->SetPixel(1, 1, kBlack);  // top right
  texture->Apply();
  Node* node = host_->root()->CreateChild("picture");
  node->rect.Stretch();
  node->AddComponent<RawImage>()->texture = texture;
  Frame();
  int wrong = 0;
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 400; ++x) {
      const bool right = x >= 200;
      const bool top = y < 200;
      const Color expected = top ? (right ? kBlack : kBlue) : (right ? kGreen : kRed);
      if (At(x, y) != Of(expected)) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0) << "at (199, 300) " << At(199, 300) << ", at (200, 300) " << At(200, 300);
}

// The picture zoomed and panned behind a clip: every pixel shows the texel
// under its center, also the half-visible texels at the clip's edges, so
// panning never shifts or stretches cells.
TEST_F(Render, ZoomedPictureBehindAClipShowsTheTexelUnderEveryPixel) {
  Open(500, 500);
  std::mt19937 random(7);
  TexturePtr texture = MakeTexture(40, 30);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      texture->SetPixel(x, y, Color::RGBA8(int(random() % 256), int(random() % 256),
                                           int(random() % 256)));
    }
  }
  texture->Apply();
  struct Case {
    float x, y, cell;  // lower-left corner of the picture and the size of a cell
  };
  const Case cases[] = {{-103.3f, -47.6f, 23.7f}, {12.5f, 8.25f, 9.4f}, {-400.1f, -222.2f, 31.0f},
                        {-7.5f, -7.5f, 3.3f}, {-4.0e6f, -2.5e6f, 1.3e5f}};
  const Rect clip{37, 41, 411, 397};
  Node* viewport = Child(host_->root(), clip);
  viewport->AddComponent<Mask>();
  Node* picture = Child(viewport, {0, 0, 1, 1});
  picture->AddComponent<RawImage>()->texture = texture;
  for (const Case& c : cases) {
    picture->rect.Place({0, 0}, {c.x - clip.x, c.y - clip.y}, {40 * c.cell, 30 * c.cell});
    Frame();
    int wrong = 0;
    for (int row = 0; row < 500; ++row) {
      for (int col = 0; col < 500; ++col) {
        const float cx = float(col) + 0.5f;
        const float cy = 500.0f - (float(row) + 0.5f);  // canvas y of the pixel center
        const bool inClip = cx > clip.x && cx < clip.xMax() && cy > clip.y && cy < clip.yMax();
        const float u = (cx - c.x) / c.cell;
        const float v = (cy - c.y) / c.cell;
        const bool onPicture = u >= 0 && v >= 0 && u < 40 && v < 30;
        Rgba expected = Of(Color::White());
        if (inClip && onPicture) expected = Of(texture->GetPixel(int(u), int(v)));
        // A pixel whose center is within half a pixel of a texel edge may
        // belong to either texel.
        const float du = std::abs(u - std::round(u)) * c.cell;
        const float dv = std::abs(v - std::round(v)) * c.cell;
        if (du < 0.51f || dv < 0.51f) continue;
        if (At(col, row) != expected) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0) << "picture at " << c.x << ", " << c.y << " cell " << c.cell;
  }
}

TEST_F(Render, TextureMaskHidesExactlyTheBlankCellsAndTheLinesOverThem) {
  Open(400, 400);
  // A 4 x 4 mask: cells with x + y odd are blank.
  TexturePtr shape = MakeTexture(4, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) shape->SetPixel(x, y, Color::White().WithAlpha((x + y) % 2 ? 0.0f : 1.0f));
  }
  shape->Apply();
  Node* masked = Child(host_->root(), {0, 0, 400, 400});
  auto* mask = masked->AddComponent<Mask>();
  mask->texture = shape;
  mask->showMaskGraphic = false;
  Child(masked, {0, 0, 400, 400})->AddComponent<Image>()->color = kRed;
  // A grid line across every cell of the second row from the bottom.
  Child(masked, {0, 140, 400, 20})->AddComponent<Image>()->color = kBlack;
  // Half of the masked subtree is under a half-transparent group.
  Node* group = Child(masked, {0, 300, 400, 100});
  group->AddComponent<AlphaGroup>()->alpha = 0.5f;
  Child(group, {0, 0, 400, 100})->AddComponent<Image>()->color = kBlue;
  Frame();
  for (int cy = 0; cy < 4; ++cy) {
    for (int cx = 0; cx < 4; ++cx) {
      const bool blank = (cx + cy) % 2 != 0;
      // Sample inside the cell, away from its edges; rows count from the top.
      for (int sy : {8, 50, 91}) {
        for (int sx : {8, 50, 91}) {
          const int px = cx * 100 + sx;
          const int canvasY = cy * 100 + sy;
          const int row = 399 - canvasY;
          Rgba expected = Of(kRed);
          if (canvasY >= 140 && canvasY < 160) expected = Of(kBlack);
          if (canvasY >= 300) expected = {128, 0, 127, 255};
          if (blank) expected = Of(Color::White());
          EXPECT_TRUE(Near(At(px, row), expected, 1))
              << "cell " << cx << ", " << cy << " at " << px << ", " << row << " is " << At(px, row);
        }
      }
    }
  }
  // The edges between cells are crisp: one pixel either side of x = 100.
  EXPECT_EQ(At(99, 350), Of(kRed));   // cell (0, 0)
  EXPECT_EQ(At(100, 350), Of(Color::White()));  // cell (1, 0), blank
  EXPECT_EQ(renderer_->stats().layers, 1);
}

TEST_F(Render, NestedTextureMasksMultiply) {
  Open(200, 100);
  // The outer mask keeps the left half, the inner one the bottom half.
  TexturePtr left = MakeTexture(2, 1);
  left->SetPixel(0, 0, Color::White());
  left->Apply();
  TexturePtr bottom = MakeTexture(1, 2);
  bottom->SetPixel(0, 0, Color::White());
  bottom->Apply();
  Node* outer = Child(host_->root(), {0, 0, 200, 100});
  outer->AddComponent<Mask>()->texture = left;
  Node* inner = Child(outer, {0, 0, 200, 100});
  inner->AddComponent<Mask>()->texture = bottom;
  Child(inner, {0, 0, 200, 100})->AddComponent<Image>()->color = kRed;
  Child(outer, {0, 0, 200, 100})->AddComponent<Image>()->color = kBlue.WithAlpha(0.5f);
  Frame();
  // Blending through two layers rounds by a few steps in SDL's software blitter.
  EXPECT_TRUE(Near(At(50, 75), {128, 0, 127, 255}, 3)) << At(50, 75);    // both masks keep red
  EXPECT_TRUE(Near(At(50, 25), {128, 128, 255, 255}, 3)) << At(50, 25);  // only blue over white
  EXPECT_EQ(At(150, 75), Of(Color::White()));
  EXPECT_EQ(At(150, 25), Of(Color::White()));
  EXPECT_EQ(renderer_->stats().layers, 2);
}

TEST_F(Render, ScaledAndMirroredNodesDrawWhereTheirScaleTakesThem) {
  Open(200, 200);
  TexturePtr texture = MakeTexture(2, 1);
  texture->SetPixel(0, 0, kRed);
  texture->SetPixel(1, 0, kBlue);
  texture->Apply();
  // A 50 x 50 node at the center, stretched twice as wide and half as tall.
  Node* wide = host_->root()->CreateChild("wide");
  wide->rect.Place({0.5f, 0.5f}, {0, 50}, {50, 50});
  wide->localScale = {2.0f, 0.5f, 1.0f};
  wide->AddComponent<RawImage>()->texture = texture;
  // The same mirrored left to right, lower down.
  Node* mirrored = host_->root()->CreateChild("mirrored");
  mirrored->rect.Place({0.5f, 0.5f}, {0, -50}, {50, 50});
  mirrored->localScale = {-2.0f, 0.5f, 1.0f};
  mirrored->AddComponent<RawImage>()->texture = texture;
  Frame();
  // wide spans canvas x 50..150, y 137.5..162.5 (rows 37..62).
  EXPECT_EQ(At(60, 50), Of(kRed));
  EXPECT_EQ(At(140, 50), Of(kBlue));
  EXPECT_EQ(At(45, 50), Of(Color::White()));
  EXPECT_EQ(At(100, 30), Of(Color::White()));
  EXPECT_EQ(At(60, 150), Of(kBlue));
  EXPECT_EQ(At(140, 150), Of(kRed));
}

TEST_F(Render, RectangularClipsCutTheirSubtreeAndNestedClipsIntersect) {
  Open(300, 300);
  Node* outer = Child(host_->root(), {50, 50, 150, 150});
  outer->AddComponent<Mask>();
  Node* inner = Child(outer, {100, 100, 150, 150});  // canvas 150..300, partly outside outer
  inner->AddComponent<Mask>();
  Child(inner, {-200, -200, 600, 600})->AddComponent<Image>()->color = kGreen;
  Child(outer, {-50, -50, 300, 20})->AddComponent<Image>()->color = kBlue;  // canvas y 0..20: cut
  Frame();
  auto pixel = [&](int x, int canvasY) { return At(x, 299 - canvasY); };
  EXPECT_EQ(pixel(175, 175), Of(kGreen));           // inside both
  EXPECT_EQ(pixel(210, 175), Of(Color::White()));   // inside inner only
  EXPECT_EQ(pixel(140, 175), Of(Color::White()));   // inside outer only
  EXPECT_EQ(pixel(150, 150), Of(kGreen));           // the clips' first pixel
  EXPECT_EQ(pixel(149, 150), Of(Color::White()));
  EXPECT_EQ(pixel(100, 10), Of(Color::White()));    // below outer
}

TEST_F(Render, AlphaGroupsMultiplyTheOpacityOfTheirSubtree) {
  Open(200, 100);
  Node* half = Child(host_->root(), {0, 0, 100, 100});
  half->AddComponent<AlphaGroup>()->alpha = 0.5f;
  Child(half, {0, 0, 100, 100})->AddComponent<Image>()->color = kBlack;
  Node* quarter = Child(host_->root(), {100, 0, 100, 100});
  quarter->AddComponent<AlphaGroup>()->alpha = 0.5f;
  Node* nested = Child(quarter, {0, 0, 100, 100});
  nested->AddComponent<AlphaGroup>()->alpha = 0.5f;
  nested->AddComponent<Image>()->color = kBlack;
  Node* hidden = Child(host_->root(), {0, 0, 200, 100});
  hidden->AddComponent<AlphaGroup>()->alpha = 0.0f;
  Child(hidden, {0, 0, 200, 100})->AddComponent<Image>()->color = kRed;
  Frame();
  EXPECT_TRUE(Near(At(50, 50), {128, 128, 128, 255}, 1)) << At(50, 50);
  EXPECT_TRUE(Near(At(150, 50), {191, 191, 191, 255}, 1)) << At(150, 50);
}

TEST_F(Render, FilledImagesShowTheirFillAmount) {
  Open(100, 100);
  Node* node = Child(host_->root(), {0, 0, 100, 100});
  auto* image = node->AddComponent<Image>();
  image->color = kBlack;
  image->type = Image::Type::Filled;
  struct Case {
    Image::FillMethod method;
    Image::FillOrigin origin;
    float amount;
    int x, canvasY;  // a probe point
    bool filled;
  };
  using M = Image::FillMethod;
  using O = Image::FillOrigin;
  const Case cases[] = {
      {M::Horizontal, O::Left, 0.25f, 20, 50, true},  {M::Horizontal, O::Left, 0.25f, 30, 50, false},
      {M::Horizontal, O::Right, 0.25f, 80, 50, true}, {M::Horizontal, O::Right, 0.25f, 70, 50, false},
      {M::Vertical, O::Bottom, 0.6f, 50, 55, true},   {M::Vertical, O::Bottom, 0.6f, 50, 65, false},
      {M::Vertical, O::Top, 0.6f, 50, 45, true},      {M::Vertical, O::Top, 0.6f, 50, 35, false},
      // Half a turn clockwise from the top fills the right half.
      {M::Radial360, O::Top, 0.5f, 75, 20, true},     {M::Radial360, O::Top, 0.5f, 25, 80, false},
      // Three quarters: everything but the upper-left quarter.
      {M::Radial360, O::Top, 0.75f, 25, 20, true},    {M::Radial360, O::Top, 0.75f, 25, 80, false},
      {M::Radial360, O::Top, 0.75f, 10, 98, false},   {M::Radial360, O::Top, 0.75f, 2, 2, true},
      // Right beside the center, where the first fan triangles meet.
      {M::Radial360, O::Top, 0.75f, 98, 50, true},    {M::Radial360, O::Top, 0.75f, 98, 49, true},
      {M::Radial360, O::Top, 0.75f, 99, 50, true},    {M::Radial360, O::Top, 0.75f, 99, 51, true},
      {M::Radial360, O::Top, 0.75f, 51, 50, true},
      {M::Horizontal, O::Left, 0.0f, 1, 50, false},
  };
  for (const Case& c : cases) {
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillAmount = c.amount;
    Frame();
    const Rgba expected = c.filled ? Of(kBlack) : Of(Color::White());
    EXPECT_EQ(At(c.x, 99 - c.canvasY), expected)
        << int(c.method) << " " << int(c.origin) << " " << c.amount << " at " << c.x << ", " << c.canvasY;
  }
}

TEST_F(Render, SlicedImageKeepsItsCornersAndStretchesItsMiddle) {
  Open(200, 100);
  // A 3 x 3 sprite with a one-pixel border: black corners, blue edges, red middle.
  TexturePtr texture = MakeTexture(3, 3, kBlue);
  for (int corner : {0, 2}) {
    texture->SetPixel(corner, 0, kBlack);
    texture->SetPixel(corner, 2, kBlack);
  }
  texture->SetPixel(1, 1, kRed);
  texture->Apply();
  auto* image = Child(host_->root(), {0, 0, 200, 100})->AddComponent<Image>();
  image->sprite = MakeSprite(texture, "frame", SpriteBorder{1, 1, 1, 1});
  image->sprite->borderScale = 10;  // each border pixel is 10 units wide
  image->type = Image::Type::Sliced;
  Frame();
  EXPECT_EQ(At(5, 5), Of(kBlack));
  EXPECT_EQ(At(194, 94), Of(kBlack));
  EXPECT_EQ(At(100, 5), Of(kBlue));
  EXPECT_EQ(At(5, 50), Of(kBlue));
  EXPECT_EQ(At(15, 15), Of(kRed));
  EXPECT_EQ(At(100, 50), Of(kRed));
}

TEST_F(Render, TextDrawsInsideItsRectAndReplacedGeometryIsDrawnAsGiven) {
  Open(400, 200);
  SdlFontLibrary fonts;
  host_->fonts = &fonts;
  auto* text = Child(host_->root(), {100, 50, 200, 100})->AddComponent<Text>();
  text->text = "Tinto 123";
  text->fontSize = 40;
  text->color = kBlack;
  Frame();
  int inside = 0;
  int outside = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 400; ++x) {
      if (At(x, y) == Of(Color::White())) continue;
      const bool in = x >= 100 && x < 300 && y >= 50 && y < 150;
      (in ? inside : outside)++;
    }
  }
  EXPECT_GT(inside, 200);
  EXPECT_EQ(outside, 0);

  // Replaced geometry: one quad of a white atlas in its own vertex color
  // (times the text's color, white here).
  text->color = Color::White();
  TexturePtr atlas = MakeTexture(1, 1, Color::White());
  const Color c = kGreen;
  const TextVertex quad[6] = {{{10, 10}, {0, 0}, c}, {{10, 30}, {0, 1}, c}, {{30, 30}, {1, 1}, c},
                              {{10, 10}, {0, 0}, c}, {{30, 30}, {1, 1}, c}, {{30, 10}, {1, 0}, c}};
  text->SetGeometry(quad, atlas);
  Frame();
  // Local units start at the rect's pivot, its lower-left corner (100, 50).
  EXPECT_EQ(At(120, 199 - 70), Of(kGreen));
  EXPECT_EQ(At(140, 199 - 70), Of(Color::White()));
  EXPECT_EQ(At(200, 100), Of(Color::White()));  // the text itself is gone
}

TEST_F(Render, ChangedTexturesUploadOncePerFrameAndDestroyedOnesAreSkipped) {
  Open(100, 100);
  TexturePtr texture = MakeTexture(10, 10, kRed);
  auto* raw = Child(host_->root(), {0, 0, 100, 100})->AddComponent<RawImage>();
  raw->texture = texture;
  auto* second = Child(host_->root(), {0, 0, 50, 50})->AddComponent<RawImage>();
  second->texture = texture;  // the same texture twice in a frame
  Frame();
  EXPECT_EQ(renderer_->stats().uploads, 1);
  Frame();
  EXPECT_EQ(renderer_->stats().uploads, 0);
  for (int i = 0; i < 100; ++i) texture->SetPixel(i % 10, i / 10, kBlue);
  texture->Apply();
  texture->Apply();
  Frame();
  EXPECT_EQ(renderer_->stats().uploads, 1);
  EXPECT_EQ(At(50, 50), Of(kBlue));
  texture->Destroy();
  Frame();
  EXPECT_EQ(At(50, 50), Of(Color::White()));
}

// An idle screen draws nothing: a frame that would draw exactly the last one
// is not drawn, the output keeps it, and any change that shows is drawn.
TEST_F(Render, AFrameLikeTheLastIsNotDrawnAgainAndEveryVisibleChangeIs) {
  Open(100, 100);
  TexturePtr texture = MakeTexture(10, 10, kRed);
  Node* pictureNode = Child(host_->root(), {0, 0, 100, 100});
  auto* raw = pictureNode->AddComponent<RawImage>();
  raw->texture = texture;
  Node* boxNode = Child(host_->root(), {10, 10, 20, 20});
  auto* box = boxNode->AddComponent<Image>();
  box->color = kBlue;
  Frame();
  ASSERT_TRUE(renderer_->stats().drawn);
  for (int i = 0; i < 3; ++i) {
    Frame();
    EXPECT_FALSE(renderer_->stats().drawn);
    EXPECT_EQ(renderer_->stats().drawCalls, 0);
    EXPECT_EQ(At(15, 85), Of(kBlue));
    EXPECT_EQ(At(60, 40), Of(kRed));
  }
  struct Change {
    const char* what;
    std::function<void()> make;
    int x, y;
    Color shows;
  };
  const Change changes[] = {
      {"a color", [&] { box->color = kGreen; }, 15, 85, kGreen},
      {"a position", [&] { boxNode->rect.anchoredPosition.x += 40; }, 55, 85, kGreen},
      {"texture pixels",
       [&] {
         texture->Fill(kBlue);
         texture->Apply();
       },
       5, 5, kBlue},
      {"a new texture where the old one was",
       [&] {
         texture = nullptr;
         raw->texture = nullptr;
         texture = MakeTexture(10, 10, kGreen);
         raw->texture = texture;
       },
       5, 5, kGreen},
      {"a node hidden", [&] { pictureNode->SetActive(false); }, 5, 5, Color::White()},
  };
  for (const Change& change : changes) {
    change.make();
    Frame();
    EXPECT_TRUE(renderer_->stats().drawn) << change.what;
    EXPECT_EQ(At(change.x, change.y), Of(change.shows)) << change.what;
    Frame();
    EXPECT_FALSE(renderer_->stats().drawn) << change.what;
  }
  renderer_->Invalidate();
  Frame();
  EXPECT_TRUE(renderer_->stats().drawn);
}

// An opaque screen over the whole canvas (the start panel over the game):
// what lies under it changes nothing and draws nothing, what lies over it
// does, and once it goes the latest state beneath shows.
TEST_F(Render, AScreenOverTheWholeCanvasHidesWhatIsUnderIt) {
  Open(100, 100);
  const Color gray = Color::RGBA8(90, 90, 90);
  TexturePtr texture = MakeTexture(10, 10, kRed);
  Node* pictureNode = Child(host_->root(), {0, 0, 100, 100});
  pictureNode->AddComponent<RawImage>()->texture = texture;
  Node* boxNode = Child(host_->root(), {10, 10, 20, 20});
  auto* box = boxNode->AddComponent<Image>();
  box->color = kBlue;
  Node* screen = Child(host_->root(), {0, 0, 100, 100});
  screen->AddComponent<Image>()->color = gray;
  Node* badgeNode = Child(screen, {60, 60, 10, 10});
  auto* badge = badgeNode->AddComponent<Image>();
  badge->color = kGreen;
  const auto shows = [&](Color badgeColor) {
    for (int y = 0; y < 100; ++y) {
      for (int x = 0; x < 100; ++x) {
        const bool onBadge = x >= 60 && x < 70 && y >= 30 && y < 40;
        if (At(x, y) != Of(onBadge ? badgeColor : gray)) return false;
      }
    }
    return true;
  };
  Frame();
  ASSERT_TRUE(renderer_->stats().drawn);
  EXPECT_TRUE(shows(kGreen));

  box->color = kGreen;
  boxNode->rect.anchoredPosition.x += 40;
  texture->Fill(kBlue);
  texture->Apply();
  Frame();
  EXPECT_FALSE(renderer_->stats().drawn) << "a change under the screen";
  EXPECT_EQ(renderer_->stats().uploads, 0);
  renderer_->Invalidate();
  Frame();
  EXPECT_TRUE(shows(kGreen)) << "drawn again with the screen";

  badge->color = kRed;
  Frame();
  EXPECT_TRUE(renderer_->stats().drawn) << "a change on the screen";
  EXPECT_TRUE(shows(kRed));

  screen->SetActive(false);
  Frame();
  EXPECT_TRUE(renderer_->stats().drawn);
  EXPECT_EQ(At(55, 85), Of(kGreen)) << "the box as it was last moved";
  EXPECT_EQ(At(5, 5), Of(kBlue)) << "the picture's latest pixels";
}

// A screen that lets anything of what is under it through is no cover:
// changes beneath it draw, and show where they should. A clip over the
// screen is not looked into, even one as large as the canvas.
TEST_F(Render, OnlyAnOpaqueUnclippedScreenOverEveryPixelHidesWhatIsUnderIt) {
  Open(100, 100);
  const Color gray = Color::RGBA8(90, 90, 90);
  struct Case {
    const char* what;
    Rect rect;
    float alpha;       // the screen's color
    float groupAlpha;  // an alpha group over it, 1: none
    bool clipped;      // inside a rectangular clip as large as the canvas
    int x, y;          // a pixel that shows what changed beneath
  };
  const Case cases[] = {
      {"see-through", {0, 0, 100, 100}, 0.99f, 1.0f, false, 50, 50},
      {"a pixel short at the bottom", {0, 1, 100, 99}, 1.0f, 1.0f, false, 50, 99},
      {"a pixel short on the right", {0, 0, 99, 100}, 1.0f, 1.0f, false, 99, 50},
      {"under an alpha group", {0, 0, 100, 100}, 1.0f, 0.9f, false, 50, 50},
      {"inside a clip", {0, 0, 100, 100}, 1.0f, 1.0f, true, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Node* under = Child(host_->root(), {0, 0, 100, 100});
    auto* picture = under->AddComponent<Image>();
    picture->color = kBlue;
    Node* parent = Child(host_->root(), {0, 0, 100, 100});
    if (c.groupAlpha < 1.0f) parent->AddComponent<AlphaGroup>()->alpha = c.groupAlpha;
    if (c.clipped) parent->AddComponent<Mask>();
    Node* screen = Child(parent, c.rect);
    screen->AddComponent<Image>()->color = gray.WithAlpha(c.alpha);
    Frame();
    const std::vector<uint32_t> before = pixels_;
    picture->color = kRed;
    Frame();
    EXPECT_TRUE(renderer_->stats().drawn);
    if (c.x >= 0) {
      const size_t at = size_t(c.y) * 100 + size_t(c.x);
      EXPECT_NE(pixels_[at], before[at]) << "the change shows at " << c.x << ", " << c.y;
    } else {
      EXPECT_EQ(pixels_, before) << "the screen still hides it";
    }
    under->SetActive(false);
    parent->SetActive(false);
  }
}

TEST_F(Render, TexturesOutliveTheirRendererAndMoveBetweenRenderers) {
  Open(50, 50);
  TexturePtr texture = MakeTexture(4, 4, kRed);
  Child(host_->root(), {0, 0, 50, 50})->AddComponent<RawImage>()->texture = texture;
  Frame();
  ASSERT_EQ(At(25, 25), Of(kRed));
  // A second renderer takes the texture over with its own copy.
  SdlWindow other;
  WindowOptions options;
  options.headless = true;
  options.width = 50;
  options.height = 50;
  std::string error;
  ASSERT_TRUE(other.Open(options, error)) << error;
  {
    SdlRenderer second(other.renderer());
    EXPECT_NE(second.Prepare(*texture), nullptr);
    EXPECT_EQ(second.stats().uploads, 1);
  }
  other.Close();
  // The second renderer is gone; its copy is forgotten without touching SDL,
  // and the first one's next drawing makes its own again.
  renderer_->Invalidate();
  Frame();
  EXPECT_EQ(renderer_->stats().uploads, 1);
  EXPECT_EQ(At(25, 25), Of(kRed));
  renderer_.reset();
  texture->Destroy();  // the copy belonged to a renderer that no longer exists
  EXPECT_EQ(texture->backendData, nullptr);
}

TEST_F(Render, LetterboxBarsSurroundTheCanvas) {
  Open(1000, 960, {1080, 1920});
  Child(host_->root(), {0, 0, 1080, 1920})->AddComponent<Image>()->color = kRed;
  Frame();
  EXPECT_EQ(At(100, 480), Of(kLetterboxBarColor));
  EXPECT_EQ(At(229, 480), Of(kLetterboxBarColor));
  EXPECT_EQ(At(230, 480), Of(kRed));
  EXPECT_EQ(At(769, 480), Of(kRed));
  EXPECT_EQ(At(770, 480), Of(kLetterboxBarColor));
}

TEST_F(Render, DemoSceneShowsItsWidgetsAndATappedButtonPaintsTheSwatch) {
  Open(540, 960, {1080, 1920});
  SdlFontLibrary fonts;
  host_->fonts = &fonts;
  DemoScene* scene = BuildDemoScene(*host_);
  Frame();
  auto pixel = [&](Vec2 canvas) {
    const Vec2 p = box_.CanvasToPixel(canvas);
    return At(int(p.x), int(p.y));
  };
  EXPECT_EQ(pixel(kDemoSwatchRect.center()), Of(kDemoSwatchStart));
  // Blank picture cells show the background, grid lines included; colored
  // cells show the lines over the color.
  const float cell = kDemoPictureRect.width / kDemoPictureCells;
  const Vec2 origin = kDemoPictureRect.min();
  ASSERT_TRUE(DemoPictureCellBlank(0, 0));
  EXPECT_EQ(pixel(origin + Vec2{cell * 0.5f, cell * 0.5f}), Of(kDemoBackground));
  EXPECT_EQ(pixel(origin + Vec2{cell, cell * 0.5f}), Of(kDemoBackground));  // a line in a blank cell
  ASSERT_FALSE(DemoPictureCellBlank(5, 5));
  EXPECT_NE(pixel(origin + Vec2{cell * 5.5f, cell * 5.5f}), Of(kDemoBackground));
  EXPECT_EQ(pixel(origin + Vec2{cell * 5.0f, cell * 5.5f}), (Rgba{40, 40, 60, 255}));

  const Vec2 button = DemoButtonRect(2).center();
  host_->PointerDown(0, button);
  Frame();
  host_->PointerUp(0, button);
  Frame();
  Frame();
  EXPECT_EQ(scene->tappedButton, 2);
  EXPECT_EQ(pixel(kDemoSwatchRect.center()), Of(DemoButtonColor(2)));
}

// ---- turned nodes

// Red, green, blue and black quarters (lower-left, lower-right, upper-left,
// upper-right), point-sampled.
TexturePtr Quarters() {
  TexturePtr texture = MakeTexture(2, 2);
  texture->SetPixel(0, 0, kRed);
  texture->SetPixel(1, 0, kGreen);
  texture->SetPixel(0, 1, kBlue);
  texture->SetPixel(1, 1, kBlack);
  texture->Apply();
  return texture;
}

std::optional<Color> QuarterAt(float s, float t) {
  return t < 0.5f ? (s < 0.5f ? kRed : kGreen) : (s < 0.5f ? kBlue : kBlack);
}

// A node of this size at the center of its parent, turned about its center.
Node* CenteredChild(Node* parent, Vec2 size, float degrees) {
  Node* node = parent->CreateChild("turned");
  node->rect.Place({0.5f, 0.5f}, {0, 0}, size);
  node->localRotation = degrees;
  return node;
}

TEST_F(Render, TurnedImagesShowTheTexelUnderEveryPixel) {
  Open(400, 400);
  const Vec2 center{200, 200};
  const Vec2 size{240, 120};
  struct Kind {
    const char* name;
    // Builds the turned node under the root and gives the rule of its pixels.
    std::function<Node*(Node* root, float degrees)> build;
    TurnedRule rule;
    std::vector<float> sEdges, tEdges;
  };
  const SpriteBorder border{1, 1, 1, 1};
  const Kind kinds[] = {
      {"raw image",
       [&](Node* root, float degrees) {
         Node* n = CenteredChild(root, size, degrees);
         n->AddComponent<RawImage>()->texture = Quarters();
         return n;
       },
       QuarterAt, {0.5f}, {0.5f}},
      {"sprite image in a turned parent",
       [&](Node* root, float degrees) {
         // The parent turns by part of the angle and the image by the rest.
         Node* parent = CenteredChild(root, {10, 10}, degrees - 25);
         Node* n = CenteredChild(parent, size, 25);
         n->AddComponent<Image>()->sprite = MakeSprite(Quarters());
         return n;
       },
       QuarterAt, {0.5f}, {0.5f}},
      {"sliced image",
       [&](Node* root, float degrees) {
         // Black corners 20 units wide, blue edges, red middle.
         TexturePtr texture = MakeTexture(3, 3, kBlue);
         for (int corner : {0, 2}) {
           texture->SetPixel(corner, 0, kBlack);
           texture->SetPixel(corner, 2, kBlack);
         }
         texture->SetPixel(1, 1, kRed);
         texture->Apply();
         auto* image = CenteredChild(root, size, degrees)->AddComponent<Image>();
         image->sprite = MakeSprite(texture, "frame", border);
         image->sprite->borderScale = 20;
         image->type = Image::Type::Sliced;
         return image->node();
       },
       [](float s, float t) -> std::optional<Color> {
         const bool sideX = s * 240 < 20 || s * 240 > 220;
         const bool sideY = t * 120 < 20 || t * 120 > 100;
         if (sideX && sideY) return kBlack;
         return sideX || sideY ? kBlue : kRed;
       },
       {20.0f / 240, 220.0f / 240}, {20.0f / 120, 100.0f / 120}},
      {"half a radial fill",
       [&](Node* root, float degrees) {
         auto* image = CenteredChild(root, size, degrees)->AddComponent<Image>();
         image->color = kBlack;
         image->type = Image::Type::Filled;
         image->fillMethod = Image::FillMethod::Radial360;
         image->fillOrigin = Image::FillOrigin::Top;
         image->fillAmount = 0.5f;
         return image->node();
       },
       [](float s, float) -> std::optional<Color> {
         if (s > 0.5f) return kBlack;
         return std::nullopt;
       },
       {0.5f}, {}},
  };
  for (float degrees : {30.0f, 90.0f, -135.0f, 200.5f}) {
    for (const Kind& kind : kinds) {
      Node* node = kind.build(host_->root(), degrees);
      Frame();
      Rgba got{};
      Vec2 where;
      EXPECT_EQ(WrongTurnedPixels({center, size, degrees, kind.rule, kind.sEdges, kind.tEdges},
                                  Color::White(), &got, &where),
                0)
          << kind.name << " at " << degrees << " degrees: first wrong pixel " << where.x << ", "
          << where.y << " is " << got;
      // The node or the parent the kind built.
      (node->parent() == host_->root() ? node : node->parent())->Destroy();
    }
  }
}

// A line of text turned a quarter turn stands upright inside its turned rect.
TEST_F(Render, TurnedTextStaysInsideItsTurnedRect) {
  Open(400, 400);
  SdlFontLibrary fonts;
  host_->fonts = &fonts;
  Node* node = CenteredChild(host_->root(), {300, 60}, 90);
  auto* text = node->AddComponent<Text>();
  text->text = "Tinto 123";
  text->fontSize = 40;
  text->color = kBlack;
  Frame();
  int outside = 0;
  int minX = 400, maxX = -1, minY = 400, maxY = -1;
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 400; ++x) {
      if (At(x, y) == Of(Color::White())) continue;
      // Turned, the rect covers x 170..230 and y 50..350.
      if (x < 170 || x >= 230 || y < 50 || y >= 350) ++outside;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  EXPECT_EQ(outside, 0);
  ASSERT_GE(maxX, 0) << "no text drawn";
  EXPECT_GT(maxY - minY, 3 * (maxX - minX)) << "the line should stand upright";
}

// A turned clip cuts its subtree along its turned edges, plain or with a
// texture; under an upright clip both cuts apply.
TEST_F(Render, TurnedClipsCutAlongTheirTurnedEdges) {
  struct Case {
    const char* name;
    float degrees;
    bool textured;
    bool upright;  // under an upright clip of the canvas' left half
  } const cases[] = {
      {"plain clip", 45, false, false},
      {"texture mask", 30, true, false},
      {"texture mask turned past a half turn", -160, true, false},
      {"plain clip under an upright clip", 20, false, true},
  };
  const Vec2 center{200, 200};
  const Vec2 size{200, 160};
  for (const Case& c : cases) {
    Open(400, 400);
    Node* parent = host_->root();
    if (c.upright) {
      parent = Child(parent, {0, 0, 200, 400});
      parent->AddComponent<Mask>();
      parent = Child(parent, {0, 0, 400, 400});
    }
    Node* clip = CenteredChild(parent, size, c.degrees);
    auto* mask = clip->AddComponent<Mask>();
    if (c.textured) {
      // Only the lower-left and upper-right quarters let the subtree through.
      TexturePtr shape = MakeTexture(2, 2, Color::Clear());
      shape->SetPixel(0, 0, Color::White());
      shape->SetPixel(1, 1, Color::White());
      shape->Apply();
      mask->texture = shape;
      mask->showMaskGraphic = false;
    }
    // A red square far larger than the clip, turned back upright, and a
    // green bar across it.
    Node* wide = CenteredChild(clip, {800, 800}, -c.degrees);
    wide->AddComponent<Image>()->color = kRed;
    Node* bar = CenteredChild(clip, {800, 40}, 0);
    bar->AddComponent<Image>()->color = kGreen;
    Frame();
    const Turned rule{center, size, c.degrees,
                      [&](float s, float t) -> std::optional<Color> {
                        if (c.textured && (s < 0.5f) != (t < 0.5f)) return std::nullopt;
                        return std::abs(t - 0.5f) * size.y < 20 ? kGreen : kRed;
                      },
                      {0.5f}, {0.5f, 0.5f - 20 / size.y, 0.5f + 20 / size.y},
                      c.upright ? 200.0f : 1e9f};
    Rgba got{};
    Vec2 where;
    const int wrong = WrongTurnedPixels(rule, Color::White(), &got, &where);
    EXPECT_EQ(wrong, 0) << c.name << ": first wrong pixel " << where.x << ", " << where.y << " is "
                        << got;
    EXPECT_EQ(renderer_->stats().layers, 1) << c.name << ": a turned clip is cut through a layer";
    renderer_.reset();
    host_.reset();
    window_.Close();
  }
}

// Every kind of turned thing in one scene, for the two renderers to draw.
void BuildTurnedScene(Node* root) {
  auto place = [](Node* parent, Vec2 center, Vec2 size, float degrees) {
    Node* node = parent->CreateChild("turned");
    node->rect.Place({0, 0}, center, size);
    node->rect.pivot = {0.5f, 0.5f};
    node->localRotation = degrees;
    return node;
  };
  place(root, {100, 300}, {120, 70}, 30)->AddComponent<RawImage>()->texture = Quarters();
  place(root, {300, 310}, {110, 80}, -65)->AddComponent<Image>()->sprite = MakeSprite(Quarters());
  TexturePtr frame = MakeTexture(3, 3, kBlue);
  frame->SetPixel(1, 1, kRed);
  frame->Apply();
  auto* sliced = place(root, {100, 100}, {150, 90}, 200)->AddComponent<Image>();
  sliced->sprite = MakeSprite(frame, "frame", SpriteBorder{1, 1, 1, 1});
  sliced->sprite->borderScale = 15;
  sliced->type = Image::Type::Sliced;
  auto* ring = place(root, {300, 110}, {110, 110}, 40)->AddComponent<Image>();
  ring->color = kGreen;
  ring->type = Image::Type::Filled;
  ring->fillMethod = Image::FillMethod::Radial360;
  ring->fillAmount = 0.7f;
  auto* text = place(root, {200, 200}, {300, 50}, 15)->AddComponent<Text>();
  text->text = "Tinto 123";
  text->fontSize = 36;
  text->color = kBlack;
  // A plain turned clip and a turned texture mask, each over a wide image
  // and a bar.
  for (bool textured : {false, true}) {
    Node* clip = place(root, textured ? Vec2{320, 210} : Vec2{80, 200}, {90, 70},
                       textured ? -25.0f : 50.0f);
    auto* mask = clip->AddComponent<Mask>();
    if (textured) {
      TexturePtr shape = MakeTexture(2, 2, Color::Clear());
      shape->SetPixel(0, 0, Color::White());
      shape->SetPixel(1, 1, Color::White());
      shape->Apply();
      mask->texture = shape;
    }
    Node* wide = clip->CreateChild("wide");
    wide->rect.Stretch();
    wide->rect.sizeDelta = {200, 200};
    wide->AddComponent<Image>()->color = Color::RGBA8(250, 150, 0, 200);
    Node* bar = clip->CreateChild("bar");
    bar->rect.Place({0.5f, 0.5f}, {0, 0}, {300, 16});
    bar->localRotation = 80;
    bar->AddComponent<Image>()->color = kBlue;
  }
}

// The GPU renderer of a real window (OpenGL on Xvfb's Mesa) draws the turned
// scene as the software renderer does: every pixel the same, but for edge
// pixels that the two rasterizers may give to the neighbour (a pixel matches
// when it equals one of the other picture's pixels around it). The GPU's
// custom-blend masks and its CPU masks both.
TEST_F(Render, TurnedDrawingMatchesTheGpuRenderer) {
  if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  constexpr int kSize = 400;
  std::vector<uint32_t> software;
  {
    Open(kSize, kSize);
    SdlFontLibrary fonts;
    host_->fonts = &fonts;
    BuildTurnedScene(host_->root());
    Frame();
    software = pixels_;
    renderer_.reset();
    host_.reset();
    window_.Close();
  }
  XServer server;
  ASSERT_TRUE(server.Start()) << "Xvfb did not start";
  const char* before = std::getenv("DISPLAY");
  const std::string previousDisplay = before != nullptr ? before : "";
  setenv("DISPLAY", server.display().c_str(), 1);
  auto restoreDisplay = [&] {
    renderer_.reset();
    host_.reset();
    window_.Close();
    if (before != nullptr) {
      setenv("DISPLAY", previousDisplay.c_str(), 1);
    } else {
      unsetenv("DISPLAY");
    }
  };
  Open(kSize, kSize, {0, 0}, /*window=*/true);
  SdlFontLibrary fonts;
  host_->fonts = &fonts;
  if (!renderer_->gpuMasks()) {
    restoreDisplay();
    GTEST_SKIP() << "the display offers no GPU renderer";
  }
  BuildTurnedScene(host_->root());
  // The software renderer's blending of translucent colors rounds
  // differently from the GPU's, by up to 3 levels.
  auto near = [](uint32_t p, uint32_t q) {
    for (int c = 0; c < 3; ++c) {
      if (std::abs(int((p >> (8 * c)) & 0xff) - int((q >> (8 * c)) & 0xff)) > 3) return false;
    }
    return true;
  };
  for (bool cpuMasks : {false, true}) {
    renderer_->ForceCpuMasks(cpuMasks);
    Frame();
    ASSERT_EQ(width_, kSize);
    ASSERT_EQ(height_, kSize);
    int different = 0;
    int drawn = 0;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const uint32_t gpu = pixels_[size_t(y) * kSize + size_t(x)];
        drawn += !near(gpu, 0xffffffffu);
        bool matched = false;
        for (int dy = -1; dy <= 1 && !matched; ++dy) {
          for (int dx = -1; dx <= 1 && !matched; ++dx) {
            const int sx = std::clamp(x + dx, 0, kSize - 1);
            const int sy = std::clamp(y + dy, 0, kSize - 1);
            matched = near(gpu, software[size_t(sy) * kSize + size_t(sx)]);
          }
        }
        different += !matched;
      }
    }
    EXPECT_GT(drawn, 20000) << "the scene should cover much of the output";
    EXPECT_EQ(different, 0) << (cpuMasks ? "CPU masks" : "GPU masks");
  }
  restoreDisplay();
}

}  // namespace
}  // namespace tinto
