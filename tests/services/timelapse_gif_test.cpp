// The timelapse GIF read back with giflib's decoder: frames played over each
// other must show the record's cells appearing in order, the size must be
// the enlarged picture's, and the duration must stay within 6 s however long
// the record.
#include "services/timelapse_gif.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gfx/texture.h"
#include "platform/store/files.h"
#include "tests/platform/store/temp_folder.h"

namespace tinto {
namespace {

constexpr uint32_t kWhite = 0xffffffffu;

uint32_t Rgb(int r, int g, int b) { return Color::RGBA8(r, g, b).ToRGBA32(); }

// A decoded GIF: the canvas after each frame, and each frame's delay.
struct Played {
  int width = 0;
  int height = 0;
  std::vector<std::vector<uint32_t>> canvases;  // top row first
  std::vector<int> delays;
  bool loops = false;
  int Total() const {
    int sum = 0;
    for (int d : delays) sum += d;
    return sum;
  }
  // The color of a cell's block center after frame f (cell y grows upwards).
  uint32_t Cell(size_t f, int x, int y, int block) const {
    const int px = x * block + block / 2;
    const int py = height - 1 - (y * block + block / 2);
    return canvases[f][size_t(py) * size_t(width) + size_t(px)];
  }
};

struct Reader {
  const std::vector<uint8_t>* bytes;
  size_t at = 0;
};

int ReadFromMemory(GifFileType* gif, GifByteType* out, int length) {
  auto* reader = static_cast<Reader*>(gif->UserData);
  const size_t n = std::min(size_t(length), reader->bytes->size() - reader->at);
  std::memcpy(out, reader->bytes->data() + reader->at, n);
  reader->at += n;
  return int(n);
}

// Plays the frames as a viewer does: each frame over the last, its
// transparent pixels leaving what was there. Keeps the canvas after every
// frame, or after the last one only.
Played Play(const std::vector<uint8_t>& bytes, bool everyFrame = true) {
  Played played;
  Reader reader{&bytes};
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, ReadFromMemory, &error);
  EXPECT_NE(gif, nullptr) << GifErrorString(error);
  if (!gif) return played;
  EXPECT_EQ(DGifSlurp(gif), GIF_OK) << GifErrorString(gif->Error);
  played.width = gif->SWidth;
  played.height = gif->SHeight;
  std::vector<uint32_t> canvas(size_t(gif->SWidth) * size_t(gif->SHeight), 0);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    GraphicsControlBlock control{};
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, i, &control);
    const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    const GifImageDesc& d = image.ImageDesc;
    EXPECT_LE(d.Left + d.Width, gif->SWidth);
    EXPECT_LE(d.Top + d.Height, gif->SHeight);
    for (int y = 0; y < d.Height; ++y) {
      for (int x = 0; x < d.Width; ++x) {
        const int index = image.RasterBits[size_t(y) * size_t(d.Width) + size_t(x)];
        if (index == control.TransparentColor) continue;
        const GifColorType c = map->Colors[index];
        canvas[size_t(d.Top + y) * size_t(gif->SWidth) + size_t(d.Left + x)] = Rgb(c.Red, c.Green, c.Blue);
      }
    }
    if (everyFrame || i + 1 == gif->ImageCount) played.canvases.push_back(canvas);
    played.delays.push_back(control.DelayTime);
  }
  // The loop block comes before the first frame, so the decoder files it with that frame.
  if (gif->ImageCount > 0) {
    const SavedImage& first = gif->SavedImages[0];
    for (int i = 0; i < first.ExtensionBlockCount; ++i) {
      const ExtensionBlock& block = first.ExtensionBlocks[i];
      if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
          std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0) {
        played.loops = true;
      }
    }
  }
  DGifCloseFile(gif, &error);
  return played;
}

