// The game state's start-up, picture lists and saved game, without a scene:
// an in-memory preferences store, a scratch data folder and a clock of our own.
#include "model/game_state.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/pref_keys.h"
#include "platform/store/prefs.h"
#include "platform/core/log.h"
#include "platform/json/json.h"
#include "tests/model/scratch_folder.h"

namespace tinto {
namespace {

// Starts a GameState on a few tiny pictures, then compares its lists, its stocks and the exact
// bytes of the save.json it writes. Preferences and save.json have to be in place before Create,
// because StartUp reads them there. All states of a test share one folder and one store, so
// clearing the states and calling Create again plays a restart. A picture here is two cells wide
// and one high with a color for each cell, so one colored cell is 50 %. In a record's progress, -1
// stands for a colored cell.
std::string Picture(const std::string& id) {
  return "1\n" + id + "\nFalse,0\nFalse,0\n2,1\n0,1\n1,0,0\n0,0,1";
}

CategoryInfo Category(const std::string& name, const std::vector<std::string>& ids) {
  CategoryInfo category;
  category.displayName = name;
  for (const auto& id : ids) category.pictureFiles.push_back(Picture(id));
  return category;
}

// A record exactly as the game writes it, with the same key order and no spaces. Tests search the
// saved file for this text and compare against it, so it must change together with the save
// format.
std::string NeverStarted(const std::string& id) {
  return R"({"has_progress":false,"id":")" + id +
         R"(","completed":false,"unlocked":false,"isvideo":false})";
}

std::vector<std::string> IdsOf(const std::vector<PictureInformation*>& pictures) {
  std::vector<std::string> ids;
  for (PictureInformation* pic : pictures) ids.push_back(pic->Id());
  return ids;
}

// Saves are timed on this clock.
class ClockedState : public GameState {
 public:
  explicit ClockedState(Setup setup) : GameState(std::move(setup)) {
    // The lambda holds this object's address, so a state must not move once built. The fixture
    // keeps its states behind unique_ptr, which lets the vector grow without moving them.
    clock = [this] { return now; };
  }
  // In seconds, and moved by hand: a test sets it and then calls AutosaveIfDue.
  double now = 0.0;
};

class GameStateTest : public ::testing::Test {
 protected:
  // With 10 stored, StartUp takes the store as already set up and leaves it alone. Without this,
  // the values a test puts into prefs would be wiped.
  GameStateTest() { prefs.SetInt(PrefKeys::FirstLaunch, 10); }

  // With the default lists, PictureInfos holds a1, a2 and b1 at 0, 1 and 2, the indexes the tests
  // use. The returned pointer belongs to states and dangles after states.clear().
  ClockedState* Create(std::vector<CategoryInfo> categories = {Category("A", {"a1", "a2"}),
                                                               Category("B", {"b1"})}) {
    GameState::Setup setup;
    setup.categoryInfos = std::move(categories);
    setup.dataFolder = folder.path();
    states.push_back(std::make_unique<ClockedState>(std::move(setup)));
    states.back()->StartUp(&prefs);
    return states.back().get();
  }
  std::filesystem::path SaveFile() const { return folder.path() / "save.json"; }
  // Counts the copies set aside by their name prefix, since the rest of the name differs from copy
  // to copy.
  int BrokenCopies() const {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
      if (entry.path().filename().string().starts_with("save.json.broken-")) ++n;
    }
    return n;
  }

  ScratchFolder folder;
  Prefs prefs;
  // Declared last so that it is destroyed first: the states were given the address of prefs and
  // the path of folder, and both must outlive them.
  std::vector<std::unique_ptr<ClockedState>> states;
};

