// Pointer routing through the real widgets: taps and drags, topmost hits,
// bubbling to handlers, clipping, blocking, cancels, touches and keys.
#include "platform/loop/input_router.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/test_host.h"
#include "platform/ui/alpha_group.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/mask.h"
#include "platform/ui/scroll_view.h"

namespace tinto {
namespace {

// Logs every pointer event it gets.
struct Recorder : Component,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler {
  TINTO_COMPONENT(Recorder)
  std::vector<std::string> log;
  std::vector<int> ids;
  void OnPointerDown(const PointerEvent& e) override { Add("down", e); }
  void OnPointerUp(const PointerEvent& e) override { Add(e.cancelled ? "up(cancelled)" : "up", e); }
  void OnPointerClick(const PointerEvent& e) override { Add("click", e); }
  void OnBeginDrag(const PointerEvent& e) override { Add("begin", e); }
  // Consecutive drags fold into one word, in log and ids alike, so the expected strings don't
  // depend on how many move events a gesture produces.
  void OnDrag(const PointerEvent& e) override {
    if (log.empty() || log.back() != "drag") Add("drag", e);
  }
  void OnEndDrag(const PointerEvent& e) override { Add("end", e); }
  std::string Joined() const {
    std::string s;
    for (const auto& e : log) s += (s.empty() ? "" : " ") + e;
    return s;
  }

 private:
  void Add(const char* what, const PointerEvent& e) {
    log.push_back(what);
    ids.push_back(e.pointerId);
  }
};

// Both anchors sit on the parent's lower-left corner, so anchoredPosition is measured from there
// and sizeDelta is the full size. Under a 300 x 300 parent, {150, 150} is therefore the middle.
// The center is right only while the node keeps a middle pivot.
Node* Box(Node* parent, const char* name, Vec2 center, Vec2 size) {
  Node* n = parent->CreateChild(name);
  n->rect.anchorMin = n->rect.anchorMax = {0, 0};
  n->rect.anchoredPosition = center;
  n->rect.sizeDelta = size;
  return n;
}

// A press that travels 9 units still clicks and one that travels 11 becomes a drag, so the
// threshold lies between. Up is reported before end, and a drag leaves no click.
TEST(InputRouting, TapClicksAndADragDoesNot) {
  struct Case {
    const char* name;
    Vec2 moveTo;
    const char* expected;
  } const cases[] = {
      {"still", {500, 500}, "down up click"},
      {"moved below the threshold", {509, 500}, "down up click"},
      {"moved past the threshold", {511, 500}, "down begin drag up end"},
      {"dragged off and back", {500, 500}, "down begin drag up end"},
  };
  for (const Case& c : cases) {
    TestHost t;
    auto* r = Box(t.root(), "r", {500, 500}, {200, 200})->AddComponent<Recorder>();
    t.Press({500, 500});
    // The case is picked by its name, so renaming it in the table would silently drop this step.
    // 560 is still inside the node, which spans 400 to 600: the 60 units of travel cost the click,
    // and returning to the start doesn't bring it back.
    if (std::string(c.name) == "dragged off and back") t.Move({560, 500});
    t.Move(c.moveTo);
    t.Release(c.moveTo);
    EXPECT_EQ(r->Joined(), c.expected) << c.name;
  }
}

TEST(InputRouting, ReleaseOutsideThePressedNodeDoesNotClick) {
  TestHost t;
  auto* a = Box(t.root(), "a", {200, 200}, {100, 100})->AddComponent<Button>();
  int clicks = 0;
  a->onClick.AddListener([&] { ++clicks; });
  t.host.PointerDown(0, {200, 200});
  t.Frames(1);
  t.host.PointerUp(0, {800, 800});  // no movement events: a jump on release
  t.Frames(1);
  EXPECT_EQ(clicks, 0);
  t.Tap({200, 200});
  EXPECT_EQ(clicks, 1);
}

// Later siblings lie on top. The three siblings added last cover the whole area, so each would win
// the hit if its switch were ignored.
TEST(InputRouting, TheTopmostNodeThatTakesPointersIsHit) {
  TestHost t;
  Node* below = Box(t.root(), "below", {500, 500}, {300, 300});
  below->AddComponent<Image>();
  Node* above = Box(t.root(), "above", {500, 500}, {100, 100});
  above->AddComponent<Image>();
  Node* decoration = Box(t.root(), "decoration", {500, 500}, {300, 300});
  decoration->AddComponent<Image>()->raycastTarget = false;
  Node* hidden = Box(t.root(), "hidden", {500, 500}, {300, 300});
  hidden->AddComponent<Image>();
  hidden->SetActive(false);
  Node* disabled = Box(t.root(), "disabled", {500, 500}, {300, 300});
  disabled->AddComponent<Image>()->SetEnabled(false);

  EXPECT_EQ(t.host.input().Raycast({500, 500}), above);
  // Above spans 450 to 550 and below 350 to 650, so of the nodes that count only below holds this
  // point.
  EXPECT_EQ(t.host.input().Raycast({400, 400}), below);
  EXPECT_EQ(t.host.input().Raycast({10, 10}), nullptr);
  // A later sibling covers an earlier one's children too.
  Node* child = Box(below, "child", {150, 150}, {10, 10});
  child->AddComponent<Image>();
  EXPECT_EQ(t.host.input().Raycast(child->rect.WorldRect().center()), above);
}

TEST(InputRouting, EventsBubbleToTheNearestHandler) {
  TestHost t;
  Node* card = Box(t.root(), "card", {500, 500}, {300, 300});
  auto* r = card->AddComponent<Recorder>();
  Node* icon = Box(card, "icon", {150, 150}, {50, 50});
  icon->AddComponent<Image>();  // takes the hit, has no handler
  t.Tap(TestHost::CenterOf(icon));
  EXPECT_EQ(r->Joined(), "down up click");
}

TEST(InputRouting, ADragOnAButtonInsideAScrollViewScrolls) {
  TestHost t;
  Node* view = Box(t.root(), "view", {540, 960}, {600, 600});
  view->AddComponent<Image>();
  auto* scroll = view->AddComponent<ScrollView>();
  scroll->horizontal = false;
  scroll->movementType = ScrollView::MovementType::Unrestricted;
  Node* content = view->CreateChild("content");
  content->rect.sizeDelta = {600, 2000};
  scroll->content = content;
  Node* item = content->CreateChild("item");
  item->rect.sizeDelta = {200, 100};
  item->AddComponent<Image>();
  auto* button = item->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });

  t.Tap(TestHost::CenterOf(item));
  EXPECT_EQ(clicks, 1);

  const Vec2 from = TestHost::CenterOf(item);
  t.Press(from);
  EXPECT_TRUE(button->pressed());
  // 40 units is well past the drag threshold. The list moves by all 40, so the travel used up in
  // reaching the threshold isn't subtracted.
  t.Move(from + Vec2{0, 40});
  EXPECT_FALSE(button->pressed());  // the scroll view took the press over
  EXPECT_NEAR(content->rect.anchoredPosition.y, 40, 1e-3);
  t.Release(from + Vec2{0, 40});
  // The item moved with the finger, so the release is still over the button and would count as a
  // click had the button kept the press.
  EXPECT_EQ(clicks, 1);
}

TEST(InputRouting, MasksClipAndAlphaGroupsBlockHits) {
  TestHost t;
  Node* clip = Box(t.root(), "clip", {500, 500}, {100, 100});
  clip->AddComponent<Mask>();
  // Wide reaches from 300 to 700 but its clip only from 450 to 550: 500 hits, and 620 is cut off
  // though it lies within wide.
  Node* wide = Box(clip, "wide", {50, 50}, {400, 400});
  wide->AddComponent<Image>();
  EXPECT_EQ(t.host.input().Raycast({500, 500}), wide);
  EXPECT_EQ(t.host.input().Raycast({620, 500}), nullptr);

  Node* panel = Box(t.root(), "panel", {900, 900}, {100, 100});
  panel->AddComponent<Image>();
  auto* group = panel->AddComponent<AlphaGroup>();
  // The flag also lets hits through the node that carries the group. It goes back on below because
  // the later taps need the panel to be hit.
  group->blocksRaycasts = false;
  EXPECT_EQ(t.host.input().Raycast({900, 900}), nullptr);
  group->blocksRaycasts = true;
  EXPECT_EQ(t.host.input().Raycast({900, 900}), panel);

  // A group that is not interactable keeps its buttons from clicking.
  auto* button = panel->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  group->interactable = false;
  t.Tap({900, 900});
  EXPECT_EQ(clicks, 0);
  group->interactable = true;
  t.Tap({900, 900});
  EXPECT_EQ(clicks, 1);
}

