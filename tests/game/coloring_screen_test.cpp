// The coloring screen as the player meets it: the real screen configuration
// on a TestHost, pictures opened through StartLevel, and taps, long presses
// and drags through the real input routing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/screens/builder.h"
#include "content/screens/game_screen.h"
#include "content/screens/level_complete_popup_screen.h"
#include "content/screens/style.h"
#include "content/screens/tinto_scene.h"
#include "game/click_burst.h"
#include "game/color_list_item.h"
#include "game/color_palette_list.h"
#include "game/coloring_theme.h"
#include "game/game_controller.h"
#include "game/picture_scroll_area.h"
#include "game/power_up_button.h"
#include "game/theme_color.h"
#include "menus/level_complete_popup.h"
#include "model/pref_keys.h"
#include "model/texture_controller.h"
#include "platform/audio/synthesizer.h"
#include "platform/audio/virtual_audio_device.h"
#include "platform/scene/node.h"
#include "platform/scene/object_pool.h"
#include "platform/testing/fake_device_services.h"
#include "platform/testing/test_host.h"
#include "platform/ui/alpha_group.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/mask.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/scroll_view.h"
#include "tests/support/coloring_screen_world.h"
#include "platform/ui/text.h"

namespace tinto {
namespace {

constexpr Color kRed{1.0f, 0.0f, 0.0f};
constexpr Color kGreen{0.0f, 1.0f, 0.0f};
constexpr Color kBlue{0.0f, 0.0f, 1.0f};

// A picture file: rows bottom up, palette red, green, blue; number(x, y)
// gives each cell's palette index (-1 blank).
template <typename Number>
std::string PictureText(const std::string& id, int width, int height, Number number) {
  std::string text = "1\n" + id + "\nFalse,0\nFalse,0\n" + std::to_string(width) + "," +
                     std::to_string(height) + "\n";
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      text += std::to_string(number(x, y));
      text += x + 1 < width ? "," : "\n";
    }
  }
  return text + "1,0,0\n0,1,0\n0,0,1\n";
}

// Columns 0-4 red, 5-9 green, the top row's left half blue; the top right
// cell is blank.
std::string Halves(const std::string& id, int side) {
  return PictureText(id, side, side, [side](int x, int y) {
    if (x == side - 1 && y == side - 1) return -1;
    if (y == side - 1 && x < side / 2) return 2;
    return x < side / 2 ? 0 : 1;
  });
}

// One row of cells, one cell per color, with as many grays as asked for.
std::string Row(const std::string& id, int colors) {
  std::string text = "1\n" + id + "\nFalse,0\nFalse,0\n" + std::to_string(colors) + ",1\n";
  for (int x = 0; x < colors; ++x) text += std::to_string(x) + (x + 1 < colors ? "," : "\n");
  for (int c = 0; c < colors; ++c) {
    const std::string v = std::to_string(0.1 + 0.8 * c / colors);
    text += v + "," + v + "," + v + (c + 1 < colors ? "\n" : "");
  }
  return text;
}

class ColoringScreenTest : public ::testing::Test, public ColoringScreenWorld {
 protected:
  ColoringScreenTest()
      : ColoringScreenWorld({TestCategory({Halves("ten", 10), Halves("fifty", 50),
                                           PictureText("one", 1, 1, [](int, int) { return 2; }),
                                           "1\nhuge\nFalse,0\nFalse,0\n100000,100000\n0\n1,0,0\n",
                                           Row("row", 8)})}) {
    t.Frames(1);
  }

  // The screen position of a point given in cells from the picture's lower
  // left corner (cell (x, y) spans x..x+1, y..y+1).
  Vec2 AtCells(float x, float y) const { return gc->ScreenPositionOfCells({x, y}); }
  Vec2 CellCenter(int x, int y) const { return AtCells(float(x) + 0.5f, float(y) + 0.5f); }

  // Selects a color the player's way: a tap on its swatch in the strip.
  void SelectSwatch(int colorIndex) {
    const int position = screen.palette->PositionOfColor(colorIndex);
    ASSERT_GE(position, 0) << "no swatch for color " << colorIndex;
    t.Tap(TestHost::CenterOf(screen.palette->colorListItems[size_t(position)]->node()));
    t.Frames(2);
    ASSERT_EQ(gc->SelectedColorIndex(), colorIndex);
    // The strip ticks when a swatch comes to rest under the marker; only
    // the coloring's own vibrations are counted below.
    fakes.haptics.vibrations.clear();
  }

  Color Pixel(int x, int y) const { return gc->ColoredTexture()->GetPixel(x, y); }
  size_t PaintClicks() const { return audio.PlayedClips("effects").size(); }
  const std::vector<int>& Vibrations() const { return fakes.haptics.vibrations; }
  std::vector<ClickBurst*> PlayingBursts() const {
    return gc->screenReferences().viewPortForAnimation->GetComponentsInChildren<ClickBurst>(
        /*includeInactive=*/false);
  }
  size_t ActiveGridLines() const {
    size_t active = 0;
    for (const auto& line : gc->GridLines()->node()->children()) active += line->activeSelf();
    return active;
  }
};