TEST_F(GameStateTest, FirstLaunchWipesTheStoreButKeepsTheCountReadBefore) {
  // Takes away the 10 the fixture stored. The 9 set below differs from it, so this start counts as
  // a first launch.
  prefs.DeleteAll();
  prefs.SetInt(PrefKeys::CountDonePictures, 7);
  prefs.SetInt(PrefKeys::Tutorial, 1);
  prefs.SetInt(PrefKeys::FirstLaunch, 9);
  ClockedState* game = Create();
  // The count is read into memory before the wipe, so 7 survives here although its key is gone
  // from the store.
  EXPECT_EQ(game->countDonePictures, 7);
  EXPECT_EQ(prefs.GetInt(PrefKeys::FirstLaunch), 10);
  EXPECT_EQ(prefs.GetInt(PrefKeys::Vibration), 0);
  EXPECT_TRUE(prefs.HasKey(PrefKeys::Vibration));
  EXPECT_FALSE(prefs.HasKey(PrefKeys::Tutorial));
  EXPECT_FALSE(prefs.HasKey(PrefKeys::CountDonePictures));
  // FirstLaunch and Vibration, the two keys written again after the wipe.
  EXPECT_EQ(prefs.size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(SaveFile()));  // nothing until a pause or quit
  EXPECT_EQ(game->bombCount, 3);
}

TEST_F(GameStateTest, LaterLaunchKeepsTheStore) {
  prefs.SetInt(PrefKeys::Vibration, 1);
  prefs.SetInt(PrefKeys::Tutorial, 1);
  Create();
  EXPECT_EQ(prefs.GetInt(PrefKeys::Vibration), 1);
  EXPECT_EQ(prefs.GetInt(PrefKeys::Tutorial), 1);
}

TEST_F(GameStateTest, DuplicatesAreOnePictureAndSecretsCountFromTheEnd) {
  std::vector<std::string> ten;
  for (int i = 0; i < 10; ++i) ten.push_back("c0_" + std::to_string(i));
  std::vector<CategoryInfo> categories{Category("DAILY", ten), Category("FOOD", {"x", "c0_1"}),
                                       Category("ANIMALS", {"y"}),
                                       Category("FASHION", {"f0", "f1"})};
  ClockedState* game = Create(std::move(categories));
  const auto& cats = game->CategoryInfos();
  ASSERT_EQ(cats.size(), 4u);
  // Row 0 holds 9: in a category of 10 files that is the file at position 1.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(cats[0].PictureInfos[size_t(i)]->isSecret, i == 1) << i;
  // "c0_1" is number 1 in FOOD, and row 1 does not hold 1, but the first occurrence decides.
  EXPECT_EQ(cats[1].PictureInfos[1], cats[0].PictureInfos[1]);
  EXPECT_TRUE(cats[1].PictureInfos[1]->isSecret);
  // Row 3 holds 1: the last file of FASHION.
  EXPECT_FALSE(cats[3].PictureInfos[0]->isSecret);
  EXPECT_TRUE(cats[3].PictureInfos[1]->isSecret);
  // The lists name 10 + 2 + 1 + 2 = 15 files. The second c0_1 adds no picture, which leaves 14.
  EXPECT_EQ(game->PictureInfos.size(), 14u);
  EXPECT_EQ(IdsOf(game->PictureInfos).back(), "f1");
  EXPECT_EQ(game->secretPictureNumbers.size(), 14u);
}

TEST_F(GameStateTest, RestoresRecordsInFileOrderAndKeepsUnknownOnes) {
  WriteText(
      SaveFile(),
      R"({"picture_infos":[)" + NeverStarted("b1") + "," + NeverStarted("gone") + "," +
          R"({"has_progress":true,"progress":[[-1,1]],"colors_left":[0,1],"total_colors_left":[1,1],)"
          R"("player_progress":[[0,0,0]],"id":"a2","completed":false,"unlocked":true,"isvideo":false},)" +
          R"({"has_progress":false,"id":"b1","completed":true,"unlocked":false,"isvideo":false}],)"
          R"("bombs":5,"wands":0,"zooms":2,"currency_amount":40})");
  ClockedState* game = Create();
  // b1 has two records. It keeps the place of the first and takes the contents of the second, so
  // it stands before a2 and is completed. "gone" matches no picture and is not listed.
  EXPECT_EQ(IdsOf(game->PlayedPictureInfos), (std::vector<std::string>{"b1", "a2"}));
  EXPECT_TRUE(game->PlayedPictureInfos[0]->Completed());  // the later record replaced the earlier
  EXPECT_TRUE(game->PlayedPictureInfos[1]->HasProgress());
  // The progress [[-1,1]] has one of two cells colored.
  EXPECT_FLOAT_EQ(game->PlayedPictureInfos[1]->ProgressPercentage(), 0.5f);
  EXPECT_EQ(game->bombCount, 5);
  EXPECT_EQ(game->wandCount, 0);
  EXPECT_EQ(game->zoomCount, 2);
  EXPECT_EQ(game->CurrencyAmount, 40);

  ASSERT_TRUE(game->Save());
  const std::string saved = ReadText(SaveFile());
  // The currency is read from an old save but not written back, so the 40 loaded above is not in
  // the new file.
  EXPECT_EQ(saved.find("currency_amount"), std::string::npos);
  EXPECT_EQ(saved.find(' '), std::string::npos);
  EXPECT_TRUE(saved.starts_with(R"({"picture_infos":[{"has_progress":false,"id":"b1","completed":true)"));
  // The record of a picture this start lacks goes back as it was, after the others.
  EXPECT_TRUE(saved.ends_with("," + NeverStarted("gone") + R"(],"bombs":5,"wands":0,"zooms":2})")) << saved;
}

