// The software renderer's CPU paths against SDL's own copies, pixel for
// pixel: stacked and mostly clear pictures, the flattened stack's blend of
// every color and alpha, and 9-sliced panels, shadows and backdrops. Each
// scene is drawn with every shortcut and with none (DrawEveryPicture).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "platform/ui/image.h"
#include "platform/ui/mask.h"
#include "platform/ui/raw_image.h"
#include "tests/platform/sdl/render_fixture.h"

namespace tinto {
namespace {

using namespace render_testing;

// The software renderer draws stacked pictures flattened, translucent
// pictures texel run by run and scaled copies on the CPU; all must give the
// very pixels of SDL drawing every picture as its own copy, at every zoom
// and cut of the clip.
TEST_F(Render, StackedAndMostlyClearPicturesDrawTheSamePixelsAsCopiesOfEveryPicture) {
  Open(500, 500);
  std::mt19937 random(11);
  auto byte = [&] { return int(random() % 256); };
  auto layer = [&](auto texel) {
    TexturePtr texture = MakeTexture(40, 30);
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 40; ++x) texture->SetPixel32(x, y, texel(x, y));
    }
    texture->Apply();
    return texture;
  };
  auto rgba = [](int r, int g, int b, int a) {
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
  };
  const TexturePtr base = layer([&](int, int) { return rgba(byte(), byte(), byte(), 255); });
  const TexturePtr film = layer([&](int x, int y) {
    return rgba(byte(), byte(), byte(), x % 7 == 0 ? 0 : (y % 5 == 0 ? 255 : byte()));
  });
  // Mostly clear, with runs of equal texels, opaque and translucent ones.
  const TexturePtr cells = layer([&](int x, int y) {
    if ((x / 3 + y) % 4 != 0) return 0u;
    return y % 2 == 0 ? rgba(200, 30, 90, 255) : rgba(x * 6, 100, 50, 128);
  });
  const TexturePtr dense = layer([&](int, int) { return rgba(byte(), byte(), byte(), 1 + byte() % 255); });

  const Rect clip{37, 41, 411, 397};
  Node* viewport = Child(host_->root(), clip);
  viewport->AddComponent<Mask>();
  Node* picture = Child(viewport, {0, 0, 1, 1});
  auto addLayer = [&](const TexturePtr& texture, Color color) {
    Node* node = picture->CreateChild("layer");
    node->rect.Stretch();
    RawImage* image = node->AddComponent<RawImage>();
    image->texture = texture;
    image->color = color;
    return image;
  };
  addLayer(base, Color::White());
  addLayer(film, Color::White());
  addLayer(film, Color{0.8f, 0.6f, 1.0f, 0.7f});
  Node* line = picture->CreateChild("line");
  line->rect.Place({0, 0}, {0, 0}, {3, 2000});
  line->AddComponent<Image>()->color = Color{0.1f, 0.1f, 0.1f, 0.5f};
  addLayer(cells, Color::White());
  addLayer(cells, Color{1.0f, 0.5f, 0.5f, 0.9f});
  RawImage* last = addLayer(dense, Color::White());
  // Sprites over it all, point-sampled and filtered, grown and shrunk, one
  // cut by the clip.
  const TexturePtr ring = MakeTexture(24, 24);
  const TexturePtr soft = MakeTexture(24, 24);
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 24; ++x) {
      const int d = std::abs(x - 12) + std::abs(y - 12);
      ring->SetPixel32(x, y, d < 6 || d > 11 ? 0u : rgba(byte(), byte(), byte(), d == 8 ? 255 : byte()));
      soft->SetPixel32(x, y, rgba(byte(), byte(), byte(), byte()));
    }
  }
  ring->Apply();
  soft->filterMode = FilterMode::Bilinear;
  soft->Apply();
  struct SpriteCase {
    TexturePtr texture;
    Rect rect;
    Color color;
  };
  const SpriteCase sprites[] = {{ring, {60, 60, 97, 97}, Color::White()},
                                {ring, {200, 90, 17, 17}, Color{0.3f, 0.9f, 0.6f, 0.8f}},
                                {ring, {20, 300, 80, 80}, Color::White()},
                                {soft, {250, 250, 150, 150}, Color::White()},
                                {soft, {300, 120, 13, 13}, Color{1.0f, 1.0f, 1.0f, 0.5f}}};
  for (const SpriteCase& c : sprites) {
    Image* image = Child(viewport, {c.rect.x - clip.x, c.rect.y - clip.y, c.rect.width, c.rect.height})
                       ->AddComponent<Image>();
    image->sprite = std::make_shared<Sprite>();
    image->sprite->texture = c.texture;
    image->color = c.color;
  }

  struct Case {
    float x, y, cell;  // lower-left corner of the picture and the size of a cell
    bool flattened;    // whether any copy is scaled, so the stack can be drawn flattened
  };
  const Case cases[] = {
      {-103.3f, -47.6f, 23.7f, true}, {12.5f, 8.25f, 9.4f, true},  {-400.1f, -222.2f, 31.0f, true},
      {-7.5f, -7.5f, 3.3f, true},     {38.6f, 40.2f, 1.7f, true},  {37.0f, 41.0f, 1.0f, false},
      {40.0f, 45.0f, 0.6f, false},    {-4.0e6f, -2.5e6f, 1.3e5f, true},
  };
  for (const bool denseShown : {false, true}) {
    last->SetEnabled(denseShown);
    for (const Case& c : cases) {
      picture->rect.Place({0, 0}, {c.x - clip.x, c.y - clip.y}, {40 * c.cell, 30 * c.cell});
      line->rect.anchoredPosition = {c.cell * 5.0f, 0.0f};
      renderer_->DrawEveryPicture(true);
      Frame();
      const std::vector<uint32_t> copies = pixels_;
      renderer_->DrawEveryPicture(false);
      Frame();
      const std::string where = "picture at " + std::to_string(c.x) + ", " + std::to_string(c.y) +
                                " cell " + std::to_string(c.cell);
      EXPECT_EQ(renderer_->stats().flatStacks > 0, c.flattened) << where;
      if (c.cell >= 2.0f) {
        EXPECT_GT(renderer_->stats().sparseCopies, 0) << where;
      }
      int wrong = 0;
      for (size_t i = 0; i < pixels_.size(); ++i) wrong += pixels_[i] != copies[i];
      EXPECT_EQ(wrong, 0) << where << (denseShown ? " with the dense layer" : "");
    }
  }
}

