// The quick start-up reading of the saved game, and records that wait as text.
#include "model/save_file_scan.h"

#include <gtest/gtest.h>

#include "model/utilities.h"
#include "platform/json/json.h"

namespace tinto {
namespace {

// Three columns by two rows and two colors. Color 0 fills two cells and color 1 three, and the -1
// is a blank, so a fitting record has total_colors_left [2,3]: five cells to color in a grid of
// six.
constexpr const char* kPicture =
    "1\nexample\nFalse,0\nFalse,0\n3,2\n0,0,1\n-1,1,1\n0.9,0.9,0.9\n0.1,0.2,0.5";

// The four entries are a full record, one without arrays, a bare number and an object whose id is
// not a string. The last two still take a place in records, so positions match those in the array.
TEST(SaveFileScan, ReadsIdsFlagsAndArraySpansOfTheWritersOutput) {
  const std::string text =
      R"({"picture_infos":[{"has_progress":true,"progress":[[0,-1,1],[-1,1,1]],"colors_left":[1,3],)"
      R"("total_colors_left":[2,3],"player_progress":[[1,0,0],[10,200,-1]],"id":"example",)"
      R"("completed":false,"unlocked":true,"isvideo":true},)"
      R"({"has_progress":false,"id":"b\"q","completed":true,"unlocked":false,"isvideo":false},)"
      R"(7,{"id":3}],"bombs":5,"wands":-2,"zooms":2.9,"currency_amount":"x","bombs":9})";
  const ScannedSave scan = ScanSaveFile(text);
  ASSERT_TRUE(scan.ok) << scan.error;
  EXPECT_TRUE(scan.rootIsObject);
  EXPECT_FALSE(scan.needsReader);
  EXPECT_EQ(scan.bombs, 5);  // the first of a repeated key, as the JSON reader reads it
  EXPECT_EQ(scan.wands, -2);
  // A fraction is cut off, 2.9 to 2, and a value of the wrong type, like the string for
  // currency_amount, reads as 0 without failing the scan.
  EXPECT_EQ(scan.zooms, 2);
  EXPECT_EQ(scan.currencyAmount, 0);
  ASSERT_EQ(scan.records.size(), 4u);
  const ScannedRecord& first = scan.records[0];
  EXPECT_TRUE(first.quick);
  EXPECT_TRUE(first.hasProgress);
  EXPECT_EQ(first.id, "example");
  EXPECT_TRUE(first.unlocked && first.isVideoWatched && !first.completed);
  // The arrays come back as their exact text, brackets included, while shape holds their counted
  // sizes: two rows of three, two colors, two replay entries.
  EXPECT_EQ(first.progress, "[[0,-1,1],[-1,1,1]]");
  EXPECT_EQ(first.playerProgress, "[[1,0,0],[10,200,-1]]");
  EXPECT_EQ(first.shape.rows, 2);
  EXPECT_EQ(first.shape.rowLength, 3);
  EXPECT_EQ(first.shape.colorsLeft, 2);
  EXPECT_EQ(first.shape.totalColorsLeft, 2);
  EXPECT_EQ(first.shape.replayEntries, 2);
  // Rows of one and two entries have no common length, so rowLength is -1, which cannot match a
  // picture's width.
  EXPECT_EQ(ScanSaveFile(R"({"picture_infos":[{"progress":[[1],[2,3]]}]})").records.at(0).shape.rowLength, -1);
  EXPECT_EQ(scan.records[1].id, "b\"q");
  EXPECT_TRUE(scan.records[1].completed);
  EXPECT_FALSE(scan.records[2].isObject);
  EXPECT_FALSE(scan.records[3].idIsString);
}

