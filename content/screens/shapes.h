// Shapes drawn by code at start: discs, rings, rounded panels, a marker
// triangle, and icons baked onto a disc or a plate. All are white unless a
// color is given, so one texture serves every tint; edges are anti-aliased
// and the textures sample bilinearly.
#pragma once

#include "platform/core/color.h"
#include "platform/gfx/texture.h"
#include "platform/ui/sprite.h"

namespace tinto::shapes {

// A disc filling a square texture of this many pixels.
SpritePtr Disc(int diameter);
// A ring of the given line thickness (pixels) at the texture's edge.
SpritePtr Ring(int diameter, float thickness);
// A disc with a ring of another color at its edge (the selected look of a
// round button).
SpritePtr RingedDisc(int diameter, float thickness, Color discColor, Color ringColor);
// A rounded rectangle for 9-slicing: corners of radiusPixels, drawn
// radiusUnits large, so any size keeps round corners.
SpritePtr Rounded(int radiusPixels, float radiusUnits, Color color = Color::White());
// The inverse for 9-slicing: color in the corners outside a rounded
// rectangle of radiusUnits, clear inside, so a frame of it rounds a
// rectangular cut-out (a circle when the radius is half its side).
SpritePtr RoundedHole(int radiusPixels, float radiusUnits, Color color);
// A triangle pointing down, its tip at the bottom center.
SpritePtr TriangleDown(int width, int height);
// A triangle pointing right, its tip at the middle of the right edge (a play sign).
SpritePtr TriangleRight(int width, int height);
// A toggle switch: a pill-shaped track with a round knob at its right end
// (on) or left end (off).
SpritePtr Switch(int width, int height, Color track, Color knob, bool on);
// An icon (its alpha tinted with iconColor) centered on a disc of discColor;
// the icon takes iconShare of the diameter. A null icon gives the bare disc.
// Three dots in a row on a clear square, white: the "more" icon, for
// IconOnDisc.
TexturePtr MoreDots(int size);
SpritePtr IconOnDisc(const TexturePtr& icon, int diameter, Color discColor, Color iconColor,
                     float iconShare);
// The same on a full square plate.
SpritePtr IconOnPlate(const TexturePtr& icon, int size, Color plateColor, Color iconColor,
                      float iconShare);

}  // namespace tinto::shapes
