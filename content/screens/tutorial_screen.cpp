// The tutorial's overlays and popup; see tutorial_screen.h.
#include "content/screens/tutorial_screen.h"

#include <algorithm>
#include <string>

#include "content/screens/builder.h"
#include "content/screens/game_screen.h"
#include "content/screens/level_complete_popup_screen.h"
#include "content/screens/menu_screens.h"
#include "content/screens/progression_screens.h"
#include "content/screens/shapes.h"
#include "content/screens/style.h"
#include "game/color_list_item.h"
#include "game/color_palette_list.h"
#include "game/game_controller.h"
#include "game/picture_scroll_area.h"
#include "menus/navigator.h"
#include "menus/screen_transition_controller.h"
#include "menus/ui_controller.h"
#include "platform/scene/node.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/input_wording.h"
#include "platform/ui/text.h"
#include "menus/level_complete_popup.h"
#include "menus/picture_list_item.h"
#include "model/texture_controller.h"
#include "popups/popup.h"
#include "popups/popup_controller.h"
#include "progression/achievements_controller.h"
#include "progression/achievements_item_list.h"
#include "progression/achievements_list_item.h"
#include "progression/tutorial.h"
#include "progression/tutorial_overlay.h"

namespace tinto {
namespace {

using namespace style;

constexpr float kDimAlpha = 0.6f;
constexpr Vec2 kHandSize{150.0f, 150.0f};
// The hand's fingertip sits at the top left of its picture; it rests below
// and right of the control it points at, or above it at the bottom bar.
constexpr Vec2 kHandOffset{70.0f, -95.0f};
constexpr Vec2 kHandOffsetAbove{70.0f, 40.0f};
constexpr Vec2 kHandOffsetBelow{-30.0f, -110.0f};
constexpr Vec2 kTextSize{900.0f, 120.0f};
constexpr Vec2 kSkipSize{220.0f, 96.0f};
constexpr Vec2 kCardSize{860.0f, 780.0f};
constexpr Vec2 kPrizePill{460.0f, 120.0f};
constexpr Vec2 kTileSize{280.0f, 280.0f};
constexpr int kIconPixels = 192;
constexpr int kHolePixels = 64;
// Room the cut-out leaves around its control (the spotlight's padding).
constexpr float kHolePadding = 16.0f;

// A step's layer: the dimmed backdrop around hole, the text above or below
// it, and a hand that points at it (none when handTarget is null).
struct StepParts {
  Node* layer = nullptr;
  Node* hand = nullptr;
};

StepParts BuildStep(const ScreenBuilder& ui, Node* parent, int n, Node* hole, float holeRadius,
                    Node* handTarget, Vec2 textPosition, bool textFromTop, Vec2 handOffset) {
  StepParts parts;
  Node* layer = ui.Fill(parent, "tutorial_step" + std::to_string(n));
  parts.layer = layer;
  TutorialSpotlight* spotlight = layer->AddComponent<TutorialSpotlight>();
  spotlight->hole = hole;
  const char* bandNames[4] = {"dim_below", "dim_above", "dim_left", "dim_right"};
  for (size_t i = 0; i < 4; ++i) {
    Node* band = ui.Box(layer, bandNames[i], kBottomLeft, {0.0f, 0.0f}, {0.0f, 0.0f});
    ui.Solid(band, kText.WithAlpha(kDimAlpha))->raycastTarget = true;
    spotlight->bands[i] = band;
  }
  // The cut-out takes the control's shape: its corners are dimmed too. Taps
  // go through the frame to the control.
  if (holeRadius > 0.0f) {
    Node* frame = ui.Box(layer, "dim_frame", kBottomLeft, {0.0f, 0.0f}, {0.0f, 0.0f});
    ui.Sliced(frame, shapes::RoundedHole(kHolePixels, holeRadius, Color::White()), kText.WithAlpha(kDimAlpha))
        ->raycastTarget = false;
    spotlight->frame = frame;
  }
  Node* text = ui.Box(layer, "text", kBottom, textPosition, kTextSize);
  // A text by a control in the upper part of the screen keeps its distance
  // from the top, however tall the screen (the position is given as on the
  // 9:16 screen, from the bottom).
  if (textFromTop) {
    text->rect.anchorMin = text->rect.anchorMax = kTop;
    text->rect.anchoredPosition.y = textPosition.y - kCanvasHeight;
  }
  ui.Shadow(text, ui.pill(), /*sliced=*/true);
  ui.Sliced(ui.Fill(text, "plate"), ui.pill(), kAccent);
  Text* label = ui.Label(ui.Fill(text, "label"), Tutorial::StepText(n), kHeaderSize, Color::White(), Weight::Bold);
  InputWording* wording = label->node()->AddComponent<InputWording>();
  wording->touch = Tutorial::StepText(n);
  wording->mouse = Tutorial::StepText(n, /*mouse=*/true);
  if (handTarget) {
    parts.hand = ui.Box(layer, "hand", kCenter, {0.0f, 0.0f}, kHandSize);
    TutorialHand* hand = parts.hand->AddComponent<TutorialHand>();
    hand->icon = ui.Fill(parts.hand, "icon");
    Image* picture = ui.Picture(hand->icon, ui.IconSprite("hand"));
    picture->preserveAspect = true;
    picture->raycastTarget = false;
    TutorialFollow::Follow(parts.hand, handTarget, handOffset);
  }
  layer->SetActive(false);
  return parts;
}

// An overlay button: a clear box the size of the control it covers, placed
// onto it when its step shows.
Node* OverlayButton(const ScreenBuilder& ui, Node* parent, const char* name, Vec2 size,
                    std::function<void()> onClick) {
  Node* node = ui.Box(parent, name, kCenter, {0.0f, 0.0f}, size);
  ui.Solid(node, Color::Clear())->raycastTarget = true;
  ui.MakeButton(node, std::move(onClick));
  return node;
}

Node* BuildPopup(ScreenBuilder& ui, Node* parent, Tutorial& tutorial, PopupController& popups,
                 TutorialScreen& out) {
  Node* panel = ui.Fill(parent, Tutorial::kPopupId);
  Popup* popup = panel->AddComponent<Popup>();
  popup->background = ui.Solid(ui.Fill(panel, "backdrop"), kText);
  popup->background->raycastTarget = true;
  popup->backgroundAlpha = 0.55f;
  Node* card = ui.Box(panel, "card", kCenter, {0.0f, 0.0f}, kCardSize);
  popup->uiContainer = card;
  ui.Shadow(card, ui.popup(), /*sliced=*/true);
  ui.Sliced(ui.Fill(card, "plate"), ui.popup(), kBackground);
  ui.Label(ui.Box(card, "title", kTop, {0.0f, -70.0f}, {780.0f, 90.0f}), "TUTORIAL DONE!", kTitleSize,
           kText, Weight::Bold);
  ui.Label(ui.Box(card, "subtitle", kTop, {0.0f, -170.0f}, {780.0f, 60.0f}), "Your prize for finishing it",
           kBodySize, kMutedText);
  const char* icons[3] = {"bomb", "magnifier", "magic_wand"};
  Node* offer = ui.Box(card, "offer", kTop, {0.0f, -270.0f}, {780.0f, 260.0f});
  for (int i = 0; i < 3; ++i) {
    Node* item = ui.Box(offer, icons[i], kTop, {float(i - 1) * 260.0f, 0.0f}, {200.0f, 260.0f});
    ui.Picture(ui.Box(item, "icon", kTop, {0.0f, 0.0f}, {170.0f, 170.0f}),
               ui.IconOnDisc(ui.Icon(icons[i]), kIconPixels, kSurface, kAccent, 0.52f));
    ui.Label(ui.Box(item, "amount", kBottom, {0.0f, 0.0f}, {200.0f, 70.0f}),
             "x" + std::to_string(Tutorial::kPrize), kHeaderSize, kAccent, Weight::Bold);
  }
  // The prize button rises into the second button's row when the popup opens
  // for the tutorial, and the second button goes.
  // The tutorial raises it by 40 % of its height under the center and hides
  // the second button; from -417 it lands at -250, right under the offer,
  // and the card ends a margin below it.
  Node* prize = ui.Box(card, "get_prize", kCenter, {0.0f, -417.0f}, kPrizePill);
  ui.Sliced(prize, ui.pill(), kAccent);
  ui.Label(ui.Fill(prize, "label"), "Get prize", kBodySize, Color::White(), Weight::Bold);
  Tutorial* t = &tutorial;
  out.getPrizeButton = ui.MakeButton(prize, [t] { t->GetPrizeAndCloseTutorialPopup(); });
  Node* later = ui.Box(card, "later", kCenter, {0.0f, -250.0f}, kPrizePill);
  ui.Sliced(later, ui.pill(), kSurface);
  ui.Label(ui.Fill(later, "label"), "Later", kBodySize, kAccent, Weight::Bold);
  ui.MakeButton(later, [popup] { popup->Hide(true); });
  tutorial.buttonOnPopupGetPrize = prize;
  tutorial.secondButtonOnPopup = later;
  panel->SetActive(false);
  popups.popupInfos.push_back({Tutorial::kPopupId, popup});
  return panel;
}

}  // namespace

TutorialScreen BuildTutorial(ScreenBuilder& ui, Node* parent, Node* controllers, GameController& gc,
                             const CategoryInfo* tutorialCategory, GameScreen& game,
                             MenuScreens& menus, ProgressionScreens& progression,
                             LevelCompletePopupScreen& levelComplete, PopupController& popups) {
  TutorialScreen out;
  Tutorial* t = controllers->AddComponent<Tutorial>();
  out.tutorial = t;
  t->gameController = &gc;
  t->achievements = progression.achievements;
  t->popups = &popups;
  t->categoryInfo = tutorialCategory;

  Node* layer = ui.Fill(parent, "tutorial");
  out.layer = layer;
  t->tutorial = layer;

  Node* buttons = ui.Fill(layer, "tutorial_buttons");
  Node* area = game.scrollArea->node();
  Node* palette = game.paletteScroll->node();
  Node* wandControl = game.wand.node;
  Node* bombControl = game.bomb.node;
  Node* bottomBar = menus.navigator->bottomBar.bar;
  Node* profileTab = bottomBar ? bottomBar->Find("tab_profile") : nullptr;
  Node* libraryTab = bottomBar ? bottomBar->Find("tab_library") : nullptr;
  // The completion view's more-pictures control.
  Node* moreControl = game.morePicturesButton->node();

  // The overlay buttons, each over the control of its step.
  t->buttonStep1 = OverlayButton(ui, buttons, "tutorial_picture", kTileSize, [t] { t->ButtonStep1(); });
  // It covers the tile below it with a tile of its own.
  ui.Sliced(ui.Fill(t->buttonStep1, "plate"), ui.tile(), kBackground)->raycastTarget = false;
  Node* picture = ui.Fill(t->buttonStep1, "picture", 24.0f);
  t->imageInButtonStep1 = picture->AddComponent<RawImage>();
  t->imageInButtonStep1->raycastTarget = false;
  // Where the first DAILY tile lies until its place is known.
  t->buttonStep1->rect.Place(kTopLeft, {kMargin + kTileSize.x * 0.5f, -760.0f}, kTileSize);
  t->buttonStep1->rect.pivot = {0.5f, 0.5f};
  t->magicWandButton = OverlayButton(ui, buttons, "tutorial_wand", wandControl->rect.size(),
                                     [t] { t->MagicWandButton(); });
  t->bombButton = OverlayButton(ui, buttons, "tutorial_bomb", bombControl->rect.size(),
                                [t] { t->BombButton(); });
  t->morePicturesButton = OverlayButton(ui, buttons, "tutorial_more_pictures", moreControl->rect.size(),
                                [t] { t->MorePictureButton(); });
  TutorialFollow::Follow(t->morePicturesButton, moreControl);
  t->profileButton = OverlayButton(ui, buttons, "tutorial_profile",
                                   profileTab ? profileTab->rect.size() : Vec2{360.0f, 180.0f},
                                   [t] { t->ProfileButton(); });
  t->libraryButton = OverlayButton(ui, buttons, "tutorial_library",
                                   libraryTab ? libraryTab->rect.size() : Vec2{360.0f, 180.0f},
                                   [t] { t->LibraryButton(); });
  t->achievementsButton = OverlayButton(ui, buttons, "tutorial_achievement",
                                        {kCanvasWidth - 2.0f * kMargin, 196.0f},
                                        [t] { t->AchievementsButton(); });
  t->magicWandButtonOnGameScreen = wandControl;
  t->bombButtonOnGameScreen = bombControl;
  t->profileButtonBottomNavigation = profileTab;
  t->libraryButtonBottomNavigation = libraryTab;
  t->scrollContentInGameScreen = game.scrollArea->content;
  // Each step shows its own buttons only.
  for (Node* b : {t->buttonStep1, t->magicWandButton, t->bombButton, t->morePicturesButton, t->profileButton,
                  t->libraryButton, t->achievementsButton}) {
    b->SetActive(false);
  }

  // The steps, each with its cut-out, hand and text. Texts sit above the
  // lower controls and below the upper ones (these are kept from the top).
  const float aboveBar = 330.0f;
  const float aboveRow = 620.0f;
  const float inArea = 1480.0f;
  struct StepLayout {
    Node* hole;
    Node* hand;
    float textY;
    bool textFromTop;
    Node* button;
    float holeRadius;  // the cut-out's corners; 0 keeps them square
  };
  // Round buttons get a round cut-out, tiles, rows and tabs round corners.
  auto round = [](Node* control) {
    const Vec2 size = control->rect.size();
    return std::min(size.x, size.y) * 0.5f + kHolePadding;
  };
  const float tileCorners = kTileRadius + kHolePadding;
  const StepLayout layouts[Tutorial::kSteps] = {
      {t->buttonStep1, t->buttonStep1, 1200.0f, true, t->buttonStep1, tileCorners},
      {area, nullptr, inArea, true, nullptr, 0.0f},
      {palette, palette, aboveRow - 120.0f, false, nullptr, 0.0f},
      {area, nullptr, inArea, true, nullptr, 0.0f},
      {t->magicWandButton, t->magicWandButton, aboveRow, false, t->magicWandButton, round(t->magicWandButton)},
      {area, nullptr, inArea, true, nullptr, 0.0f},
      {t->bombButton, t->bombButton, aboveRow, false, t->bombButton, round(t->bombButton)},
      {area, nullptr, inArea, true, nullptr, 0.0f},
      {t->morePicturesButton, t->morePicturesButton, 1400.0f, true, t->morePicturesButton, round(t->morePicturesButton)},
      {t->profileButton, t->profileButton, aboveBar, false, t->profileButton, kPopupRadius + kHolePadding},
      {t->achievementsButton, nullptr, aboveBar, false, t->achievementsButton, tileCorners},
      {t->libraryButton, t->libraryButton, aboveBar, false, t->libraryButton, kPopupRadius + kHolePadding},
  };
  Node* colorHand = nullptr;
  for (int n = 1; n <= Tutorial::kSteps; ++n) {
    const StepLayout& step = layouts[n - 1];
    const bool onBottomBar = n == 10 || n == 12;
    // The more-pictures control sits in the top right corner: the hand
    // comes from below it.
    // The palette at the bottom is pointed at from above, like the bar.
    const Vec2 handOffset = onBottomBar || n == 3 ? kHandOffsetAbove : n == 9 ? kHandOffsetBelow : kHandOffset;
    StepParts parts =
        BuildStep(ui, layer, n, step.hole, step.holeRadius, step.hand, {0.0f, step.textY},
                  step.textFromTop, handOffset);
    t->steps[size_t(n - 1)] = parts.layer;
    if (n == 3) colorHand = parts.hand;
    // The step's button is drawn inside its cut-out, above the backdrop.
    if (step.button) {
      step.button->SetParent(parts.layer, /*keepWorld=*/false);
      step.button->SetActive(true);
      if (parts.hand) parts.hand->SetAsLastSibling();
    }
  }
  // The hand that paints in step 4, over the picture's middle, and the one
  // over the first achievements row in step 11.
  auto looseHand = [&ui](Node* parent, const char* name) {
    Node* node = ui.Box(parent, name, kCenter, {0.0f, 0.0f}, kHandSize);
    TutorialHand* hand = node->AddComponent<TutorialHand>();
    hand->icon = ui.Fill(node, "icon");
    ui.Picture(hand->icon, ui.IconSprite("hand"))->raycastTarget = false;
    return node;
  };
  t->PaintHandStep4 = looseHand(t->steps[3], "finger");
  TutorialFollow::Follow(t->PaintHandStep4, area, kHandOffset);
  t->PaintHandStep4->SetActive(false);
  t->achievement = looseHand(t->steps[10], "achievement_hand");
  // Step 3's hand: on the swatch after the selected one (before it, when the
  // selected one is last), never on the color already picked.
  ColorPaletteList* strip = game.palette;
  t->pointAtAnotherColor = [strip, colorHand] {
    if (!strip || !colorHand || strip->colorListItems.size() < 2) return;
    const int selected = std::max(0, strip->SelectedPosition());
    const int other = size_t(selected + 1) < strip->colorListItems.size() ? selected + 1 : selected - 1;
    TutorialFollow::Follow(colorHand, strip->colorListItems[size_t(other)]->node(), kHandOffsetAbove);
  };

  // Skip, on every step: in the top right corner, clear of the screens'
  // titles on the left and of every step's control (the round buttons it
  // covers there are dimmed anyway; more pictures sits lower down).
  Node* skip = ui.Box(layer, "tutorial_skip", kTopRight, {-kMargin, -32.0f}, kSkipSize);
  ui.Sliced(skip, ui.pill(), kSurface);
  ui.Label(ui.Fill(skip, "label"), "Skip", kBodySize, kAccent, Weight::Bold);
  out.skipButton = ui.MakeButton(skip, [t] { t->OnSkip(); });

  // The well-done pause: nothing to tap while the picture shows itself.
  t->blockScreen = ui.Fill(layer, "tutorial_block");
  ui.Solid(t->blockScreen, Color::Clear())->raycastTarget = true;
  t->blockScreen->SetActive(false);

  out.popup = BuildPopup(ui, layer, *t, popups, out);

  ScreenTransitionController* screens = menus.screens;
  // The coloring screen's hooks.
  gc.progressionReferences().tutorialBlocksColoring = [t] { return t->cancelColorPictureWhenZoom; };
  gc.progressionReferences().tutorialStoresProgress = [t](float progress) {
    if (t->tutorialLevel) t->progressPicture = progress;
  };
  gc.progressionReferences().tutorialBombsFromAnyCell = [t] { return t->runStep8; };

  // What the menus do for it.
  UIController* ui_ = menus.menus;
  t->firstPictureInCategories = [ui_] { return ui_->lists().FirstDailyTilePosition(); };
  t->startLevel = [ui_](PictureInformation& picture) { ui_->StartLevel(picture); };
  // The finished picture's popup makes way for the completion view and its
  // more-pictures control, which leads back to the list the picture came from.
  LevelCompletePopup* completePopup = levelComplete.popup;
  t->clearCompletionView = [completePopup] {
    if (completePopup->isShowing) completePopup->Hide(true);
  };
  Button* more = game.morePicturesButton;
  t->morePictures = [more] { more->Press(); };
  Node* mainScreen = menus.main;
  Node* profileScreen = menus.profile;
  AchievementsController* ac = progression.achievements;
  t->prepareAchievementsList = [mainScreen, profileScreen, ac] {
    mainScreen->SetActive(true);
    profileScreen->SetActive(true);
    if (ac && ac->UpdateAchievementsItemList) ac->UpdateAchievementsItemList();
  };
  // The unfinished tutorial's own row, which the list puts first.
  Node* rows = menus.achievementsList;
  t->firstAchievementsRow = [rows]() -> Node* {
    for (const auto& child : rows->children()) {
      if (child->destroyed() || !child->activeSelf()) continue;
      const AchievementsListItem* row = child->GetComponent<AchievementsListItem>();
      if (row && row->idAchievement == AchievementsController::kTutorialAchievement) return child.get();
    }
    return nullptr;
  };
  Navigator* nav = menus.navigator;
  t->changeScreenToCategories = [ui_, screens, nav] {
    if (screens->CurrentScreenId() == ScreenTransitionController::GameScreenId) nav->Take(Way::PictureBack);
    nav->Then([ui_] {
      ui_->ClearPositionCategoryContainer();
      ui_->lists().UpdateRow(0, true);
    });
    nav->Go(Place::Categories);
  };
  if (AchievementsController* achievements = progression.achievements) {
    achievements->startTutorial = [t] { t->StartFromRow(); };
  }
  // A tutorial picture the player finished is started over only on a yes.
  {
    PopupController* asker = &popups;
    t->askToStartOver = [asker](PictureInformation& picture, std::function<void()> yes) {
      TextureController* textures = TextureController::Instance(asker->node()->world());
      TexturePtr preview = textures ? textures->LoadCompletedTexture(picture) : nullptr;
      asker->Show(PictureListItem::kCompletedItemPopup,
                  {preview, std::string("restart"),
                   std::string("Take the tutorial again? It starts this picture over and erases "
                               "your coloring of it.")},
                  [yes = std::move(yes)](bool cancelled, const PopupData& outData) {
                    const std::string* choice =
                        outData.empty() ? nullptr : std::any_cast<std::string>(&outData.front());
                    if (!cancelled && choice && *choice == "restart" && yes) yes();
                  });
    };
  }
  return out;
}

}  // namespace tinto