TEST_F(GameStateTest, ARecordWhosePictureIsAwayIsCarriedUnchangedUntilItIsBack) {
  const std::string away =
      R"({"has_progress":true,"progress":[[-1,1]],"colors_left":[0,1],"total_colors_left":[1,1],)"
      R"("player_progress":[[0,0,0]],"id":"custom_4","completed":false,"unlocked":true,"isvideo":false})";
  WriteText(SaveFile(), R"({"picture_infos":[)" + away + "," + NeverStarted("a1") +
                            R"(],"bombs":3,"wands":3,"zooms":3})");
  // Two starts without the picture file: each save writes the record back as it was read.
  for (int start = 0; start < 2; ++start) {
    ClockedState* game = Create();
    EXPECT_EQ(IdsOf(game->PlayedPictureInfos).front(), "a1");
    // Adds b1 so that the file really changes around the carried record. In the second start b1 is
    // already on the list, and adding it again makes no second entry.
    game->AddPlayedPicture(game->PictureInfos[2]);
    ASSERT_TRUE(game->Save());
    EXPECT_NE(ReadText(SaveFile()).find(away), std::string::npos) << "start " << start;
    // Ends this start, so the next one has nothing but the file to go by.
    states.clear();
  }
  // The file is back: the picture opens with its progress.
  WriteText(folder.path() / "CustomPictures" / "custom_4.csv", Picture("custom_4"));
  ClockedState* game = Create();
  // custom_4 was first in the original file. Both saves wrote it after the known records, so that
  // is where it returns.
  ASSERT_EQ(IdsOf(game->PlayedPictureInfos), (std::vector<std::string>{"a1", "b1", "custom_4"}));
  PictureInformation* back = game->PlayedPictureInfos[2];
  EXPECT_FLOAT_EQ(back->ProgressPercentage(), 0.5f);
  EXPECT_EQ(back->PlayerProgress(), (std::vector<ColoredCell>{{0, 0, 0}}));
}

TEST_F(GameStateTest, AnUnreadableRecordOfAnAwayPictureIsNotCarriedIntoTheNextSave) {
  // Found by the saved-game fuzz target: the quick scan takes this record's
  // shape, the JSON reader refuses its bytes.
  const std::string text = "{\"picture_infos\":[{\"ha_progress\":[[-,-1\xff-1,-0,1,2]],\"id\":\"gone\","
                           "\"csvideo\":false}," + NeverStarted("a1") + "],\"bombs\":3,\"wands\":3,\"zooms\":4}";
  WriteText(SaveFile(), text);
  ClockedState* game = Create();
  ASSERT_TRUE(game->Save());
  const std::string saved = ReadText(SaveFile());
  // A carried record is written as raw text, so one the JSON reader refuses would make the whole
  // new file unreadable. It has to be left out, and the copy counted below is what remains of it.
  EXPECT_TRUE(json::Document::Parse(saved).ok()) << saved;
  EXPECT_NE(saved.find(NeverStarted("a1")), std::string::npos);
  EXPECT_EQ(BrokenCopies(), 1) << "the record is gone for good";
}

