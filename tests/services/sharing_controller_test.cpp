// The share image and where it goes: the block rule, blank cells, the frame
// composed pixel for pixel, the secret image, the one share file, the
// gallery save and its permission, and the level-complete popup's buttons.
#include "services/sharing_controller.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "game/game_controller.h"
#include "menus/level_complete_popup.h"
#include "platform/sdl/sdl_image_codec.h"
#include "platform/testing/fake_device_services.h"
#include "platform/testing/test_host.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "popups/popup.h"
#include "popups/popup_controller.h"
#include "tests/platform/store/temp_folder.h"
#include "tests/support/game_world.h"

namespace tinto {
namespace {

using testing::TempFolder;

// All four bytes are 0xff, so this is opaque white.
constexpr uint32_t kWhite = 0xffffffffu;

// Packs red into the lowest byte and alpha into the highest, so Rgba(1, 2, 3) is 0xff030201. Each
// channel is widened before its shift, because a uint8_t would be promoted to a signed int and 255
// << 24 does not fit in one.
uint32_t Rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}

// Makes a new texture on each call, so an expected image built with it shares no pixels with the
// image under test.
TexturePtr Filled(int w, int h, uint32_t rgba) {
  TexturePtr t = MakeTexture(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t->SetPixel32(x, y, rgba);
  return t;
}

// Copies the pixels out so that two images can be compared with one ==. The shape is lost: 50 x 50
// and 25 x 100 both give 2500 values, so tests that care about the shape check width and height as
// well.
std::vector<uint32_t> Pixels(const Texture& t) {
  return {t.pixels(), t.pixels() + size_t(t.width()) * size_t(t.height())};
}

// Keeps the data it was opened with.
class RecordingPopup : public Popup {
  TINTO_COMPONENT(RecordingPopup)
  void OnShowing(const PopupData& inData) override { shownWith = inData; }
  // Holds the data of the latest showing only. A size of 1 therefore means one value was passed,
  // not that the popup was opened once.
  PopupData shownWith;
};

class SharingTest : public ::testing::Test {
 protected:
  SharingTest() {
    services = fakes.services();
    // The share fake gets the same permissions object that the tests refuse and grant on, so both
    // sides see one state.
    fakes.share.permissions = &fakes.permissions;
    t.UseDevice(&services);
    t.host.imageCodec = &codec;
    gc = AddGameController(t);
    sharing = t.root()->CreateChild("sharing")->AddComponent<SharingController>();
    sharing->dataFolder = data.path();
    // The size matters to the fixed pixel positions checked after a share: an 800 x 600 picture on
    // 1600 x 1800 starts at x = (1600 - 800) / 2 = 400 and y = (1800 - 600) / 2 + 40 = 640.
    sharing->completedImageBackground = Filled(1600, 1800, Rgba(240, 239, 253));
    sharing->secretImageBackground = Filled(1200, 1200, Rgba(235, 153, 0));
  }

  // Decodes what is really on disk, so the checks cover encoding and writing as well as composing.
  // PNG is lossless, which allows exact comparison.
  TexturePtr ReadShareFile() {
    ImageDecodeResult read = codec.DecodeFile(sharing->ShareFilePath());
    EXPECT_TRUE(read) << read.message;
    return read.texture;
  }

  // Members are destroyed in reverse order, so the host goes first, while the codec, the device
  // services and this folder still exist. Keep the host below whatever it is given a pointer to.
  TempFolder data;
  SdlImageCodec codec;
  FakeDeviceServices fakes;
  DeviceServices services;
  TestHost t;
  GameController* gc = nullptr;
  SharingController* sharing = nullptr;
};

TEST_F(SharingTest, EveryCellBecomesASquareBlockOfAWholeNumberOfPixels) {
  struct Case {
    int width, height, block;
  };
  // The blocks agree with 900 divided by the longer side, rounded down: 900 / 200 = 4 and 900 / 40
  // = 22. For a side of 1000 that would be 0, so the block is held at 1 and the image comes out
  // wider than 900.
  for (const Case c : {Case{100, 100, 9}, Case{200, 150, 4}, Case{30, 40, 22}, Case{900, 900, 1},
                       Case{1000, 10, 1}}) {
    const TexturePtr share = sharing->CreateTextureToShare(*Filled(c.width, c.height, Rgba(1, 2, 3)));
    ASSERT_TRUE(share);
    EXPECT_EQ(share->width(), c.width * c.block) << c.width << " x " << c.height;
    EXPECT_EQ(share->height(), c.height * c.block) << c.width << " x " << c.height;
  }
  // A picture without cells has no side to divide by; the answer is null, not an empty texture.
  EXPECT_EQ(sharing->CreateTextureToShare(Texture(0, 0)), nullptr);
}

TEST_F(SharingTest, BlankCellsShareWhiteAndColoredOnesKeepTheirColor) {
  // With a longer side of 3 the block is 6 / 3 = 2, so the result is 6 x 4.
  sharing->shareImageSize = 6;
  TexturePtr picture = MakeTexture(3, 2);  // clear by default: blank
  picture->SetPixel32(0, 0, Rgba(200, 10, 10));
  // Enlarging does not blend: a partly transparent cell keeps its alpha of 128, and only a clear
  // one turns white. Blending happens later, in AddWatermark.
  picture->SetPixel32(2, 1, Rgba(0, 0, 255, 128));
  const TexturePtr share = sharing->CreateTextureToShare(*picture);
  ASSERT_EQ(share->width(), 6);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 6; ++x) {
      // Cell (0, 0) covers x 0 to 1 and y 0 to 1; cell (2, 1) covers x 4 to 5 and y 2 to 3.
      const uint32_t want = x < 2 && y < 2   ? Rgba(200, 10, 10)
                            : x >= 4 && y >= 2 ? Rgba(0, 0, 255, 128)
                                               : kWhite;
      EXPECT_EQ(share->GetPixel32(x, y), want) << x << "," << y;
    }
  }
}

