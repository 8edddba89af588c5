// The game's world; see tinto_scene.h.
#include "content/screens/tinto_scene.h"

#include <system_error>

#include "content/screens/builder.h"
#include "content/screens/create_screen.h"
#include "content/screens/level_complete_popup_screen.h"
#include "content/screens/progression_screens.h"
#include "content/screens/tutorial_screen.h"
#include "menus/level_complete_popup.h"
#include "content/screens/return_paths.h"
#include "create/create_picture_controller.h"
#include "create/gallery_list.h"
#include "create/top_bar.h"
#include "game/game_controller.h"
#include "menus/screen.h"
#include "menus/selfie_back_button.h"
#include "menus/navigator.h"
#include "menus/screen_transition_controller.h"
#include "menus/ui_controller.h"
#include "popups/save_notice.h"
#include "popups/toast.h"
#include "model/catalog.h"
#include "model/texture_controller.h"
#include "platform/audio/audio_device.h"
#include "platform/core/log.h"
#include "platform/device/device_services.h"
#include "platform/loop/host.h"
#include "platform/scene/node.h"
#include "platform/store/files.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"
#include "popups/popup_controller.h"
#include "progression/reminders.h"
#include "progression/tutorial_overlay.h"
#include "services/start_up_animator.h"
#include "services/music_popup.h"
#include "services/sharing_controller.h"

