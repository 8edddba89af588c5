// The menus' popups; see menu_popups.h.
#include "content/screens/menu_popups.h"

#include <cmath>
#include <string>

#include "content/screens/builder.h"
#include "content/screens/level_complete_popup_screen.h"
#include "content/screens/shapes.h"
#include "content/screens/style.h"
#include "menus/navigator.h"
#include "menus/level_complete_popup.h"
#include "menus/permissions_popup.h"
#include "menus/ui_controller.h"
#include "platform/scene/node.h"
#include "platform/ui/button.h"
#include "platform/ui/frame_animation.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "popups/popup_animator.h"
#include "popups/popup_controller.h"

namespace tinto {

namespace {

using namespace style;

// Builds four popups in the popup registry's layer and adds the twinkling stars to the
// level-complete popup. PopupPanel makes the frame the four share; each builder then fills the
// card, binds OK and close, and registers the popup under its id. BuildMenuPopups runs the
// builders and returns their nodes. The level-complete popup has to be built first, because the
// stars are placed in its card.
constexpr float kBackdropAlpha = 0.55f;
constexpr float kCardWidth = kCanvasWidth - 2.0f * kMargin;
constexpr Vec2 kPillSize{560.0f, 120.0f};
constexpr float kCloseSize = 96.0f;
constexpr int kButtonPixels = 192;

// T needs the popup fields background, backgroundAlpha and uiContainer. The popup is returned and
// its card comes back through the reference, ready to be filled. The panel is already inactive at
// that point, so the caller adds its content unseen.
template <typename T>
T* PopupPanel(const ScreenBuilder& ui, Node* layer, const char* name, float cardHeight,
              Node*& card) {
  Node* panel = ui.Fill(layer, name);
  T* popup = panel->AddComponent<T>();
  // The backdrop takes every tap that misses the card.
  popup->background = ui.Solid(ui.Fill(panel, "backdrop"), kText);
  popup->background->raycastTarget = true;
  popup->backgroundAlpha = kBackdropAlpha;
  card = ui.Box(panel, "card", kCenter, {0.0f, 0.0f}, {kCardWidth, cardHeight});
  popup->uiContainer = card;
  ui.Shadow(card, ui.popup(), /*sliced=*/true);
  ui.Sliced(ui.Fill(card, "plate"), ui.popup(), kBackground);
  panel->SetActive(false);
  return popup;
}

// Makes the card's wide accent button, y above the card's bottom edge. It has no handler until the
// caller adds one.
Button* Pill(const ScreenBuilder& ui, Node* card, const char* name, const char* label, float y) {
  Node* node = ui.Box(card, name, kBottom, {0.0f, y}, kPillSize);
  ui.Sliced(node, ui.pill(), kAccent);
  ui.Label(ui.Fill(node, "label"), label, kBodySize, Color::White(), Weight::Bold);
  return ui.MakeButton(node, nullptr);
}

Button* CloseButton(const ScreenBuilder& ui, Node* card) {
  Node* close = ui.Box(card, "close", kTopRight, {-28.0f, -28.0f}, {kCloseSize, kCloseSize});
  ui.Picture(close, ui.IconOnDisc(ui.Icon("close"), kButtonPixels, kSurface, kAccent, 0.42f));
  return ui.MakeButton(close, nullptr);
}

Node* IconDisc(const ScreenBuilder& ui, Node* card, const char* icon, Color plate, Color ink) {
  Node* node = ui.Box(card, "icon", kTop, {0.0f, -70.0f}, {200.0f, 200.0f});
  ui.Picture(node, ui.IconOnDisc(ui.Icon(icon), 256, plate, ink, 0.5f));
  return node;
}

// A missing permission: its icon, a title, the message naming the
// permission, OK and close. OK returns to the menu place the player was in;
// where no place applies (an open picture) it only closes, like close.
Node* BuildPermissionsPopup(const ScreenBuilder& ui, Node* layer, PopupController& popups,
                            const char* popupId, const char* icon) {
  Node* card = nullptr;
  PermissionsPopup* popup = PopupPanel<PermissionsPopup>(ui, layer, popupId, 1060.0f, card);
  IconDisc(ui, card, icon, kSurface, kAccent);
  ui.Label(ui.Box(card, "title", kTop, {0.0f, -300.0f}, {860.0f, 90.0f}), "Permission needed",
           kTitleSize, kText, Weight::Bold);
  // The text starts with an empty permission name, and messageText below gives the popup access to
  // the label. The box ends 830 below the card's top; the OK pill starts at 876 (1060 - 64 - 120),
  // so a long wrapped message has 46 to spare.
  Text* message = ui.Label(ui.Box(card, "message", kTop, {0.0f, -410.0f}, {840.0f, 420.0f}),
                           PermissionsPopup::Message(""), kBodySize, kText, Weight::Regular,
                           TextAlign::UpperCenter);
  message->overflow = TextOverflow::Wrap;
  message->lineSpacing = 1.15f;
  popup->messageText = message;
  Pill(ui, card, "ok", "OK", 64.0f)->onClick.AddListener([popup] {
    popup->Hide(false);
    // isShowing is read after Hide(false), because that call can leave the popup open. Only then
    // is it closed the second way, so a popup that Hide has already closed is not closed twice.
    if (popup->isShowing) popup->HideNoPermissions(false);
  });
  CloseButton(ui, card)->onClick.AddListener([popup] { popup->HideNoPermissions(true); });
  popups.popupInfos.push_back({popupId, popup});
  return popup->node();
}

// No network: shown with the no-connection panel for a second. Closing it
// returns to the menu place the player was in.
Node* BuildNotReachablePopup(const ScreenBuilder& ui, Node* layer, PopupController& popups,
                             UIController& menus) {
  Node* card = nullptr;
  Popup* popup = PopupPanel<Popup>(ui, layer, "not_reachable", 820.0f, card);
  // An exclamation mark on the orange disc: no icon says "offline" better.
  Node* mark = ui.Box(card, "icon", kTop, {0.0f, -70.0f}, {200.0f, 200.0f});
  ui.Picture(mark, ui.disc(), kSecret);
  ui.Label(ui.Fill(mark, "mark"), "!", 150.0f, Color::White(), Weight::Bold);
  ui.Label(ui.Box(card, "title", kTop, {0.0f, -300.0f}, {860.0f, 90.0f}), "You are offline",
           kTitleSize, kText, Weight::Bold);
  Text* text = ui.Label(ui.Box(card, "message", kTop, {0.0f, -410.0f}, {840.0f, 160.0f}),
                        "This needs the internet. Check your connection and try again.",
                        kBodySize, kMutedText, Weight::Regular, TextAlign::UpperCenter);
  text->overflow = TextOverflow::Wrap;
  auto close = [popup, &menus] {
    popup->Hide(true);
    if (Navigator* nav = Navigator::Instance(menus.world())) nav->Take(Way::PopupClosed);
  };
  Pill(ui, card, "ok", "OK", 64.0f)->onClick.AddListener(close);
  CloseButton(ui, card)->onClick.AddListener(close);
  popups.popupInfos.push_back({"not_reachable", popup});
  return popup->node();
}

// Eight stars in the card's margins beside the picture, each growing,
// turning a quarter and fading back in a loop once the animator starts it.
void AddStars(const ScreenBuilder& ui, LevelCompletePopup& popup) {
  Node* card = popup.GetUiContainer();
  PopupAnimator* animator = popup.node()->AddComponent<PopupAnimator>();
  // The star icon keeps its own gold; the stars differ in size.
  struct Place {
    Vec2 position;  // from the card's top-left corner
    float side;
  };
  const Place places[8] = {
      {{70.0f, -250.0f}, 70.0f}, {{915.0f, -330.0f}, 56.0f}, {{60.0f, -880.0f}, 50.0f},
      {{920.0f, -560.0f}, 74.0f}, {{80.0f, -560.0f}, 58.0f}, {{910.0f, -860.0f}, 52.0f},
      {{920.0f, -200.0f}, 44.0f}, {{64.0f, -400.0f}, 40.0f},
  };
  FrameAnimation** stars[8] = {&animator->star1, &animator->star2, &animator->star3,
                               &animator->star4, &animator->star5, &animator->star6,
                               &animator->star7, &animator->star8};
  constexpr int kFrames = 36;
  for (size_t i = 0; i < 8; ++i) {
    const Place& p = places[i];
    Node* star = ui.Box(card, "star_" + std::to_string(i + 1), kTopLeft, p.position,
                        {p.side, p.side});
    star->rect.pivot = {0.5f, 0.5f};
    Image* image = ui.Picture(star, ui.IconSprite("star"), Color::White());
    image->raycastTarget = false;
    FrameAnimation* twinkle = star->AddComponent<FrameAnimation>();
    twinkle->frameCount = kFrames;
    twinkle->framesPerSecond = 24.0f;
    twinkle->loop = true;
    twinkle->onFrame.AddListener([star, image](int frame) {
      const float t = float(frame) / float(kFrames);
      const float glow = 0.5f - 0.5f * std::cos(t * 6.2831853f);
      const float scale = 0.55f + 0.45f * glow;
      star->localScale = {scale, scale, 1.0f};
      star->localRotation = 90.0f * t;
      image->color = Color::White().WithAlpha(0.35f + 0.65f * glow);
    });
    star->SetActive(false);
    *stars[i] = twinkle;
  }
}

}  // namespace

MenuPopups BuildMenuPopups(ScreenBuilder& ui, PopupController& popups, UIController& menus,
                           LevelCompletePopupScreen& levelComplete) {
  MenuPopups out;
  Node* layer = popups.node();
  // The three permission popups differ only in id and icon. The id serves as both node name and
  // registry key, so a change here has to reach whoever opens the popup by that id.
  out.cameraPermission =
      BuildPermissionsPopup(ui, layer, popups, "permissions_popup_camera", "camera");
  out.storagePermission =
      BuildPermissionsPopup(ui, layer, popups, "permissions_popup_storage", "gallery");
  out.savePermission = BuildPermissionsPopup(ui, layer, popups, "permissions_popup", "save");
  out.notReachable = BuildNotReachablePopup(ui, layer, popups, menus);
  AddStars(ui, *levelComplete.popup);
  return out;
}

}  // namespace tinto
