// The convert command on real PNG and JPEG files through the desktop
// decoder: the photo's top stays at the top of the picture, its left at the
// left, and a file that is not an image, or one far too large, fails
// cleanly.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "create/convert_command.h"
#include "model/picture_information.h"
#include "platform/sdl/sdl_image_codec.h"

namespace tinto {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class ConvertRealFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("tinto_convert_real_" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  // 120 x 80: blue top half, and in the bottom half orange on the left and
  // white on the right (texture row 0 is the bottom row).
  static TexturePtr Photo() {
    TexturePtr photo = MakeTexture(120, 80);
    for (int y = 0; y < 80; ++y) {
      for (int x = 0; x < 120; ++x) {
        photo->SetPixel(x, y, y >= 40 ? Color::RGBA8(30, 60, 220)
                             : x < 60 ? Color::RGBA8(240, 140, 20) : Color::RGBA8(250, 250, 250));
      }
    }
    return photo;
  }

  int Run(const std::vector<std::string>& args) {
    out.str("");
    err.str("");
    return RunConvertCommand(args, codec, out, err);
  }

  fs::path folder;
  SdlImageCodec codec;
  std::ostringstream out, err;
};

TEST_F(ConvertRealFiles, PngAndJpegPhotosKeepTheirOrientation) {
  const TexturePtr photo = Photo();
  const fs::path png = folder / "scene.png", jpeg = folder / "scene_jpeg.jpg";
  ASSERT_TRUE(codec.EncodePngFile(*photo, png.string()));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(codec.EncodeJpeg(*photo, 95, bytes));
  std::ofstream(jpeg, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));

  ASSERT_EQ(Run({png.string(), jpeg.string(), "--size", "16", "--out", folder.string()}), 0) << err.str();
  for (const char* name : {"scene.csv", "scene_jpeg.csv"}) {
    PictureInformation picture(ReadFile(folder / name));
    ASSERT_TRUE(picture.LoadPictureFile()) << name;
    EXPECT_EQ(picture.XCells(), 16);
    EXPECT_FALSE(picture.HasBlankCells());
    const auto& colors = picture.Colors();
    auto at = [&](int x, int y) { return colors[size_t(picture.ColorNumbers()[size_t(y)][size_t(x)])]; };
    EXPECT_GT(at(8, 15).b, 0.7f) << name << ": the top is blue";
    EXPECT_GT(at(0, 0).r, 0.8f) << name << ": bottom left is orange";
    EXPECT_LT(at(0, 0).b, 0.3f) << name;
    EXPECT_GT(at(15, 0).b, 0.8f) << name << ": bottom right is white";
    EXPECT_GT(at(15, 0).g, 0.8f) << name;
  }
}

TEST_F(ConvertRealFiles, NotAnImageAndAHugeOneFailWithTheirReasons) {
  std::ofstream(folder / "notes.png") << "these are not pixels";
  // A valid PNG header that claims 100000 x 100000 pixels, without the pixels.
  const unsigned char header[] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                  0, 1, 0x86, 0xa0, 0, 1, 0x86, 0xa0, 8, 6, 0, 0, 0, 0, 0, 0, 0};
  std::ofstream(folder / "huge.png", std::ios::binary).write(reinterpret_cast<const char*>(header), sizeof header);

  for (const char* name : {"notes.png", "huge.png", "missing.png"}) {
    EXPECT_EQ(Run({(folder / name).string(), "--out", (folder / "out.csv").string()}), 1) << name;
    const std::string path = (folder / name).string();
    std::string why = codec.DecodeFile(path).message;
    if (why.rfind(path + ": ", 0) == 0) why.erase(0, path.size() + 2);
    ASSERT_FALSE(why.empty());
    EXPECT_NE(err.str().find("tinto convert: " + path + ": " + why + "\n"), std::string::npos) << err.str();
  }
  EXPECT_FALSE(fs::exists(folder / "out.csv"));
}

}  // namespace
}  // namespace tinto
