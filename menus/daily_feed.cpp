// DailyFeed: the header with the newest released picture, the feed of the
// older ones grouped by month, the countdown to the next release and the
// release itself.
#include "menus/daily_feed.h"

#include <algorithm>
#include <cstdio>

#include "game/game_controller.h"
#include "menus/picture_list_item.h"
#include "menus/picture_lists.h"
#include "menus/ui_controller.h"
#include "model/texture_controller.h"
#include "model/texture_utilities.h"
#include "platform/core/log.h"
#include "platform/core/wiring_check.h"
#include "platform/device/device_services.h"
#include "platform/device/network.h"
#include "platform/loop/host.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/object_pool.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"
#include "popups/connection_notice.h"
#include "popups/popup_controller.h"

namespace tinto {
namespace {

// The daily picture needs the network: without it the no-connection panel
// says so for a few seconds.
void ShowNoConnectionNotice(World* world) {
  // Without a popup controller, or with no notice wired to it, nothing is shown and the caller
  // simply goes on.
  PopupController* popups = PopupController::Instance(world);
  if (popups && popups->connectionNotice) popups->connectionNotice->ShowNoConnectionNotice();
}

constexpr Color kSecretColor = PictureListItem::kSecretTextColor;
constexpr Color kTextColor = PictureListItem::kTileTextColor;
// The header's previews are drawn at half strength, like every unfinished tile.
constexpr float kHeaderPreviewAlpha = 0.5f;

// Both overloads accept null, because the header and card parts are optional and a layout may
// leave some of them out.
void SetActive(Node* node, bool active) {
  if (node) node->SetActive(active);
}

void SetActive(Text* text, bool active) {
  if (text) text->node()->SetActive(active);
}

// Counts live children only, so a destroyed child still in the list takes up no index. With
// children A (destroyed), B and C, index 1 gives C; an index past the end gives null.
Node* ChildAt(Node* grid, int index) {
  int i = 0;
  for (const auto& child : grid->children()) {
    if (child->destroyed()) continue;
    if (i++ == index) return child.get();
  }
  return nullptr;
}

// Gives the first day of the month as text: year 2024 and month 3 become "2024-03-01".
std::string MonthDate(const DailyMonth& month) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-01", month.year, month.month);
  return text;
}

GameController* GameOf(Component& owner) { return GameController::Instance(owner.world()); }

// The daily pictures are those of the first category. With no game controller or no categories the
// count is 0, so the last index the callers derive from it is -1.
int DailyCount(const GameController* gc) {
  return gc && !gc->State().CategoryInfos().empty() ? int(gc->State().CategoryInfos()[0].PictureInfos.size()) : 0;
}

}  // namespace

// ---- set-up

void DailyFeed::SetFeed(Node* grid, ScrollView* scroll, Node* scrollContent) {
  grid_ = grid;
  scroll_ = scroll;
  scrollContent_ = scrollContent;
}

void DailyFeed::SetCountdowns(Text* header, Text* panel) {
  headerCountdown_ = header;
  panelCountdown_ = panel;
}

// The feed itself writes only rowMonth_, in UpdateTiles; the other three texts are handed on to
// monthPanel_.
void DailyFeed::SetMonthTexts(Text* rowMonth, Text* rowCount, Text* panelMonth, Text* panelCount) {
  rowMonth_ = rowMonth;
  monthPanel_.counterDonePictures = rowCount;
  monthPanel_.dailyUpPanelMonthUp = panelMonth;
  monthPanel_.counterDonePicturesUp = panelCount;
}

// The daily feed comes with its own screen; a game without it has none.
void DailyFeed::Check(WiringCheck& check) const {
  check.Optional("feedGrid", grid_);
  check.Optional("feedScrollContent", scrollContent_);
  check.Optional("feedScroll", scroll_);
  check.Optional("stickyPanel", stickyPanel_);
  check.Optional("headerCountdown", headerCountdown_);
  check.Optional("header.preview", header_.preview);
  check.Optional("header.day", header_.day);
}

