// The create screen's layout and wiring; see create_screen.h.
#include "content/screens/create_screen.h"

#include <cmath>

#include "content/screens/builder.h"
#include "content/screens/shapes.h"
#include "content/screens/style.h"
#include "create/create_picture_controller.h"
#include "create/gallery_list.h"
#include "create/spinner.h"
#include "create/top_bar.h"
#include "menus/screen.h"
#include "menus/selfie_back_button.h"
#include "platform/scene/node.h"
#include "platform/ui/button.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/image.h"
#include "platform/ui/mask.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace tinto {
namespace {

using namespace style;

constexpr float kFrameSide = 984.0f;
// Measured down from the top of the whole canvas. The body box starts below the header, so
// positions inside it add kHeaderHeight back: the frame lands at kHeaderHeight - kFrameTop = -40,
// which is 40 below the body's top.
constexpr float kFrameTop = kHeaderHeight + 40.0f;
// The controls below the frame.
constexpr float kControlsTop = kFrameTop + kFrameSide + 60.0f;
// What the canvas has left below the controls' top edge. A larger frame pushes that edge down and
// shrinks this by the same amount.
constexpr float kControlsHeight = kCanvasHeight - kControlsTop;
// The texture size of the icon discs, not their size on the screen: they are shown at 112 and 150
// units.
constexpr int kButtonPixels = 192;
constexpr Color kLabel = Color::RGBA8(120, 124, 160);

// A disc button with its caption underneath. The position is taken from the parent's top center,
// so a negative y goes down. The button comes back with only the tap sound; the caller adds what
// it does.
Button* RoundIconButton(const ScreenBuilder& ui, Node* parent, const char* name, const char* icon,
                        const char* label, Vec2 position, float size, Color disc, Color ink) {
  Node* node = ui.Box(parent, name, kTop, position, {size, size});
  ui.Shadow(node, ui.disc());
  // The disc sits on a child instead of on the node itself, so that the shadow, the node's first
  // child, is drawn beneath it.
  ui.Picture(ui.Fill(node, "plate"), ui.IconOnDisc(ui.Icon(icon), kButtonPixels, disc, ink, 0.46f));
  Button* button = ui.MakeButton(node, nullptr);
  // The pivot is the label's bottom edge, so at -64 and 52 high it runs from 12 to 64 below the
  // button. It is wider than the button, which leaves room for longer captions.
  ui.Label(ui.Box(node, "label", kBottom, {0.0f, -64.0f}, {320.0f, 52.0f}), label, kCaptionSize,
           kLabel);
  return button;
}

Button* Pill(const ScreenBuilder& ui, Node* parent, const char* name, const char* label,
             Vec2 position, Vec2 size) {
  Node* node = ui.Box(parent, name, kTop, position, size);
  // The shadow is sliced like the plate, so its round ends match at whatever size the pill has.
  ui.Shadow(node, ui.pill(), true);
  ui.Sliced(ui.Fill(node, "plate"), ui.pill(), kAccent);
  ui.Label(ui.Fill(node, "label"), label, kHeaderSize, Color::White(), Weight::Bold);
  return ui.MakeButton(node, nullptr);
}

// Eight dots round a circle, fading one after the other; turning, they chase.
Node* SpinnerDots(const ScreenBuilder& ui, Node* parent, Vec2 position, float side) {
  Node* spinner = ui.Box(parent, "spinner", kTop, position, {side, side});
  // Chosen together with the dot size so the dots stay inside the box: the outer edge is at 0.38 +
  // 0.1 = 0.48 of the side. For a side of 160 the centers lie 60.8 out, the dots are 32 wide and
  // they reach 76.8 of the 80 available.
  const float radius = side * 0.38f;
  const float dot = side * 0.2f;
  for (int i = 0; i < 8; ++i) {
    // Steps of 45 degrees, starting at the right and going counterclockwise, since y points up.
    const float angle = float(i) * 3.14159265f / 4.0f;
    Node* d = ui.Box(spinner, "dot", kCenter, {radius * std::cos(angle), radius * std::sin(angle)},
                     {dot, dot});
    // The opacity rises from 0.2 for the first dot to 0.9 for the eighth, so the jump between the
    // last and the first marks the head of the chase.
    ui.Picture(d, ui.disc(), kAccent.WithAlpha(0.2f + 0.1f * float(i)));
  }
  spinner->AddComponent<Spinner>();
  return spinner;
}

}  // namespace