TEST(TimelapseGif, SmallRecordColorsOneCellAFrameInItsOrderOverTheGrayStart) {
  // 3 x 2 cells: one blank (top left), a gray start for the rest.
  Texture start(3, 2);
  start.Fill(Color::RGBA8(200, 200, 200));
  start.SetPixel32(0, 1, 0);  // blank
  const std::vector<Color> colors{Color::RGBA8(255, 0, 0), Color::RGBA8(0, 0, 255)};
  const std::vector<ColoredCell> records{{2, 1, 0}, {0, 0, 1}, {1, 0, 0}, {2, 0, 1}, {1, 1, 0}};

  const TimelapseGif gif = TimelapseWriter::Encode(start, colors, records);
  ASSERT_TRUE(gif.ok) << gif.error;
  const int block = TimelapseWriter::kTargetSide / 3;
  EXPECT_EQ(gif.width, 3 * block);
  EXPECT_EQ(gif.height, 2 * block);
  const Played played = Play(gif.bytes);
  ASSERT_EQ(played.canvases.size(), 1 + records.size());
  EXPECT_EQ(played.width, 3 * block);
  EXPECT_EQ(played.height, 2 * block);
  EXPECT_TRUE(played.loops);
  EXPECT_EQ(played.delays.front(), TimelapseWriter::kFirstDelayCs);
  EXPECT_EQ(played.delays.back(), TimelapseWriter::kLastDelayCs);
  EXPECT_LE(played.Total(), 600);

  // After frame f the first f records are colored and nothing else.
  const uint32_t gray = Rgb(200, 200, 200);
  for (size_t f = 0; f < played.canvases.size(); ++f) {
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 3; ++x) {
        uint32_t expected = (x == 0 && y == 1) ? kWhite : gray;
        for (size_t r = 0; r < f; ++r) {
          if (records[r][0] == x && records[r][1] == y) expected = colors[size_t(records[r][2])].ToRGBA32();
        }
        EXPECT_EQ(played.Cell(f, x, y, block), expected) << "frame " << f << " cell " << x << "," << y;
      }
    }
  }
  // Blocks are solid: a cell's corner pixel matches its center.
  const std::vector<uint32_t>& last = played.canvases.back();
  EXPECT_EQ(last[0], kWhite);
  EXPECT_EQ(last[size_t(block - 1) * size_t(played.width) + size_t(block - 1)], kWhite);
  EXPECT_EQ(last[size_t(block) * size_t(played.width)], colors[1].ToRGBA32());
}

TEST(TimelapseGif, LongRecordsShareFramesAndStayWithinSixSeconds) {
  struct Case {
    int side;
    size_t records;
  };
  for (const Case c : {Case{10, 99}, Case{10, 100}, Case{20, 101}, Case{100, 10000}, Case{150, 22500},
                       Case{500, 1000}}) {
    Texture start(c.side, c.side);
    start.Fill(Color::RGBA8(220, 220, 220));
    const std::vector<Color> colors{Color::RGBA8(10, 120, 30), Color::RGBA8(250, 200, 0)};
    std::vector<ColoredCell> records;
    for (size_t i = 0; i < c.records; ++i) {
      records.push_back({int(i % size_t(c.side)), int(i / size_t(c.side)), int(i % 2)});
    }
    const TimelapseGif gif = TimelapseWriter::Encode(start, colors, records);
    ASSERT_TRUE(gif.ok) << gif.error;
    const Played played = Play(gif.bytes, /*everyFrame=*/false);
    SCOPED_TRACE("side " + std::to_string(c.side) + ", records " + std::to_string(c.records));
    EXPECT_GE(played.delays.size(), 2u);
    EXPECT_LE(played.delays.size(), size_t(1 + TimelapseWriter::kMaxColoringFrames));
    EXPECT_EQ(played.delays.size(), size_t(gif.frames));
    EXPECT_LE(played.Total(), 600);
    EXPECT_GE(played.Total(), TimelapseWriter::kFirstDelayCs + TimelapseWriter::kLastDelayCs);
    EXPECT_EQ(played.delays.back(), TimelapseWriter::kLastDelayCs);
    const int block = std::max(TimelapseWriter::kMinBlock, TimelapseWriter::kTargetSide / c.side);
    EXPECT_EQ(played.width, c.side * block);
    // The last frame shows every record.
    for (size_t i = 0; i < c.records; i += 37) {
      EXPECT_EQ(played.Cell(played.canvases.size() - 1, records[i][0], records[i][1], block),
                colors[size_t(records[i][2])].ToRGBA32());
    }
  }
}