// ---- opening a picture

TEST_F(ColoringScreenTest, OpeningFitsThePictureOneFrameLaterWithTheQuotedScalesAndZoomRanges) {
  struct Case {
    const char* id;
    int cells;
    float scale;
    float maxZoom;
  };
  // The area is 1080 wide and higher than wide, so the width decides; a small
  // picture is held to cells of 40 units.
  const Case cases[] = {
      {"ten", 10, 1.0f / 3.0f, 3.0f},
      {"fifty", 50, 1030.0f / 6000.0f, 6000.0f / 1030.0f},
      {"one", 1, 1.0f / 3.0f, 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    PictureInformation* picture = FindPicture(*gc, c.id);
    ASSERT_NE(picture, nullptr);
    gc->screenReferences().pictureScrollArea->SetCurrentZoom(2.0f);
    gc->StartLevel(*picture);
    // The fit waits for the end of the frame.
    EXPECT_FLOAT_EQ(gc->screenReferences().pictureScrollArea->CurrentZoom(), 1.0f);
    EXPECT_NE(gc->PictureContent()->rect.sizeDelta, Vec2(120.0f * c.cells, 120.0f * c.cells));
    t.Frames(1);
    EXPECT_FLOAT_EQ(gc->PictureContent()->localScale.x, c.scale);
    EXPECT_FLOAT_EQ(gc->PictureContent()->localScale.y, c.scale);
    EXPECT_NEAR(gc->screenReferences().pictureScrollArea->MaxZoom(), c.maxZoom, 1e-4);
    EXPECT_NEAR(gc->screenReferences().pictureScrollArea->MaxZoom() * c.scale, 1.0f, 1e-5);
    EXPECT_EQ(gc->PictureContent()->rect.sizeDelta, Vec2(120.0f * c.cells, 120.0f * c.cells));
    EXPECT_FLOAT_EQ(gc->screenReferences().pictureScrollArea->CurrentZoom(), 1.0f);
    EXPECT_EQ(ActiveGridLines(), size_t(2 * (c.cells + 1)));
  }
  // Reopening pictures never lists one twice among the played pictures.
  EXPECT_EQ(gc->State().PlayedPictureInfos.size(), 3u);
}

TEST_F(ColoringScreenTest, OnlyTheLatestOfTwoOpeningsInOneFrameFitsTheArea) {
  gc->StartLevel(*FindPicture(*gc, "fifty"));
  gc->StartLevel(*FindPicture(*gc, "ten"));
  t.Frames(1);
  EXPECT_EQ(ActiveGridLines(), 22u);
  EXPECT_FLOAT_EQ(gc->PictureContent()->localScale.x, 1.0f / 3.0f);
  EXPECT_EQ(gc->State().ActivePictureInfo, FindPicture(*gc, "ten"));
}

TEST_F(ColoringScreenTest, AnUnreadablePictureOpensEmptyAndEndsWhatWasShown) {
  Open("ten");
  ASSERT_GT(ActiveGridLines(), 0u);
  // The header's size is refused; nothing may be made or placed by it.
  Open("huge");
  EXPECT_TRUE(gc->GameTextures().empty());
  EXPECT_EQ(gc->ColoredTexture(), nullptr);
  EXPECT_EQ(ActiveGridLines(), 0u);
  EXPECT_LT(gc->GridLinesMade(), 100u);
}

TEST_F(ColoringScreenTest, GridLinesSitCenteredOnEveryCellBorder) {
  Open("one");
  std::vector<Node*> vertical, horizontal;
  for (const auto& line : gc->GridLines()->node()->children()) {
    if (!line->activeSelf()) continue;
    (line->rect.anchorMax.y == 1.0f ? vertical : horizontal).push_back(line.get());
  }
  ASSERT_EQ(vertical.size(), 2u);
  ASSERT_EQ(horizontal.size(), 2u);
  EXPECT_EQ(vertical[1]->rect.anchoredPosition, Vec2(117.0f, 0.0f));
  EXPECT_EQ(vertical[1]->rect.size(), Vec2(6.0f, 120.0f));
  EXPECT_EQ(horizontal[0]->rect.anchoredPosition, Vec2(0.0f, -3.0f));
  EXPECT_EQ(horizontal[0]->rect.size(), Vec2(120.0f, 6.0f));
}

TEST_F(ColoringScreenTest, ClearReturnsEveryGridLineAndDestroysThePicturesTextures) {
  Open("fifty");
  const std::vector<TexturePtr> textures = gc->GameTextures();
  const size_t poolSize = gc->GridLinesMade();
  ASSERT_EQ(ActiveGridLines(), 102u);

  gc->Clear();
  EXPECT_EQ(ActiveGridLines(), 0u);
  EXPECT_FLOAT_EQ(gc->GridLines()->alpha, 0.0f);
  EXPECT_TRUE(gc->GameTextures().empty());
  for (const TexturePtr& texture : textures) {
    if (texture) {
      EXPECT_TRUE(texture->destroyed());
    }
  }
  // The next picture takes its lines from the pool instead of making new ones.
  Open("ten");
  EXPECT_EQ(gc->GridLinesMade(), poolSize);
}

// Opening costs the same whatever the palette's size: an overlay is built
// when its color is first selected, and only the last few stay.
TEST_F(ColoringScreenTest, SelectionOverlaysAreBuiltWhenSelectedAndOnlyTheRecentOnesKept) {
  Open("row");
  auto built = [this] {
    std::vector<int> colors;
    for (size_t c = 0; c + 3 < gc->GameTextures().size(); ++c) {
      if (gc->GameTextures()[c + 3]) colors.push_back(int(c));
    }
    return colors;
  };
  ASSERT_EQ(gc->GameTextures().size(), 3u + 8u);
  EXPECT_EQ(built(), std::vector<int>{0});
  // A swatch's tap, wherever the swatch is: the strip jumps it under the marker.
  auto select = [this](int color) {
    screen.palette->colorListItems[size_t(screen.palette->PositionOfColor(color))]->OnClick();
    t.Frames(2);
  };
  std::vector<TexturePtr> shown;
  for (int color : {3, 1, 5, 6, 7}) {
    select(color);
    ASSERT_EQ(gc->SelectedColorIndex(), color);
    shown.push_back(gc->ShownSelection());
    ASSERT_NE(shown.back(), nullptr);
    // The film darkens exactly the cells of the selected color.
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(shown.back()->GetPixel(x, 0).a > 0.0f, x == color) << color << " at " << x;
    }
  }
  EXPECT_EQ(built(), (std::vector<int>{1, 5, 6, 7}));
  EXPECT_TRUE(shown[0]->destroyed());
  EXPECT_FALSE(shown[1]->destroyed());
  // Back to an older color: its overlay is built again, the same film.
  select(3);
  EXPECT_TRUE(gc->ShownSelection()->GetPixel(3, 0).a > 0.0f);
  EXPECT_EQ(built(), (std::vector<int>{3, 5, 6, 7}));
}

