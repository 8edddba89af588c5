// Whole-file reads and writes: the round trip, the failures that must leave
// the previous file intact, the read limit, and folder listing.
#include "platform/store/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>

#include "tests/platform/store/temp_folder.h"

namespace tinto {
namespace {

using testing::TempFolder;

// Exercises the whole-file helpers on real files, with a fresh temporary folder for each test.
// Several cases first put an obstacle in place, such as a folder or named pipe at the temporary
// path or a file-size limit, then check both the returned status and what is left on disk.
// Contents turns a read failure into a marker string, so a comparison with the expected bytes
// fails and shows the reason.
std::string Contents(const std::filesystem::path& path) {
  FileData data = ReadWholeFile(path);
  return data ? data.bytes : "<unreadable: " + data.error + ">";
}

TEST(FilesTest, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
  TempFolder dir;
  const auto file = dir / "save.json";
  ASSERT_TRUE(WriteFileAtomic(file, "first"));
  // The explicit length 7 keeps the embedded NUL. A write that stopped at it would leave only the
  // three bytes "sec".
  ASSERT_TRUE(WriteFileAtomic(file, std::string("sec\0ond", 7)));
  EXPECT_EQ(Contents(file), std::string("sec\0ond", 7));
  EXPECT_FALSE(std::filesystem::exists(TemporaryPathFor(file)));

  ASSERT_TRUE(WriteFileAtomic(file, ""));
  EXPECT_EQ(Contents(file), "");
}

TEST(FilesTest, StaleTemporaryFromACrashIsReplacedByTheNextWrite) {
  TempFolder dir;
  const auto file = dir / "save.json";
  ASSERT_TRUE(WriteFileAtomic(file, "good"));
  // The unnamed stream closes at the end of this statement, so the partial text is on disk before
  // the next write begins.
  std::ofstream(TemporaryPathFor(file)) << "half a wri";

  ASSERT_TRUE(WriteFileAtomic(file, "newer"));
  EXPECT_EQ(Contents(file), "newer");
  EXPECT_FALSE(std::filesystem::exists(TemporaryPathFor(file)));
}

TEST(FilesTest, FailedWriteReportsWhyAndKeepsThePreviousFile) {
  TempFolder dir;
  const auto file = dir / "save.json";
  ASSERT_TRUE(WriteFileAtomic(file, "previous"));

  // Something in the way of the temporary file: it cannot even be created.
  std::filesystem::create_directory(TemporaryPathFor(file));
  FileStatus blocked = WriteFileAtomic(file, "replacement");
  EXPECT_FALSE(blocked);
  EXPECT_NE(blocked.error.find("save.json.tmp"), std::string::npos) << blocked.error;
  EXPECT_EQ(Contents(file), "previous");
  std::filesystem::remove(TemporaryPathFor(file));

  // The folder is gone.
  FileStatus noFolder = WriteFileAtomic(dir / "missing" / "save.json", "x");
  EXPECT_FALSE(noFolder);
  EXPECT_FALSE(noFolder.error.empty());
}

TEST(FilesTest, WriteThatRunsOutOfSpaceKeepsThePreviousFile) {
  TempFolder dir;
  const auto file = dir / "save.json";
  ASSERT_TRUE(WriteFileAtomic(file, "previous"));

  // A file-size limit makes the disk "full" after 16 bytes for this process.
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // Writing past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process. With the
  // signal ignored, the write call fails with an error instead, which is the path under test.
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
  // soft one again without privileges.
  small.rlim_cur = 16;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The system can accept the first 16 of the 4096 bytes and refuse the rest, so a partly
  // successful write has to count as a failure.
  FileStatus status = WriteFileAtomic(file, std::string(4096, 'x'));
  // The limit holds for every file this process writes, so it is lifted before the checks, which
  // write and read files or may report failures.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(status);
  EXPECT_NE(status.error.find("cannot write"), std::string::npos) << status.error;
  EXPECT_EQ(Contents(file), "previous");
  EXPECT_FALSE(std::filesystem::exists(TemporaryPathFor(file)));
}

TEST(FilesTest, ReadTellsMissingFromBrokenAndRefusesHugeFiles) {
  TempFolder dir;
  FileData missing = ReadWholeFile(dir / "nope");
  EXPECT_FALSE(missing);
  EXPECT_TRUE(missing.notFound);

  // A folder exists but has no bytes to read. Keeping notFound false lets a caller treat absence
  // as normal and this as a real error.
  FileData folder = ReadWholeFile(dir.path());
  EXPECT_FALSE(folder);
  EXPECT_FALSE(folder.notFound);

  const auto big = dir / "big.bin";
  ASSERT_TRUE(WriteFileAtomic(big, std::string(1000, 'b')));
  // The limit is inclusive: 1000 bytes are refused at 999 and read in full at 1000. A refusal
  // hands back no partial bytes.
  FileData refused = ReadWholeFile(big, 999);
  EXPECT_FALSE(refused);
  EXPECT_FALSE(refused.notFound);
  EXPECT_TRUE(refused.bytes.empty());
  EXPECT_NE(refused.error.find("limit"), std::string::npos) << refused.error;
  EXPECT_EQ(ReadWholeFile(big, 1000).bytes.size(), 1000u);
}

TEST(FilesTest, APipeIsRefusedAtOnceInsteadOfWaitingForAWriter) {
  TempFolder dir;
  const auto pipe = dir / "prefs.txt";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  // Opening a named pipe for reading normally blocks until a writer appears, so the read runs on
  // its own thread and the wait is bounded. Leaving the test early would not help, because a
  // future from std::async waits for its thread when destroyed.
  auto read = std::async(std::launch::async, [&] { return ReadWholeFile(pipe); });
  if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    // Free the reader so the test can end, then fail.
    const int writer = ::open(pipe.c_str(), O_WRONLY);
    ::close(writer);
    read.wait();
    FAIL() << "reading a named pipe blocked";
  }
  const FileData data = read.get();
  EXPECT_FALSE(data);
  EXPECT_TRUE(data.notRegular);
  EXPECT_FALSE(data.notFound);
  EXPECT_NE(data.error.find("named pipe"), std::string::npos) << data.error;
}

TEST(FilesTest, OnlyRegularFilesAndNewNamesAreWrittenOver) {
  TempFolder dir;
  const auto pipe = dir / "shot.png";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  const FileStatus overPipe = WriteFileAtomic(pipe, "png");
  EXPECT_FALSE(overPipe);
  EXPECT_NE(overPipe.error.find("named pipe"), std::string::npos) << overPipe.error;
  struct stat info {};
  // The status alone is not enough: a rename could put a regular file in the pipe's place, so the
  // file type is checked as well.
  ASSERT_EQ(::stat(pipe.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the pipe was replaced";

  // /dev/null is a device for everyone; as root the rename would replace it.
  const FileStatus overDevice = CheckOutputPath("/dev/null");
  EXPECT_FALSE(overDevice);
  EXPECT_NE(overDevice.error.find("a device"), std::string::npos) << overDevice.error;
  EXPECT_FALSE(CheckOutputPath(dir.path()));

  // A pipe where the temporary file goes is not opened (it would block) nor replaced.
  const auto file = dir / "save.json";
  ASSERT_EQ(::mkfifo(TemporaryPathFor(file).c_str(), 0644), 0);
  // The target does not exist yet, so only the pipe at the temporary path can cause this failure.
  EXPECT_FALSE(WriteFileAtomic(file, "data"));
  EXPECT_FALSE(std::filesystem::exists(file));

  EXPECT_TRUE(CheckOutputPath(dir / "new.png"));
  ASSERT_TRUE(WriteFileAtomic(dir / "old.png", "old"));
  EXPECT_TRUE(CheckOutputPath(dir / "old.png"));
}

TEST(FilesTest, ALockIsHeldByOneHolderAtATime) {
  TempFolder dir;
  const auto path = dir / "tinto.lock";
  {
    FileLock first(path);
    EXPECT_EQ(first.state(), FileLock::State::Held) << first.error();
    // flock locks belong to an open file, so a second open in this very
    // process is refused like another game would be.
    FileLock second(path);
    EXPECT_EQ(second.state(), FileLock::State::Busy);
    EXPECT_FALSE(second.error().empty());
  }
  // The inner scope has ended, so the destructor of the first lock must already have released it.
  FileLock afterwards(path);
  EXPECT_EQ(afterwards.state(), FileLock::State::Held) << "the lock outlived its holder";

  FileLock inMissingFolder(dir / "missing" / "tinto.lock");
  // A lock file that cannot be created is Unusable and not Busy, so it is not mistaken for another
  // holder.
  EXPECT_EQ(inMissingFolder.state(), FileLock::State::Unusable);
  EXPECT_FALSE(inMissingFolder.error().empty());
}

// A pipe, a folder or a link with the lock's name used to count as "no lock
// can be taken here" and let a second game in; they are told apart now.
TEST(FilesTest, ALockNameTakenByWhatIsNoFileIsRefused) {
  TempFolder dir;
  ASSERT_EQ(::mkfifo((dir / "pipe.lock").c_str(), 0644), 0);
  std::filesystem::create_directory(dir / "folder.lock");
  std::filesystem::create_symlink(dir / "elsewhere", dir / "link.lock");
  for (const char* name : {"pipe.lock", "folder.lock", "link.lock"}) {
    FileLock lock(dir / name);
    EXPECT_EQ(lock.state(), FileLock::State::NotRegular) << name << ": " << lock.error();
    EXPECT_NE(lock.error().find(name), std::string::npos) << lock.error();
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere"));
}

TEST(FilesTest, ListsMatchingFilesSortedByNameOnly) {
  TempFolder dir;
  for (const char* name : {"custom_2.csv", "custom_10.csv", "custom_1.csv", "custom_1.csv.tmp",
                           "next_id.txt", "Custom_3.csv"}) {
    ASSERT_TRUE(WriteFileAtomic(dir / name, "x"));
  }
  std::filesystem::create_directory(dir / "custom_9.csv");  // a folder is not a file

  // The order compares characters, not numbers: custom_10 comes before custom_2 because "1" sorts
  // before "2". Custom_3.csv is left out since case matters, and custom_1.csv.tmp since the
  // pattern must match up to the end of the name.
  EXPECT_EQ(ListFiles(dir.path(), "custom_*.csv"),
            (std::vector<std::string>{"custom_1.csv", "custom_10.csv", "custom_2.csv"}));
  EXPECT_TRUE(ListFiles(dir / "missing", "*").empty());
}

TEST(FilesTest, GlobMatching) {
  struct Case {
    std::string pattern;
    std::string name;
    bool matches;
  };
  // A star may stand for nothing, while a question mark needs exactly one character. In the last
  // row the first "a" is fixed at the start, so the other four could land in 59*58*57*56/24 =
  // 455126 ways among the remaining letters; a matcher that tried them all would be slow to find
  // that there is no "b".
  const Case cases[] = {
      {"custom_*.csv", "custom_12.csv", true},
      {"custom_*.csv", "custom_.csv", true},
      {"custom_*.csv", "custom_1.csv.bak", false},
      {"custom_*.csv", "xcustom_1.csv", false},
      {"*", "", true},
      {"", "a", false},
      {"a?c", "abc", true},
      {"a?c", "ac", false},
      {"*a*b", "xaxxab", true},
      {"*a*b", "xaxxa", false},
      {"**.txt", "n.txt", true},
      {"a*a*a*a*a*b", std::string(60, 'a'), false},  // many ways to fail, tried one at a time
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GlobMatch(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
  }
}

TEST(FilesTest, MoveRemoveAndCreateFolders) {
  TempFolder dir;
  const auto broken = dir / "save.json";
  ASSERT_TRUE(WriteFileAtomic(broken, "{oops"));
  ASSERT_TRUE(MoveFile(broken, dir / "save.json.broken"));
  EXPECT_FALSE(FileExists(broken));
  EXPECT_EQ(Contents(dir / "save.json.broken"), "{oops");
  // The source has already been moved away, so this move must report failure. RemoveFile differs:
  // there, absence is the wanted result.
  EXPECT_FALSE(MoveFile(broken, dir / "again"));

  EXPECT_TRUE(RemoveFile(dir / "save.json.broken"));
  EXPECT_TRUE(RemoveFile(dir / "save.json.broken"));  // already gone is fine
  EXPECT_FALSE(FileExists(dir / "save.json.broken"));

  EXPECT_TRUE(CreateFolders(dir / "a" / "b"));
  // Asking again for folders that exist is a success. Only something other than a folder in the
  // way, as below, is an error.
  EXPECT_TRUE(CreateFolders(dir / "a" / "b"));
  EXPECT_TRUE(FolderExists(dir / "a" / "b"));
  ASSERT_TRUE(WriteFileAtomic(dir / "file", "x"));
  EXPECT_FALSE(CreateFolders(dir / "file"));
}

}  // namespace
}  // namespace tinto
