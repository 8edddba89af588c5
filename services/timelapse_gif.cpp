// The timelapse encoder: the frame plan, the color table, and the frames
// written through giflib into memory.
#include "services/timelapse_gif.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <unordered_map>

#include "model/texture_controller.h"
#include "platform/gfx/texture.h"
#include "platform/store/files.h"

namespace tinto {
namespace {

// Replays a coloring as an animated GIF built in memory. The start picture becomes one full frame;
// each later frame carries only the rectangle around its newly colored cells, with the rest
// transparent so that earlier frames show through. The plan sets block size, batching and delays
// from the number of usable records, and one color table, built before any byte is written, serves
// all frames. The giflib calls depend on their order: version, screen, loop extension, a delay and
// an image per frame, then the close.
constexpr uint32_t kOpaqueWhite = 0xffffffffu;
constexpr int kGifColors = 256;

// Opaque RGB of a packed pixel; alpha 0 shows white, any other alpha the
// color itself.
uint32_t Shown(uint32_t rgba) { return (rgba >> 24) == 0 ? kOpaqueWhite : (rgba | 0xff000000u); }

// The GIF's colors and the index of every packed color it shows.
struct ColorTable {
  std::vector<GifColorType> entries;  // a power of two, at most 256
  int transparent = 0;
  std::unordered_map<uint32_t, uint8_t> index;
};

// Up to 255 colors keep their exact value and their place in distinct. The limit is not 256
// because the entry after the last color is reserved for transparency and must not be the index of
// a shown color.
ColorTable MakeColorTable(const std::vector<uint32_t>& distinct) {
  ColorTable table;
  std::vector<GifColorType> used;
  if (distinct.size() < size_t(kGifColors)) {
    for (size_t i = 0; i < distinct.size(); ++i) {
      const uint32_t c = distinct[i];
      used.push_back({GifByteType(c & 0xff), GifByteType((c >> 8) & 0xff), GifByteType((c >> 16) & 0xff)});
      table.index[c] = uint8_t(i);
    }
  } else {
    // Too many for one table: giflib's median cut picks 255 of them.
    const size_t n = distinct.size();
    std::vector<GifByteType> red(n), green(n), blue(n), mapped(n);
    for (size_t i = 0; i < n; ++i) {
      red[i] = GifByteType(distinct[i] & 0xff);
      green[i] = GifByteType((distinct[i] >> 8) & 0xff);
      blue[i] = GifByteType((distinct[i] >> 16) & 0xff);
    }
    int size = kGifColors - 1;
    std::vector<GifColorType> map(kGifColors);
    if (GifQuantizeBuffer(unsigned(n), 1, &size, red.data(), green.data(), blue.data(), mapped.data(),
                          map.data()) != GIF_OK) {
      size = 0;
    }
    // Quantizing may return fewer than 255 colors. The clamp keeps one entry even after a failure,
    // and the min below holds each index under size, clear of the transparent one.
    size = std::clamp(size, 1, kGifColors - 1);
    used.assign(map.begin(), map.begin() + size);
    for (size_t i = 0; i < n; ++i) table.index[distinct[i]] = std::min<uint8_t>(mapped[i], uint8_t(size - 1));
  }
  table.transparent = int(used.size());
  // giflib takes color maps whose length is a power of two. The + 1 counts the transparent entry,
  // so 3 colors need 4 entries and 4 colors need 8.
  size_t entries = 2;
  while (entries < used.size() + 1) entries *= 2;
  used.resize(entries, GifColorType{0, 0, 0});
  table.entries = std::move(used);
  return table;
}

// giflib's output callback, appending to the vector passed to EGifOpen; returning anything but
// length would read as a failed write.
int WriteToVector(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  out->insert(out->end(), data, data + length);
  return length;
}

std::string GifError(int code) {
  const char* text = GifErrorString(code);
  return text ? text : "GIF error " + std::to_string(code);
}

// Closes the encoder on every path out.
struct GifCloser {
  GifFileType* gif = nullptr;
  ~GifCloser() {
    if (gif) EGifCloseFile(gif, nullptr);
  }
};

// Goes right before the image it times. DISPOSE_DO_NOT leaves each frame on the canvas, which the
// partial frames after it depend on.
bool PutDelay(GifFileType* gif, int delayCs, int transparent) {
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  control.DelayTime = delayCs;
  control.TransparentColor = transparent;
  GifByteType extension[4];
  EGifGCBToExtension(&control, extension);
  return EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK;
}

// Plays the animation forever in browsers and viewers.
bool PutLoopForever(GifFileType* gif) {
  static const GifByteType kApplication[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  static const GifByteType kLoop[] = {1, 0, 0};
  return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof kApplication, kApplication) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof kLoop, kLoop) == GIF_OK &&
         EGifPutExtensionTrailer(gif) == GIF_OK;
}

}  // namespace