TEST_F(ColoringScreenTest, BlankCellsAreMaskedAndAPictureWithoutThemIsNot) {
  Open("ten");
  EXPECT_TRUE(gc->PictureMask()->enabled());
  EXPECT_EQ(gc->PictureMask()->texture, gc->MaskTexture());
  Open("one");
  EXPECT_FALSE(gc->PictureMask()->enabled());
  EXPECT_EQ(gc->MaskTexture(), nullptr);
}

TEST_F(ColoringScreenTest, RestartReopensThePictureBlankAndDeletingProgressOnlyClearsTheModel) {
  PictureInformation& picture = Open("ten");
  t.Tap(CellCenter(0, 0));
  ASSERT_EQ(picture.PlayerProgress().size(), 1u);

  gc->RestartPicture();
  t.Frames(1);
  EXPECT_FLOAT_EQ(picture.ProgressPercentage(), 0.0f);
  EXPECT_EQ(Pixel(0, 0).a, 0.0f);
  EXPECT_EQ(gc->State().ActivePictureInfo, &picture);

  t.Tap(CellCenter(1, 0));
  const TexturePtr colored = gc->ColoredTexture();
  gc->DeleteLevelProgress(picture);
  EXPECT_TRUE(picture.PlayerProgress().empty());
  EXPECT_GT(colored->GetPixel(1, 0).a, 0.0f);  // the screen is left as it is
  EXPECT_TRUE(gc->State().dirty());
}

// ---- taps

TEST_F(ColoringScreenTest, TapWithTheRightColorColorsTheCellOnce) {
  PictureInformation& picture = Open("ten");
  ASSERT_EQ(gc->SelectedColorIndex(), 0);
  const int redLeft = picture.ColorsLeft()[0];
  t.Tap(CellCenter(2, 3));

  EXPECT_EQ(Pixel(2, 3), kRed);
  EXPECT_EQ(picture.Progress()[3][2], -1);
  EXPECT_EQ(picture.ColorsLeft()[0], redLeft - 1);
  EXPECT_GT(picture.ProgressPercentage(), 0.0f);
  ASSERT_EQ(picture.PlayerProgress().size(), 1u);
  EXPECT_EQ(picture.PlayerProgress()[0], (ColoredCell{2, 3, 0}));
  EXPECT_EQ(audio.PlayedClips("effects"),
            std::vector<std::string>{Synthesizer::PaintClick()->name()});
  EXPECT_TRUE(Vibrations().empty());
  EXPECT_TRUE(gc->State().dirty());
  // The click burst shows at the cell in the cell's color and goes once it
  // has played.
  const std::vector<ClickBurst*> bursts = PlayingBursts();
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_EQ(bursts[0]->color(), kRed);
  EXPECT_GT(bursts[0]->node()->GetComponentInChildren<Image>()->color.a, 0.0f);
  const Vec2 at = bursts[0]->node()->worldPosition().xy();
  EXPECT_NEAR(at.x, CellCenter(2, 3).x, 0.01f);
  EXPECT_NEAR(at.y, CellCenter(2, 3).y, 0.01f);
  t.Step(1.0);
  EXPECT_TRUE(PlayingBursts().empty());

  t.Tap(CellCenter(2, 3));
  EXPECT_EQ(picture.PlayerProgress().size(), 1u);
  EXPECT_EQ(picture.ColorsLeft()[0], redLeft - 1);
  EXPECT_EQ(PaintClicks(), 1u);
}