// The whole image against the rules, computed independently: the background,
// a white panel from a fifth in to a fifth in (40 higher at the top), and
// the enlarged picture centred 40 above the middle, blended by its alpha.
TEST_F(SharingTest, TheFramedImageFollowsTheRulesPixelForPixel) {
  // The block is 30 / 3 = 10, so the 3 x 2 picture becomes 30 x 20.
  sharing->shareImageSize = 30;
  const uint32_t frame = Rgba(94, 113, 242);
  const TexturePtr background = Filled(100, 100, frame);
  TexturePtr picture = MakeTexture(3, 2);
  picture->SetPixel32(0, 0, Rgba(255, 0, 0));
  // Black at alpha 128 leaves 255 * 127 / 255 = 127 of the white panel in each color channel.
  picture->SetPixel32(1, 0, Rgba(0, 0, 0, 128));
  picture->SetPixel32(2, 1, Rgba(0, 200, 0));
  const TexturePtr enlarged = sharing->CreateTextureToShare(*picture);
  ASSERT_EQ(enlarged->width(), 30);
  ASSERT_EQ(enlarged->height(), 20);
  const TexturePtr image = sharing->AddWatermark(background, *enlarged);
  ASSERT_EQ(image->width(), 100);
  ASSERT_EQ(image->height(), 100);

  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) {
      uint32_t want = frame;
      // A fifth of 100 is 20, so the panel runs from 20 to 80 across and from 20 to 80 + 40 = 120
      // upward. That is past the top edge at 100, so the panel has to be clipped too.
      if (x >= 20 && x < 80 && y >= 20 && y < 120) want = kWhite;
      // The picture starts at x = (100 - 30) / 2 = 35 and y = (100 - 20) / 2 + 40 = 80, and its
      // last row is the image's last row, 99.
      if (x >= 35 && x < 65 && y >= 80 && y < 100) {
        const int cx = (x - 35) / 10, cy = (y - 80) / 10;
        // Divides by the block of 10 to get back to the cell. Cells not named below are blank, and
        // their white cannot be told from the panel.
        if (cx == 0 && cy == 0) want = Rgba(255, 0, 0);
        // Half-transparent black over white: mid gray, alpha 255 + (128 - 255) / 2.
        else if (cx == 1 && cy == 0) want = Rgba(127, 127, 127, 191);
        else if (cx == 2 && cy == 1) want = Rgba(0, 200, 0);
      }
      ASSERT_EQ(image->GetPixel32(x, y), want) << "pixel " << x << "," << y;
    }
  }
  // The background itself is left as it was.
  EXPECT_EQ(Pixels(*background), Pixels(*Filled(100, 100, frame)));
}