// Builds the whole screen under parent and hands the controller the nodes it works with. The
// notice, the message, the preview, the pixel art button and the processing box are switched off
// here, so the screen starts out capturing. The click handlers hold plain pointers to components
// of this same screen, never to the builder.
CreateScreen BuildCreateScreen(const ScreenBuilder& ui, Node* parent) {
  CreateScreen out;
  Node* screen = ui.Fill(parent, "CreateScreen");
  // The background takes taps, so they do not fall through to whatever lies behind the screen.
  ui.Solid(screen, kBackground)->raycastTarget = true;
  screen->AddComponent<Screen>()->id = "create";
  out.screen = screen;
  // Added before the rest of the layout, because the handlers below capture it and its fields are
  // filled in as the nodes are made.
  CreatePictureController* create = screen->AddComponent<CreatePictureController>();
  out.controller = create;

  // The header: back, and the screen's name.
  Node* header = ui.TopBand(screen, "header", 0.0f, kHeaderHeight);
  ui.Solid(header, kBackground);
  Node* backNode = ui.Box(header, "create_back", kLeft, {kMargin, 0.0f}, {112.0f, 112.0f});
  ui.Picture(backNode, ui.IconOnDisc(ui.Icon("back"), kButtonPixels, kSurface, kAccent, 0.5f));
  // No handler yet: going back depends on the preview, which is built further down. The listener
  // is added at the end.
  out.backButton = ui.MakeButton(backNode, nullptr);
  ui.Label(ui.Box(header, "title", kLeft, {kMargin + 144.0f, 0.0f}, {700.0f, 90.0f}), "Create",
           kTitleSize, kText, Weight::Bold, TextAlign::MiddleLeft);

  // Below the header, the frame and the controls keep together, in the
  // middle of the room a taller screen has.
  Node* body = ui.Middle(ui.Span(screen, "create_room", 0.0f, kHeaderHeight), "create_body",
                         {kCanvasWidth, kCanvasHeight - kHeaderHeight});

  // The camera frame and the mosaic in it.
  Node* frame = ui.Box(body, "camera_frame", kTop, {0.0f, kHeaderHeight - kFrameTop}, {kFrameSide, kFrameSide});
  ui.Sliced(frame, ui.tile(), kText);
  create->cameraImageParent = frame;
  Node* mosaic = ui.Box(frame, "camera_image", kCenter, {0.0f, 0.0f}, {kFrameSide, kFrameSide});
  create->cameraImage = mosaic->AddComponent<RawImage>();
  // The mosaic covers the whole frame but lets taps pass.
  create->cameraImage->raycastTarget = false;

  // Said over the mosaic when the camera is a stand-in.
  Node* notice = ui.Box(frame, "no_camera", kBottom, {0.0f, 40.0f}, {kFrameSide - 80.0f, 150.0f});
  ui.Sliced(notice, ui.popup(), kBackground.WithAlpha(0.92f));
  Text* noticeText = ui.Label(ui.Fill(notice, "text", 24.0f),
                              "No camera found: this is a test picture.\nTap here to pick a photo instead.",
                              kCaptionSize, kText, Weight::Bold);
  noticeText->lineSpacing = 1.1f;
  // Made after the notice's image, which thereby becomes the tap target. It does the same as the
  // Gallery button.
  ui.MakeButton(notice, [create] { create->GetDeviceImage(); });
  notice->SetActive(false);
  create->noCameraNotice = notice;

  // What went wrong, for a few seconds.
  Node* messageNode = ui.Box(frame, "create_message", kTop, {0.0f, -40.0f}, {kFrameSide - 80.0f, 120.0f});
  ui.Sliced(messageNode, ui.popup(), kSecret);
  // The text starts empty. The controller gets both this label and the box around it, since hiding
  // the label alone would leave the colored box standing.
  create->message = ui.Label(ui.Fill(messageNode, "text", 20.0f), "", kCaptionSize, Color::White(),
                             Weight::Bold);
  messageNode->SetActive(false);
  create->messageBox = messageNode;

  // ---- capturing: switch, shot, gallery
  Node* capturing =
      ui.Box(body, "capturing", kTop, {0.0f, kHeaderHeight - kControlsTop}, {kCanvasWidth, kControlsHeight});
  // Capturing, preview and processing share the room below the frame, so two of them active at
  // once would draw over each other. This is the one left active here.
  create->capturingContainer = capturing;
  Button* switchCamera = RoundIconButton(ui, capturing, "switch_camera", "camera", "Switch",
                                         {-340.0f, -60.0f}, 150.0f, kSurface, kAccent);
  switchCamera->onClick.AddListener([create] { create->SwitchCamera(); });
  // The node is handed over instead of the Button, because the shadow, the disc and the caption
  // all hang from it and come and go with it.
  create->switchCameraButton = switchCamera->node();
  Node* shot = ui.Box(capturing, "capture", kTop, {0.0f, -20.0f}, {230.0f, 230.0f});
  ui.Shadow(shot, ui.disc());
  // Three discs on top of each other, so their order matters: 230 wide in the accent color, 186 in
  // white and 158 in the accent color again. What shows is an outer ring of 22, a white ring of 14
  // and the core.
  ui.Picture(ui.Fill(shot, "ring"), ui.disc(), kAccent);
  ui.Picture(ui.Fill(shot, "inner", 22.0f), ui.disc(), Color::White());
  ui.Picture(ui.Fill(shot, "core", 36.0f), ui.disc(), kAccent);
  ui.MakeButton(shot, [create] { create->Preview(); });
  Button* gallery = RoundIconButton(ui, capturing, "gallery", "gallery", "Gallery", {340.0f, -60.0f},
                                    150.0f, kSurface, kAccent);
  gallery->onClick.AddListener([create] { create->GetDeviceImage(); });

  // ---- the preview: the header, the size slider, Create
  Node* preview = ui.Box(body, "preview", kTop, {0.0f, kHeaderHeight - kControlsTop + 20.0f},
                         {kCanvasWidth, kControlsHeight});
  create->previewContainer = preview;
  create->header = ui.Label(ui.Box(preview, "preview_header", kTop, {0.0f, 0.0f}, {kCanvasWidth, 80.0f}),
                            CreatePictureController::PreviewHeader, kHeaderSize, kText, Weight::Bold);
  Node* sliderRow = ui.Box(preview, "size_row", kTop, {0.0f, -110.0f}, {kCanvasWidth - 2.0f * kMargin, 72.0f});
  ui.Label(ui.Box(sliderRow, "fewer", kLeft, {0.0f, 0.0f}, {120.0f, 72.0f}), "Big", kCaptionSize,
           kMutedText, Weight::Bold, TextAlign::MiddleLeft);
  ui.Label(ui.Box(sliderRow, "more", kRight, {0.0f, 0.0f}, {120.0f, 72.0f}), "Fine", kCaptionSize,
           kMutedText, Weight::Bold, TextAlign::MiddleRight);
  Node* sliderNode = ui.Box(sliderRow, "size_slider", kCenter, {0.0f, 0.0f}, {700.0f, 72.0f});
  // An invisible image that takes touches over the full 72 units of height, as the visible track
  // is only 20 high and hard to hit.
  ui.Solid(sliderNode, Color::Clear())->raycastTarget = true;
  Node* track = ui.Box(sliderNode, "track", kLeft, {0.0f, 0.0f}, {700.0f, 20.0f});
  ui.Sliced(track, ui.pill(), kSurface);
  // Stretches the track to the slider's width, keeping its height. The size has to be set again
  // with this: a stretched rect adds sizeDelta to the parent's width, so the 700 from Box would
  // make the track 1400 wide.
  track->rect.anchorMax = {1.0f, 0.5f};
  track->rect.sizeDelta = {0.0f, 20.0f};
  // Has no size of its own; its extent is left to the Slider, which gets it as fillRect below.
  Node* fill = ui.Box(track, "fill", kLeft, {0.0f, 0.0f}, {0.0f, 0.0f});
  ui.Sliced(fill, ui.pill(), kAccentLight);
  fill->rect.pivot = {0.0f, 0.5f};
  // A child of the slider made after the track, so the knob is drawn over both the track and its
  // fill.
  Node* handle = sliderNode->CreateChild("handle");
  handle->rect.pivot = {0.5f, 0.5f};
  handle->rect.sizeDelta = {72.0f, 0.0f};
  ui.Shadow(handle, ui.disc());
  ui.Picture(ui.Fill(handle, "knob"), ui.disc(), kAccent);
  Slider* slider = sliderNode->AddComponent<Slider>();
  slider->fillRect = fill;
  slider->handleRect = handle;
  // Set once the fill and the handle are attached, and without notifying, so no listener reacts
  // while the screen is still being built.
  slider->SetValueWithoutNotify(0.5f);
  create->pictureSizeSlider = slider;
  // A fixed starting text, not worked out from the slider's value. If the starting value or the
  // range of sizes changes, this text has to be changed by hand.
  create->sizeLabel = ui.Label(ui.Box(preview, "size_label", kTop, {0.0f, -190.0f}, {600.0f, 56.0f}),
                               "75 x 75", kCaptionSize, kLabel);
  Pill(ui, preview, "create_button", "Create", {0.0f, -290.0f}, {520.0f, 130.0f})
      ->onClick.AddListener([create] { create->Process(); });
  // A picked image that already is pixel art may be kept as it is.
  Node* keep = ui.Box(preview, "pixel_art_button", kTop, {0.0f, -450.0f}, {520.0f, 110.0f});
  ui.Sliced(ui.Fill(keep, "plate"), ui.pill(), kSurface);
  ui.Label(ui.Fill(keep, "label"), "Keep as pixel art", kBodySize, kAccent, Weight::Bold);
  ui.MakeButton(keep, [create] { create->KeepPixelArt(); });
  // Switched off separately from the preview around it, so showing the preview does not bring this
  // button along.
  keep->SetActive(false);
  create->pixelArtButton = keep;
  preview->SetActive(false);

  // ---- making the picture
  Node* processing =
      ui.Box(body, "processing", kTop, {0.0f, kHeaderHeight - kControlsTop}, {kCanvasWidth, kControlsHeight});
  create->processingContainer = processing;
  // The spinner ends 200 below the box's top and the text starts at 240, which leaves a gap of 40.
  SpinnerDots(ui, processing, {0.0f, -40.0f}, 160.0f);
  ui.Label(ui.Box(processing, "processing_text", kTop, {0.0f, -240.0f}, {kCanvasWidth, 70.0f}),
           "Creating your picture\xE2\x80\xA6", kHeaderSize, kText, Weight::Bold);
  processing->SetActive(false);

  // Back: from the preview to the camera, from the camera out of the screen.
  SelfieBackButton* back = backNode->AddComponent<SelfieBackButton>();
  // Back_pushed needs the preview to tell the two cases apart, so this can only be wired once the
  // preview exists. The component sits on the same node as the button whose listener captures it.
  back->previewingContainer = preview;
  out.back = back;
  out.backButton->onClick.AddListener([back] { back->Back_pushed(); });
  return out;
}

