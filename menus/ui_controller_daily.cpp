// The daily feed: the header with the newest released picture, the feed of
// the older ones grouped by month, the countdown to the next release and the
// release itself; see the daily block of ui_controller.h.
#include <algorithm>
#include <cstdio>

#include "menus/picture_list_item.h"
#include "menus/screen_transition_controller.h"
#include "menus/ui_controller.h"

#include "menus/navigator.h"
#include "game/game_controller.h"
#include "model/texture_controller.h"
#include "model/texture_utilities.h"
#include "platform/core/log.h"
#include "platform/device/device_services.h"
#include "platform/device/network.h"
#include "platform/loop/host.h"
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

constexpr Color kSecretColor = PictureListItem::kSecretTextColor;
constexpr Color kTextColor = PictureListItem::kTileTextColor;
// The header's previews are drawn at half strength, like every unfinished tile.
constexpr float kHeaderPreviewAlpha = 0.5f;

void SetActive(Node* node, bool active) {
  if (node) node->SetActive(active);
}

void SetActive(Text* text, bool active) {
  if (text) text->node()->SetActive(active);
}

Node* ChildAt(Node* grid, int index) {
  int i = 0;
  for (const auto& child : grid->children()) {
    if (child->destroyed()) continue;
    if (i++ == index) return child.get();
  }
  return nullptr;
}

std::string MonthDate(const DailyMonth& month) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-01", month.year, month.month);
  return text;
}

}  // namespace

// ---- setting up

void UIController::SetupDailyItemList() {
  GameController* gc = game();
  if (!gc) return;
  categoryPictureInfos[0] = gc->State().CategoryInfos().empty() ? std::vector<PictureInformation*>{}
                                                        : gc->State().CategoryInfos()[0].PictureInfos;
  const int count = int(categoryPictureInfos[0].size());
  countPicturesForSetupDaily = dailyCalendar.HeaderIndex(today, count);
  // The feed holds every released picture below the header's.
  const int feedTiles = std::max(0, countPicturesForSetupDaily);
  if (!dailyItemPool && pictureListItemTemplate) {
    dailyItemPool = std::make_shared<ObjectPool>(pictureListItemTemplate, 1,
                                                 ObjectPool::CreatePoolContainer(node()));
  }
  if (DailyContainer && dailyItemPool) {
    monthOpeners_.clear();
    SetupItemList(DailyContainer, itemsInDailyFeed, feedTiles, *dailyItemPool);
    SetCellSize(DailyContainer);
  }
  if (oneTimeSetupDaily) UpdateDailyItemList(true);
  if (DailyContainer && dailyScrollContent) {
    GridLayout* grid = DailyContainer->GetComponent<GridLayout>();
    const float height = grid ? grid->PreferredSize().y : DailyContainer->rect.size().y;
    // What lies above the grid inside the content (the header, the month row).
    float top = 0.0f;
    for (Node* n = DailyContainer; n && n != dailyScrollContent; n = n->parent()) {
      top -= n->rect.anchoredPosition.y;
    }
    dailyScrollContent->rect.sizeDelta.y = top + height * DailyContainer->localScale.y;
    dailyScrollContent->rect.anchoredPosition = {dailyScrollContent->rect.anchoredPosition.x, 0.0f};
  }
  if (dailyScroll) dailyScroll->StopMovement();
  oneTimeSetupDaily = true;
  // The header shows from the first set-up on; the feed's tiles come with
  // the next one (when the feed opens).
  UpdateDailyHeader();
}

void UIController::UpdateDailyItemList(bool forceUpdateAll) {
  GameController* gc = game();
  if (!gc || !DailyContainer || !dailyItemPool) return;
  items.clear();
  const int n = countPicturesForSetupDaily;
  std::vector<PictureInformation*>& pictures = categoryPictureInfos[0];
  for (int slot = 0, index = n - 1; index >= 0; ++slot, --index) {
    PictureListItem* tile = FillPlaceholder(DailyContainer, slot, *dailyItemPool, forceUpdateAll);
    if (!tile) continue;
    PictureInformation& p = *pictures[size_t(index)];
    tile->Setup(p, p.Completed() && !p.HasProgress());
    SetHandlers(*tile);
    SetActive(tile->clothesPeg, false);
    tile->OffSeeAllPicture();
    if (!p.isSecret) tile->PaintTexts(kTextColor);
    if (tile->dayDaily) {
      tile->dayDaily->node()->SetActive(true);
      tile->dayDaily->text = std::to_string(dailyCalendar.PictureDate(index).day);
    }
    tile->RefreshSecret();
    const float percent = p.ProgressPercentage() * 100.0f;
    tile->ShowProgress(percent >= 1.0f && percent != 100.0f);
    itemsInDailyFeed.push_back(tile);
  }
  GroupDailyMonths(dailyCalendar, n, [&pictures](int k) { return pictures[size_t(k)]->IsLevelComplete(); },
                   dailyMonths);
  counterDoneMonthPicturesList.assign(1, 0);
  monthOpeners_.clear();
  for (size_t m = 0; m < dailyMonths.size(); ++m) {
    counterDoneMonthPicturesList.push_back(dailyMonths[m].done);
    Node* opener = ChildAt(DailyContainer, dailyMonths[m].firstSlot);
    monthOpeners_.push_back(opener);
    PictureListItem* tile = opener ? opener->GetComponentInChildren<PictureListItem>() : nullptr;
    if (!tile) continue;
    tile->monthName = MonthDate(dailyMonths[m]);
    if (m > 0) items.push_back(tile);
  }
  monthTileY_.assign(dailyMonths.size(), 0.0f);
  monthTileHeight_.assign(dailyMonths.size(), 0.0f);
  monthPanel.SetMonths(dailyMonths);
  if (dailyUpPanelMonth && !dailyMonths.empty()) {
    dailyUpPanelMonth->text = MonthAbbreviation(dailyMonths.front().month);
  }
  UpdateDailyHeader();
}

