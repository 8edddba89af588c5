// `tinto convert`: turns photos into picture files the way the create screen
// does (centered square, sampled to S x S cells, colors reduced by the
// converter), for people who make pictures outside the game.
//
//   tinto convert IMAGE... [--size S] [--max-colors N] [--min-diff D] [--id ID] [--out FILE]
//   tinto convert --pixel-art IMAGE... [--id ID] [--out FILE]
//
// With --pixel-art an image that already is pixel art is kept exactly: one
// cell per pixel, its own colors, transparent pixels blank
// (create/pixel_art.h).
//
// args are the words after "convert". Returns the exit status: 0 when every
// image was written, 1 when some image failed (the others are still
// written), 2 for bad options (nothing is written).
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/gfx/image_codec.h"

namespace tinto {

// contentDir, when given, is the game's content: an id of one of its catalog
// pictures is refused, since the game opens no file under such an id.
int RunConvertCommand(const std::vector<std::string>& args, ImageCodec& codec, std::ostream& out,
                      std::ostream& err, const std::filesystem::path& contentDir = {});

}  // namespace tinto