namespace tinto {

namespace {

// A picture file opened by path is listed in a category of its own after the
// catalog's, so its progress is saved and restored like any other picture.
constexpr const char* kOpenedFilesCategory = "FILES";
constexpr uint64_t kMaxPictureFileBytes = 64ull * 1024 * 1024;

// Keeps what the scene made for the life of the world.
class SceneState : public Component {
  TINTO_COMPONENT(SceneState)
  std::shared_ptr<AudioPlayer> effects;
  // The catalog's tutorial line: the category holding the tutorial picture.
  std::optional<CategoryInfo> tutorialCategory;
};

bool IsFolder(const std::string& text) {
  std::error_code error;
  return std::filesystem::is_directory(text, error);
}

// Whether a catalog picture has this id.
bool CatalogHasId(const std::vector<CategoryInfo>& categories, const std::string& id) {
  for (const CategoryInfo& category : categories) {
    for (const std::string& text : category.pictureFiles) {
      if (PictureInformation(&text).Id() == id) return true;
    }
  }
  return false;
}

std::string NotAPictureFile(const std::string& path, const std::string& reason) {
  return "'" + path + "' is not a picture file: " + reason;
}

// The coloring screen's music, share and save buttons.
void ConnectServices(ScreenBuilder& ui, TintoScene& scene, GameController& gc) {
  SharingController* sharing = scene.services.sharing;
  ConnectSharing(ui, scene.levelComplete, *sharing);
  GameScreen& game = scene.game;
  MusicPopup* music = scene.services.musicPopup->GetComponent<MusicPopup>();
  game.musicButton->onClick.AddListener([music] { music->Open(); });
  RawImage* finished = game.imageWellDone;
  game.shareButton->onClick.AddListener([sharing, finished] { sharing->ShareAndroid(finished->texture); });
  // The completion view's save answers as the level-complete popup's does.
  LevelCompletePopup* popup = scene.levelComplete.popup;
  game.saveButton->onClick.AddListener([sharing, finished, popup] {
    NodeRef alive(popup->node());
    sharing->SaveImageToPhotos(finished->texture, [popup, alive](bool success) {
      if (alive.get()) popup->OnSaveToPhotosResponse(success);
    });
  });

  // "Save timelapse" on the completion view and on the level-complete
  // popup: the open picture's coloring as a GIF, into the gallery like Save.
  auto saveTimelapse = [sharing, &gc, popup] {
    NodeRef alive(popup->node());
    sharing->SaveTimelapseToPhotos(gc.State().ActivePictureInfo, [popup, alive](bool success) {
      if (alive.get()) popup->OnSaveToPhotosResponse(success);
    });
  };
  game.timelapseButton->onClick.AddListener(saveTimelapse);
  scene.levelComplete.timelapseButton->onClick.AddListener(saveTimelapse);

  // The completion view's share buttons fade in after the picture has shown itself.
  if (UIController* menus = scene.menus.menus) {
    menus->shareFade().SetView(game.wellDone);
    for (Button* button : {game.shareButton, game.saveButton, game.timelapseButton}) {
      menus->shareFade().AddShareButton(button->node());
    }
  }
  // The music popup's Done goes (back) to the coloring screen.
  if (Navigator* screens = scene.menus.navigator) {
    if (Node* done = scene.services.musicPopup->Find("done")) {
      done->GetComponent<Button>()->onClick.AddListener(
          [screens] { screens->SlideTo(ScreenTransitionController::GameScreenId); });
    }
  }
}

// The create screen beside the menus, the profile picture on the profile,
// and where a file dropped on the window goes: to the create screen as a
// picked photo, to the profile as its new picture.
void ConnectCreateScreen(ScreenBuilder& ui, Host& host, TintoScene& scene, GameController& gc) {
  MenuScreens& m = scene.menus;
  UIController* menus = m.menus;
  ScreenTransitionController* screens = m.screens;
  scene.create = BuildCreateScreen(ui, m.main);
  CreateScreen& create = scene.create;
  // Above the menu screens, below the bottom bar (hidden while it shows).
  if (Node* fade = m.main->Find("bottom_fade")) {
    create.screen->SetSiblingIndex(fade->GetSiblingIndex());
  }
  screens->screens.push_back(create.screen->GetComponent<Screen>());
  Navigator* nav = m.navigator;
  nav->AddScreenObject(create.screen);
  CreatePictureController* controller = create.controller;
  nav->camera.StartCapturing = [controller] { controller->StartCapturing(); };
  nav->camera.StopCapturing = [controller] { controller->StopCapturing(); };
  // The create screen stays under the coloring screen while it slides in;
  // the screen objects switch once it is there.
  controller->openPicture = [nav, &gc](PictureInformation& picture) {
    nav->SlideInPicture([&gc, &picture] { gc.StartLevel(picture); }, Navigator::FromTheCreateScreen);
  };

  TopBar* topBar = nullptr;
  if (Node* avatar = m.profile->Find("avatar")) {
    topBar = BuildProfilePicture(ui, avatar);
    std::function<void()> opened = menus->ProfileOpened();
    menus->SetProfileOpened([opened, topBar] {
      if (opened) opened();
      topBar->RefreshAvatar();
    });
  }
  // Where the desktop has no file chooser, the game lists the photos itself.
  if (host.device && host.device->gallery) {
    GalleryList* list = BuildGalleryList(ui, host.root());
    // The game's own photo list shows as a popup does.
    scene.levelComplete.popups->RegisterPanel("gallery_list", list->node());
    host.device->gallery->SetInAppPicker(
        [ref = NodeRef(list->node()), list](std::vector<std::string> images, PhotoGallery::PickCallback onPicked) {
          if (!ref.get()) {
            if (onPicked) onPicked(std::nullopt);
            return;
          }
          list->node()->SetAsLastSibling();
          list->Open(std::move(images), std::move(onPicked));
        });
  }
  host.input().AddDropListener(nullptr, [screens, controller, topBar](const std::string& path) {
    const std::string shown = screens->VisibleScreenId();
    if (shown == ScreenTransitionController::CreateScreenId) {
      controller->OnImagePicked(path);
    } else if (shown == ScreenTransitionController::ProfileScreenId && topBar) {
      topBar->UsePicture(path, 2048);
    } else {
      Log::Debug("a file dropped on the ", shown, " screen is not used: ", path);
    }
  });
}

// A photo the game was started with ("Open with" on an image): once the
// menus can be used (the start-up over, no popup over the bottom bar) the
// create tab is tapped, and the photo is picked there.
class OpenImageOnCreate : public Component {
  TINTO_COMPONENT(OpenImageOnCreate)

