// The prize popups, the daily bonus popup and the achievements list's rows;
// see progression_screens.h.
#include "content/screens/progression_screens.h"

#include <array>

#include "content/screens/builder.h"
#include "content/screens/game_screen.h"
#include "content/screens/shapes.h"
#include "content/screens/style.h"
#include "content/screens/tinto_scene.h"
#include "game/game_controller.h"
#include "game/picture_completion.h"
#include "model/texture_controller.h"
#include "platform/scene/node.h"
#include "platform/ui/button.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/achievements_controller.h"
#include "progression/achievements_item_list.h"
#include "progression/achievements_list_item.h"
#include "progression/bonus_timer.h"
#include "progression/prize_confetti.h"

namespace tinto {
namespace {

using namespace style;

// Builds the prize popups, the daily bonus popup and the achievement rows, and joins them to their
// controllers through raw node pointers and callbacks. BuildProgression adds the controllers
// first, because BuildBonusPopup writes straight into the timer's references, and then hands the
// finished prize popups to the achievements controller. Its ProgressionScreens result is what
// BuildBonusButton and ConnectAchievementsList work from, so both come after it. The callbacks
// capture plain pointers, so the nodes and controllers must outlive the buttons and hooks that use
// them.
constexpr float kBackdropAlpha = 0.55f;
// Tall enough for the video's double control above "Great!" (services_screens.cpp).
constexpr Vec2 kPrizeCardSize{800.0f, 1080.0f};
constexpr Vec2 kBonusCardSize{900.0f, 1060.0f};
// Two pills fit side by side on the bonus card: centered at -215 and 215 they are 430 apart, which
// leaves a gap of 10 and a total width of 850 out of 900.
constexpr Vec2 kPillSize{420.0f, 116.0f};
constexpr float kCloseSize = 96.0f;
constexpr int kIconPixels = 256;
constexpr float kAmountSize = 120.0f;

// The row of the achievements list.
constexpr float kRowHeight = 196.0f;
constexpr float kRowIconSize = 136.0f;
constexpr float kRowGap = 20.0f;

// A popup's frame: a backdrop that takes every tap that misses the card, and
// the card with its shadow. Starts hidden.
Node* PopupCard(const ScreenBuilder& ui, Node* parent, const char* name, Vec2 cardSize,
                Node*& layer) {
  // The layer goes back through the reference and the card through the return value: callers add
  // content to the card but hide the layer, so that the backdrop disappears with it.
  layer = ui.Fill(parent, name);
  Image* backdrop = ui.Solid(ui.Fill(layer, "backdrop"), kText.WithAlpha(kBackdropAlpha));
  // The backdrop blocks taps from reaching the screen beneath. It has no button, so a tap beside
  // the card is swallowed without closing the popup.
  backdrop->raycastTarget = true;
  Node* card = ui.Box(layer, "card", kCenter, {0.0f, 0.0f}, cardSize);
  ui.Shadow(card, ui.popup(), /*sliced=*/true);
  ui.Sliced(ui.Fill(card, "plate"), ui.popup(), kBackground);
  layer->SetActive(false);
  return card;
}

// The position is an offset from the middle of the card's bottom edge. The button sits on the
// outer node, so the plate and the label belong to one control.
Button* Pill(const ScreenBuilder& ui, Node* card, const char* name, const char* label,
             Vec2 position, Color fill, Color ink, std::function<void()> onClick) {
  Node* node = ui.Box(card, name, kBottom, position, kPillSize);
  ui.Sliced(node, ui.pill(), fill);
  ui.Label(ui.Fill(node, "label"), label, kBodySize, ink, Weight::Bold);
  return ui.MakeButton(node, std::move(onClick));
}

// Returns the node, not the button; a caller that needs the Button fetches the component, as
// BuildBonusPopup does.
Node* CloseButton(const ScreenBuilder& ui, Node* card, std::function<void()> onClick) {
  const SpritePtr look = ui.IconOnDisc(ui.Icon("close"), 192, kSurface, kAccent, 0.42f);
  Node* close = ui.Box(card, "close", kTopRight, {-28.0f, -28.0f}, {kCloseSize, kCloseSize});
  ui.Picture(close, look);
  ui.MakeButton(close, std::move(onClick));
  return close;
}

// The name becomes the popup's node name, the icon is the key passed to ui.Icon, and the title is
// the caption under the amount.
struct PrizeLook {
  const char* name;
  const char* icon;
  const char* title;
};
// In the order of the prize types: bombs, search zooms, magic wands.
constexpr std::array<PrizeLook, 3> kPrizeLooks{{
    {"prize_popup_bombs", "bomb", "BOMBS"},
    {"prize_popup_search", "magnifier", "SEARCH ZOOMS"},
    {"prize_popup_magic_wands", "magic_wand", "MAGIC WANDS"},
}};

// The kind indexes kPrizeLooks and the three arrays of out alike and is not checked, so it must be
// below 3.
void BuildPrizePopup(const ScreenBuilder& ui, Node* parent, size_t kind, ProgressionScreens& out) {
  Node* layer = nullptr;
  Node* card = PopupCard(ui, parent, kPrizeLooks[kind].name, kPrizeCardSize, layer);
  ui.Label(ui.Box(card, "title", kTop, {0.0f, -64.0f}, {700.0f, 90.0f}), "YOU WON!", kTitleSize,
           kText, Weight::Bold);
  Node* icon = ui.Box(card, "icon", kTop, {0.0f, -190.0f}, {300.0f, 300.0f});
  ui.Picture(icon, ui.IconOnDisc(ui.Icon(kPrizeLooks[kind].icon), kIconPixels, kSurface,
                                      kAccent, 0.5f));
  // "x0" is only the starting text. The label is kept in out so that BuildProgression can give it
  // to the achievements controller.
  out.prizeAmounts[kind] = ui.Label(ui.Box(card, "amount", kTop, {0.0f, -520.0f}, {600.0f, 140.0f}),
                                    "x0", kAmountSize, kAccent, Weight::Bold);
  ui.Label(ui.Box(card, "what", kTop, {0.0f, -660.0f}, {700.0f, 60.0f}), kPrizeLooks[kind].title,
           kBodySize, kMutedText, Weight::Bold);
  // The caption ends 720 below the card's top and this pill starts at 1080 - 64 - 116 = 900, which
  // leaves 180 units free between them. The layer is captured by value because it is a local
  // variable. The tap only hides the popup, so the same nodes can be shown again.
  out.prizeOkButtons[kind] = Pill(ui, card, "ok", "Great!", {0.0f, 64.0f}, kAccent,
                                  Color::White(), [layer] { layer->SetActive(false); });
  CloseButton(ui, card, [layer] { layer->SetActive(false); });
  out.prizePopups[kind] = layer;
}

// Three round power-up icons, each with "x10" below: what the bonus gives.
Node* BonusOffer(const ScreenBuilder& ui, Node* card) {
  Node* offer = ui.Box(card, "offer", kTop, {0.0f, -420.0f}, {780.0f, 260.0f});
  const char* icons[3] = {"bomb", "magnifier", "magic_wand"};
  for (int i = 0; i < 3; ++i) {
    // The offsets come out as -260, 0 and 260: three columns of 260 fill the 780 wide offer, and
    // items 200 wide leave 60 between neighbors.
    Node* item = ui.Box(offer, icons[i], kTop, {float(i - 1) * 260.0f, 0.0f}, {200.0f, 260.0f});
    ui.Picture(ui.Box(item, "icon", kTop, {0.0f, 0.0f}, {170.0f, 170.0f}),
               ui.IconOnDisc(ui.Icon(icons[i]), 192, kSurface, kAccent, 0.52f));
    // The amount is fixed text, not read from the timer, so a change to what the bonus gives needs
    // a change here too.
    ui.Label(ui.Box(item, "amount", kBottom, {0.0f, 0.0f}, {200.0f, 70.0f}), "x10", kHeaderSize,
             kAccent, Weight::Bold);
  }
  return offer;
}

// Fills the timer's own references as it builds, so the timer component must already exist.
void BuildBonusPopup(const ScreenBuilder& ui, Node* parent, BonusTimer& bonus,
                     ProgressionScreens& out) {
  Node* layer = nullptr;
  Node* card = PopupCard(ui, parent, "daily_bonus_popup", kBonusCardSize, layer);
  ui.Label(ui.Box(card, "title", kTop, {0.0f, -64.0f}, {760.0f, 90.0f}), "DAILY BONUS", kTitleSize,
           kText, Weight::Bold);
  Node* gift = ui.Box(card, "gift", kTop, {0.0f, -176.0f}, {200.0f, 200.0f});
  ui.Picture(gift, ui.IconOnDisc(ui.Icon("gift"), kIconPixels, kSurface, kSecret, 0.55f));

  BonusTimer::References& refs = bonus.refs;
  refs.bonusPanel = layer;
  // Confetti is parented to the layer rather than the card, so it is hidden together with the
  // popup.
  refs.confettiParent = layer;
  refs.NewText = ui.Box(card, "new_text", kTop, {0.0f, -720.0f}, {800.0f, 60.0f});
  ui.Label(refs.NewText, "Your bonus is here!", kBodySize, kText);
  refs.offerDecoration = BonusOffer(ui, card);
  // The waiting text and the countdown span 470 to 690 below the card's top, over the offer's 420
  // to 680. They are alternatives for the same space and would overlap if shown with the offer.
  refs.OldText = ui.Box(card, "old_text", kTop, {0.0f, -470.0f}, {800.0f, 60.0f});
  ui.Label(refs.OldText, "Next bonus in", kBodySize, kMutedText);
  refs.timerText = ui.Label(ui.Box(card, "timer", kTop, {0.0f, -560.0f}, {800.0f, 130.0f}),
                            "00:00:00", kAmountSize, kAccent, Weight::Bold);
  BonusTimer* timer = &bonus;
  out.bonusCollectButton = Pill(ui, card, "collect", "Collect", {215.0f, 64.0f}, kAccent,
                                Color::White(), [timer] {
                                  timer->CollectBonus();
                                  timer->GetButton();
                                });
  out.bonusLaterButton = Pill(ui, card, "later", "Later", {-215.0f, 64.0f}, kSurface, kAccent,
                              [timer] { timer->Later(); });
  refs.okButton = out.bonusCollectButton->node();
  // This reference holds the Later pill, not the round close control in the corner, which is
  // reachable only through out.bonusCloseButton.
  refs.CloseButton = out.bonusLaterButton->node();
  // Closing keeps an uncollected bonus for later, as Later does: the bonus
  // waits behind the daily screen's gift.
  out.bonusCloseButton = CloseButton(ui, card, [timer] { timer->Later(); })->GetComponent<Button>();
  // The popup starts with the "Your bonus is here!" line active and the waiting line hidden.
  refs.OldText->SetActive(false);
  out.bonusPopup = layer;
}

// The icon of each achievement row: the finished picture of one emoji of
// that category ("IMAGES" and the tutorial have icons of their own).
constexpr std::array<const char*, AchievementsController::kCategories> kRowIconPictures{
    "", "animals_fox_face", "food_apple", "fashion_dress", "emoji_grin", "love_heart",
    "unicorn_unicorn_face", "flowers_blossom", "ice_cream_ice_cream", "people_artist",
    "sport_basketball", "cat_cat", "puppy_dog", "game_game_die"};

// Returns sprites by row index: the star at 0, finished pictures from 1 on, and the wand at
// kTutorialIcon. That constant must stay beyond the last picture index, or the wand would replace
// a category's icon. The pictures are looked up in the game controller, so it must have them
// loaded by now.
std::vector<SpritePtr> RowIcons(const ScreenBuilder& ui, GameController& gc) {
  std::vector<SpritePtr> icons(AchievementsItemList::kTutorialIcon + 1);
  icons[0] = ui.IconOnDisc(ui.Icon("star"), kIconPixels, kSurface, kAccent, 0.55f);
  // Index 0 is skipped because its name is empty and the star is already set. For example, n = 2
  // takes "food_apple". If kCategories grows without a new name in the table, the array still
  // compiles but its last entry is a null pointer.
  for (size_t n = 1; n < kRowIconPictures.size(); ++n) {
    PictureInformation* picture = FindPicture(gc, kRowIconPictures[n]);
    TexturePtr texture = picture ? TextureController::GenerateCompleteTexture(*picture) : nullptr;
    // A picture that is not found, or whose texture is missing or has no width, leaves its slot
    // empty instead of stopping the build.
    if (texture && texture->width() > 0) icons[n] = MakeSprite(texture, kRowIconPictures[n]);
  }
  icons[AchievementsItemList::kTutorialIcon] =
      ui.IconOnDisc(ui.Icon("magic_wand"), kIconPixels, kSurface, kSecret, 0.55f);
  return icons;
}

// Builds one inactive row and stores its parts in the AchievementsListItem, through which the
// row's texts, icon and marks can be reached without searching by name.
Node* RowTemplate(const ScreenBuilder& ui, Node* parent) {
  const float width = kCanvasWidth - 2.0f * kMargin;
  Node* row = ui.Box(parent, "achievement_row_template", kTop, {0.0f, 0.0f}, {width, kRowHeight});
  ui.Sliced(row, ui.tile(), kSurface)->raycastTarget = true;
  // No action is given, since the template stands for no particular achievement.
  ui.MakeButton(row, nullptr);
  AchievementsListItem* item = row->AddComponent<AchievementsListItem>();
  Node* icon = ui.Box(row, "icon", kLeft, {32.0f, 0.0f}, {kRowIconSize, kRowIconSize});
  item->achievementsImage = ui.Picture(icon, nullptr);
  item->achievementsImage->preserveAspect = true;
  item->notificationImage = ui.Box(icon, "badge", kTopRight, {8.0f, 8.0f}, {40.0f, 40.0f});
  ui.Picture(item->notificationImage, ui.disc(), kSecret);
  // The texts start at 32 + 136 + 36 = 204: the icon's inset, its width and a gap.
  const float textLeft = 32.0f + kRowIconSize + 36.0f;
  const float textWidth = width - textLeft - 220.0f;
  item->nameAchievements = ui.Label(ui.Box(row, "name", kTopLeft, {textLeft, -38.0f}, {textWidth, 60.0f}),
                                    "", kBodySize, kText, Weight::Bold, TextAlign::MiddleLeft);
  item->priceText = ui.Label(ui.Box(row, "price", kBottomLeft, {textLeft, 38.0f}, {textWidth, 50.0f}),
                             "", kCaptionSize, kAccent, Weight::Regular, TextAlign::MiddleLeft);
  item->inProgressText = ui.Label(ui.Box(row, "progress", kRight, {-150.0f, 0.0f}, {120.0f, 70.0f}),
                                  "0", kHeaderSize, kText, Weight::Bold, TextAlign::MiddleRight);
  // This box covers 150 to 40 from the right edge, and the progress box ends at 150. With one
  // aligned right and the other left, "3" and "/10" read as "3/10".
  item->borderText = ui.Label(ui.Box(row, "border", kRight, {-40.0f, 0.0f}, {110.0f, 70.0f}),
                              "/10", kHeaderSize, kMutedText, Weight::Regular, TextAlign::MiddleLeft);
  // The check mark covers 144 to 48 from the right edge, the same place as the "/10" text, so it
  // starts hidden.
  item->doneImage = ui.Box(row, "done", kRight, {-48.0f, 0.0f}, {96.0f, 96.0f});
  ui.Picture(item->doneImage, ui.IconOnDisc(ui.Icon("check"), 192, kSuccess, Color::White(), 0.5f));
  item->doneImage->SetActive(false);
  item->notificationImage->SetActive(false);
  row->SetActive(false);
  return row;
}

}  // namespace

ProgressionScreens BuildProgression(ScreenBuilder& ui, Node* parent, Node* controllers,
                                    GameController& gc, const GameScreen& game) {
  ProgressionScreens out;
  out.achievements = controllers->AddComponent<AchievementsController>();
  out.achievementsList = controllers->AddComponent<AchievementsItemList>();
  out.bonusTimer = controllers->AddComponent<BonusTimer>();
  out.bonusTimer->refs.gameController = &gc;

  Node* layer = ui.Fill(parent, "progression_popups");
  for (size_t kind = 0; kind < 3; ++kind) BuildPrizePopup(ui, layer, kind, out);
  BuildBonusPopup(ui, layer, *out.bonusTimer, out);

  AchievementsController* ac = out.achievements;
  ac->gameController = &gc;
  // The indexes follow kPrizeLooks: 0 bombs, 1 search zooms, 2 magic wands. Reordering that table
  // without these lines would show the wrong popup for a prize.
  ac->bombPrizePopup = out.prizePopups[0];
  ac->bombPrizeAmount = out.prizeAmounts[0];
  ac->zoomPrizePopup = out.prizePopups[1];
  ac->zoomPrizeAmount = out.prizeAmounts[1];
  ac->wandPrizePopup = out.prizePopups[2];
  ac->wandPrizeAmount = out.prizeAmounts[2];
  // Confetti bursts on the popup that shows the prize, on the bonus and on
  // the tutorial's prize.
  controllers->AddComponent<PrizeConfetti>()->burstTemplate = game.confettiTemplate;
  AchievementsItemList* list = out.achievementsList;
  // The list gets its container and row template later, in ConnectAchievementsList, so that call
  // belongs before the first refresh.
  ac->UpdateAchievementsItemList = [list] { list->UpdateAchievementsItemList(); };
  // The game screen is const here, but its completion is a pointer, so the hook can still be set.
  // The completion must already be built.
  game.completion->refs.SetAchievementIds = [ac] { ac->SetAchievementIds(); };
  gc.progressionReferences().stopCountingPicture = [ac](PictureInformation& picture) { ac->StopCountingPicture(picture); };
  list->ImageOfAchievements = RowIcons(ui, gc);
  return out;
}

Button* BuildBonusButton(ScreenBuilder& ui, Node* header, ProgressionScreens& screens) {
  Node* gift = ui.Box(header, "daily_bonus_button", kRight, {-kMargin, 0.0f}, {112.0f, 112.0f});
  ui.Picture(gift, ui.IconOnDisc(ui.Icon("gift"), 192, kSurface, kSecret, 0.52f));
  // Captures the timer rather than the screens struct, so the button does not depend on how long
  // that struct lives.
  BonusTimer* timer = screens.bonusTimer;
  return ui.MakeButton(gift, [timer] { timer->OpenBonusPanel(); });
}

// The container must have a parent, because the row template is placed there.
void ConnectAchievementsList(ScreenBuilder& ui, ProgressionScreens& screens, Node* container,
                             Node* profileBadge, Node* achievementsButtonBadge, Node* count) {
  AchievementsItemList* list = screens.achievementsList;
  list->AchievementsContainer = container;
  GridLayout* grid = container->GetComponent<GridLayout>();
  // A grid already on the container is reused, and its cell size, spacing and column settings are
  // overwritten.
  if (!grid) grid = container->AddComponent<GridLayout>();
  // The cell matches the size RowTemplate gives a row. With the gap, three rows take 3 * 196 + 2 *
  // 20 = 628 units.
  grid->cellSize = {kCanvasWidth - 2.0f * kMargin, kRowHeight};
  grid->spacing = {0.0f, kRowGap};
  grid->constraint = GridLayout::Constraint::FixedColumnCount;
  grid->constraintCount = 1;
  grid->fitHeight = true;
  // The template sits beside the container, not in it, so the grid does not count it as a row.
  list->rowTemplate = RowTemplate(ui, container->parent());
  AchievementsController* ac = screens.achievements;
  ac->notificationOnProfile = profileBadge;
  ac->notificationOnAchievementsButton = achievementsButtonBadge;
  ac->countAchievementsIn = count;
}

}  // namespace tinto
