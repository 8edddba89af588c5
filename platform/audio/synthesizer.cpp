// Sound design in code. Effects are short tones and filtered noise shaped by
// envelopes that start and end at silence; music is soft pads, a gentle bass
// and a plucked arpeggio over a few chords, rendered with wrap-around so
// the last note's tail flows into the start of the loop.
#include "platform/audio/synthesizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tinto {
namespace {

constexpr double kRate = AudioClip::kSampleRate;
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2.0 * kPi;

size_t Frames(double seconds) { return size_t(std::lround(seconds * kRate)); }

double MidiToHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Rises from zero over `attack`, decays exponentially with time constant
// `decay`, and fades to exactly zero over the last `release` seconds.
double Envelope(double t, double length, double attack, double decay, double release) {
  if (t <= 0.0 || t >= length) return 0.0;
  double a = attack > 0.0 && t < attack ? 0.5 - 0.5 * std::cos(kPi * t / attack) : 1.0;
  double d = decay > 0.0 ? std::exp(-std::max(0.0, t - attack) / decay) : 1.0;
  double left = length - t;
  double r = release > 0.0 && left < release ? 0.5 - 0.5 * std::cos(kPi * left / release) : 1.0;
  return a * d * r;
}

// Scales the samples so the loudest one has the given magnitude.
void Normalize(std::vector<float>& samples, float peak) {
  float loudest = 0.0f;
  for (float s : samples) loudest = std::max(loudest, std::fabs(s));
  if (loudest <= 0.0f) return;
  float gain = peak / loudest;
  for (float& s : samples) s *= gain;
}

// A small deterministic noise source (xorshift), values in -1..1.
struct Noise {
  uint32_t state;
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return float(state) / 2147483648.0f - 1.0f;
  }
};

// A sine whose frequency glides exponentially from `from` to `to` over the clip.
std::vector<float> Glide(double seconds, double from, double to, double attack, double decay,
                         double release, double second = 0.0) {
  size_t n = Frames(seconds);
  std::vector<float> out(n);
  double phase = 0.0;
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / kRate;
    double f = from * std::pow(to / from, t / seconds);
    phase += kTwoPi * f / kRate;
    double tone = std::sin(phase) + second * std::sin(2.0 * phase);
    out[i] = float(tone * Envelope(t, seconds, attack, decay, release));
  }
  return out;
}

// A bell-like note: a few partials decaying at different speeds.
void AddBell(std::vector<float>& out, double start, double freq, double length, double gain) {
  static constexpr double kPartials[][3] = {{1.0, 1.0, 1.0}, {2.0, 0.35, 0.55}, {3.0, 0.12, 0.35},
                                            {4.2, 0.05, 0.2}};
  size_t first = Frames(start);
  size_t n = std::min(Frames(length), out.size() - std::min(first, out.size()));
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / kRate;
    double v = 0.0;
    for (const auto& p : kPartials) {
      v += p[1] * std::sin(kTwoPi * freq * p[0] * t) * Envelope(t, length, 0.004, 0.35 * p[2], 0.05);
    }
    out[first + i] += float(gain * v);
  }
}

AudioClipPtr Mono(const char* name, std::vector<float> samples, float peak) {
  Normalize(samples, peak);
  return std::make_shared<AudioClip>(name, 1, std::move(samples));
}

struct Track {
  const char* name;
  double chordSeconds;
  std::vector<std::vector<int>> chords;  // MIDI notes, lowest first
};

const std::vector<Track>& Tracks() {
  static const std::vector<Track> tracks = {
      // C major 7, A minor 7, F major 7, G suspended resolving home.
      {"calm", 2.4, {{60, 64, 67, 71}, {57, 60, 64, 67}, {53, 57, 60, 64}, {55, 59, 62, 67}}},
      // F major 9, D minor 7, B flat major 7, C suspended 4.
      {"dream", 2.8, {{53, 57, 60, 64}, {50, 57, 60, 65}, {58, 62, 65, 69}, {48, 55, 60, 65}}},
      // D minor 9, G major, C major 7, A minor 7: a slow walk down.
      {"breeze", 2.6, {{50, 57, 60, 64}, {55, 59, 62, 66}, {48, 55, 59, 64}, {57, 60, 64, 67}}},
      // E flat major 7, C minor 7, A flat major 7, B flat suspended: warm and low.
      {"evening", 3.0, {{51, 55, 58, 62}, {48, 55, 58, 63}, {44, 51, 55, 60}, {46, 53, 58, 63}}},
      // G major, E minor 7, C add 9, D suspended 4: bright and open.
      {"sunny", 2.2, {{55, 59, 62, 67}, {52, 55, 59, 62}, {48, 55, 62, 64}, {50, 55, 57, 62}}},
  };
  return tracks;
}

