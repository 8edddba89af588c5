// The timelapse of a picture: its coloring replayed as an animated GIF. The
// first frame is the uncolored picture as the completion view shows it (the
// grayscale shades lightened, blank cells white); every further frame
// colors the next cells of the picture's record in their recorded order, and
// the last one, the picture as far as the record goes, is held 1.5 s. Cells
// are enlarged into square blocks of whole pixels, so edges stay crisp.
//
// However long the record, the whole GIF lasts at most 6 s: a short record
// colors one cell a frame, a long one several (every frame the same number),
// and there are never more than kMaxColoringFrames frames of coloring. After
// the first frame each frame holds only the rectangle around its new cells,
// the rest transparent, so a 500 x 500 picture stays a few megabytes.
//
// A GIF has at most 256 colors; a picture with more colors and shades than
// that is reduced to 255 by giflib's quantizer (one index stays transparent).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "model/picture_information.h"
#include "platform/core/color.h"

namespace tinto {

class Texture;

struct TimelapsePlan {
  int block = 1;               // image pixels per cell side
  int recordsPerFrame = 1;     // cells each coloring frame adds
  int coloringFrames = 0;      // frames after the first
  int frameDelayCs = 0;        // display time of each coloring frame but the last, 1/100 s
  int firstDelayCs = 0;        // the uncolored picture's display time
  int lastDelayCs = 0;         // the finished frame's hold
  int Frames() const { return 1 + coloringFrames; }
  // The GIF's running time in 1/100 s.
  int TotalCs() const;
};

struct TimelapseGif {
  bool ok = false;
  std::string error;
  std::vector<uint8_t> bytes;  // the GIF file
  int width = 0;
  int height = 0;
  int frames = 0;
  int durationCs = 0;  // the running time, 1/100 s
};

class TimelapseWriter {
 public:
  // The longest side of the enlarged picture the block size aims at, and
  // the smallest block: every cell is enlarged, even on the largest pictures.
  static constexpr int kTargetSide = 800;
  static constexpr int kMinBlock = 2;
  static constexpr int kFirstDelayCs = 50;
  static constexpr int kLastDelayCs = 150;
  // Coloring frames last between these (25 and 10 frames a second).
  static constexpr int kMinFrameDelayCs = 4;
  static constexpr int kMaxFrameDelayCs = 10;
  // The time the coloring frames before the last may take together.
  static constexpr int kColoringCs = 400;
  static constexpr int kMaxColoringFrames = kColoringCs / kMinFrameDelayCs;

  // Block size and frame timing for a width x height picture and a record
  // of that many cells.
  static TimelapsePlan Plan(int width, int height, size_t records);

  // The GIF of a record over a start image of one pixel per cell (bottom
  // row first, as textures are; a pixel of alpha 0 is shown white). Records
  // outside the image or naming a color that is not in colors are skipped.
  static TimelapseGif Encode(const Texture& start, const std::vector<Color>& colors,
                             const std::vector<ColoredCell>& records);

  // The GIF of a picture's own record. Fails for a picture file that cannot
  // be read.
  static TimelapseGif Encode(PictureInformation& picture);

  // Encodes and writes the file whole (an old file is replaced only by a
  // complete new one). The result's error says what failed.
  static TimelapseGif Write(PictureInformation& picture, const std::filesystem::path& file);
};

}  // namespace tinto