// ---- the header

void UIController::UpdateDailyHeader() {
  const DailyHeader& h = dailyHeader;
  const std::vector<PictureInformation*>& pictures = categoryPictureInfos[0];
  const int n = countPicturesForSetupDaily;
  dailyPictureInfo1 = n >= 0 && size_t(n) < pictures.size() ? pictures[size_t(n)] : nullptr;
  PictureInformation* p = dailyPictureInfo1;
  TextureController* textures = TextureController::Instance(world());
  const TexturePtr preview = p && textures ? textures->LoadGrayscale(*p, kHeaderPreviewAlpha) : nullptr;
  for (RawImage* image : {h.imageToDay, h.imageToDay1}) {
    if (!image) continue;
    image->texture = preview;
    image->node()->SetActive(preview != nullptr);
    if (preview) TextureUtilities::ScaleForTexture(*preview, image->node());
  }
  const float progress = p ? p->ProgressPercentage() * 100.0f : 0.0f;
  const bool finished = p && progress >= 100.0f;
  const bool inProgress = p && progress >= 1.0f && !finished;
  for (Text* text : {h.headerPercent, h.headerPercent1, h.percentIcon, h.percentIcon1}) {
    SetActive(text, inProgress);
  }
  SetActive(h.completedIcon, finished);
  SetActive(h.completedIcon1, finished);
  const std::string percent = std::to_string(int(progress));
  if (h.headerPercent) h.headerPercent->text = percent;
  if (h.headerPercent1) h.headerPercent1->text = percent;
  // The header picture's own date: the same as today's (tomorrow's from
  // 18:00) while the catalog lasts, and still its own once it has run out.
  const std::string day = p ? std::to_string(dailyCalendar.PictureDate(n).day) : std::string();
  for (Text* text : {h.headerDate, h.headerDate1}) {
    if (text) text->text = day;
  }
  if (h.headerMonth) h.headerMonth->text = p ? MonthAbbreviation(dailyCalendar.PictureDate(n).month) : "";
  // The countdowns (each on its pill) go once no release brings a picture.
  for (Text* countdown : {dailyCountdown, timerObjectInLibraryOnPanelWithMonth}) {
    if (countdown && countdown->node()->parent()) countdown->node()->parent()->SetActive(!DailyReleasesEnded());
  }
  const bool secret = p && p->isSecret && !p->Completed();
  SetActive(h.SecretImageInHeader, secret);
  SetActive(h.SecretImageInHeaderDaily, secret);
  const Color color = secret ? kSecretColor : kTextColor;
  for (Text* text : {h.headerDate, h.headerDate1, h.headerPercent, h.headerPercent1, h.percentIcon,
                     h.percentIcon1}) {
    if (text) text->color = color;
  }
  UpdateDailyCard();
}

namespace {

// The daily picture needs the network: without it the no-connection panel
// says so for a few seconds.
void ShowNoConnectionNotice(World* world) {
  PopupController* popups = PopupController::Instance(world);
  if (popups && popups->connectionNotice) popups->connectionNotice->ShowNoConnectionNotice();
}

int DailyCount(const GameController* gc) {
  return gc && !gc->State().CategoryInfos().empty() ? int(gc->State().CategoryInfos()[0].PictureInfos.size()) : 0;
}

}  // namespace

bool UIController::DailyReleasesEnded() const {
  return dailyCalendar.ReleasedIndex(today) >= DailyCount(game()) - 1;
}

bool UIController::DailyReleaseBringsPicture(const LocalDateTime& release) const {
  // At 18:00 the picture of the next day comes out.
  return dailyCalendar.ReleasedIndex(release) <= DailyCount(game()) - 1;
}

