// The look every screen shares: canvas and margins, colors, type sizes and
// shape sizes, in layout units of the canvas. The coloring
// screen's light and dark colors are the theme's own (GameController); the
// rest of its look uses these.
#pragma once

#include "platform/core/color.h"

namespace tinto::style {

// ---- canvas: 1080 units across; 1920 high on a 9:16 screen, up to 2520 on a
// 9:21 one. Screens are laid out for the 9:16 height, their bars anchored to
// the top and the bottom edge and their lists and picture area growing with
// the height.
inline constexpr float kCanvasWidth = 1080.0f;
inline constexpr float kCanvasHeight = 1920.0f;
inline constexpr float kMargin = 48.0f;

// ---- the frame every menu screen shares: a header, a list, the bottom bar
inline constexpr float kBottomBarHeight = 180.0f;
inline constexpr float kHeaderHeight = 160.0f;
// The list between them on the 9:16 screen.
inline constexpr float kListHeight = kCanvasHeight - kHeaderHeight - kBottomBarHeight;
inline constexpr float kContentWidth = kCanvasWidth - 2.0f * kMargin;
inline constexpr float kBackSize = 112.0f;

// ---- colors
inline constexpr Color kBackground = Color::RGBA8(255, 255, 255);
inline constexpr Color kSurface = Color::RGBA8(240, 239, 253);
inline constexpr Color kAccent = Color::RGBA8(94, 113, 242);
inline constexpr Color kAccentPressed = Color::RGBA8(94, 113, 242, 128);
inline constexpr Color kAccentLight = Color::RGBA8(165, 175, 244);
inline constexpr Color kText = Color::RGBA8(40, 40, 60);
// Secondary text: at least 4.5:1 on the background and the surface.
inline constexpr Color kMutedText = Color::RGBA8(99, 105, 146);
inline constexpr Color kTileText = Color::RGBA8(99, 105, 146);
// Secondary text on the dark look's background and surface.
inline constexpr Color kDarkMutedText = Color::RGBA8(225, 226, 240);
inline constexpr Color kSecret = Color::RGBA8(235, 153, 0);
inline constexpr Color kSuccess = Color::RGBA8(89, 201, 14);
inline constexpr Color kDarkBackground = Color::RGBA8(29, 26, 26);
inline constexpr Color kDarkSurface = Color::RGBA8(87, 87, 87);
inline constexpr Color kDarkIcon = Color::RGBA8(225, 226, 240);
// A soft shadow: a translucent copy of the shape, offset downwards.
inline constexpr Color kShadow = Color::RGBA8(40, 40, 60, 22);
inline constexpr float kShadowOffset = 8.0f;

// ---- type
inline constexpr float kTitleSize = 64.0f;
inline constexpr float kHeaderSize = 48.0f;
inline constexpr float kBodySize = 40.0f;
inline constexpr float kCaptionSize = 32.0f;
inline constexpr float kCellNumberSize = 65.0f;
inline constexpr const char* kRegularFont = "NotoSans-Regular";
inline constexpr const char* kBoldFont = "NotoSans-Bold";

// ---- shapes
inline constexpr float kTileRadius = 32.0f;
inline constexpr float kPopupRadius = 48.0f;

// ---- the coloring screen
inline constexpr float kTopBarHeight = 160.0f;
inline constexpr float kTopButtonSize = 112.0f;
inline constexpr float kTopIconSize = 60.0f;
inline constexpr float kPowerUpSize = 140.0f;
inline constexpr float kPowerUpIconSize = 84.0f;
inline constexpr float kBadgeSize = 52.0f;
inline constexpr float kPaletteHeight = 220.0f;
inline constexpr float kSwatchSize = 150.0f;

}  // namespace tinto::style