// ---- the releases

void DailyFeed::StartAt(const LocalDateTime& now) {
  // The release clock is built from calendar_ as it stands now, so the first daily date has to be
  // set before this call. today_ is the copy that the rest of the feed reckons with.
  release_ = DailyRelease(calendar_);
  release_.Start(now);
  today_ = release_.today;
}

// Goes by today_, not by the clock, so the answer changes only when Tick takes over a new release
// day. With 10 pictures the last index is 9, and the releases have ended once the released index
// reaches 9.
bool DailyFeed::ReleasesEnded() const {
  return calendar_.ReleasedIndex(today_) >= DailyCount(GameOf(menus_->FeedOwner())) - 1;
}

// Asks about the given moment instead of today_. With 10 pictures, a release that reaches index 9
// still brings one, and a release that reaches index 10 does not.
bool DailyFeed::ReleaseBringsPicture(const LocalDateTime& release) const {
  // At 18:00 the picture of the next day comes out.
  return calendar_.ReleasedIndex(release) <= DailyCount(GameOf(menus_->FeedOwner())) - 1;
}

// ---- the feed

void DailyFeed::Setup() {
  Component& owner = menus_->FeedOwner();
  GameController* gc = GameOf(owner);
  if (!gc) return;
  PictureLists& lists = menus_->FeedLists();
  pictures_ = gc->State().CategoryInfos().empty() ? std::vector<PictureInformation*>{}
                                          : gc->State().CategoryInfos()[0].PictureInfos;
  const int count = int(pictures_.size());
  // The index stays below zero while there is no header picture; the tile count is then clamped to
  // 0. Index 5 gives five tiles, for pictures 4 down to 0.
  headerIndex_ = calendar_.HeaderIndex(today_, count);
  // The feed holds every released picture below the header's.
  const int feedTiles = std::max(0, headerIndex_);
  // The pool is made once, on the first set-up that finds a tile template, and kept for all later
  // ones.
  if (!pool_ && lists.PictureTileTemplate()) {
    pool_ = std::make_shared<ObjectPool>(lists.PictureTileTemplate(), 1,
                                         ObjectPool::CreatePoolContainer(owner.node()));
  }
  if (grid_ && pool_) {
    // The openers were found in the previous layout. They are dropped before the grid is laid out
    // again, and the sticky panel gets no month positions until UpdateTiles finds them anew.
    monthOpeners_.clear();
    lists.SetupItemList(grid_, tiles_, feedTiles, *pool_);
    PictureLists::SetCellSize(grid_);
  }
  // Skipped on the first set-up, which only sizes the grid and shows the header; setUpOnce_ is set
  // further down, so each later call fills the tiles.
  if (setUpOnce_) UpdateTiles(true);
  if (grid_ && scrollContent_) {
    GridLayout* grid = grid_->GetComponent<GridLayout>();
    const float height = grid ? grid->PreferredSize().y : grid_->rect.size().y;
    // What lies above the grid inside the content (the header, the month row).
    float top = 0.0f;
    // Adds up the offsets from the grid up to the content, negated because y falls going down. A
    // grid at -200 inside a row at -300 gives a top of 500.
    for (Node* n = grid_; n && n != scrollContent_; n = n->parent()) {
      top -= n->rect.anchoredPosition.y;
    }
    // The preferred height is in the grid's own units, so its scale is applied: top 500, height
    // 1000 and scale 0.5 make a content height of 1000.
    scrollContent_->rect.sizeDelta.y = top + height * grid_->localScale.y;
    scrollContent_->rect.anchoredPosition = {scrollContent_->rect.anchoredPosition.x, 0.0f};
  }
  // Ends any scrolling still under way, so it does not carry the content off from the top position
  // just set.
  if (scroll_) scroll_->StopMovement();
  setUpOnce_ = true;
  UpdateHeader();
}