  std::string path;
  ScreenTransitionController* screens = nullptr;
  CreatePictureController* controller = nullptr;

 protected:
  void Update() override {
    Host* h = host();
    if (done_ || !h || !screens || !controller) return;
    if (screens->VisibleScreenId() == ScreenTransitionController::CreateScreenId) {
      done_ = true;
      controller->OnImagePicked(path);
      return;
    }
    Node* tab = h->world().Find("tab_create", /*includeInactive=*/false);
    Button* button = tab ? tab->GetComponent<Button>() : nullptr;
    if (!pressed_ && button && h->input().TapReaches(tab)) {
      pressed_ = true;
      h->TapAt(tab->rect.WorldRect().center());
    }
  }

 private:
  bool pressed_ = false;
  bool done_ = false;
};

// The desktop's back key (Alt+Left, Backspace) taps the back button the
// screen shows: not when a popup lies over it. Esc
// stays the device's back key, with its own rules.
void ConnectBackKey(Host& host) {
  static constexpr const char* kBackButtons[] = {"privacy_page_back", "terms_page_back", "settings_back",
                                                 "library_back",      "daily_back",      "create_back",
                                                 "gallery_cancel",    "back"};
  host.input().AddKeyListener(nullptr, [&host](const KeyEvent& key) {
    if (key.key != "Back") return;
    const std::vector<Button*> buttons = host.root()->GetComponentsInChildren<Button>(/*includeInactive=*/false);
    for (const char* name : kBackButtons) {
      for (Button* button : buttons) {
        if (button->node()->name == name && host.input().TapReaches(button->node())) {
          host.TapAt(button->node()->rect.WorldRect().center());
          return;
        }
      }
    }
  });
}

// The reminders, and where a launch from one goes.
void AddReminders(Node* controllers, UIController& menus, Navigator& navigator) {
  auto* reminders = controllers->AddComponent<Reminders>();
  UIController* ui = &menus;
  reminders->UpdateMyWorksPictureInfos = [ui] { ui->lists().UpdateMyWorksPictureInfos(); };
  reminders->GetProgressQuantity = [ui] { return ui->lists().GetProgressQuantity(); };
  reminders->SetupInProgressItemList = [ui] { ui->lists().SetupInProgressItemList(); };
  reminders->lastProgressedPicture = [ui]() -> PictureInformation* {
    const std::vector<PictureInformation*>& pictures = ui->lists().ProgressedPictures();
    return pictures.empty() ? nullptr : pictures.back();
  };
  reminders->StartLevel = [ui](PictureInformation& picture) { ui->StartLevel(picture); };
  reminders->releaseBringsPicture = [ui](const LocalDateTime& release) {
    return ui->dailyFeed().ReleaseBringsPicture(release);
  };
  Navigator* nav = &navigator;
  reminders->showDaily = [ui, nav] {
    nav->SlideTo(ScreenTransitionController::DailyScreenId);
    nav->Go(Place::Daily, [ui] { ui->dailyFeed().Setup(); });
  };
}

}  // namespace

PictureInformation* FindPicture(GameController& controller, const std::string& id) {
  for (PictureInformation* picture : controller.State().PictureInfos) {
    if (picture->Id() == id) return picture;
  }
  for (PictureInformation* picture : controller.State().PlayedPictureInfos) {
    if (picture->Id() == id) return picture;
  }
  return nullptr;
}

TintoScene BuildTintoScene(Host& host, const SceneOptions& options) {
  TintoScene scene;
  Node* root = host.root();
  SceneState* state = root->AddComponent<SceneState>();

  Catalog catalog = LoadCatalog(CatalogPathIn(options.contentDir));
  if (!catalog.ok) Log::Error("no picture catalog under ", options.contentDir.string());
  GameController::Setup setup;
  setup.categoryInfos = std::move(catalog.categories);
  setup.dataFolder = options.dataFolder;
  setup.firstDailyDate = catalog.dailyStart.value_or(kDefaultFirstDailyDate);
  state->tutorialCategory = std::move(catalog.tutorial);

  // A path opens that file and nothing else: a file whose id is a catalog
  // picture's would otherwise show the catalog picture, and its progress
  // would land in that picture's record.
  std::string openId = options.openPicture;
  bool openByPath = false;
  if (IsFolder(options.openPicture)) {
    scene.openError = NotAPictureFile(options.openPicture, "it is a folder");
  } else if (!options.openPicture.empty() && PathExists(options.openPicture)) {
    // Anything with that name (a file, a pipe, a device) is opened as a
    // path, never looked up as an id.
    openByPath = true;
    const FileData file = ReadWholeFile(options.openPicture, kMaxPictureFileBytes);
    if (!file.ok) {
      scene.openError = NotAPictureFile(options.openPicture, file.error);
    } else if (openId = PictureInformation(&file.bytes).Id();
               !openId.empty() && CatalogHasId(setup.categoryInfos, openId)) {
      scene.openError = NotAPictureFile(
          options.openPicture, "its id '" + openId + "' belongs to a picture of the catalog");
    } else {
      CategoryInfo files;
      files.displayName = kOpenedFilesCategory;
      files.pictureFiles.push_back(file.bytes);
      setup.categoryInfos.push_back(std::move(files));
    }
  }

  Node* controllers = root->CreateChild("controllers");
  controllers->AddComponent<TextureController>();
  GameController* gc = controllers->AddComponent<GameController>(std::move(setup));
  scene.gameController = gc;
  if (options.audio) {
    state->effects = options.audio->CreatePlayer("effects");
    scene.effects = state->effects.get();
    gc->screenReferences().effectsVoice = scene.effects;
  }

  ScreenBuilder ui(host, options.contentDir.string());
  Node* gamePanel = ui.Fill(root, "GameScreen");
  scene.game = BuildGameScreen(ui, gamePanel, *gc);
  scene.levelComplete = BuildLevelCompletePopup(ui, root, *gc, *scene.game.completion);
  PopupController& popups = *scene.levelComplete.popups;
  scene.menus = BuildMenus(ui, root, *gc, gamePanel, scene.game.backButton, popups);
  UIController* menus = scene.menus.menus;
  scene.game.pictureMenuButton->onClick.AddListener([menus] { menus->OpenPictureChoice(); });
  ConnectCreateScreen(ui, host, scene, *gc);
  scene.progression = BuildProgression(ui, root, controllers, *gc, scene.game);
  ConnectAchievementsList(ui, scene.progression, scene.menus.achievementsList,
                          scene.menus.profileBadge, scene.menus.achievementsBadge,
                          scene.menus.achievementsCount);
  // The tutorial's overlays go above every screen and popup built so far;
  // the services' panels (start-up, music, toast) come above them.
  const CategoryInfo* tutorialCategory = state->tutorialCategory ? &*state->tutorialCategory : nullptr;
  scene.tutorial = BuildTutorial(ui, root, controllers, *gc, tutorialCategory, scene.game, scene.menus,
                                 scene.progression, scene.levelComplete, popups);
  AddReminders(controllers, *menus, *scene.menus.navigator);
  scene.services = BuildServicesScreens(
      ui, root, popups.node(), popups,
      {options.dataFolder, scene.effects, options.startUp, scene.game.screen});
  ConnectServices(ui, scene, *gc);
  // The start panel hides the whole game: the tutorial's hands beneath it
  // (the first run starts under the agreement) wait until it is gone.
  if (scene.services.startPanel && scene.tutorial.layer) {
    for (TutorialHand* hand : scene.tutorial.layer->GetComponentsInChildren<TutorialHand>(true)) {
      hand->coveredBy = scene.services.startPanel;
    }
  }
  // The rows are filled by the time the start panel uncovers them.
  if (scene.services.start) scene.services.start->onFinished = [menus] { menus->lists().FillRowsNow(); };
  scene.menuPopups = BuildMenuPopups(ui, popups, *menus, scene.levelComplete);
  // Panels that show as popups without being ones: a script's "expect
  // popup" sees them too.
  popups.RegisterPanel("daily_bonus_popup", scene.progression.bonusPopup);
  for (Node* prize : scene.progression.prizePopups) {
    if (prize) popups.RegisterPanel(prize->name, prize);
  }
  popups.RegisterPanel("music_popup", scene.services.musicPopup);
  if (Node* agreement = scene.services.startPanel ? scene.services.startPanel->Find("agreement") : nullptr) {
    popups.RegisterPanel("agreement", agreement);
  }
  ConnectReturnPaths(scene);
  ConnectBackKey(host);
  ConnectDoubleControl(ui, scene.progression);
  // A failed save is told through the toast, once per streak of failures.
  SaveNotice* notice = scene.services.toast->node()->AddComponent<SaveNotice>();
  notice->toast = scene.services.toast;
  scene.saveNotice = notice;
  // The toast may go before the controller's last save, at the world's end.
  gc->State().onSaveResult = [ref = NodeRef(notice->node()), notice, gc](bool saved) {
    if (ref.get()) notice->Report(saved, gc->State().lastSaveFoundDiskFull());
  };
  // Where the saves are copied into a storage of their own (a browser's
  // database), a copy that fails is a save that failed.
  if (host.device && host.device->storage) {
    host.device->storage->SetListener([ref = NodeRef(notice->node()), notice](bool written, bool full) {
      if (ref.get()) notice->ReportStorage(written, full);
    });
  }
  // A saved game that could not be read is kept aside, and the player told
  // the game starts afresh rather than finding the progress gone unexplained.
  if (!gc->State().unreadableSaveAside().empty()) {
    const std::string text = "Your saved game couldn't be read; a copy is kept in the data folder";
    Log::Info("notice: ", text);
    scene.services.toast->Show(text);
  }
  if (Node* dailyHeader = scene.menus.daily.screen ? scene.menus.daily.screen->Find("header") : nullptr) {
    BuildBonusButton(ui, dailyHeader, scene.progression);
  }

  PictureInformation* picture = nullptr;
  if (!scene.openError.empty()) {
    // Nothing to look up: the path named something that is no picture file.
  } else if (openByPath) {
    // The file's own picture, whatever its id says.
    picture = gc->State().CategoryInfos().back().PictureInfos.front();
    if (!picture->LoadPictureFile()) {
      scene.openError = NotAPictureFile(options.openPicture, picture->invalidReason);
      picture = nullptr;
    }
  } else if (!openId.empty()) {
    picture = FindPicture(*gc, openId);
    if (!picture) {
      scene.openError = "no picture '" + openId + "' in the catalog";
    } else if (!picture->LoadPictureFile()) {
      scene.openError = "picture '" + openId + "' cannot be read: " + picture->invalidReason;
      picture = nullptr;
    }
  }
  if (!options.openImage.empty()) {
    OpenImageOnCreate* open = controllers->AddComponent<OpenImageOnCreate>();
    open->path = options.openImage;
    open->screens = scene.menus.screens;
    open->controller = scene.create.controller;
  }
  if (picture) {
    // The screens come up at the first frame; the picture opens now.
    gc->StartLevel(*picture);
    scene.menus.navigator->openedOnStart = true;
    scene.opened = true;
  } else if (!scene.openError.empty()) {
    Log::Error(scene.openError);
  }
  return scene;
}

}  // namespace tinto
