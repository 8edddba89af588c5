// The convert command end to end on a stand-in decoder: the picture files it
// writes, its errors and exit codes, and the sampling of the photo.
#include "create/convert_command.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "create/photo_sampling.h"
#include "model/picture_information.h"
#include "model/texture_utilities.h"

namespace tinto {
namespace {

namespace fs = std::filesystem;

// Hands out prepared textures or errors by path.
class StandInCodec : public ImageCodec {
 public:
  // Looks the path up in images first, then in errors; a path in neither behaves like a missing
  // file. The paths are only map keys, so "shots/photo.jpg" need not exist on disk. The limits are
  // ignored, which is why a too-large image has to be prepared as an error.
  ImageDecodeResult DecodeFile(const std::string& path, const ImageLimits&) override {
    ImageDecodeResult result;
    if (auto it = images.find(path); it != images.end()) {
      result.texture = it->second;
    } else if (auto e = errors.find(path); e != errors.end()) {
      result.error = e->second.first;
      result.message = e->second.second;
    } else {
      result.error = ImageError::FileMissing;
      result.message = "no such file";
    }
    return result;
  }
  // The remaining calls only complete the interface and return default results.
  ImageDecodeResult DecodeMemory(const void*, size_t, const ImageLimits&) override { return {}; }
  ImageEncodeResult EncodePngFile(const Texture&, const std::string&) override { return {}; }
  ImageEncodeResult EncodePng(const Texture&, std::vector<uint8_t>&) override { return {}; }

  std::map<std::string, TexturePtr> images;
  std::map<std::string, std::pair<ImageError, std::string>> errors;
};

// Reads in binary, so two files compare byte for byte. A file that cannot be opened gives an empty
// string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A 300 x 200 photo: a red band on each side outside its centered square,
// and inside the square blue on the left half, green on the right half with a
// noisy yellow top quarter.
TexturePtr Photo() {
  auto photo = MakeTexture(300, 200);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 300; ++x) {
      Color c = Color::RGBA8(250, 10, 10);
      // The centered square is 200 wide and starts at column (300 - 200) / 2 = 50, so it covers
      // columns 50 to 249 and is halved at 150.
      if (x >= 50 && x < 250) c = x < 150 ? Color::RGBA8(20, 40, 230) : Color::RGBA8(30, 200, 40);
      // Row 0 is the bottom, so rows 150 to 199 are the top quarter. The noise is computed from
      // the position and is therefore the same on every run: (150, 150) gives red 230 and blue 0,
      // its neighbor (151, 150) red 237 and blue 30.
      if (x >= 150 && x < 250 && y >= 150) c = Color::RGBA8(230 + (x * 7 + y * 3) % 25, 220, (x * y) % 60);
      photo->SetPixel(x, y, c);
    }
  }
  return photo;
}

class ConvertCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Named after the running test, so tests run side by side do not delete each other's files.
    folder = fs::temp_directory_path() /
             ("tinto_convert_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted earlier run may have left, since some tests check the folder's
    // exact contents.
    fs::remove_all(folder);
    fs::create_directories(folder);
    codec.images["shots/photo.jpg"] = Photo();
  }
  void TearDown() override { fs::remove_all(folder); }

  // Empties both streams first, so the texts checked afterwards belong to the latest call alone.
  // The arguments begin with the command's own words, without a program or command name.
  int Run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return RunConvertCommand(args, codec, out, err);
  }

  fs::path folder;
  StandInCodec codec;
  std::ostringstream out, err;
};