// Fills the slots newest first: with the header at index 5, slot 0 shows picture 4 and slot 4
// shows picture 0. It relies on Setup having set pictures_, headerIndex_ and the grid, and then
// derives the month data from the same order.
void DailyFeed::UpdateTiles(bool forceUpdateAll) {
  GameController* gc = GameOf(menus_->FeedOwner());
  if (!gc || !grid_ || !pool_) return;
  PictureLists& lists = menus_->FeedLists();
  monthTiles_.clear();
  const int n = headerIndex_;
  const std::vector<PictureInformation*>& pictures = pictures_;
  for (int slot = 0, index = n - 1; index >= 0; ++slot, --index) {
    PictureListItem* tile = lists.FillPlaceholder(grid_, slot, *pool_, forceUpdateAll);
    if (!tile) continue;
    PictureInformation& p = *pictures[size_t(index)];
    tile->Setup(p, p.Completed() && !p.HasProgress());
    lists.SetHandlers(*tile);
    SetActive(tile->clothesPeg, false);
    tile->OffSeeAllPicture();
    // Secret pictures are left out here, so this plain color does not replace the one their tile
    // has.
    if (!p.isSecret) tile->PaintTexts(kTextColor);
    if (tile->dayDaily) {
      tile->dayDaily->node()->SetActive(true);
      tile->dayDaily->text = std::to_string(calendar_.PictureDate(index).day);
    }
    tile->RefreshSecret();
    const float percent = p.ProgressPercentage() * 100.0f;
    // Progress shows from 1 percent up to just under 100: 0.4 shows none, 1 and 99.5 do, and a
    // full 100 does not.
    tile->ShowProgress(percent >= 1.0f && percent != 100.0f);
    tiles_.push_back(tile);
  }
  // The callback receives picture indices, not slots, and decides which pictures count as done in
  // their month.
  GroupDailyMonths(calendar_, n, [&pictures](int k) { return pictures[size_t(k)]->IsLevelComplete(); },
                   months_);
  // Starts with a single 0, so the count of month m stands at index m + 1.
  donePerMonth_.assign(1, 0);
  monthOpeners_.clear();
  for (size_t m = 0; m < months_.size(); ++m) {
    donePerMonth_.push_back(months_[m].done);
    // Null openers are stored too, which keeps monthOpeners_ parallel to months_.
    Node* opener = ChildAt(grid_, months_[m].firstSlot);
    monthOpeners_.push_back(opener);
    PictureListItem* tile = opener ? opener->GetComponentInChildren<PictureListItem>() : nullptr;
    if (!tile) continue;
    tile->monthName = MonthDate(months_[m]);
    // The first month is left out of this list.
    if (m > 0) monthTiles_.push_back(tile);
  }
  monthTileY_.assign(months_.size(), 0.0f);
  monthTileHeight_.assign(months_.size(), 0.0f);
  monthPanel_.SetMonths(months_);
  if (rowMonth_ && !months_.empty()) rowMonth_->text = MonthAbbreviation(months_.front().month);
  UpdateHeader();
}

// ---- the header

