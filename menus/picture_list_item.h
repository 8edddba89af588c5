// A picture tile: one picture in a list, as a preview (grayscale with the
// colored cells, or the finished picture), its progress in whole percent or a
// completed mark, and, by list, a secret badge, a clothes-peg, a day label
// and a see-all control. A tap opens the picture through the list's handler;
// a completed item (a finished picture without progress) asks first what the
// player wants: continue, restart or delete.
//
// Tiles are pooled: a list sets a tile up again each time it places it, and
// the tile keeps the last picture it was given until then.
#pragma once

#include <functional>
#include <string>

#include "popups/popup.h"
#include "platform/core/color.h"
#include "platform/core/wiring_check.h"
#include "platform/scene/component.h"

namespace tinto {

class CategoryInfo;
class PictureInformation;
class RawImage;
class Text;

class PictureListItem : public Component, public Wired {
  TINTO_COMPONENT(PictureListItem)

  using PictureAction = std::function<void(PictureInformation&)>;

  // The tile texts' two colors.
  // A gray-blue that reads at 4.5:1 or better on the tile's white plate.
  static constexpr Color kTileTextColor = Color::RGBA8(99, 105, 146, 255);
  static constexpr Color kSecretTextColor = Color::RGBA8(235, 153, 0, 255);
  // The popup a completed item opens.
  static constexpr const char* kCompletedItemPopup = "LevelCompletePopup";

  float textureAlpha = 0.5f;
  RawImage* textureImage = nullptr;
  Node* lockedIndicator = nullptr;
  Node* completedIcon = nullptr;
  Text* progressText = nullptr;
  Text* percentText = nullptr;
  Node* secret = nullptr;
  Node* clothesPeg = nullptr;
  Node* SeeAllPicture = nullptr;
  Text* dayDaily = nullptr;
  std::string monthName = "0001-01-01";
  PictureInformation* pictureInfo = nullptr;
  const CategoryInfo* categoryInfo = nullptr;
  bool isCompletedItem = false;
  PictureAction OnItemClicked;
  PictureAction OnItemDeleted;

  Node* RectT() const { return node(); }

  void Setup(PictureInformation& pictureInfo, bool completedItem);
  void SetupUI();
  void RefreshTexture();
  void RefreshSecret();
  void OnClicked();
  void OnItemPopupClosed(bool cancelled, const PopupData& outData);
  void SetupCategory(const CategoryInfo* category);
  void OnSeeAllPicture();
  void OffSeeAllPicture();
  void SeeAllButton();
  void CheckInDaily();

  // Paints the progress, percent sign and day label in one color.
  void PaintTexts(Color color);
  // The progress and percent sign shown (true) or hidden.
  void ShowProgress(bool shown);

  void RemapReferences(const CloneMap& map) override;
  std::vector<std::string> Validate() const override;

 protected:
  void Start() override;
};

}  // namespace tinto