// Stocks stored below zero read as none, and above the cap as the cap; the
// same for a done-pictures count below zero.
TEST_F(GameStateTest, StoredStocksReadWithinZeroAndTheCap) {
  prefs.SetInt(PrefKeys::CountDonePictures, -3);
  // The two tails hold the same numbers but take different readers, so the limits must hold on
  // both paths. 2147483647 is the largest 32-bit int, and 12000 also lies above the cap.
  for (const char* tail : {R"(],"bombs":-5,"wands":2147483647,"zooms":12000,"currency_amount":-9})",
                           // The same through the JSON reader (a key the quick scan does not know).
                           R"(],"bombs":-5,"wands":2147483647,"zooms":12000,"currency_amount":-9,"x":[1]})"}) {
    SCOPED_TRACE(tail);
    WriteText(SaveFile(), R"({"picture_infos":[)" + NeverStarted("a1") + tail);
    ClockedState* game = Create();
    EXPECT_EQ(game->bombCount, 0);
    EXPECT_EQ(game->wandCount, GameState::kMaxPowerUpStock);
    EXPECT_EQ(game->zoomCount, GameState::kMaxPowerUpStock);
    EXPECT_EQ(game->CurrencyAmount, 0);
    EXPECT_EQ(game->countDonePictures, 0);
  }
}

TEST_F(GameStateTest, APictureMadeUnderAnAwayRecordsIdReplacesIt) {
  WriteText(SaveFile(), R"({"picture_infos":[)" + NeverStarted("custom_1") + R"(],"bombs":3,"wands":3,"zooms":3})");
  ClockedState* game = Create();
  game->AddUserCreatedPicture(Picture("custom_1"));
  // Read without a call to Save, because AddUserCreatedPicture writes the saved game itself.
  const std::string saved = ReadText(SaveFile());
  EXPECT_NE(saved.find(R"("has_progress":true)"), std::string::npos);
  // The away record must give way to the new picture. Carried along as well, it would come after
  // the new one, and at the next start the later record of an id wins.
  EXPECT_EQ(saved.find(NeverStarted("custom_1")), std::string::npos) << "two records of one id";
}

TEST_F(GameStateTest, AStartWithoutAnyPictureSaysSoAndLeavesTheSavedGame) {
  const std::string before = R"({"picture_infos":[)" + NeverStarted("a1") + R"(],"bombs":9,"wands":3,"zooms":3})";
  WriteText(SaveFile(), before);
  std::vector<std::string> errors;
  // The sink refers to the local errors, so the previous one has to be put back before this test
  // ends.
  Log::Sink previous = Log::SetSink([&](Log::Level level, std::string_view line) {
    if (level == Log::Level::Error) errors.emplace_back(line);
  });
  ClockedState* game = Create({});
  // Save refuses: with no picture loaded, nothing in memory is worth replacing the player's file
  // with.
  EXPECT_FALSE(game->Save());
  // Destroyed before the file is compared, so a write on the way out would be noticed too.
  states.clear();
  Log::SetSink(previous);
  EXPECT_EQ(ReadText(SaveFile()), before);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.front().find("no picture could be read"), std::string::npos) << errors.front();
}

TEST_F(GameStateTest, SaveWritesTheDocumentedLayoutAndLoadsItBackInOrder) {
  {
    ClockedState* game = Create();
    game->AddPlayedPicture(game->PictureInfos[2]);
    game->AddPlayedPicture(game->PictureInfos[0]);
    // b1 a second time: it keeps its first place and gets no second record, so the file lists b1,
    // then a1.
    game->AddPlayedPicture(game->PictureInfos[2]);
    game->wandCount = 2;
    ASSERT_TRUE(game->Save());
    EXPECT_EQ(ReadText(SaveFile()), R"({"picture_infos":[)" + NeverStarted("b1") + "," +
                                        NeverStarted("a1") + R"(],"bombs":3,"wands":2,"zooms":3})");
    states.clear();
  }
  ClockedState* again = Create();
  EXPECT_EQ(IdsOf(again->PlayedPictureInfos), (std::vector<std::string>{"b1", "a1"}));
  EXPECT_EQ(again->wandCount, 2);
}

