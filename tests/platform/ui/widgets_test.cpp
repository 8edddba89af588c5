// The smaller widgets: grid placement, slider values, text geometry reuse,
// button tints, frame animation, alpha groups, and copies of wired widgets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/test_host.h"
#include "platform/ui/alpha_group.h"
#include "platform/ui/button.h"
#include "platform/ui/frame_animation.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace tinto {
namespace {

// Exercises small UI widgets one at a time: a test builds a short node tree on its own TestHost,
// sets public fields of the component and reads back what it computed. Where a widget works over
// time or from input, the test advances frames or sends pointer actions, so the order of those
// calls is part of the case. Other widgets are asked directly through getters, with no frame in
// between. Positions are in a space whose y grows upwards, with the screen centre at 540, 960. A
// counting font stands in for a real one so that layout work can be measured.
TEST(GridLayout, PlacesActiveChildrenFromTheUpperLeft) {
  TestHost t;
  Node* grid = t.root()->CreateChild("grid");
  grid->rect.Place({0, 1}, {0, 0}, {1080, 100});
  auto* layout = grid->AddComponent<GridLayout>();
  layout->cellSize = {300, 200};
  layout->spacing = {30, 40};
  // 48 on the left and right, 20 above and 10 below; this leaves 1080 - 96 = 984 for the columns.
  layout->padding = {48, 48, 20, 10};
  layout->constraint = GridLayout::Constraint::FixedColumnCount;
  layout->constraintCount = 3;
  layout->fitHeight = true;
  std::vector<Node*> items;
  for (int i = 0; i < 5; ++i) items.push_back(grid->CreateChild("item" + std::to_string(i)));
  items[1]->SetActive(false);  // skipped: the others close up
  t.Frames(1);

  // Active items 0, 2, 3 fill row one, item 4 starts row two.
  const auto corner = [](Node* n) { return n->rect.WorldCorners()[1]; };  // upper-left
  // x is the left padding, y the grid's top edge at 1920 less the 20 above. The next columns
  // follow at steps of 300 + 30, giving 378 and 708, and the second row lies 200 + 40 lower, at
  // 1660.
  EXPECT_EQ(corner(items[0]), (Vec2{48, 1900}));
  EXPECT_EQ(corner(items[2]), (Vec2{378, 1900}));
  EXPECT_EQ(corner(items[3]), (Vec2{708, 1900}));
  EXPECT_EQ(corner(items[4]), (Vec2{48, 1660}));
  EXPECT_EQ(items[4]->rect.size(), (Vec2{300, 200}));
  EXPECT_EQ(layout->RowCount(), 2);
  // fitHeight replaced the 100 given to Place with two rows, one gap and the vertical padding:
  // 470.
  EXPECT_FLOAT_EQ(grid->rect.size().y, 20 + 200 + 40 + 200 + 10);

  // Flexible columns take as many cells as fit in the width.
  layout->constraint = GridLayout::Constraint::Flexible;
  // Three cells need 3 * 300 + 2 * 30 = 960 of the 984 available; a fourth would need 1290. The
  // gap counts only between cells.
  EXPECT_EQ(layout->ColumnCount(), 3);
  layout->cellSize = {100, 100};
  // Seven cells need 700 + 180 = 880, eight would need 1010. The new count is there without a
  // frame in between.
  EXPECT_EQ(layout->ColumnCount(), 7);
}

TEST(Slider, ClampsRoundsAndFollowsThePointer) {
  TestHost t;
  Node* n = t.root()->CreateChild("slider");
  n->rect.sizeDelta = {400, 50};  // spans x 340..740
  auto* slider = n->AddComponent<Slider>();
  slider->minValue = 0;
  slider->maxValue = 10;
  Node* fill = n->CreateChild("fill");
  slider->fillRect = fill;
  std::vector<float> values;
  slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });

  slider->SetValue(25);
  EXPECT_EQ(slider->value(), 10);
  slider->SetValue(10);  // unchanged: no notice
  slider->wholeNumbers = true;
  // Rounding comes before the value is stored and reported, so the fill and the listener both see
  // 3, not 3.4.
  slider->SetValue(3.4f);
  EXPECT_EQ(slider->value(), 3);
  // The fill shows the value as a share of the range through its right anchor: (3 - 0) / (10 - 0).
  EXPECT_EQ(fill->rect.anchorMax.x, 0.3f);
  slider->SetValueWithoutNotify(5);
  // Two notices for four calls: 25 arrives clamped as 10, the repeated 10 and the silent 5 are
  // missing. Checked before the drag, which changes the value again.
  EXPECT_EQ(values, (std::vector<float>{10, 3}));

  // The drag ends on a half, which whole numbers would round away.
  slider->wholeNumbers = false;
  t.Drag({440, 960}, {640, 960}, 0.1);
  // The pointer stops at (640 - 340) / 400 = 0.75 of the width, so the value is 7.5.
  EXPECT_NEAR(slider->value(), 7.5f, 1e-4);
  t.Press({100, 960});  // outside: not this slider
  EXPECT_NEAR(slider->value(), 7.5f, 1e-4);
}

