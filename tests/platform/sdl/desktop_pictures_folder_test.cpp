// Saving into the Pictures folder: finding the folder from user-dirs.dirs,
// copies that never overwrite, the share bridge's gallery save, and the
// gallery's own album save and image scaling.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/desktop_permissions.h"
#include "platform/sdl/desktop_photo_gallery.h"
#include "platform/sdl/desktop_pictures_folder.h"
#include "platform/sdl/desktop_share_service.h"
#include "platform/sdl/sdl_image_codec.h"
#include "platform/store/files.h"
#include "tests/platform/store/temp_folder.h"

namespace tinto {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Anything but a quoted value that is absolute or starts with "$HOME/" falls back to Pictures
// under home. When the key appears twice, the last line wins.
TEST(DesktopPicturesFolder, FollowsUserDirsWhenItNamesAFolder) {
  struct Case {
    const char* dirs;  // nullptr: no user-dirs.dirs at all
    const char* expected;  // relative to home unless absolute
  };
  const Case cases[] = {
      {nullptr, "Pictures"},
      {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "Bilder"},
      {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
       "XDG_PICTURES_DIR=\"$HOME/My Photos/2026\"\n", "My Photos/2026"},
      {"XDG_PICTURES_DIR=\"/srv/shared/pictures\"\n", "/srv/shared/pictures"},
      {"XDG_PICTURES_DIR=\"$HOME/Old\"\nXDG_PICTURES_DIR=\"$HOME/New\"\n", "New"},
      // "$HOME" alone switches the folder off; unquoted or relative values are not valid.
      {"XDG_PICTURES_DIR=\"$HOME\"\n", "Pictures"},
      {"XDG_PICTURES_DIR=$HOME/Unquoted\n", "Pictures"},
      {"XDG_PICTURES_DIR=\"relative/path\"\n", "Pictures"},
      {"XDG_PICTURES_DIR=\"$HOMEWARD/x\"\n", "Pictures"},
  };
  for (const Case& c : cases) {
    TempFolder home;
    // Without a text not even the .config folder is made, so this case covers a home where nothing
    // was ever set up.
    if (c.dirs != nullptr) {
      fs::create_directories(home / ".config");
      // The stream is a temporary, closed at the end of the statement, so the text is on disk
      // before the folder is looked up.
      std::ofstream(home.path() / ".config" / "user-dirs.dirs") << c.dirs;
    }
    // A leading slash marks a path to be taken as it is. Others are joined to the temporary home,
    // whose path is known only now.
    const fs::path expected = c.expected[0] == '/' ? fs::path(c.expected) : home.path() / c.expected;
    EXPECT_EQ(FindPicturesFolder(home.path(), {}), expected) << (c.dirs ? c.dirs : "(no file)");
  }
}

TEST(DesktopPicturesFolder, CopiesUnderANameNotYetTaken) {
  TempFolder dir;
  const fs::path source = dir / "share_image.png";
  ASSERT_TRUE(WriteFileAtomic(source, "png bytes"));
  // Neither folder exists yet, so the first copy has to create both levels.
  const fs::path album = dir.path() / "Pictures" / "Tinto";

  // The same name three times: the first copy takes it as given, and later ones get a number from
  // 2 upwards, placed before the extension so that the file remains a .png.
  const CopyResult first = CopyToUniqueName(source, album, "Tinto.png");
  const CopyResult second = CopyToUniqueName(source, album, "Tinto.png");
  const CopyResult third = CopyToUniqueName(source, album, "Tinto.png");
  ASSERT_TRUE(first.ok && second.ok && third.ok) << first.error << second.error << third.error;
  EXPECT_EQ(first.path, album / "Tinto.png");
  EXPECT_EQ(second.path, album / "Tinto (2).png");
  EXPECT_EQ(third.path, album / "Tinto (3).png");
  EXPECT_EQ(ReadWholeFile(third.path).bytes, "png bytes");

  // A name cannot climb out of the album or hide itself.
  const CopyResult sneaky = CopyToUniqueName(source, album, "../../escape.png");
  ASSERT_TRUE(sneaky.ok) << sneaky.error;
  EXPECT_EQ(sneaky.path.parent_path(), album);
  // The name began with a dot, which would hide the file. It now begins with an underscore.
  EXPECT_EQ(sneaky.path.filename().string().front(), '_');

  // A source that cannot be read comes back as a result with an error text.
  const CopyResult missing = CopyToUniqueName(dir / "missing.png", album, "x.png");
  EXPECT_FALSE(missing.ok);
  EXPECT_FALSE(missing.error.empty());
}

// A game stopped while copying used to leave an empty "Tinto.png" (its name
// claimed before the bytes came) and "Tinto.png.tmp" for good. The copy is
// now whole before it has a name, and a dead game's temporaries go at the
// next save; those of a game still running stay.
TEST(DesktopPicturesFolder, AStoppedCopyLeavesNoPictureAndItsTemporariesAreCleanedNextTime) {
  TempFolder dir;
  const fs::path source = dir / "share_image.png";
  ASSERT_TRUE(WriteFileAtomic(source, "png bytes"));
  const fs::path album = dir.path() / "Pictures" / "Tinto";
  fs::create_directories(album);
  // A process that has ended: its id names no running game.
  const pid_t gone = ::fork();
  // The child leaves through _exit, so it runs none of the exit handlers and flushes none of the
  // buffers it inherited from the test program.
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  ::waitpid(gone, nullptr, 0);
  // The process id is part of a temporary's name, which lets a later save tell whether the game
  // that made it still runs. The child has been waited for, so its id belongs to no process.
  const std::string dead = ".tinto-copy-" + std::to_string(gone) + "-0.part";
  // The parent process is surely running and is not this one, so it stands in for a second game
  // that is busy copying.
  const std::string alive = ".tinto-copy-" + std::to_string(::getppid()) + "-0.part";
  for (const std::string& name : {dead, dead + ".tmp", alive}) ASSERT_TRUE(WriteFileAtomic(album / name, "half"));

  const CopyResult copy = CopyToUniqueName(source, album, "Tinto.png");
  ASSERT_TRUE(copy.ok) << copy.error;
  EXPECT_EQ(copy.path, album / "Tinto.png");
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(album)) names.insert(entry.path().filename().string());
  // Both leftovers of the ended process are gone, the one with the added .tmp too. The running
  // one's file stays, and this copy leaves no temporary of its own.
  EXPECT_EQ(names, (std::set<std::string>{"Tinto.png", alive}));
  EXPECT_EQ(ReadWholeFile(copy.path).bytes, "png bytes");
}

