// The coloring screen's picture area: the layer tree built once at creation,
// opening a picture (textures, palette, the fit one frame later), the grid
// lines from their pool, and tearing a picture down again.
#include <algorithm>
#include <cmath>

#include "game/click_burst.h"
#include "game/color_numbers_text.h"
#include "game/coloring_screen_parts.h"
#include "game/game_controller.h"
#include "game/picture_completion.h"
#include "game/picture_scroll_area.h"
#include "model/texture_controller.h"
#include "platform/core/log.h"
#include "platform/scene/object_pool.h"
#include "platform/ui/alpha_group.h"
#include "platform/ui/image.h"
#include "platform/ui/mask.h"
#include "platform/ui/raw_image.h"

namespace tinto {

namespace {

// Lines made in advance: enough for a small picture's first open.
constexpr int kGridLinesInAdvance = 10;
// A secret picture waits this long before flying to its center.
constexpr double kSecretZoomDelaySeconds = 0.5;

}  // namespace

// pictureContent doubles as the "already built" flag, so a second call neither rebinds the
// callbacks nor adds another ClickEffects. The layers come before the pool, because the pool is
// given gridLineContainer's node and CreatePictureContentObjects is what makes it.
void GameController::SetupColoringScreen() {
  if (pictureContent) return;  // built once for the life of the controller
  CreatePictureContentObjects();
  if (screenRefs.pictureScrollArea) {
    screenRefs.pictureScrollArea->OnClick = [this](Vec2 p) { OnPictureAreaClicked(p); };
    screenRefs.pictureScrollArea->OnZoom = [this](Vec2 s) { OnPictureAreaZoomed(s); };
    screenRefs.pictureScrollArea->OnMove = [this](Vec2 p) { OnPictureAreaMoved(p); };
    screenRefs.pictureScrollArea->OnDragStart = [this](Vec2 p) { OnPictureAreaDragStart(p); };
    screenRefs.pictureScrollArea->OnDragged = [this](Vec2 p) { OnPictureAreaDragged(p); };
    screenRefs.pictureScrollArea->OnDragEnd = [this]() { OnPictureAreaDragEnd(); };
  }

  // The grid-line template lives under the controller's node, inactive, so
  // it is never drawn itself.
  gridLineTemplate = node()->CreateChild("grid_line");
  gridLineTemplate->SetActive(false);
  gridLineTemplate->rect.sizeDelta = {0.0f, 0.0f};
  Image* lineImage = gridLineTemplate->AddComponent<Image>();
  lineImage->color = tuning_.gridLineColor;
  lineImage->raycastTarget = false;
  gridLinePool = std::make_shared<ObjectPool>(gridLineTemplate, kGridLinesInAdvance,
                                              gridLineContainer->node());

  // The click bursts are made now, so coloring never waits for one.
  if (screenRefs.viewPortForAnimation) {
    ClickEffects* effects = screenRefs.viewPortForAnimation->AddComponent<ClickEffects>();
    effects->Prepare(screenRefs.clickEffect);
    effects->Prepare(screenRefs.clickEffectLarge);
  }
}

void GameController::CreatePictureContentObjects() {
  if (!screenRefs.pictureContainer) {
    Log::Error("GameController: no picture container; the coloring screen has no picture area");
    // Falling back to the controller's own node still builds the layers, so the pointers
    // SetupLevel uses without a null check are set.
    screenRefs.pictureContainer = node();
  }
  pictureContent = screenRefs.pictureContainer->CreateChild("picture_content");
  pictureContentMask = pictureContent->AddComponent<Mask>();
  pictureContentMask->showMaskGraphic = false;
  // The mask starts switched off; SetupLevel turns it on only for a picture that has a mask
  // texture.
  pictureContentMask->SetEnabled(false);
  pictureMaskImage = pictureContent->AddComponent<RawImage>();
  pictureMaskImage->raycastTarget = false;

  auto rawLayer = [this](const char* name) {
    RawImage* image = CreateContainerObj(name, pictureContent)->AddComponent<RawImage>();
    image->raycastTarget = false;
    return image;
  };
  grayscaleImage = rawLayer("grayscale_texture");
  selectionImage = rawLayer("selection_texture");
  gridLineContainer = CreateContainerObj("grid_lines", pictureContent)->AddComponent<AlphaGroup>();
  // Lines stay invisible until UpdateNumbers raises this alpha together with the numbers' own.
  // Clear puts it back to 0, so a new picture starts the same way.
  gridLineContainer->alpha = 0.0f;
  gridLineContainer->blocksRaycasts = false;
  coloredImage = rawLayer("colored_texture");
  // This comes last because the numbers keep the grid lines' AlphaGroup in order to fade it, so
  // gridLineContainer must exist by now.
  numbers_.CreateLayers(pictureContent, gridLineContainer);
}

// Each container stretches over its parent, so SetupPictureArea only has to size pictureContent
// and the layers follow.
Node* GameController::CreateContainerObj(const std::string& containerName, Node* containersParent) {
  Node* container = containersParent->CreateChild(containerName);
  container->SetParent(containersParent, /*keepWorld=*/false);
  container->rect.anchoredPosition = {0.0f, 0.0f};
  container->rect.Stretch();
  return container;
}

// A finished picture goes to the completion view, or straight to SetupLevel without one, and
// returns before the progress display and the secret zoom. Any other picture is set up for
// coloring. The badge is hidden first and shown again only for an unfinished secret picture.
void GameController::StartLevel(PictureInformation& pictureInfo) {
  if (screenRefs.secretBadge) screenRefs.secretBadge->SetActive(false);
  if (navigation_) navigation_->Go(Place::Picture);
  isSecretOpen = pictureInfo.isSecret;
  state_.AddPlayedPicture(&pictureInfo);
  // Only a pointer is kept, and SetupPictureArea reads it after a wait, so the caller's picture
  // must outlive this call and stay in place while it is open.
  state_.ActivePictureInfo = &pictureInfo;

  // A picture played again after it was finished is no longer secret, and
  // the cover of the last secret picture must not stay over it.
  if (!pictureInfo.isSecret) HideSecretOverlay();

  // Exactly 100 %: a finished picture opens the completion view instead.
  if (pictureInfo.ProgressPercentage() * 100.0f == 100.0f) {
    if (completion_) {
      completion_->SetInformationToWellDone();
    } else {
      // Without a completion view the finished picture is simply shown.
      SetupLevel(pictureInfo);
    }
    if (screenRefs.shareButton) screenRefs.shareButton->SetActive(true);
    // The top bar says it is finished, not the last picture's percentage.
    ShowFinishedMark();
    return;
  }
  if (pictureInfo.isSecret && screenRefs.secretBadge) screenRefs.secretBadge->SetActive(true);
  SetupLevel(pictureInfo);
  if (screenRefs.completed) screenRefs.completed->SetActive(false);
  if (screenRefs.completed_dark) screenRefs.completed_dark->SetActive(false);
  if (screenRefs.progress) screenRefs.progress->SetActive(true);
  if (screenRefs.text) screenRefs.text->SetActive(true);
  // This has to follow SetupLevel, which empties the palette list and fills it for the new
  // picture.
  if (screenRefs.colorPaletteList) screenRefs.colorPaletteList->GetChildPositions();
  StartRoutine(zoomIfSecret());
}

// The active picture is looked up after the delay, not before it, so if the player has moved on to
// an ordinary picture within that half second nothing zooms.
Routine GameController::zoomIfSecret() {
  co_await Seconds(kSecretZoomDelaySeconds);
  if (state_.ActivePictureInfo && state_.ActivePictureInfo->isSecret && screenRefs.pictureScrollArea) {
    screenRefs.pictureScrollArea->ZoomInOnPosition({0.0f, 0.0f});
  }
}

// The previous picture is cleared first, then the new textures are loaded and handed to the
// layers, the palette is filled and its first color selected. The fit to the screen is left to
// SetupPictureArea, so the size, scale and numbers are not yet right when this returns.
void GameController::SetupLevel(PictureInformation& pictureInfo) {
  Clear();
  TextureController* textures = TextureController::Instance(world());
  if (!textures) textures = node()->AddComponent<TextureController>();
  gameTextures = textures->LoadGameTextures(pictureInfo, tuning_.grayscaleColorAlpha, tuning_.selectionColorAlpha,
                                            tuning_.incorrectColorAlpha);
  const TexturePtr mask = MaskTexture();
  // A null mask disables both the Mask and its image, so a picture without one is not cut to the
  // shape of the picture opened before it.
  pictureContentMask->SetEnabled(mask != nullptr);
  pictureContentMask->texture = mask;
  pictureMaskImage->texture = mask;
  pictureMaskImage->SetEnabled(mask != nullptr);
  grayscaleImage->texture = GrayscaleTexture();
  grayscaleImage->color = Color::White();
  coloredImage->texture = ColoredTexture();

  if (screenRefs.colorPaletteList) {
    screenRefs.colorPaletteList->Clear();
    screenRefs.colorPaletteList->SetupPaletteList(pictureInfo);
  }
  // The first color is selected only now that the textures and the palette list belong to the new
  // picture.
  SelectColor(0);
  if (screenRefs.colorPaletteList) screenRefs.colorPaletteList->SetColorSelected(0);
  StartRoutine(SetupPictureArea(&pictureInfo));
  completedLevel = false;
}

// SetupLevel ends by setting completedLevel to false, so the finished state is read beforehand and
// put back afterwards.
void GameController::SetupLevelAsShown(PictureInformation& pictureInfo) {
  const bool finished = pictureInfo.IsLevelComplete();
  SetupLevel(pictureInfo);
  completedLevel = finished;
}

Routine GameController::SetupPictureArea(PictureInformation* pictureInfo) {
  // A picture set up again before the end of the frame makes new textures;
  // only the latest setup fits the area, so grid lines are placed once.
  const TexturePtr textures = ColoredTexture();
  co_await EndOfFrame();
  if (!screenRefs.pictureScrollArea || !pictureContent || ColoredTexture() != textures) co_return;
  const Vec2 areaSize = screenRefs.pictureScrollArea->RectT().size();
  const float areaWidth = areaSize.x - 2.0f * tuning_.edgePadding;
  const float areaHeight = areaSize.y - 2.0f * tuning_.edgePadding;
  if (!pictureInfo->LoadPictureFile()) {
    Log::Error("GameController: picture ", pictureInfo->Id(), " cannot be read; nothing to show");
    co_return;
  }
  const int xCells = pictureInfo->XCells();
  const int yCells = pictureInfo->YCells();
  // The cell counts are divisors below, so a picture without cells has to stop here.
  if (xCells <= 0 || yCells <= 0) {
    Log::Error("GameController: picture ", pictureInfo->Id(), " has no cells; nothing to show");
    co_return;
  }
  // The content is laid out at full cell size and shrunk by its scale. Say maxCellSize is 100 and
  // the picture has 20 by 30 cells: the content is 2000 by 3000, and an area of 1000 by 1200 gives
  // a fit of min(0.5, 0.4, 1) = 0.4.
  const float contentWidth = tuning_.maxCellSize * float(xCells);
  const float contentHeight = tuning_.maxCellSize * float(yCells);
  const float scaleToFitArea =
      std::min({areaWidth / contentWidth, areaHeight / contentHeight, 1.0f});
  // Both ratios come down to maxStartingCellSize / maxCellSize, which keeps a small picture from
  // opening with oversized cells. With 60 and 100 the limit is 0.6, however few cells there are.
  const float scaleToMaxStarting =
      std::min({tuning_.maxStartingCellSize * float(xCells) / contentWidth,
                tuning_.maxStartingCellSize * float(yCells) / contentHeight, 1.0f});
  const float scale = std::min(scaleToFitArea, scaleToMaxStarting);
  // This equals 1 / scale: at a scale of 0.4 the limit is 2.5, where a cell is back at its full
  // size of 100. As scale is at most 1, a positive scale never gives a limit below 1.
  const float maxZoom = tuning_.maxCellSize * float(xCells) / (contentWidth * scale);

  screenRefs.pictureScrollArea->SetEnabled(true);
  pictureContent->rect.sizeDelta = {contentWidth, contentHeight};
  pictureContent->localScale = {scale, scale, 1.0f};
  // Zoom is counted from the fitted scale, so 1 means the whole picture lies inside the padded
  // area.
  screenRefs.pictureScrollArea->SetCurrentZoom(1.0f);
  screenRefs.pictureScrollArea->SetMaxZoom(maxZoom);

  SetupGridLines(*pictureInfo, contentWidth / float(xCells));
  numbers_.ShowPicture(*state_.ActivePictureInfo, contentWidth, contentHeight, ColoredTexture(),
                       MaskTexture());
  // UpdateNumbers derives the cell size from the content's width, its scale and the current zoom,
  // so all three must be set before this call.
  numbers_.UpdateNumbers();
}

void GameController::SetupGridLines(PictureInformation& pictureInfo, float cellSize) {
  if (!gridLinePool) return;
  Node* layer = gridLineContainer->node();
  const int xCells = pictureInfo.XCells();
  const int yCells = pictureInfo.YCells();
  for (int i = 0; i <= xCells; ++i) {
    SetupGridLine(gridLinePool->GetObject(layer), float(i) * cellSize - tuning_.gridLineWidth / 2.0f,
                  /*vertical=*/true);
  }
  for (int i = 0; i <= yCells; ++i) {
    SetupGridLine(gridLinePool->GetObject(layer), float(i) * cellSize - tuning_.gridLineWidth / 2.0f,
                  /*vertical=*/false);
  }
}

// The line comes from the same pool as the picture's own grid. The result is null until
// SetupColoringScreen has made the pool, so callers must check it.
Node* GameController::TakeGridLine(Node* parent) {
  return gridLinePool ? gridLinePool->GetObject(parent) : nullptr;
}

// The anchors stretch a line along its length, where sizeDelta is 0, and pin it to the left or
// bottom edge across it. With the pivot on that same side, pos is the distance from the edge to
// the line's near side. All fields are set each time because a reused line may have run the other
// way before.
void GameController::SetupGridLine(Node* gridLine, float pos, bool vertical) {
  if (!gridLine) return;
  RectLayout& r = gridLine->rect;
  r.anchorMin = {0.0f, 0.0f};
  if (vertical) {
    r.anchorMax = {0.0f, 1.0f};
    r.pivot = {0.0f, 0.5f};
    r.sizeDelta = {tuning_.gridLineWidth, 0.0f};
    r.anchoredPosition = {pos, 0.0f};
  } else {
    r.anchorMax = {1.0f, 0.0f};
    r.pivot = {0.5f, 0.0f};
    r.sizeDelta = {0.0f, tuning_.gridLineWidth};
    r.anchoredPosition = {0.0f, pos};
  }
}

// This also runs before the first picture, when there are no textures to destroy. Textures are
// destroyed explicitly because the image layers were given the same pointers, so emptying the list
// alone need not release them.
void GameController::Clear() {
  if (screenRefs.pictureScrollArea) screenRefs.pictureScrollArea->ResetObj();
  if (gridLinePool) gridLinePool->ReturnAllObjectsToPool();
  if (gridLineContainer) gridLineContainer->alpha = 0.0f;
  numbers_.Clear();
  if (screenRefs.colorPaletteList) screenRefs.colorPaletteList->Clear();
  powerUps_.Deselect();
  for (TexturePtr& texture : gameTextures) {
    if (texture) texture->Destroy();
  }
  gameTextures.clear();
  recentSelectionOverlays.clear();
}

size_t GameController::GridLinesMade() const { return gridLinePool ? gridLinePool->size() : 0; }

TexturePtr GameController::ShownSelection() const {
  return selectionImage ? selectionImage->texture : nullptr;
}

void GameController::ShowWholePicture() {
  if (screenRefs.pictureScrollArea) screenRefs.pictureScrollArea->ZoomOutPosition({0.0f, 0.0f});
}

// isSecretOpen has to be cleared along with the overlay, otherwise gameUpMenuBehavior would bring
// back the badge and the cover at the next zoom.
void GameController::ShowFinished() {
  isSecretOpen = false;
  HideSecretOverlay();
  numbers_.HideMagnifier();
  completedLevel = true;
  numbers_.HideNumbers();
  ShowFinishedMark();
}

// Only the mark of the current look is shown; when the look is toggled later, SwapMark moves it to
// the other one.
void GameController::ShowFinishedMark() {
  const bool light = LightLook();
  if (screenRefs.completed) screenRefs.completed->SetActive(light);
  if (screenRefs.completed_dark) screenRefs.completed_dark->SetActive(!light);
  if (screenRefs.progress) screenRefs.progress->SetActive(false);
  if (screenRefs.text) screenRefs.text->SetActive(false);
}

void GameController::UnlockLevel(PictureInformation& pictureInfo) { pictureInfo.SetUnlocked(); }

void GameController::DeleteLevelProgress(PictureInformation& pictureInformation) {
  // Told while its progress still says whether it was finished.
  if (progressionRefs.stopCountingPicture) progressionRefs.stopCountingPicture(pictureInformation);
  pictureInformation.ClearProgress();
  state_.MarkDirty();
}

// The flag and the badge change together because gameUpMenuBehavior sets the badge from the flag
// as the zoom changes.
void GameController::Secret(bool secret) {
  isSecretOpen = secret;
  if (screenRefs.secretBadge) screenRefs.secretBadge->SetActive(secret);
}

// Progress is cleared first, since StartLevel would send a picture still at 100 % to the
// completion view instead of opening it for coloring.
void GameController::RestartPicture() {
  if (!state_.ActivePictureInfo) return;
  DeleteLevelProgress(*state_.ActivePictureInfo);
  StartLevel(*state_.ActivePictureInfo);
}

}  // namespace tinto
