// The palette strip on a real scroll view: which swatches it holds, their
// numbers and rings, the selection after taps, rebuilds and flings, and the
// snap to the center marker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/color_list_item.h"
#include "game/color_palette_list.h"
#include "game/game_controller.h"
#include "game/palette_behavior.h"
#include "model/picture_information.h"
#include "model/pref_keys.h"
#include "platform/scene/object_pool.h"
#include "platform/testing/fake_device_services.h"
#include "platform/testing/test_host.h"
#include "platform/ui/button.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/image.h"
#include "platform/ui/mask.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"
#include "tests/support/game_world.h"

namespace tinto {
namespace {

constexpr float kSwatch = 170.0f;
constexpr float kStripHeight = 240.0f;

// One row of cells per color: color c has c + 1 cells. Colors are listed
// as red, green, blue fractions.
std::string PaletteText(const std::vector<Color>& colors) {
  const size_t width = colors.size();
  std::string text = "1\npalette\nFalse,0\nFalse,0\n" + std::to_string(width) + "," +
                     std::to_string(colors.size()) + "\n";
  for (size_t c = 0; c < colors.size(); ++c) {
    for (size_t x = 0; x < width; ++x) {
      text += (x ? "," : "") + std::to_string(x <= c ? int(c) : -1);
    }
    text += "\n";
  }
  for (const Color& c : colors) {
    text += std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "\n";
  }
  return text;
}

std::vector<Color> Grays(int count) {
  std::vector<Color> colors;
  for (int i = 0; i < count; ++i) {
    const float v = 0.1f + 0.5f * float(i) / float(std::max(1, count - 1));
    colors.push_back({v, v * 0.8f, v * 0.6f, 1.0f});
  }
  return colors;
}

class PaletteStripTest : public ::testing::Test {
 protected:
  explicit PaletteStripTest(std::vector<Color> colors = Grays(8))
      : picture(PaletteText(colors)) {
    t.UseDevice(&deviceServices);
    game = AddGameController(t);
    game->State().ActivePictureInfo = &picture;
    // After the controller's first-launch wipe of the preferences.
    t.prefs().SetInt(PrefKeys::Vibration, 1);

    Node* strip = t.root()->CreateChild("color_palette_list");
    strip->rect.Place({0.5f, 0.0f}, {0.0f, 0.0f}, {1080.0f, kStripHeight});
    strip->rect.pivot = {0.5f, 0.0f};
    Node* viewport = strip->CreateChild("viewport");
    viewport->rect.Stretch();
    viewport->AddComponent<Mask>();
    scroll = viewport->AddComponent<ScrollView>();
    scroll->vertical = false;
    content = viewport->CreateChild("content");
    content->rect.anchorMin = {0.0f, 0.0f};
    content->rect.anchorMax = {0.0f, 1.0f};
    content->rect.pivot = {0.0f, 0.5f};
    content->rect.sizeDelta = {1080.0f, 0.0f};
    scroll->content = content;
    // A whole view of room beyond both ends, so only the pinning keeps a
    // fling from carrying the end swatches past the marker.
    GridLayout* grid = content->AddComponent<GridLayout>();
    grid->constraint = GridLayout::Constraint::FixedRowCount;
    grid->constraintCount = 1;
    grid->cellSize = {kSwatch, kSwatch};
    grid->fitWidth = true;
    grid->padding = {1080.0f, 1080.0f, (kStripHeight - kSwatch) / 2, 0.0f};

    marker = strip->CreateChild("center_palette");
    marker->rect.Place({0.5f, 1.0f}, {0.0f, 0.0f}, {40.0f, 28.0f});

    // The swatch as the screen builds it: disc, ring, number, check mark, button.
    Node* swatch = t.root()->CreateChild("color_list_item");
    swatch->rect.sizeDelta = {kSwatch, kSwatch};
    for (const char* name : {"color", "progress", "checkmark"}) {
      Node* child = swatch->CreateChild(name);
      child->rect.Stretch();
      child->AddComponent<Image>()->raycastTarget = false;
    }
    Node* number = swatch->CreateChild("number");
    number->rect.Stretch();
    number->AddComponent<Text>();
    swatch->AddComponent<Image>();
    swatch->AddComponent<Button>();
    swatch->SetActive(false);

    palette = strip->AddComponent<ColorPaletteList>();
    palette->colorListItemTemplate = swatch;
    palette->colorListItemContainer = content;
    palette->text = strip->CreateChild("percent")->AddComponent<Text>();
    palette->img = strip->CreateChild("fill")->AddComponent<Image>();
    snap = viewport->AddComponent<PaletteBehavior>();
    snap->centerPalette = marker;
    snap->mScrollRect = scroll;
    snap->palette = palette;
    game->screenReferences().colorPaletteList = palette;
  }