// Separators and control characters become underscores one for one, while spaces stay. The second
// argument is used when the name is empty or only dots.
TEST(DesktopPicturesFolder, SafeFileNames) {
  EXPECT_EQ(SafeFileName("Tinto picture", "x"), "Tinto picture");
  EXPECT_EQ(SafeFileName("a/b\\c\nd", "x"), "a_b_c_d");
  EXPECT_EQ(SafeFileName("..", "fallback"), "fallback");
  EXPECT_EQ(SafeFileName("", "fallback"), "fallback");
  // Cut at 120 bytes without splitting a two-byte character.
  const std::string longName = std::string(119, 'a') + "\xc3\xa9" + "tail";
  // The two-byte character would take bytes 120 and 121, so it does not fit. The cut moves back to
  // 119 and does not leave half a character at the end.
  EXPECT_EQ(SafeFileName(longName, "x"), std::string(119, 'a'));
}

// Saving happens inside the call: the file and the notice are checked without draining the queue.
// The title becomes the file name, so saving the same title twice gives a numbered second copy.
TEST(DesktopShareService, SavesToTheTintoAlbumAndHonoursARefusedPermission) {
  TempFolder pictures;
  TempFolder data;
  const fs::path image = data / "share_image.png";
  ASSERT_TRUE(WriteFileAtomic(image, "picture"));
  DesktopReplyQueue replies;

  DesktopPermissions granted(replies, {});
  DesktopShareService share(granted, /*headless=*/true, pictures.path());
  std::vector<std::string> notices;
  share.SetNoticeHandler([&](const std::string& message) { notices.push_back(message); });
  share.SaveImageToGallery(image.string(), "My Tinto", "A finished picture");
  share.SaveImageToGallery(image.string(), "My Tinto", "A finished picture");
  EXPECT_TRUE(FileExists(pictures.path() / "Tinto" / "My Tinto.png"));
  EXPECT_EQ(share.lastSaved(), pictures.path() / "Tinto" / "My Tinto (2).png");
  // The player is told where each copy went.
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_TRUE(notices[1].starts_with("Saved to ")) << notices[1];
  EXPECT_TRUE(notices[1].ends_with("Tinto/My Tinto (2).png")) << notices[1];
  // No photo app to hand the image to by name on the desktop.
  EXPECT_FALSE(share.CanShareToNamedApps());
  // Returns false so that the caller knows nothing was handed over.
  EXPECT_FALSE(share.ShareToInstagram("", image.string()));
  EXPECT_TRUE(share.HasPermission(kWriteStoragePermissionName));

  DesktopPermissions refused(replies, {Permission::Storage});
  DesktopShareService refusing(refused, /*headless=*/true, pictures.path());
  EXPECT_FALSE(refusing.HasPermission(kWriteStoragePermissionName));
  EXPECT_TRUE(refusing.HasPermission(kCameraPermissionName));
  // Writes to the same list as the first service, so a notice from the refused save would raise
  // the count of 2 checked below.
  refusing.SetNoticeHandler([&](const std::string& message) { notices.push_back(message); });
  refusing.SaveImageToGallery(image.string(), "Refused", "");
  EXPECT_TRUE(refusing.lastSaved().empty());
  EXPECT_EQ(notices.size(), 2u);
  EXPECT_FALSE(FileExists(pictures.path() / "Tinto" / "Refused.png"));
}