// Adds a stereo note into a looping buffer: samples past the end wrap to the
// start. The tone runs on a rotating phasor and the decay on a running
// product, since tracks hold hundreds of thousands of samples per note.
void AddLoopNote(std::vector<float>& stereo, double start, double length, double freq, double gain,
                 double pan, double attack, double decay, double brightness) {
  const size_t frames = stereo.size() / 2;
  const size_t first = Frames(start);
  const size_t n = Frames(length);
  const size_t attackEnd = Frames(attack);
  const double release = std::min(0.4, length * 0.5);
  const size_t releaseStart = n - std::min(n, Frames(release));
  const double left = gain * std::cos(pan * kPi * 0.5);
  const double right = gain * std::sin(pan * kPi * 0.5);
  const double stepCos = std::cos(kTwoPi * freq / kRate), stepSin = std::sin(kTwoPi * freq / kRate);
  const double decayStep = decay > 0.0 ? std::exp(-1.0 / (decay * kRate)) : 1.0;
  double c = 1.0, sn = 0.0, level = 1.0;
  for (size_t i = 0; i < n; ++i) {
    double env = level;
    if (i < attackEnd) env *= 0.5 - 0.5 * std::cos(kPi * double(i) / double(attackEnd));
    else level *= decayStep;
    if (i >= releaseStart) env *= 0.5 - 0.5 * std::cos(kPi * double(n - i) / double(n - releaseStart));
    // sin 2x and sin 3x from sin x and cos x.
    double tone = sn + brightness * (2.0 * sn * c) + 0.3 * brightness * (sn * (3.0 - 4.0 * sn * sn));
    double v = tone * env;
    size_t frame = (first + i) % frames;
    stereo[frame * 2] += float(v * left);
    stereo[frame * 2 + 1] += float(v * right);
    double nc = c * stepCos - sn * stepSin;
    sn = sn * stepCos + c * stepSin;
    c = nc;
  }
}

}  // namespace

AudioClipPtr Synthesizer::PaintClick() {
  std::vector<float> s = Glide(0.04, 1900.0, 1100.0, 0.002, 0.008, 0.006, 0.15);
  return Mono("paint", std::move(s), 0.45f);
}

AudioClipPtr Synthesizer::Click() {
  std::vector<float> s = Glide(0.03, 2600.0, 2200.0, 0.0015, 0.006, 0.005);
  return Mono("click", std::move(s), 0.4f);
}

AudioClipPtr Synthesizer::Pop() {
  std::vector<float> s = Glide(0.25, 620.0, 140.0, 0.003, 0.06, 0.03, 0.25);
  // A breath of noise on the attack gives the pop its burst.
  Noise noise{0x2545f491u};
  for (size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / kRate;
    s[i] += float(0.3 * noise.Next() * Envelope(t, 0.25, 0.002, 0.012, 0.2));
  }
  return Mono("pop", std::move(s), 0.8f);
}

AudioClipPtr Synthesizer::Whoosh() {
  const double seconds = 0.5;
  size_t n = Frames(seconds);
  std::vector<float> s(n);
  Noise noise{0x9e3779b9u};
  // Noise through a band-pass whose centre sweeps up and back down.
  double low = 0.0, band = 0.0;
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / kRate;
    double sweep = std::sin(kPi * t / seconds);
    double centre = 350.0 + 2800.0 * sweep * sweep;
    double f = 2.0 * std::sin(kPi * centre / kRate);
    double high = noise.Next() - low - 0.6 * band;
    band += f * high;
    low += f * band;
    double env = std::pow(std::sin(kPi * t / seconds), 2.0);
    s[i] = float(band * env);
  }
  return Mono("whoosh", std::move(s), 0.6f);
}

AudioClipPtr Synthesizer::Blip() {
  const double seconds = 0.26;
  std::vector<float> s(Frames(seconds));
  AddBell(s, 0.0, MidiToHz(88), 0.12, 0.8);   // E6
  AddBell(s, 0.1, MidiToHz(93), 0.16, 1.0);   // A6
  return Mono("blip", std::move(s), 0.5f);
}

AudioClipPtr Synthesizer::Chime() {
  const double seconds = 1.2;
  std::vector<float> s(Frames(seconds));
  AddBell(s, 0.0, MidiToHz(84), 0.9, 0.8);    // C6
  AddBell(s, 0.12, MidiToHz(88), 0.9, 0.8);   // E6
  AddBell(s, 0.24, MidiToHz(91), 0.96, 1.0);  // G6
  return Mono("chime", std::move(s), 0.7f);
}

std::vector<std::string> Synthesizer::MusicTrackNames() {
  std::vector<std::string> names;
  for (const Track& t : Tracks()) names.push_back(t.name);
  return names;
}

AudioClipPtr Synthesizer::MusicTrack(int index) {
  const auto& tracks = Tracks();
  const int count = int(tracks.size());
  const Track& track = tracks[size_t(((index % count) + count) % count)];
  const double chord = track.chordSeconds;
  const double total = chord * double(track.chords.size());
  std::vector<float> stereo(Frames(total) * 2, 0.0f);
  for (size_t c = 0; c < track.chords.size(); ++c) {
    const std::vector<int>& notes = track.chords[c];
    const double start = chord * double(c);
    // Pad: every chord tone, slow in, overlapping the next chord.
    for (size_t k = 0; k < notes.size(); ++k) {
      double pan = 0.3 + 0.4 * double(k) / double(notes.size() - 1);
      AddLoopNote(stereo, start, chord + 0.8, MidiToHz(notes[k]), 0.12, pan, 0.6, 0.0, 0.15);
    }
    // Bass: the root two octaves down.
    AddLoopNote(stereo, start, chord + 0.3, MidiToHz(notes[0] - 24), 0.22, 0.5, 0.08, 1.6, 0.1);
    // Arpeggio: chord tones an octave up in eighths, swaying between the sides.
    const int steps = 8;
    static constexpr int kPattern[] = {0, 1, 2, 3, 2, 1, 2, 3};
    for (int i = 0; i < steps; ++i) {
      int note = notes[size_t(kPattern[i]) % notes.size()] + 12;
      double at = start + chord * double(i) / steps;
      AddLoopNote(stereo, at, 0.9, MidiToHz(note), 0.07, i % 2 ? 0.7 : 0.3, 0.006, 0.35, 0.4);
    }
  }
  Normalize(stereo, 0.5f);
  return std::make_shared<AudioClip>(track.name, 2, std::move(stereo));
}

}  // namespace tinto
