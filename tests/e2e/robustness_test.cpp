// Bad input given to the real tinto program: broken saved games, damaged
// preferences, broken and enormous picture files, bad images for the convert
// command and bad command lines. Every case checks the exit status, that no
// sanitizer spoke up, that the program said what went wrong, and that the
// good data next to the bad survived: a good saved record is still there
// after the game saved again, good preference values are kept, a picture
// file that a failed conversion would have replaced is untouched.
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "model/picture_information.h"
#include "platform/json/json.h"
#include "platform/sdl/sdl_image_codec.h"
#include "platform/store/files.h"
#include "platform/store/prefs.h"
#include "tests/support/e2e_harness.h"

namespace tinto {
namespace {

using namespace e2e;

constexpr const char* kGoodId = "food_apple";

using RunResult = Outcome;

// Runs tinto with the arguments and kills it after timeoutSeconds.
RunResult Tinto(const std::vector<std::string>& args, int timeoutSeconds = 120,
                const std::string& program = TINTO_PROGRAM) {
  return RunGame({.args = args, .program = program, .timeoutSeconds = timeoutSeconds});
}

bool SanitizerSpoke(const std::string& output) {
  for (const char* mark : {"AddressSanitizer", "LeakSanitizer", "runtime error:"}) {
    if (output.find(mark) != std::string::npos) return true;
  }
  return false;
}

// The checks every run shares: it ended by itself with this status, no
// sanitizer report, and the output names the problem.
void ExpectRun(const RunResult& run, int exitCode, const std::string& mention) {
  EXPECT_FALSE(run.timedOut) << run.output;
  EXPECT_EQ(run.exitCode, exitCode) << run.output;
  EXPECT_FALSE(SanitizerSpoke(run.output)) << run.output;
  if (!mention.empty()) {
    EXPECT_NE(run.output.find(mention), std::string::npos) << run.output;
  }
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

std::string ReadBytes(const fs::path& path) {
  const FileData file = ReadWholeFile(path, 1ull << 30);
  return file.ok ? file.bytes : std::string();
}

std::string RandomBytes(size_t count, unsigned seed) {
  std::mt19937 rng(seed);
  std::string bytes(count, '\0');
  for (char& c : bytes) c = char(rng());
  return bytes;
}

std::string BuiltInPictureText() {
  return ReadBytes(fs::path(TINTO_SOURCE_DIR) / "content/pictures/food" / (std::string(kGoodId) + ".csv"));
}

// A saved record with a little progress on the picture: its first five
// non-blank cells colored. Written the way the game writes records.
struct GoodRecord {
  std::string text;
  std::vector<std::array<int, 3>> colored;
};

GoodRecord MakeGoodRecord(const std::string& pictureText, const std::string& id) {
  PictureInformation picture(pictureText);
  GoodRecord record;
  if (!picture.LoadPictureFile()) return record;
  CellGrid progress = picture.ColorNumbers();
  std::vector<int> total(picture.Colors().size(), 0);
  for (const auto& row : progress) {
    for (int n : row) {
      if (n >= 0) ++total[size_t(n)];
    }
  }
  std::vector<int> left = total;
  for (int y = 0; y < picture.YCells() && record.colored.size() < 5; ++y) {
    for (int x = 0; x < picture.XCells() && record.colored.size() < 5; ++x) {
      int& cell = progress[size_t(y)][size_t(x)];
      if (cell < 0) continue;
      record.colored.push_back({x, y, cell});
      --left[size_t(cell)];
      cell = -1;
    }
  }
  auto list = [](const std::vector<int>& values) {
    std::string out = "[";
    for (size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + std::to_string(values[i]);
    return out + "]";
  };
  std::string rows = "[";
  for (size_t y = 0; y < progress.size(); ++y) rows += (y ? "," : "") + list(progress[y]);
  rows += "]";
  std::string cells = "[";
  for (size_t i = 0; i < record.colored.size(); ++i) {
    const auto& c = record.colored[i];
    cells += (i ? "," : "") + list({c[0], c[1], c[2]});
  }
  cells += "]";
  record.text = "{\"has_progress\":true,\"progress\":" + rows + ",\"colors_left\":" + list(left) +
                ",\"total_colors_left\":" + list(total) + ",\"player_progress\":" + cells +
                ",\"id\":\"" + id + "\",\"completed\":false,\"unlocked\":true,\"isvideo\":false}";
  return record;
}

std::string SaveWith(const std::string& records) {
  return "{\"picture_infos\":[" + records + "],\"bombs\":5,\"wands\":6,\"zooms\":7}";
}

// The saved game in the folder holds the record with the same colored cells.
void ExpectRecordKept(const fs::path& data, const std::string& id, const GoodRecord& record) {
  const std::string text = ReadBytes(data / "save.json");
  const json::Document saved = json::Document::Parse(text);
  ASSERT_TRUE(saved.ok()) << saved.error() << ": " << text.substr(0, 300);
  for (const json::Node element : saved.Root()["picture_infos"]) {
    if (element["id"].AsStringView() != id) continue;
    EXPECT_TRUE(element["has_progress"].AsBool()) << id;
    EXPECT_TRUE(element["unlocked"].AsBool()) << id;
    std::vector<std::array<int, 3>> cells;
    for (const json::Node c : element["player_progress"]) {
      cells.push_back({c[0].AsInt(), c[1].AsInt(), c[2].AsInt()});
    }
    EXPECT_EQ(cells, record.colored) << id;
    return;
  }
  ADD_FAILURE() << "no record of " << id << " in " << text.substr(0, 300);
}

// The file moved or copied aside next to save.json, if there is one.
std::optional<std::string> BrokenSaveCopy(const fs::path& data) {
  for (const auto& entry : fs::directory_iterator(data)) {
    if (entry.path().filename().string().rfind("save.json.broken-", 0) == 0) return ReadBytes(entry.path());
  }
  return std::nullopt;
}

std::vector<std::string> Shot(const fs::path& data, std::vector<std::string> more = {}) {
  std::vector<std::string> args{"--data-dir", data.string(), "--screenshot", (data / "shot.png").string(),
                                "--frames", "2"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// ---- the saved game

struct SaveCase {
  std::string label;
  std::string text;
  std::string mention;   // what the first start says
  bool keepsGoodRecord;  // the good record in the file survives
  bool setAside;         // the unreadable file, or one whose record was dropped, is kept beside the new one
};

void RunSaveCases(const std::vector<SaveCase>& cases, const GoodRecord& good) {
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.label);
    const Scratch folder("save_" + c.label);
    const fs::path data = folder.path() / "data";
    WriteBytes(data / "save.json", c.text);
    // A plain start, then the good picture opened: each start saves on the way out.
    const RunResult first = Tinto(Shot(data));
    const RunResult second = Tinto(Shot(data, {"--open", kGoodId}));
    ExpectRun(first, 0, "");
    ExpectRun(second, 0, "");
    EXPECT_NE((first.output + second.output).find(c.mention), std::string::npos) << first.output << second.output;
    const json::Document saved = json::Document::Parse(ReadBytes(data / "save.json"));
    EXPECT_TRUE(saved.ok()) << "the game wrote a saved game it cannot read";
    if (c.keepsGoodRecord) {
      ExpectRecordKept(data, kGoodId, good);
    }
    const std::optional<std::string> aside = BrokenSaveCopy(data);
    EXPECT_EQ(aside.has_value(), c.setAside);
    if (c.setAside && aside) {
      EXPECT_TRUE(*aside == c.text) << "the broken file is not kept as it was";
    }
  }
}

TEST(RobustSavedGame, BrokenFilesAreSetAsideAndBadRecordsLeaveTheGoodOnes) {
  const GoodRecord good = MakeGoodRecord(BuiltInPictureText(), kGoodId);
  ASSERT_EQ(good.colored.size(), 5u);
  const std::string goodSave = SaveWith(good.text);
  const std::string other = "\"id\":\"daily_open_mouth\"";
  const std::vector<SaveCase> cases = {
      {"empty", "", "unreadable", false, true},
      {"cut_mid_array", goodSave.substr(0, goodSave.size() / 2), "unreadable", false, true},
      {"not_json", "saved game, version 2\n", "unreadable", false, true},
      {"binary", RandomBytes(3000, 1), "unreadable", false, true},
      {"root_is_array", "[" + good.text + "]", "not a JSON object", false, true},
      {"picture_infos_is_a_number", "{\"picture_infos\":5,\"bombs\":5}", "", false, false},
      {"records_of_other_kinds",
       SaveWith("\"abc\",7,null,[1,2],{\"id\":5}," + good.text + ",true"), "skipped", true, false},
      {"rows_of_the_wrong_length",
       SaveWith(good.text + ",{\"has_progress\":true,\"progress\":[[1,2],[3]],\"colors_left\":[1]," +
                "\"total_colors_left\":[1],\"player_progress\":[[1]]," + other + "}"),
       "does not fit its picture", true, true},
      {"negative_indices",
       SaveWith(good.text + ",{\"has_progress\":true,\"progress\":[[-7,-7]],\"colors_left\":[-1]," +
                "\"total_colors_left\":[],\"player_progress\":[[-5,-5,-5]]," + other + "}"),
       "does not fit its picture", true, true},
      {"numbers_beyond_any_range",
       SaveWith(good.text + ",{\"has_progress\":true,\"progress\":[[99999999999999999999]]," +
                "\"colors_left\":[1e300],\"total_colors_left\":[-5],\"player_progress\":[]," + other + "}"),
       "not valid JSON", true, true},
      {"fifty_megabytes_of_padding",
       "{\"picture_infos\":[" + good.text + std::string(50u << 20, ' ') + "],\"bombs\":5}", "", true, false},
      {"fifty_megabytes_of_noise", RandomBytes(50u << 20, 2), "unreadable", false, true},
  };
  RunSaveCases(cases, good);
}

// An unreadable saved game kept aside used to leave the player looking at a
// fresh game with no word why; the start says so, and only that start.
TEST(RobustSavedGame, AnUnreadableSaveIsToldToThePlayer) {
  const Scratch folder("told");
  const fs::path data = folder.path() / "data";
  WriteBytes(data / "save.json", "saved game, version 2\n");
  const std::string notice = "notice: Your saved game couldn't be read; a copy is kept in the data folder";
  ExpectRun(Tinto(Shot(data)), 0, notice);
  EXPECT_TRUE(BrokenSaveCopy(data));
  const RunResult again = Tinto(Shot(data));
  ExpectRun(again, 0, "");
  EXPECT_EQ(again.output.find(notice), std::string::npos) << again.output;
}

TEST(RobustSavedGame, TheStockSurvivesRecordsItCannotRead) {
  const GoodRecord good = MakeGoodRecord(BuiltInPictureText(), kGoodId);
  const Scratch folder("stock");
  const fs::path data = folder.path() / "data";
  WriteBytes(data / "save.json", SaveWith("\"junk\"," + good.text));
  ExpectRun(Tinto(Shot(data)), 0, "skipped");
  const json::Document saved = json::Document::Parse(ReadBytes(data / "save.json"));
  ASSERT_TRUE(saved.ok());
  EXPECT_EQ(saved.Root()["bombs"].AsInt(), 5);
  EXPECT_EQ(saved.Root()["wands"].AsInt(), 6);
  EXPECT_EQ(saved.Root()["zooms"].AsInt(), 7);
}

// ---- preferences

TEST(RobustPrefs, DamagedLinesAreSkippedKeptAsideAndTheGoodValuesStay) {
  const std::string good = "# Tinto preferences\ni FirstLaunch=10\ni CountDonePictures=4\ns qa.avatar=cat.png\n";
  struct Case {
    std::string label;
    std::string text;
    bool damaged;  // a copy of the file as it was is kept
  };
  const Case cases[] = {
      {"junk_lines", good + "garbage\n=\nq key=3\ni novalue=\ni Tutorial=12abc\n", true},
      {"huge_values", good + "i enabletSound=999999999999999999999\nf volume=1e99999\n", true},
      {"binary_bytes", good + RandomBytes(2000, 3) + "\n", true},
      {"no_final_newline", good + "i Tutorial=3", true},
      {"odd_keys", good + "i \\=weird\\x01key=5\ns avatar=\\x\ni " + std::string(100000, 'K') + "=1\n", true},
      {"windows_line_ends", "i FirstLaunch=10\r\ni CountDonePictures=4\r\ns qa.avatar=cat.png\r\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const Scratch folder("prefs_" + c.label);
    const fs::path data = folder.path() / "data";
    WriteBytes(data / Prefs::kFileName, c.text);
    ExpectRun(Tinto(Shot(data)), 0, c.damaged ? "damaged" : "");
    const Prefs after(data / Prefs::kFileName);
    EXPECT_EQ(after.GetInt("FirstLaunch"), 10);
    EXPECT_EQ(after.GetInt("CountDonePictures"), 4);
    EXPECT_EQ(after.GetString("qa.avatar"), "cat.png");
    const fs::path damaged = data / (std::string(Prefs::kFileName) + ".damaged");
    EXPECT_EQ(fs::exists(damaged), c.damaged);
    if (c.damaged) {
      EXPECT_EQ(ReadBytes(damaged), c.text);
    }
  }
}

// An install of the game beside a copy of the program: the fonts and icons,
// and a catalog of the given files only (none: no catalog at all).
fs::path InstallWith(const fs::path& folder, const std::vector<std::string>& pictures) {
  const fs::path program = folder / "tinto";
  fs::create_directories(folder);
  fs::copy_file(TINTO_PROGRAM, program, fs::copy_options::overwrite_existing);
  const fs::path content = folder / "content";
  fs::create_directories(content);
  fs::copy(fs::path(TINTO_SOURCE_DIR) / "content/assets", content / "assets", fs::copy_options::recursive);
  if (!pictures.empty()) {
    std::string catalog = "daily-start: 2026-12-01\n[DAILY]\n";
    for (const std::string& file : pictures) {
      fs::create_directories((content / "pictures" / file).parent_path());
      fs::copy_file(fs::path(TINTO_SOURCE_DIR) / "content/pictures" / file, content / "pictures" / file);
      catalog += file + "\n";
    }
    WriteBytes(content / "pictures/catalog.txt", catalog);
  }
  return program;
}

// Records whose pictures are missing at a start are carried through every
// save until the picture is back; a start without any picture saves nothing.
TEST(RobustSavedGame, RecordsOfMissingPicturesWaitForTheirPictures) {
  const GoodRecord good = MakeGoodRecord(BuiltInPictureText(), kGoodId);
  const GoodRecord custom = MakeGoodRecord(BuiltInPictureText(), "custom_1");
  const Scratch folder("missing_pictures");
  const fs::path data = folder.path() / "data";
  const std::string save = SaveWith(good.text + "," + custom.text);
  WriteBytes(data / "save.json", save);

  // No catalog at all: the game says so and leaves the saved game alone.
  const fs::path bare = InstallWith(folder.path() / "bare", {});
  RunResult run = Tinto(Shot(data), 120, bare.string());
  ExpectRun(run, 0, "no picture could be read");
  EXPECT_EQ(ReadBytes(data / "save.json"), save);

  // Part of the catalog, and the photo picture's file away: both records wait.
  const fs::path partial = InstallWith(folder.path() / "partial", {"daily/daily_open_mouth.csv"});
  ExpectRun(Tinto(Shot(data, {"--open", "daily_open_mouth"}), 120, partial.string()), 0, "kept as they are");
  ExpectRecordKept(data, kGoodId, good);
  ExpectRecordKept(data, "custom_1", custom);

  // Everything is back: both pictures open with their progress.
  std::string picture = BuiltInPictureText();
  picture.replace(picture.find(kGoodId), std::string(kGoodId).size(), "custom_1");
  WriteBytes(data / "CustomPictures/custom_1.csv", picture);
  ExpectRun(Tinto(Shot(data, {"--open", "custom_1"})), 0, "");
  ExpectRun(Tinto(Shot(data, {"--open", kGoodId})), 0, "");
  ExpectRecordKept(data, kGoodId, good);
  ExpectRecordKept(data, "custom_1", custom);
}

// ---- pictures made from photos

std::string PictureFile(int width, int height, int rows, const std::string& cell, int colors) {
  std::string text = "1\ncustom_1\nFalse,0\nFalse,0\n" + std::to_string(width) + "," + std::to_string(height) + "\n";
  std::string row;
  for (int x = 0; x < width; ++x) row += (x ? "," : "") + cell;
  for (int y = 0; y < rows; ++y) text += row + "\n";
  for (int c = 0; c < colors; ++c) text += (c ? "\n" : "") + std::string("0.5,0.25,1");
  return text;
}

struct CustomCase {
  std::string label;
  std::string file;
  std::string mention;  // what opening it says
  bool keepsRecord = true;  // false: a readable picture the record does not fit
  bool opens = true;  // false: a file that cannot be read, so the run fails
};

// The folder holds one picture file and junk in next_id.txt; the saved game
// has a record for it and one for a built-in picture. The game starts, opens
// the picture by id and by path, and loses neither record.
void RunCustomCases(const std::vector<CustomCase>& cases) {
  const std::string builtIn = BuiltInPictureText();
  const GoodRecord good = MakeGoodRecord(builtIn, kGoodId);
  // The record of custom_1 is the one a sound copy of the built-in picture would have.
  const GoodRecord custom = MakeGoodRecord(builtIn, "custom_1");
  ASSERT_EQ(custom.colored.size(), 5u);
  for (const CustomCase& c : cases) {
    SCOPED_TRACE(c.label);
    const Scratch folder("custom_" + c.label);
    const fs::path data = folder.path() / "data";
    const fs::path file = data / "CustomPictures" / "custom_1.csv";
    WriteBytes(file, c.file);
    WriteBytes(data / "CustomPictures" / "next_id.txt", "junk\xff 99999999999999999999");
    WriteBytes(data / "save.json", SaveWith(good.text + "," + custom.text));
    ExpectRun(Tinto(Shot(data)), 0, "");
    const int openStatus = c.opens ? 0 : 2;
    ExpectRun(Tinto(Shot(data, {"--open", "custom_1"})), openStatus, c.mention);
    ExpectRun(Tinto(Shot(data, {"--open", file.string()})), openStatus, c.mention);
    ExpectRecordKept(data, kGoodId, good);
    if (c.keepsRecord) {
      ExpectRecordKept(data, "custom_1", custom);
    }
    EXPECT_EQ(ReadBytes(file), c.file) << "the picture file was changed";
  }
}

TEST(RobustCustomPictures, BrokenPictureFilesOpenNothingAndKeepTheirRecords) {
  std::string sound = BuiltInPictureText();
  sound.replace(sound.find(kGoodId), std::string(kGoodId).size(), "custom_1");
  RunCustomCases({
      {"sound", sound, ""},
      {"cut_in_the_grid", sound.substr(0, sound.size() / 2), "is invalid", true, false},
      {"cut_in_the_header", "1\ncustom_1\nFal", "is invalid", true, false},
      {"binary", "1\ncustom_1\n" + RandomBytes(20000, 4), "is invalid", true, false},
      {"index_outside_the_palette", PictureFile(4, 4, 4, "9", 2), "palette lacks", true, false},
      {"negative_size", PictureFile(-5, -5, 0, "0", 1), "is invalid", true, false},
      {"no_cells", PictureFile(0, 0, 0, "0", 1), "no cells", false},
  });
}

// ---- the convert command

// PNG chunks end in a CRC-32 of their type and data.
uint32_t Crc32(const uint8_t* data, size_t size) {
  uint32_t crc = 0xffffffffu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PutBigEndian(std::vector<uint8_t>& bytes, size_t at, uint32_t value, int width) {
  for (int i = 0; i < width; ++i) bytes[at + size_t(i)] = uint8_t(value >> (8 * (width - 1 - i)));
}

std::string AsString(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

struct Photos {
  std::string png, jpeg, hugePng, hugeJpeg;
};

// A small gradient photo as PNG and JPEG, and copies whose headers claim
// 60000 x 60000 pixels.
Photos MakePhotos() {
  Texture photo(48, 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 48; ++x) photo.SetPixel(x, y, Color::RGBA8(uint8_t(x * 5), uint8_t(y * 7), 90));
  }
  SdlImageCodec codec;
  std::vector<uint8_t> png, jpeg;
  Photos photos;
  if (!codec.EncodePng(photo, png) || !codec.EncodeJpeg(photo, 90, jpeg)) return photos;
  photos.png = AsString(png);
  photos.jpeg = AsString(jpeg);
  // The IHDR chunk follows the 8-byte signature: length, type, width, height, ...
  std::vector<uint8_t> huge = png;
  PutBigEndian(huge, 16, 60000, 4);
  PutBigEndian(huge, 20, 60000, 4);
  PutBigEndian(huge, 29, Crc32(huge.data() + 12, 17), 4);
  photos.hugePng = AsString(huge);
  // A baseline frame header: marker, length, precision, height, width.
  huge = jpeg;
  for (size_t i = 0; i + 9 < huge.size(); ++i) {
    if (huge[i] == 0xff && huge[i + 1] == 0xc0) {
      PutBigEndian(huge, i + 5, 60000, 2);
      PutBigEndian(huge, i + 7, 60000, 2);
      break;
    }
  }
  photos.hugeJpeg = AsString(huge);
  return photos;
}

TEST(RobustConvert, BadImagesAndOptionsFailClearlyAndLeaveTheOldPictureFile) {
  const Photos photos = MakePhotos();
  ASSERT_FALSE(photos.png.empty());
  ASSERT_NE(photos.hugeJpeg, photos.jpeg) << "no frame header found in the JPEG";
  struct Case {
    std::string label;
    std::string image;      // written as the input file, unless empty
    std::vector<std::string> options;
    int exitCode;
    std::string mention;
  };
  const std::vector<Case> cases = {
      {"empty.png", "", {}, 1, "not a PNG or JPEG"},
      {"noise.png", RandomBytes(5000, 5), {}, 1, "not a PNG or JPEG"},
      {"cut.png", photos.png.substr(0, photos.png.size() / 2), {}, 1, "truncated"},
      {"cut.jpg", photos.jpeg.substr(0, photos.jpeg.size() / 2), {}, 1, "truncated"},
      {"huge.png", photos.hugePng, {}, 1, "60000 x 60000"},
      {"huge.jpg", photos.hugeJpeg, {}, 1, "60000 x 60000"},
      {"hidden_frame.jpg", ReadBytes(fs::path(TINTO_SOURCE_DIR) / "tests/platform/gfx/fixtures/hidden_frame.jpg"),
       {}, 1, "65496 x 65280"},
      {"folder.png", "", {}, 1, "a folder, not an image file"},
      {"missing.png", "", {}, 1, "no such image file"},
      {"size_zero.png", photos.png, {"--size", "0"}, 2, "--size must be"},
      {"size_huge.png", photos.png, {"--size", "99999999999"}, 2, "--size must be"},
      {"colors_word.png", photos.png, {"--max-colors", "many"}, 2, "--max-colors must be"},
      {"diff_nan.png", photos.png, {"--min-diff", "nan"}, 2, "--min-diff must be"},
      {"unknown.png", photos.png, {"--sharpen", "3"}, 2, "unknown option"},
      {"no_value.png", photos.png, {"--size"}, 2, "needs a value"},
      {"bad_id.png", photos.png, {"--id", "a,b"}, 1, "comma"},
      // The game opens no picture file under a catalog picture's id.
      {"catalog_id.png", photos.png, {"--id", "food_apple"}, 1, "belongs to a picture of the catalog"},
      {"food_apple.png", photos.png, {}, 1, "name another with --id"},
      {"caf\xe9.png", photos.png, {}, 1, "not UTF-8"},
  };
  const std::string kept = "a picture file that must stay as it is";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const Scratch folder("convert");
    const fs::path input = folder.path() / c.label;
    if (c.label == "folder.png") fs::create_directories(input);
    else if (c.label != "missing.png") WriteBytes(input, c.image);
    const fs::path out = folder.path() / "out.csv";
    WriteBytes(out, kept);
    std::vector<std::string> args{"convert", input.string(), "--out", out.string()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const RunResult run = Tinto(args);
    ExpectRun(run, c.exitCode, c.mention);
    // Each problem is told once.
    const size_t first = run.output.find(c.mention);
    EXPECT_EQ(run.output.find(c.mention, first + 1), std::string::npos) << run.output;
    EXPECT_EQ(ReadBytes(out), kept);
  }
}

TEST(RobustConvert, AnUnwritableOutputFailsAndASoundPhotoOpensInTheGame) {
  const Photos photos = MakePhotos();
  ASSERT_FALSE(photos.jpeg.empty());
  const Scratch folder("convert_out");
  WriteBytes(folder.path() / "photo.jpg", photos.jpeg);
  WriteBytes(folder.path() / "a_file", "not a folder");
  ExpectRun(Tinto({"convert", folder / "photo.jpg", "--out", folder / "a_file/photo.csv"}), 1, "could not write");

  ExpectRun(Tinto({"convert", folder / "photo.jpg", "--size", "20", "--out", folder / "photo.csv"}), 0, "20 x 20 cells");
  const RunResult opened = Tinto(Shot(folder.path() / "data", {"--open", folder / "photo.csv"}));
  ExpectRun(opened, 0, "");
  EXPECT_EQ(opened.output.find("invalid"), std::string::npos) << opened.output;
}

// ---- the command line

TEST(RobustCommandLine, BadOptionsAndScriptsAreRefusedBeforeAnythingIsTouched) {
  const GoodRecord good = MakeGoodRecord(BuiltInPictureText(), kGoodId);
  const Scratch folder("cli");
  const fs::path data = folder.path() / "data";
  const std::string save = SaveWith(good.text);
  WriteBytes(data / "save.json", save);
  WriteBytes(folder.path() / "unknown.txt", "tap 10 10\nwiggle 3\n");
  WriteBytes(folder.path() / "short.txt", "tap 10\n");
  WriteBytes(folder.path() / "backwards.txt", "wait -5\n");
  WriteBytes(folder.path() / "noise.txt", RandomBytes(3000, 6));
  struct Case {
    std::vector<std::string> args;
    std::string mention;
  };
  const Case cases[] = {
      {{"--size", "0x0"}, "--size"},
      {{"--size", "99999x99999"}, "--size"},
      {{"--size", "-5x10"}, "--size"},
      {{"--frames", "-1"}, "--frames"},
      {{"--frames", "abc"}, "--frames"},
      {{"--volume", "11"}, "unknown option"},
      {{"--open"}, "--open needs"},
      {{"--script", folder / "missing.txt"}, "cannot read the script"},
      {{"--script", folder.path().string()}, "cannot read the script"},
      {{"--script", folder / "unknown.txt"}, "line 2"},
      {{"--script", folder / "short.txt"}, "line 1"},
      {{"--script", folder / "backwards.txt"}, "negative"},
      {{"--script", folder / "noise.txt"}, "line "},
      {{"paint"}, "unknown command"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : ""));
    // A subcommand's name must come first.
    std::vector<std::string> args;
    if (c.args.front()[0] == '-') args = {"--headless", "--data-dir", data.string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ExpectRun(Tinto(args), 2, c.mention);
    EXPECT_EQ(ReadBytes(data / "save.json"), save);
  }
}

// A screenshot into a folder that is not there used to pass the check
// before the run and fail only at its end, with the wrong status.
TEST(RobustCommandLine, AScreenshotIntoAMissingFolderIsRefusedBeforeTheRun) {
  const Scratch folder("shot_folder");
  const fs::path data = folder.path() / "data";
  const fs::path shot = folder.path() / "missing" / "shot.png";
  const RunResult run =
      Tinto({"--data-dir", data.string(), "--screenshot", shot.string(), "--frames", "2"});
  ExpectRun(run, 2, "does not exist");
  EXPECT_FALSE(fs::exists(data / "save.json"));
}

TEST(RobustCommandLine, OpeningAPictureFileOutsideAnyFolderKeepsTheSavedGame) {
  const GoodRecord good = MakeGoodRecord(BuiltInPictureText(), kGoodId);
  const Scratch folder("open_path");
  const fs::path data = folder.path() / "data";
  WriteBytes(data / "save.json", SaveWith(good.text));
  std::string picture = BuiltInPictureText();
  picture.replace(picture.find(kGoodId), std::string(kGoodId).size(), "loose_picture");
  WriteBytes(folder.path() / "elsewhere" / "loose.csv", picture);
  ExpectRun(Tinto(Shot(data, {"--open", folder / "elsewhere/loose.csv"})), 0, "");
  ExpectRecordKept(data, kGoodId, good);
  EXPECT_NE(ReadBytes(data / "save.json").find("\"id\":\"loose_picture\""), std::string::npos);
}

// Faults once found in the picture reader, the saved-game reader and the
// command line.
TEST(RobustKnownFaults, TenDigitCountsHugeHeadersAndUnknownPictures) {
  const GoodRecord good = MakeGoodRecord(BuiltInPictureText(), kGoodId);
  const Scratch folder("known");
  const fs::path data = folder.path() / "data";
  // A ten-digit number overflows while the quick reader counts its digits.
  WriteBytes(data / "save.json", "{\"picture_infos\":[" + good.text + "],\"bombs\":9999999999}");
  ExpectRun(Tinto(Shot(data)), 0, "");
  ExpectRecordKept(data, kGoodId, good);
  // A refused header kept its size, and the textures were made at that size.
  WriteBytes(folder.path() / "huge.csv", PictureFile(100000, 100000, 3, "0", 1));
  ExpectRun(Tinto(Shot(data, {"--open", folder / "huge.csv"})), 2, "is not a picture file: size out of range");
  // A run that opens nothing reports it in its status.
  ExpectRun(Tinto(Shot(data, {"--open", "no_such_picture"})), 2, "no picture 'no_such_picture' in the catalog");
  ExpectRun(Tinto(Shot(data, {"--open", folder.path().string()})), 2, "it is a folder");
  ExpectRecordKept(data, kGoodId, good);
}

// ---- dates

// Days before 1970 count below zero; the first start on such a clock used
// to index the featured categories with a negative remainder. Years the
// game does not reckon with are refused like any bad option.
TEST(RobustDates, EarlyAndLateClocksStartAndImpossibleOnesAreRefused) {
  const Scratch folder("dates");
  // 1969-12-30 and 1969-06-15 are days whose remainder by the featured
  // categories' count is negative; they crashed the start.
  for (const char* now : {"1969-01-01 12:00:00", "1969-06-15 12:00:00", "1969-12-30 12:00:00", "1969-12-31 23:59:59",
                          "1900-01-01 00:00:00", "9000-12-31 23:59:59"}) {
    SCOPED_TRACE(now);
    const fs::path data = folder.path() / "data";
    fs::remove_all(data);
    ExpectRun(Tinto(Shot(data, {"--now", now})), 0, "");
    EXPECT_TRUE(fs::exists(data / "shot.png"));
  }
  for (const char* now : {"0001-01-01 00:00:00", "1899-12-31 23:59:59", "9001-01-01 00:00:00"}) {
    SCOPED_TRACE(now);
    ExpectRun(Tinto(Shot(folder.path() / "data", {"--now", now})), 2, "from the years 1900 to 9000");
  }
}

// ---- pipes, devices and other things that are not files

bool IsPipe(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// Every file the game reads from its data folder or the command line is
// refused when it is not a regular file: a named pipe used to block the
// start forever. The data folder's own files are moved aside.
TEST(RobustSpecialFiles, PipesAreRefusedWithoutWaiting) {
  const Scratch folder("pipes");
  const fs::path data = folder.path() / "data";
  fs::create_directories(data);
  for (const char* name : {"prefs.txt", "notifications.txt", "save.json"}) {
    ASSERT_EQ(::mkfifo((data / name).c_str(), 0644), 0) << name;
  }
  const RunResult start = Tinto(Shot(data, {"--open", kGoodId}), 60);
  ExpectRun(start, 0, "not a regular file");
  for (const char* name : {"prefs.txt", "notifications.txt"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(IsPipe(data / (std::string(name) + ".damaged"))) << "the pipe is not kept aside";
  }
  EXPECT_TRUE(fs::is_regular_file(data / "prefs.txt"));
  EXPECT_TRUE(json::Document::Parse(ReadBytes(data / "save.json")).ok()) << "no game saved after the pipe";

  const std::string pipe = folder / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  ExpectRun(Tinto({"--headless", "--data-dir", data.string(), "--script", pipe}, 60), 2, "not a regular file");
  ExpectRun(Tinto(Shot(data, {"--open", pipe}), 60), 2, "not a regular file");
  ExpectRun(Tinto({"convert", pipe, "--out", folder / "out.csv"}, 60), 1, "not a regular file");
  EXPECT_TRUE(IsPipe(pipe));
}

// Outputs are written over regular files or under new names only: the
// atomic rename used to put a file in the place of a pipe or a device.
TEST(RobustSpecialFiles, OutputsNeverReplaceAPipeOrADevice) {
  const Photos photos = MakePhotos();
  ASSERT_FALSE(photos.png.empty());
  const Scratch folder("outputs");
  const fs::path data = folder.path() / "data";
  std::vector<fs::path> specials{folder.path() / "pipe.csv"};
  ASSERT_EQ(::mkfifo(specials[0].c_str(), 0644), 0);
  // A device of our own (the null device's numbers), where the system lets us make one.
  const fs::path device = folder.path() / "device.csv";
  if (::mknod(device.c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0) specials.push_back(device);
  WriteBytes(folder.path() / "photo.png", photos.png);
  for (const fs::path& special : specials) {
    SCOPED_TRACE(special.filename().string());
    struct stat before {};
    ASSERT_EQ(::lstat(special.c_str(), &before), 0);
    ExpectRun(Tinto({"--data-dir", data.string(), "--screenshot", special.string(), "--frames", "1"}), 2,
              "not a regular file");
    WriteBytes(folder.path() / "shoot.txt", "wait 0.1\nscreenshot " + special.string() + "\n");
    ExpectRun(Tinto({"--headless", "--data-dir", data.string(), "--script", folder / "shoot.txt"}), 2,
              "not a regular file");
    ExpectRun(Tinto({"convert", folder / "photo.png", "--out", special.string()}), 1, "not a regular file");
    struct stat after {};
    ASSERT_EQ(::lstat(special.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_rdev, before.st_rdev);
    EXPECT_EQ(after.st_ino, before.st_ino) << "replaced by another file";
  }
}

// --open of a path opens that file or fails; it never falls back to a
// catalog picture.
TEST(RobustOpen, APathOpensItsOwnFileOrFails) {
  const GoodRecord good = MakeGoodRecord(BuiltInPictureText(), kGoodId);
  const Scratch folder("open_files");
  const fs::path data = folder.path() / "data";
  WriteBytes(data / "save.json", SaveWith(good.text));
  std::string oneColor = "1\n" + std::string(kGoodId) + "\nFalse,0\nFalse,0\n3,3\n0,0,0\n0,0,0\n0,0,0\n1,0,0";
  std::string hugeHeader = "1\n" + std::string(kGoodId) + "\nFalse,0\nFalse,0\n4096,4096\n0,0\n1,0,0";
  std::string ownId = oneColor;
  ownId.replace(ownId.find(kGoodId), std::string(kGoodId).size(), "three_by_three");
  struct Case {
    std::string label;
    std::string text;
    int exitCode;
    std::string mention;
  };
  const Case cases[] = {
      {"catalog_id_3x3.csv", oneColor, 2, "belongs to a picture of the catalog"},
      {"catalog_id_refused_header.csv", hugeHeader, 2, "belongs to a picture of the catalog"},
      {"empty.csv", "", 2, "the file is empty"},
      {"one_line.csv", "1\n", 2, "no id line"},
      {"own_id.csv", ownId, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    WriteBytes(folder.path() / c.label, c.text);
    ExpectRun(Tinto(Shot(data, {"--open", folder / c.label})), c.exitCode, c.mention);
    ExpectRecordKept(data, kGoodId, good);
  }
  ExpectRun(Tinto(Shot(data, {"--open", ""})), 2, "--open needs");
  EXPECT_NE(ReadBytes(data / "save.json").find("\"id\":\"three_by_three\""), std::string::npos);
}

// A second game on the same data folder leaves at once and says why,
// instead of writing over the first one's saves.
TEST(RobustDataFolder, ASecondGameOnTheSameFolderSaysOneIsRunningAndLeaves) {
  const Scratch folder("two_games");
  const fs::path data = folder.path() / "data";
  WriteBytes(folder.path() / "long.txt", "wait 3600\n");
  Game first({.args = {"--headless", "--data-dir", data.string(), "--script", folder / "long.txt"}});
  ASSERT_GT(first.pid(), 0);
  // The first game holds the lock once it is running.
  bool held = false;
  for (int i = 0; i < 600 && !held; ++i) {
    FileLock probe(data / "tinto.lock");
    held = probe.state() == FileLock::State::Busy;
    if (!held) usleep(100000);
  }
  EXPECT_TRUE(held) << "the first game never took the lock";
  const RunResult second = Tinto(Shot(data));
  kill(first.pid(), SIGKILL);
  first.Finish();
  ExpectRun(second, 1, "already running");
  EXPECT_FALSE(fs::exists(data / "shot.png"));
  // With the first game gone, the folder is free again.
  ExpectRun(Tinto(Shot(data)), 0, "");
}

// A pipe or a folder in the lock's place would let a second game in
// unnoticed: the game refuses to start on such a folder and says why.
TEST(RobustDataFolder, ALockThatIsNoFileStopsTheStart) {
  const Scratch folder("lock_taken");
  const fs::path data = folder.path() / "data";
  fs::create_directories(data);
  ASSERT_EQ(::mkfifo((data / "tinto.lock").c_str(), 0644), 0);
  ExpectRun(Tinto(Shot(data)), 1, "is a named pipe, not a regular file");
  fs::remove(data / "tinto.lock");
  fs::create_directory(data / "tinto.lock");
  ExpectRun(Tinto(Shot(data)), 1, "Remove it, or start with --data-dir");
  EXPECT_FALSE(fs::exists(data / "shot.png"));
}

}  // namespace
}  // namespace tinto