TEST_F(ColoringScreenTest, TapWithAWrongColorOnlyShowsItFaintlyAndOnlyOnce) {
  PictureInformation& picture = Open("ten");
  SelectSwatch(1);  // green on a red cell
  t.Tap(CellCenter(0, 0));

  EXPECT_EQ(Pixel(0, 0).g, 1.0f);
  EXPECT_NEAR(Pixel(0, 0).a, 0.3f, 0.01f);
  EXPECT_EQ(picture.Progress()[0][0], 0);
  EXPECT_FLOAT_EQ(picture.ProgressPercentage(), 0.0f);
  EXPECT_TRUE(picture.PlayerProgress().empty());
  EXPECT_EQ(Vibrations(), std::vector<int>{1});
  EXPECT_EQ(PaintClicks(), 0u);

  // A second wrong color changes nothing, and does not vibrate again.
  SelectSwatch(2);
  t.Tap(CellCenter(0, 0));
  EXPECT_EQ(Pixel(0, 0).g, 1.0f);
  EXPECT_EQ(Pixel(0, 0).b, 0.0f);
  EXPECT_TRUE(Vibrations().empty());

  // The right color still colors it.
  SelectSwatch(0);
  t.Tap(CellCenter(0, 0));
  EXPECT_EQ(Pixel(0, 0), kRed);
  EXPECT_EQ(picture.PlayerProgress().size(), 1u);
}

TEST_F(ColoringScreenTest, SoundAndVibrationFollowTheirSettings) {
  Open("ten");
  t.prefs().SetInt(PrefKeys::SoundEffects, 1);
  t.prefs().SetInt(PrefKeys::Vibration, 0);
  t.Tap(CellCenter(0, 0));
  SelectSwatch(0);
  t.Tap(CellCenter(9, 0));  // a green cell
  EXPECT_EQ(Pixel(0, 0), kRed);
  EXPECT_GT(Pixel(9, 0).a, 0.0f);
  EXPECT_EQ(PaintClicks(), 0u);
  EXPECT_TRUE(Vibrations().empty());
}

TEST_F(ColoringScreenTest, TapsOnTheBordersBelongToTheEdgeCellsAndJustOutsideDoNothing) {
  // Cells of 60 units at zoom 1 keep the borders on whole screen units.
  gc->tuning().maxStartingCellSize = 60.0f;
  PictureInformation& picture = Open("ten");
  ASSERT_FLOAT_EQ(gc->PictureContent()->localScale.x, 0.5f);
  struct Case {
    const char* name;
    Vec2 cells;  // where, in cells from the lower left corner
    int x, y;    // the cell colored, or -1
  };
  const Case cases[] = {
      {"right border", {10.0f, 4.5f}, 9, 4},
      {"top border", {7.5f, 10.0f}, 7, 9},
      {"lower left corner", {0.0f, 0.0f}, -1, -1},  // red: not the selected green
      {"just right of it", {10.0f + 1.0f / 60.0f, 5.5f}, -1, -1},
      {"just above it", {6.5f, 10.0f + 1.0f / 60.0f}, -1, -1},
      {"blank cell", {9.5f, 9.5f}, -1, -1},
  };
  SelectSwatch(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = picture.PlayerProgress().size();
    t.Tap(AtCells(c.cells.x, c.cells.y));
    if (c.x < 0) {
      EXPECT_EQ(picture.PlayerProgress().size(), before);
    } else {
      ASSERT_EQ(picture.PlayerProgress().size(), before + 1);
      EXPECT_EQ(picture.PlayerProgress().back(), (ColoredCell{c.x, c.y, 1}));
    }
  }
  // The corner tap marked red wrongly; nothing else got any color.
  EXPECT_NEAR(Pixel(0, 0).a, 0.3f, 0.01f);
  EXPECT_EQ(Vibrations().size(), 1u);
}

TEST_F(ColoringScreenTest, TapsFindTheirCellThroughZoomAndPan) {
  PictureInformation& picture = Open("fifty");
  gc->screenReferences().pictureScrollArea->SetCurrentZoom(3.0f);
  gc->screenReferences().pictureScrollArea->content->rect.anchoredPosition = {400.0f, -250.0f};
  t.Frames(1);
  t.Tap(CellCenter(20, 30));
  ASSERT_EQ(picture.PlayerProgress().size(), 1u);
  EXPECT_EQ(picture.PlayerProgress()[0], (ColoredCell{20, 30, 0}));
}

// ---- drags