TEST(SaveFileScan, ArraysOtherThanCompactIntegersGoToTheJsonReader) {
  // Each member has a trait the quick path refuses: a space, a fraction, a triple of four or two
  // numbers, a leading zero, minus zero, ten or more digits, a string in place of an array, or an
  // escape inside the key.
  for (const char* member : {R"("progress":[[0, 1]])", R"("progress":[[0,1.5]])",
                             R"("player_progress":[[1,2,3,4]])", R"("player_progress":[[1,2]])",
                             R"("colors_left":[01])", R"("colors_left":[-0])",
                             R"("progress":[[0,-0]])", R"("colors_left":[1234567890])",
                             R"("colors_left":[9999999999])", R"("colors_left":[-99999999999])",
                             R"("colors_left":"many")", R"("progr\u0065ss":[])"}) {
    const std::string text = std::string(R"({"picture_infos":[{"has_progress":true,)") + member +
                             R"(,"id":"a"}]})";
    const ScannedSave scan = ScanSaveFile(text);
    ASSERT_TRUE(scan.ok) << member;
    ASSERT_EQ(scan.records.size(), 1u);
    EXPECT_FALSE(scan.records[0].quick) << member;
    // The id stands after the refused member, so reading it shows that the scan gets past the
    // array and carries on with the record.
    EXPECT_EQ(scan.records[0].id, "a");
  }
  // An escaped key at the top level marks the whole scan, where one inside a record clears that
  // record's quick.
  EXPECT_TRUE(ScanSaveFile(R"({"bo\u006dbs":1})").needsReader);
}

TEST(SaveFileScan, CountsOfTenOrMoreDigitsAreLeftToTheJsonReader) {
  // Nine digits always fit a 32-bit int, whose largest value is 2147483647; ten may not. The value
  // of wands would fit, but its ten digits put it past the limit.
  const ScannedSave scan =
      ScanSaveFile(R"({"picture_infos":[],"bombs":9999999999,"wands":-1234567890,"zooms":999999999})");
  ASSERT_TRUE(scan.ok) << scan.error;
  // The expected value is asked of the JSON reader, not written out, so that both ways of reading
  // agree on a number too large for a 32-bit int.
  EXPECT_EQ(scan.bombs, json::Document::Parse("9999999999").Root().AsInt());
  EXPECT_EQ(scan.wands, -1234567890);
  EXPECT_EQ(scan.zooms, 999999999);
}

TEST(SaveFileScan, BrokenStructureIsNotOk) {
  // The text with a and b is an ordinary literal, so its \n is a real line break, which JSON
  // forbids inside a string. In a raw literal it would be a valid escape.
  for (const char* text : {"", "   ", R"({"picture_infos":[{"id":"a"})", R"({"bombs":3]})",
                           R"({"bombs":3}x)", R"({"bombs":tru})", R"({"bombs" 3})",
                           R"({"picture_infos":[{"id":"a"}{"id":"b"}]})", "{\"id\":\"a\nb\"}",
                           R"({"picture_infos":[{"progress":[[1,2],[3})", R"({"a":[1,2}})"}) {
    EXPECT_FALSE(ScanSaveFile(text).ok) << text;
  }
  const ScannedSave array = ScanSaveFile(R"([{"id":"a"}])");
  // An array at the root is well formed, so ok alone does not promise an object; rootIsObject has
  // to be checked as well.
  EXPECT_TRUE(array.ok);
  EXPECT_FALSE(array.rootIsObject);
}

TEST(SaveFileScan, ReadersTakeOnlyCompactIntegerArrays) {
  std::vector<int> list;
  EXPECT_TRUE(ReadIntList("[3,-1,0,123456789]", list));
  EXPECT_EQ(list, (std::vector<int>{3, -1, 0, 123456789}));
  // The list still holds the four numbers read above, so reading an empty array has to clear it.
  EXPECT_TRUE(ReadIntList("[]", list));
  EXPECT_TRUE(list.empty());
  EXPECT_FALSE(ReadIntList("[1,]", list));
  EXPECT_FALSE(ReadIntList("[1]x", list));
  EXPECT_FALSE(ReadIntList("[-0]", list));
  std::vector<std::vector<int>> rows;
  EXPECT_TRUE(ReadIntRows("[[1],[],[2,3]]", 0, rows));
  EXPECT_EQ(rows, (std::vector<std::vector<int>>{{1}, {}, {2, 3}}));
  std::vector<std::array<int, 3>> cells;
  EXPECT_TRUE(ReadIntTriples("[[1,2,3],[4,5,6]]", cells));
  EXPECT_EQ(cells, (std::vector<std::array<int, 3>>{{1, 2, 3}, {4, 5, 6}}));
  EXPECT_FALSE(ReadIntTriples("[[1,2,3,4]]", cells));
}

