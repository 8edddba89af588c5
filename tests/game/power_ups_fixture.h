// A small coloring screen for the power-up and completion tests: a game
// controller with pictures drawn from text grids, the picture area with its
// scroll area, the magnifier's frame, the three power-up buttons, the
// completion view, the level-complete popup in the popup registry, a
// recording audio device and fake device services.
//
// Grids are written as they look, top row first; '1'..'9' are palette
// colors 1..9 (indices 0..8) and '.' is a blank cell.
#pragma once

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/coloring_theme.h"
#include "game/confetti.h"
#include "game/game_controller.h"
#include "game/picture_completion.h"
#include "game/picture_scroll_area.h"
#include "game/power_up_button.h"
#include "menus/level_complete_popup.h"
#include "model/pref_keys.h"
#include "model/texture_controller.h"
#include "platform/audio/virtual_audio_device.h"
#include "platform/scene/node.h"
#include "platform/testing/fake_device_services.h"
#include "platform/testing/test_host.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"
#include "popups/popup_controller.h"
#include "tests/support/game_world.h"

namespace tinto::testing_support {

// Each row must be as long as the first, because PictureText takes the width from that one and
// indexes the others up to it.
struct GridPicture {
  std::string id;
  std::vector<std::string> rowsTopFirst;
};

// Nine clearly different colors, none of them gray.
inline Color PaletteColor(int index) {
  static const Color kColors[] = {
      Color::RGBA8(220, 40, 40),  Color::RGBA8(40, 160, 60),  Color::RGBA8(40, 80, 220),
      Color::RGBA8(240, 200, 20), Color::RGBA8(200, 40, 200), Color::RGBA8(20, 200, 200),
      Color::RGBA8(240, 120, 20), Color::RGBA8(120, 60, 20),  Color::RGBA8(150, 240, 120)};
  // Indices from 9 on start again at the first color; a negative index is not allowed.
  return kColors[index % 9];
}

// Writes the text that PictureInformation loads: a header with the id, the size, the cell rows
// from the bottom up, then one line per palette color. The rows "12" over "1." come out as "0,-1"
// and then "0,1", followed by two colors.
inline std::string PictureText(const GridPicture& picture) {
  const int height = int(picture.rowsTopFirst.size());
  const int width = height ? int(picture.rowsTopFirst[0].size()) : 0;
  // Starts at 1, so a grid of blanks still gets one palette line. The highest digit sets the
  // count, not the number of different digits: a grid of only '3' needs three lines for index 2 to
  // exist.
  int colors = 1;
  for (const std::string& row : picture.rowsTopFirst) {
    for (char c : row) {
      if (c != '.') colors = std::max(colors, c - '0');
    }
  }
  std::string text = "1\n" + picture.id + "\nFalse,0\nFalse,0\n" + std::to_string(width) + "," +
                     std::to_string(height) + "\n";
  for (int y = 0; y < height; ++y) {
    // y counts from the bottom while the grid is written top first; with height 3, y = 0 reads row
    // 2.
    const std::string& row = picture.rowsTopFirst[size_t(height - 1 - y)];
    for (int x = 0; x < width; ++x) {
      if (x) text += ",";
      text += row[size_t(x)] == '.' ? "-1" : std::to_string(row[size_t(x)] - '1');
    }
    text += "\n";
  }
  for (int i = 0; i < colors; ++i) {
    const Color c = PaletteColor(i);
    text += std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "\n";
  }
  return text;
}

// A grid of one color, width x height.
inline GridPicture Solid(std::string id, int width, int height, char color = '1') {
  // Width and height must not be negative, since the casts would turn them into huge sizes.
  return {std::move(id), std::vector<std::string>(size_t(height), std::string(size_t(width), color))};
}

// The samples are all zero; tests tell clips apart by name, which is what Played() lists.
inline AudioClipPtr Clip(const std::string& name) {
  return std::make_shared<AudioClip>(name, 1, std::vector<float>(4410, 0.0f));
}

// The constructor builds the scene and wires it to the controller. A test then calls Open() before
// anything that needs an active picture, acts through `gc` or TapCell(), and reads the outcome
// from the public members, ColoredCells() and Played().
class ColoringScreen {
 public:
  static constexpr Vec2 kAreaSize{1000.0f, 1000.0f};