// A game stopped between writing a created picture's file and the save that
// records it left a file without a record: it comes back in progress, at
// 0 %, after the recorded pictures, and the next save records it.
TEST_F(GameStateTest, PicturesMadeFromPhotosWithoutARecordGetAFreshOne) {
  WriteText(folder.path() / "CustomPictures" / "custom_1.csv", Picture("custom_1"));
  WriteText(folder.path() / "CustomPictures" / "custom_2.csv", Picture("custom_2"));
  // Its id is a built-in picture's: one id, one record, so it stays out.
  WriteText(folder.path() / "CustomPictures" / "custom_9.csv", Picture("b1"));
  WriteText(folder.path() / "CustomPictures" / "next_id.txt", "3");
  WriteText(SaveFile(), R"({"picture_infos":[)" + NeverStarted("custom_2") + "," +
                            NeverStarted("a1") + R"(],"bombs":3,"wands":3,"zooms":3})");
  ClockedState* game = Create();
  // Recorded pictures come first in the order of the file, then custom_1, which has none.
  // custom_9.csv adds nothing, because the id comes from the text inside and not from the file
  // name.
  EXPECT_EQ(IdsOf(game->PlayedPictureInfos), (std::vector<std::string>{"custom_2", "a1", "custom_1"}));
  EXPECT_EQ(game->PictureInfos.size(), 3u);  // photo pictures are in no category list
  PictureInformation* unrecorded = game->PlayedPictureInfos[2];
  EXPECT_TRUE(unrecorded->HasProgress());
  EXPECT_EQ(unrecorded->ProgressPercentage(), 0.0f);
  // The fresh record is not on disk yet. Were the state clean, SaveIfDirty would have no reason to
  // write it.
  EXPECT_TRUE(game->dirty());
  ASSERT_TRUE(game->SaveIfDirty());
  EXPECT_NE(ReadText(SaveFile()).find(R"("id":"custom_1")"), std::string::npos);

  // A new one is started, played and written at once.
  PictureInformation* made = game->AddUserCreatedPicture(Picture("custom_3"));
  EXPECT_TRUE(made->HasProgress());
  EXPECT_EQ(made->ProgressPercentage(), 0.0f);
  EXPECT_EQ(game->PlayedPictureInfos.back(), made);
  // Nothing is colored yet: progress equals the picture's own cells 0 and 1, colors_left equals
  // the totals, and player_progress is empty.
  EXPECT_NE(ReadText(SaveFile())
                .find(R"("has_progress":true,"progress":[[0,1]],"colors_left":[1,1])"
                      R"(,"total_colors_left":[1,1],"player_progress":[],"id":"custom_3")"),
            std::string::npos);
}

