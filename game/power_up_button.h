// A power-up button of the coloring screen: its image swaps between a normal
// and a selected look (the selected one also grows to 1.15), a cost text and
// the stock, which reads "+" once nothing is left.
#pragma once

#include "platform/core/wiring_check.h"
#include "platform/scene/component.h"
#include "platform/ui/sprite.h"

namespace tinto {

class Image;
class Node;
class Text;

class PowerUpButton : public Component, public Wired {
  TINTO_COMPONENT(PowerUpButton)

  static constexpr float kSelectedScale = 1.15f;

  Image* image = nullptr;
  SpritePtr normalImage;
  SpritePtr selectedImage;
  Text* costText = nullptr;  // none where the cost is always one use
  Text* quantity = nullptr;
  // The pill the quantity sits on; it widens for counts of three digits
  // and more so the whole number shows. Optional.
  Node* quantityBadge = nullptr;
  float badgeHeight = 52.0f;

  void SetCost(int cost);
  void SetQuantity(int amount);
  void SetSelected(bool isSelected);
  bool selected() const { return selected_; }

  void RemapReferences(const CloneMap& map) override;
  std::vector<std::string> Validate() const override;

 protected:
  void Start() override { Validate(); }

 private:
  bool selected_ = false;
};

}  // namespace tinto