// Every texel color under every alpha over light and dark pixels: the
// flattened stack blends exactly as the renderer's copies do.
TEST_F(Render, FlattenedPicturesBlendEveryColorAndAlphaAsTheRendererDoes) {
  Open(512, 512);
  TexturePtr base = MakeTexture(256, 256);
  TexturePtr film = MakeTexture(256, 256);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      const uint32_t dark = uint32_t((x * 7 + y * 3) % 256);
      base->SetPixel32(x, y, dark | (255 - dark) << 8 | uint32_t(x) << 16 | 0xff000000u);
      film->SetPixel32(x, y, uint32_t(x) | uint32_t(255 - x) << 8 | uint32_t(x ^ y) << 16 |
                                 uint32_t(y) << 24);
    }
  }
  base->Apply();
  film->Apply();
  Node* picture = Child(host_->root(), {0, 0, 512, 512});
  for (const TexturePtr& texture : {base, film}) {
    Node* node = picture->CreateChild("layer");
    node->rect.Stretch();
    node->AddComponent<RawImage>()->texture = texture;
  }
  for (const Color tint : {Color::White(), Color{0.9f, 0.3f, 0.7f, 0.6f}}) {
    picture->children().back()->GetComponent<RawImage>()->color = tint;
    renderer_->DrawEveryPicture(true);
    Frame();
    const std::vector<uint32_t> copies = pixels_;
    renderer_->DrawEveryPicture(false);
    Frame();
    EXPECT_EQ(renderer_->stats().flatStacks, 1);
    int wrong = 0;
    for (size_t i = 0; i < pixels_.size(); ++i) wrong += pixels_[i] != copies[i];
    EXPECT_EQ(wrong, 0) << "tint " << tint.r << ", " << tint.a;
  }
}