TEST_F(GameStateTest, BrokenSavedGamesAreKeptAsideAndNeverCrash) {
  const std::string good = NeverStarted("a1");
  struct Case {
    const char* name;
    std::string text;
    // True when the text as a whole cannot be used: the file is then moved to a broken copy and
    // the game starts with no records and stocks of 3. False when it is a JSON object with bad
    // values: the file stays, and what can be read is used.
    bool setAside;
    std::vector<std::string> played;
    int bombs;
  };
  // A truncated file gives up even its complete first record. With wrong kinds, the entries that
  // are no records are passed over and a1 is kept, while "many" reads as 0 bombs, not as the
  // starting 3.
  const std::vector<Case> cases{
      {"empty", "", true, {}, 3},
      {"truncated mid-array", R"({"picture_infos":[)" + good + R"(,{"has_progr)", true, {}, 3},
      {"not JSON", "\x89PNG\r\n\x1a\n binary", true, {}, 3},
      {"an array", "[" + good + "]", true, {}, 3},
      {"wrong kinds",
       R"({"picture_infos":[1,"a2",null,[],{"id":7},)" + good +
           R"(],"bombs":"many","wands":2.9,"zooms":[]})",
       false,
       {"a1"},
       0},
      {"records not a list",
       R"({"picture_infos":{"id":"a1"},"bombs":1,"wands":1,"zooms":1})",
       false,
       {},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the last case's files, or BrokenCopies would count its copy as well.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
      std::filesystem::remove_all(entry.path());
    WriteText(SaveFile(), c.text);
    GameState* game = Create({Category("A", {"a1", "a2"})});
    EXPECT_EQ(IdsOf(game->PlayedPictureInfos), c.played);
    EXPECT_EQ(game->bombCount, c.bombs);
    EXPECT_EQ(BrokenCopies(), c.setAside ? 1 : 0);
    if (c.setAside) {
      EXPECT_FALSE(std::filesystem::exists(SaveFile()));
      bool kept = false;
      for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        kept = kept || ReadText(entry.path()) == c.text;
      EXPECT_TRUE(kept);
    }
  }
}

TEST_F(GameStateTest, ProgressSurvivesARestartByteForByte) {
  const std::string a1 =
      R"({"has_progress":true,"progress":[[-1,1]],"colors_left":[0,1],"total_colors_left":[1,1],)"
      R"("player_progress":[[0,0,0]],"id":"a1","completed":false,"unlocked":true,"isvideo":true})";
  // Spaced out by hand: read through the JSON reader, written back compact.
  const std::string b1Spaced =
      R"({ "has_progress" : true, "progress" : [ [ 0, -1 ] ], "colors_left" : [1, 0],)"
      R"( "total_colors_left" : [1, 1], "player_progress" : [[1, 0, 1]], "id" : "b1" })";
  // What b1Spaced must turn into: no spaces, and the three flags it lacks written out as false.
  const std::string b1 =
      R"({"has_progress":true,"progress":[[0,-1]],"colors_left":[1,0],"total_colors_left":[1,1],)"
      R"("player_progress":[[1,0,1]],"id":"b1","completed":false,"unlocked":false,"isvideo":false})";
  WriteText(SaveFile(),
            R"({"picture_infos":[)" + a1 + "," + b1Spaced + R"(],"bombs":1,"wands":2,"zooms":3})");
  ClockedState* game = Create();
  ASSERT_EQ(IdsOf(game->PlayedPictureInfos), (std::vector<std::string>{"a1", "b1"}));
  // The compact a1 still waits as the text it was read as, while the spaced b1 has already been
  // taken apart by the JSON reader. The save below thus writes one record each way.
  EXPECT_TRUE(game->PlayedPictureInfos[0]->HasPendingSaveData());
  EXPECT_FALSE(game->PlayedPictureInfos[1]->HasPendingSaveData());
  ASSERT_TRUE(game->Save());
  const std::string expected =
      R"({"picture_infos":[)" + a1 + "," + b1 + R"(],"bombs":1,"wands":2,"zooms":3})";
  EXPECT_EQ(ReadText(SaveFile()), expected);
  // Asking for the percentage makes the picture use its waiting record. The next save then writes
  // a1 from its parsed values and must give the same bytes.
  EXPECT_FLOAT_EQ(game->PlayedPictureInfos[0]->ProgressPercentage(), 0.5f);
  ASSERT_TRUE(game->Save());
  EXPECT_EQ(ReadText(SaveFile()), expected);
}

// A hand-edited "-0" is written back as 0 whichever way its record was
// read: kept as text by the quick scan, or through the JSON reader.
TEST_F(GameStateTest, AHandEditedMinusZeroIsWrittenAsZero) {
  const std::string compact =
      R"({"has_progress":true,"progress":[[-1,1]],"colors_left":[-0,1],"total_colors_left":[1,1],)"
      R"("player_progress":[[-0,0,0]],"id":"a1","completed":false,"unlocked":false,"isvideo":false})";
  const std::string spaced =
      R"({ "has_progress" : true, "progress" : [[-1, 1]], "colors_left" : [-0, 1],)"
      R"( "total_colors_left" : [1, 1], "player_progress" : [[-0, 0, 0]], "id" : "b1" })";
  WriteText(SaveFile(), R"({"picture_infos":[)" + compact + "," + spaced +
                            R"(],"bombs":-0,"wands":2,"zooms":3})");
  ClockedState* game = Create();
  ASSERT_EQ(IdsOf(game->PlayedPictureInfos), (std::vector<std::string>{"a1", "b1"}));
  ASSERT_TRUE(game->Save());
  const std::string saved = ReadText(SaveFile());
  // Covers the bombs as well as both records. The -1 of a colored cell does not match this search.
  EXPECT_EQ(saved.find("-0"), std::string::npos) << saved;
  EXPECT_NE(
      saved.find(
          R"("colors_left":[0,1],"total_colors_left":[1,1],"player_progress":[[0,0,0]],"id":"a1")"),
      std::string::npos)
      << saved;
  EXPECT_NE(
      saved.find(
          R"("colors_left":[0,1],"total_colors_left":[1,1],"player_progress":[[0,0,0]],"id":"b1")"),
      std::string::npos)
      << saved;
  EXPECT_TRUE(saved.ends_with(R"("bombs":0,"wands":2,"zooms":3})")) << saved;
}

TEST_F(GameStateTest, RecordBrokenInsideIsLeftOutAndACopyKept) {
  const std::string text =
      R"({"picture_infos":[)" + NeverStarted("a1") +
      R"(,{"has_progress":true,"progress":[[1,x]],"id":"a2"}],"bombs":4,"wands":3,"zooms":3})";
  WriteText(SaveFile(), text);
  ClockedState* game = Create();
  EXPECT_EQ(IdsOf(game->PlayedPictureInfos), (std::vector<std::string>{"a1"}));
  EXPECT_EQ(game->bombCount, 4);
  // The copy is made at the start, while save.json stays in place, unlike a file that is
  // unreadable as a whole. The next save will drop a2's record, so the copy has to exist before
  // that.
  EXPECT_EQ(BrokenCopies(), 1);
  EXPECT_EQ(ReadText(SaveFile()), text);  // nothing is overwritten before the next save
}

TEST_F(GameStateTest, ARecordDroppedOnFirstUseLeavesACopyOfTheSavedGame) {
  // a2 is 2 x 1; its record has one row of three cells.
  const std::string text =
      R"({"picture_infos":[)" + NeverStarted("a1") +
      R"(,{"has_progress":true,"progress":[[0,1,1]],"colors_left":[1,2],)"
      R"("total_colors_left":[1,1],"player_progress":[],"id":"a2",)"
      R"("completed":false,"unlocked":true,"isvideo":false}],"bombs":4,"wands":3,"zooms":3})";
  WriteText(SaveFile(), text);
  ClockedState* game = Create();
  ASSERT_TRUE(game->Save());
  EXPECT_EQ(BrokenCopies(), 0);  // the record waits untouched and goes back as it was

  PictureInformation* a2 = game->PlayedPictureInfos.at(1);
  // The row of three cells does not fit a picture two cells wide, so the progress is discarded.
  // The flags beside it survive, as unlocked shows.
  EXPECT_EQ(a2->ProgressIfStarted(), nullptr);  // checked on first use, and dropped
  EXPECT_TRUE(a2->unlocked);
  ASSERT_TRUE(game->Save());
  // The copy is made by the save that would lose the record, not at the moment of the drop.
  ASSERT_EQ(BrokenCopies(), 1);
  EXPECT_EQ(ReadText(SaveFile()).find("[[0,1,1]]"), std::string::npos);
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    if (entry.path().filename().string().starts_with("save.json.broken-")) {
      EXPECT_EQ(ReadText(entry.path()), text);
    }
  }
  ASSERT_TRUE(game->Save());
  EXPECT_EQ(BrokenCopies(), 1);  // one copy per drop, not per write
}