void DailyFeed::UpdateHeader() {
  const Header& h = header_;
  const int n = headerIndex_;
  // Null when nothing is released or the index lies past the pictures; everything below then
  // clears or hides its part of the header.
  headerPicture_ = n >= 0 && size_t(n) < pictures_.size() ? pictures_[size_t(n)] : nullptr;
  PictureInformation* p = headerPicture_;
  TextureController* textures = TextureController::Instance(menus_->FeedOwner().world());
  const TexturePtr preview = p && textures ? textures->LoadGrayscale(*p, kHeaderPreviewAlpha) : nullptr;
  for (RawImage* image : {h.preview, h.smallPreview}) {
    if (!image) continue;
    image->texture = preview;
    // Without a texture the image node is switched off, so no blank rectangle is drawn.
    image->node()->SetActive(preview != nullptr);
    if (preview) TextureUtilities::ScaleForTexture(*preview, image->node());
  }
  const float progress = p ? p->ProgressPercentage() * 100.0f : 0.0f;
  const bool finished = p && progress >= 100.0f;
  // The tick and the percentage exclude each other, and below 1 percent neither shows.
  const bool inProgress = p && progress >= 1.0f && !finished;
  for (Text* text : {h.percent, h.smallPercent, h.percentSign, h.smallPercentSign}) {
    SetActive(text, inProgress);
  }
  SetActive(h.completedMark, finished);
  SetActive(h.smallCompletedMark, finished);
  // The cast cuts off the fraction, so 99.9 reads 99 and a picture reads 100 only when it is
  // finished.
  const std::string percent = std::to_string(int(progress));
  if (h.percent) h.percent->text = percent;
  if (h.smallPercent) h.smallPercent->text = percent;
  // The header picture's own date: the same as today's (tomorrow's from
  // 18:00) while the catalog lasts, and still its own once it has run out.
  const std::string day = p ? std::to_string(calendar_.PictureDate(n).day) : std::string();
  for (Text* text : {h.day, h.smallDay}) {
    if (text) text->text = day;
  }
  if (h.month) h.month->text = p ? MonthAbbreviation(calendar_.PictureDate(n).month) : "";
  // The countdowns (each on its pill) go once no release brings a picture.
  for (Text* countdown : {headerCountdown_, panelCountdown_}) {
    if (countdown && countdown->node()->parent()) countdown->node()->parent()->SetActive(!ReleasesEnded());
  }
  // A secret picture loses its marker and its color once it is completed.
  const bool secret = p && p->isSecret && !p->Completed();
  SetActive(h.secretMark, secret);
  SetActive(h.smallSecretMark, secret);
  const Color color = secret ? kSecretColor : kTextColor;
  for (Text* text : {h.day, h.smallDay, h.percent, h.smallPercent, h.percentSign, h.smallPercentSign}) {
    if (text) text->color = color;
  }
  UpdateCard();
}

// Reads the catalog and reckons the index itself instead of using pictures_ and headerIndex_, so
// the card can be filled before Setup has run.
void DailyFeed::UpdateCard() {
  const Card& card = card_;
  Component& owner = menus_->FeedOwner();
  GameController* gc = GameOf(owner);
  if (!gc || gc->State().CategoryInfos().empty()) return;
  const std::vector<PictureInformation*>& pictures = gc->State().CategoryInfos()[0].PictureInfos;
  const int n = calendar_.HeaderIndex(today_, int(pictures.size()));
  PictureInformation* p = n >= 0 ? pictures[size_t(n)] : nullptr;
  TextureController* textures = TextureController::Instance(owner.world());
  if (card.preview) {
    card.preview->texture = p && textures ? textures->LoadGrayscale(*p, kHeaderPreviewAlpha) : nullptr;
    if (card.preview->texture && card.preview->texture->width() > 0) {
      TextureUtilities::ScaleForTexture(*card.preview->texture, card.preview->node());
    }
  }
  const LocalDateTime date = p ? calendar_.PictureDate(n) : LocalDateTime();
  if (card.date) {
    card.date->text = p ? std::string("DAILY \xC2\xB7 ") + MonthAbbreviation(date.month) + " " +
                              std::to_string(date.day)
                        : std::string("DAILY");
  }
  if (card.title) {
    // The picture is today's until 18:00, tomorrow's after; once the catalog
    // has run out it is simply the latest.
    const int64_t ahead = LocalDateTime::DaysFromCivil(date.year, date.month, date.day) -
                          LocalDateTime::DaysFromCivil(today_.year, today_.month, today_.day);
    card.title->text = !p ? "" : ahead == 0 ? "Today's picture" : ahead > 0 ? "Tomorrow's picture" : "Latest picture";
  }
  SetActive(card.countdown, !ReleasesEnded());
}

