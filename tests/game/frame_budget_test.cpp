// The coloring screen's frame budget on the real screen configuration: once
// warm, a frame allocates nothing while the picture sits still, pans, pinches
// or runs its zoom animation, and a coloring stroke allocates only when the
// replay record outgrows its storage. No texture is applied more than once
// in a frame, and one that nothing changed is not applied at all, so the
// renderer never uploads a picture layer for nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "content/screens/builder.h"
#include "content/screens/game_screen.h"
#include "content/screens/tinto_scene.h"
#include "game/color_numbers_text.h"
#include "game/game_controller.h"
#include "game/picture_scroll_area.h"
#include "model/texture_controller.h"
#include "platform/scene/node.h"
#include "platform/testing/allocation_counter.h"
#include "platform/testing/test_host.h"
#include "platform/ui/image.h"
#include "platform/ui/mask.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"
#include "tests/game/color_numbers_fixture.h"
#include "tests/support/game_world.h"

namespace tinto {
namespace {

// Every name gives the digit font, so the numbers and every label of the
// screen are laid out as they would be with the real one.
class DigitFontLibrary : public FontLibrary {
 public:
  Font* Get(std::string_view) override { return &font; }
  testing::DigitFont font;
};

// What the renderer would see of a frame: every active text's geometry is
// asked for (so a label laid out again shows up), and every texture drawn is
// checked for how far its version moved since the previous frame.
class FrameWatcher {
 public:
  FrameWatcher() { seen_.reserve(kMaxTextures); }

  void Draw(Node& root) {
    changedThisFrame_ = 0;
    Visit(root);
    maxChangedPerFrame_ = std::max(maxChangedPerFrame_, changedThisFrame_);
  }

  void Reset() {
    maxChangedPerFrame_ = 0;
    maxStepsPerFrame_ = 0;
    changedTextures_ = 0;
  }

  // The most textures whose pixels changed in one frame, since Reset.
  int maxChangedPerFrame() const { return maxChangedPerFrame_; }
  // The most Apply calls one texture got between two frames, since Reset.
  uint64_t maxStepsPerFrame() const { return maxStepsPerFrame_; }
  long changedTextures() const { return changedTextures_; }
  bool overflowed() const { return overflowed_; }

 private:
  static constexpr size_t kMaxTextures = 512;
  struct Seen {
    const Texture* texture;
    uint64_t version;
  };

  void Visit(Node& node) {
    if (!node.activeSelf()) return;
    for (const auto& component : node.components()) {
      if (!component->enabled()) continue;
      if (auto* raw = dynamic_cast<RawImage*>(component.get())) {
        Look(raw->texture.get());
      } else if (auto* image = dynamic_cast<Image*>(component.get())) {
        if (image->sprite) Look(image->sprite->texture.get());
      } else if (auto* mask = dynamic_cast<Mask*>(component.get())) {
        Look(mask->texture.get());
      } else if (auto* text = dynamic_cast<Text*>(component.get())) {
        Look(text->geometry().atlas.get());
      }
    }
    for (const auto& child : node.children()) Visit(*child);
  }

  void Look(const Texture* texture) {
    if (!texture || texture->destroyed()) return;
    for (Seen& seen : seen_) {
      if (seen.texture != texture) continue;
      if (seen.version != texture->version()) {
        ++changedThisFrame_;
        ++changedTextures_;
        maxStepsPerFrame_ = std::max(maxStepsPerFrame_, texture->version() - seen.version);
        seen.version = texture->version();
      }
      return;
    }
    if (seen_.size() == kMaxTextures) {
      overflowed_ = true;
      return;
    }
    seen_.push_back({texture, texture->version()});
  }

  std::vector<Seen> seen_;
  int changedThisFrame_ = 0;
  int maxChangedPerFrame_ = 0;
  uint64_t maxStepsPerFrame_ = 0;
  long changedTextures_ = 0;
  bool overflowed_ = false;
};

// Columns 0-24 take color 0, the rest color 1; one more color in the top
// row's left half, and a blank top right cell so the picture has a mask.
std::string FiftyCells() {
  std::string text = "1\nfifty\nFalse,0\nFalse,0\n50,50\n";
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 50; ++x) {
      const int number = (x == 49 && y == 49) ? -1 : (y == 49 && x < 25) ? 2 : x < 25 ? 0 : 1;
      text += std::to_string(number);
      text += x + 1 < 50 ? "," : "\n";
    }
  }
  return text + "1,0,0\n0,1,0\n0,0,1\n";
}

class FrameBudgetTest : public ::testing::Test {
 protected:
  static constexpr int kFrames = 30;
  static constexpr int kStroke = 15;