TEST_F(ColoringScreenTest, LongPressBecomesADragThatColorsUnderTheFingerAndLiftsWithoutAClick) {
  PictureInformation& picture = Open("ten");
  t.Press(CellCenter(3, 5));
  t.Step(0.9);
  EXPECT_TRUE(picture.PlayerProgress().empty());  // still a press
  t.Step(0.2);
  ASSERT_EQ(picture.PlayerProgress().size(), 1u);
  EXPECT_EQ(Pixel(3, 5), kRed);
  EXPECT_EQ(Vibrations(), std::vector<int>{1});  // the drag starting

  // Held still: every tick colors under the finger again, which adds nothing.
  t.Step(0.2);
  EXPECT_EQ(picture.PlayerProgress().size(), 1u);

  // Each reported position is colored: right cells colored, wrong ones marked.
  t.Move(CellCenter(4, 5));
  t.Frames(1);
  EXPECT_EQ(Pixel(4, 5), kRed);
  t.Move(CellCenter(5, 5));  // green
  t.Frames(1);
  EXPECT_NEAR(Pixel(5, 5).a, 0.3f, 0.01f);
  t.Move(CellCenter(4, 6));
  t.Release(CellCenter(4, 6));
  t.Frames(2);

  const std::vector<ColoredCell> expected{{3, 5, 0}, {4, 5, 0}, {4, 6, 0}};
  EXPECT_EQ(picture.PlayerProgress(), expected);
  EXPECT_EQ(gc->screenReferences().pictureScrollArea->state(), PictureScrollArea::State::None);
  EXPECT_EQ(Vibrations().size(), 2u);  // drag start, one wrong cell
}

TEST_F(ColoringScreenTest, APanMovesThePictureAndColorsNothing) {
  PictureInformation& picture = Open("fifty");
  gc->screenReferences().pictureScrollArea->SetCurrentZoom(3.0f);
  t.Frames(1);
  t.Drag(CellCenter(20, 20), CellCenter(25, 20), 0.2);
  t.Frames(1);
  EXPECT_TRUE(picture.PlayerProgress().empty());
  EXPECT_NE(gc->screenReferences().pictureScrollArea->content->rect.anchoredPosition, Vec2(0.0f, 0.0f));
}

TEST_F(ColoringScreenTest, OneSpreadOfTwoFingersAcrossThePictureZoomsMostOfTheWayIn) {
  Open("fifty");
  PictureScrollArea* area = gc->screenReferences().pictureScrollArea;
  const float maxZoom = area->MaxZoom();
  ASSERT_GT(maxZoom, 5.0f);
  // From two fingers close together to the picture's edges: the picture
  // grows about as much as the gap between the fingers did.
  t.Pinch(TestHost::CenterOf(area->node()), 100.0f, 1000.0f, 0.3);
  t.Frames(1);
  EXPECT_GT(area->CurrentZoom(), 4.0f);
  EXPECT_LE(area->CurrentZoom(), maxZoom);
  // The second spread reaches the largest cells and stops there.
  t.Pinch(TestHost::CenterOf(area->node()), 100.0f, 1000.0f, 0.3);
  t.Frames(1);
  EXPECT_FLOAT_EQ(area->CurrentZoom(), maxZoom);
}

// ---- secret pictures and the finished state

TEST_F(ColoringScreenTest, ASecretPictureShowsItsBadgeAndFliesToTheLargestZoom) {
  PictureInformation* picture = FindPicture(*gc, "ten");
  picture->isSecret = true;
  gc->StartLevel(*picture);
  t.Frames(1);
  EXPECT_TRUE(gc->screenReferences().secretBadge->activeSelf());
  EXPECT_TRUE(gc->SecretOpen());
  t.Step(0.45);
  EXPECT_FLOAT_EQ(gc->screenReferences().pictureScrollArea->CurrentZoom(), 1.0f);
  t.Step(0.6);
  EXPECT_NEAR(gc->screenReferences().pictureScrollArea->CurrentZoom(),
              gc->screenReferences().pictureScrollArea->MaxZoom(), 1e-4);

  Open("one");
  EXPECT_FALSE(gc->screenReferences().secretBadge->activeSelf());
}

TEST_F(ColoringScreenTest, AFinishedPictureShowsTheShareButton) {
  PictureInformation& picture = Open("one");
  gc->screenReferences().shareButton->SetActive(false);
  t.Tap(CellCenter(0, 0));
  SelectSwatch(2);
  t.Tap(CellCenter(0, 0));
  ASSERT_FLOAT_EQ(picture.ProgressPercentage(), 1.0f);
  Open("one");
  EXPECT_TRUE(gc->screenReferences().shareButton->activeSelf());
}

// ---- palette strip