void UIController::UpdateDailyCard() {
  const DailyCard& card = dailyCard;
  GameController* gc = game();
  if (!gc || gc->State().CategoryInfos().empty()) return;
  const std::vector<PictureInformation*>& pictures = gc->State().CategoryInfos()[0].PictureInfos;
  const int n = dailyCalendar.HeaderIndex(today, int(pictures.size()));
  PictureInformation* p = n >= 0 ? pictures[size_t(n)] : nullptr;
  TextureController* textures = TextureController::Instance(world());
  if (card.preview) {
    card.preview->texture = p && textures ? textures->LoadGrayscale(*p, kHeaderPreviewAlpha) : nullptr;
    if (card.preview->texture && card.preview->texture->width() > 0) {
      TextureUtilities::ScaleForTexture(*card.preview->texture, card.preview->node());
    }
  }
  const LocalDateTime date = p ? dailyCalendar.PictureDate(n) : LocalDateTime();
  if (card.date) {
    card.date->text = p ? std::string("DAILY \xC2\xB7 ") + MonthAbbreviation(date.month) + " " +
                              std::to_string(date.day)
                        : std::string("DAILY");
  }
  if (card.title) {
    // The picture is today's until 18:00, tomorrow's after; once the catalog
    // has run out it is simply the latest.
    const int64_t ahead = LocalDateTime::DaysFromCivil(date.year, date.month, date.day) -
                          LocalDateTime::DaysFromCivil(today.year, today.month, today.day);
    card.title->text = !p ? "" : ahead == 0 ? "Today's picture" : ahead > 0 ? "Tomorrow's picture" : "Latest picture";
  }
  SetActive(card.countdown, !DailyReleasesEnded());
}

void UIController::PlayDailyCard() {
  GameController* gc = game();
  if (!gc || gc->State().CategoryInfos().empty()) return;
  const std::vector<PictureInformation*>& pictures = gc->State().CategoryInfos()[0].PictureInfos;
  const int n = dailyCalendar.HeaderIndex(today, int(pictures.size()));
  if (n < 0) return;
  PictureInformation& picture = *pictures[size_t(n)];
  gc->Secret(picture.isSecret);
  OnPictureItemClicked(picture);
}

void UIController::PlayDaily() {
  if (!dailyPictureInfo1) return;
  Host* h = host();
  Network* network = h && h->device ? h->device->network : nullptr;
  if (!network) {
    Log::Debug("PlayDaily: no network service; the daily picture stays shut");
    ShowNoConnectionNotice(world());
    UpdateDailyHeader();
    return;
  }
  // The answer may come after this screen is gone: it finds the menus again.
  PictureInformation* picture = dailyPictureInfo1;
  World* w = world();
  network->Get("", [w, picture](const HttpResponse& answer) {
    UIController* menus = UIController::Instance(w);
    if (!menus) return;
    if (answer.status >= 200 && answer.status < 400) {
      menus->StartLevel(*picture);
    } else {
      Log::Debug("PlayDaily: no connection (", answer.error, ")");
      ShowNoConnectionNotice(w);
    }
  });
  UpdateDailyHeader();
}

// ---- showing and leaving the feed

void UIController::changeDailyVisionOn() {
  if (Navigator* nav = navigator()) nav->DailyFeedShown(true);
  SetupDailyItemList();
  if (Node* row = itemsListInCategory[0]) {
    if (Node* first = ChildAt(row, 0)) first->SetActive(true);
  }
}

// The daily feed's back: the library panel (the daily pictures' library of
// a game without the feed) slides away, the DAILY row refreshed; the
// navigator takes the player to the overview.
void UIController::ExitFromDailyCategory() {
  Navigator* nav = navigator();
  Node* library = nav ? nav->LibraryScreen() : nullptr;
  if (library && library->activeInHierarchy()) {
    if (ScreenTransitionController* switcher = screens()) switcher->HideScreen(library, true, true);
  }
  if (nav) nav->DailyFeedShown(false);
  UpdateInCategory1ItemList(true);
}

// ---- every tick

void UIController::ShowCountdown(const LocalDateTime& now) {
  char time[9];
  DailyCalendar::FormatTimeToRelease(now, time);
  // Once the last daily picture is out there is nothing to count down to.
  if (DailyReleasesEnded()) time[0] = '\0';
  if (std::equal(time, time + 8, shownCountdown_)) return;
  std::copy(time, time + 9, shownCountdown_);
  for (Text* text : {dailyCountdown, timerObjectInLibrary, timerObjectInLibraryOnPanelWithMonth}) {
    if (!text) continue;
    text->text = time[0] ? std::string("NEW: ") + time : std::string();
  }
}

void UIController::TickMonthPanel() {
  if (!topTimerPanel || !topTimerPanel->activeInHierarchy() || dailyMonths.empty()) return;
  size_t count = 0;
  for (size_t m = 0; m < monthOpeners_.size() && m < monthTileY_.size(); ++m) {
    Node* opener = monthOpeners_[m];
    if (!opener) break;
    monthTileY_[m] = opener->worldPosition().y;
    monthTileHeight_[m] = opener->rect.size().y * opener->lossyScale().y;
    ++count;
  }
  monthPanel.Tick(topTimerPanel->worldPosition().y, monthTileY_.data(), monthTileHeight_.data(), count);
}

void UIController::DailyTick() {
  Host* h = host();
  if (!h) return;
  const LocalDateTime now = h->clock().LocalNow();
  if (dailyRelease.RefreshDue(now)) {
    today = dailyRelease.today;
    SetupDailyItemList();
    Navigator* nav = navigator();
    if (!nav || !nav->place().dailyFeedShowing()) UpdateInCategory1ItemList(true);
  }
  ShowCountdown(now);
  TickMonthPanel();
}

}  // namespace tinto