// Without a clipboard (headless, or no video) the recommendation is not
// lost in silence: the player is shown the text to pass on.
TEST(DesktopShareService, ATextWithNoClipboardIsShownToThePlayer) {
  TempFolder pictures;
  DesktopReplyQueue replies;
  DesktopPermissions granted(replies, {});
  DesktopShareService share(granted, /*headless=*/true, pictures.path());
  std::vector<std::string> notices;
  share.SetNoticeHandler([&](const std::string& message) { notices.push_back(message); });
  // Headless means no clipboard, so the notice has to carry the whole text, address included, for
  // the player to copy by hand.
  share.ShareText("Try Tinto: https://tinto.example/app");
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_TRUE(notices[0].starts_with("No clipboard")) << notices[0];
  EXPECT_TRUE(notices[0].ends_with("Try Tinto: https://tinto.example/app")) << notices[0];
}

TEST(DesktopPhotoGallery, SavesIntoTheAlbumAndAnswersFromTheNextDrain) {
  TempFolder pictures;
  TempFolder data;
  const fs::path image = data / "photo.png";
  ASSERT_TRUE(WriteFileAtomic(image, "picture"));
  DesktopReplyQueue replies;
  DesktopPermissions permissions(replies, {});
  SdlImageCodec codec;
  DesktopPhotoGallery gallery(replies, permissions, codec, /*headless=*/true, pictures.path());

  std::vector<bool> answers;
  gallery.SaveImageToAlbum(image.string(), "Tinto", "photo.png", [&](bool ok) { answers.push_back(ok); });
  gallery.SaveImageToAlbum((data / "gone.png").string(), "Tinto", "gone.png",
                           [&](bool ok) { answers.push_back(ok); });
  // Starts with a text instead of empty. A cancel also answers with nullopt, so an empty start
  // could not show that the callback ran.
  std::optional<std::string> picked = "not answered";
  gallery.PickImage("", "image/*", 100, [&](std::optional<std::string> path) { picked = path; });
  EXPECT_TRUE(answers.empty());
  // One drain delivers all three answers, and the two saves answer in the order they were asked.
  // The missing source gives false.
  replies.Drain();
  EXPECT_EQ(answers, (std::vector<bool>{true, false}));
  EXPECT_TRUE(FileExists(pictures.path() / "Tinto" / "photo.png"));
  EXPECT_EQ(picked, std::nullopt) << "a headless pick is a cancel";
}