TEST_F(GameStateTest, ARecordOfAnEarlierPictureFileKeepsItsCellsAndACopyOfTheSavedGame) {
  // a2 had three colors when its record was made; its cell (0, 0) is colored.
  const std::string text =
      R"({"picture_infos":[{"has_progress":true,"progress":[[-1,1]],"colors_left":[0,1,0],)"
      R"("total_colors_left":[1,1,0],"player_progress":[[0,0,0]],"id":"a2",)"
      R"("completed":false,"unlocked":false,"isvideo":false}],"bombs":4,"wands":3,"zooms":3})";
  WriteText(SaveFile(), text);
  ClockedState* game = Create();
  PictureInformation* a2 = game->PlayedPictureInfos.at(0);
  ASSERT_NE(a2->ProgressIfStarted(), nullptr);
  EXPECT_EQ(*a2->ProgressIfStarted(), (CellGrid{{-1, 1}}));
  // The cells still fit the picture, so they stay. The counts are fitted to its two colors:
  // [0,1,0] becomes [0,1], without the third color, which had no cells.
  EXPECT_EQ(a2->ColorsLeft(), (std::vector<int>{0, 1}));
  ASSERT_TRUE(game->Save());
  EXPECT_EQ(BrokenCopies(), 1);
  EXPECT_NE(ReadText(SaveFile()).find(R"("progress":[[-1,1]],"colors_left":[0,1],)"), std::string::npos);

  // The carried-over record is the picture's own from now on.
  states.clear();
  game = Create();
  EXPECT_EQ(game->PlayedPictureInfos.at(0)->ColorsLeft(), (std::vector<int>{0, 1}));
  ASSERT_TRUE(game->Save());
  // Still the one copy from before: the record now has two colors and needs no fitting, so this
  // start and save set nothing aside.
  EXPECT_EQ(BrokenCopies(), 1);
}

