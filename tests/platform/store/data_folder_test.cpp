// The data folder: created at start, and paths that stay inside it.
#include "platform/store/data_folder.h"

#include "tests/platform/store/temp_folder.h"

namespace tinto {
namespace {

using testing::TempFolder;

// Checks how a data folder maps requested names to real paths: the folder is created on
// construction, neither a leading slash nor a climbing ".." leads out of it, and a failure to
// create it shows in ok() and error() instead of as an exception.
TEST(DataFolderTest, CreatesItsFolderAndKeepsPathsInside) {
  TempFolder dir;
  DataFolder data(dir / "user" / "tinto");
  EXPECT_TRUE(data.ok());
  EXPECT_TRUE(FolderExists(data.Path()));

  EXPECT_EQ(data.File("save.json"), data.Path() / "save.json");
  EXPECT_EQ(data.File("/save.json"), data.Path() / "save.json");
  EXPECT_EQ(data.File("/CustomPictures/custom_1.csv"),
            data.Path() / "CustomPictures" / "custom_1.csv");
  EXPECT_EQ(data.File("../../etc/passwd"), data.Path() / "etc" / "passwd");
  EXPECT_EQ(data.File(""), data.Path());
}

TEST(DataFolderTest, FolderCreatesTheSubFolder) {
  TempFolder dir;
  DataFolder data(dir.path());
  auto images = data.Folder("images");
  EXPECT_EQ(images, dir.path() / "images");
  EXPECT_TRUE(FolderExists(images));
  EXPECT_TRUE(FolderExists(data.Folder("/CustomPictures")));
}

TEST(DataFolderTest, AFileInTheWayIsReportedNotThrown) {
  TempFolder dir;
  ASSERT_TRUE(WriteFileAtomic(dir / "taken", "x"));
  DataFolder data(dir / "taken");
  EXPECT_FALSE(data.ok());
  EXPECT_FALSE(data.error().empty());
  // The parent of this path is a regular file, so the write has to fail as a plain status too.
  EXPECT_FALSE(WriteFileAtomic(data.File("save.json"), "{}"));
}

}  // namespace
}  // namespace tinto