// A font that lays out one quad per character and counts its layouts.
class CountingFont : public Font {
 public:
  int layouts = 0;
  const std::string& name() const override { return name_; }
  // Clears the output first because the caller may hand in geometry that was filled before;
  // without that, vertex counts would add up over layouts. The box size in the settings has no
  // effect here.
  void Layout(std::string_view utf8, const TextLayoutSettings& s, TextGeometry& out) override {
    ++layouts;
    out.vertices.clear();
    // Counts bytes, so the one quad per character holds for ASCII text only.
    for (size_t i = 0; i < utf8.size(); ++i) {
      for (int v = 0; v < 6; ++v) out.vertices.push_back({{float(i) * s.fontSize, 0}, {0, 0}, s.color});
    }
    out.usedFontSize = s.fontSize;
  }
  // Measuring leaves the layout counter alone, so tests can ask for widths without disturbing it.
  float MeasureWidth(std::string_view utf8, float size) override { return float(utf8.size()) * size; }
  float LineHeight(float size) const override { return size; }

 private:
  std::string name_ = "counting";
};

TEST(Text, GeometryIsRebuiltOnlyWhenAnInputChanged) {
  TestHost t;
  CountingFont font;
  auto* text = t.root()->CreateChild("label")->AddComponent<Text>();
  text->font = &font;
  text->text = "abc";
  // The first request does the layout: 3 characters * 6 vertices.
  EXPECT_EQ(text->geometry().vertices.size(), 18u);
  text->geometry();
  text->color = Color::Black();  // colors are applied when drawing
  text->geometry();
  EXPECT_EQ(font.layouts, 1);

  text->text = "abcd";
  EXPECT_EQ(text->geometry().vertices.size(), 24u);
  text->fontSize = 65;
  text->geometry();
  text->node()->rect.sizeDelta = {500, 80};
  text->geometry();
  // One layout for the first text, then one each for the new text, the font size and the
  // rectangle. Asking again or changing the color added none.
  EXPECT_EQ(font.layouts, 4);
  EXPECT_EQ(text->preferredWidth(), 4 * 65.0f);
}

TEST(Text, ReplacedGeometryReusesItsStorage) {
  TestHost t;
  CountingFont font;
  auto* text = t.root()->CreateChild("numbers")->AddComponent<Text>();
  text->font = &font;
  text->text = "12";
  std::vector<TextVertex> quads(600);
  // From here the given vertices replace the font's layout, although font and text are both set.
  text->SetGeometry(quads, nullptr);
  const TextVertex* storage = text->geometry().vertices.data();
  const uint64_t version = text->geometryVersion();
  quads.resize(540);
  text->SetGeometry(quads, nullptr);
  // 540 vertices fit into the room made for 600, so the same buffer must be reused. An equal
  // pointer means no new allocation for text that changes often.
  EXPECT_EQ(text->geometry().vertices.data(), storage);
  EXPECT_EQ(text->geometry().vertices.size(), 540u);
  // The address cannot show that the content changed, so the version has to rise.
  EXPECT_GT(text->geometryVersion(), version);
  EXPECT_EQ(font.layouts, 0);  // the owner's geometry stands until cleared
  text->ClearGeometry();
  // The text takes over again: 2 characters * 6 vertices, laid out on this request.
  EXPECT_EQ(text->geometry().vertices.size(), 12u);
}

