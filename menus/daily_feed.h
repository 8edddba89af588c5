// The daily feed: one daily picture comes out every day at 18:00.
//
// N (HeaderIndex) is the newest released picture, shown in the feed's
// header; the feed below holds N-1 ... 0, newest first, with a day label
// each, grouped by month under a sticky month panel. N is reckoned from
// Today(), which moves once, at the first release the run lives through.
// The DAILY row of the categories screen counts from the same Today(), and
// the carousel's daily card shows the header picture with its date.
//
// The feed belongs to the menu controller, which ticks it and answers what
// it asks of the menus; it lays out its tiles with the picture lists'
// placeholders.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/clock.h"
#include "progression/daily_calendar.h"
#include "progression/daily_controller.h"

namespace tinto {

class Component;
class Node;
class ObjectPool;
class PictureInformation;
class PictureListItem;
class PictureLists;
class RawImage;
class ScrollView;
class Text;
class WiringCheck;

class DailyFeed {
 public:
  // What the feed asks of the menus it sits in.
  class Menus {
   public:
    // The component the feed lives under (its world, host and pools).
    virtual Component& FeedOwner() = 0;
    virtual PictureLists& FeedLists() = 0;
    // The daily card's Play: the picture opens as a tile's would.
    virtual void OpenFeedPicture(PictureInformation& picture) = 0;
    // The player is on the feed (a release then leaves the DAILY row as it is).
    virtual bool FeedShown() const = 0;

   protected:
    ~Menus() = default;
  };

  // The header: the newest released picture twice (the large header and
  // the collapsed one on the sticky panel), its day of month, its progress
  // or tick, its secret markers, and the month it belongs to.
  struct Header {
    RawImage* preview = nullptr;
    RawImage* smallPreview = nullptr;
    Text* day = nullptr;
    Text* smallDay = nullptr;
    Text* percent = nullptr;
    Text* smallPercent = nullptr;
    Text* percentSign = nullptr;
    Text* smallPercentSign = nullptr;
    Node* completedMark = nullptr;
    Node* smallCompletedMark = nullptr;
    Node* secretMark = nullptr;
    Node* smallSecretMark = nullptr;
    Text* month = nullptr;
  };

  // The daily card of the categories screen's carousel.
  struct Card {
    RawImage* preview = nullptr;
    Text* date = nullptr;   // "DAILY · JAN 4"
    Text* title = nullptr;  // "Today's picture", "Tomorrow's picture" after 18:00
    Node* countdown = nullptr;
  };

  void Bind(Menus& menus) { menus_ = &menus; }

  // ---- set-up by the screen configuration

  void SetHeader(const Header& header) { header_ = header; }
  void SetCard(const Card& card) { card_ = card; }
  void SetFeed(Node* grid, ScrollView* scroll, Node* scrollContent);
  // "NEW: hh:mm:ss" on the header and on the sticky panel.
  void SetCountdowns(Text* header, Text* panel);
  // The month row above the feed and the sticky panel's month and count.
  void SetMonthTexts(Text* rowMonth, Text* rowCount, Text* panelMonth, Text* panelCount);
  void SetStickyPanel(Node* panel) { stickyPanel_ = panel; }
  void Check(WiringCheck& check) const;

  // ---- the releases

  // The catalog's first daily picture comes out on this date.
  void SetFirstDailyDate(const LocalDateTime& date) { calendar_ = DailyCalendar(date); }
  // Reckons the releases from this moment (the start of the run).
  void StartAt(const LocalDateTime& now);
  const DailyCalendar& Calendar() const { return calendar_; }
  const LocalDateTime& Today() const { return today_; }
  // The catalog's last daily picture is out: no release brings another, so
  // no countdown is shown.
  bool ReleasesEnded() const;
  // Whether the release at this moment brings a daily picture the catalog has.
  bool ReleaseBringsPicture(const LocalDateTime& release) const;

  // ---- the feed

  // Sizes the feed for the released pictures; the header shows from the
  // first set-up on, the tiles come with the next one (when the feed opens).
  void Setup();
  void UpdateTiles(bool forceUpdateAll);
  void UpdateHeader();
  void UpdateCard();
  int HeaderIndex() const { return headerIndex_; }
  PictureInformation* HeaderPicture() const { return headerPicture_; }
  // The feed's tiles in slot order, and the ones that open a month after
  // the first.
  const std::vector<PictureListItem*>& Tiles() const { return tiles_; }
  const std::vector<PictureListItem*>& MonthOpeningTiles() const { return monthTiles_; }
  // Finished pictures per month of the feed, after a leading 0.
  const std::vector<int>& DonePerMonth() const { return donePerMonth_; }

  // The header's play control: opens the header picture when the network
  // answers, else shows the no-network panel.
  void Play();
  // The carousel's Play: opens the header picture (none: nothing).
  void PlayCard();

  // The countdowns, the release refresh and the sticky month panel; every tick.
  void Tick();

 private:
  void ShowCountdown(const LocalDateTime& now);
  void TickMonthPanel();

  Menus* menus_ = nullptr;
  DailyCalendar calendar_;
  DailyRelease release_;
  LocalDateTime today_;
  int headerIndex_ = -1;
  PictureInformation* headerPicture_ = nullptr;
  bool setUpOnce_ = false;
  std::vector<PictureInformation*> pictures_;
  std::vector<PictureListItem*> tiles_;
  std::vector<PictureListItem*> monthTiles_;
  std::vector<int> donePerMonth_;
  std::vector<DailyMonth> months_;
  Header header_;
  Card card_;
  Text* headerCountdown_ = nullptr;
  Text* panelCountdown_ = nullptr;
  Node* grid_ = nullptr;
  Node* scrollContent_ = nullptr;
  ScrollView* scroll_ = nullptr;
  Node* stickyPanel_ = nullptr;
  Text* rowMonth_ = nullptr;
  StickyMonthPanel monthPanel_;
  std::shared_ptr<ObjectPool> pool_;
  // The tick works in these, sized when the feed is filled, so a tick
  // allocates nothing. The placeholder that opens each month (pooled, so it
  // lives as long as the world) is found once per filling.
  std::vector<Node*> monthOpeners_;
  std::vector<float> monthTileY_;
  std::vector<float> monthTileHeight_;
  char shownCountdown_[9] = {};
};

}  // namespace tinto
