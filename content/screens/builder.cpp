// The screen builder; see builder.h.
#include "content/screens/builder.h"

#include <array>
#include <map>
#include <tuple>

#include "services/sound_click.h"

#include "content/screens/shapes.h"
#include "game/theme_color.h"
#include "platform/core/log.h"
#include "platform/gfx/image_codec.h"
#include "platform/loop/host.h"
#include "platform/scene/node.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "services/sound_click.h"

namespace tinto {

namespace {

// Texture sizes of the shared shapes: large enough to stay smooth at the
// sizes the screens draw them.
constexpr int kDiscPixels = 256;
constexpr int kRingPixels = 256;
constexpr float kRingThickness = 18.0f;
constexpr int kCornerPixels = 48;
constexpr int kMarkerWidth = 64;
constexpr int kMarkerHeight = 40;
// Pills are drawn with corners this large; a pill up to twice as high is round.
constexpr float kPillRadius = 60.0f;

}  // namespace

// Kept out of the header, which only declares it. The builder's const methods can still fill these
// maps, because shapes_ is a pointer and its constness does not reach what it points to.
struct ScreenBuilder::Shapes {
  // The transparent std::less<> lets Icon search with a string_view without building a std::string
  // first. An entry may hold null: an icon that could not be read is remembered too.
  std::map<std::string, TexturePtr, std::less<>> icons;
  // An icon sprite by its icon texture (its serial: an address can come
  // back for another texture), disc or plate, size, colors and share.
  using Key = std::tuple<uint64_t, bool, int, std::array<float, 4>, std::array<float, 4>, float>;
  std::map<Key, SpritePtr> onDiscs;
};

namespace {
// A Color as an array, which compares element by element and so can be part of an ordered map key.
// The floats compare exactly, so two nearly equal colors get a sprite each.
std::array<float, 4> Packed(Color c) { return {c.r, c.g, c.b, c.a}; }
}  // namespace

// Draws the six shared sprites up front and starts an empty icon cache, which copies of this
// builder then share. The host is kept by reference, so it must outlive the builder and its
// copies.
ScreenBuilder::ScreenBuilder(Host& host, std::string contentDir)
    : host_(host), contentDir_(std::move(contentDir)), shapes_(std::make_shared<Shapes>()) {
  disc_ = shapes::Disc(kDiscPixels);
  ring_ = shapes::Ring(kRingPixels, kRingThickness);
  pill_ = shapes::Rounded(kCornerPixels, kPillRadius);
  tile_ = shapes::Rounded(kCornerPixels, style::kTileRadius);
  popup_ = shapes::Rounded(kCornerPixels, style::kPopupRadius);
  marker_ = shapes::TriangleDown(kMarkerWidth, kMarkerHeight);
}

Node* ScreenBuilder::Box(Node* parent, std::string name, Vec2 anchor, Vec2 position,
                         Vec2 size) const {
  Node* node = parent->CreateChild(std::move(name));
  node->rect.Place(anchor, position, size);
  return node;
}

Node* ScreenBuilder::Fill(Node* parent, std::string name, float margin) const {
  Node* node = parent->CreateChild(std::move(name));
  node->rect.Stretch();
  // The margin counts twice, once for each side: a margin of 24 gives {-48, -48}, so a parent 984
  // wide leaves a box 936 wide.
  node->rect.sizeDelta = {-2.0f * margin, -2.0f * margin};
  return node;
}

Node* ScreenBuilder::Band(Node* parent, std::string name, float bottom, float height) const {
  Node* node = parent->CreateChild(std::move(name));
  node->rect.anchorMin = {0.0f, 0.0f};
  node->rect.anchorMax = {1.0f, 0.0f};
  node->rect.pivot = {0.5f, 0.0f};
  node->rect.anchoredPosition = {0.0f, bottom};
  node->rect.sizeDelta = {0.0f, height};
  return node;
}

Node* ScreenBuilder::TopBand(Node* parent, std::string name, float top, float height) const {
  Node* node = parent->CreateChild(std::move(name));
  node->rect.anchorMin = {0.0f, 1.0f};
  node->rect.anchorMax = {1.0f, 1.0f};
  node->rect.pivot = {0.5f, 1.0f};
  // y points up, so a distance down from the parent's top is negative.
  node->rect.anchoredPosition = {0.0f, -top};
  node->rect.sizeDelta = {0.0f, height};
  return node;
}

Node* ScreenBuilder::Span(Node* parent, std::string name, float bottom, float top) const {
  Node* node = parent->CreateChild(std::move(name));
  node->rect.anchorMin = {0.0f, 0.0f};
  node->rect.anchorMax = {1.0f, 1.0f};
  node->rect.pivot = {0.5f, 0.0f};
  node->rect.anchoredPosition = {0.0f, bottom};
  // With the pivot on the bottom edge, the position sets the bottom and this sets the height
  // relative to the parent. In a parent 1000 high, bottom 100 and top 200 give a box 700 high,
  // from 100 to 800.
  node->rect.sizeDelta = {0.0f, -bottom - top};
  return node;
}

Node* ScreenBuilder::Middle(Node* parent, std::string name, Vec2 size) const {
  return Box(parent, std::move(name), kCenter, {0.0f, 0.0f}, size);
}

Image* ScreenBuilder::Solid(Node* node, Color color) const {
  Image* image = node->AddComponent<Image>();
  image->color = color;
  // Images are decoration unless told otherwise and leave taps to others. A panel that must take
  // taps itself has to turn this on after the call; MakeButton does it for buttons.
  image->raycastTarget = false;
  return image;
}

Image* ScreenBuilder::Picture(Node* node, SpritePtr sprite, Color color) const {
  Image* image = Solid(node, color);
  image->sprite = std::move(sprite);
  return image;
}

Image* ScreenBuilder::Sliced(Node* node, SpritePtr sprite, Color color) const {
  Image* image = Picture(node, std::move(sprite), color);
  image->type = Image::Type::Sliced;
  return image;
}

Text* ScreenBuilder::Label(Node* node, std::string text, float size, Color color, Weight weight,
                           TextAlign align) const {
  Text* label = node->AddComponent<Text>();
  label->text = std::move(text);
  label->fontSize = size;
  label->color = color;
  label->fontName = weight == Weight::Bold ? style::kBoldFont : style::kRegularFont;
  label->alignment = align;
  label->overflow = TextOverflow::Overflow;
  return label;
}

// Call this after the node's own image is made: only an Image already on the node is turned back
// into a raycast target. Images on its children are left as they are.
Button* ScreenBuilder::MakeButton(Node* node, std::function<void()> onClick) const {
  if (Image* image = node->GetComponent<Image>()) image->raycastTarget = true;
  Button* button = node->AddComponent<Button>();
  button->pressedTint = Color::White().WithAlpha(0.5f);
  // Every button taps; the sound is looked up when tapped, so it does not
  // matter which is built first.
  button->onClick.AddListener([world = &host_.world()] {
    // Without a Sound_Click in the world the tap is silent. The listener holds the world, not the
    // builder, so the button does not need the builder to stay around.
    if (Sound_Click* tap = Sound_Click::Instance(world)) tap->StartSound();
  });
  // A null onClick is allowed; the caller can add its listener to the returned button later.
  if (onClick) button->onClick.AddListener(std::move(onClick));
  return button;
}

Image* ScreenBuilder::Shadow(Node* box, SpritePtr shape, bool sliced) const {
  Node* shadow = Fill(box, "shadow");
  shadow->rect.anchoredPosition.y -= style::kShadowOffset;
  // Puts the shadow under children that exist already, so it may be added before or after the
  // plate.
  shadow->SetAsFirstSibling();
  Image* image = sliced ? Sliced(shadow, std::move(shape), style::kShadow)
                        : Picture(shadow, std::move(shape), style::kShadow);
  return image;
}

SpritePtr ScreenBuilder::IconOnDisc(const TexturePtr& icon, int diameter, Color discColor,
                                     Color iconColor, float iconShare) const {
  // A miss inserts a null entry, and the reference lets the new sprite be stored in place without
  // a second lookup. A null icon uses serial 0. If drawing gives null, the next call with this key
  // tries again.
  SpritePtr& sprite = shapes_->onDiscs[{icon ? icon->serial() : 0, true, diameter, Packed(discColor),
                                        Packed(iconColor), iconShare}];
  if (!sprite) sprite = shapes::IconOnDisc(icon, diameter, discColor, iconColor, iconShare);
  return sprite;
}

SpritePtr ScreenBuilder::IconOnPlate(const TexturePtr& icon, int size, Color plateColor,
                                      Color iconColor, float iconShare) const {
  // The false in the key keeps a plate apart from a disc of the same icon, size, colors and share,
  // as both live in one map.
  SpritePtr& sprite = shapes_->onDiscs[{icon ? icon->serial() : 0, false, size, Packed(plateColor),
                                        Packed(iconColor), iconShare}];
  if (!sprite) sprite = shapes::IconOnPlate(icon, size, plateColor, iconColor, iconShare);
  return sprite;
}

// Stores whatever ReadIcon returns, null included, so an unreadable icon is tried and logged once.
// A null for want of a codec stays as well, so the host needs its image codec before the first
// call.
TexturePtr ScreenBuilder::Icon(std::string_view name) const {
  if (auto known = shapes_->icons.find(name); known != shapes_->icons.end()) return known->second;
  TexturePtr texture = ReadIcon(name);
  shapes_->icons.emplace(std::string(name), texture);
  return texture;
}

TexturePtr ScreenBuilder::ReadIcon(std::string_view name) const {
  if (!host_.imageCodec) return nullptr;
  const std::string path = contentDir_ + "/assets/icons/" + std::string(name) + ".png";
  ImageDecodeResult result = host_.imageCodec->DecodeFile(path);
  if (!result) {
    Log::Warning("icon ", path, " cannot be read: ", result.message);
    return nullptr;
  }
  result.texture->filterMode = FilterMode::Bilinear;
  return result.texture;
}

// Only the texture is cached: each call that finds one makes a new sprite over it.
SpritePtr ScreenBuilder::IconSprite(std::string_view name) const {
  TexturePtr texture = Icon(name);
  return texture ? MakeSprite(std::move(texture), std::string(name)) : nullptr;
}

// Takes the light color from the graphic as it is now, so give the graphic its final color before
// calling this.
void ScreenBuilder::Themed(Graphic* graphic, Color dark) {
  ThemeColor* color = graphic->node()->AddComponent<ThemeColor>();
  color->graphic = graphic;
  color->light = graphic->color;
  color->dark = dark;
}

}  // namespace tinto