  // The level set-up's palette steps.
  void Open() {
    palette->Clear();
    palette->SetupPaletteList(picture);
    game->SelectColor(0);
    palette->SetColorSelected(0);
    palette->GetChildPositions();
    // The strip eases its first swatch under the marker.
    t.Step(2.0);
  }

  // Colors every cell of a color in the model.
  void Finish(int colorIndex) {
    CellGrid& progress = picture.Progress();
    for (auto& row : progress) {
      for (int& cell : row) {
        if (cell == colorIndex) {
          cell = -1;
          picture.ColorsLeft()[size_t(colorIndex)] -= 1;
        }
      }
    }
  }

  std::vector<int> StripColors() const {
    std::vector<int> out;
    for (ColorListItem* item : palette->colorListItems) out.push_back(item->colorIndex);
    return out;
  }

  ColorListItem* Item(size_t position) const { return palette->colorListItems.at(position); }
  float MarkerX() const { return marker->worldPosition().x; }
  float OffsetFromMarker(size_t position) const {
    return Item(position)->node()->worldPosition().x - MarkerX();
  }
  int SelectedColor() const {
    const int p = palette->SelectedPosition();
    return p < 0 ? -1 : Item(size_t(p))->colorIndex;
  }

  FakeDeviceServices fakes;
  DeviceServices deviceServices = fakes.services();
  PictureInformation picture;
  TestHost t;
  GameController* game = nullptr;
  ScrollView* scroll = nullptr;
  Node* content = nullptr;
  Node* marker = nullptr;
  ColorPaletteList* palette = nullptr;
  PaletteBehavior* snap = nullptr;
};

TEST_F(PaletteStripTest, HoldsTheUnfinishedColorsWithTheirProgress) {
  // Color 2 has three cells: one colored.
  picture.Progress()[2][0] = -1;
  picture.ColorsLeft()[2] -= 1;
  Finish(1);
  Finish(4);
  Open();
  EXPECT_EQ(StripColors(), (std::vector<int>{0, 2, 3, 5, 6, 7}));
  EXPECT_EQ(Item(1)->colorNumberText->text, "3");
  EXPECT_FLOAT_EQ(Item(1)->progress->fillAmount, 1.0f / 3.0f);
  EXPECT_EQ(Item(1)->colorImage->color, picture.Colors()[2]);
  // The pool made more swatches than its first five when it needed them.
  EXPECT_GE(palette->colorListItemPool->size(), 6u);

  t.Step(0.05);
  // 1 + 2 + 5 of the 36 cells: 22 %.
  EXPECT_EQ(palette->text->text, "22%");
  EXPECT_NEAR(palette->img->fillAmount, 8.0f / 36.0f, 1e-6);
}

TEST_F(PaletteStripTest, AllColorsFinishedLeavesAnEmptyStrip) {
  Open();
  t.Step(0.05);
  for (int c = 0; c < 8; ++c) Finish(c);
  palette->UpdateCompleted();
  EXPECT_TRUE(palette->colorListItems.empty());
  for (const auto& child : content->children()) EXPECT_FALSE(child->activeSelf());
  // The last rebuild shows the picture's own progress, not the last one
  // the ticks showed.
  t.Step(0.1);
  EXPECT_EQ(palette->text->text, "100%");
}

TEST_F(PaletteStripTest, TappingASwatchCentersAndSelectsIt) {
  Open();
  EXPECT_EQ(SelectedColor(), 0);
  EXPECT_NEAR(OffsetFromMarker(0), 0.0f, 0.5f);
  EXPECT_FLOAT_EQ(Item(0)->node()->localScale.x, ColorListItem::kSelectedScale);

  t.Tap(TestHost::CenterOf(Item(2)->node()));
  EXPECT_EQ(SelectedColor(), 2);
  EXPECT_EQ(game->SelectedColorIndex(), 2);
  EXPECT_NEAR(OffsetFromMarker(2), 0.0f, 0.5f);
  EXPECT_FLOAT_EQ(Item(0)->node()->localScale.x, 1.0f);

  // Tapping it again, or selecting it again, keeps it as it is.
  t.Tap(TestHost::CenterOf(Item(2)->node()));
  Item(2)->SetSelected(true);
  t.Frames(30);
  EXPECT_EQ(SelectedColor(), 2);
  EXPECT_FLOAT_EQ(Item(2)->node()->localScale.x, ColorListItem::kSelectedScale);
  EXPECT_NEAR(OffsetFromMarker(2), 0.0f, 0.5f);
}

TEST_F(PaletteStripTest, FinishingTheSelectedColorSelectsTheOneInItsPlace) {
  Open();
  t.Tap(TestHost::CenterOf(Item(3)->node()));
  ASSERT_EQ(SelectedColor(), 3);
  Finish(3);
  palette->UpdateCompleted();
  EXPECT_EQ(StripColors(), (std::vector<int>{0, 1, 2, 4, 5, 6, 7}));
  EXPECT_EQ(SelectedColor(), 4);
  EXPECT_EQ(game->SelectedColorIndex(), 4);
  t.Step(1.0);
  EXPECT_EQ(SelectedColor(), 4);
  EXPECT_NEAR(OffsetFromMarker(3), 0.0f, 0.5f);
}

TEST_F(PaletteStripTest, FinishingTheLastSwatchEndsOnTheOneNearestTheMarker) {
  Open();
  // Off screen for a finger; the swatch's own click does what a tap would.
  Item(7)->OnClick();
  t.Step(1.0);
  ASSERT_EQ(SelectedColor(), 7);
  Finish(7);
  palette->UpdateCompleted();
  // At once the first swatch; once the strip rests, the new last one under the marker.
  EXPECT_EQ(SelectedColor(), 0);
  t.Step(2.0);
  EXPECT_EQ(SelectedColor(), 6);
  EXPECT_EQ(game->SelectedColorIndex(), 6);
  EXPECT_NEAR(OffsetFromMarker(6), 0.0f, 1.0f);
}

TEST_F(PaletteStripTest, AFlingStopsAtEitherEndAndTheSnapSelectsTheEndSwatch) {
  Open();
  fakes.haptics.vibrations.clear();
  struct Case { float dx; size_t end; int color; };
  for (const Case& c : std::vector<Case>{{-900.0f, 7, 7}, {900.0f, 0, 0}}) {
    const Vec2 from{540.0f - c.dx / 2, kStripHeight / 2};
    t.Drag(from, from + Vec2{c.dx, 0.0f}, 0.08);
    ASSERT_GT(std::abs(scroll->velocity.x), 2000.0f) << "not a fling";
    // Free, such a fling would coast some thousands of units further.
    float worst = 0.0f;
    for (int frame = 0; frame < 180; ++frame) {
      t.Frames(1);
      const float past = c.end == 0 ? OffsetFromMarker(0) : -OffsetFromMarker(7);
      worst = std::max(worst, past);
    }
    EXPECT_LT(worst, 150.0f) << c.dx;
    EXPECT_EQ(SelectedColor(), c.color) << c.dx;
    EXPECT_NEAR(OffsetFromMarker(c.end), 0.0f, 1.0f) << c.dx;
  }
  // Each new selection by the snap ticks once, for a millisecond.
  ASSERT_FALSE(fakes.haptics.vibrations.empty());
  for (int ms : fakes.haptics.vibrations) EXPECT_EQ(ms, 1);
  EXPECT_TRUE(game->ColorChosenBySnap());
}

class LightSwatches : public PaletteStripTest {
 protected:
  LightSwatches()
      : PaletteStripTest({Color::White(), {0.98f, 0.98f, 0.98f, 1.0f}, {0.8f, 0.8f, 0.8f, 1.0f},
                          {0.5f, 0.5f, 0.5f, 1.0f}, {1.0f, 1.0f, 0.6f, 1.0f},
                          {0.1f, 0.1f, 0.1f, 1.0f}}) {}
};

// The number takes whichever of black and white has the higher contrast on
// the swatch: the mid gray and the pale yellow too (white on them reads at
// under 4:1), only the near-black gets a white number.
TEST_F(LightSwatches, EachSwatchNumberIsTheMoreReadableOfBlackAndWhite) {
  Open();
  const std::vector<bool> dark = {true, true, true, true, true, false};
  ASSERT_EQ(palette->colorListItems.size(), dark.size());
  for (size_t i = 0; i < dark.size(); ++i) {
    EXPECT_EQ(Item(i)->colorNumberText->color, dark[i] ? Color::Black() : Color::White()) << i;
  }
}

}  // namespace
}  // namespace tinto