int TimelapsePlan::TotalCs() const {
  if (coloringFrames == 0) return firstDelayCs;
  return firstDelayCs + (coloringFrames - 1) * frameDelayCs + lastDelayCs;
}

TimelapsePlan TimelapseWriter::Plan(int width, int height, size_t records) {
  TimelapsePlan plan;
  // Whole pixels per cell, rounded down; the 1 avoids dividing by zero for an empty picture. A
  // picture too large for the target side still gets kMinBlock, so the GIF can exceed that side.
  plan.block = std::max(kMinBlock, kTargetSide / std::max({width, height, 1}));
  plan.firstDelayCs = kFirstDelayCs;
  plan.lastDelayCs = kLastDelayCs;
  if (records == 0) {
    // Nothing to replay: the picture alone, held like a last frame.
    plan.firstDelayCs = kLastDelayCs;
    return plan;
  }
  const size_t maxFrames = size_t(kMaxColoringFrames);
  // Both divisions round up. If the limit were 100 frames, 250 records would give 3 per frame and
  // 84 frames, the last holding a single record.
  plan.recordsPerFrame = int((records + maxFrames - 1) / maxFrames);
  plan.coloringFrames = int((records + size_t(plan.recordsPerFrame) - 1) / size_t(plan.recordsPerFrame));
  plan.frameDelayCs = std::clamp(kColoringCs / plan.coloringFrames, kMinFrameDelayCs, kMaxFrameDelayCs);
  return plan;
}