// A slow swipe of the strip must end in a selection as quickly as a fling
// does: the strip comes to rest, the swatch nearest the marker snaps under
// it and becomes the color that paints.
TEST_F(ColoringScreenTest, ASlowSwipeOfTheStripRestsSnapsAndSelectsWithinAFractionOfASecond) {
  Open("row");
  t.Step(1.0);
  ASSERT_EQ(gc->SelectedColorIndex(), 0);
  const float y = TestHost::CenterOf(screen.palette->colorListItems[0]->node()).y;
  t.Drag({900.0f, y}, {520.0f, y}, 0.4);
  ASSERT_GT(std::abs(screen.paletteScroll->velocity.x), 300.0f) << "not released moving";
  t.Step(0.6);
  EXPECT_EQ(screen.paletteScroll->velocity, Vec2{});
  const int position = screen.palette->SelectedPosition();
  ASSERT_GE(position, 0);
  const Node* swatch = screen.palette->colorListItems[size_t(position)]->node();
  EXPECT_GT(gc->SelectedColorIndex(), 0) << "the swipe changed nothing";
  EXPECT_EQ(gc->SelectedColorIndex(), screen.palette->colorListItems[size_t(position)]->colorIndex);
  t.Step(0.5);
  EXPECT_NEAR(swatch->worldPosition().x, screen.centerPalette->worldPosition().x, 2.0f);
  EXPECT_EQ(screen.palette->SelectedPosition(), position);
  // The color under the marker is the one a tap paints with.
  const int chosen = gc->SelectedColorIndex();
  t.Tap(CellCenter(chosen, 0));
  EXPECT_EQ(Pixel(chosen, 0).a, 1.0f);
}

// ---- the tutorial's hooks

TEST_F(ColoringScreenTest, TheTutorialHooksAreCalledWhereTheirRulesSayAndNotOtherwise) {
  PictureInformation& picture = Open("ten");
  bool blocked = true;
  std::vector<float> stored;
  gc->progressionReferences().tutorialBlocksColoring = [&] { return blocked; };
  gc->progressionReferences().tutorialStoresProgress = [&](float percent) { stored.push_back(percent); };
  t.Tap(CellCenter(0, 0));
  EXPECT_EQ(Pixel(0, 0).a, 0.0f) << "a tap colored while the tutorial holds coloring";
  blocked = false;
  t.Tap(CellCenter(0, 0));
  EXPECT_EQ(Pixel(0, 0).a, 1.0f);
  t.LongPress(CellCenter(1, 0), 1.3);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_FLOAT_EQ(stored[0], picture.ProgressPercentage() * 100.0f);
}

// ---- finished pictures and the last power-up

// A picture that opens finished says so in the top bar instead of showing
// the percentage of whatever was open before.
TEST_F(ColoringScreenTest, AFinishedPictureOpensWithTheFinishedMarkAndItsRealProgress) {
  PictureInformation& one = Open("one");
  SelectSwatch(2);
  t.Tap(CellCenter(0, 0));
  ASSERT_TRUE(one.Completed());
  // The strip emptied by the last color shows the whole picture done, and
  // the disc behind the marker goes with the last swatch.
  EXPECT_EQ(screen.progressText->text, "100%");
  EXPECT_FALSE(screen.theme->refs.paletteNotch->node()->activeSelf());

  Open("ten");
  EXPECT_TRUE(gc->screenReferences().progress->activeSelf());
  EXPECT_FALSE(gc->screenReferences().completed->activeSelf());
  EXPECT_TRUE(screen.theme->refs.paletteNotch->node()->activeSelf());
  EXPECT_EQ(screen.progressText->text, "0%");
  screen.theme->OnThemeButtonClick();  // dark
  Open("one");
  EXPECT_FALSE(gc->screenReferences().progress->activeSelf());
  EXPECT_FALSE(gc->screenReferences().completed->activeSelf());
  EXPECT_TRUE(gc->screenReferences().completed_dark->activeSelf());
  EXPECT_EQ(screen.progressText->text, "100%");
}

// A finished secret picture is no longer secret; played again, it must not
// keep the cover it had when it was finished.
TEST_F(ColoringScreenTest, AFinishedSecretPicturePlayedAgainShowsNoCover) {
  PictureInformation& picture = *FindPicture(*gc, "ten");
  picture.isSecret = true;
  gc->StartLevel(picture);
  t.Step(1.2);  // the secret zoom flies all the way in, the cover fades
  ASSERT_LT(screen.theme->refs.secretPicture->color.a, 0.5f);
  ASSERT_GT(screen.theme->refs.secretPicture->color.a, 0.0f);
  FinishOpenPicture(*gc);
  t.Step(2.0);
  ASSERT_FALSE(picture.isSecret);
  gc->RestartPicture();  // "Play again"
  for (int tick = 0; tick < 20; ++tick) {
    t.Frames(3);
    EXPECT_EQ(screen.theme->refs.secretPicture->color.a, 0.0f);
    EXPECT_FALSE(gc->screenReferences().secretBadge->activeSelf());
  }
}