// What start-up does with a quick record: flags now, arrays on first use.
PictureInformation Waiting(std::shared_ptr<const std::string> source) {
  const ScannedSave scan = ScanSaveFile(*source);
  // The source must hold at least one record, because at(0) throws on an empty list. Later records
  // are ignored.
  const ScannedRecord& r = scan.records.at(0);
  PictureInformation pic(kPicture);
  pic.SetPendingSaveData({source, r.progress, r.colorsLeft, r.totalColorsLeft, r.playerProgress, r.shape},
                         r.completed, r.unlocked, r.isVideoWatched);
  return pic;
}

TEST(PendingRecord, IsWrittenBackUnchangedUntilUsed) {
  const auto source = std::make_shared<const std::string>(
      R"({"picture_infos":[{"has_progress":true,"progress":[[-1,0,1],[-1,1,1]],"colors_left":[1,3],)"
      R"("total_colors_left":[2,3],"player_progress":[[0,0,0]],"id":"example","completed":false,)"
      R"("unlocked":false,"isvideo":false}]})");
  PictureInformation pic = Waiting(source);
  EXPECT_TRUE(pic.HasProgress());
  EXPECT_TRUE(pic.HasPendingSaveData());
  // HasProgress was answered from the waiting record, so the picture's own text is still unparsed.
  EXPECT_FALSE(pic.isFileLoaded);
  // Cuts out the bare record: the opening up to and including the square bracket takes 18
  // characters and the closing two brackets 2, hence 20 off the length.
  const std::string record = source->substr(18, source->size() - 20);
  EXPECT_EQ(Utilities::ConvertToJsonString(pic.GetSaveData(), false), record);

  pic.SetUnlocked();  // flags change without touching the arrays
  EXPECT_TRUE(pic.HasPendingSaveData());
  const std::string unlocked = *Utilities::ConvertToJsonString(pic.GetSaveData(), false);
  // SetUnlocked turns on isvideo along with unlocked; the source had both as false.
  EXPECT_NE(unlocked.find(R"("player_progress":[[0,0,0]],"id":"example","completed":false,"unlocked":true,"isvideo":true)"),
            std::string::npos);

  // First use: the lists are read and checked against the picture.
  EXPECT_FLOAT_EQ(pic.ProgressPercentage(), 1.0f / 5.0f);
  EXPECT_FALSE(pic.HasPendingSaveData());
  // The two -1 entries differ: the first is a colored cell of color 0, the second the picture's
  // blank. One of five cells is done, which gives the 1/5 above and leaves color 0 with 1 of 2.
  EXPECT_EQ(pic.Progress(), (CellGrid{{-1, 0, 1}, {-1, 1, 1}}));
  EXPECT_EQ(pic.ColorsLeft(), (std::vector<int>{1, 3}));
  EXPECT_EQ(pic.PlayerProgress(), (std::vector<ColoredCell>{{0, 0, 0}}));
}

TEST(PendingRecord, ThatDoesNotFitIsDroppedOnFirstUse) {
  const auto source = std::make_shared<const std::string>(
      R"({"picture_infos":[{"has_progress":true,"progress":[[0,0,1]],"colors_left":[2,1],)"
      R"("total_colors_left":[2,3],"id":"example","completed":true,"unlocked":true}]})");
  PictureInformation pic = Waiting(source);
  // Until it is checked, the record is taken at its word, although it has one row for a picture of
  // two.
  EXPECT_TRUE(pic.HasProgress());
  // Looking for progress to show (a tile's preview) does not start the picture.
  EXPECT_EQ(pic.ProgressIfStarted(), nullptr);
  // The check drops the progress but keeps the completed and unlocked flags, which do not depend
  // on the arrays.
  EXPECT_FALSE(pic.HasProgress());
  EXPECT_TRUE(pic.Completed());
  EXPECT_TRUE(pic.unlocked);
}