TEST(DesktopPhotoGallery, WithoutAChooserThePicturesFolderIsListedNewestFirstForTheGamesOwnList) {
  TempFolder pictures;
  SdlImageCodec codec;
  auto image = MakeTexture(40, 20, Color::RGBA8(10, 200, 30));
  // Read once, so that the files' ages differ by exactly the minutes in the table.
  const auto now = fs::file_time_type::clock::now();
  struct File {
    const char* name;
    int minutesAgo;
    bool listed;
  } const files[] = {{"old.png", 30, true},        {"Holiday/new.JPG", 1, true},
                     {"notes.txt", 0, false},      {"a/b/c/too_deep.png", 0, false},
                     {"middle.jpeg", 10, true}};
  for (const File& f : files) {
    const fs::path path = pictures.path() / f.name;
    fs::create_directories(path.parent_path());
    if (path.extension() == ".txt") {
      ASSERT_TRUE(WriteFileAtomic(path, "notes, not a picture"));
    } else {
      // Writes PNG data whatever the extension says, so the .JPG and .jpeg files hold PNG pictures
      // as well.
      ASSERT_TRUE(codec.EncodePngFile(*image, path.string()));
    }
    // Set after the file is written, since writing would move the time to the present and spoil
    // the order.
    fs::last_write_time(path, now - std::chrono::minutes(f.minutesAgo));
  }
  // The order follows the ages of 1, 10 and 30 minutes. The text file and the picture three
  // folders down are the newest and would come first if they were listed. One folder down is still
  // searched, and an upper-case extension counts.
  EXPECT_EQ(ImagesInFolder(pictures.path()),
            (std::vector<std::string>{(pictures.path() / "Holiday/new.JPG").string(),
                                      (pictures.path() / "middle.jpeg").string(),
                                      (pictures.path() / "old.png").string()}));
  // A folder that does not exist gives an empty list, not an exception.
  EXPECT_TRUE(ImagesInFolder(pictures.path() / "missing").empty());

  DesktopReplyQueue replies;
  DesktopPermissions permissions(replies, {});
  DesktopPhotoGallery gallery(replies, permissions, codec, /*headless=*/true, pictures.path());
  std::vector<std::string> offered;
  PhotoGallery::PickCallback answer;
  // With a picker set, a headless pick is no longer a cancel. The picker may keep the callback and
  // answer after it has returned, as the game's list does while the player chooses.
  gallery.SetInAppPicker([&](std::vector<std::string> images, PhotoGallery::PickCallback onPicked) {
    offered = std::move(images);
    answer = std::move(onPicked);
  });
  std::optional<std::string> picked;
  gallery.PickImage("", "image/*", 100, [&](std::optional<std::string> path) { picked = path; });
  EXPECT_TRUE(offered.empty()) << "the list opens from a later frame";
  replies.Drain();
  ASSERT_EQ(offered.size(), 3u);
  ASSERT_TRUE(answer);
  // The choice reaches the caller at once: no drain lies between this call and the check.
  answer(offered[1]);
  EXPECT_EQ(picked, offered[1]);

  // Thumbnails come from the thread, each from a later drain; an unreadable one is null.
  std::vector<TexturePtr> thumbnails;
  // The source is 40 by 20, so a limit of 10 on the longer side gives 10 by 5.
  gallery.LoadThumbnail(offered[0], 10, [&](TexturePtr t) { thumbnails.push_back(t); });
  gallery.LoadThumbnail((pictures.path() / "notes.txt").string(), 10,
                        [&](TexturePtr t) { thumbnails.push_back(t); });
  // Waits at most some five seconds. A drain may deliver nothing, as the thumbnails are made on
  // another thread.
  for (int i = 0; i < 5000 && thumbnails.size() < 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    replies.Drain();
  }
  ASSERT_EQ(thumbnails.size(), 2u);
  ASSERT_TRUE(thumbnails[0]);
  EXPECT_EQ(thumbnails[0]->width(), 10);
  EXPECT_EQ(thumbnails[0]->height(), 5);
  EXPECT_FALSE(thumbnails[1]);
}

TEST(DesktopPhotoGallery, ScalesDownByAveragingAndKeepsTheAspect) {
  auto image = MakeTexture(4, 2);
  // Left half black and white stripes, right half red.
  for (int y = 0; y < 2; ++y) {
    image->SetPixel(0, y, Color::Black());
    image->SetPixel(1, y, Color::White());
    image->SetPixel(2, y, Color::RGBA8(255, 0, 0));
    image->SetPixel(3, y, Color::RGBA8(255, 0, 0));
  }
  // Each new pixel averages a block of 2 by 2. The left block holds two black and two white
  // pixels, giving 127.5 and so 0x80 per channel; the right block is all red and stays red.
  const TexturePtr scaled = ScaleDownToFit(image, 2);
  ASSERT_EQ(scaled->width(), 2);
  ASSERT_EQ(scaled->height(), 1);
  EXPECT_EQ(scaled->GetPixel32(0, 0), 0xff808080u);  // (0 + 255) / 2, rounded
  EXPECT_EQ(scaled->GetPixel32(1, 0), Color::RGBA8(255, 0, 0).ToRGBA32());
  // An image that already fits comes back as the same object, not a copy. A limit of 0 means no
  // limit.
  EXPECT_EQ(ScaleDownToFit(image, 4), image);
  EXPECT_EQ(ScaleDownToFit(image, 0), image);

  // Scaled by 100/3000, the width of 3 would become 0.1. It is held at one pixel, so that a very
  // thin picture still gives a texture with a width.
  auto tall = MakeTexture(3, 3000);
  const TexturePtr thin = ScaleDownToFit(tall, 100);
  EXPECT_EQ(thin->width(), 1);
  EXPECT_EQ(thin->height(), 100);
}

}  // namespace
}  // namespace tinto