// The last bomb: the palette's rebuild after the bomb selects a color, and
// selecting a color deselects every power-up, so the button goes back at
// once (the player sees it unselected, with "+" for no stock).
TEST_F(ColoringScreenTest, TheLastBombsButtonGoesBackAtOnceWhenThePaletteReselects) {
  Open("fifty");
  gc->State().bombCount = 1;
  screen.bomb.powerUp->SetQuantity(1);
  t.Tap(TestHost::CenterOf(screen.bomb.node));
  ASSERT_EQ(gc->powerUps().Selected(), PowerUp::Bomb);
  ASSERT_TRUE(screen.bomb.powerUp->selected());
  t.Tap(CellCenter(10, 10));
  EXPECT_EQ(gc->State().bombCount, 0);
  EXPECT_EQ(screen.bomb.quantity->text, "+");
  EXPECT_EQ(gc->powerUps().Selected(), PowerUp::None);
  EXPECT_FALSE(screen.bomb.powerUp->selected());
  EXPECT_FLOAT_EQ(screen.bomb.node->localScale.x, 1.0f);
  EXPECT_EQ(Pixel(10, 10).a, 1.0f);
  // With none left, choosing the bomb again leaves it unchosen.
  t.Frames(2);
  t.Tap(TestHost::CenterOf(screen.bomb.node));
  EXPECT_EQ(gc->powerUps().Selected(), PowerUp::None);
  EXPECT_FALSE(screen.bomb.powerUp->selected());
}

// ---- the mouse wheel and the keyboard

TEST_F(ColoringScreenTest, TheWheelZoomsAroundThePointerAndKeysZoomAndPan) {
  Open("fifty");
  PictureScrollArea* area = gc->screenReferences().pictureScrollArea;
  const Vec2 pointer = CellCenter(12, 30);
  t.Scroll(pointer, {0.0f, -240.0f});  // two notches away from the player
  t.Frames(1);
  EXPECT_NEAR(area->CurrentZoom(), 1.15f * 1.15f, 1e-4f);
  // The cell under the pointer stays under it.
  EXPECT_NEAR(CellCenter(12, 30).x, pointer.x, 0.05f);
  EXPECT_NEAR(CellCenter(12, 30).y, pointer.y, 0.05f);
  t.Scroll(pointer, {0.0f, 120.0f});
  t.Frames(1);
  EXPECT_NEAR(area->CurrentZoom(), 1.15f, 1e-4f);

  t.Key("ZoomIn");
  t.Frames(1);
  EXPECT_NEAR(area->CurrentZoom(), 1.15f * 1.15f, 1e-4f);
  const Vec2 before = area->content->rect.anchoredPosition;
  t.Key("Left");
  t.Frames(1);
  EXPECT_NEAR(area->content->rect.anchoredPosition.x, before.x + 120.0f, 1e-3f);
  t.Key("ZoomReset");
  t.Frames(1);
  EXPECT_NEAR(area->CurrentZoom(), 1.0f, 1e-4f);
  EXPECT_NEAR(area->content->rect.anchoredPosition.x, 0.0f, 1e-3f);
  EXPECT_NEAR(area->content->rect.anchoredPosition.y, 0.0f, 1e-3f);
  // Never past the limits, however long the wheel turns.
  for (int i = 0; i < 200; ++i) t.Scroll(pointer, {0.0f, -120.0f});
  t.Frames(1);
  EXPECT_FLOAT_EQ(area->CurrentZoom(), area->MaxZoom());
}

TEST_F(ColoringScreenTest, KeysPickTheNextAndPreviousColorAndThePowerUpsAsTapsWould) {
  Open("ten");
  t.Frames(2);
  ASSERT_EQ(gc->SelectedColorIndex(), 0);
  t.Key("NextColor");
  t.Frames(2);
  EXPECT_EQ(gc->SelectedColorIndex(), 1);
  t.Key("PreviousColor");
  t.Key("PreviousColor");  // past the first: the last
  t.Frames(2);
  EXPECT_EQ(gc->SelectedColorIndex(), 2);

  gc->State().bombCount = 1;
  screen.bomb.powerUp->SetQuantity(1);
  t.Key("Bomb");
  t.Frames(1);
  EXPECT_EQ(gc->powerUps().Selected(), PowerUp::Bomb);
  EXPECT_TRUE(screen.bomb.powerUp->selected());
  // A popup over the screen stops the keys as it stops taps.
  Node* cover = t.root()->CreateChild("cover");
  cover->rect.anchorMin = {0, 0};
  cover->rect.anchorMax = {1, 1};
  cover->AddComponent<Image>()->raycastTarget = true;
  t.Frames(1);
  t.Key("NextColor");
  t.Key("ZoomIn");
  t.Frames(2);
  EXPECT_EQ(gc->SelectedColorIndex(), 2);
  EXPECT_FLOAT_EQ(gc->screenReferences().pictureScrollArea->CurrentZoom(), 1.0f);
}

// ---- looks

TEST_F(ColoringScreenTest, TheCongratulationHeadingStaysAboveThePopupCard) {
  ScreenBuilder ui(t.host, "");
  const LevelCompletePopupScreen popup = BuildLevelCompletePopup(ui, t.root(), *gc, *screen.completion);
  t.Frames(1);
  const Rect heading = screen.randomText->node()->rect.WorldRect();
  const Rect card = popup.popup->uiContainer->rect.WorldRect();
  EXPECT_GE(heading.yMin(), card.yMax());
}

