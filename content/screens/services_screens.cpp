// The services' screens and overlays; see services_screens.h.
#include "content/screens/services_screens.h"

#include <cctype>
#include <string>
#include <vector>

#include "ads/achievements_bonus_x2.h"
#include "ads/ad_manager.h"
#include "content/screens/builder.h"
#include "content/screens/progression_screens.h"
#include "content/screens/shapes.h"
#include "content/screens/style.h"
#include "model/sound_settings.h"
#include "platform/audio/synthesizer.h"
#include "platform/core/log.h"
#include "platform/device/device_services.h"
#include "platform/loop/host.h"
#include "platform/scene/node.h"
#include "platform/ui/button.h"
#include "platform/ui/frame_animation.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "popups/popup.h"
#include "popups/popup_controller.h"
#include "popups/toast.h"
#include "progression/achievements_controller.h"
#include "services/start_up_animator.h"
#include "services/change_image_music_button.h"
#include "services/controller_internet.h"
#include "services/loading_circle.h"
#include "services/loading_controller.h"
#include "services/loading_manager.h"
#include "services/music.h"
#include "services/music_popup.h"
#include "services/no_connection_notice.h"
#include "services/sharing_controller.h"
#include "services/sound_click.h"

namespace tinto {
namespace {

using namespace style;

// The popups, the loading overlay, the music popup and the agreement all dim what lies behind them
// by this one amount, so they look alike when one follows another.
constexpr float kBackdropAlpha = 0.55f;
constexpr Vec2 kPillSize{420.0f, 116.0f};
// The disc behind an icon is drawn at this many pixels whatever its size on screen. The callers
// here ask for sides of 240 and 260 units, so a pixel stays close to a unit; a much larger side
// would look blurred.
constexpr int kIconPixels = 256;

// ---- shared pieces

// A popup panel: a backdrop over the whole screen and a card in its middle
// (the popup's content, which grows in when it opens).
struct PopupParts {
  Popup* popup = nullptr;
  Node* card = nullptr;
};

// Children are added back to front: the backdrop, then the card, and inside the card its shadow
// and plate. Callers append to the card, so their elements lie over the plate. The panel comes
// back hidden and unregistered; a caller that wants it opened by id must add it to popupInfos
// itself.
PopupParts MakePopup(const ScreenBuilder& ui, Node* layer, const char* name, Vec2 cardSize) {
  PopupParts parts;
  Node* panel = ui.Fill(layer, name);
  parts.popup = panel->AddComponent<Popup>();
  parts.popup->background = ui.Solid(ui.Fill(panel, "backdrop"), kText);
  // The backdrop takes the taps that miss the card, so the screen underneath can't be pressed
  // while the popup is open.
  parts.popup->background->raycastTarget = true;
  parts.popup->backgroundAlpha = kBackdropAlpha;
  parts.card = ui.Box(panel, "card", kCenter, {0.0f, 0.0f}, cardSize);
  parts.popup->uiContainer = parts.card;
  ui.Shadow(parts.card, ui.popup(), /*sliced=*/true);
  ui.Sliced(ui.Fill(parts.card, "plate"), ui.popup(), kBackground);
  panel->SetActive(false);
  return parts;
}

// The button is made without a handler, since what a tap does differs per caller; each one adds
// its listener to onClick of the button returned. The label fills the pill, so a long text needs a
// wider size than the default.
Button* Pill(const ScreenBuilder& ui, Node* parent, const char* name, const char* label,
             Vec2 anchor, Vec2 position, Color fill, Color ink, Vec2 size = kPillSize) {
  Node* node = ui.Box(parent, name, anchor, position, size);
  ui.Sliced(node, ui.pill(), fill);
  ui.Label(ui.Fill(node, "label"), label, kBodySize, ink, Weight::Bold);
  return ui.MakeButton(node, nullptr);
}

// The picture is square, so one side serves both directions. The icon's share of 0.55 leaves a rim
// of the surface color around it.
Node* IconDisc(const ScreenBuilder& ui, Node* parent, const char* name, const char* icon,
               Vec2 anchor, Vec2 position, float side) {
  Node* node = ui.Box(parent, name, anchor, position, {side, side});
  ui.Picture(node, ui.IconOnDisc(ui.Icon(icon), kIconPixels, kSurface, kAccent, 0.55f));
  return node;
}

// ---- the share image's frame and the secret picture's image

// A soft lilac frame with a few confetti dots in the palette's spirit and a
// round-cornered white panel where the picture goes: the panel's own white
// is painted over by the share image's rules, the dots stay outside it.
TexturePtr ShareFrame() {
  constexpr int kWidth = 1600, kHeight = 1800;
  TexturePtr frame = MakeTexture(kWidth, kHeight, kSurface);
  struct Dot {
    int x, y, radius;
    Color color;
  };
  // Positions are in pixels with y growing upward, so the dot at y 1650 is near the top. Every dot
  // has to fit in the 1600 by 1800 frame because the loop below doesn't clip: the one at x 1450
  // with radius 90 ends at 1540.
  const Dot dots[] = {
      {150, 1650, 60, kAccent},   {1450, 1600, 90, kAccentLight}, {120, 300, 80, kSecret},
      {1480, 220, 55, kSuccess},  {260, 1000, 36, kAccentLight},  {1380, 950, 44, kAccent},
      {800, 140, 30, kSecret},    {820, 1730, 26, kSuccess},
  };
  for (const Dot& d : dots) {
    for (int y = d.y - d.radius; y <= d.y + d.radius; ++y) {
      for (int x = d.x - d.radius; x <= d.x + d.radius; ++x) {
        const int dx = x - d.x, dy = y - d.y;
        // The loops walk the square around the dot and this test keeps the round part. Comparing
        // squares avoids a root per pixel; the edge is hard, without the soft rim of the shapes in
        // shapes.cpp.
        if (dx * dx + dy * dy <= d.radius * d.radius) frame->SetPixel(x, y, d.color);
      }
    }
  }
  return frame;
}

// The secret picture's image: orange, with a big white question mark made
// of blocks, like the picture it stands for.
TexturePtr SecretShareImage() {
  // The side has to stay 12 blocks long, as the mark below is a grid of 12 by 12: 12 * 100 = 1200.
  // Changing one number alone would leave a gap or write outside the image.
  constexpr int kSide = 1200, kBlock = 100;
  TexturePtr image = MakeTexture(kSide, kSide, kSecret);
  // Rows from the top; '#' is a white block.
  static constexpr const char* kMark[] = {"            ", "    ####    ", "   ##  ##   ",
                                          "       ##   ", "      ##    ", "     ##     ",
                                          "     ##     ", "            ", "     ##     ",
                                          "     ##     ", "            ", "            "};
  for (int row = 0; row < 12; ++row) {
    for (int col = 0; col < 12; ++col) {
      if (kMark[row][col] != '#') continue;
      for (int y = 0; y < kBlock; ++y)
        for (int x = 0; x < kBlock; ++x)
          image->SetPixel(col * kBlock + x, kSide - 1 - (row * kBlock + y), Color::White());
    }
  }
  return image;
}

// ---- the pieces

// At the top, between the round buttons of the top bars: there it covers
// no button of any screen or popup (the titles, the progress and the
// finished mark are not ones; the popups' buttons and the coloring screen's
// tools sit low), and a message of more lines grows down between the
// completion view's more-pictures button and the carousel's Open.
Toast* BuildToast(const ScreenBuilder& ui, Node* root) {
  constexpr float kToastHeight = 110.0f;
  constexpr float kToastWidth = 480.0f;
  constexpr float kToastPadding = 24.0f;
  // The panel hangs from the top edge, which is why added lines make it grow downward and not over
  // the edge.
  Node* panel = ui.Box(root, "toast", kTop, {0.0f, -24.0f}, {kToastWidth, kToastHeight});
  ui.Sliced(panel, ui.pill(), kText.WithAlpha(0.88f));
  Toast* toast = panel->AddComponent<Toast>();
  // The height it is built with is also its smallest, so a one-line message keeps the shape of the
  // pill.
  toast->minHeight = kToastHeight;
  toast->padding = kToastPadding;
  // The label is inset by the same padding the toast is told about, which leaves 480 - 2 * 24 =
  // 432 units for a line before it wraps. The two must change together.
  toast->label = ui.Label(ui.Fill(panel, "message", kToastPadding), "", kCaptionSize, Color::White());
  toast->label->overflow = TextOverflow::Wrap;
  panel->SetActive(false);
  return toast;
}

// The manager is created first because the overlay's tap handler captures it; the overlay is
// handed back to it at the end, once its children are in place. The overlay returns hidden.
LoadingManager* BuildLoadingOverlay(const ScreenBuilder& ui, Node* root, Node* gameScreen) {
  // The manager sits on a node that is always on: its wait runs while the
  // overlay itself is still hidden.
  LoadingManager* manager = root->CreateChild("loading_manager")->AddComponent<LoadingManager>();
  Node* overlay = ui.Fill(root, "loading");
  Image* backdrop = ui.Solid(overlay, kText.WithAlpha(kBackdropAlpha));
  backdrop->raycastTarget = true;
  // The whole overlay is one button, so a tap anywhere on it goes to the manager. The white
  // pressed tint leaves the backdrop's color as it is; another tint would make the full screen
  // flash on a tap.
  ui.MakeButton(overlay, [manager] { manager->onClick(); })->pressedTint = Color::White();
  Node* card = ui.Box(overlay, "card", kCenter, {0.0f, 0.0f}, {520.0f, 460.0f});
  ui.Shadow(card, ui.popup(), /*sliced=*/true);
  ui.Sliced(ui.Fill(card, "plate"), ui.popup(), kBackground);
  Node* circle = ui.Box(card, "loading_circle", kTop, {0.0f, -70.0f}, {200.0f, 200.0f});
  // The pivot moves to the middle so that the circle can turn in place. Its position was measured
  // to the top edge, so the next line takes off half of the 200 height: -70 becomes -170 and the
  // circle stays where it was.
  circle->rect.pivot = {0.5f, 0.5f};
  circle->rect.anchoredPosition.y -= 100.0f;
  ui.Picture(circle, shapes::Ring(256, 26.0f), kSurface);
  // The arc uses the same ring shape as the track beneath it, so the two line up exactly; only the
  // fill differs. At 0.3 it covers 108 of the 360 degrees.
  Image* arc = ui.Picture(ui.Fill(circle, "arc"), shapes::Ring(256, 26.0f), kAccent);
  arc->type = Image::Type::Filled;
  arc->fillMethod = Image::FillMethod::Radial360;
  arc->fillAmount = 0.3f;
  circle->AddComponent<LoadingCircle>();
  ui.Label(ui.Box(card, "label", kBottom, {0.0f, 56.0f}, {440.0f, 60.0f}), "Loading video...",
           kBodySize, kText, Weight::Bold);
  overlay->SetActive(false);
  // These two links complete the manager: the overlay it shows and hides, and the screen it looks
  // at to know when to stay away.
  manager->Loading = overlay;
  manager->gameScreen = gameScreen;
  return manager;
}

// The panel is built hidden and has no logic of its own. BuildServicesScreens hands it to both the
// network check and the connection notice, so the two share one panel.
Node* BuildNoConnectionPanel(const ScreenBuilder& ui, Node* root) {
  Node* panel = ui.Box(root, "no_connection", kTop, {0.0f, -200.0f}, {kCanvasWidth - 2 * kMargin, 150.0f});
  ui.Shadow(panel, ui.pill(), /*sliced=*/true);
  ui.Sliced(ui.Fill(panel, "plate"), ui.pill(), kSecret);
  ui.Label(ui.Fill(panel, "text", 30.0f), "No connection. Check your network and try again.",
           kCaptionSize, Color::White(), Weight::Bold);
  panel->SetActive(false);
  return panel;
}

// One offer per power-up: "Watch a video for 3 more" and a watch button
// that starts the video for that power-up.
Node* BuildOffer(const ScreenBuilder& ui, Node* layer, PopupController& popups, AdManager* ads,
                 ControllerInternet* internet, int id, const char* popupId, const char* icon,
                 const char* title) {
  // The popup's id serves as node name and as registry key. OfferVideoIfOut opens the offer by the
  // same string, so a renamed id must change there too.
  PopupParts parts = MakePopup(ui, layer, popupId, {kCanvasWidth - 2 * kMargin, 900.0f});
  Popup* popup = parts.popup;
  Node* card = parts.card;
  IconDisc(ui, card, "icon", icon, kTop, {0.0f, -70.0f}, 260.0f);
  ui.Label(ui.Box(card, "title", kTop, {0.0f, -360.0f}, {880.0f, 90.0f}), title, kTitleSize, kText,
           Weight::Bold);
  ui.Label(ui.Box(card, "text", kTop, {0.0f, -450.0f}, {880.0f, 60.0f}), "Watch a video for 3 more",
           kBodySize, kMutedText);
  Button* watch = Pill(ui, card, "watch", "Watch video", kBottom, {0.0f, 200.0f}, kAccent,
                       Color::White(), {560.0f, 116.0f});
  // The page check shows the no-connection panel when the network is there
  // but the internet is not; the video then waits behind the overlay.
  watch->onClick.AddListener([popup, ads, internet, id] {
    // The offer closes first so that it doesn't lie under the no-connection panel or the video.
    // The check doesn't hold the video back: ShowPowerUpVideo is called whatever it finds.
    popup->Hide(false);
    internet->CheckNetConnection();
    ads->ShowPowerUpVideo(id);
  });
  Button* later = Pill(ui, card, "not_now", "Not now", kBottom, {0.0f, 64.0f}, kBackground,
                       kAccent, {560.0f, 110.0f});
  later->onClick.AddListener([popup] { popup->Hide(true); });
  // From here on the controller can open the offer by its id; without this entry Show would have
  // nothing to find under that name.
  popups.popupInfos.push_back({popupId, popup});
  return popup->node();
}

// The confirmation after a video: the reward's amount is the sixth element
// of the card (the rewarded-video code finds it there).
void BuildBonusPopup(const ScreenBuilder& ui, Node* layer, PopupController& popups,
                     const char* popupId, const char* icon, const char* what) {
  PopupParts parts = MakePopup(ui, layer, popupId, {760.0f, 820.0f});
  Popup* popup = parts.popup;
  Node* card = parts.card;  // shadow and plate are its first two elements
  ui.Label(ui.Box(card, "title", kTop, {0.0f, -60.0f}, {700.0f, 90.0f}), "Thank you!", kTitleSize,
           kText, Weight::Bold);
  IconDisc(ui, card, "icon", icon, kTop, {0.0f, -170.0f}, 240.0f);
  ui.Label(ui.Box(card, "what", kTop, {0.0f, -430.0f}, {700.0f, 60.0f}), what, kBodySize, kMutedText);
  // Shadow, plate, title, icon and the line above come before this one, which makes it the sixth.
  // Anything new on the card has to be added after it, as the button below is, or the reward's
  // amount would be written to the wrong element.
  ui.Label(ui.Box(card, "amount", kTop, {0.0f, -500.0f}, {700.0f, 100.0f}), "x3", 88.0f, kAccent,
           Weight::Bold);
  Button* ok = Pill(ui, card, "ok", "Great!", kBottom, {0.0f, 64.0f}, kAccent, Color::White());
  ok->onClick.AddListener([popup] { popup->Hide(false); });
  popups.popupInfos.push_back({popupId, popup});
}

// The music popup: a sheet that slides in from the side with one row per
// track; a row plays its track, a second tap stops it.
Node* BuildMusicPopup(const ScreenBuilder& ui, Node* layer, music* player) {
  // This popup is made by hand and not with MakePopup: it has no Popup component and no entry in
  // the registry. Whoever opens it switches on the node returned here.
  Node* panel = ui.Fill(layer, "music_popup");
  Image* backdrop = ui.Solid(ui.Fill(panel, "backdrop"), kText.WithAlpha(kBackdropAlpha));
  backdrop->raycastTarget = true;
  const std::vector<std::string> names = Synthesizer::MusicTrackNames();
  const float rowHeight = 140.0f;
  // The fixed 370 units hold the title above the rows and the button below them. With 3 tracks the
  // sheet is 790 high, the last row ends 220 above the bottom, and the Done button, which reaches
  // up to 56 + 116 = 172, stays 48 clear of it.
  const float sheetHeight = 370.0f + rowHeight * float(names.size());
  Node* sheet = ui.Box(panel, "container", kCenter, {0.0f, 0.0f}, {kCanvasWidth - 2 * kMargin, sheetHeight});
  ui.Shadow(sheet, ui.popup(), /*sliced=*/true);
  ui.Sliced(ui.Fill(sheet, "plate"), ui.popup(), kBackground);
  ui.Label(ui.Box(sheet, "title", kTop, {0.0f, -50.0f}, {800.0f, 90.0f}), "Music", kTitleSize, kText,
           Weight::Bold);

  // One sprite serves every row, so the triangle is drawn once however many tracks there are.
  const SpritePtr play = shapes::TriangleRight(96, 112);
  std::vector<ChangeImageMusicButton*> looks;
  for (size_t i = 0; i < names.size(); ++i) {
    // Ids count from 1 while the track list counts from 0, so the first row has id 1 and plays
    // MusicTrack(0).
    const int id = int(i) + 1;
    // The track goes in as a function, so building the popup doesn't synthesize any music. Entries
    // are added in the order of the rows, and the name stored here is the one PlaySong is called
    // with below.
    player->mas.push_back({names[i], nullptr, [i] { return Synthesizer::MusicTrack(int(i)); }});
    Node* row = ui.Box(sheet, "track_" + names[i], kTop, {0.0f, -170.0f - rowHeight * float(i)},
                       {kCanvasWidth - 4 * kMargin, rowHeight - 20.0f});
    ui.Sliced(row, ui.pill(), kSurface);
    Node* border = ui.Fill(row, "border");
    ui.Sliced(border, shapes::Rounded(48, 60.0f, Color::Clear()), Color::White());
    // The ring reaches 4 units beyond the row and the inner plate, drawn after it, starts 4 units
    // inside. What remains visible is a band 8 units wide; swapping the two would hide it
    // completely or paint over the row.
    ui.Sliced(ui.Fill(border, "ring", -4.0f), ui.pill(), kAccentLight);
    ui.Sliced(ui.Fill(border, "inner", 4.0f), ui.pill(), kSurface);
    border->SetActive(false);
    Node* iconBox = ui.Box(row, "icon", kLeft, {40.0f, 0.0f}, {50.0f, 56.0f});
    Node* playImage = ui.Fill(iconBox, "play");
    ui.Picture(playImage, play, kAccent);
    Node* stopImage = ui.Fill(iconBox, "stop", 4.0f);
    ui.Solid(stopImage, kAccent);
    stopImage->SetActive(false);
    std::string label = names[i];
    // Only the label gets the capital letter; the track keeps its own name for PlaySong. The cast
    // is needed because toupper is undefined for negative values, which a plain char can hold.
    label[0] = char(std::toupper(static_cast<unsigned char>(label[0])));
    ui.Label(ui.Box(row, "name", kLeft, {130.0f, 0.0f}, {600.0f, 70.0f}), label, kBodySize, kText,
             Weight::Bold, TextAlign::MiddleLeft);
    auto* look = row->AddComponent<ChangeImageMusicButton>();
    look->PlayImage = playImage;
    look->StopImage = stopImage;
    look->Border = border;
    looks.push_back(look);
    Button* button = ui.MakeButton(row, nullptr);
    // The name is copied into the listener, as the list it comes from is gone when this function
    // returns. The row's own look changes here; the other rows are handled by the listener added
    // further down.
    button->onClick.AddListener([player, look, name = names[i], id] {
      player->PlaySong(name);
      player->ReturnId(id);
      look->ChangeImage();
    });
  }
  // Another track starting puts every other row back to its silent look.
  for (ChangeImageMusicButton* look : looks) {
    // This needs a second pass because each listener takes a copy of the full list, which isn't
    // complete until the last row exists. The tapped row is left out, since its own listener has
    // already the job of switching it between play and stop.
    look->node()->GetComponent<Button>()->onClick.AddListener([look, looks] {
      for (ChangeImageMusicButton* other : looks) {
        if (other != look) other->ShowStopped();
      }
    });
  }
  Button* done = Pill(ui, sheet, "done", "Done", kBottom, {0.0f, 56.0f}, kAccent, Color::White());
  // There is no Popup here to hide, so closing is simply switching the panel off. The music isn't
  // touched and can go on playing.
  done->onClick.AddListener([panel] { panel->SetActive(false); });
  panel->SetActive(false);
  MusicPopup* popup = panel->AddComponent<MusicPopup>();
  popup->container = sheet;
  // The place where the slide ends is read from the sheet's layout and not written again, so
  // moving the sheet above moves the end of the slide with it.
  popup->restingPosition = sheet->rect.anchoredPosition.x;
  return panel;
}

// The logo: four letters and the circle of the "o", each popping in when
// its animation is enabled.
FrameAnimation* LogoPart(Node* part) {
  // A scale of zero keeps the part invisible until its first frame sets a size, so nothing shows
  // before its turn comes.
  part->localScale = {0.0f, 0.0f, 1.0f};
  auto* pop = part->AddComponent<FrameAnimation>();
  // Ten frames at 40 per second make the pop last a quarter of a second. The count has to match
  // the table of scales below.
  pop->frameCount = 10;
  pop->framesPerSecond = 40.0f;
  pop->loop = false;
  pop->onFrame.AddListener([part](int frame) {
    // Grows past its size and settles back.
    static constexpr float kScales[] = {0.2f, 0.45f, 0.7f, 0.92f, 1.08f, 1.14f, 1.1f, 1.04f, 1.0f, 1.0f};
    // A frame past the table stays at the last scale, 1.0, so the part can't end at a wrong size.
    // The largest is 1.14, at frame 5.
    const float s = kScales[frame < 10 ? frame : 9];
    part->localScale = {s, s, 1.0f};
  });
  // It waits switched off; otherwise all the parts would pop in at once as soon as the panel is
  // shown.
  pop->SetEnabled(false);
  return pop;
}

constexpr const char* kAgreementText =
    "Tinto keeps your pictures, your progress and your settings on this device only. There is "
    "no account and nothing is sent anywhere. The game uses the network only to check that you "
    "are online and to play the videos you choose to watch for rewards.";

// The results go straight into out: the panel, its animator and the accept button. The agreement
// is added last inside the panel so that it covers the logo and the tagline when it is switched
// on.
void BuildStartPanel(const ScreenBuilder& ui, Node* root, ServicesScreens& out) {
  Node* panel = ui.Fill(root, "start_panel");
  ui.Solid(panel, kBackground)->raycastTarget = true;
  Node* logo = ui.Box(panel, "logo", kCenter, {0.0f, 120.0f}, {760.0f, 300.0f});
  auto* start = panel->AddComponent<StartUpAnimator>();
  static constexpr const char* kLetters[] = {"T", "i", "n", "t"};
  // The centers are set by hand because the letters differ in width, the "i" needing less room
  // than the "T". The circle further down sits at 262, mirroring the "T" at -262, which keeps the
  // word centered.
  static constexpr float kLetterX[] = {-262.0f, -140.0f, -30.0f, 104.0f};
  for (size_t i = 0; i < 4; ++i) {
    Node* letter = ui.Box(logo, std::string("letter_") + kLetters[i], kCenter, {kLetterX[i], 0.0f},
                          {150.0f, 260.0f});
    // Letters and circle scale around their middle; with another pivot they would drift sideways
    // while growing.
    letter->rect.pivot = {0.5f, 0.5f};
    ui.Label(letter, kLetters[i], 230.0f, kAccent, Weight::Bold);
    start->letters[i] = LogoPart(letter);
  }
  Node* circle = ui.Box(logo, "circle", kCenter, {262.0f, -22.0f}, {150.0f, 150.0f});
  circle->rect.pivot = {0.5f, 0.5f};
  ui.Picture(circle, shapes::Ring(256, 46.0f), kSecret);
  start->circle = LogoPart(circle);
  ui.Label(ui.Box(panel, "tagline", kCenter, {0.0f, -110.0f}, {800.0f, 70.0f}), "color by number",
           kHeaderSize, kMutedText);
  start->startPanel = panel;

  Node* agreement = ui.Fill(panel, "agreement");
  // Over the whole panel, the agreement's dark sheet takes the taps, leaving the accept button as
  // the one thing to press.
  ui.Solid(agreement, kText.WithAlpha(kBackdropAlpha))->raycastTarget = true;
  Node* card = ui.Box(agreement, "card", kCenter, {0.0f, 0.0f}, {kCanvasWidth - 2 * kMargin, 860.0f});
  ui.Shadow(card, ui.popup(), /*sliced=*/true);
  ui.Sliced(ui.Fill(card, "plate"), ui.popup(), kBackground);
  ui.Label(ui.Box(card, "title", kTop, {0.0f, -70.0f}, {880.0f, 90.0f}), "Welcome to Tinto",
           kTitleSize, kText, Weight::Bold);
  Text* body = ui.Label(ui.Box(card, "text", kTop, {0.0f, -190.0f}, {860.0f, 520.0f}), kAgreementText,
                        kBodySize, kText, Weight::Regular, TextAlign::UpperCenter);
  body->overflow = TextOverflow::Wrap;
  body->lineSpacing = 1.15f;
  out.acceptButton = Pill(ui, card, "accept", "Accept", kBottom, {0.0f, 64.0f}, kAccent,
                          Color::White(), {560.0f, 120.0f});
  out.acceptButton->onClick.AddListener([start] { start->ButtonOnPopUp(); });
  start->AgreePanel = agreement;
  // Hidden from the start: the animator holds the panel and decides whether it appears.
  agreement->SetActive(false);
  out.startPanel = panel;
  out.start = start;
}

// The loader: the game's name on the accent color for a second, then the
// start panel.
Node* BuildLoader(const ScreenBuilder& ui, Node* root, Node* startPanel) {
  Node* loader = ui.Fill(root, "loader");
  ui.Solid(loader, kAccent)->raycastTarget = true;
  ui.Label(ui.Box(loader, "name", kCenter, {0.0f, 40.0f}, {800.0f, 220.0f}), "Tinto", 180.0f,
           Color::White(), Weight::Bold);
  auto* controller = loader->AddComponent<LoadingController>();
  // The function below is kept by a controller that sits on the loader itself, so it refers to the
  // node through a checked reference and not a bare pointer.
  NodeRef self(loader);
  controller->loadScene = [self, startPanel](const std::string&) {
    // The start panel comes on before the loader goes, so the game's screens never show through
    // between them. Destroying the node comes last because the controller holding this function
    // goes with it. The scene name passed in is ignored.
    if (startPanel) startPanel->SetActive(true);
    if (Node* node = self.get()) node->Destroy();
  };
  return loader;
}

}  // namespace

// BuildServicesScreens has to run first in the same world, because it creates the
// AchievementsBonusX2 looked up here. If that or the achievements controller is missing, the prize
// popups simply stay without the extra button.
void ConnectDoubleControl(ScreenBuilder& ui, ProgressionScreens& progression) {
  AchievementsBonusX2* x2 = AchievementsBonusX2::Instance(&ui.host().world());
  AchievementsController* achievements = progression.achievements;
  if (!x2 || !achievements) {
    Log::Debug("services: no AchivementsBonusX2 or achievements for the double control");
    return;
  }
  // The prize popups are ordered bombs, zooms, wands. That isn't the order of the power-up ids
  // used by the offers, where wands are 2 and zooms 3, so the two can't share an index.
  x2->bombPrizePopup = progression.prizePopups[0];
  x2->zoomPrizePopup = progression.prizePopups[1];
  x2->wandPrizePopup = progression.prizePopups[2];
  for (Node* popup : progression.prizePopups) {
    // A missing popup or one without a child named "card" is passed over, and the others still get
    // their button.
    Node* card = popup ? popup->Find("card") : nullptr;
    if (!card) continue;
    Button* twice = Pill(ui, card, "double", "Watch a video: x2", kBottom, {0.0f, 200.0f},
                         kSurface, kAccent, {560.0f, 116.0f});
    twice->onClick.AddListener([achievements, x2] {
      achievements->GivePrizeX2();
      const std::string added = "Doubled: " + achievements->LastPrizeText() + " more added to your power-ups";
      // Set before onClick so that it is in place however soon the video ends. The text is made at
      // the tap and kept by value, so a later prize can't change it; the toast is looked up only
      // when it is needed and may be absent.
      x2->afterVideo = [x2, added] {
        if (Toast* toast = Toast::Instance(x2->world())) toast->Show(added);
      };
      x2->onClick();
    });
  }
}

bool OfferVideoIfOut(World* world, int stock, int cost, int powerUpId) {
  static constexpr const char* kOffers[] = {"watch_video_bombs", "watch_video_wands",
                                            "watch_video_zooms"};
  // Having exactly the cost is enough: stock 3 at cost 3 gives false and the power-up runs. Stock
  // 0 at cost 1 with id 2 opens "watch_video_wands" and gives true. The id check also keeps the
  // index into the table within its three entries.
  if (stock >= cost || powerUpId < 1 || powerUpId > 3) return false;
  PopupController* popups = PopupController::Instance(world);
  // Without a controller nothing could be shown, so the caller is told to go on as usual.
  if (!popups) return false;
  popups->Show(kOffers[powerUpId - 1]);
  return true;
}

// The order of the steps matters. Controllers come first because the popups' buttons capture them,
// and the overlays come last because later children of root lie over earlier ones.
ServicesScreens BuildServicesScreens(ScreenBuilder& ui, Node* root, Node* popupLayer,
                                     PopupController& popups,
                                     const ServicesOptions& options) {
  ServicesScreens out;
  Node* services = root->CreateChild("services");

  out.sharing = services->AddComponent<SharingController>();
  out.sharing->dataFolder = options.dataFolder;
  out.sharing->completedImageBackground = ShareFrame();
  out.sharing->secretImageBackground = SecretShareImage();

  // The settings screen writes the default too, but only once it is first
  // shown: a fresh install must tap and click before anyone opens it.
  SetSoundEffectsDefault(ui.host().prefs);
  auto* tap = services->AddComponent<Sound_Click>();
  tap->click = Synthesizer::Click();
  tap->effectsVoice = options.effects;

  // The player has to exist before the music popup is built, as that is what fills its track list.
  out.player = services->AddComponent<music>();
  out.ads = services->AddComponent<AdManager>();
  // The pointer isn't kept in the result; ConnectDoubleControl finds this component later through
  // Instance.
  services->AddComponent<AchievementsBonusX2>();
  out.internet = services->AddComponent<ControllerInternet>();

  // An offer's place in the array is its id minus one, and OfferVideoIfOut's table follows the
  // same order: bombs, wands, zooms.
  out.offers[0] = BuildOffer(ui, popupLayer, popups, out.ads, out.internet, 1,
                             "watch_video_bombs", "bomb", "Out of bombs");
  out.offers[1] = BuildOffer(ui, popupLayer, popups, out.ads, out.internet, 2,
                             "watch_video_wands", "magic_wand", "Out of magic wands");
  out.offers[2] = BuildOffer(ui, popupLayer, popups, out.ads, out.internet, 3,
                             "watch_video_zooms", "magnifier", "Out of zooms");
  BuildBonusPopup(ui, popupLayer, popups, "bonus_bombs", "bomb", "Bombs added");
  BuildBonusPopup(ui, popupLayer, popups, "bonus_wands", "magic_wand", "Magic wands added");
  BuildBonusPopup(ui, popupLayer, popups, "bonus_zooms", "magnifier", "Zooms added");
  out.musicPopup = BuildMusicPopup(ui, popupLayer, out.player);

  out.noConnection = BuildNoConnectionPanel(ui, root);
  out.internet->netConnectionPanel = out.noConnection;
  NoConnectionNotice* notice = services->AddComponent<NoConnectionNotice>();
  notice->panel = out.noConnection;
  // A notice the controller already has is kept; this one just fills an empty place.
  if (!popups.connectionNotice) popups.connectionNotice = notice;
  out.loading = BuildLoadingOverlay(ui, root, options.gameScreen);
  // Built after the loading overlay, so a message can still be read while that is up.
  out.toast = BuildToast(ui, root);
  // Both the device services and their share part are optional; without them no handler is set.
  if (DeviceServices* device = ui.host().device; device && device->share) {
    NodeRef toastNode(out.toast->node());
    Toast* toast = out.toast;
    device->share->SetNoticeHandler([toastNode, toast](const std::string& message) {
      // The handler is held by the device, which may outlive this scene. The node reference is
      // tested first, so the bare toast pointer is used only while its node still exists.
      if (toastNode.get()) toast->Show(message);
    });
  }

  // Without this option the loader, the start panel, its animator and the accept button stay null
  // in the result, so callers must test them.
  if (options.startUp) {
    BuildStartPanel(ui, root, out);
    // The start panel waits hidden until the loader switches it on. The loader is built after it
    // and so lies over everything else under root.
    out.startPanel->SetActive(false);
    out.loader = BuildLoader(ui, root, out.startPanel);
  }
  return out;
}

}  // namespace tinto
