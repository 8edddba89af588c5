// The picture file reader, progress, flags and the per-picture saved record.
#include "model/picture_information.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/log.h"
#include "platform/json/json.h"

namespace tinto {
namespace {

// 3 x 2: a blank cell, two colors.
constexpr const char* kExample =
    "1\nexample\nFalse,0\nFalse,0\n3,2\n0,0,1\n-1,1,1\n"
    "0.9411765,0.9411765,0.9411765\n0.1254902,0.2509804,0.5019608";

// Puts a carriage return before each newline. kExample has no newline after its last line, so a
// caller who wants a CRLF there too has to append it.
std::string WithCrLf(std::string text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// A failed conversion comes back as the text "<null>", so a test reports an ordinary string
// mismatch instead of reading an empty optional.
std::string Json(PictureInformation& pic) {
  return Utilities::ConvertToJsonString(pic.GetSaveData(), false).value_or("<null>");
}

TEST(ParseCSVLines, SplitsLinesDropsCarriageReturnsAndBlankPieces) {
  // Whole lines are trimmed, single fields are not: "  c, d " becomes "c, d" and then "c" and "
  // d". A carriage return is removed wherever it stands and doesn't end a line, so "x\ry,z" gives
  // "xy". Since "xy" is not one run of the input, that view has to point into storage other than
  // the text passed in.
  const CsvLines lines = ParseCSVLines("a,b\r\n\r\n  c, d \n\t\nx\ry,z\n");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], (std::vector<std::string_view>{"a", "b"}));
  EXPECT_EQ(lines[1], (std::vector<std::string_view>{"c", " d"}));  // fields keep their spaces
  EXPECT_EQ(lines[2], (std::vector<std::string_view>{"xy", "z"}));
  EXPECT_TRUE(ParseCSVLines("").empty());
  EXPECT_TRUE(ParseCSVLines("\n\r\n  \n").empty());
}

TEST(FieldReaders, AcceptWhatTheFormatAllowsAndNothingElse) {
  struct IntCase { const char* text; bool ok; int value; };
  // Spaces around the number and one sign are allowed; a fraction, two signs or inner spaces are
  // not. 2147483648 is one more than a 32-bit int can hold and has to fail rather than wrap.
  for (const IntCase& c : std::vector<IntCase>{{" -5 ", true, -5}, {"+7", true, 7}, {"0", true, 0},
                                               {"5.0", false, 0}, {"", false, 0}, {"--1", false, 0},
                                               {"+-1", false, 0}, {"2147483648", false, 0},
                                               {"1 2", false, 0}, {"x", false, 0}}) {
    // 99 is no case's expected value, so a reader that fails and leaves its output untouched is
    // caught: failure has to write 0.
    int v = 99;
    EXPECT_EQ(ParseInt({c.text}, 0, v), c.ok) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
  struct FloatCase { const char* text; bool ok; float value; };
  // The names and hex form that strtof would take are refused here, as are an exponent without
  // digits and 1e99, which is too large for a float.
  for (const FloatCase& c : std::vector<FloatCase>{{"1.5E-05", true, 1.5e-05f}, {" 0.5 ", true, 0.5f},
                                                   {".25", true, 0.25f}, {"-2e2", true, -200.0f},
                                                   {"1", true, 1.0f}, {"1,5", true, 1.0f},
                                                   {"inf", false, 0}, {"nan", false, 0},
                                                   {"0x1p3", false, 0}, {"1e", false, 0},
                                                   {".", false, 0}, {"1e99", false, 0}}) {
    float v = 99;
    std::vector<std::string_view> fields{c.text};
    // Splitting at commas happens before a field is read, so a decimal comma reaches the reader as
    // two fields and field 0 is just "1".
    if (std::string_view(c.text) == "1,5") fields = {"1", "5"};
    EXPECT_EQ(ParseFloat(fields, 0, v), c.ok) << c.text;
    EXPECT_FLOAT_EQ(v, c.value) << c.text;
  }
  struct BoolCase { const char* text; bool ok; bool value; };
  for (const BoolCase& c : std::vector<BoolCase>{{"True", true, true}, {" fALSE ", true, false},
                                                 {"TRUE", true, true}, {"1", false, false},
                                                 {"yes", false, false}, {"Truee", false, false}}) {
    // Starting from true shows that a refused word writes false. Letter case and outer spaces
    // don't matter, but the whole word has to match, so "Truee" fails.
    bool v = true;
    EXPECT_EQ(ParseBool({c.text}, 0, v), c.ok) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
  int i = 5;
  float f = 5;
  bool b = true;
  // An index past the end of the fields fails like bad text does: it returns false and resets the
  // output, here from 5 or true to zero or false.
  EXPECT_FALSE(ParseInt({"1"}, 1, i));
  EXPECT_FALSE(ParseFloat({"1"}, 3, f));
  EXPECT_FALSE(ParseBool({"True"}, 1, b));
  EXPECT_EQ(i, 0);
  EXPECT_EQ(f, 0.0f);
  EXPECT_FALSE(b);
}

TEST(PictureFile, ParsesTheExampleWithLfAndCrLfAlike) {
  for (const std::string& text : {std::string(kExample), WithCrLf(kExample) + "\r\n"}) {
    // Asking for the id alone must not parse the grid, so isFileLoaded stays false. A second
    // object does the full parse, and the two ids are compared below.
    PictureInformation lazy(text);
    EXPECT_EQ(lazy.Id(), "example");
    EXPECT_FALSE(lazy.isFileLoaded);

    PictureInformation pic(text);
    ASSERT_TRUE(pic.LoadPictureFile());
    EXPECT_EQ(pic.id, lazy.id);
    EXPECT_EQ(pic.xCells, 3);
    EXPECT_EQ(pic.yCells, 2);
    // The grid is indexed row first, then column, with the rows in file order: colorNumbers[1][0]
    // is the blank cell, marked -1.
    EXPECT_EQ(pic.colorNumbers, (CellGrid{{0, 0, 1}, {-1, 1, 1}}));
    ASSERT_EQ(pic.colors.size(), 2u);
    EXPECT_FLOAT_EQ(pic.colors[1].b, 0.5019608f);
    // The file gives three values per color; alpha is filled in as 1.
    EXPECT_EQ(pic.colors[1].a, 1.0f);
    EXPECT_TRUE(pic.hasBlankCells);
    // Six cells less the one blank. Progress is measured against this number, not against
    // totalCells.
    EXPECT_EQ(pic.totalColoredCells, 5);
    EXPECT_EQ(pic.totalCells, 6);
    EXPECT_FALSE(pic.isLocked);
    EXPECT_FALSE(pic.HasProgress());
  }
}

TEST(PictureFile, LazyIdMatchesTheParsedIdForOddSecondLines) {
  // The quick id lookup and the full parse have to agree on what the second line is: blank lines
  // are skipped, a carriage return may sit inside the text, a comma ends the id, and there may be
  // no second line. None of these texts is a complete picture, so the result of the load is
  // ignored and just the ids count.
  for (const char* text : {"1\r\n  pic_7 , extra\r\n", "1\n\n \r\nspaced id\nFalse,0\n", "1\nab\rc\n",
                           "1"}) {
    PictureInformation lazy(text);
    PictureInformation full(text);
    full.LoadPictureFile();
    EXPECT_EQ(lazy.Id(), full.id) << text;
  }
  PictureInformation pic("1\n  pic_7 , extra\n");
  // The line is trimmed before it is split, so the space in front of the comma stays part of the
  // id. Trimming it would change the id that saved records carry.
  EXPECT_EQ(pic.Id(), "pic_7 ");
}

TEST(PictureFile, LastLineRules) {
  // Blank lines are dropped before colors are read; otherwise they would count as color lines that
  // are too short.
  PictureInformation trailingBlank(std::string(kExample) + "\n\n  \n");
  EXPECT_TRUE(trailingBlank.LoadPictureFile());
  EXPECT_EQ(trailingBlank.colors.size(), 2u);

  // A short trailing line leaves the picture unloaded: no size, no grid and
  // no cell counts, while the colors read before it stay.
  PictureInformation shortLine(std::string(kExample) + "\n0.5,0.5");
  EXPECT_FALSE(shortLine.LoadPictureFile());
  EXPECT_EQ(shortLine.XCells(), 0);
  EXPECT_EQ(shortLine.YCells(), 0);
  EXPECT_FALSE(shortLine.isFileLoaded);
  EXPECT_EQ(shortLine.totalColoredCells, 0);
  EXPECT_EQ(shortLine.totalCells, 0);
  EXPECT_TRUE(shortLine.colorNumbers.empty());
  EXPECT_EQ(shortLine.colors.size(), 2u);
  EXPECT_EQ(shortLine.Id(), "example");

  // Longer grid rows give their first xCells values.
  PictureInformation longRows("1\nl\nFalse,0\nFalse,0\n2,1\n0,0,7,x\n1,1,1");
  // With a width of 2, neither the 7, which is past the palette, nor the x, which is no number,
  // makes the row fail.
  ASSERT_TRUE(longRows.LoadPictureFile());
  EXPECT_EQ(longRows.colorNumbers, (CellGrid{{0, 0}}));
}

TEST(PictureFile, InvalidFilesStayUnloadedWithoutCrashing) {
  std::string binary = "1\nbin\n";
  // 37 is odd, so i * 37 runs through all 256 byte values before repeating. The bytes therefore
  // include zeros, newlines and commas; appending them one at a time keeps the zeros.
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 37) % 256);
  std::string truncated(kExample);
  // Cuts just before the second grid row, so the header promises two rows and one is there.
  truncated.resize(truncated.find("-1,1"));
  // One color more than the converter can make.
  std::string longPalette = "1\npal\nFalse,0\nFalse,0\n2,2\n0,1\n1,0";
  // The <= adds kMaxColors + 1 colors. The size and the grid are valid, so the palette length is
  // the one reason to refuse this file.
  for (int i = 0; i <= PictureInformation::kMaxColors; ++i) longPalette += "\n0.5,0.5,0.5";
  // Apart from the first few, each text is a small picture with one thing wrong. 100000 by 100000
  // is ten thousand million cells, more than a 32-bit int can count, so the size must be refused
  // before it is multiplied out or allocated. The three broken ids are not valid UTF-8: a byte
  // that can't occur, a slash written in two bytes, and a lead byte without its follower.
  const std::vector<std::pair<const char*, std::string>> cases{
      {"empty", ""},
      {"header only", "1\nh\nFalse,0"},
      {"truncated in the grid", truncated},
      {"binary", binary},
      {"short row", "1\ns\nFalse,0\nFalse,0\n3,1\n0,0\n1,1,1"},
      {"not a number", "1\ns\nFalse,0\nFalse,0\n2,1\n0,a\n1,1,1"},
      {"bad lock flag", "1\ns\nyes,0\nFalse,0\n1,1\n0\n1,1,1"},
      {"index past the palette", "1\ns\nFalse,0\nFalse,0\n2,1\n0,2\n1,1,1\n0,0,0"},
      {"index below -1", "1\ns\nFalse,0\nFalse,0\n2,1\n0,-2\n1,1,1"},
      {"negative size", "1\ns\nFalse,0\nFalse,0\n-3,1\n1,1,1"},
      {"enormous size", "1\ns\nFalse,0\nFalse,0\n100000,100000\n0\n1,1,1"},
      {"bad color", "1\ns\nFalse,0\nFalse,0\n1,1\n0\n1,nan,1"},
      {"id with a stray byte", "1\nbad\xff\nFalse,0\nFalse,0\n1,1\n0\n1,1,1"},
      {"id with an overlong slash", "1\n\xc0\xaf\nFalse,0\nFalse,0\n1,1\n0\n1,1,1"},
      {"id cut inside a character", "1\ncaf\xc3\nFalse,0\nFalse,0\n1,1\n0\n1,1,1"},
      {"empty id", "1\n ,x\nFalse,0\nFalse,0\n1,1\n0\n1,1,1"},
      {"palette longer than the converter makes", longPalette},
  };
  int warnings = 0;
  // Counts the log lines that report an invalid file. The lambda holds a reference to the local
  // counter, so the previous sink has to be put back before this test returns.
  Log::Sink previous = Log::SetSink([&](Log::Level, std::string_view line) {
    if (line.find("is invalid") != std::string_view::npos) ++warnings;
  });
  for (const auto& [name, text] : cases) {
    warnings = 0;
    PictureInformation pic(text);
    EXPECT_FALSE(pic.LoadPictureFile()) << name;
    EXPECT_FALSE(pic.isFileLoaded) << name;
    // A refused file has no size, whatever its header said, so nothing
    // sized by it allocates or loops over cells that were never read.
    EXPECT_EQ(pic.XCells(), 0) << name;
    EXPECT_EQ(pic.YCells(), 0) << name;
    EXPECT_TRUE(pic.ColorNumbers().empty()) << name;
    // Called for its side effects: starting progress on a refused file has to work without a grid,
    // and the counters must still match whatever colors were read before the failure.
    pic.Progress();
    EXPECT_EQ(pic.ColorsLeft().size(), pic.Colors().size()) << name;
    // Every access above would have parsed the file again; it is read once
    // and reported once.
    EXPECT_EQ(warnings, 1) << name;
  }
  Log::SetSink(previous);
}

// A file that fails keeps the header values read before the failure,
// however early it is cut.
TEST(PictureFile, AHeaderCutShortKeepsTheLinesItHas) {
  struct Case {
    const char* text;
    bool locked;
    int unlock;
    bool award;
    int amount;
  };
  // The cuts fall after the lock line, after the award line and in the middle of the size line. In
  // the last case a width of 2 was read but no height, and XCells still has to be 0.
  for (const Case& c : {Case{"1\ncut\nTrue,40", true, 40, false, 0},
                        Case{"1\ncut\nTrue,40\ntrue,3", true, 40, true, 3},
                        Case{"1\ncut\nTrue,40\ntrue,3\n2", true, 40, true, 3}}) {
    PictureInformation pic(c.text);
    EXPECT_FALSE(pic.LoadPictureFile()) << c.text;
    EXPECT_EQ(pic.IsLocked(), c.locked) << c.text;
    EXPECT_EQ(pic.UnlockAmount(), c.unlock) << c.text;
    EXPECT_EQ(pic.AwardOnComplete(), c.award) << c.text;
    EXPECT_EQ(pic.AwardAmount(), c.amount) << c.text;
    EXPECT_EQ(pic.XCells(), 0) << c.text;
  }
}

TEST(PictureFile, APaletteAsLongAsTheConverterMakesIsRead) {
  // Index 4095 needs a palette of at least 4096 colors, so lowering kMaxColors below that makes
  // this test fail. One color more is refused in the invalid file cases.
  std::string text = "1\npal\nFalse,0\nFalse,0\n2,1\n0,4095";
  for (int i = 0; i < PictureInformation::kMaxColors; ++i) text += "\n0.5,0.5,0.5";
  PictureInformation pic(text);
  ASSERT_TRUE(pic.LoadPictureFile()) << pic.invalidReason;
  EXPECT_EQ(pic.Colors().size(), size_t(PictureInformation::kMaxColors));
}

TEST(PictureFile, IdsInAnyUtf8TextAreRead) {
  // Two-byte and four-byte characters, and U+FFFD itself. That one is valid text, so a check that
  // decodes the id and looks for the replacement character would refuse it wrongly. The space
  // after \x93 also ends the escape, which would otherwise take the b and e of "berry" as hex
  // digits.
  for (const char* id : {"caf\xc3\xa9", "\xef\xbf\xbd", "\xf0\x9f\x8d\x93 berry"}) {
    PictureInformation pic("1\n" + std::string(id) + "\nFalse,0\nFalse,0\n1,1\n0\n1,1,1");
    EXPECT_TRUE(pic.LoadPictureFile()) << id;
    EXPECT_EQ(pic.Id(), id);
  }
}

TEST(PictureFile, HeaderValuesAndLock) {
  PictureInformation pic("1\nlocked\nTrue,40\ntrue,3\n1,1\n0\n1,0,0");
  // There is no explicit load here: the getters parse the file on first use.
  EXPECT_TRUE(pic.IsLocked());
  EXPECT_EQ(pic.UnlockAmount(), 40);
  EXPECT_TRUE(pic.AwardOnComplete());
  EXPECT_EQ(pic.AwardAmount(), 3);
  pic.SetUnlocked();
  EXPECT_FALSE(pic.IsLocked());
  EXPECT_TRUE(pic.isVideoWatched);
  // isLocked keeps what the file says. Unlocking is recorded beside it, and IsLocked() combines
  // the two, so code that reads the field directly still sees a locked picture.
  EXPECT_TRUE(pic.isLocked);
}

TEST(Progress, StartsOnFirstReadAndCountsPerColor) {
  PictureInformation pic(kExample);
  // Until progress is started, the percentages are 0 and nothing is complete. These calls come
  // first because Progress() below creates the grid.
  EXPECT_EQ(pic.ProgressPercentage(), 0.0f);
  EXPECT_FALSE(pic.IsLevelComplete());
  EXPECT_EQ(pic.ColorPercentage(0), 0.0f);
  EXPECT_FALSE(pic.IsColorComplete(0));

  // The first read starts progress as a copy of the picture's grid, and the counters follow from
  // it: color 0 has two cells and color 1 has three, with the blank counted for neither.
  EXPECT_EQ(pic.Progress(), pic.colorNumbers);
  EXPECT_TRUE(pic.HasProgress());
  EXPECT_EQ(pic.ColorsLeft(), (std::vector<int>{2, 3}));
  EXPECT_EQ(*pic.totalColorsLeft, (std::vector<int>{2, 3}));
  EXPECT_EQ(pic.ProgressPercentage(), 0.0f);

  // What the coloring code does for two cells of color 0.
  for (int x : {0, 1}) {
    // Coloring a cell takes three changes that belong together: the cell becomes -1, its color's
    // counter goes down by one, and a replay entry of x, y and color is added. The grid takes y
    // first, the entry x first.
    pic.Progress()[0][size_t(x)] = -1;
    --pic.ColorsLeft()[0];
    pic.PlayerProgress().push_back({x, 0, 0});
  }
  EXPECT_FLOAT_EQ(pic.ProgressPercentage(), 2.0f / 5.0f);
  EXPECT_TRUE(pic.IsColorComplete(0));
  EXPECT_FALSE(pic.IsColorComplete(1));
  EXPECT_EQ(pic.ColorPercentage(0), 1.0f);
  EXPECT_EQ(pic.ColorPercentage(1), 0.0f);
  EXPECT_FALSE(pic.IsLevelComplete());
  // A color number past the palette reads as not complete instead of indexing out of range.
  EXPECT_FALSE(pic.IsColorComplete(7));
}

TEST(Progress, ZeroOverZeroCases) {
  PictureInformation allBlank("1\nblank\nFalse,0\nFalse,0\n2,1\n-1,-1\n1,0,0");
  allBlank.Progress();
  EXPECT_EQ(allBlank.totalColoredCells, 0);
  EXPECT_TRUE(std::isnan(allBlank.ProgressPercentage()));
  // Without colored cells the percentage is 0 / 0, which is NaN. NaN equals nothing, so a
  // comparison with 100 doesn't take a blank picture for a finished one.
  EXPECT_FALSE(allBlank.ProgressPercentage() * 100 == 100);

  PictureInformation unused("1\nunused\nFalse,0\nFalse,0\n1,1\n0\n1,0,0\n0,1,0");
  unused.Progress();
  EXPECT_EQ((*unused.totalColorsLeft)[1], 0);
  // A color no cell uses has 0 of 0 left: it counts as complete, while its percentage is NaN. Code
  // that wants to know whether a color is done should ask IsColorComplete.
  EXPECT_TRUE(unused.IsColorComplete(1));
  EXPECT_TRUE(std::isnan(unused.ColorPercentage(1)));
}

TEST(Progress, ClearProgressKeepsUnlockAndTotals) {
  PictureInformation pic(kExample);
  pic.Progress();
  pic.PlayerProgress().push_back({0, 0, 0});
  pic.SetCompleted(true);
  pic.SetUnlocked();
  // Set to false first so that the check below proves ClearProgress turns it back on.
  pic.ReloadGrayscale = false;
  pic.ClearProgress();
  EXPECT_FALSE(pic.Completed());
  EXPECT_FALSE(pic.HasProgress());
  EXPECT_TRUE(pic.unlocked);
  EXPECT_TRUE(pic.ReloadGrayscale);
  // The totals describe the picture, not what the player did, so they outlive the cleared
  // progress.
  EXPECT_TRUE(pic.totalColorsLeft.has_value());
  EXPECT_TRUE(pic.PlayerProgress().empty());
}

TEST(SavedRecord, NeverStartedPictureHoldsFiveKeys) {
  PictureInformation pic(kExample);
  // The whole text is compared, so the order of the keys is checked too. The grid, the counters
  // and the replay are left out until progress exists.
  EXPECT_EQ(Json(pic),
            R"({"has_progress":false,"id":"example","completed":false,"unlocked":false,"isvideo":false})");
  EXPECT_FALSE(pic.isFileLoaded);  // the record needs only the id
}

TEST(SavedRecord, StartedPictureKeyByKey) {
  PictureInformation pic(kExample);
  // Colors cell (2,0), which has color 1, so that color goes from 3 left to 2 while its total
  // stays 3. SetUnlocked also accounts for "isvideo" being true in the record.
  pic.Progress()[0][2] = -1;
  --pic.ColorsLeft()[1];
  pic.PlayerProgress().push_back({2, 0, 1});
  pic.SetUnlocked();
  EXPECT_EQ(Json(pic),
            R"({"has_progress":true,"progress":[[0,0,-1],[-1,1,1]],"colors_left":[2,2],)"
            R"("total_colors_left":[2,3],"player_progress":[[2,0,1]],"id":"example",)"
            R"("completed":false,"unlocked":true,"isvideo":true})");
}

TEST(SavedRecord, RoundTripRestoresProgressInOrder) {
  PictureInformation source(kExample);
  source.Progress()[0][0] = -1;
  source.Progress()[1][2] = -1;
  source.ColorsLeft() = {1, 2};
  // The later cell comes first on purpose: the replay has to come back in the order of coloring,
  // not sorted by position.
  source.PlayerProgress() = {{2, 1, 1}, {0, 0, 0}};
  source.SetCompleted(true);
  const std::string text = Json(source);

  const json::Document doc = json::Document::Parse(text);
  ASSERT_TRUE(doc.ok());
  PictureInformation restored(kExample);
  restored.LoadSaveData(doc.Root());
  EXPECT_FALSE(restored.isFileLoaded);  // loading does not parse the picture
  // This read parses the picture, and the restored record is checked against it at that point. It
  // fits, so nothing is changed.
  EXPECT_EQ(restored.Progress(), *source.progress);
  EXPECT_EQ(restored.ColorsLeft(), (std::vector<int>{1, 2}));
  EXPECT_EQ(restored.PlayerProgress(), (std::vector<ColoredCell>{{2, 1, 1}, {0, 0, 0}}));
  EXPECT_TRUE(restored.Completed());
  EXPECT_EQ(Json(restored), text);
}

TEST(SavedRecord, PictureStartedThroughItsCountersKeepsItsRecord) {
  PictureInformation source(kExample);
  // ColorsLeft() alone has to create the grid and the totals as well. A record with a part missing
  // would not fit the palette and would be dropped once the picture is parsed.
  source.ColorsLeft();  // the first read of progress may come through the counters
  const json::Document doc = json::Document::Parse(Json(source));
  PictureInformation restored(kExample);
  restored.LoadSaveData(doc.Root());
  ASSERT_TRUE(restored.LoadPictureFile());
  EXPECT_TRUE(restored.HasProgress());
  EXPECT_EQ(*restored.totalColorsLeft, (std::vector<int>{2, 3}));
}

TEST(SavedRecord, MissingKeysReadAsFalseZeroOrEmpty) {
  // A short replay entry is filled up with zeros, so [1] becomes (1,0,0), and values after the
  // third are ignored.
  const json::Document doc = json::Document::Parse(
      R"({"has_progress":true,"progress":[[0,0,1],[-1,1,1]],"player_progress":[[1],[2,0,1,9]]})");
  PictureInformation pic(kExample);
  pic.LoadSaveData(doc.Root());
  // The fields are read directly because the getters could parse the picture, and the check that
  // follows would drop this record.
  EXPECT_EQ(*pic.playerProgress, (std::vector<ColoredCell>{{1, 0, 0}, {2, 0, 1}}));
  EXPECT_FALSE(pic.completed);
  EXPECT_FALSE(pic.unlocked);
  EXPECT_FALSE(pic.isVideoWatched);
  // The empty counters did not fit the palette: the record is dropped.
  pic.LoadPictureFile();
  EXPECT_FALSE(pic.HasProgress());
}

TEST(SavedRecord, RecordsThatDoNotFitThePictureAreDroppedOnParse) {
  const std::string tail = R"(,"colors_left":[2,3],"total_colors_left":[2,3],"completed":true,"unlocked":true})";
  // The first three cases have correct counters, so the grid alone is at fault. In the last, the
  // two counter lists differ in length, 1 against 2, so they can't belong to one palette.
  const std::vector<std::pair<const char*, std::string>> cases{
      {"too few rows", R"({"has_progress":true,"progress":[[0,0,1]])" + tail},
      {"short row", R"({"has_progress":true,"progress":[[0,0],[-1,1,1]])" + tail},
      {"rows of the wrong kind", R"({"has_progress":true,"progress":["abc",{"a":1}])" + tail},
      {"palette length", R"({"has_progress":true,"progress":[[0,0,1],[-1,1,1]],"colors_left":[2],)"
                         R"("total_colors_left":[2,3],"completed":true,"unlocked":true})"},
  };
  for (const auto& [name, text] : cases) {
    const json::Document doc = json::Document::Parse(text);
    ASSERT_TRUE(doc.ok()) << name;
    PictureInformation pic(kExample);
    pic.LoadSaveData(doc.Root());
    // The record is taken as it is while the picture is unparsed. Its fit can be judged once the
    // size and the palette are known, so HasProgress() changes from true to false across the load.
    EXPECT_TRUE(pic.HasProgress()) << name;
    EXPECT_TRUE(pic.LoadPictureFile()) << name;
    EXPECT_FALSE(pic.HasProgress()) << name;
    // Dropping a record removes the cell progress but keeps the completed and unlocked flags, so
    // the player doesn't lose an unlocked picture.
    EXPECT_TRUE(pic.Completed()) << name;
    EXPECT_TRUE(pic.unlocked) << name;
    EXPECT_EQ(pic.ProgressPercentage(), 0.0f) << name;
    EXPECT_TRUE(pic.savedRecordDropped) << name;
  }
}

TEST(SavedRecord, CellsThatCannotBeGoBackToNotColoredAndTheRestIsKept) {
  // Cells (0,0) and (1,0) are colored in every case; one other cell is wrong.
  const std::string tail = R"(,"colors_left":[0,3],"total_colors_left":[2,3],"completed":false})";
  const std::vector<std::pair<const char*, std::string>> cases{
      {"value past the palette", R"({"has_progress":true,"progress":[[-1,-1,2],[-1,1,1]])" + tail},
      {"value below -1", R"({"has_progress":true,"progress":[[-1,-1,-3],[-1,1,1]])" + tail},
      {"color on a blank cell", R"({"has_progress":true,"progress":[[-1,-1,1],[1,1,1]])" + tail},
  };
  for (const auto& [name, text] : cases) {
    const json::Document doc = json::Document::Parse(text);
    ASSERT_TRUE(doc.ok()) << name;
    PictureInformation pic(kExample);
    pic.LoadSaveData(doc.Root());
    ASSERT_TRUE(pic.LoadPictureFile()) << name;
    ASSERT_TRUE(pic.HasProgress()) << name;
    // The wrong cell takes its value from the picture: (2,0) goes back to color 1, and the blank
    // (0,1) back to -1. The two colored cells stay, which gives 2 of 5.
    EXPECT_EQ(pic.Progress(), (CellGrid{{-1, -1, 1}, {-1, 1, 1}})) << name;
    EXPECT_EQ(pic.ColorsLeft(), (std::vector<int>{0, 3})) << name;
    EXPECT_FLOAT_EQ(pic.ProgressPercentage(), 2.0f / 5.0f) << name;
    EXPECT_FALSE(pic.savedRecordDropped) << name;
  }
}

TEST(SavedRecord, CountersAndReplayEntriesAreRepairedAgainstTheCells) {
  const json::Document doc = json::Document::Parse(
      R"({"has_progress":true,"progress":[[-1,-1,1],[-1,1,-1]],"colors_left":[5,0],)"
      R"("total_colors_left":[9,9],"player_progress":[[0,0,0],[7,0,0],[1,0,5],[1,0,0]]})");
  PictureInformation pic(kExample);
  pic.LoadPictureFile();  // already parsed: the record is checked at once
  pic.LoadSaveData(doc.Root());
  ASSERT_TRUE(pic.HasProgress());
  // Counted anew from the grid: both cells of color 0 are colored, and of color 1 just (2,1) is,
  // which leaves 2. The saved 5 and 0 are ignored, as are the totals of 9.
  EXPECT_EQ(pic.ColorsLeft(), (std::vector<int>{0, 2}));
  EXPECT_EQ(*pic.totalColorsLeft, (std::vector<int>{2, 3}));
  // The entry at x = 7 lies outside the width of 3, and color 5 is past the palette, so both go.
  // The colored cell (2,1) has no entry, and none is made up for it.
  EXPECT_EQ(pic.PlayerProgress(), (std::vector<ColoredCell>{{0, 0, 0}, {1, 0, 0}}));
  EXPECT_FLOAT_EQ(pic.ProgressPercentage(), 3.0f / 5.0f);
}

// The built-in pictures get rebuilt: two near colors become one, or the
// palette is numbered anew. A record made for the old file keeps the cells
// the player colored; the replay names their new colors.
TEST(SavedRecord, ARecordMadeForAnEarlierFileKeepsItsColoredCells) {
  // The old file: three colors over five cells, the first two nearly alike.
  //   row 1:  -  B  C       colored: (0,0) A, (1,1) B, (2,0) C;
  //   row 0:  A  B  C       (2,1) carries A painted by mistake.
  const std::string oldRecord =
      R"({"has_progress":true,"progress":[[-1,1,-1],[-1,-1,0]],"colors_left":[1,1,0],)"
      R"("total_colors_left":[1,2,2],"player_progress":[[0,0,0],[1,1,1],[2,0,2],[1,1,1]],)"
      R"("completed":false,"unlocked":true})";
  auto file = [](const char* rows, const char* palette) {
    return std::string("1\nexample\nFalse,0\nFalse,0\n3,2\n") + rows + palette;
  };
  constexpr const char* kA = "0.9,0.2,0.2\n";
  constexpr const char* kB = "0.88,0.22,0.2\n";
  constexpr const char* kC = "0.1,0.2,0.6\n";
  struct Case {
    const char* name;
    std::string text;
    CellGrid progress;
    std::vector<int> left;
    std::vector<int> total;
    std::vector<ColoredCell> replay;
  };
  // With B merged into A, the old marks at (0,0), (1,1) and (2,0) stay colored. Cell (1,0) is now
  // color 0 and (2,1) is color 1, so one of each is left from totals of 3 and 2. In the replay,
  // (1,1) changes from color 1 to 0 and (2,0) from 2 to 1, and the repeated entry for (1,1) is
  // dropped.
  const Case cases[] = {
      {"B merged into A", file("0,0,1\n-1,0,1\n", (std::string(kA) + kC).c_str()),
       {{-1, 0, -1}, {-1, -1, 1}}, {1, 1}, {3, 2}, {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}}},
      {"palette renumbered", file("1,2,0\n-1,2,0\n", (std::string(kC) + kA + kB).c_str()),
       {{-1, 2, -1}, {-1, -1, 0}}, {1, 0, 1}, {2, 1, 2}, {{0, 0, 1}, {1, 1, 2}, {2, 0, 0}}},
  };
  for (const Case& c : cases) {
    const json::Document doc = json::Document::Parse(oldRecord);
    ASSERT_TRUE(doc.ok());
    PictureInformation pic(c.text);
    pic.LoadSaveData(doc.Root());
    ASSERT_TRUE(pic.LoadPictureFile()) << c.name;
    ASSERT_TRUE(pic.HasProgress()) << c.name;
    EXPECT_EQ(pic.Progress(), c.progress) << c.name;
    // In the renumbered palette C is 0, A is 1 and B is 2. A's single cell is colored, so the
    // counters are 1, 0, 1, although the old record listed 1, 1, 0.
    EXPECT_EQ(pic.ColorsLeft(), c.left) << c.name;
    EXPECT_EQ(*pic.totalColorsLeft, c.total) << c.name;
    EXPECT_EQ(pic.PlayerProgress(), c.replay) << c.name;
    EXPECT_FLOAT_EQ(pic.ProgressPercentage(), 3.0f / 5.0f) << c.name;
    EXPECT_TRUE(pic.unlocked) << c.name;
    EXPECT_TRUE(pic.savedRecordCarriedOver) << c.name;
    // Carried over and dropped are separate outcomes: a palette of another length or order is no
    // reason by itself to discard what the player colored.
    EXPECT_FALSE(pic.savedRecordDropped) << c.name;
  }
}

}  // namespace
}  // namespace tinto
