// The level-complete popup's layout and wiring; see level_complete_popup_screen.h.
#include "content/screens/level_complete_popup_screen.h"

#include "content/screens/builder.h"
#include "content/screens/shapes.h"
#include "content/screens/style.h"
#include "game/game_controller.h"
#include "game/picture_completion.h"
#include "game/rand_text.h"
#include "menus/level_complete_popup.h"
#include "platform/scene/node.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"
#include "popups/picture_sharing.h"
#include "popups/popup_controller.h"

namespace tinto {

namespace {

using namespace style;

// Builds the popup of a finished picture and binds its buttons in two steps.
// BuildLevelCompletePopup makes the popup layer, the panel with its backdrop and card, and the
// links to the game controller, and returns the nodes in a struct. ConnectSharing takes that
// struct later, binds share and save, and adds the photo-app button. The listeners hold a raw
// popup pointer and a reference to the game controller, so both must live as long as the buttons
// can be pressed.
constexpr Vec2 kCardSize{kCanvasWidth - 2.0f * kMargin, 1436.0f};
// Below the middle, so the completion view's heading above it stays whole.
constexpr float kCardY = -153.0f;
constexpr float kFrameSide = 730.0f;
constexpr float kPictureInset = 40.0f;
constexpr Vec2 kPillSize{420.0f, 116.0f};
// Half the distance between the centers of two pills in a row: 2 * 222 - 420 leaves a gap of 24
// between them.
constexpr float kPillX = 222.0f;
constexpr float kBottomRowY = 64.0f;
constexpr float kShareRowY = 210.0f;
// The three rows stand 146 apart, a pill's 116 plus a gap of 30. The top row ends 472 above the
// card's bottom, while the picture frame ends 516 above it (1436 - 190 - 730), so 44 stay clear.
// Changing one of these heights means checking that sum again.
constexpr float kTimelapseRowY = 356.0f;
constexpr float kCloseSize = 96.0f;
constexpr float kBackdropAlpha = 0.55f;
constexpr int kButtonPixels = 192;

// Makes a button without a handler; the caller adds its listener. With an icon the label starts at
// 120 and is 270 wide (420 - 120 - 30), aligned left. A null icon gives the label the full width,
// centered.
Button* Pill(const ScreenBuilder& ui, Node* card, const char* name, const char* icon,
             const char* label, Vec2 position, Color fill, Color ink) {
  Node* node = ui.Box(card, name, kBottom, position, kPillSize);
  Image* plate = ui.Sliced(node, ui.pill(), fill);
  // Only surface-colored pills get a dark variant here; an accent fill, as on Continue, keeps its
  // color.
  if (fill == kSurface) ScreenBuilder::Themed(plate, kDarkBackground);
  if (icon) {
    Node* iconNode = ui.Box(node, "icon", kLeft, {48.0f, 0.0f}, {56.0f, 56.0f});
    ui.Picture(iconNode, ui.IconSprite(icon), ink);
  }
  const float labelLeft = icon ? 120.0f : 0.0f;
  Node* text = ui.Box(node, "label", kLeft, {labelLeft, 0.0f},
                      {kPillSize.x - labelLeft - (icon ? 30.0f : 0.0f), 70.0f});
  ui.Label(text, label, kBodySize, ink, Weight::Bold,
           icon ? TextAlign::MiddleLeft : TextAlign::MiddleCenter);
  return ui.MakeButton(node, nullptr);
}

}  // namespace

LevelCompletePopupScreen BuildLevelCompletePopup(ScreenBuilder& ui, Node* parent,
                                                 GameController& gc,
                                                 PictureCompletion& completion) {
  LevelCompletePopupScreen out;
  Node* layer = ui.Fill(parent, "popups");
  out.popups = layer->AddComponent<PopupController>();

  Node* panel = ui.Fill(layer, "level_complete_popup");
  LevelCompletePopup* popup = panel->AddComponent<LevelCompletePopup>();
  out.popup = popup;
  // The backdrop takes every tap that misses the card.
  popup->background = ui.Solid(ui.Fill(panel, "backdrop"), kText);
  popup->background->raycastTarget = true;
  popup->backgroundAlpha = kBackdropAlpha;

  Node* card = ui.Box(panel, "card", kCenter, {0.0f, kCardY}, kCardSize);
  popup->uiContainer = card;
  ui.Shadow(card, ui.popup(), /*sliced=*/true);
  // The card follows the coloring screen's look, over which it opens.
  ScreenBuilder::Themed(ui.Sliced(ui.Fill(card, "plate"), ui.popup(), kBackground), kDarkSurface);

  Node* title = ui.Box(card, "title", kTop, {0.0f, -64.0f}, {760.0f, 90.0f});
  RandText* cheer = title->AddComponent<RandText>();
  cheer->RandomText = ui.Label(title, "WELL DONE!", kTitleSize, kText, Weight::Bold);
  ScreenBuilder::Themed(cheer->RandomText, kDarkIcon);

  Node* frame = ui.Box(card, "picture_frame", kTop, {0.0f, -190.0f}, {kFrameSide, kFrameSide});
  ScreenBuilder::Themed(ui.Sliced(frame, ui.tile(), kSurface), kDarkBackground);
  Node* picture = ui.Fill(frame, "completed_image", kPictureInset);
  popup->completedImage = picture->AddComponent<RawImage>();
  popup->completedImage->raycastTarget = false;
  // The popup's picture is the one the game hands to sharing.
  completion.refs.imageForSharing = popup->completedImage;

  const SpritePtr closeLook =
      ui.IconOnDisc(ui.Icon("close"), kButtonPixels, kSurface, kAccent, 0.42f);
  Node* close = ui.Box(card, "close", kTopRight, {-28.0f, -28.0f}, {kCloseSize, kCloseSize});
  ui.Picture(close, closeLook);
  out.closeButton = ui.MakeButton(close, [popup] { popup->on_close_or_No_click(); });

  out.shareButton = Pill(ui, card, "share", "share", "Share", {-kPillX, kShareRowY}, kSurface, kAccent);
  out.saveButton = Pill(ui, card, "save", "save", "Save", {kPillX, kShareRowY}, kSurface, kAccent);
  {
    // The timelapse spans the row above the share buttons.
    Node* node = ui.Box(card, "save_timelapse", kBottom, {0.0f, kTimelapseRowY},
                        {2.0f * kPillX + kPillSize.x, kPillSize.y});
    ScreenBuilder::Themed(ui.Sliced(node, ui.pill(), kSurface), kDarkBackground);
    Node* content = ui.Box(node, "content", kCenter, {0.0f, 0.0f}, {420.0f, 70.0f});
    ui.Picture(ui.Box(content, "icon", kLeft, {0.0f, 0.0f}, {56.0f, 56.0f}), ui.IconSprite("save"), kAccent);
    ui.Label(ui.Box(content, "label", kLeft, {76.0f, 0.0f}, {344.0f, 70.0f}), "Save timelapse", kBodySize,
             kAccent, Weight::Bold, TextAlign::MiddleLeft);
    out.timelapseButton = ui.MakeButton(node, nullptr);
  }
  out.playAgainButton = Pill(ui, card, "play_again", nullptr, "Play again", {-kPillX, kBottomRowY},
                             kSurface, kAccent);
  out.playAgainButton->onClick.AddListener([popup] { popup->on_playAgain_click(); });
  out.continueButton = Pill(ui, card, "continue", nullptr, "Continue", {kPillX, kBottomRowY},
                            kAccent, Color::White());
  out.continueButton->onClick.AddListener([popup] { popup->OnContinueClicked(); });

  // A finished picture's confetti goes on the popup, in front of its card:
  // it bursts when the popup opens.
  completion.refs.levelCompletePopup = panel;
  popup->restartLevel = [&gc] { gc.RestartPicture(); };
  panel->SetActive(false);
  out.popups->popupInfos.push_back({"level_complete_popup", popup});
  return out;
}

void ConnectSharing(ScreenBuilder& ui, LevelCompletePopupScreen& screen, PictureSharing& sharing) {
  LevelCompletePopup* popup = screen.popup;
  popup->sharing = &sharing;
  screen.shareButton->onClick.AddListener([popup] { popup->AndroidSharing(); });
  screen.saveButton->onClick.AddListener([popup] { popup->OnSaveToDevice(); });
  // The photo app by name, in the corner across from close; only where the
  // device can reach such an app (never on the desktop).
  Node* card = popup->GetUiContainer();
  const SpritePtr look = ui.IconOnDisc(ui.Icon("camera"), kButtonPixels, kSurface, kAccent, 0.42f);
  Node* photoApp = ui.Box(card, "photo_app", kTopLeft, {28.0f, -28.0f}, {kCloseSize, kCloseSize});
  ui.Picture(photoApp, look);
  screen.photoAppButton = ui.MakeButton(photoApp, [popup] { popup->OnInstagramButtonClicked(); });
  photoApp->SetActive(sharing.CanShareToNamedApps());
}

}  // namespace tinto