  explicit ColoringScreen(std::vector<GridPicture> pictures, int countDonePictures = 0) {
    // The preferences go in before the controller exists, so they are already there for its setup.
    t.prefs().SetInt(PrefKeys::FirstLaunch, 10);
    t.prefs().SetInt(PrefKeys::SoundEffects, 2);
    // Zero leaves the key unset rather than stored as 0.
    if (countDonePictures) t.prefs().SetInt(PrefKeys::CountDonePictures, countDonePictures);
    services = fakes.services();
    // The host is given a pointer, so `services` is a member and not a local that would be gone
    // after the constructor.
    t.UseDevice(&services);
    effects = audio.CreatePlayer("effects");

    std::vector<std::string> files;
    for (const GridPicture& picture : pictures) files.push_back(PictureText(picture));
    gc = AddGameController(t, {TestCategory(std::move(files))});
    // The controller gets a bare pointer; `effects` keeps the ownership.
    gc->screenReferences().effectsVoice = effects.get();
    gc->screenReferences().ClickOnPaint = Clip("paint");
    gc->powerUps().SetSounds(Clip("bomb"), Clip("wand"), Clip("zoom"));

    Node* areaNode = t.root()->CreateChild("picture_area");
    areaNode->rect.Place({0.5f, 0.5f}, {0.0f, 0.0f}, kAreaSize);
    Node* content = areaNode->CreateChild("content");
    content->rect.Place({0.5f, 0.5f}, {0.0f, 0.0f}, kAreaSize);
    area = areaNode->AddComponent<PictureScrollArea>();
    area->content = content;
    gc->screenReferences().pictureScrollArea = area;
    gc->screenReferences().pictureContainer = content->CreateChild("picture_container");
    gc->screenReferences().pictureContainer->rect.Stretch();

    // Beside the picture area, so taps on the picture reach it.
    Node* menu = t.root()->CreateChild("top_menu");
    menu->rect.Place({0.5f, 1.0f}, {0.0f, -80.0f}, {1080.0f, 160.0f});
    theme = gc->node()->AddComponent<ColoringTheme>();
    gc->SetTheme(theme);
    theme->refs.upButton = menu->CreateChild("back")->AddComponent<Image>();
    theme->refs.themeButton = menu->CreateChild("theme")->AddComponent<Image>();
    theme->refs.musicButton = menu->CreateChild("music")->AddComponent<Image>();
    gc->screenReferences().progress = menu->CreateChild("progress");
    gc->screenReferences().completed = menu->CreateChild("completed");
    gc->screenReferences().completed->SetActive(false);
    gc->screenReferences().completed_dark = menu->CreateChild("completed_dark");
    gc->screenReferences().completed_dark->SetActive(false);

    glass = t.root()->CreateChild("magnifying_glass");
    glass->SetActive(false);
    // Only the frame is given. Tests switch `glass` on and off to stand for the magnifier showing
    // and hiding.
    gc->numbers().SetMagnifier(glass, nullptr, nullptr, nullptr, nullptr);

    Node* row = t.root()->CreateChild("power_ups");
    row->rect.Place({0.5f, 0.0f}, {0.0f, 150.0f}, {1080.0f, 300.0f});
    bomb = Button(row, "bomb");
    wand = Button(row, "wand");
    zoom = Button(row, "zoom");
    gc->powerUps().SetButtons(bomb, wand, zoom);

    BuildCompletionView();
    // `completion` is null until BuildCompletionView() has run.
    completion->refs.WellDone = Clip("well_done");
    // The two setup calls come last, after the references, buttons and views have been handed
    // over.
    gc->SetupColoringScreen();
    gc->SetupPowerUps();
  }

  // Throws for an unknown id, so a typo ends the test with a message. The result is the
  // controller's own picture, not a copy.
  PictureInformation& Picture(const std::string& id) {
    for (PictureInformation* picture : gc->State().PictureInfos) {
      if (picture->Id() == id) return *picture;
    }
    throw std::runtime_error("no picture " + id);
  }

  // Opens the picture and lets the area fit it (at the end of the frame).
  PictureInformation& Open(const std::string& id) {
    PictureInformation& picture = Picture(id);
    gc->StartLevel(picture);
    // Cell positions depend on the zoom, so taps are aimed only after the fit has happened.
    t.Frames(2);
    return picture;
  }

  // The screen position of the center of cell (x, y) at the current zoom.
  Vec2 CellCenter(int x, int y) { return gc->CellCenter(x, y); }

  // The position is worked out on each call, so a tap still finds its cell after the zoom has
  // moved the picture.
  void TapCell(int x, int y) { t.Tap(CellCenter(x, y)); }