  FrameBudgetTest() {
    t.host.fonts = &fonts;
    gc = AddGameController(t, {TestCategory({FiftyCells()})});
    ScreenBuilder ui(t.host, "");
    BuildGameScreen(ui, t.root(), *gc);
    t.host.drawHook = [this](Host& host) { watcher.Draw(*host.root()); };
    t.Frames(1);
    picture = FindPicture(*gc, "fifty");
    gc->StartLevel(*picture);
    t.Frames(2);
    // Close enough for the numbers to show, with room to pan every way.
    ZoomTo3();
  }

  // Zoom 3 on the picture's middle, with the numbers of the cells now shown.
  void ZoomTo3() {
    area()->SetCurrentZoom(3.0f);
    area()->content->rect.anchoredPosition = {};
    gc->numbers().UpdateNumbers();
    t.Frames(2);
  }

  PictureScrollArea* area() const { return gc->screenReferences().pictureScrollArea; }
  Vec2 Offset() const { return area()->content->rect.anchoredPosition; }
  Vec2 Middle() const { return TestHost::CenterOf(area()->node()); }

  Vec2 CellCenter(int x, int y) const { return gc->CellCenter(x, y); }

  // One frame with finger id moved to a position; the gesture goes on.
  void MoveFinger(int id, Vec2 position) {
    t.host.PointerMove(id, position);
    t.Frames(1);
  }

  // Allocations made by body, and the texture counts of its frames.
  template <typename Body>
  long Count(Body body) {
    watcher.Reset();
    const long before = AllocationCount().load();
    body();
    return AllocationCount().load() - before;
  }

  // A pan drag held down: the finger goes past the drag threshold first.
  void StartPan() {
    t.host.PointerDown(0, Middle());
    t.Frames(1);
    MoveFinger(0, Middle() + Vec2{30.0f, 0.0f});
    ASSERT_EQ(area()->state(), PictureScrollArea::State::Move);
  }
  // Back and forth by a few units a frame, staying clear of the edges.
  void PanFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
      MoveFinger(0, Middle() + Vec2{30.0f + float(i % 10) * 8.0f, float(i % 7) * 6.0f});
    }
  }

  void StartPinch() {
    t.host.PointerDown(0, Middle() - Vec2{150.0f, 0.0f});
    t.Frames(1);
    t.host.PointerDown(1, Middle() + Vec2{150.0f, 0.0f});
    t.Frames(1);
    ASSERT_EQ(area()->state(), PictureScrollArea::State::Pinch);
  }
  // Frame i of the fingers spreading and closing again, a few units a frame.
  void PinchFrame(int i) {
    const float half = 150.0f + float(i % 10) * 12.0f;
    t.host.PointerMove(0, Middle() - Vec2{half, 0.0f});
    t.host.PointerMove(1, Middle() + Vec2{half, 0.0f});
    t.Frames(1);
  }
  void PinchFrames(int frames) {
    for (int i = 0; i < frames; ++i) PinchFrame(i);
  }

  void ReleaseAll() {
    for (const Touch& touch : std::vector<Touch>(t.host.touches())) {
      t.host.PointerUp(touch.pointerId, touch.position);
    }
    t.Frames(2);
    ASSERT_EQ(area()->state(), PictureScrollArea::State::None);
  }

  // A press held still until it becomes a coloring drag at cell (x, y).
  void StartColoringDrag(int x, int y) {
    t.host.PointerDown(0, CellCenter(x, y));
    t.Step(1.1);
    ASSERT_EQ(area()->state(), PictureScrollArea::State::Drag);
  }
  // One cell up per frame along column x, from row y; at zoom 3 rows 16 to
  // 31 of the columns near the middle are on screen.
  void DragUpColumn(int x, int y, int cells) {
    for (int i = 0; i < cells; ++i) MoveFinger(0, CellCenter(x, y + i));
  }

  // Colors kStroke new cells of column 22 in the drag held down, one a
  // frame, and returns the allocations made; growths counts the replay
  // record's.
  long ColorStroke(long& growths) {
    std::vector<ColoredCell>& record = picture->PlayerProgress();
    return Count([&] {
      for (int i = 1; i <= kStroke; ++i) {
        const size_t capacity = record.capacity();
        DragUpColumn(22, 16 + i, 1);
        growths += record.capacity() != capacity;
      }
    });
  }

  // Lets the click bursts play out and go.
  void Settle() { t.Step(1.0); }

  // The gestures measured below, once each, so every pool, list and text
  // has met its largest size before anything is counted.
  void WarmUp() {
    t.Frames(kFrames);
    ASSERT_NO_FATAL_FAILURE(StartPan());
    PanFrames(kFrames);
    ASSERT_NO_FATAL_FAILURE(ReleaseAll());
    ASSERT_NO_FATAL_FAILURE(StartPinch());
    PinchFrames(kFrames);
    ASSERT_NO_FATAL_FAILURE(ReleaseAll());
    ZoomTo3();
    ASSERT_NO_FATAL_FAILURE(StartColoringDrag(20, 16));
    DragUpColumn(20, 16, kStroke);
    ASSERT_NO_FATAL_FAILURE(ReleaseAll());
    Settle();
    ZoomInAndOut();
  }

  void ZoomInAndOut() {
    area()->ZoomInOnPosition({0.0f, 0.0f});
    t.Step(0.5);
    area()->ZoomOutPosition({0.0f, 0.0f});
    t.Step(0.5);
    ZoomTo3();
  }

  DigitFontLibrary fonts;
  FrameWatcher watcher;
  TestHost t;
  GameController* gc = nullptr;
  PictureInformation* picture = nullptr;
};