TEST_F(SharingTest, APictureLargerThanTheFrameIsClippedNotWrittenPast) {
  // The offsets are negative: x = (50 - 200) / 2 = -75 and y = -75 + 40 = -35. The picture sticks
  // out on all four sides and still covers the whole frame, so neither background nor panel shows
  // in the result.
  const TexturePtr image = sharing->AddWatermark(Filled(50, 50, Rgba(1, 1, 1)),
                                                 *Filled(200, 200, Rgba(9, 9, 9)));
  ASSERT_EQ(image->width(), 50);
  ASSERT_EQ(image->height(), 50);
  EXPECT_EQ(Pixels(*image), Pixels(*Filled(50, 50, Rgba(9, 9, 9))));
}

TEST_F(SharingTest, ASecretPictureSharesTheSecretImageWhateverItsProgress) {
  PictureInformation secret("");
  secret.isSecret = true;
  // The choice is made by the active picture's flag, not by the texture passed in, which leaves no
  // trace in the file.
  gc->State().ActivePictureInfo = &secret;
  const std::string path = sharing->SaveImageForSharing(Filled(10, 10, Rgba(5, 6, 7)));
  ASSERT_FALSE(path.empty());
  const TexturePtr written = ReadShareFile();
  // The secret image is written as it is, without the white panel or a picture on top.
  EXPECT_EQ(Pixels(*written), Pixels(*sharing->secretImageBackground));
}

TEST_F(SharingTest, EveryShareWritesTheSameFileAndTheLastOneWins) {
  const TexturePtr red = Filled(100, 100, Rgba(255, 0, 0));
  // Differs from the first picture in color and in shape, so anything left over from the first
  // share would show in the comparison.
  const TexturePtr blue = Filled(200, 150, Rgba(0, 0, 255));
  sharing->ShareAndroid(red);
  sharing->ShareAndroid(blue);
  ASSERT_EQ(fakes.share.sharedFiles.size(), 2u);
  EXPECT_EQ(fakes.share.sharedFiles[0], fakes.share.sharedFiles[1]);
  EXPECT_EQ(fakes.share.sharedFiles[0], (data.path() / "images" / "share_image.png").string());

  const TexturePtr written = ReadShareFile();
  // Built with the controller's own methods, so this comparison proves the trip through the file;
  // the fixed pixels below pin the position independently.
  const TexturePtr expected =
      sharing->AddWatermark(sharing->completedImageBackground, *sharing->CreateTextureToShare(*blue));
  ASSERT_EQ(written->width(), 1600);
  ASSERT_EQ(written->height(), 1800);
  EXPECT_EQ(Pixels(*written), Pixels(*expected));
  // The 800 x 600 picture: its corners sit centred, 40 above the middle.
  EXPECT_EQ(written->GetPixel32(400, 640), Rgba(0, 0, 255));
  // The opposite corner: 400 + 800 - 1 = 1199 and 640 + 600 - 1 = 1239. One pixel outside the
  // picture is already the white panel.
  EXPECT_EQ(written->GetPixel32(1199, 1239), Rgba(0, 0, 255));
  EXPECT_EQ(written->GetPixel32(399, 640), kWhite);
  EXPECT_EQ(written->GetPixel32(400, 1240), kWhite);
}

TEST_F(SharingTest, SavingWithoutTheStoragePermissionWritesNothingAndSaysSo) {
  fakes.permissions.Refuse(Permission::Storage);
  // Collects each answer instead of keeping the last, so a callback run twice would be noticed.
  std::vector<bool> answers;
  sharing->SaveImageToPhotos(Filled(20, 20, Rgba(1, 2, 3)), [&](bool ok) { answers.push_back(ok); });
  // The refusal is answered within the call, with no frame run in between, and before the share
  // file is written.
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_FALSE(std::filesystem::exists(sharing->ShareFilePath()));
  EXPECT_TRUE(fakes.share.gallerySaves.empty());

  fakes.permissions.Grant(Permission::Storage);
  sharing->androidGalleryImageName = "My picture";
  sharing->SaveImageToPhotos(Filled(20, 20, Rgba(1, 2, 3)), [&](bool ok) { answers.push_back(ok); });
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
  ASSERT_EQ(fakes.share.gallerySaves.size(), 1u);
  EXPECT_EQ(fakes.share.gallerySaves[0].path, sharing->ShareFilePath());
  EXPECT_EQ(fakes.share.gallerySaves[0].title, "My picture");
  EXPECT_EQ(fakes.share.gallerySaves[0].description, sharing->androidGalleryImageDescription);
}