// Panels, their shadows and backdrops: a filtered rounded sprite 9-sliced
// at many sizes, places, tints and alphas, and translucent solid rects, over
// a busy background, inside and across a clip and past the output's edge.
// The middles of one color and the solid rects drawn as fills or blended on
// the CPU give SDL's own pixels.
TEST_F(Render, SlicedPanelsDrawTheSamePixelsAsTheRenderersOwnCopies) {
  Open(400, 300);
  std::mt19937 random(5);
  TexturePtr noise = MakeTexture(40, 30);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) noise->SetPixel32(x, y, random() | 0xff000000u);
  }
  noise->Apply();
  Node* back = Child(host_->root(), {0, 0, 400, 300});
  back->AddComponent<RawImage>()->texture = noise;
  // 20 x 20 texels: a disc of radius 9 in each corner, anti-aliased, and a
  // 2 x 2 middle of one color.
  TexturePtr rounded = MakeTexture(20, 20);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      const float cx = std::clamp(float(x) + 0.5f, 9.0f, 11.0f);
      const float cy = std::clamp(float(y) + 0.5f, 9.0f, 11.0f);
      const float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy) - 9.0f;
      rounded->SetPixel(x, y, Color::White().WithAlpha(std::clamp(0.5f - d, 0.0f, 1.0f)));
    }
  }
  rounded->filterMode = FilterMode::Bilinear;
  rounded->Apply();
  Node* clip = Child(host_->root(), {30, 20, 330, 250});
  clip->AddComponent<Mask>();
  struct Case {
    Rect rect;  // in the clip's space
    float borderScale;
    Color color;
  };
  const Case cases[] = {
      {{10, 10, 200, 120}, 1.0f, Color::White()},
      {{13.4f, 7.7f, 151.3f, 96.6f}, 0.6f, Color::White()},
      {{-40, 100, 180, 200}, 2.5f, Color{0.1f, 0.1f, 0.2f, 22.0f / 255.0f}},
      {{200, -30, 160, 90}, 1.3f, Color{0.9f, 0.4f, 0.3f, 1.0f}},
      {{60, 60, 250, 17}, 1.0f, Color{0.2f, 0.6f, 1.0f, 0.55f}},
      {{100, 120, 9, 160}, 0.8f, Color{0.0f, 0.0f, 0.0f, 0.09f}},
      {{320, 240, 40, 40}, 1.0f, Color{1.0f, 1.0f, 1.0f, 0.5f}},
      {{5, 245, 300, 30}, 1.7f, Color{0.5f, 0.5f, 0.5f, 0.3f}},
      // Past the output's edge and cut by the clip as well.
      {{300, 232, 150, 40}, 1.0f, Color{0.4f, 0.4f, 0.9f, 0.7f}},
      {{310, -12, 120, 30}, 1.0f, Color::White()},
  };
  // Panels past the output's edges, where SDL stretches the whole copy
  // first and cuts it afterwards.
  Node* outside = Child(host_->root(), {0, 0, 400, 300});
  const Case beyond[] = {
      {{-30, 250, 120, 80}, 1.0f, Color{0.1f, 0.1f, 0.2f, 22.0f / 255.0f}},
      {{380, 40, 60, 200}, 0.7f, Color::White()},
      {{385, 100, 30, 90}, 1.2f, Color{0.3f, 0.8f, 0.2f, 0.4f}},
      {{150, -35, 90, 40}, 2.0f, Color{1.0f, 1.0f, 1.0f, 0.6f}},
      {{396.6f, 150, 40, 60}, 1.0f, Color{0.6f, 0.2f, 0.9f, 1.0f}},
  };
  for (const Case& c : beyond) {
    Image* image = Child(outside, c.rect)->AddComponent<Image>();
    image->sprite = MakeSprite(rounded, "rounded", SpriteBorder{9, 9, 9, 9});
    image->sprite->borderScale = c.borderScale;
    image->type = Image::Type::Sliced;
    image->color = c.color;
  }
  for (const Case& c : cases) {
    Image* image = Child(clip, c.rect)->AddComponent<Image>();
    image->sprite = MakeSprite(rounded, "rounded", SpriteBorder{9, 9, 9, 9});
    image->sprite->borderScale = c.borderScale;
    image->type = Image::Type::Sliced;
    image->color = c.color;
  }
  // Backdrops and bands: translucent solid rects, one over the whole clip.
  const Case solids[] = {
      {{-10, -10, 400, 300}, 1.0f, Color{0.1f, 0.1f, 0.2f, 0.55f}},
      {{20.3f, 50.6f, 120.2f, 33.3f}, 1.0f, Color{0.9f, 0.9f, 0.1f, 0.3f}},
      {{250, 200, 200, 100}, 1.0f, Color{0.0f, 0.5f, 1.0f, 0.02f}},
  };
  for (const Case& c : solids) Child(clip, c.rect)->AddComponent<Image>()->color = c.color;
  for (const Vec2 shift : {Vec2{0, 0}, Vec2{0.4f, -3.6f}, Vec2{-27.0f, 41.5f}}) {
    clip->rect.anchoredPosition = Vec2{30, 20} + shift;
    renderer_->DrawEveryPicture(true);
    Frame();
    const std::vector<uint32_t> copies = pixels_;
    EXPECT_EQ(renderer_->stats().uniformCopies + renderer_->stats().solidBlends, 0);
    renderer_->DrawEveryPicture(false);
    Frame();
    EXPECT_GT(renderer_->stats().uniformCopies, 8);
    EXPECT_EQ(renderer_->stats().solidBlends, 3);
    int wrong = 0;
    for (size_t i = 0; i < pixels_.size(); ++i) wrong += pixels_[i] != copies[i];
    EXPECT_EQ(wrong, 0) << "shifted by " << shift.x << ", " << shift.y;
  }
}

}  // namespace
}  // namespace tinto