// Builds the photo picker as a panel covering its parent and returns it hidden. The list receives
// an empty grid, the scroll view, a notice for when there are no photos and one hidden tile to
// serve as the pattern for the others.
GalleryList* BuildGalleryList(const ScreenBuilder& ui, Node* parent) {
  Node* panel = ui.Fill(parent, "gallery_list");
  ui.Solid(panel, kBackground)->raycastTarget = true;
  GalleryList* list = panel->AddComponent<GalleryList>();

  Node* header = ui.TopBand(panel, "header", 0.0f, kHeaderHeight);
  ui.Solid(header, kBackground);
  ui.Label(ui.Box(header, "title", kLeft, {kMargin, 0.0f}, {640.0f, 90.0f}), "Pick a photo", kTitleSize,
           kText, Weight::Bold, TextAlign::MiddleLeft);
  Node* cancel = ui.Box(header, "gallery_cancel", kRight, {-kMargin, 0.0f}, {260.0f, 100.0f});
  ui.Sliced(cancel, ui.pill(), kSurface);
  ui.Label(ui.Fill(cancel, "label"), "Cancel", kBodySize, kAccent, Weight::Bold);
  ui.MakeButton(cancel, [list] { list->Cancel(); });

  // Three columns of thumbnails, newest first.
  const float listHeight = kCanvasHeight - kHeaderHeight;
  Node* viewport = ui.Span(panel, "gallery_scroll", 0.0f, kHeaderHeight);
  ui.Solid(viewport, kBackground)->raycastTarget = true;
  // Cuts the grid off at the viewport's edges, so scrolled tiles do not run over the header. The
  // mask's own graphic stays visible because it is also the list's background.
  viewport->AddComponent<Mask>()->showMaskGraphic = true;
  ScrollView* scroll = viewport->AddComponent<ScrollView>();
  scroll->horizontal = false;
  Node* grid = viewport->CreateChild("gallery_grid");
  grid->rect.anchorMin = {0.0f, 1.0f};
  grid->rect.anchorMax = {1.0f, 1.0f};
  // Pinned to the viewport's top edge, so when the number of rows changes the grid's height, it
  // grows downward and the first row keeps its place.
  grid->rect.pivot = {0.5f, 1.0f};
  grid->rect.sizeDelta = {0.0f, listHeight};
  GridLayout* columns = grid->AddComponent<GridLayout>();
  columns->constraint = GridLayout::Constraint::FixedColumnCount;
  columns->constraintCount = 3;
  const float gap = 24.0f;
  // Three cells, two gaps and two side margins fill the canvas width exactly. For instance, a
  // width of 1080 with margins of 48 would give (1080 - 96 - 48) / 3 = 312. The column count, the
  // spacing and the side padding below must change along with this.
  const float cell = (kCanvasWidth - 2.0f * kMargin - 2.0f * gap) / 3.0f;
  columns->cellSize = {cell, cell};
  columns->spacing = {gap, gap};
  columns->padding = {kMargin, kMargin, 16.0f, 48.0f};
  columns->fitHeight = true;
  scroll->content = grid;
  list->grid = grid;
  list->scroll = scroll;

  Node* empty = ui.Box(panel, "gallery_empty", kTop, {0.0f, -kHeaderHeight - 120.0f}, {kCanvasWidth - 2.0f * kMargin, 200.0f});
  Text* emptyText = ui.Label(empty, "No photos in your Pictures folder yet.\nDrop one on the window instead.",
                             kBodySize, kLabel, Weight::Bold);
  emptyText->lineSpacing = 1.15f;
  empty->SetActive(false);
  list->emptyNotice = empty;

  // The tile every image gets: a plate, and the photo once it has loaded.
  Node* tile = ui.Box(panel, "gallery_tile", kCenter, {0.0f, 0.0f}, {cell, cell});
  // Unlike most images here the tile takes touches itself, as the photo above it does not.
  ui.Sliced(tile, ui.tile(), kSurface)->raycastTarget = true;
  Node* thumbnail = ui.Fill(tile, "thumbnail");
  thumbnail->AddComponent<RawImage>()->raycastTarget = false;
  // Off until there is a photo to show, so a tile still loading is just its plate. The unreadable
  // notice fills the same space and starts off too.
  thumbnail->SetActive(false);
  // Said instead of the photo when the file cannot be read.
  Node* unreadable = ui.Fill(tile, "unreadable");
  ui.Label(unreadable, "Can't open\nthis file", kCaptionSize, kMutedText, Weight::Bold)->lineSpacing = 1.1f;
  unreadable->SetActive(false);
  // No action is given, because the pattern tile stands for no photo; what a tap picks has to be
  // set for each real tile.
  ui.MakeButton(tile, nullptr);
  tile->SetActive(false);
  list->tileTemplate = tile;
  // Switched off last, with the whole panel under it, so the picker stays out of sight until it is
  // opened.
  panel->SetActive(false);
  return list;
}

// Adds to an avatar node the caller already has instead of making one. The picked picture is a
// child, so it is drawn over the avatar's own look; it starts hidden, which leaves that look
// showing until a picture is set.
TopBar* BuildProfilePicture(const ScreenBuilder& ui, Node* avatar) {
  TopBar* bar = avatar->AddComponent<TopBar>();
  Node* picked = ui.Fill(avatar, "picked_picture");
  bar->pickedImage = picked->AddComponent<RawImage>();
  bar->pickedImage->raycastTarget = false;
  picked->SetActive(false);
  // The handler captures the TopBar, which lives on the same node as the button. If the avatar has
  // an Image at this point, that image becomes the tap target, so give it one before calling this.
  bar->button = ui.MakeButton(avatar, [bar] { bar->change_picture(2048); });
  return bar;
}

}  // namespace tinto