TEST_F(ConvertCommandTest, WritesAPictureOfTheCenteredSquareTheRightWayRound) {
  const fs::path file = folder / "made.csv";
  ASSERT_EQ(Run({"shots/photo.jpg", "--size", "20", "--out", file.string()}), 0) << err.str();

  PictureInformation picture(ReadFile(file));
  ASSERT_TRUE(picture.LoadPictureFile());
  // The id comes from the image's name, not from made.csv.
  EXPECT_EQ(picture.Id(), "photo");
  EXPECT_EQ(picture.XCells(), 20);
  EXPECT_EQ(picture.YCells(), 20);
  EXPECT_FALSE(picture.HasBlankCells());
  EXPECT_FALSE(picture.IsLocked());
  EXPECT_FALSE(picture.AwardOnComplete());
  EXPECT_EQ(picture.AwardAmount(), 0);
  const auto& colors = picture.Colors();
  ASSERT_GE(colors.size(), 3u);
  ASSERT_LE(colors.size(), 50u);
  // Color numbers are indexed by row first, then column, and row 0 is the bottom row.
  auto colorAt = [&](int x, int y) { return colors[size_t(picture.ColorNumbers()[size_t(y)][size_t(x)])]; };
  // The side bands have red 250 / 255 = 0.98 and green 0.04, so one sampled band pixel would fail
  // here; the yellow has green 0.86 and passes.
  for (const Color& c : colors) EXPECT_FALSE(c.r > 0.8f && c.g < 0.3f) << "red lies outside the square";
  // These three corners fix the orientation. Mirroring would bring green to (0, 0), where blue is
  // expected. Turned upside down, (19, 19) would be green with red 30 / 255 = 0.12, far below 0.7.
  EXPECT_GT(colorAt(0, 0).b, 0.7f);
  EXPECT_GT(colorAt(19, 0).g, 0.7f);
  EXPECT_GT(colorAt(19, 19).r, 0.7f);
  EXPECT_NE(out.str().find(file.string()), std::string::npos);
}

TEST_F(ConvertCommandTest, TheSamePhotoGivesTheSameFileEveryTime) {
  // The files can be equal although their names differ, because the id inside comes from the
  // photo.
  for (const char* name : {"a.csv", "b.csv"}) {
    ASSERT_EQ(Run({"shots/photo.jpg", "--out", (folder / name).string(), "--max-colors", "12"}), 0);
  }
  const std::string first = ReadFile(folder / "a.csv");
  EXPECT_EQ(first, ReadFile(folder / "b.csv"));
  PictureInformation picture(first);
  ASSERT_TRUE(picture.LoadPictureFile());
  // No --size was given, so this is the default.
  EXPECT_EQ(picture.XCells(), 75);
  EXPECT_LE(picture.Colors().size(), 12u);
}

TEST_F(ConvertCommandTest, ChosenIdAndLimitsReachTheFile) {
  // Mixes the two spellings of an option, "--id sunset_2" and "--size=30".
  ASSERT_EQ(Run({"shots/photo.jpg", "--id", "sunset_2", "--size=30", "--max-colors=2",
                 "--min-diff=0", "--out", (folder / "s.csv").string()}),
            0)
      << err.str();
  PictureInformation picture(ReadFile(folder / "s.csv"));
  ASSERT_TRUE(picture.LoadPictureFile());
  EXPECT_EQ(picture.Id(), "sunset_2");
  EXPECT_EQ(picture.XCells(), 30);
  // Exactly two, not at most two: the photo has at least three clearly different colors, so the
  // limit is reached.
  EXPECT_EQ(picture.Colors().size(), 2u);
  // After "--" a name that starts with a dash is an image.
  codec.images["-dash.jpg"] = Photo();
  EXPECT_EQ(Run({"--size", "10", "--out", (folder / "d.csv").string(), "--", "-dash.jpg"}), 0) << err.str();
  EXPECT_TRUE(fs::exists(folder / "d.csv"));
  // A tiny distance is a number near 0, not one out of range.
  EXPECT_EQ(Run({"shots/photo.jpg", "--min-diff", "1e-50", "--out", (folder / "t.csv").string()}), 0)
      << err.str();
}