TEST(TimelapseGif, MoreThan255ColorsAreReducedAndBadRecordsSkipped) {
  // 40 x 40 cells of 1600 different colors, each cell its own.
  const int side = 40;
  Texture start(side, side);
  start.Fill(Color::RGBA8(230, 230, 230));
  std::vector<Color> colors;
  std::vector<ColoredCell> records{{-1, 0, 0}, {side, 0, 0}, {0, side, 0}, {0, 0, 99999}};
  for (int i = 0; i < side * side; ++i) {
    colors.push_back(Color::RGBA8((i * 7) % 256, (i * 13) % 256, (i * 29) % 256));
    records.push_back({i % side, i / side, i});
  }
  const TimelapseGif gif = TimelapseWriter::Encode(start, colors, records);
  ASSERT_TRUE(gif.ok) << gif.error;
  const Played played = Play(gif.bytes, /*everyFrame=*/false);
  ASSERT_FALSE(played.canvases.empty());
  const int block = TimelapseWriter::kTargetSide / side;
  // Each cell ends near its own color (the reduced table is close, not exact).
  int far = 0;
  for (int i = 0; i < side * side; ++i) {
    const Color shown = Color::FromRGBA32(played.Cell(played.canvases.size() - 1, i % side, i / side, block));
    const Color wanted = colors[size_t(i)];
    const float d = std::abs(shown.r - wanted.r) + std::abs(shown.g - wanted.g) + std::abs(shown.b - wanted.b);
    if (d > 0.35f) ++far;
  }
  EXPECT_LT(far, side * side / 20);
}

TEST(TimelapseGif, EmptyRecordGivesTheStartAlone) {
  Texture start(2, 2);
  start.Fill(Color::RGBA8(128, 128, 128));
  const TimelapseGif gif = TimelapseWriter::Encode(start, {Color::RGBA8(1, 2, 3)}, {});
  ASSERT_TRUE(gif.ok) << gif.error;
  const Played played = Play(gif.bytes);
  ASSERT_EQ(played.canvases.size(), 1u);
  EXPECT_EQ(played.delays[0], TimelapseWriter::kLastDelayCs);
  EXPECT_EQ(played.canvases[0][0], Rgb(128, 128, 128));
}

TEST(TimelapseGif, PictureIsWrittenWholeFromItsRecord) {
  testing::TempFolder folder;
  const std::string text = "1\ntiny\nFalse,0\nFalse,0\n2,1\n0,1\n1,0,0\n0,1,0\n";
  PictureInformation picture{std::string(text)};
  ASSERT_TRUE(picture.LoadPictureFile()) << picture.invalidReason;
  picture.SetPlayerProgress({{1, 0, 1}, {0, 0, 0}});
  const auto file = folder.path() / "tiny.gif";
  const TimelapseGif gif = TimelapseWriter::Write(picture, file);
  ASSERT_TRUE(gif.ok) << gif.error;
  const FileData written = ReadWholeFile(file);
  ASSERT_TRUE(written.ok);
  const std::vector<uint8_t> bytes(written.bytes.begin(), written.bytes.end());
  const Played played = Play(bytes);
  ASSERT_EQ(played.canvases.size(), 3u);
  const int block = TimelapseWriter::kTargetSide / 2;
  EXPECT_EQ(played.Cell(1, 1, 0, block), Rgb(0, 255, 0));
  EXPECT_NE(played.Cell(1, 0, 0, block), Rgb(255, 0, 0));
  EXPECT_EQ(played.Cell(2, 0, 0, block), Rgb(255, 0, 0));

  // A folder in the file's place is reported, not written through.
  const TimelapseGif refused = TimelapseWriter::Write(picture, folder.path());
  EXPECT_FALSE(refused.ok);
  EXPECT_FALSE(refused.error.empty());
}

}  // namespace
}  // namespace tinto
