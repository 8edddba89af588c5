// What the photo converter must produce on small hand-made photos, checked
// on the worker and on the yardstick converter alike, and the worker's
// thread states.
#include "create/create_picture_worker.h"

#include <chrono>
#include <cmath>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "model/texture_utilities.h"
#include "tests/create/conversion_test_support.h"
#include "tests/create/plain_conversion.h"

namespace tinto {
namespace {

using testing_support::Byte3;
using testing_support::ExpectSamePalette;
using testing_support::MakeImage;

using ConvertFn = std::vector<PaletteItem> (*)(const std::vector<Color>&, int, int, float);

// A conversion function and the name it gets in the test output. The worker's static Convert and
// the plain one share a signature, so a function pointer holds either.
struct Converter {
  const char* name;
  ConvertFn convert;
};

// Every TEST_P below runs once for each converter, so an expected palette binds both: a change of
// order or rounding in one of them fails under that one's name.
class ConversionTest : public ::testing::TestWithParam<Converter> {
 protected:
  std::vector<PaletteItem> Convert(const std::vector<Color>& image, int size, int maxPalette,
                                   float minDiff) {
    return GetParam().convert(image, size, maxPalette, minDiff);
  }
};

// The two lists run in parallel: cell i lies at (xs[i], ys[i]).
PaletteItem Item(Color color, std::vector<int> xs, std::vector<int> ys) {
  PaletteItem item(color);
  item.AddCoords(xs, ys);
  return item;
}

TEST_P(ConversionTest, SingleColorGivesOneEntryWithEveryCellInScanOrder) {
  const auto image = MakeImage(3, [](int, int) { return Byte3(200, 100, 50); });
  // Each channel falls to a multiple of 16: 200 to 192, 100 to 96, 50 to 48. The cells are listed
  // with x in the outer loop and y in the inner one.
  ExpectSamePalette(Convert(image, 3, 50, 0.1f),
                    {Item(Byte3(192, 96, 48), {0, 0, 0, 1, 1, 1, 2, 2, 2},
                          {0, 1, 2, 0, 1, 2, 0, 1, 2})});
}

TEST_P(ConversionTest, DistantColorsAreKeptInFirstSeenOrderColumnByColumn) {
  // Row by row the first-seen order would be white, red, green, blue.
  const Color white = Byte3(240, 240, 240), red = Byte3(240, 0, 0), green = Byte3(0, 240, 0),
              blue = Byte3(0, 0, 240);
  const auto image = MakeImage(3, [&](int x, int y) {
    if (x == 0 && y == 0) return white;
    if (y == 0) return red;
    if (x == 0) return green;
    return blue;
  });
  // Column 0 gives white, then green twice; red first appears at (1, 0) and blue at (1, 1).
  ExpectSamePalette(Convert(image, 3, 50, 0.1f),
                    {Item(white, {0}, {0}), Item(green, {0, 0}, {1, 2}), Item(red, {1, 2}, {0, 0}),
                     Item(blue, {1, 1, 2, 2}, {1, 2, 1, 2})});
}

TEST_P(ConversionTest, MinPaletteDiffZeroMergesOnlyDownToTheLimit) {
  // Six reds one quantization step (about 0.063) apart.
  const auto image = MakeImage(3, [](int x, int y) { return Byte3(16 * ((x + 3 * y) % 6), 0, 0); });
  EXPECT_EQ(Convert(image, 3, 50, 0.0f).size(), 6u);
  EXPECT_EQ(Convert(image, 3, 4, 0.0f).size(), 4u);

  // Neighbors are closer than 0.1, so merging has to go on below the limit of 4 until no such pair
  // is left.
  const auto apart = Convert(image, 3, 4, 0.1f);
  EXPECT_LT(apart.size(), 4u);
  for (size_t i = 0; i < apart.size(); ++i) {
    for (size_t j = i + 1; j < apart.size(); ++j) {
      EXPECT_GE(TextureUtilities::GetColorDiff2(apart[i].color, apart[j].color), 0.1f);
    }
  }
}

TEST_P(ConversionTest, ThreeCellsOfAMergedWithOneOfBWeighThreeToOne) {
  const Color a = Byte3(32, 64, 128), b = Byte3(240, 0, 16);
  const auto image = MakeImage(2, [&](int x, int y) { return x == 1 && y == 1 ? b : a; });
  // Colors are weighted by their cell counts. Red becomes 0.75 * 32 + 0.25 * 240 = 84, which is no
  // multiple of 16: a merged color is not quantized again. The palettes are compared bit for bit,
  // so even a different rounding of this sum would fail.
  const Color mixed(0.75f * a.r + 0.25f * b.r, 0.75f * a.g + 0.25f * b.g,
                    0.75f * a.b + 0.25f * b.b);
  ExpectSamePalette(Convert(image, 2, 1, 0.0f), {Item(mixed, {0, 0, 1, 1}, {0, 1, 0, 1})});
}

// Black, then one step of red, green and blue: the three steps are equally
// near black. The pair found during the scan stays black + red (later equal
// distances never replace it); after that merge the merged color is equally
// near green and blue and merges with blue, the one that entered its list
// last; merged items sit in the slots their second halves left.
TEST_P(ConversionTest, TiesFollowMapOrderAndTheLatestEqualPartner) {
  const float q = 16.0f / 255.0f;
  const Color black(0, 0, 0), red(q, 0, 0), green(0, q, 0), blue(0, 0, q);
  const auto image = MakeImage(2, [&](int x, int y) {
    const Color colors[4] = {black, red, green, blue};
    // Scan order is the order of the array: black at (0, 0), red at (0, 1), green at (1, 0), blue
    // at (1, 1).
    return colors[x * 2 + y];
  });
  const Color blackRed(q / 2, 0, 0);
  const float two = 2.0f / 3.0f, one = 1.0f / 3.0f;
  // The merged pair has two cells and blue has one, hence two thirds to one third; red and blue
  // both come to about q / 3.
  const Color withBlue(two * blackRed.r + one * 0.0f, 0, two * 0.0f + one * q);
  const Color all(0.25f * 0.0f + 0.75f * withBlue.r, 0.25f * q + 0.75f * 0.0f,
                  0.25f * 0.0f + 0.75f * withBlue.b);

  // Limits of 3, 2 and 1 stop after one, two and three merges, so each step of the same sequence
  // can be checked.
  ExpectSamePalette(Convert(image, 2, 3, 0.0f),
                    {Item(blackRed, {0, 0}, {0, 1}), Item(green, {1}, {0}), Item(blue, {1}, {1})});
  ExpectSamePalette(Convert(image, 2, 2, 0.0f),
                    {Item(green, {1}, {0}), Item(withBlue, {0, 0, 1}, {0, 1, 1})});
  // Green is the first half of the last merge, so its cell (1, 0) leads the list.
  ExpectSamePalette(Convert(image, 2, 1, 0.0f), {Item(all, {1, 0, 0, 1}, {0, 0, 1, 1})});
}

// The names become part of the test names, so they have to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Converters, ConversionTest,
                         ::testing::Values(Converter{"worker", &CreatePictureWorker::Convert},
                                           Converter{"plain", &plain::Convert}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CreatePictureWorkerQuantize, ChannelsFallToSixteenLevels) {
  struct Case {
    float in;
    int level;
  };
  // 0.5 is 127.5 of 255 and falls to 112; 15 and 16 lie on either side of a step. Values out of
  // range are clamped and NaN counts as 0.
  for (const Case c : {Case{1.0f, 240}, Case{0.95f, 240}, Case{0.0f, 0}, Case{15 / 255.0f, 0},
                       Case{16 / 255.0f, 16}, Case{0.5f, 112}, Case{-0.5f, 0}, Case{2.0f, 240},
                       Case{std::nanf(""), 0}}) {
    const Color q = CreatePictureWorker::Quantize(Color(c.in, c.in, c.in, 0.3f));
    // The alpha of 0.3 that went in is dropped: the result is opaque.
    EXPECT_EQ(q, Color(c.level / 255.0f, c.level / 255.0f, c.level / 255.0f, 1.0f)) << c.in;
  }
}

TEST(CreatePictureWorkerInput, BadShapesGiveAnEmptyPaletteAndStillStop) {
  struct Case {
    int width, height;
    size_t pixels;
  };
  // The shapes are not square, one pixel short, and negative. For the last, width times height is
  // 1 although there are no pixels, so the product alone does not reveal it.
  for (const Case c : {Case{3, 2, 9}, Case{3, 3, 8}, Case{-1, -1, 0}}) {
    CreatePictureWorker worker;
    worker.InTexture.assign(c.pixels, Color(0.5f, 0.5f, 0.5f));
    worker.InTextureWidth = c.width;
    worker.InTextureHeight = c.height;
    worker.Run();
    // A refused job must still report that it stopped, or a caller polling for the end would wait
    // forever.
    EXPECT_TRUE(worker.Stopped());
    EXPECT_TRUE(worker.OutPaletteItems.empty()) << c.width << "x" << c.height;
  }
}

TEST(CreatePictureWorkerInput, PaletteSizeBelowOneCountsAsOne) {
  const auto image = MakeImage(2, [](int x, int y) { return Byte3(100 * x, 100 * y, 0); });
  const auto palette = CreatePictureWorker::Convert(image, 2, 0, 0.1f);
  ASSERT_EQ(palette.size(), 1u);
  // The four corners have different colors; one entry holding all four cells shows that they were
  // merged and none was dropped.
  EXPECT_EQ(palette[0].CellCount(), 4);
}

TEST(CreatePictureWorkerInput, AnEmptyImageGivesAnEmptyPalette) {
  EXPECT_TRUE(CreatePictureWorker::Convert({}, 0, 50, 0.1f).empty());
}

// A job that holds its first unit until the test lets it go.
class GatedWorker : public Worker {
 public:
  // The thread has to end here: by the time the base destructor runs, the counters and promises it
  // uses are gone.
  ~GatedWorker() override { Join(); }
  void Begin() override { ++begins; }
  void DoWork() override {
    // Only the first unit signals and waits, since a promise can be set just once. The third unit
    // ends the job.
    if (units++ == 0) {
      entered.set_value();
      release.get_future().wait();
    }
    if (units == 3) Stop();
  }
  // These are plain ints written on the worker's thread, so the test reads them only after Join.
  int begins = 0;
  int units = 0;
  std::promise<void> entered;
  std::promise<void> release;
};

// Gives up after a minute, so a worker that never stops fails the test and does not hang it.
bool WaitUntilStopped(Worker& worker) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!worker.Stopped()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

TEST(WorkerThread, RunsUnitsUntilStoppedThenReportsStopped) {
  GatedWorker worker;
  EXPECT_FALSE(worker.Stopped());
  worker.Start();
  // From here the worker is held inside its first unit, so the next check cannot race with its
  // end.
  worker.entered.get_future().wait();
  EXPECT_FALSE(worker.Stopped());
  worker.release.set_value();
  ASSERT_TRUE(WaitUntilStopped(worker));
  worker.Join();
  // Begin runs once for the whole job, not once per unit.
  EXPECT_EQ(worker.begins, 1);
  EXPECT_EQ(worker.units, 3);
}

TEST(WorkerThread, ConversionOnItsThreadMatchesTheSynchronousOne) {
  const auto image = MakeImage(40, [](int x, int y) {
    return Color(x / 39.0f, y / 39.0f, float((x * 7 + y * 13) % 17) / 16.0f);
  });
  CreatePictureWorker worker;
  worker.InTexture = image;
  worker.InTextureWidth = worker.InTextureHeight = 40;
  worker.MaxPaletteSize = 20;
  worker.MinPaletteDiff = 0.1f;
  worker.Start();
  ASSERT_TRUE(WaitUntilStopped(worker));
  // The palette is read without a Join, so Stopped may turn true only once the output is complete.
  ExpectSamePalette(worker.OutPaletteItems, CreatePictureWorker::Convert(image, 40, 20, 0.1f));
  EXPECT_FALSE(worker.OutPaletteItems.empty());
  EXPECT_LE(worker.OutPaletteItems.size(), 20u);
}

}  // namespace
}  // namespace tinto