TEST_F(ConvertCommandTest, BadOptionsAreRefusedAndWriteNothing) {
  // says is a piece of the error text, which shows that the arguments were refused for the
  // intended reason and not for another one.
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  // Hides the fixture's stream of the same name within this test; Run still uses the stream.
  const std::string out = (folder / "x.csv").string();
  for (const Case& c : std::vector<Case>{
           {{}, "no image"},
           {{"shots/photo.jpg", "--size", "0", "--out", out}, "--size"},
           {{"shots/photo.jpg", "--size", "501", "--out", out}, "--size"},
           {{"shots/photo.jpg", "--size", "7x", "--out", out}, "--size"},
           {{"shots/photo.jpg", "--max-colors", "0", "--out", out}, "--max-colors"},
           {{"shots/photo.jpg", "--min-diff", "-0.5", "--out", out}, "--min-diff"},
           {{"shots/photo.jpg", "--min-diff", "nan", "--out", out}, "--min-diff"},
           {{"shots/photo.jpg", "--out", out, "--size"}, "needs a value"},
           {{"shots/photo.jpg", "--colours", "4", "--out", out}, "unknown option"},
           {{"shots/photo.jpg", "--out", out, "--bogus"}, "unknown option --bogus"},
           {{"shots/photo.jpg", "--pixel-art=yes", "--out", out}, "--pixel-art takes no value"},
           {{"shots/photo.jpg", "--size=0", "--out=" + out}, "--size"},
           {{"shots/photo.jpg", "--out", (folder / "x.png").string()}, ".csv"},
           {{"shots/photo.jpg", "shots/photo.jpg", "--id", "x", "--out", folder.string()}, "--id"},
       }) {
    // Bad options give 2, unlike the 1 of an image that could not be converted.
    EXPECT_EQ(Run(c.args), 2) << c.says;
    EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
  }
  // Checked after all the cases; SetUp left the folder empty, so any file here came from a refused
  // call.
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(ConvertCommandTest, ABatchReportsEachImageAndGoesOnPastFailures) {
  codec.images["more/beach.png"] = Photo();
  codec.errors["broken.png"] = {ImageError::Broken, "the PNG data is corrupt"};
  codec.errors["huge.png"] = {ImageError::TooLarge, "40000 x 40000 pixels is larger than allowed"};
  // Does not exist yet; the command has to create it.
  const fs::path outFolder = folder / "pictures";
  // One failed image is enough for exit code 1, even though two others are converted.
  EXPECT_EQ(Run({"shots/photo.jpg", "missing.jpg", "broken.png", "huge.png", "more/beach.png",
                 "--out", outFolder.string()}),
            1);
  EXPECT_TRUE(fs::exists(outFolder / "photo.csv"));
  EXPECT_TRUE(fs::exists(outFolder / "beach.csv"));
  // Exactly two files, so the three failed images left nothing behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(outFolder), fs::directory_iterator()), 2);
  // The number is the image's place among all the arguments, failures included: beach.png is 5 of
  // 5 though only the second success.
  EXPECT_NE(out.str().find("[1/5] shots/photo.jpg"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("[5/5] more/beach.png"), std::string::npos);
  EXPECT_NE(out.str().find("2 of 5 images converted"), std::string::npos);
  // Failures go to the error stream, progress and the final count to the normal one.
  for (const char* says : {"[2/5] missing.jpg: no such file", "broken.png: the PNG data is corrupt",
                           "huge.png: 40000 x 40000"}) {
    EXPECT_NE(err.str().find(says), std::string::npos) << err.str();
  }
}

TEST_F(ConvertCommandTest, NamesThatCannotBeIdsOrCollideFail) {
  codec.images["odd/a,b.png"] = Photo();
  // Has the same stem as shots/photo.jpg, so both would become photo.csv in the output folder.
  codec.images["other/photo.png"] = Photo();
  EXPECT_EQ(Run({"odd/a,b.png", "shots/photo.jpg", "other/photo.png", "--out", folder.string()}), 1);
  EXPECT_NE(err.str().find("a,b.png: cannot use \"a,b\" as the picture id"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("--id"), std::string::npos);
  EXPECT_NE(err.str().find("other/photo.png: another image of this run"), std::string::npos) << err.str();
  // The earlier image keeps the name; only the later one is refused.
  EXPECT_TRUE(fs::exists(folder / "photo.csv"));

  // The saved game keeps ids as JSON text: a name that is not UTF-8 (or holds
  // a control character) would give a record that never reads back.
  for (const std::string name : {"caf\xe9", "bad\xc0\xafslash", "half\xe2\x82", "tab\there"}) {
    codec.images["odd/" + name + ".png"] = Photo();
    EXPECT_EQ(Run({"odd/" + name + ".png", "--out", (folder / "odd.csv").string()}), 1) << name;
    EXPECT_NE(err.str().find("cannot use"), std::string::npos) << err.str();
  }
  // Well-formed two-byte and four-byte characters and a space are accepted, so the check does not
  // demand plain ASCII.
  codec.images["odd/caf\xc3\xa9 \xf0\x9f\x8d\x8e.png"] = Photo();
  EXPECT_EQ(Run({"odd/caf\xc3\xa9 \xf0\x9f\x8d\x8e.png", "--out", (folder / "odd.csv").string()}), 0)
      << err.str();
}

TEST_F(ConvertCommandTest, AFileThatCannotBeWrittenIsAFailure) {
  // A regular file stands where the parent folder would be, so neither creating that folder nor
  // opening the file can succeed, whatever rights the user running the test has.
  const fs::path blocker = folder / "taken";
  std::ofstream(blocker) << "a file where a folder should be";
  EXPECT_EQ(Run({"shots/photo.jpg", "--out", (blocker / "p.csv").string()}), 1);
  EXPECT_NE(err.str().find("could not write"), std::string::npos) << err.str();
}

TEST(PhotoSampling, TheCenteredSquareOfAWidePhotoStartsAtColumnFifty) {
  auto photo = MakeTexture(300, 200);
  for (int y = 0; y < 200; ++y) {
    // Gives every pixel its own value: x is below 4096 and fits the low 12 bits, and y starts at
    // bit 12, so the two never overlap.
    for (int x = 0; x < 300; ++x) photo->SetPixel32(x, y, uint32_t(x) | (uint32_t(y) << 12));
  }
  int side = 0;
  const auto square = CenteredSquareColors(*photo, side);
  ASSERT_EQ(side, 200);
  EXPECT_EQ(square[0].ToRGBA32(), photo->GetPixel(50, 0).ToRGBA32());
  // Index 199 + 199 * 200 is the square's last pixel, the top right one, and column 50 + 199 = 249
  // of the photo.
  EXPECT_EQ(square[199 + 199 * 200].ToRGBA32(), photo->GetPixel(249, 199).ToRGBA32());

  // The upright case: the side is 3 and the first row (8 - 3) / 2 = 2, rounded down, so the
  // square's first pixel is (0, 2).
  auto tall = MakeTexture(3, 8);
  tall->SetPixel(0, 2, Color::White());
  EXPECT_EQ(CenteredSquareColors(*tall, side)[0], Color::White());
  EXPECT_EQ(side, 3);
}

TEST(PhotoSampling, SamplesSitInTheMiddleOfEachBlock) {
  // A 4 x 4 square sampled to 2 x 2; each pixel holds its own coordinates.
  std::vector<Color> square(16);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) square[size_t(x + 4 * y)] = Color(float(x), float(y), 0);
  }
  struct Case {
    bool mirrored;
    int x, y, fromX, fromY;
  };
  // Each block is 2 x 2. Unmirrored, output (1, 0) reads column 2 and row 1: the left column of
  // its block and the upper of its two rows. Mirroring swaps only the columns, so output (0, 0)
  // reads column 2 instead of 0, still in row 1.
  for (const Case c : {Case{false, 0, 0, 0, 1}, Case{false, 1, 0, 2, 1}, Case{false, 0, 1, 0, 3},
                       Case{false, 1, 1, 2, 3}, Case{true, 0, 0, 2, 1}, Case{true, 1, 0, 0, 1},
                       Case{true, 1, 1, 0, 3}}) {
    const auto input = SamplePictureInput(square, 4, 2, c.mirrored);
    EXPECT_EQ(input[size_t(c.x + 2 * c.y)], Color(float(c.fromX), float(c.fromY), 0))
        << c.mirrored << " " << c.x << "," << c.y;
  }
  // Same size: the picture is the square itself.
  EXPECT_EQ(SamplePictureInput(square, 4, 4, false), square);
}

TEST(PhotoSampling, SamplingTheTextureEqualsSamplingItsSquare) {
  const auto photo = Photo();
  int side = 0;
  const auto square = CenteredSquareColors(*photo, side);
  // The square's side is 200, so the sizes cover a single cell, an even division (100), uneven
  // ones (7 and 75) and a picture larger than its source (333).
  for (int size : {1, 7, 75, 100, 333}) {
    // Compares colors exactly: the direct route must pick the very same pixels as cutting out the
    // square first.
    EXPECT_EQ(SampleCenteredSquare(*photo, size), SamplePictureInput(square, side, size, false)) << size;
  }
}

}  // namespace
}  // namespace tinto