  // Cells of the open picture colored so far (blank cells do not count).
  int ColoredCells() {
    // Needs an active picture, so Open() must come first.
    PictureInformation& picture = *gc->State().ActivePictureInfo;
    int n = 0;
    for (int y = 0; y < picture.YCells(); ++y) {
      for (int x = 0; x < picture.XCells(); ++x) {
        // -1 means blank among the color numbers but colored in the progress grid, so both are
        // checked; a cell that passes adds 1.
        n += picture.ColorNumbers()[size_t(y)][size_t(x)] != -1 &&
             picture.Progress()[size_t(y)][size_t(x)] == -1;
      }
    }
    return n;
  }

  // The name has to match the one given to CreatePlayer in the constructor.
  std::vector<std::string> Played() const { return audio.PlayedClips("effects"); }

  // Declaration order matters here: members are destroyed in reverse, so `t` goes before the
  // player, the services, the fakes and the audio device that its scene uses, and the player goes
  // before its device.
  RecordingAudioDevice audio;
  FakeDeviceServices fakes;
  DeviceServices services;
  std::unique_ptr<AudioPlayer> effects;
  TestHost t;

  // Bare pointers, set while the constructor runs and not freed by this class.
  GameController* gc = nullptr;
  PictureCompletion* completion = nullptr;
  ColoringTheme* theme = nullptr;
  PictureScrollArea* area = nullptr;
  Node* glass = nullptr;
  PowerUpButton* bomb = nullptr;
  PowerUpButton* wand = nullptr;
  PowerUpButton* zoom = nullptr;
  PopupController* popups = nullptr;
  LevelCompletePopup* levelComplete = nullptr;

 private:
  PowerUpButton* Button(Node* row, const char* name) {
    Node* node = row->CreateChild(name);
    auto* button = node->AddComponent<PowerUpButton>();
    button->image = node->AddComponent<Image>();
    button->normalImage = MakeSprite(MakeTexture(2, 2, Color::White()));
    button->selectedImage = MakeSprite(MakeTexture(2, 2, Color::Black()));
    button->costText = node->CreateChild("cost")->AddComponent<Text>();
    button->quantity = node->CreateChild("quantity")->AddComponent<Text>();
    button->quantityBadge = node->CreateChild("badge");
    // The badge starts as a square, which gives tests a base width to compare with when a longer
    // number widens it.
    button->quantityBadge->rect.sizeDelta = {button->badgeHeight, button->badgeHeight};
    return button;
  }

  void BuildCompletionView() {
    completion = gc->node()->AddComponent<PictureCompletion>(*gc);
    gc->SetCompletion(completion);
    // A reference, so the assignments below fill the component itself.
    PictureCompletion::References& refs = completion->refs;
    Node* view = t.root()->CreateChild("well_done");
    refs.wellDone = view;
    refs.ImageWellDone = view->CreateChild("image_well_done")->AddComponent<RawImage>();
    refs.RandomText = view->CreateChild("random_text")->AddComponent<Text>();
    refs.ProgressText = view->CreateChild("progres_text")->AddComponent<Text>();
    refs.ProfileText = view->CreateChild("profile_text")->AddComponent<Text>();
    refs.wellDoneSecretBadge = view->CreateChild("secret_well_done");
    view->SetActive(false);

    Node* confetti = t.root()->CreateChild("confetti");
    confetti->AddComponent<Confetti>()->pieceCount = 12;
    confetti->SetActive(false);
    refs.confettiTemplate = confetti;
    refs.levelCompletePopup = t.root()->CreateChild("confetti_layer");

    popups = t.root()->CreateChild("popups")->AddComponent<PopupController>();
    Node* panel = t.root()->CreateChild("level_complete_popup");
    levelComplete = panel->AddComponent<LevelCompletePopup>();
    levelComplete->background = panel->CreateChild("backdrop")->AddComponent<Image>();
    levelComplete->uiContainer = panel->CreateChild("content");
    levelComplete->completedImage = levelComplete->uiContainer->AddComponent<RawImage>();
    // The completion view and the popup share this one image component.
    refs.imageForSharing = levelComplete->completedImage;
    panel->SetActive(false);
    // The popup is registered under this name while its panel is still inactive.
    popups->popupInfos.push_back({"level_complete_popup", levelComplete});
  }
};

}  // namespace tinto::testing_support