TEST_F(GameStateTest, AutosavesOnceAMinuteWhileDirty) {
  ClockedState* game = Create();
  game->AutosaveIfDue();
  EXPECT_FALSE(std::filesystem::exists(SaveFile()));  // nothing changed

  // Dirty: written once the minute since the last save is over, not before.
  game->AddPlayedPicture(game->PictureInfos[0]);
  EXPECT_TRUE(game->dirty());
  game->now = 50.0;
  game->AutosaveIfDue();
  EXPECT_FALSE(std::filesystem::exists(SaveFile()));
  // 61 seconds since the start, past the minute. This write restarts the wait.
  game->now = 61.0;
  game->AutosaveIfDue();
  EXPECT_TRUE(std::filesystem::exists(SaveFile()));
  EXPECT_FALSE(game->dirty());
  // Removed so that a later write shows as the file coming back.
  std::filesystem::remove(SaveFile());
  // 120 seconds after the last write, so only the clean state holds this one back.
  game->now = 181.0;
  game->AutosaveIfDue();
  EXPECT_FALSE(std::filesystem::exists(SaveFile()));  // clean again

  // A failed write waits a full minute before the next try.
  game->MarkDirty();
  // A folder with something in it takes the temporary file's name, so the write has nowhere to go.
  std::filesystem::create_directories(folder.path() / "save.json.tmp" / "x");
  game->now = 250.0;
  game->AutosaveIfDue();
  // Still dirty after the failure, otherwise the change would never be tried again.
  EXPECT_TRUE(game->dirty());
  std::filesystem::remove_all(folder.path() / "save.json.tmp");
  // The obstacle is gone, but the failed try at 250 was 50 seconds ago. At 310 it is exactly 60,
  // which is enough.
  game->now = 300.0;
  game->AutosaveIfDue();
  EXPECT_FALSE(std::filesystem::exists(SaveFile()));
  game->now = 310.0;
  game->AutosaveIfDue();
  EXPECT_TRUE(std::filesystem::exists(SaveFile()));
}

TEST_F(GameStateTest, FailedWriteKeepsThePreviousFile) {
  ClockedState* game = Create();
  ASSERT_TRUE(game->Save());
  const std::string before = ReadText(SaveFile());
  // A folder where the temporary file would go makes the write fail.
  std::filesystem::create_directories(folder.path() / "save.json.tmp" / "x");
  // Makes the new contents differ from the file, so a partial or wrongly finished write would show
  // in the comparison below.
  game->bombCount = 99;
  EXPECT_FALSE(game->Save());
  EXPECT_EQ(ReadText(SaveFile()), before);
}

TEST_F(GameStateTest, CategoryCounterTimerAnswersOnce) {
  ClockedState* game = Create();
  // The first call answers true and sets countsCategoryDaily. From then on the answer is false, so
  // a caller that asks twice must keep the first answer.
  EXPECT_TRUE(game->CountsCategoryTimer());
  EXPECT_TRUE(game->countsCategoryDaily);
  EXPECT_FALSE(game->CountsCategoryTimer());
}

}  // namespace
}  // namespace tinto
