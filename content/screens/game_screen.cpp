// The coloring screen's layout and wiring; see game_screen.h. Sections run
// from the top of the screen to the bottom, then the overlays.
#include "content/screens/game_screen.h"

#include "content/screens/builder.h"
#include "content/screens/services_screens.h"
#include "content/screens/shapes.h"
#include "content/screens/style.h"
#include "game/color_list_item.h"
#include "game/color_palette_list.h"
#include "game/coloring_theme.h"
#include "game/confetti.h"
#include "game/game_controller.h"
#include "game/palette_behavior.h"
#include "game/picture_completion.h"
#include "game/picture_scroll_area.h"
#include "game/power_up_button.h"
#include "model/texture_controller.h"
#include "platform/audio/synthesizer.h"
#include "platform/loop/host.h"
#include "platform/scene/node.h"
#include "platform/ui/button.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/image.h"
#include "platform/ui/input_wording.h"
#include "platform/ui/mask.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"

namespace tinto {

namespace {

using namespace style;

// Vertical bands of the screen (layout units): the top bar at the top, the
// palette and the power-ups at the bottom, and the picture area between them
// taking whatever height the screen has.
constexpr float kPaletteBottom = 0.0f;
constexpr float kPaletteBand = 240.0f;
constexpr float kPowerUpBand = 300.0f;
constexpr float kAreaBottom = kPaletteBand + kPowerUpBand + 10.0f;
constexpr float kSwatchGap = 40.0f;
// Zoom added per layout unit the fingers spread (a touch pinch, or the
// desktop's pinch with the mouse). One spread across the picture, from two
// fingers close together to its edges (about 900 units), adds 3.6: the whole
// way from the fitted picture to its largest cells on a 40-cell picture, the
// picture growing about as much as the gap between the fingers did.
constexpr float kPinchZoomPerUnit = 0.004f;

// Baked button textures: twice the drawn size, so they stay crisp.
constexpr int kButtonPixels = 224;
constexpr float kTopIconShare = 0.5f;
constexpr Color kHalo = Color::RGBA8(165, 175, 244, 110);

// Both looks of a button are baked when the screen is built, so a theme change can swap sprites
// without drawing anything.
struct TopButtonLooks {
  SpritePtr light;
  SpritePtr dark;
};

TopButtonLooks BakeTopButton(const ScreenBuilder& ui, const char* icon, const char* darkIcon) {
  const TexturePtr lightIcon = ui.Icon(icon);
  const TexturePtr darkIconTexture = ui.Icon(darkIcon);
  return {
      ui.IconOnDisc(lightIcon, kButtonPixels, kSurface, kAccent, kTopIconShare),
      ui.IconOnDisc(darkIconTexture, kButtonPixels, kDarkSurface, kDarkIcon, kTopIconShare)};
}

// The image goes back through a reference, so the caller can bind it directly to the themeRefs
// field that receives the theme's sprite. The button gets no action here; its listener has to be
// added by whoever receives it.
Button* TopButton(const ScreenBuilder& ui, Node* bar, const char* name, Vec2 anchor, float x,
                  const SpritePtr& look, Image*& image) {
  Node* node = ui.Box(bar, name, anchor, {x, 0.0f}, {kTopButtonSize, kTopButtonSize});
  image = ui.Picture(node, look);
  return ui.MakeButton(node, nullptr);
}

void BuildTopMenu(const ScreenBuilder& ui, Node* screen, GameController& gc, GameScreen& out) {
  Node* bar = ui.TopBand(screen, "top_menu", 0.0f, kTopBarHeight);
  out.theme->refs.topMenuBackground = ui.Solid(bar, kBackground);

  const TopButtonLooks back = BakeTopButton(ui, "back", "back");
  const TopButtonLooks themeLooks = BakeTopButton(ui, "moon", "sun");
  const TopButtonLooks music = BakeTopButton(ui, "music", "music");
  out.theme->refs.back_light = back.light;
  out.theme->refs.back_dark = back.dark;
  out.theme->refs.forLight = themeLooks.light;
  out.theme->refs.forDark = themeLooks.dark;
  out.theme->refs.music_light = music.light;
  out.theme->refs.music_dark = music.dark;

  out.backButton = TopButton(ui, bar, "back", kLeft, kMargin, back.light, out.theme->refs.upButton);
  out.musicButton =
      TopButton(ui, bar, "music", kRight, -kMargin, music.light, out.theme->refs.musicButton);
  out.themeButton = TopButton(ui, bar, "theme", kRight, -kMargin - kTopButtonSize - 20.0f,
                              themeLooks.light, out.theme->refs.themeButton);
  out.themeButton->onClick.AddListener([theme = out.theme] { theme->OnThemeButtonClick(); });
  // What to do with the picture (start it over, delete its coloring): beside
  // the back button. The menus answer its click.
  const TexturePtr dots = shapes::MoreDots(128);
  out.theme->refs.pictureMenu_light =
      ui.IconOnDisc(dots, kButtonPixels, kSurface, kAccent, kTopIconShare);
  out.theme->refs.pictureMenu_dark =
      ui.IconOnDisc(dots, kButtonPixels, kDarkSurface, kDarkIcon, kTopIconShare);
  out.pictureMenuButton = TopButton(ui, bar, "picture_menu", kLeft, kMargin + kTopButtonSize + 20.0f,
                                    out.theme->refs.pictureMenu_light, out.theme->refs.pictureMenuButton);

  // The progress: percent over a thin track that fills from the left.
  Node* progress = ui.Box(bar, "progress", kCenter, {0.0f, 4.0f}, {360.0f, 120.0f});
  gc.screenReferences().progress = progress;
  out.progressText = ui.Label(ui.Box(progress, "percent", kTop, {0.0f, -6.0f}, {360.0f, 64.0f}),
                              "0%", kHeaderSize, kAccent, Weight::Bold);
  out.theme->refs.progress_light = shapes::Rounded(12, 8.0f, kSurface);
  out.theme->refs.progress_dark = shapes::Rounded(12, 8.0f, kDarkSurface);
  Node* track = ui.Box(progress, "track", kBottom, {0.0f, 18.0f}, {300.0f, 16.0f});
  out.theme->refs.progressTrack = ui.Sliced(track, out.theme->refs.progress_light, Color::White());
  Node* fill = ui.Fill(track, "fill");
  out.progressFill = ui.Solid(fill, kAccent);
  out.progressFill->type = Image::Type::Filled;
  out.progressFill->fillMethod = Image::FillMethod::Horizontal;
  out.progressFill->fillAmount = 0.0f;

  // The finished marks take the progress's place once a picture is done.
  const TexturePtr check = ui.Icon("check");
  Node* mark = ui.Box(bar, "completed", kCenter, {0.0f, 0.0f}, {104.0f, 104.0f});
  ui.Picture(mark, ui.IconOnDisc(check, kButtonPixels, kSuccess, Color::White(), 0.55f));
  mark->SetActive(false);
  gc.screenReferences().completed = mark;
  out.theme->refs.completed = mark;
  Node* darkMark = ui.Box(bar, "completed_dark", kCenter, {0.0f, 0.0f}, {104.0f, 104.0f});
  ui.Picture(darkMark, ui.IconOnDisc(check, kButtonPixels, kSuccess, kDarkBackground, 0.55f));
  darkMark->SetActive(false);
  gc.screenReferences().completed_dark = darkMark;
  out.theme->refs.completed_dark = darkMark;
}

void BuildPictureArea(const ScreenBuilder& ui, Node* screen, GameController& gc, GameScreen& out) {
  Node* area = ui.Span(screen, "picture_area", kAreaBottom, kTopBarHeight);
  area->AddComponent<Mask>()->showMaskGraphic = false;
  // The content is the area's size, whatever the screen's height: the
  // picture is fitted into it and pans within it.
  Node* content = ui.Fill(area, "content");
  out.scrollArea = area->AddComponent<PictureScrollArea>();
  out.scrollArea->content = content;
  out.scrollArea->zoomScale = kPinchZoomPerUnit;
  gc.screenReferences().pictureScrollArea = out.scrollArea;
  gc.screenReferences().pictureContainer = ui.Fill(content, "picture_container");

  // The secret overlay covers the picture; its opacity follows the zoom and
  // stays clear for pictures that are not secret.
  const TexturePtr lock = ui.Icon("lock");
  out.theme->refs.secret_light = ui.IconOnPlate(lock, 256, kBackground, kSecret, 0.3f);
  out.theme->refs.secret_dark = ui.IconOnPlate(lock, 256, kDarkBackground, kSecret, 0.3f);
  const float side = kCanvasWidth - 2.0f * gc.tuning().edgePadding;
  Node* overlay = ui.Box(area, "secret_picture", kCenter, {0.0f, 0.0f}, {side, side});
  out.theme->refs.secretPicture =
      ui.Picture(overlay, out.theme->refs.secret_light, Color::White().WithAlpha(0.0f));
  out.theme->refs.secretPicture->preserveAspect = true;

  // The badge of an open secret picture, at the top of the area.
  Node* badge = ui.Box(area, "secret_badge", kTop, {0.0f, -24.0f}, {272.0f, 80.0f});
  ui.Shadow(badge, ui.pill(), /*sliced=*/true);
  Node* back = ui.Fill(badge, "plate");
  out.theme->refs.secretBack = ui.Sliced(back, ui.pill(), kBackground);
  Node* pill = ui.Fill(back, "pill", 8.0f);
  ui.Sliced(pill, ui.pill(), kSecret);
  Node* star = ui.Box(pill, "star", kLeft, {14.0f, 0.0f}, {44.0f, 44.0f});
  ui.Picture(star, ui.IconSprite("star"));
  ui.Label(ui.Box(pill, "label", kRight, {-22.0f, 0.0f}, {170.0f, 64.0f}), "SECRET", kCaptionSize,
           Color::White(), Weight::Bold);
  badge->SetActive(false);
  gc.screenReferences().secretBadge = badge;
}

GameScreen::PowerUpButtonNodes RoundPowerUpButton(const ScreenBuilder& ui, Node* row,
                                                  const char* name, const char* icon, float x,
                                                  Image*& circle, int cost,
                                                  const SpritePtr& selected) {
  GameScreen::PowerUpButtonNodes nodes;
  // Low enough that a selected button's badge, grown with it, stays clear
  // of the caption above the row.
  Node* node = ui.Box(row, name, kBottom, {x, 66.0f}, {kPowerUpSize, kPowerUpSize});
  nodes.node = node;
  Node* halo =
      ui.Box(node, "halo", kCenter, {0.0f, 0.0f}, {kPowerUpSize + 28.0f, kPowerUpSize + 28.0f});
  ui.Picture(halo, ui.disc(), kHalo);
  circle = ui.Picture(ui.Fill(node, "circle"), ui.disc(), Color::White());
  nodes.circle = circle;
  Node* iconNode =
      ui.Box(node, "icon", kCenter, {0.0f, 0.0f}, {kPowerUpIconSize, kPowerUpIconSize});
  nodes.image = ui.Picture(iconNode, ui.IconSprite(icon));
  nodes.button = ui.MakeButton(node, nullptr);
  nodes.button->targetGraphic = nodes.image;
  nodes.powerUp = node->AddComponent<PowerUpButton>();
  nodes.powerUp->image = circle;
  nodes.powerUp->normalImage = ui.disc();
  nodes.powerUp->selectedImage = selected;

  Node* badge = ui.Box(node, "quantity", kTopRight, {14.0f, 14.0f}, {kBadgeSize, kBadgeSize});
  // A pill as round as a disc at two digits, longer for larger stocks.
  ui.Sliced(badge, ui.pill(), kAccent);
  nodes.powerUp->quantityBadge = badge;
  nodes.powerUp->badgeHeight = kBadgeSize;
  nodes.quantity = ui.Label(ui.Fill(badge, "text"), "3", 30.0f, Color::White(), Weight::Bold);
  // A cost of one use per use goes without saying; a lone "1" under each
  // button read as a stray number. A higher cost is shown as one, a tag
  // under the button.
  if (cost != 1) {
    Node* costNode = ui.Box(node, "cost", kBottom, {0.0f, -50.0f}, {64.0f, 38.0f});
    ui.Sliced(costNode, ui.pill(), kSurface);
    nodes.costText = ui.Label(ui.Fill(costNode, "text"), std::to_string(cost), 26.0f,
                              kAccent, Weight::Bold);
    nodes.powerUp->costText = nodes.costText;
  }
  nodes.powerUp->quantity = nodes.quantity;
  return nodes;
}

void BuildPowerUps(const ScreenBuilder& ui, Node* screen, GameController& gc, GameScreen& out) {
  Node* row = ui.Band(screen, "power_ups", kPaletteBand, kPowerUpBand);
  out.theme->refs.downImage = ui.Solid(row, kBackground);
  Node* caption = ui.Box(row, "caption", kTop, {0.0f, -6.0f}, {900.0f, 48.0f});
  Text* hint = ui.Label(caption, "pinch to zoom \xC2\xB7 hold to paint", kCaptionSize, kMutedText);
  ScreenBuilder::Themed(hint, kDarkMutedText);
  InputWording* wording = hint->node()->AddComponent<InputWording>();
  wording->touch = hint->text;
  wording->mouse = "scroll to zoom \xC2\xB7 hold to paint";
  gc.screenReferences().text = caption;
  const SpritePtr selected = shapes::RingedDisc(256, 14.0f, Color::White(), kAccent);
  PowerUps& powerUps = gc.powerUps();
  out.bomb = RoundPowerUpButton(ui, row, "bomb", "bomb", -270.0f, out.theme->refs.bomb_circle,
                                powerUps.Cost(PowerUp::Bomb), selected);
  out.wand = RoundPowerUpButton(ui, row, "wand", "magic_wand", 0.0f, out.theme->refs.wand_circle,
                                powerUps.Cost(PowerUp::Wand), selected);
  out.zoom = RoundPowerUpButton(ui, row, "zoom", "magnifier", 270.0f, out.theme->refs.zoom_circle,
                                powerUps.Cost(PowerUp::Zoom), selected);
  // With too few left, a tap offers a video for more instead (a selected
  // power-up is still deselected by its tap).
  World* world = &ui.host().world();
  auto press = [parts = &powerUps, world](PowerUp powerUp, int videoId) {
    return [parts, world, powerUp, videoId] {
      if (!parts->Toggled(powerUp) &&
          OfferVideoIfOut(world, parts->Stock(powerUp), parts->Cost(powerUp), videoId)) {
        return;
      }
      parts->Press(powerUp);
    };
  };
  out.bomb.button->onClick.AddListener(press(PowerUp::Bomb, 1));
  out.wand.button->onClick.AddListener(press(PowerUp::Wand, 2));
  out.zoom.button->onClick.AddListener(press(PowerUp::Zoom, 3));
  powerUps.SetButtons(out.bomb.powerUp, out.wand.powerUp, out.zoom.powerUp);
  powerUps.SetSounds(Synthesizer::Pop(), Synthesizer::Whoosh(), Synthesizer::Blip());
}

void BuildPaletteStrip(const ScreenBuilder& ui, Node* screen, GameController& gc, GameScreen& out) {
  Node* strip = ui.Band(screen, "color_palette_list", kPaletteBottom, kPaletteBand);
  out.theme->refs.colorPaletteListImage = ui.Solid(strip, kSurface);

  Node* viewport = ui.Fill(strip, "viewport");
  out.theme->refs.paletteImage = ui.Solid(viewport, kSurface);
  viewport->AddComponent<Mask>();
  // A background-colored disc around the swatch under the marker.
  Node* notch = ui.Box(viewport, "center_notch", kCenter, {0.0f, 0.0f}, {204.0f, 204.0f});
  out.theme->refs.paletteNotch = ui.Picture(notch, ui.disc(), kBackground);
  notch->SetActive(false);
  out.paletteScroll = viewport->AddComponent<ScrollView>();
  out.paletteScroll->vertical = false;
  // A strip that snaps glides briefly and hands over to the snap once it is
  // slower than the snap itself would move it, so a swipe ends in a chosen
  // color within half a second rather than after seconds of creeping.
  out.paletteScroll->decelerationRate = 0.01f;
  out.paletteScroll->stopSpeed = 100.0f;
  Node* content = viewport->CreateChild("content");
  content->rect.anchorMin = {0.0f, 0.0f};
  content->rect.anchorMax = {0.0f, 1.0f};
  content->rect.pivot = {0.0f, 0.5f};
  content->rect.sizeDelta = {kCanvasWidth, 0.0f};
  out.paletteScroll->content = content;
  out.paletteContent = content;
  // One row of swatches; the end paddings let the first and the last swatch
  // rest under the marker in the middle.
  GridLayout* row = content->AddComponent<GridLayout>();
  row->cellSize = {kSwatchSize, kSwatchSize};
  row->spacing = {kSwatchGap, 0.0f};
  row->constraint = GridLayout::Constraint::FixedRowCount;
  row->constraintCount = 1;
  const float endPadding = (kCanvasWidth - kSwatchSize) / 2.0f;
  const float sidePadding = (kPaletteBand - kSwatchSize) / 2.0f;
  row->padding = {endPadding, endPadding, sidePadding, sidePadding};
  row->fitWidth = true;

  Node* marker = ui.Box(strip, "center_palette", kTop, {0.0f, 14.0f}, {44.0f, 28.0f});
  ui.Picture(marker, ui.marker(), kAccent);
  out.centerPalette = marker;

  // The swatch the palette's pool copies.
  Node* swatch =
      ui.Box(screen, "color_list_item", kCenter, {0.0f, 0.0f}, {kSwatchSize, kSwatchSize});
  Image* color = ui.Picture(ui.Fill(swatch, "color", 14.0f), ui.disc(), Color::White());
  Image* ring = ui.Picture(ui.Fill(swatch, "progress"), ui.ring(), kAccent);
  ring->type = Image::Type::Filled;
  ring->fillMethod = Image::FillMethod::Radial360;
  ring->fillOrigin = Image::FillOrigin::Top;
  ring->fillAmount = 0.0f;
  Text* number =
      ui.Label(ui.Fill(swatch, "number"), "1", kHeaderSize, Color::White(), Weight::Bold);
  Node* check = ui.Box(swatch, "checkmark", kCenter, {0.0f, 0.0f}, {72.0f, 72.0f});
  Image* checkImage = ui.Picture(check, ui.IconSprite("check"), kSuccess);
  check->SetActive(false);
  color->raycastTarget = true;
  ui.MakeButton(swatch, nullptr)->targetGraphic = color;
  ColorListItem* item = swatch->AddComponent<ColorListItem>();
  item->colorImage = color;
  item->colorNumberText = number;
  item->progress = ring;
  item->completedCheckmark = checkImage;
  // Black or white, whichever reads better on the swatch.
  item->darkTextColor = Color::Black();
  item->lightTextColor = Color::White();
  swatch->SetActive(false);
  out.swatchTemplate = swatch;

  ColorPaletteList* list = strip->AddComponent<ColorPaletteList>();
  list->colorListItemTemplate = swatch;
  list->colorListItemContainer = content;
  list->text = out.progressText;
  list->img = out.progressFill;
  list->centerNotch = notch;
  out.palette = list;
  gc.screenReferences().colorPaletteList = list;
  PaletteBehavior* snap = strip->AddComponent<PaletteBehavior>();
  snap->centerPalette = marker;
  snap->mScrollRect = out.paletteScroll;
  snap->mContent = content;
  snap->maskRect = viewport;
  snap->palette = list;
}

void BuildMagnifier(const ScreenBuilder& ui, Node* screen, GameController& gc) {
  Node* glass =
      ui.Box(screen, "magnifying_glass", kBottomLeft, {390.0f, 1100.0f}, {300.0f, 300.0f});
  // The glass is placed by the finger's position: its lower edge centre sits
  // there, lifted by the controller's offset, so it floats wholly above the finger.
  glass->rect.pivot = {0.5f, 0.0f};
  ui.Shadow(glass, ui.disc());
  Image* frame = ui.Picture(ui.Fill(glass, "frame"), ui.disc(), Color::White());
  Node* lens = ui.Fill(glass, "lens", 12.0f);
  Mask* round = lens->AddComponent<Mask>();
  round->texture = ui.disc()->texture;
  // The lens's white disc stays visible behind the magnified cells, so
  // blank cells read as paper in both themes.
  round->showMaskGraphic = true;
  ui.Picture(lens, ui.disc(), Color::White());
  Node* container = ui.Fill(lens, "magnifying_glass_container");
  Image* ring = ui.Picture(ui.Fill(glass, "round", 4.0f), ui.ring(), kAccent);
  Image* center = ui.Picture(
      ui.Box(glass, "center", kCenter, {0.0f, 0.0f}, {22.0f, 22.0f}), ui.disc(), kAccent);
  glass->SetActive(false);
  gc.numbers().SetMagnifier(glass, container, frame, center, ring);
}

void BuildClickEffects(const ScreenBuilder& ui, Node* screen, GameController& gc) {
  Node* layer = ui.Fill(screen, "click_effects");
  gc.screenReferences().viewPortForAnimation = layer;
  auto burst = [&](const char* name, float size) {
    Node* node = ui.Box(layer, name, kBottomLeft, {0.0f, 0.0f}, {size, size});
    node->rect.pivot = {0.5f, 0.5f};
    ui.Picture(node, ui.ring(), Color::White());
    ui.Picture(ui.Fill(node, "dot", size * 0.3f), ui.disc(), Color::White());
    node->SetActive(false);
    return node;
  };
  gc.screenReferences().clickEffect = burst("click_effect", 110.0f);
  gc.screenReferences().clickEffectLarge = burst("click_effect_large", 150.0f);
}

void BuildCompletionView(const ScreenBuilder& ui, Node* screen, GameController& gc,
                         GameScreen& out) {
  Node* view = ui.Span(screen, "well_done", kPaletteBand, kTopBarHeight);
  out.wellDone = view;
  // The card covers the power-up row too: a finished picture has no use for
  // it. It keeps its size on a taller screen, in the middle of the room.
  const float cardMargin = 24.0f;
  Node* card = ui.Middle(view, "card", {kCanvasWidth - 2.0f * cardMargin,
                                        kCanvasHeight - kTopBarHeight - kPaletteBand - 2.0f * cardMargin});
  ui.Shadow(card, ui.popup(), /*sliced=*/true);
  // The card takes the dark look with the rest of the screen.
  ScreenBuilder::Themed(ui.Sliced(ui.Fill(card, "plate"), ui.popup(), kBackground), kDarkSurface);

  out.randomText = ui.Label(ui.Box(card, "random_text", kTop, {0.0f, -56.0f}, {880.0f, 90.0f}),
                            "Perfect!", kTitleSize, kText, Weight::Bold);
  ScreenBuilder::Themed(out.randomText, kDarkIcon);
  out.profileText = ui.Label(ui.Box(card, "profile_text", kTop, {0.0f, -150.0f}, {880.0f, 50.0f}),
                             "Added to your finished pictures", kCaptionSize, kMutedText);
  ScreenBuilder::Themed(out.profileText, kDarkMutedText);
  out.completionProgressText = ui.Label(ui.Box(card, "progres_text", kTop, {0.0f, -150.0f}, {880.0f, 50.0f}),
                             "100%", kCaptionSize, kMutedText);
  ScreenBuilder::Themed(out.completionProgressText, kDarkMutedText);
  out.completionProgressText->node()->SetActive(false);

  Node* frame = ui.Box(card, "picture_frame", kTop, {0.0f, -220.0f}, {860.0f, 860.0f});
  ScreenBuilder::Themed(ui.Sliced(frame, ui.tile(), kSurface), kDarkBackground);
  Node* picture = ui.Fill(frame, "image_well_done", 40.0f);
  out.imageWellDone = picture->AddComponent<RawImage>();
  out.imageWellDone->raycastTarget = false;

  Node* secret = ui.Box(frame, "secret_well_done", kTopRight, {-20.0f, -20.0f}, {88.0f, 88.0f});
  ui.Picture(secret, ui.disc(), kSecret);
  ui.Picture(ui.Fill(secret, "star", 14.0f), ui.IconSprite("star"));
  secret->SetActive(false);
  out.wellDoneSecretBadge = secret;

  auto pillButton = [&](const char* name, const char* icon, const char* label, float x, Color fill,
                        Color ink) {
    Node* node = ui.Box(card, name, kBottom, {x, 64.0f}, {380.0f, 120.0f});
    Image* pill = ui.Sliced(node, ui.pill(), fill);
    if (fill == kSurface) ScreenBuilder::Themed(pill, kDarkBackground);
    Node* iconNode = ui.Box(node, "icon", kLeft, {44.0f, 0.0f}, {56.0f, 56.0f});
    ui.Picture(iconNode, ui.IconSprite(icon), ink);
    ui.Label(ui.Box(node, "label", kLeft, {116.0f, 0.0f}, {220.0f, 70.0f}), label, kBodySize, ink,
             Weight::Bold, TextAlign::MiddleLeft);
    return ui.MakeButton(node, nullptr);
  };
  out.shareButton = pillButton("share", "share", "Share", -200.0f, kAccent, Color::White());
  out.saveButton = pillButton("save", "save", "Save", 200.0f, kSurface, kAccent);
  // The timelapse spans both buttons, in the row above them.
  {
    Node* node = ui.Box(card, "save_timelapse", kBottom, {0.0f, 208.0f}, {780.0f, 120.0f});
    ScreenBuilder::Themed(ui.Sliced(node, ui.pill(), kSurface), kDarkBackground);
    Node* content = ui.Box(node, "content", kCenter, {0.0f, 0.0f}, {420.0f, 70.0f});
    ui.Picture(ui.Box(content, "icon", kLeft, {0.0f, 0.0f}, {56.0f, 56.0f}), ui.IconSprite("save"), kAccent);
    ui.Label(ui.Box(content, "label", kLeft, {76.0f, 0.0f}, {344.0f, 70.0f}), "Save timelapse", kBodySize,
             kAccent, Weight::Bold, TextAlign::MiddleLeft);
    out.timelapseButton = ui.MakeButton(node, nullptr);
  }
  gc.screenReferences().shareButton = out.shareButton->node();
  // More pictures: the library's icon in the card's corner, back to the list.
  Node* more = ui.Box(card, "more_pictures", kTopRight, {-28.0f, -28.0f}, {104.0f, 104.0f});
  out.morePicturesImage =
      ui.Picture(more, ui.IconOnDisc(ui.Icon("library"), kButtonPixels, kSurface, kAccent, 0.5f));
  out.morePicturesButton = ui.MakeButton(more, nullptr);
  view->SetActive(false);

  PictureCompletion* completion = gc.node()->AddComponent<PictureCompletion>(gc);
  gc.SetCompletion(completion);
  out.completion = completion;
  PictureCompletion::References& refs = completion->refs;
  refs.wellDone = view;
  refs.ImageWellDone = out.imageWellDone;
  refs.RandomText = out.randomText;
  refs.ProgressText = out.completionProgressText;
  refs.ProfileText = out.profileText;
  refs.wellDoneSecretBadge = out.wellDoneSecretBadge;
  refs.levelCompletePopup = card;
  refs.WellDone = Synthesizer::Chime();
  Node* confetti = ui.Box(screen, "confetti", kCenter, {0.0f, 0.0f}, {10.0f, 10.0f});
  confetti->AddComponent<Confetti>();
  confetti->SetActive(false);
  refs.confettiTemplate = confetti;
  out.confettiTemplate = confetti;
}

}  // namespace

GameScreen BuildGameScreen(ScreenBuilder& ui, Node* parent, GameController& gc) {
  GameScreen out;
  Node* screen = ui.Fill(parent, "game");
  out.screen = screen;
  out.theme = gc.node()->AddComponent<ColoringTheme>();
  gc.SetTheme(out.theme);
  out.theme->refs.background = ui.Solid(screen, kBackground);

  BuildPictureArea(ui, screen, gc, out);
  BuildTopMenu(ui, screen, gc, out);
  BuildPowerUps(ui, screen, gc, out);
  BuildPaletteStrip(ui, screen, gc, out);
  BuildClickEffects(ui, screen, gc);
  BuildCompletionView(ui, screen, gc, out);
  BuildMagnifier(ui, screen, gc);

  gc.numbers().SetTextFont(kRegularFont);
  // The cells show their gray lightened (and darkened a little under the
  // selection); black reads best on every one of them (see the contrast test).
  gc.numbers().SetTextColor(ReadableOn(
      TextureController::ShownGray(Color::Black(), gc.tuning().grayscaleColorAlpha, gc.tuning().selectionColorAlpha)));
  gc.screenReferences().ClickOnPaint = Synthesizer::PaintClick();
  gc.SetupColoringScreen();
  gc.SetupPowerUps();
  return out;
}

}  // namespace tinto