// A button turned by 45 degrees is a diamond: a tap beyond its unturned
// edge but inside the diamond clicks it, a tap in its unturned corner does
// not. A turned clip cuts hits along its turned edges, also for a child
// that is not turned itself.
TEST(InputRouting, TurnedButtonsAndClipsAreHitWhereTheyAreDrawn) {
  struct Case {
    const char* name;
    Vec2 tap;
    bool clicks;
  } const cases[] = {
      {"center", {500, 500}, true},
      {"beyond the unturned top edge, inside the diamond", {500, 630}, true},
      {"beyond the unturned right edge, inside the diamond", {635, 505}, true},
      {"the unturned upper-right corner, outside the diamond", {590, 590}, false},
      {"the unturned lower-left corner, outside the diamond", {412, 412}, false},
  };
  for (const Case& c : cases) {
    TestHost t;
    Node* node = Box(t.root(), "button", {500, 500}, {200, 200});
    // Half a side is 100, so the turned corners reach 141.4 from the center and a point is inside
    // while |dx| + |dy| stays within that. {635, 505} gives 135 + 5 = 140 and is in; {590, 590}
    // gives 180 and is out, though the unturned square would hold it.
    node->localRotation = 45;
    node->AddComponent<Image>();
    int clicks = 0;
    node->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    t.Tap(c.tap);
    EXPECT_EQ(clicks, c.clicks ? 1 : 0) << "button: " << c.name;

    // The same diamond as a clip over a wide unturned child, in a turned parent.
    TestHost u;
    Node* turned = Box(u.root(), "turned", {500, 500}, {10, 10});
    turned->localRotation = 30;
    // {5, 5} is the middle of the 10 x 10 parent, so both turn about {500, 500} and 30 + 15
    // degrees make the same 45.
    Node* clip = Box(turned, "clip", {5, 5}, {200, 200});
    clip->localRotation = 15;
    clip->AddComponent<Mask>();
    Node* wide = Box(clip, "wide", {100, 100}, {1000, 1000});
    // Cancels the 45 degrees above it, leaving wide upright over 0 to 1000 on both axes. It covers
    // every tap in the table, so the clip alone decides the outcome.
    wide->localRotation = -45;
    wide->AddComponent<Image>();
    EXPECT_EQ(u.host.input().Raycast(c.tap), c.clicks ? wide : nullptr) << "clip: " << c.name;
  }
}

TEST(InputRouting, CancelEndsWithoutAClick) {
  TestHost t;
  auto* r = Box(t.root(), "r", {500, 500}, {200, 200})->AddComponent<Recorder>();
  t.Press({500, 500});
  t.Cancel();
  t.Press({500, 500});
  t.Move({600, 500});
  t.host.input().CancelAll();
  // A cancel after a bare press gives only the cancelled up. Once a drag has begun, end still
  // follows, in the same order as on a normal release.
  EXPECT_EQ(r->Joined(), "down up(cancelled) down begin drag up(cancelled) end");
  EXPECT_TRUE(t.host.touches().empty());
}

TEST(InputRouting, EachPointerKeepsItsOwnTargets) {
  TestHost t;
  auto* left = Box(t.root(), "left", {200, 500}, {200, 200})->AddComponent<Recorder>();
  auto* right = Box(t.root(), "right", {800, 500}, {200, 200})->AddComponent<Recorder>();
  t.Press({200, 500}, 0);
  t.Press({800, 500}, 1);
  ASSERT_EQ(t.host.touches().size(), 2u);
  EXPECT_EQ(t.host.touches()[0].pointerId, 0);
  // The extra parentheses keep the macro from splitting its argument at the comma inside the
  // braces.
  EXPECT_EQ(t.host.touches()[1].position, (Vec2{800, 500}));
  t.Move({800, 560}, 0);  // finger 0 drags across to the right node
  t.Release({800, 560}, 0);
  t.Release({800, 500}, 1);
  // Finger 0 is let go over the right node, yet its whole gesture stays with the node it pressed;
  // right sees only its own finger's three events.
  EXPECT_EQ(left->Joined(), "down begin drag up end");
  EXPECT_EQ(right->Joined(), "down up click");
  EXPECT_EQ(right->ids, (std::vector<int>{1, 1, 1}));
}

TEST(InputRouting, KeyListenersHearKeysWhileTheirOwnerIsActive) {
  TestHost t;
  Node* n = t.root()->CreateChild("n");
  auto* owner = n->AddComponent<Recorder>();
  std::vector<std::string> keys;
  t.host.input().AddKeyListener(owner, [&](const KeyEvent& e) { keys.push_back(e.key); });
  t.Key("Escape");
  n->SetActive(false);
  t.Key("Escape");
  // Active again before the owner goes, so the third silence comes from the destroyed owner and
  // not from an inactive node.
  n->SetActive(true);
  owner->Destroy();
  t.Frames(1);
  t.Key("Escape");
  EXPECT_EQ(keys, (std::vector<std::string>{"Escape"}));
}

TEST(InputRouting, ADestroyedPressTargetIsForgotten) {
  TestHost t;
  Node* n = Box(t.root(), "n", {500, 500}, {200, 200});
  n->AddComponent<Recorder>();
  t.Press({500, 500});
  n->Destroy();
  t.Frames(1);
  // With a live target this jump would be long enough to begin a drag, so both the move and the
  // release have to cope with the target being gone.
  t.Move({600, 600});
  t.Release({600, 600});  // must not reach the freed node
  EXPECT_TRUE(t.host.touches().empty());
}

}  // namespace
}  // namespace tinto