// The profile's lists ask every played picture how far it is. A record that
// fits the picture's header answers from its counted sizes and keeps waiting
// (the picture file is not parsed); one that does not fit is checked at once,
// so start-up still reports and drops it.
TEST(PendingRecord, ReplayPercentReadsAFittingRecordsSizesAndChecksTheRest) {
  struct Case {
    const char* label;
    const char* arrays;
    int percent;
    bool waits;
    bool dropped;
    bool carriedOver;
  };
  // The percent counts replay entries against all six grid cells, blank included, and rounds down:
  // 2 of 6 gives 33, 1 of 6 gives 16. The last two cases both list three colors for a palette of
  // two, but their totals differ: 2+3+1 is 6, while 2+3+0 matches the five cells to color.
  const Case cases[] = {
      {"fits", R"("progress":[[-1,0,1],[-1,1,1]],"colors_left":[1,3],"total_colors_left":[2,3],)"
               R"("player_progress":[[0,0,0],[0,1,0]])", 33, true, false, false},
      {"fits_without_replay", R"("progress":[[0,0,1],[-1,1,1]],"colors_left":[2,3],"total_colors_left":[2,3])",
       0, true, false, false},
      {"row_count", R"("progress":[[0,0,1]],"colors_left":[2,3],"total_colors_left":[2,3],)"
                    R"("player_progress":[[0,0,0]])", 0, false, true, false},
      {"row_length", R"("progress":[[0,0],[1,1]],"colors_left":[2,3],"total_colors_left":[2,3],)"
                     R"("player_progress":[[0,0,0]])", 0, false, true, false},
      {"ragged_rows", R"("progress":[[0,0,1],[1,1]],"colors_left":[2,3],"total_colors_left":[2,3],)"
                      R"("player_progress":[[0,0,0]])", 0, false, true, false},
      {"palette_length", R"("progress":[[-1,0,1],[-1,1,1]],"colors_left":[1,3,1],"total_colors_left":[2,3,1],)"
                         R"("player_progress":[[0,0,0]])", 0, false, true, false},
      // Counts of another palette over as many cells: an earlier version of the picture.
      {"earlier_palette", R"("progress":[[-1,0,1],[-1,1,1]],"colors_left":[1,3,0],"total_colors_left":[2,3,0],)"
                          R"("player_progress":[[0,0,0]])", 16, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const auto source = std::make_shared<const std::string>(
        std::string(R"({"picture_infos":[{"has_progress":true,)") + c.arrays + R"(,"id":"example"}]})");
    PictureInformation pic = Waiting(source);
    EXPECT_EQ(pic.ReplayPercent(), c.percent);
    EXPECT_EQ(pic.HasPendingSaveData(), c.waits);
    // A record either keeps waiting or is checked against the parsed picture, so the two states
    // are opposites here.
    EXPECT_EQ(pic.isFileLoaded, !c.waits);
    EXPECT_EQ(pic.savedRecordDropped, c.dropped);
    EXPECT_EQ(pic.savedRecordCarriedOver, c.carriedOver);
    // Read into lists, the record gives the same answer.
    pic.Progress();
    EXPECT_FALSE(pic.HasPendingSaveData());
    EXPECT_EQ(pic.ReplayPercent(), c.percent);
  }
  PictureInformation unplayed(kPicture);
  // With no record at all the answer is 0, and asking must not load the picture.
  EXPECT_EQ(unplayed.ReplayPercent(), 0);
  EXPECT_FALSE(unplayed.isFileLoaded);
}

TEST(PendingRecord, ClearAndReplaceForgetTheText) {
  const auto source = std::make_shared<const std::string>(
      R"({"picture_infos":[{"has_progress":true,"progress":[[0,0,1],[-1,1,1]],"colors_left":[2,3],)"
      R"("total_colors_left":[2,3],"id":"example"}]})");
  PictureInformation cleared = Waiting(source);
  cleared.ClearProgress();
  EXPECT_FALSE(cleared.HasProgress());
  // The arrays vanish from the output, and the three flags that the source never mentions are
  // written as false.
  EXPECT_EQ(*Utilities::ConvertToJsonString(cleared.GetSaveData(), false),
            R"({"has_progress":false,"id":"example","completed":false,"unlocked":false,"isvideo":false})");

  PictureInformation replaced = Waiting(source);
  replaced.SetPlayerProgress({{2, 1, 1}});
  EXPECT_FALSE(replaced.HasPendingSaveData());
  EXPECT_EQ(replaced.PlayerProgress(), (std::vector<ColoredCell>{{2, 1, 1}}));
  // Replacing the replay list first reads the waiting text, so the saved grid survives and the new
  // list takes the place of the replay alone.
  EXPECT_EQ(replaced.Progress(), (CellGrid{{0, 0, 1}, {-1, 1, 1}}));
}

}  // namespace
}  // namespace tinto