TEST_F(SharingTest, AShareFileThatCannotBeWrittenIsAFailedSave) {
  // The path is about to become a regular file, so no images folder can be made below it.
  sharing->dataFolder = data.path() / "not_a_folder";
  ASSERT_TRUE(WriteFileAtomic(sharing->dataFolder, "a file where the folder should be"));
  // Starts as true, so a callback that never runs fails the test as well.
  bool answer = true;
  sharing->SaveImageToPhotos(Filled(20, 20, Rgba(1, 2, 3)), [&](bool ok) { answer = ok; });
  EXPECT_FALSE(answer);
  EXPECT_TRUE(fakes.share.gallerySaves.empty());
}

TEST_F(SharingTest, TheTimelapseIsWrittenOffTheFrameAndGoesIntoTheGalleryWithThePermission) {
  PictureInformation picture{std::string("1\ntl\nFalse,0\nFalse,0\n2,1\n0,0\n1,0,0\n")};
  ASSERT_TRUE(picture.LoadPictureFile());
  picture.SetPlayerProgress({{0, 0, 0}, {1, 0, 0}});
  std::vector<bool> answers;
  // Frames until the thread is done (at most half a minute).
  auto finish = [&] {
    // The sleep gives the writing thread time, and the frame lets the controller notice that it
    // has ended. The check after the loop turns running out of turns into a failure.
    for (int i = 0; i < 30000 && sharing->SavingTimelapse(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      t.Frames(1);
    }
    EXPECT_FALSE(sharing->SavingTimelapse());
  };
  fakes.permissions.Refuse(Permission::Storage);
  sharing->SaveTimelapseToPhotos(&picture, [&](bool ok) { answers.push_back(ok); });
  EXPECT_EQ(answers, std::vector<bool>{false});
  // A refusal starts no job, so there is nothing to wait for here.
  EXPECT_FALSE(sharing->SavingTimelapse());
  EXPECT_FALSE(std::filesystem::exists(sharing->TimelapseFilePath()));

  fakes.permissions.Grant(Permission::Storage);
  sharing->SaveTimelapseToPhotos(&picture, [&](bool ok) { answers.push_back(ok); });
  // A second tap while it is written is ignored.
  sharing->SaveTimelapseToPhotos(&picture, [&](bool ok) { answers.push_back(ok); });
  // The record may change while the thread works; the GIF is of the tap's.
  picture.SetPlayerProgress({});
  finish();
  // One true only: the ignored second tap never gets an answer, not even false.
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
  ASSERT_EQ(fakes.share.gallerySaves.size(), 1u);
  EXPECT_EQ(fakes.share.gallerySaves[0].path, sharing->TimelapseFilePath());
  EXPECT_EQ(fakes.share.gallerySaves[0].title, sharing->androidGalleryImageName + " timelapse");
  // The uncolored picture and one frame for each of the two cells.
  int error = 0;
  GifFileType* gif = DGifOpenFileName(sharing->TimelapseFilePath().c_str(), &error);
  ASSERT_NE(gif, nullptr);
  // giflib fills ImageCount while reading the records, so the whole file has to be read before the
  // count means anything.
  EXPECT_EQ(DGifSlurp(gif), GIF_OK);
  EXPECT_EQ(gif->ImageCount, 3);
  DGifCloseFile(gif, &error);

  // An unwritable images folder is a failed save, and nothing reaches the gallery.
  sharing->dataFolder = data.path() / "not_a_folder";
  // The folder is swapped only after finish(), when no job is still writing to the old path.
  ASSERT_TRUE(WriteFileAtomic(sharing->dataFolder, "a file where the folder should be"));
  sharing->SaveTimelapseToPhotos(&picture, [&](bool ok) { answers.push_back(ok); });
  finish();
  EXPECT_EQ(answers.back(), false);
  EXPECT_EQ(fakes.share.gallerySaves.size(), 1u);
}

TEST_F(SharingTest, AControllerGoingAwayWaitsForItsTimelapse) {
  PictureInformation picture{std::string("1\ntl\nFalse,0\nFalse,0\n1,1\n0\n1,0,0\n")};
  ASSERT_TRUE(picture.LoadPictureFile());
  picture.SetPlayerProgress({{0, 0, 0}});
  bool answered = false;
  sharing->SaveTimelapseToPhotos(&picture, [&](bool) { answered = true; });
  // The sharing pointer must not be used after this. The picture and the answered flag are locals
  // that outlive the job.
  sharing->node()->Destroy();
  t.Frames(1);
  // Gone without handing the file on (the thread ended first: a thread
  // left writing into the controller's job would be caught by the sanitizer).
  EXPECT_FALSE(answered);
  EXPECT_TRUE(fakes.share.gallerySaves.empty());
}

TEST_F(SharingTest, TheLevelCompletePopupsButtonsReachTheSharingService) {
  PopupController* popups = t.root()->CreateChild("popups")->AddComponent<PopupController>();
  // The second argument is a null pointer that is never followed; only its type is used, to choose
  // which popup to add.
  auto makePopup = [&](const char* name, auto* type) {
    using T = std::remove_pointer_t<decltype(type)>;
    Node* panel = t.root()->CreateChild(name);
    T* p = panel->AddComponent<T>();
    p->background = panel->CreateChild("backdrop")->AddComponent<Image>();
    p->uiContainer = panel->CreateChild("content");
    // Panels start hidden, so an active one later means that the popup was opened.
    panel->SetActive(false);
    return p;
  };
  auto* permissionsPopup = makePopup("permissions_popup", static_cast<RecordingPopup*>(nullptr));
  popups->popupInfos.push_back({"permissions_popup", permissionsPopup});
  auto* storagePopup = makePopup("permissions_popup_storage", static_cast<RecordingPopup*>(nullptr));
  popups->popupInfos.push_back({"permissions_popup_storage", storagePopup});
  auto* popup = makePopup("level_complete_popup", static_cast<LevelCompletePopup*>(nullptr));
  popup->completedImage = popup->node()->CreateChild("image")->AddComponent<RawImage>();
  popup->completedImage->texture = Filled(10, 10, Rgba(0, 255, 0));
  popup->sharing = sharing;
  t.Frames(1);

  popup->AndroidSharing();
  popup->OnShareOtherButtonClicked();
  // The refused attempt is still recorded, and it does not fall back on the other two ways of
  // sharing: their lists hold one file each afterwards.
  fakes.share.instagramAccepts = false;
  popup->OnInstagramButtonClicked();
  EXPECT_EQ(fakes.share.sharedFiles, std::vector<std::string>{sharing->ShareFilePath()});
  EXPECT_EQ(fakes.share.sharedToOther, std::vector<std::string>{sharing->ShareFilePath()});
  ASSERT_EQ(fakes.share.instagramShares.size(), 1u);
  EXPECT_EQ(fakes.share.instagramShares[0].message, "");

  popup->OnSaveToDevice();
  EXPECT_FALSE(permissionsPopup->node()->activeSelf());
  EXPECT_EQ(fakes.share.gallerySaves.size(), 1u);

  // A refused permission asks for it; a save that fails with it granted
  // says the save failed. Both name the storage.
  fakes.permissions.Refuse(Permission::Storage);
  popup->OnSaveToDevice();
  EXPECT_TRUE(storagePopup->node()->activeSelf());
  EXPECT_FALSE(permissionsPopup->node()->activeSelf());
  ASSERT_EQ(storagePopup->shownWith.size(), 1u);
  // any_cast needs the exact type and throws otherwise, so the popup has to be given a std::string
  // and not a string literal.
  EXPECT_EQ(std::any_cast<std::string>(storagePopup->shownWith[0]), "Storage");
  EXPECT_EQ(fakes.share.gallerySaves.size(), 1u);

  fakes.permissions.Grant(Permission::Storage);
  sharing->dataFolder = data.path() / "not_a_folder";
  ASSERT_TRUE(WriteFileAtomic(sharing->dataFolder, "a file where the folder should be"));
  popup->OnSaveToDevice();
  // The storage popup is still open from the refusal above, so only this panel tells the two cases
  // apart.
  EXPECT_TRUE(permissionsPopup->node()->activeSelf());
  ASSERT_EQ(permissionsPopup->shownWith.size(), 1u);
  EXPECT_EQ(std::any_cast<std::string>(permissionsPopup->shownWith[0]), "Storage");
  EXPECT_EQ(fakes.share.gallerySaves.size(), 1u);
}

}  // namespace
}  // namespace tinto
