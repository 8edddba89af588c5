// The daily feed's layout and wiring; see daily_screen.h.
#include "content/screens/daily_screen.h"

#include "menus/navigator.h"

#include "content/screens/builder.h"
#include "content/screens/shapes.h"
#include "content/screens/style.h"
#include "menus/nav_buttons.h"
#include "menus/screen.h"
#include "menus/ui_controller.h"
#include "platform/scene/node.h"
#include "platform/ui/button.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/image.h"
#include "platform/ui/mask.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"
#include "progression/daily_controller.h"

namespace tinto {
namespace {

using namespace style;

// The same gap separates columns and rows, and the tile size further down subtracts two of them,
// so changing it resizes the tiles as well.
constexpr float kGridGap = 24.0f;

// Inside the scrolled content, from its top.
constexpr float kCardTop = 24.0f;
// The tops below are chained from this height: the month row lands at 24 + 700 + 28 = 752 and the
// grid area at 752 + 110 + 8 = 870, so a taller card pushes both down by itself.
constexpr float kCardHeight = 700.0f;
constexpr float kPreviewSide = 560.0f;
constexpr float kMonthRowTop = kCardTop + kCardHeight + 28.0f;
constexpr float kMonthRowHeight = 110.0f;
constexpr float kGridTop = kMonthRowTop + kMonthRowHeight + 8.0f;

// Makes a child as wide as its parent, with its top edge `top` units below the parent's. The
// offset is negated because y grows upward, and the pivot on the top edge makes any later change
// of height extend the node downward instead of moving its top.
Node* TopAnchored(Node* parent, const char* name, float top, float height) {
  Node* node = parent->CreateChild(name);
  node->rect.anchorMin = {0.0f, 1.0f};
  node->rect.anchorMax = {1.0f, 1.0f};
  node->rect.pivot = {0.5f, 1.0f};
  node->rect.anchoredPosition = {0.0f, -top};
  node->rect.sizeDelta = {0.0f, height};
  return node;
}

// A month's name on the left and its finished count on the right.
void MonthTexts(const ScreenBuilder& ui, Node* row, Text*& month, Text*& count) {
  // Both labels start empty and go back through the reference parameters, because the feed needs
  // them later in SetMonthTexts. The scrolling row and the sticky panel both use this helper,
  // which keeps their texts at the same horizontal positions.
  month = ui.Label(ui.Box(row, "month", kLeft, {kMargin, 0.0f}, {300.0f, 70.0f}), "", kHeaderSize,
                   kText, Weight::Bold, TextAlign::MiddleLeft);
  count = ui.Label(ui.Box(row, "month_count", kLeft, {kMargin + 170.0f, 0.0f}, {200.0f, 70.0f}), "",
                   kBodySize, StickyMonthPanel::kCountColor, Weight::Bold, TextAlign::MiddleLeft);
}

// A small "NEW: hh:mm:ss" countdown on a pill.
Text* Countdown(const ScreenBuilder& ui, Node* parent, const char* name, Vec2 anchor, Vec2 position) {
  // The header card repeats this width of 330 when it centers its countdown, so change the two
  // together.
  Node* pill = ui.Box(parent, name, anchor, position, {330.0f, 72.0f});
  ui.Sliced(pill, ui.pill(), kSurface);
  return ui.Label(ui.Fill(pill, "text"), "NEW: 00:00:00", kCaptionSize, kAccent, Weight::Bold);
}

// Builds the big card and fills only the large half of h; the small half is filled with the sticky
// panel. The Play button leaves through out and the countdown through its own reference, since
// neither belongs to the header struct.
void BuildHeaderCard(const ScreenBuilder& ui, Node* content, UIController& menus, DailyFeed::Header& h,
                     Text*& countdown, DailyScreen& out) {
  Node* card = ui.Box(content, "daily_header", kTop, {0.0f, -kCardTop}, {kContentWidth, kCardHeight});
  ui.Shadow(card, ui.popup(), /*sliced=*/true);
  ui.Sliced(ui.Fill(card, "plate"), ui.popup(), kSurface);
  Node* frame = ui.Box(card, "preview_frame", kLeft, {32.0f, 0.0f}, {kPreviewSide, kPreviewSide});
  ui.Sliced(frame, ui.tile(), kBackground);
  Node* preview = ui.Box(frame, "preview", kCenter, {0.0f, 0.0f}, {kPreviewSide - 60.0f, kPreviewSide - 60.0f});
  h.preview = preview->AddComponent<RawImage>();
  h.preview->raycastTarget = false;
  h.secretMark = ui.Box(frame, "secret", kTopLeft, {18.0f, -18.0f}, {72.0f, 72.0f});
  ui.Picture(h.secretMark, ui.IconOnDisc(ui.Icon("star"), 128, kSecret, Color::White(), 0.6f));

  // The info column takes what the preview leaves: it starts at 32 + 560 + 32 = 624, and its width
  // also gives up 32 on the right, so it is kContentWidth - 656.
  const float side = 32.0f + kPreviewSide + 32.0f;
  const float width = kContentWidth - side - 32.0f;
  Node* info = ui.Box(card, "info", kTopLeft, {side, -70.0f}, {width, 520.0f});
  h.month = ui.Label(ui.Box(info, "month", kTop, {0.0f, 0.0f}, {width, 56.0f}), "", kBodySize,
                           kMutedText, Weight::Bold);
  h.day = ui.Label(ui.Box(info, "day", kTop, {0.0f, -60.0f}, {width, 150.0f}), "", 140.0f,
                          kTileText, Weight::Bold);
  // This row ends 70 + 230 + 80 = 380 below the card's top, while Play begins at 700 - 150 - 116 =
  // 434. Anything added between them has 54 units.
  Node* progress = ui.Box(info, "progress", kTop, {0.0f, -230.0f}, {width, 80.0f});
  // The number is right-aligned and the sign after it left-aligned, so they stay together around
  // one point and the number grows to the left from one digit to three.
  h.percent = ui.Label(ui.Box(progress, "percent", kCenter, {-20.0f, 0.0f}, {120.0f, 80.0f}),
                             "0", kTitleSize, kTileText, Weight::Bold, TextAlign::MiddleRight);
  h.percentSign = ui.Label(ui.Box(progress, "sign", kCenter, {60.0f, 0.0f}, {60.0f, 80.0f}), "%",
                           kHeaderSize, kTileText, Weight::Regular, TextAlign::MiddleLeft);
  h.completedMark = ui.Box(progress, "done", kCenter, {0.0f, 0.0f}, {84.0f, 84.0f});
  ui.Picture(h.completedMark, ui.IconOnDisc(ui.Icon("check"), 128, kSuccess, Color::White(), 0.6f));
  // The mark sits on the same spot as the percentage, so it starts hidden to keep the two from
  // overlapping.
  h.completedMark->SetActive(false);

  Node* play = ui.Box(card, "daily_play", kBottomRight, {-32.0f, 150.0f}, {width, 116.0f});
  ui.Sliced(play, ui.pill(), kAccent);
  ui.Label(ui.Fill(play, "label"), "Play", kHeaderSize, Color::White(), Weight::Bold);
  // The lambda holds a reference to menus, which therefore has to outlive the button. The feed is
  // fetched at each click, not when the screen is built.
  out.playButton = ui.MakeButton(play, [&menus] { menus.dailyFeed().Play(); });
  // Shifting by half the difference in widths centers the pill under Play: with a width of 400 the
  // offset is -32 - 35 = -67.
  countdown = Countdown(ui, card, "daily_countdown", kBottomRight, {-32.0f - (width - 330.0f) / 2.0f, 50.0f});
}

}  // namespace

DailyScreen BuildDailyScreen(const ScreenBuilder& ui, Node* main, UIController& menus) {
  DailyScreen out;
  Node* screen = ui.Fill(main, "DailyScreen");
  // The backdrop takes touches, so a tap on an empty part of the screen stops here.
  ui.Solid(screen, kBackground)->raycastTarget = true;
  screen->AddComponent<Screen>()->id = UIController::DailyMenuScreenId;
  out.screen = screen;

  Node* header = ui.TopBand(screen, "header", 0.0f, kHeaderHeight);
  ui.Solid(header, kBackground);
  Node* back = ui.Box(header, "daily_back", kLeft, {kMargin, 0.0f}, {kBackSize, kBackSize});
  ui.Picture(back, ui.IconOnDisc(ui.Icon("back"), 192, kSurface, kAccent, 0.5f));
  // Leaving the daily category does not depend on the navigator: without one the exit still runs
  // and only the change of place is skipped.
  out.backButton = ui.MakeButton(back, [&menus] {
    menus.ExitFromDailyCategory();
    if (Navigator* nav = Navigator::Instance(menus.world())) nav->Go(Place::Categories);
  });
  ui.Label(ui.Box(header, "title", kLeft, {kMargin + kBackSize + 32.0f, 0.0f}, {600.0f, 90.0f}),
           "Daily", kTitleSize, kText, Weight::Bold, TextAlign::MiddleLeft);

  // The scrolled feed.
  Node* viewport = ui.Span(screen, "daily_scroll", kBottomBarHeight, kHeaderHeight);
  // This fill serves as the mask's shape, and it takes touches so that a drag can also begin in
  // the gaps between tiles.
  ui.Solid(viewport, kBackground)->raycastTarget = true;
  viewport->AddComponent<Mask>()->showMaskGraphic = true;
  ScrollView* scroll = viewport->AddComponent<ScrollView>();
  scroll->horizontal = false;
  Node* content = TopAnchored(viewport, "daily_content", 0.0f, kListHeight);
  scroll->content = content;
  out.scroll = scroll;
  // Collects the parts of both the large card and the small sticky preview, so it can be handed to
  // the feed only after both are built.
  DailyFeed::Header h;
  Text* headerCountdown = nullptr;
  BuildHeaderCard(ui, content, menus, h, headerCountdown, out);

  Node* monthRow = TopAnchored(content, "month_row", kMonthRowTop, kMonthRowHeight);
  Text* rowMonth = nullptr;
  Text* rowCount = nullptr;
  MonthTexts(ui, monthRow, rowMonth, rowCount);

  // The lists reset their grid to the top of its parent, so the grid sits in
  // a holder placed below the header.
  Node* holder = TopAnchored(content, "daily_grid_area", kGridTop, 0.0f);
  // Holder and grid start with no height. The grid gets its own from fitHeight and grows downward
  // from its top edge.
  Node* grid = TopAnchored(holder, "daily_grid", 0.0f, 0.0f);
  GridLayout* layout = grid->AddComponent<GridLayout>();
  layout->constraint = GridLayout::Constraint::FixedColumnCount;
  layout->constraintCount = 3;
  layout->spacing = {kGridGap, kGridGap};
  layout->padding = {kMargin, kMargin + kGridGap, 16.0f, 48.0f};
  // Three tiles and the two gaps between them fill the width inside the margins: with 936 units
  // there, a tile is (936 - 48) / 3 = 296.
  const float tile = (kCanvasWidth - kMargin - kMargin - 2.0f * kGridGap) / 3.0f;
  layout->cellSize = {tile, tile};
  layout->fitHeight = true;

  // The sticky panel at the top of the feed: the collapsed header (a small
  // preview and its day), the month in view with its count, the countdown.
  Node* sticky = ui.TopBand(screen, "daily_month_panel", kHeaderHeight, kMonthRowHeight + 30.0f);
  ui.Solid(sticky, kBackground)->raycastTarget = true;
  ui.Solid(ui.Band(sticky, "line", 0.0f, 3.0f), kSurface);
  Text* upMonth = nullptr;
  Text* upCount = nullptr;
  MonthTexts(ui, sticky, upMonth, upCount);
  // The offsets from the right are chained by hand: the countdown takes 330, the preview starts at
  // 350 and ends at 446, and the day starts at 460. Widening one means moving those to its left.
  Node* small = ui.Box(sticky, "small_preview", kRight, {-kMargin - 350.0f, 0.0f}, {96.0f, 96.0f});
  ui.Sliced(small, ui.tile(), kSurface);
  h.smallPreview = ui.Box(small, "preview", kCenter, {0.0f, 0.0f}, {76.0f, 76.0f})->AddComponent<RawImage>();
  h.smallPreview->raycastTarget = false;
  h.smallSecretMark = ui.Box(small, "secret", kTopLeft, {-10.0f, 10.0f}, {36.0f, 36.0f});
  ui.Picture(h.smallSecretMark, ui.disc(), kSecret);
  h.smallDay = ui.Label(ui.Box(sticky, "day", kRight, {-kMargin - 460.0f, 0.0f}, {100.0f, 70.0f}), "",
                           kHeaderSize, kTileText, Weight::Bold, TextAlign::MiddleRight);
  h.smallPercent = ui.Label(ui.Box(small, "percent", kBottom, {-8.0f, -34.0f}, {60.0f, 30.0f}), "",
                              24.0f, kTileText, Weight::Bold, TextAlign::MiddleRight);
  h.smallPercentSign = ui.Label(ui.Box(small, "sign", kBottom, {30.0f, -34.0f}, {30.0f, 30.0f}), "%", 24.0f,
                            kTileText, Weight::Regular, TextAlign::MiddleLeft);
  h.smallCompletedMark = ui.Box(small, "done", kTopRight, {12.0f, 12.0f}, {40.0f, 40.0f});
  ui.Picture(h.smallCompletedMark, ui.IconOnDisc(ui.Icon("check"), 96, kSuccess, Color::White(), 0.6f));
  h.smallCompletedMark->SetActive(false);
  Text* panelCountdown = Countdown(ui, sticky, "panel_countdown", kRight, {-kMargin, 0.0f});
  // Hidden at first, because at the top of the feed the month row is still in its own place.
  sticky->SetActive(false);

  DailyFeed& feed = menus.dailyFeed();
  feed.SetHeader(h);
  feed.SetFeed(grid, scroll, content);
  // In this call and the next, the parts that scroll with the feed come first and those of the
  // sticky panel second. The arguments share a type, so a swap would compile and fill the wrong
  // texts.
  feed.SetCountdowns(headerCountdown, panelCountdown);
  feed.SetMonthTexts(rowMonth, rowCount, upMonth, upCount);
  feed.SetStickyPanel(sticky);
  // The controller sits on the screen node and not on the sticky panel, which starts inactive.
  DailyController* stick = screen->AddComponent<DailyController>();
  // Despite the field names, the pair is the month row inside the feed and its sticky counterpart,
  // not the countdown pills.
  stick->timerPanel = monthRow;
  stick->upTimerPanel = sticky;

  return out;
}

}  // namespace tinto
