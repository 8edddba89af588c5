// The preferences store: values survive a restart, writes are batched, a
// damaged file loads what it can, and a failed write loses nothing.
#include "platform/store/prefs.h"

#include <climits>
#include <cmath>
#include <fstream>
#include <vector>

#include "platform/core/log.h"
#include "tests/platform/store/temp_folder.h"

namespace tinto {
namespace {

using testing::TempFolder;

// An unreadable file comes back as an empty string, so a missing file and an empty one look alike
// here; callers compare against text they know to be non-empty.
std::string Contents(const std::filesystem::path& path) {
  FileData data = ReadWholeFile(path);
  return data ? data.bytes : std::string();
}

// Collects warnings and errors for the life of the test.
class LogCapture {
 public:
  // The sink captures this, so the object must stay where it was built until its destructor runs.
  // SetSink hands back the sink it replaces, which is kept to be put back at the end; captures
  // that overlap must therefore end in reverse order.
  LogCapture() {
    previous_ = Log::SetSink([this](Log::Level level, std::string_view line) {
      // Debug lines are dropped so that tests can count or inspect the lines without routine
      // chatter changing the result.
      if (level != Log::Level::Debug) lines.emplace_back(line);
    });
  }
  ~LogCapture() { Log::SetSink(previous_); }
  std::vector<std::string> lines;