// A selected power-up grows; its count badge must not run into the hint
// above the row. A cost of 1 per use is not shown at all.
TEST_F(ColoringScreenTest, ASelectedPowerUpsBadgeKeepsClearOfTheHintAndNoCostOfOneIsShown) {
  Open("ten");
  t.Tap(TestHost::CenterOf(screen.bomb.node));
  ASSERT_TRUE(screen.bomb.powerUp->selected());
  t.Frames(1);
  const Rect hint = gc->screenReferences().text->rect.WorldRect();
  for (const GameScreen::PowerUpButtonNodes* button : {&screen.bomb, &screen.wand, &screen.zoom}) {
    const Rect badge = button->quantity->node()->parent()->rect.WorldRect();
    EXPECT_LT(badge.yMax(), hint.yMin());
    EXPECT_EQ(button->costText, nullptr);
    EXPECT_EQ(button->node->Find("cost"), nullptr);
  }
}

// ---- theme

// The completion card and its texts take the dark look too.
TEST_F(ColoringScreenTest, TheCompletionCardFollowsTheTheme) {
  const std::vector<ThemeColor*> themed =
      screen.wellDone->GetComponentsInChildren<ThemeColor>(/*includeInactive=*/true);
  ASSERT_GE(themed.size(), 3u);
  Image* plate = screen.wellDone->Find("plate")->GetComponent<Image>();
  const Color light = plate->color;
  screen.theme->OnThemeButtonClick();
  EXPECT_EQ(plate->color, style::kDarkSurface);
  EXPECT_EQ(screen.randomText->color, style::kDarkIcon);
  for (ThemeColor* c : themed) EXPECT_EQ(c->graphic->color, c->dark);
  screen.theme->OnThemeButtonClick();
  EXPECT_EQ(plate->color, light);
  for (ThemeColor* c : themed) EXPECT_EQ(c->graphic->color, c->light);
}

TEST_F(ColoringScreenTest, ThemeTogglesToTheDarkColumnAndTwiceBackToLight) {
  struct Look {
    std::vector<Color> colors;
    std::vector<std::shared_ptr<Sprite>> sprites;
  };
  auto look = [this] {
    Look l;
    for (Image* image :
         {screen.theme->refs.background, screen.theme->refs.colorPaletteListImage, screen.theme->refs.downImage,
          screen.theme->refs.paletteNotch, screen.theme->refs.topMenuBackground, screen.theme->refs.paletteImage,
          screen.theme->refs.wand_circle, screen.theme->refs.bomb_circle, screen.theme->refs.zoom_circle,
          screen.theme->refs.secretBack}) {
      l.colors.push_back(image->color);
    }
    for (Image* image : {screen.theme->refs.upButton, screen.theme->refs.themeButton, screen.theme->refs.musicButton,
                         screen.theme->refs.progressTrack, screen.theme->refs.secretPicture}) {
      l.sprites.push_back(image->sprite);
    }
    return l;
  };
  const Look light = look();
  ASSERT_TRUE(screen.theme->light());

  t.Tap(TestHost::CenterOf(screen.themeButton->node()));
  EXPECT_FALSE(screen.theme->light());
  const Color dark = Color::RGBA8(29, 26, 26);
  const Color surface = Color::RGBA8(87, 87, 87);
  const Look now = look();
  EXPECT_EQ(now.colors, (std::vector<Color>{dark, surface, dark, dark, dark, surface, surface,
                                            surface, surface, dark}));
  EXPECT_EQ(now.sprites,
            (std::vector<std::shared_ptr<Sprite>>{
                screen.theme->refs.back_dark, screen.theme->refs.forDark, screen.theme->refs.music_dark,
                screen.theme->refs.progress_dark, screen.theme->refs.secret_dark}));

  t.Tap(TestHost::CenterOf(screen.themeButton->node()));
  EXPECT_TRUE(screen.theme->light());
  const Look back = look();
  EXPECT_EQ(back.colors, light.colors);
  EXPECT_EQ(back.sprites, light.sprites);
  EXPECT_EQ(light.colors[0], Color::White());
  EXPECT_EQ(light.colors[1], Color::RGBA8(240, 239, 253));
}

TEST_F(ColoringScreenTest, ThemeSwapsAShownFinishedMarkAndShowsNoneWhenNoneIsShown) {
  screen.theme->OnThemeButtonClick();
  EXPECT_FALSE(gc->screenReferences().completed->activeSelf());
  EXPECT_FALSE(gc->screenReferences().completed_dark->activeSelf());
  screen.theme->OnThemeButtonClick();

  gc->screenReferences().completed->SetActive(true);
  screen.theme->OnThemeButtonClick();
  EXPECT_FALSE(gc->screenReferences().completed->activeSelf());
  EXPECT_TRUE(gc->screenReferences().completed_dark->activeSelf());
  screen.theme->OnThemeButtonClick();
  EXPECT_TRUE(gc->screenReferences().completed->activeSelf());
  EXPECT_FALSE(gc->screenReferences().completed_dark->activeSelf());
}

}  // namespace
}  // namespace tinto
