// The menus' popups on the whole game's world: the permission popup's
// message and its way back by the place flags (staying open with none),
// the level-complete popup's stars, and the choice popup of a finished
// picture, whose delete asks once more.
#include <gtest/gtest.h>

#include <functional>

#include "menus/level_complete_popup.h"
#include "menus/permissions_popup.h"
#include "menus/picture_choice_popup.h"
#include "platform/ui/frame_animation.h"
#include "popups/popup_animator.h"
#include "tests/menus/scene_fixture.h"

namespace tinto {
namespace {

PermissionsPopup* Permissions(SceneWorld& w, const char* id) {
  return static_cast<PermissionsPopup*>(w.popups->GetPopupById(id));
}

TEST(PermissionsPopup, NamesThePermissionAndReturnsByTheFirstPlaceFlagOrStaysOpen) {
  EXPECT_EQ(PermissionsPopup::Message("Camera"),
            "The required permission has not been granted to this application.\n\nPlease open "
            "your device settings and give this application the required Camera permission. "
            "Thank you!");
  struct Row {
    const char* name;
    Place place;
    const char* screenObject;  // the screen object switched on, "" for none
    const char* tab;
    bool closes;
  };
  const Row rows[] = {
      {"categories", Place::Categories, "CategoriesScreen", "library", true},
      {"profile", Place::Profile, "ProfileScreen", "profile", true},
      {"settings", Place::Settings, "SettingsScreen", "profile", true},
      {"daily", Place::Daily, "DailyScreen", "library", true},
      {"library", Place::Library, "LibraryScreen", "library", true},
      {"no place: an open picture", Place::Picture, "", "library", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SceneWorld w;
    w.nav->Go(row.place);
    // So the row shows a change.
    w.nav->LightTab(std::string(row.tab) == "library" ? 2 : 0);
    w.popups->Show("permissions_popup_storage", {std::string("Storage")});
    PermissionsPopup* popup = Permissions(w, "permissions_popup_storage");
    EXPECT_NE(popup->messageText->text.find("required Storage permission"), std::string::npos);
    popup->Hide(false);
    w.Settle();
    EXPECT_EQ(popup->IsOpen(), !row.closes);
    if (*row.screenObject) {
      EXPECT_TRUE(w.t.host.world().Find(row.screenObject)->activeSelf());
    }
    if (row.closes) {
      EXPECT_EQ(w.LitTab(), row.tab);
    }
    // Its close control closes it wherever the player is.
    popup->HideNoPermissions(true);
    w.Settle();
    EXPECT_FALSE(popup->IsOpen());
  }
}

TEST(PermissionsPopup, OkOverAnOpenPictureOnlyCloses) {
  SceneWorld w;
  w.gc->StartLevel(*w.Picture("food_a"));
  w.popups->Show("permissions_popup", {std::string("Storage")});
  w.Settle();
  w.Tap("permissions_popup/ok");
  EXPECT_EQ(w.Popups(), "none");
  EXPECT_EQ(w.Flags(), "isSound");
}

TEST(PopupAnimator, StarsLightUpTwoByTwoAndStartOverWhenThePopupOpensAgain) {
  SceneWorld w;
  PopupAnimator* stars = w.scene.levelComplete.popup->node()->GetComponent<PopupAnimator>();
  ASSERT_NE(stars, nullptr);
  auto lit = [&] {
    std::string on;
    const FrameAnimation* all[] = {stars->star1, stars->star2, stars->star3, stars->star4,
                                   stars->star5, stars->star6, stars->star7, stars->star8};
    for (size_t i = 0; i < 8; ++i) {
      if (all[i]->node()->activeInHierarchy()) on += std::to_string(i + 1);
    }
    return on;
  };
  w.popups->Show("level_complete_popup", {});
  w.t.Frames(1);
  EXPECT_TRUE(stars->restart);
  EXPECT_EQ(lit(), "17");
  w.t.Step(0.55);
  EXPECT_EQ(lit(), "1257");
  w.t.Step(0.9);
  EXPECT_EQ(lit(), "124578");
  w.t.Step(1.2);
  EXPECT_EQ(lit(), "12345678");
  // The stars twinkle and turn.
  const float turn = stars->star1->node()->localRotation;
  w.t.Frames(3);
  EXPECT_NE(stars->star1->node()->localRotation, turn);

  w.scene.levelComplete.popup->Hide(false);
  w.Settle();
  w.popups->Show("level_complete_popup", {});
  w.t.Frames(1);
  EXPECT_EQ(lit(), "17");
}

TEST(PictureChoicePopup, DeleteAndRestartAskOnceMoreAndKeepGoesBackToTheChoices) {
  SceneWorld w;
  // Finished in an earlier game: a completed item in its row.
  PictureInformation& picture = *w.Picture("food_a");
  picture.SetCompleted(true);
  w.menus->lists().UpdateRow(1, true);
  w.Settle();
  w.Tap("row_1_tiles/food_a");
  ASSERT_EQ(w.Popups(), "LevelCompletePopup");
  for (const char* choice : {"choice_restart", "choice_delete"}) {
    w.Tap(std::string("picture_choice_popup/") + choice);
    // Nothing is erased yet: the question shows instead of the choices.
    EXPECT_TRUE(picture.Completed()) << choice;
    EXPECT_EQ(w.Find("picture_choice_popup/choice_restart"), nullptr) << choice;
    EXPECT_NE(w.Find("picture_choice_popup/confirm/question"), nullptr) << choice;
    w.Tap("picture_choice_popup/confirm_keep");
    EXPECT_NE(w.Find("picture_choice_popup/choice_restart"), nullptr) << choice;
    EXPECT_EQ(w.Popups(), "LevelCompletePopup") << choice;
  }
  w.Tap("picture_choice_popup/choice_delete");
  w.Tap("picture_choice_popup/confirm_yes");
  EXPECT_EQ(w.Popups(), "none");
  EXPECT_FALSE(picture.Completed());
  EXPECT_EQ(w.Screen(), "categories");
}

}  // namespace
}  // namespace tinto
