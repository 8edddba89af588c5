// The completion view's share buttons: clear for three seconds, then fading
// in by 0.02 a tick; the more-pictures button a second later; all over again
// when the view comes back.
#include <gtest/gtest.h>

#include "menus/share_buttons_fade.h"
#include "menus/ui_controller.h"
#include "platform/scene/node.h"
#include "platform/testing/test_host.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace tinto {
namespace {

TEST(ShareButtonsFade, ClearForThreeSecondsThenFadingInAndAgainWhenTheViewReturns) {
  TestHost t;
  Node* view = t.root()->CreateChild("well_done");
  view->SetActive(false);
  auto* ui = t.root()->CreateChild("ui")->AddComponent<UIController>();
  Node* share = view->CreateChild("share");
  Image* pill = share->AddComponent<Image>();
  pill->color = Color::RGBA8(94, 113, 242);
  Text* label = share->CreateChild("label")->AddComponent<Text>();
  label->color = Color::RGBA8(40, 40, 60);
  Image* more = view->CreateChild("more")->AddComponent<Image>();
  ui->shareFade().SetView(view);
  ui->shareFade().AddShareButton(share);
  ui->shareFade().SetMorePicturesButton(more);
  t.Frames(1);

  view->SetActive(true);
  t.Step(2.9);
  EXPECT_EQ(pill->color.a, 0.0f);
  EXPECT_EQ(label->color.a, 0.0f);
  // Its own color stays; only the alpha moves.
  EXPECT_NEAR(pill->color.b, 242.0f / 255.0f, 1e-4f);
  t.Step(0.6);  // about 0.5 s of 0.02 per tick past the 3 s
  EXPECT_NEAR(pill->color.a, 0.5f, 0.05f);
  EXPECT_EQ(label->color.a, pill->color.a);
  EXPECT_EQ(more->color.a, 0.0f);
  t.Step(1.0);
  EXPECT_NEAR(more->color.a, 0.5f, 0.05f);
  t.Step(2.0);
  EXPECT_EQ(pill->color.a, 1.0f);

  view->SetActive(false);
  t.Frames(2);
  view->SetActive(true);
  t.Step(0.5);
  EXPECT_EQ(pill->color.a, 0.0f);
  EXPECT_EQ(more->color.a, 0.0f);
}

}  // namespace
}  // namespace tinto