TimelapseGif TimelapseWriter::Encode(const Texture& start, const std::vector<Color>& colors,
                                     const std::vector<ColoredCell>& records) {
  TimelapseGif result;
  const int w = start.width();
  const int h = start.height();
  if (w < 1 || h < 1) {
    result.error = "the picture has no cells";
    return result;
  }
  // The records that can be shown, in their order.
  std::vector<std::pair<size_t, uint32_t>> steps;  // cell, color
  steps.reserve(records.size());
  std::vector<uint32_t> palette(colors.size());
  // Full alpha puts these colors in the same form Shown returns, so start pixels and steps share
  // one set of keys in the table.
  for (size_t c = 0; c < colors.size(); ++c) palette[c] = colors[c].WithAlpha(1.0f).ToRGBA32();
  for (const ColoredCell& record : records) {
    const int x = record[0], y = record[1], n = record[2];
    // Dropped before planning, so skipped records neither use up a frame nor leave one empty.
    if (x < 0 || y < 0 || x >= w || y >= h || n < 0 || size_t(n) >= palette.size()) continue;
    // Cells are numbered row by row: in a picture 10 wide, x 3 and y 2 give 23, which the frame
    // loop splits again with % and /.
    steps.push_back({size_t(y) * size_t(w) + size_t(x), palette[size_t(n)]});
  }
  const TimelapsePlan plan = Plan(w, h, steps.size());
  const int block = plan.block;

  // Every color shown, first the start image's, then the record's.
  std::vector<uint32_t> distinct;
  {
    std::unordered_map<uint32_t, bool> seen;
    auto note = [&](uint32_t c) {
      if (seen.emplace(c, true).second) distinct.push_back(c);
    };
    const uint32_t* pixels = start.pixels();
    for (size_t i = 0, n = size_t(w) * size_t(h); i < n; ++i) note(Shown(pixels[i]));
    for (const auto& step : steps) note(step.second);
  }
  const ColorTable table = MakeColorTable(distinct);
  const auto transparent = uint8_t(table.transparent);

  result.width = w * block;
  result.height = h * block;
  int code = 0;
  GifCloser closer;
  closer.gif = EGifOpen(&result.bytes, WriteToVector, &code);
  GifFileType* gif = closer.gif;
  if (!gif) {
    result.error = GifError(code);
    return result;
  }
  // Set before the screen descriptor writes the header; delays and transparency need GIF89.
  EGifSetGifVersion(gif, true);
  ColorMapObject* map = GifMakeMapObject(int(table.entries.size()), table.entries.data());
  if (!map) {
    result.error = "out of memory";
    return result;
  }
  const bool described = EGifPutScreenDesc(gif, result.width, result.height, 8, 0, map) == GIF_OK;
  // The encoder keeps its own copy of the map, so this one is released whether or not the call
  // succeeded.
  GifFreeMapObject(map);
  if (!described || !PutLoopForever(gif)) {
    result.error = GifError(gif->Error);
    return result;
  }

  // One GIF row of cells [x0, x1) of cell row y, each cell `block` pixels.
  std::vector<GifByteType> line(size_t(result.width));
  auto putRows = [&](const uint8_t* cells, int x0, int x1) {
    GifByteType* out = line.data();
    for (int x = x0; x < x1; ++x) out = std::fill_n(out, block, cells[x]);
    const int length = (x1 - x0) * block;
    for (int k = 0; k < block; ++k) {
      if (EGifPutLine(gif, line.data(), length) != GIF_OK) return false;
    }
    return true;
  };
  auto fail = [&] {
    result.error = GifError(gif->Error);
    result.bytes.clear();
    return result;
  };

  // The uncolored picture, whole. GIF rows run top to bottom.
  std::vector<uint8_t> frame(size_t(w) * size_t(h));
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = table.index.at(Shown(start.pixels()[i]));
  if (!PutDelay(gif, plan.firstDelayCs, NO_TRANSPARENT_COLOR) ||
      EGifPutImageDesc(gif, 0, 0, result.width, result.height, false, nullptr) != GIF_OK) {
    return fail();
  }
  for (int y = h - 1; y >= 0; --y) {
    if (!putRows(frame.data() + size_t(y) * size_t(w), 0, w)) return fail();
  }

  // Each further frame: the rectangle around its new cells, the cells not
  // colored in it transparent.
  std::fill(frame.begin(), frame.end(), transparent);
  for (int f = 0; f < plan.coloringFrames; ++f) {
    const size_t first = size_t(f) * size_t(plan.recordsPerFrame);
    const size_t last = std::min(steps.size(), first + size_t(plan.recordsPerFrame));
    // Starts inside out so that the first cell sets all four sides. The plan gives each frame at
    // least one step, so the rectangle is never empty.
    int x0 = w, x1 = 0, y0 = h, y1 = 0;  // cells [x0, x1) x [y0, y1)
    for (size_t s = first; s < last; ++s) {
      const int x = int(steps[s].first % size_t(w));
      const int y = int(steps[s].first / size_t(w));
      frame[steps[s].first] = table.index.at(steps[s].second);
      x0 = std::min(x0, x);
      x1 = std::max(x1, x + 1);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y + 1);
    }
    const bool lastFrame = f + 1 == plan.coloringFrames;
    // Cell rows count upward and GIF rows downward, so the top edge comes from y1: with h 10, y1 4
    // and block 3 the rectangle starts at pixel row 18.
    if (!PutDelay(gif, lastFrame ? plan.lastDelayCs : plan.frameDelayCs, table.transparent) ||
        EGifPutImageDesc(gif, x0 * block, (h - y1) * block, (x1 - x0) * block, (y1 - y0) * block, false,
                         nullptr) != GIF_OK) {
      return fail();
    }
    for (int y = y1 - 1; y >= y0; --y) {
      if (!putRows(frame.data() + size_t(y) * size_t(w), x0, x1)) return fail();
    }
    for (size_t s = first; s < last; ++s) frame[steps[s].first] = transparent;
  }

  // Closing writes the end of the stream and can fail, so it is done here with its result checked.
  // The closer lets go first, or the encoder would be closed twice.
  GifFileType* finished = closer.gif;
  closer.gif = nullptr;
  if (EGifCloseFile(finished, &code) != GIF_OK) {
    result.error = GifError(code);
    result.bytes.clear();
    return result;
  }
  result.frames = plan.Frames();
  result.durationCs = plan.TotalCs();
  result.ok = true;
  return result;
}

// Only the picture file is loaded here; the coloring must already be in picture, or the GIF shows
// the start alone.
TimelapseGif TimelapseWriter::Encode(PictureInformation& picture) {
  if (!picture.LoadPictureFile()) {
    TimelapseGif result;
    result.error = "the picture file cannot be read: " + picture.invalidReason;
    return result;
  }
  // The start the completion view's replay paints on: the grayscale at half strength.
  const TexturePtr start = TextureController::GenerateGrayscaleTexture(picture, 0.5f, false);
  return Encode(*start, picture.Colors(), picture.PlayerProgress());
}

// The whole GIF is in memory before the file is touched, so a failed encode leaves an existing
// file as it was. A failed write clears ok but keeps the bytes.
TimelapseGif TimelapseWriter::Write(PictureInformation& picture, const std::filesystem::path& file) {
  TimelapseGif result = Encode(picture);
  if (!result.ok) return result;
  const std::string_view bytes(reinterpret_cast<const char*>(result.bytes.data()), result.bytes.size());
  if (const FileStatus written = WriteFileAtomic(file, bytes); !written) {
    result.ok = false;
    result.error = written.error;
  }
  return result;
}

}  // namespace tinto