TEST(Button, TintsWhilePressedAndWhenNotInteractable) {
  TestHost t;
  Node* n = t.root()->CreateChild("button");
  auto* image = n->AddComponent<Image>();
  auto* button = n->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  t.Press({540, 960});
  EXPECT_EQ(image->tint, button->pressedTint);
  // The tint is kept apart from the image's own color, so pressing never overwrites a color set
  // elsewhere.
  EXPECT_EQ(image->color, Color::White());
  t.Release({540, 960});
  EXPECT_EQ(image->tint, button->normalTint);
  button->interactable = false;
  t.Tap({540, 960});
  EXPECT_EQ(image->tint, button->disabledTint);
  // Press called from code obeys interactable as well; the single click counted below came from
  // the first press and release.
  button->Press();
  EXPECT_EQ(clicks, 1);
}

TEST(FrameAnimation, StepsAtItsRateAndStopsWhenNotLooping) {
  TestHost t;
  Node* n = t.root()->CreateChild("logo");
  auto* image = n->AddComponent<Image>();
  // Kept inactive while the animation is set up, so that playback starts only once the sprites,
  // rate and loop flag are in place.
  n->SetActive(false);
  auto* anim = n->AddComponent<FrameAnimation>();
  for (int i = 0; i < 3; ++i) anim->sprites.push_back(MakeSprite(MakeTexture(1, 1), "f" + std::to_string(i)));
  anim->framesPerSecond = 10;
  anim->loop = false;
  int finished = 0;
  anim->onFinished.AddListener([&] { ++finished; });
  n->SetActive(true);  // enabling plays from the first frame
  EXPECT_EQ(image->sprite->name, "f0");
  // At 10 frames per second a sprite lasts 0.1 seconds: 0.15 falls in the second one, 0.25 in the
  // third, and 0.35 is past the end.
  t.Frame(0.15);
  EXPECT_EQ(image->sprite->name, "f1");
  t.Frame(0.1);
  EXPECT_EQ(image->sprite->name, "f2");
  t.Frame(0.1);
  // More time after the end must neither wrap round to f0 nor report the finish again.
  t.Frame(0.5);
  EXPECT_EQ(image->sprite->name, "f2");
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(anim->playing());
}

TEST(AlphaGroup, AlphasMultiplyDownTheTree) {
  TestHost t;
  Node* a = t.root()->CreateChild("a");
  a->AddComponent<AlphaGroup>()->alpha = 0.5f;
  Node* b = a->CreateChild("b");
  auto* inner = b->AddComponent<AlphaGroup>();
  inner->alpha = 0.5f;
  Node* c = b->CreateChild("c");
  // The node has no group of its own; the value is the product over its ancestors, 0.5 * 0.5.
  EXPECT_FLOAT_EQ(AlphaGroup::EffectiveAlpha(c), 0.25f);
  // A disabled group counts as 1, leaving only the outer 0.5.
  inner->SetEnabled(false);
  EXPECT_FLOAT_EQ(AlphaGroup::EffectiveAlpha(c), 0.5f);
}

TEST(Widgets, CopiesPointIntoTheirOwnSubtree) {
  TestHost t;
  Node* templ = t.root()->CreateChild("list");
  auto* scroll = templ->AddComponent<ScrollView>();
  scroll->content = templ->CreateChild("content");
  auto* image = templ->AddComponent<Image>();
  auto* button = templ->AddComponent<Button>();
  button->targetGraphic = image;
  Node* copy = Instantiate(templ, nullptr);
  // The references must be redirected to the copied nodes and components. Left as they were, the
  // copy would scroll the template's content and tint the template's image.
  EXPECT_EQ(copy->GetComponent<ScrollView>()->content, copy->GetChild(0));
  EXPECT_EQ(copy->GetComponent<Button>()->targetGraphic, copy->GetComponent<Image>());
}

}  // namespace
}  // namespace tinto
