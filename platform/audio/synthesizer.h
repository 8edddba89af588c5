// The game's sounds, built from code: short effects with smooth envelopes
// (no clicks at either end) and calm looping background tracks. Every clip is
// deterministic, so the same call gives the same samples.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace tinto {

class Synthesizer {
 public:
  // A soft, short tick for coloring a cell (mono, about 40 ms).
  static AudioClipPtr PaintClick();
  // A button tap (mono, about 30 ms).
  static AudioClipPtr Click();
  // A round pop for the bomb (mono, about 0.25 s).
  static AudioClipPtr Pop();
  // A swept-noise whoosh for the magic wand (mono, about 0.5 s).
  static AudioClipPtr Whoosh();
  // A rising two-note blip for the zoom search (mono, about 0.25 s).
  static AudioClipPtr Blip();
  // A bright three-note chime for a finished picture (mono, about 1.2 s).
  static AudioClipPtr Chime();

  // Names of the background tracks, in order; each track clip has its name.
  static std::vector<std::string> MusicTrackNames();
  // A looping stereo track by index (wrapped into range); its end joins its
  // start without a seam.
  static AudioClipPtr MusicTrack(int index);
};

}  // namespace tinto
