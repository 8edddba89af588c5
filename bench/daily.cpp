// The daily feed: building it for 380 released pictures (placeholders,
// tiles, previews, month counts and one layout pass), grouping them into
// months, and the sticky month panel's tick while the feed scrolls.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "content/screens/builder.h"
#include "content/screens/menu_screens.h"
#include "menus/picture_list_item.h"
#include "menus/screen_transition_controller.h"
#include "menus/ui_controller.h"
#include "model/catalog.h"
#include "game/game_controller.h"
#include "model/texture_controller.h"
#include "platform/testing/test_host.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"
#include "progression/daily_calendar.h"
#include "progression/daily_controller.h"

namespace tinto {
namespace {

constexpr int kReleased = 379;  // the header's index: 380 pictures out

void BM_GroupDailyMonths(benchmark::State& state) {
  const DailyCalendar calendar({2026, 12, 1, 0, 0, 0, 0, 0});
  std::vector<DailyMonth> months;
  for (auto _ : state) {
    GroupDailyMonths(calendar, kReleased, [](int k) { return k % 3 == 0; }, months);
    benchmark::DoNotOptimize(months.data());
  }
}
BENCHMARK(BM_GroupDailyMonths);

// One tick of the sticky panel while the feed scrolls by a few units a tick,
// across every month boundary and back.
void BM_StickyMonthPanelTick(benchmark::State& state) {
  TestHost t;
  StickyMonthPanel panel;
  panel.dailyUpPanelMonthUp = t.root()->CreateChild("month")->AddComponent<Text>();
  panel.counterDonePicturesUp = t.root()->CreateChild("count up")->AddComponent<Text>();
  panel.counterDonePictures = t.root()->CreateChild("count")->AddComponent<Text>();
  std::vector<DailyMonth> months;
  GroupDailyMonths(DailyCalendar({2026, 12, 1, 0, 0, 0, 0, 0}), kReleased,
                   [](int k) { return k % 3 == 0; }, months);
  panel.SetMonths(months);
  // Three tiles a row, 340 units a row: where each month's first tile sits
  // when the feed is at the top.
  std::vector<float> start, y, heights(months.size(), 320.0f);
  for (const DailyMonth& m : months) start.push_back(1400.0f - float(m.firstSlot / 3) * 340.0f);
  y = start;
  const float length = float(kReleased / 3) * 340.0f;
  float scrolled = 0.0f, step = 7.0f;
  for (auto _ : state) {
    scrolled += step;
    if (scrolled > length || scrolled < 0.0f) step = -step;
    for (size_t k = 0; k < y.size(); ++k) y[k] = start[k] + scrolled;
    panel.Tick(1500.0f, y.data(), heights.data(), y.size());
    benchmark::DoNotOptimize(panel.shownMonth());
  }
}
BENCHMARK(BM_StickyMonthPanelTick);

// The game's own 380 daily pictures, read once.
const std::vector<std::string>& DailyPictureFiles() {
  static const std::vector<std::string> files = [] {
    Catalog catalog = LoadCatalog(std::string(TINTO_SOURCE_DIR) + "/content/pictures/catalog.txt");
    return catalog.categories.empty() ? std::vector<std::string>{} : catalog.categories[0].pictureFiles;
  }();
  return files;
}

// A world with the menus' daily feed, its clock on the day the 380th picture
// is out: the header shows it and the feed the 379 before it.
struct FeedWorld {
  std::unique_ptr<TestHost> t;
  UIController* menus = nullptr;
  Node* content = nullptr;

  FeedWorld() {
    t = std::make_unique<TestHost>(
        double(LocalDateTime{2027, 12, 15, 12, 0, 0, 0, 0}.ToEpochMilliseconds()));
    GameController::Setup setup;
    setup.firstDailyDate = {2026, 12, 1, 0, 0, 0, 0, 0};
    CategoryInfo daily;
    daily.displayName = "DAILY";
    daily.pictureFiles = DailyPictureFiles();
    setup.categoryInfos.push_back(std::move(daily));
    Node* controllers = t->root()->CreateChild("controllers");
    controllers->AddComponent<TextureController>();
    controllers->AddComponent<GameController>(std::move(setup));
    controllers->AddComponent<ScreenTransitionController>();
    menus = controllers->AddComponent<UIController>();
    menus->SetUseCategories(false);
    // The picture tiles are the game's own.
    Node* templates = t->root()->CreateChild("templates");
    templates->SetActive(false);
    menus->lists().SetTemplates(PictureTileTemplate(ScreenBuilder(t->host, ""), templates), nullptr);
    Node* content = t->root()->CreateChild("content");
    Node* grid = content->CreateChild("grid");
    grid->rect.anchorMin = {0, 1};
    grid->rect.anchorMax = {1, 1};
    grid->rect.pivot = {0.5f, 1};
    GridLayout* layout = grid->AddComponent<GridLayout>();
    layout->constraint = GridLayout::Constraint::FixedColumnCount;
    layout->constraintCount = 3;
    layout->cellSize = {320, 320};
    layout->fitHeight = true;
    this->content = content;
    menus->dailyFeed().SetFeed(grid, nullptr, content);
    menus->dailyFeed().SetStickyPanel(t->root()->CreateChild("sticky"));
    DailyFeed::Header header;
    header.preview = t->root()->CreateChild("header")->AddComponent<RawImage>();
    menus->dailyFeed().SetHeader(header);
    t->Frames(2);
  }
};

// Opening the feed the first time in a run: every tile and its preview are new.
void BM_BuildDailyFeed380(benchmark::State& state) {
  if (DailyPictureFiles().size() < 380) {
    state.SkipWithError("the catalog's daily pictures are missing");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<FeedWorld>();
    state.ResumeTiming();
    world->menus->changeDailyVisionOn();
    world->t->Frames(1);
    benchmark::DoNotOptimize(world->menus->dailyFeed().Tiles().size());
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildDailyFeed380)->Unit(benchmark::kMillisecond);

// The feed's whole tick (countdowns, release check, sticky panel) while it
// shows and scrolls.
void BM_DailyFeedTick(benchmark::State& state) {
  if (DailyPictureFiles().size() < 380) {
    state.SkipWithError("the catalog's daily pictures are missing");
    return;
  }
  FeedWorld world;
  world.menus->changeDailyVisionOn();
  world.t->Frames(1);
  Node* content = world.content;
  float step = 9.0f;
  for (auto _ : state) {
    content->rect.anchoredPosition.y += step;
    if (content->rect.anchoredPosition.y > 40000.0f || content->rect.anchoredPosition.y < 0.0f) step = -step;
    world.menus->dailyFeed().Tick();
  }
}
BENCHMARK(BM_DailyFeedTick);

}  // namespace
}  // namespace tinto