TEST_F(FrameBudgetTest, IdlePanAndPinchFramesAllocateNothingAndUploadNothing) {
  const long start = AllocationCount().load();
  std::string probe(100, 'x');
  ASSERT_GT(AllocationCount().load(), start);  // the counter sees this program's allocations
  ASSERT_NO_FATAL_FAILURE(WarmUp());
  // The numbers are drawn, so their rebuilds are part of what is counted.
  ASSERT_TRUE(gc->numbers().numbersText()->hasCustomGeometry());
  ASSERT_FALSE(gc->numbers().numbersText()->geometry().vertices.empty());

  EXPECT_EQ(Count([&] { t.Frames(kFrames); }), 0) << "idle";
  EXPECT_EQ(watcher.changedTextures(), 0) << "idle";

  ASSERT_NO_FATAL_FAILURE(StartPan());
  const Vec2 panStart = Offset();
  EXPECT_EQ(Count([&] { PanFrames(kFrames); }), 0) << "pan";
  EXPECT_EQ(watcher.changedTextures(), 0) << "pan";
  EXPECT_NE(Offset(), panStart);
  ReleaseAll();

  ASSERT_NO_FATAL_FAILURE(StartPinch());
  const float zoomBefore = area()->CurrentZoom();
  float zoomMoved = 0.0f;
  EXPECT_EQ(Count([&] {
              for (int i = 0; i < kFrames; ++i) {
                PinchFrame(i);
                zoomMoved = std::max(zoomMoved, std::abs(area()->CurrentZoom() - zoomBefore));
              }
            }),
            0)
      << "pinch";
  EXPECT_EQ(watcher.changedTextures(), 0) << "pinch";
  EXPECT_GT(zoomMoved, 0.0f);
  ReleaseAll();
  EXPECT_FALSE(watcher.overflowed());
}

TEST_F(FrameBudgetTest, AZoomAnimationAllocatesNothingAndUploadsNothing) {
  ASSERT_NO_FATAL_FAILURE(WarmUp());
  area()->ZoomInOnPosition({0.0f, 0.0f});
  EXPECT_EQ(Count([&] { t.Frames(12); }), 0);
  EXPECT_TRUE(area()->zoomingInOnPosition());
  EXPECT_GT(area()->CurrentZoom(), 3.0f);
  EXPECT_EQ(watcher.changedTextures(), 0);
}

TEST_F(FrameBudgetTest, ADragOverColoredCellsAllocatesNothing) {
  ASSERT_NO_FATAL_FAILURE(WarmUp());
  // The warm-up colored this stretch of column 20.
  ASSERT_NO_FATAL_FAILURE(StartColoringDrag(20, 16));
  const size_t records = picture->PlayerProgress().size();
  EXPECT_EQ(Count([&] { DragUpColumn(20, 16, kStroke); }), 0);
  EXPECT_EQ(picture->PlayerProgress().size(), records);
  EXPECT_EQ(watcher.changedTextures(), 0);
  ReleaseAll();
}

// Everything a colored cell costs: the cell, the texture pixel, the numbers,
// the magnifier, the palette's progress, the completion check and the click
// burst. The record grows by doubling, so its growth is the only allocation
// allowed; each frame colors one cell, so the colored layer changes once a
// frame, alone.
TEST_F(FrameBudgetTest, AColoringStrokeAllocatesOnlyForTheRecordAndAppliesOncePerFrame) {
  ASSERT_NO_FATAL_FAILURE(WarmUp());
  ASSERT_NO_FATAL_FAILURE(StartColoringDrag(22, 16));
  const size_t before = picture->PlayerProgress().size();
  long growths = 0;
  const long allocations = ColorStroke(growths);
  ASSERT_EQ(picture->PlayerProgress().size(), before + kStroke);
  EXPECT_EQ(allocations, growths);
  EXPECT_EQ(watcher.maxStepsPerFrame(), 1u);
  EXPECT_EQ(watcher.maxChangedPerFrame(), 1);
  EXPECT_EQ(watcher.changedTextures(), kStroke);
  ASSERT_NO_FATAL_FAILURE(ReleaseAll());
}

}  // namespace
}  // namespace tinto