 private:
  Log::Sink previous_;
};

TEST(PrefsTest, OddKeysAndValuesSurviveARestart) {
  struct StringCase {
    std::string key;
    std::string value;
  };
  // Each entry strains the line format somewhere: separators inside keys, line breaks, a trailing
  // backslash, an empty key, a key that looks like a comment. The control entry passes its length,
  // 6, because building the string from the bare literal would stop at the embedded zero after two
  // characters.
  const std::vector<StringCase> strings = {
      {"plain", "value"},
      {"multi\nline key", "first\nsecond\r\nthird"},
      {"a=b", "x=y=z"},
      {"=", "="},
      {"back\\slash", "ends with a backslash\\"},
      {"tab\tkey", "\ttabbed\t"},
      {"ünïcødé ❤️", "Hey! ❤️ 👈"},
      {"empty", ""},
      {"", "empty key"},
      {"control", std::string("\x01\x7f\0nul", 6)},
      {"# not a comment", " leading and trailing spaces "},
  };
  TempFolder dir;
  const auto file = dir / Prefs::kFileName;
  {
    Prefs prefs(file);
    for (const auto& c : strings) prefs.SetString(c.key, c.value);
    prefs.SetInt("max", INT_MAX);
    prefs.SetInt("min", INT_MIN);
    prefs.SetInt("zero", 0);
    // One third has no exact decimal form, and the check after reloading compares with plain
    // equality, so the text must carry enough digits to give back the identical float.
    prefs.SetFloat("third", 1.0f / 3.0f);
    prefs.SetFloat("negative", -2.5e-8f);
    prefs.SetFloat("big", 3.4e38f);
    ASSERT_TRUE(prefs.Flush());
  }
  Prefs reloaded(file);
  for (const auto& c : strings) {
    // HasKey is checked apart from the value because GetString also returns an empty string for an
    // absent key, which would hide the loss of the entry whose value is empty.
    EXPECT_TRUE(reloaded.HasKey(c.key)) << c.key;
    EXPECT_EQ(reloaded.GetString(c.key), c.value) << c.key;
  }
  EXPECT_EQ(reloaded.GetInt("max"), INT_MAX);
  EXPECT_EQ(reloaded.GetInt("min"), INT_MIN);
  // Reading zero back would prove nothing, since 0 is also what GetInt gives for a missing key.
  EXPECT_TRUE(reloaded.HasKey("zero"));
  EXPECT_EQ(reloaded.GetFloat("third"), 1.0f / 3.0f);
  EXPECT_EQ(reloaded.GetFloat("negative"), -2.5e-8f);
  EXPECT_EQ(reloaded.GetFloat("big"), 3.4e38f);
  // The six are the numeric keys set above; with the 11 strings that makes 17, so no two odd keys
  // collapsed into one and no line split into extra entries.
  EXPECT_EQ(reloaded.size(), strings.size() + 6);
}

TEST(PrefsTest, MissingKeysAndOtherTypesReadAsTheDefault) {
  Prefs prefs;
  prefs.SetInt("count", 7);
  prefs.SetFloat("volume", 0.5f);
  // The text is a valid number on purpose: GetInt on it still yields 0 below, which shows that a
  // value is not converted between types.
  prefs.SetString("name", "7");

  EXPECT_EQ(prefs.GetInt("absent"), 0);
  EXPECT_EQ(prefs.GetFloat("absent"), 0.0f);
  EXPECT_EQ(prefs.GetString("absent"), "");
  EXPECT_EQ(prefs.GetInt("absent", 3), 3);
  EXPECT_EQ(prefs.GetString("absent", "fallback"), "fallback");

  EXPECT_EQ(prefs.GetFloat("count"), 0.0f);
  EXPECT_EQ(prefs.GetString("count"), "");
  EXPECT_EQ(prefs.GetInt("volume"), 0);
  EXPECT_EQ(prefs.GetString("volume", "d"), "d");
  EXPECT_EQ(prefs.GetInt("name"), 0);
  EXPECT_EQ(prefs.GetFloat("name", 1.5f), 1.5f);

  // Setting another type replaces the value.
  prefs.SetString("count", "seven");
  // A key holds one value of one type, so the old integer 7 is gone and does not linger beside the
  // string.
  EXPECT_EQ(prefs.GetInt("count"), 0);
  EXPECT_EQ(prefs.GetString("count"), "seven");
}

TEST(PrefsTest, ChangesAreWrittenOncePerFlushAndOnlyWhenDirty) {
  TempFolder dir;
  const auto file = dir / Prefs::kFileName;
  Prefs prefs(file);
  // With nothing to write, the call still reports success and creates no file.
  EXPECT_TRUE(prefs.FlushIfDirty());
  EXPECT_EQ(prefs.writeCount(), 0);
  EXPECT_FALSE(std::filesystem::exists(file));

  prefs.SetInt("a", 1);
  prefs.SetInt("b", 2);
  prefs.SetString("c", "3");
  EXPECT_FALSE(std::filesystem::exists(file)) << "setting must not write";
  EXPECT_TRUE(prefs.FlushIfDirty());
  EXPECT_TRUE(prefs.FlushIfDirty());
  EXPECT_EQ(prefs.writeCount(), 1);
  // A second store built on the same path loads from disk, so this checks what was written and not
  // what prefs holds in memory.
  EXPECT_EQ(Prefs(file).GetString("c"), "3");

  // Storing what is already stored, or deleting what is not there, changes nothing.
  prefs.SetInt("a", 1);
  prefs.SetString("c", "3");
  prefs.DeleteKey("absent");
  EXPECT_FALSE(prefs.dirty());

  prefs.DeleteKey("a");
  EXPECT_TRUE(prefs.dirty());
  prefs.FlushIfDirty();
  EXPECT_EQ(prefs.writeCount(), 2);
  EXPECT_FALSE(Prefs(file).HasKey("a"));

  // Flush writes even when clean (pause and quit).
  EXPECT_TRUE(prefs.Flush());
  EXPECT_EQ(prefs.writeCount(), 3);
}

TEST(PrefsTest, DeleteAllEmptiesTheFileToo) {
  TempFolder dir;
  const auto file = dir / Prefs::kFileName;
  Prefs prefs(file);
  prefs.SetInt("FirstLaunch", 10);
  prefs.SetString("avatar", "a.png");
  prefs.Flush();
  prefs.DeleteAll();
  EXPECT_FALSE(prefs.HasKey("FirstLaunch"));
  prefs.FlushIfDirty();
  EXPECT_EQ(Prefs(file).size(), 0u);
}

// Loading works line by line: a bad line costs only itself. Of the keys here only good, volume and
// name survive; huge does not fit an int, notanumber has trailing letters, and cut lacks the
// newline that shows a line was written whole.
TEST(PrefsTest, DamagedFileLoadsEveryReadableLineAndKeepsTheOriginal) {
  TempFolder dir;
  const auto file = dir / Prefs::kFileName;
  const std::string damaged =
      "# Tinto preferences\n"
      "i good=5\n"
      "garbage without a type\n"
      "i huge=99999999999999999999\n"
      "i notanumber=12abc\n"
      "f volume=0.25\n"
      "f empty=\n"
      "s escape=bad \\q escape\n"
      "s hex=\\x4\n"
      "x unknown=1\n"
      "i noequals\n"
      "\n"
      "s name=Ada\r\n"          // an editor's line end
      "i good=6\n"          // a repeated key: the last one wins
      "s cut=this line was";  // cut short: no newline
  ASSERT_TRUE(WriteFileAtomic(file, damaged));

  LogCapture log;
  Prefs prefs(file);
  EXPECT_EQ(prefs.GetInt("good"), 6);
  EXPECT_EQ(prefs.GetFloat("volume"), 0.25f);
  EXPECT_EQ(prefs.GetString("name"), "Ada");
  for (const char* skipped : {"huge", "notanumber", "empty", "escape", "hex", "unknown", "cut"}) {
    EXPECT_FALSE(prefs.HasKey(skipped)) << skipped;
  }
  // The exact count also catches the lines that the loop above does not name, such as the one
  // without a type and the one without an equals sign.
  EXPECT_EQ(prefs.size(), 3u);
  EXPECT_FALSE(log.lines.empty());
  // The copy must match byte for byte and be made at load, before the flush below rewrites the
  // file with only the good values.
  EXPECT_EQ(Contents(dir / "prefs.txt.damaged"), damaged);

  // The next write keeps what was good.
  prefs.Flush();
  Prefs again(file);
  EXPECT_EQ(again.GetInt("good"), 6);
  EXPECT_EQ(again.GetString("name"), "Ada");
}

TEST(PrefsTest, AFileOfJunkLogsAFewLinesAndKeepsItsGoodValue) {
  TempFolder dir;
  const auto file = dir / Prefs::kFileName;
  std::string junk = "i good=5\n";
  for (int i = 0; i < 5000; ++i) junk += "junk\n";
  ASSERT_TRUE(WriteFileAtomic(file, junk));

  LogCapture log;
  Prefs prefs(file);
  EXPECT_EQ(prefs.GetInt("good"), 5);
  EXPECT_LE(log.lines.size(), 20u);
  // This one must stop the test, because calling back() on an empty vector is undefined.
  ASSERT_FALSE(log.lines.empty());
  // The closing line carries the total, so capping the log does not hide how much was lost: 5000
  // bad lines, at most 20 logged.
  EXPECT_NE(log.lines.back().find("5000 damaged"), std::string::npos) << log.lines.back();
}

TEST(PrefsTest, UnreadableFileIsMovedAsideNotOverwritten) {
  TempFolder dir;
  const auto file = dir / Prefs::kFileName;
  std::filesystem::create_directory(file);  // cannot be read as a file
  LogCapture log;
  Prefs prefs(file);
  EXPECT_EQ(prefs.size(), 0u);
  EXPECT_FALSE(log.lines.empty());
  // Moving the folder aside also frees the name, which is what lets the flush below create a
  // regular file there.
  EXPECT_TRUE(FolderExists(dir / "prefs.txt.damaged"));
  prefs.SetInt("a", 1);
  EXPECT_TRUE(prefs.Flush());
  EXPECT_EQ(Prefs(file).GetInt("a"), 1);
}

TEST(PrefsTest, FailedWriteKeepsTheOldFileAndRetries) {
  TempFolder dir;
  const auto file = dir / Prefs::kFileName;
  Prefs prefs(file);
  prefs.SetInt("level", 1);
  ASSERT_TRUE(prefs.Flush());
  const std::string before = Contents(file);

  std::filesystem::create_directory(TemporaryPathFor(file));  // blocks the next write
  LogCapture log;
  prefs.SetInt("level", 2);
  EXPECT_FALSE(prefs.FlushIfDirty());
  // The repeated failure must leave the change pending and add no second log line.
  EXPECT_FALSE(prefs.FlushIfDirty());
  EXPECT_TRUE(prefs.dirty());
  EXPECT_EQ(Contents(file), before);
  EXPECT_EQ(log.lines.size(), 1u) << "a failing disk is reported once, not every frame";

  std::filesystem::remove(TemporaryPathFor(file));
  EXPECT_TRUE(prefs.FlushIfDirty());
  EXPECT_FALSE(prefs.dirty());
  EXPECT_EQ(Prefs(file).GetInt("level"), 2);
}

// A full disk used to be written to every frame (1 267 tries in 21 s); the
// frame's flush now waits 1, 2, 4 ... seconds between tries, and a flush on
// pause or quit still tries at once.
TEST(PrefsTest, FailedWritesAreRetriedWithGrowingWaitsNotEveryFrame) {
  TempFolder dir;
  const auto file = dir / Prefs::kFileName;
  Prefs prefs(file);
  std::filesystem::create_directory(TemporaryPathFor(file));  // blocks every write
  LogCapture log;
  prefs.SetInt("level", 2);
  double now = 100.0;
  // The loop covers 1260 frames, from 100 s to just under 121 s. The waits double from one second,
  // so the try after the one at 15 s would come 16 s later, at 31 s, beyond the end of the loop.
  for (int frame = 0; frame < 21 * 60; ++frame, now += 1.0 / 60.0) EXPECT_FALSE(prefs.FlushIfDirty(now));
  // Tries at 0, 1, 3, 7 and 15 s.
  EXPECT_EQ(prefs.failedWriteCount(), 5);
  // Flush does not honour the wait, so the count rises by one straight away.
  EXPECT_FALSE(prefs.Flush());
  EXPECT_EQ(prefs.failedWriteCount(), 6);

  // Room again: the next try, when it comes, writes.
  std::filesystem::remove(TemporaryPathFor(file));
  EXPECT_TRUE(prefs.FlushIfDirty(now));
  EXPECT_EQ(Prefs(file).GetInt("level"), 2);
  prefs.SetInt("level", 3);
  // The gap of 0.01 s is far shorter than even the first wait of 1 s, so this passes only if the
  // successful write cleared the waiting.
  EXPECT_TRUE(prefs.FlushIfDirty(now + 0.01)) << "a working store writes every change at once";
}

TEST(PrefsTest, InMemoryStoreWritesNoFile) {
  TempFolder dir;
  Prefs prefs;
  prefs.SetInt("a", 1);
  // A store without a path has nowhere to write, yet the flush counts as a success and clears the
  // dirty mark, so callers need no special case.
  EXPECT_TRUE(prefs.FlushIfDirty());
  EXPECT_FALSE(prefs.dirty());
  EXPECT_TRUE(prefs.file().empty());
  EXPECT_EQ(prefs.GetInt("a"), 1);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(PrefsTest, FileIsReadableText) {
  Prefs prefs;
  prefs.SetInt("FirstLaunch", 10);
  prefs.SetFloat("volume", 0.5f);
  prefs.SetString("line", "a\nb");
  const std::string text = prefs.Serialize();
  // The searched text includes the newline, so the whole value is matched; 100 in place of 10
  // would not pass.
  EXPECT_NE(text.find("i FirstLaunch=10\n"), std::string::npos) << text;
  EXPECT_NE(text.find("f volume=0.5\n"), std::string::npos) << text;
  // The doubled backslash stands for a backslash and the letter n in the file: a line break inside
  // a value is escaped so that each entry stays on one line.
  EXPECT_NE(text.find("s line=a\\nb\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace tinto
