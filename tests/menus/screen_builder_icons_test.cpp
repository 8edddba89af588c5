// The builder's icons: each icon file is read once, and an icon on a disc
// or a plate is drawn once per size and colors, however many screens show
// it; a different size or color is a picture of its own.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "content/screens/builder.h"
#include "platform/gfx/image_codec.h"
#include "platform/testing/test_host.h"

namespace tinto {
namespace {

class CountingCodec : public ImageCodec {
 public:
  std::map<std::string, int> reads;
  ImageDecodeResult DecodeFile(const std::string& path, const ImageLimits&) override {
    ++reads[path];
    ImageDecodeResult result;
    if (path.find("missing") != std::string::npos) {
      result.message = "no such file";
      return result;
    }
    result.texture = MakeTexture(8, 8, Color::White());
    return result;
  }
  ImageDecodeResult DecodeMemory(const void*, size_t, const ImageLimits&) override { return {}; }
  ImageEncodeResult EncodePngFile(const Texture&, const std::string&) override { return {}; }
  ImageEncodeResult EncodePng(const Texture&, std::vector<uint8_t>&) override { return {}; }
};

TEST(ScreenBuilderIcons, AreReadAndDrawnOncePerLook) {
  TestHost t;
  CountingCodec codec;
  t.host.imageCodec = &codec;
  const ScreenBuilder ui(t.host, "/content");
  const ScreenBuilder copy = ui;  // a screen handed a copy shares what was made

  const TexturePtr star = ui.Icon("star");
  ASSERT_NE(star, nullptr);
  EXPECT_EQ(copy.Icon("star"), star);
  EXPECT_NE(ui.Icon("check"), star);
  EXPECT_EQ(codec.reads["/content/assets/icons/star.png"], 1);
  // An icon that cannot be read is not asked for again either.
  EXPECT_EQ(ui.Icon("missing"), nullptr);
  EXPECT_EQ(ui.Icon("missing"), nullptr);
  EXPECT_EQ(codec.reads["/content/assets/icons/missing.png"], 1);

  const Color accent = Color::RGBA8(90, 110, 240);
  const SpritePtr disc = ui.IconOnDisc(star, 64, Color::White(), accent, 0.5f);
  EXPECT_EQ(copy.IconOnDisc(star, 64, Color::White(), accent, 0.5f), disc);
  EXPECT_EQ(disc->texture->width(), 64);
  for (const SpritePtr& other :
       {ui.IconOnDisc(star, 32, Color::White(), accent, 0.5f),
        ui.IconOnDisc(star, 64, accent, Color::White(), 0.5f),
        ui.IconOnDisc(star, 64, Color::White(), accent, 0.6f),
        ui.IconOnDisc(ui.Icon("check"), 64, Color::White(), accent, 0.5f),
        ui.IconOnPlate(star, 64, Color::White(), accent, 0.5f)}) {
    EXPECT_NE(other, disc);
  }
  // Icons drawn for one look and let go: a texture made later (perhaps at
  // the same address) is another icon.
  SpritePtr first = ui.IconOnDisc(MakeTexture(8, 8, Color::White()), 64, Color::White(), accent, 0.5f);
  SpritePtr second = ui.IconOnDisc(MakeTexture(8, 8, Color::Clear()), 64, Color::White(), accent, 0.5f);
  EXPECT_NE(first, second);
  const SpritePtr plate = ui.IconOnPlate(star, 64, Color::White(), accent, 0.5f);
  EXPECT_EQ(ui.IconOnPlate(star, 64, Color::White(), accent, 0.5f), plate);
  // The plate is a full square, the disc's corners are clear.
  EXPECT_EQ(plate->texture->GetPixel(0, 0).a, 1.0f);
  EXPECT_EQ(disc->texture->GetPixel(0, 0).a, 0.0f);
}

}  // namespace
}  // namespace tinto
