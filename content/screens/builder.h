// The small builder every screen is written with: anchored boxes, images,
// labels and buttons over the engine's nodes, plus the shapes and icons a
// screen draws with. A screen file reads top to bottom like its layout.
//
//   ScreenBuilder ui(host, contentDir);
//   Node* bar = ui.Box(screen, "top_bar", kTop, {0, 0}, {1080, 160});
//   ui.Label(ui.Fill(bar, "title"), "37%", style::kHeaderSize, style::kText, Bold);
//
// Positions are layout units measured from the anchor point; the pivot sits
// on the anchor, so {0, 0} at kTopRight puts the box in the parent's top
// right corner.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "content/screens/style.h"
#include "platform/core/vec.h"
#include "platform/gfx/texture.h"
#include "platform/text/font.h"
#include "platform/ui/sprite.h"

namespace tinto {

class Host;
class Node;
class Image;
class Text;
class Graphic;
class Button;

// Anchor points of a parent's rect (also used as the box's pivot).
inline constexpr Vec2 kBottomLeft{0.0f, 0.0f};
inline constexpr Vec2 kBottom{0.5f, 0.0f};
inline constexpr Vec2 kBottomRight{1.0f, 0.0f};
inline constexpr Vec2 kLeft{0.0f, 0.5f};
inline constexpr Vec2 kCenter{0.5f, 0.5f};
inline constexpr Vec2 kRight{1.0f, 0.5f};
inline constexpr Vec2 kTopLeft{0.0f, 1.0f};
inline constexpr Vec2 kTop{0.5f, 1.0f};
inline constexpr Vec2 kTopRight{1.0f, 1.0f};

enum class Weight { Regular, Bold };

class ScreenBuilder {
 public:
  ScreenBuilder(Host& host, std::string contentDir);

  Host& host() const { return host_; }

  // ---- boxes

  // A fixed-size box at an anchor point of the parent, pivot on the anchor.
  Node* Box(Node* parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size) const;
  // A box filling the parent, inset by margin on every side.
  Node* Fill(Node* parent, std::string name, float margin = 0.0f) const;
  // A full-width band of the parent, its bottom edge at bottom.
  Node* Band(Node* parent, std::string name, float bottom, float height) const;
  // A full-width band of the parent, its top edge top below the parent's top.
  Node* TopBand(Node* parent, std::string name, float top, float height) const;
  // The parent's full width from bottom above its bottom edge up to top below
  // its top edge: taller screens make it taller.
  Node* Span(Node* parent, std::string name, float bottom, float top) const;
  // A box of a fixed size in the middle of the parent, for a layout made for
  // the 9:16 screen that a taller one shows with equal room above and below.
  Node* Middle(Node* parent, std::string name, Vec2 size) const;

  // ---- graphics

  Image* Solid(Node* node, Color color) const;
  Image* Picture(Node* node, SpritePtr sprite, Color color = Color::White()) const;
  // A 9-sliced image: panels and pills keep round corners at any size.
  Image* Sliced(Node* node, SpritePtr sprite, Color color) const;
  Text* Label(Node* node, std::string text, float size, Color color,
              Weight weight = Weight::Regular, TextAlign align = TextAlign::MiddleCenter) const;
  // Lets a graphic outside the coloring theme's fixed set change with it:
  // its color as built is the light look, dark the other.
  static void Themed(Graphic* graphic, Color dark);
  // A button on the node, tinting the node's graphic while pressed.
  Button* MakeButton(Node* node, std::function<void()> onClick) const;
  // A soft shadow: a translucent copy of the shape, offset down, as the box's
  // first child (so it comes and goes with the box). The box's own look then
  // goes on a child drawn after it, e.g. Fill(box, "plate").
  Image* Shadow(Node* box, SpritePtr shape, bool sliced = false) const;

  // ---- shapes and icons, made once per builder

  const SpritePtr& disc() const { return disc_; }
  const SpritePtr& ring() const { return ring_; }
  const SpritePtr& pill() const { return pill_; }
  const SpritePtr& tile() const { return tile_; }
  const SpritePtr& popup() const { return popup_; }
  const SpritePtr& marker() const { return marker_; }
  // content/assets/icons/<name>.png; null when it cannot be read (logged).
  // Each icon is read once; every call for it gives the same texture.
  TexturePtr Icon(std::string_view name) const;
  SpritePtr IconSprite(std::string_view name) const;
  // shapes::IconOnDisc and IconOnPlate, drawn once per icon, size and colors:
  // asking again gives the sprite already drawn.
  SpritePtr IconOnDisc(const TexturePtr& icon, int diameter, Color discColor, Color iconColor,
                       float iconShare) const;
  SpritePtr IconOnPlate(const TexturePtr& icon, int size, Color plateColor, Color iconColor,
                        float iconShare) const;

 private:
  struct Shapes;
  TexturePtr ReadIcon(std::string_view name) const;
  Host& host_;
  std::string contentDir_;
  SpritePtr disc_, ring_, pill_, tile_, popup_, marker_;
  // What has been read and drawn, shared by the builder's copies.
  std::shared_ptr<Shapes> shapes_;
};

}  // namespace tinto