// Finds the picture the same way as UpdateCard, so it opens the one the card shows, without
// needing Setup. The game controller is told whether it is secret before the menus open it.
void DailyFeed::PlayCard() {
  GameController* gc = GameOf(menus_->FeedOwner());
  if (!gc || gc->State().CategoryInfos().empty()) return;
  const std::vector<PictureInformation*>& pictures = gc->State().CategoryInfos()[0].PictureInfos;
  const int n = calendar_.HeaderIndex(today_, int(pictures.size()));
  if (n < 0) return;
  PictureInformation& picture = *pictures[size_t(n)];
  gc->Secret(picture.isSecret);
  menus_->OpenFeedPicture(picture);
}

void DailyFeed::Play() {
  if (!headerPicture_) return;
  Component& owner = menus_->FeedOwner();
  Host* h = owner.host();
  Network* network = h && h->device ? h->device->network : nullptr;
  if (!network) {
    Log::Debug("PlayDaily: no network service; the daily picture stays shut");
    ShowNoConnectionNotice(owner.world());
    UpdateHeader();
    return;
  }
  // The answer may come after this screen is gone: it finds the menus again.
  PictureInformation* picture = headerPicture_;
  World* w = owner.world();
  network->Get("", [w, picture](const HttpResponse& answer) {
    UIController* menus = UIController::Instance(w);
    if (!menus) return;
    // Success and redirect statuses, 200 to 399, count as being online; anything else shows the
    // notice.
    if (answer.status >= 200 && answer.status < 400) {
      menus->StartLevel(*picture);
    } else {
      Log::Debug("PlayDaily: no connection (", answer.error, ")");
      ShowNoConnectionNotice(w);
    }
  });
  UpdateHeader();
}

// ---- every tick

void DailyFeed::ShowCountdown(const LocalDateTime& now) {
  char time[9];
  DailyCalendar::FormatTimeToRelease(now, time);
  // Once the last daily picture is out there is nothing to count down to.
  if (ReleasesEnded()) time[0] = '\0';
  // Runs every tick but touches the texts only when one of the eight characters has changed.
  // shownCountdown_ starts out zeroed, so the first time is always written.
  if (std::equal(time, time + 8, shownCountdown_)) return;
  std::copy(time, time + 9, shownCountdown_);
  for (Text* text : {headerCountdown_, panelCountdown_}) {
    if (!text) continue;
    text->text = time[0] ? std::string("NEW: ") + time : std::string();
  }
}

// Positions are read anew on each tick because scrolling moves the tiles; nothing is measured
// while the sticky panel is hidden.
void DailyFeed::TickMonthPanel() {
  if (!stickyPanel_ || !stickyPanel_->activeInHierarchy() || months_.empty()) return;
  size_t count = 0;
  for (size_t m = 0; m < monthOpeners_.size() && m < monthTileY_.size(); ++m) {
    Node* opener = monthOpeners_[m];
    // Stops at the first month without an opener, so the first count entries all hold positions
    // measured in this tick.
    if (!opener) break;
    monthTileY_[m] = opener->worldPosition().y;
    // Brings the height into world units to match the y above: a height of 300 at scale 0.5 gives
    // 150.
    monthTileHeight_[m] = opener->rect.size().y * opener->lossyScale().y;
    ++count;
  }
  monthPanel_.Tick(stickyPanel_->worldPosition().y, monthTileY_.data(), monthTileHeight_.data(), count);
}

// The release is handled first, so the countdown and the month panel already work with the new day
// and the new tiles. While the player is on the feed, the DAILY row is not refreshed here.
void DailyFeed::Tick() {
  Host* h = menus_->FeedOwner().host();
  if (!h) return;
  const LocalDateTime now = h->clock().LocalNow();
  if (release_.RefreshDue(now)) {
    today_ = release_.today;
    Setup();
    if (!menus_->FeedShown()) menus_->FeedLists().UpdateRow(0, true);
  }
  ShowCountdown(now);
  TickMonthPanel();
}

}  // namespace tinto
