// The timelapse command: a picture found by catalog id, by a picture made
// from a photo and by file, its record read from the saved game, and the
// mistakes that write nothing.
#include "services/timelapse_command.h"

#include <gif_lib.h>
#include <sys/stat.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "model/picture_information.h"
#include "platform/store/files.h"
#include "tests/platform/store/temp_folder.h"

namespace tinto {
namespace {

namespace fs = std::filesystem;

// A 2 x 2 picture, one blank cell.
constexpr const char* kPicture = "1\nmine\nFalse,0\nFalse,0\n2,2\n0,-1\n1,0\n1,0,0\n0,0,1\n";

// A saved game with one finished record of the picture in text, whose
// replay record is records (JSON).
std::string SaveWith(const std::string& text, const std::string& records) {
  PictureInformation picture{std::string(text)};
  EXPECT_TRUE(picture.LoadPictureFile()) << picture.invalidReason;
  std::string rows;
  for (int y = 0; y < picture.YCells(); ++y) {
    rows += y ? ",[" : "[";
    for (int x = 0; x < picture.XCells(); ++x) rows += x ? ",-1" : "-1";
    rows += "]";
  }
  std::string zeros;
  for (size_t c = 0; c < picture.Colors().size(); ++c) zeros += c ? ",0" : "0";
  return R"({"picture_infos":[{"id":")" + picture.Id() + R"(","has_progress":true,"progress":[)" + rows +
         R"(],"colors_left":[)" + zeros + R"(],"total_colors_left":[)" + zeros +
         R"(],"player_progress":)" + records +
         R"(,"completed":true,"unlocked":false,"isvideo":false}],"bombs":3,"wands":3,"zooms":3})";
}

std::string Apple() {
  return ReadWholeFile(fs::path(TINTO_SOURCE_DIR) / "content" / "pictures" / "food" / "food_apple.csv").bytes;
}

struct Outcome {
  int status = 0;
  std::string out;
  std::string err;
};

class TimelapseCommandTest : public ::testing::Test {
 protected:
  TimelapseCommandTest() { fs::create_directories(data); }
  Outcome Go(std::vector<std::string> args) {
    std::ostringstream out, err;
    Outcome run;
    run.status = RunTimelapseCommand(args, {fs::path(TINTO_SOURCE_DIR) / "content", [this] { return data; }},
                                     out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
  }
  void WriteSave(const std::string& text) { std::ofstream(data / "save.json") << text; }
  // Frames of a written GIF, or -1 when it does not decode.
  static int Frames(const fs::path& file) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(file.c_str(), &error);
    if (!gif) return -1;
    const int frames = DGifSlurp(gif) == GIF_OK ? gif->ImageCount : -1;
    DGifCloseFile(gif, &error);
    return frames;
  }

  testing::TempFolder folder;
  fs::path data = folder.path() / "data";
};

TEST_F(TimelapseCommandTest, WritesTheGifOfAPictureByIdByFileAndFromThePhotoFolder) {
  // A catalog picture: its record names cells of its grid, and only they replay.
  WriteSave(SaveWith(Apple(), "[[20,20,0],[21,20,0]]"));
  const fs::path apple = folder.path() / "apple.gif";
  const Outcome byId = Go({"food_apple", "--out", apple.string()});
  EXPECT_EQ(byId.status, 0) << byId.err;
  EXPECT_NE(byId.out.find("food_apple -> "), std::string::npos) << byId.out;
  EXPECT_EQ(Frames(apple), 1 + 2);

  // A picture file, and a picture made from a photo, by its id.
  WriteSave(SaveWith(kPicture, "[[0,0,0],[0,1,1],[1,1,1]]"));
  const fs::path file = folder.path() / "mine.csv";
  std::ofstream(file) << kPicture;
  const fs::path fromFile = folder.path() / "from_file.gif";
  EXPECT_EQ(Go({file.string(), "--data-dir=" + data.string(), "--out=" + fromFile.string()}).status, 0);
  EXPECT_EQ(Frames(fromFile), 1 + 3);
  fs::create_directories(data / "CustomPictures");
  std::ofstream(data / "CustomPictures" / "custom_1.csv") << kPicture;
  const fs::path fromPhoto = folder.path() / "from_photo.gif";
  EXPECT_EQ(Go({"mine", "--out", fromPhoto.string()}).status, 0);
  EXPECT_EQ(Frames(fromPhoto), 1 + 3);
}

// Without --out the GIF is named after the id in the current folder; an id
// that reads as a path ("../../x") used to write two folders up.
TEST_F(TimelapseCommandTest, TheDefaultNameStaysInTheCurrentFolderWhateverTheId) {
  const fs::path here = folder.path() / "a" / "b";
  fs::create_directories(here);
  const fs::path before = fs::current_path();
  fs::current_path(here);
  struct Case {
    std::string id;
    std::string written;
  };
  for (const Case& c : {Case{"../../x", "_.._x.gif"}, Case{"..", "timelapse.gif"}, Case{".hidden", "hidden.gif"},
                        Case{"mine", "mine.gif"}}) {
    SCOPED_TRACE(c.id);
    std::string text = kPicture;
    text.replace(text.find("mine"), 4, c.id);
    const fs::path file = folder.path() / "picture.csv";
    std::ofstream(file) << text;
    WriteSave(SaveWith(text, "[[0,0,0]]"));
    const Outcome run = Go({file.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Frames(here / c.written), 1 + 1);
  }
  fs::current_path(before);
  EXPECT_FALSE(fs::exists(folder.path() / "x.gif"));
}

TEST_F(TimelapseCommandTest, ReadsTheLastRecordOfItsPictureAmongOthers) {
  // The picture's record between others, the earlier of its two records
  // replaying one cell, the later three; the others are not the picture's.
  const std::string early = SaveWith(kPicture, "[[0,0,0]]");
  const std::string late = SaveWith(kPicture, "[[0,0,0],[0,1,1],[1,1,1]]");
  auto recordOf = [](const std::string& save) {
    const size_t begin = save.find('[') + 1;
    return save.substr(begin, save.rfind(']') - begin);
  };
  const std::string other = R"({"id":"other","has_progress":true,"progress":[[1.5]],"completed":false})";
  WriteSave(R"({"picture_infos":[)" + other + "," + recordOf(early) + "," +
            R"({"id":"another","completed":true},)" + recordOf(late) + "," + other +
            R"(],"bombs":3,"wands":3,"zooms":3})");
  const fs::path file = folder.path() / "mine.csv";
  std::ofstream(file) << kPicture;
  const fs::path gif = folder.path() / "mine.gif";
  const Outcome run = Go({file.string(), "--out", gif.string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Frames(gif), 1 + 3);
}

TEST_F(TimelapseCommandTest, MistakesAreToldAndWriteNothing) {
  WriteSave(SaveWith(Apple(), "[]"));
  const std::string gif = (folder.path() / "x.gif").string();
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;
  };
  const Case cases[] = {
      {{}, 2, "no picture given"},
      {{"food_apple", "--out", (folder.path() / "x.png").string()}, 2, "must name a .gif"},
      {{"food_apple", "--frames", "3"}, 2, "unknown option --frames"},
      {{"food_apple", "--out"}, 2, "needs a value"},
      {{"food_apple", "--bogus"}, 2, "unknown option --bogus"},
      {{"food_apple", "food_banana"}, 2, "one picture at a time"},
      {{"no_such_picture", "--out", gif}, 1, "no picture \"no_such_picture\""},
      {{"food_banana", "--out", gif}, 1, "has not been colored"},
      {{"food_apple", "--out", gif}, 1, "no coloring to replay"},
      {{"food_apple", "--data-dir", (folder.path() / "empty").string(), "--out", gif}, 1, "no saved game"},
  };
  for (const Case& c : cases) {
    const Outcome run = Go(c.args);
    EXPECT_EQ(run.status, c.status) << c.says;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_FALSE(FileExists(gif)) << c.says;
  }
  // A saved game that is not JSON is reported and left as it was.
  WriteSave("{\"picture_infos\":[");
  const Outcome broken = Go({"food_apple", "--out", gif});
  EXPECT_EQ(broken.status, 1);
  EXPECT_NE(broken.err.find("cannot be read"), std::string::npos) << broken.err;
  EXPECT_EQ(ReadWholeFile(data / "save.json").bytes, "{\"picture_infos\":[");

  // A folder or a pipe in the saved game's place is no saved game: it says so.
  for (const char* kind : {"folder", "pipe"}) {
    SCOPED_TRACE(kind);
    const fs::path other = folder.path() / kind;
    fs::create_directories(other);
    if (std::string(kind) == "folder") {
      fs::create_directories(other / "save.json");
    } else {
      ASSERT_EQ(::mkfifo((other / "save.json").c_str(), 0644), 0);
    }
    const Outcome run = Go({"food_apple", "--data-dir", other.string(), "--out", gif});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.find("no saved game"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("save.json"), std::string::npos) << run.err;
  }
  EXPECT_FALSE(FileExists(gif));
}

}  // namespace
}  // namespace tinto
