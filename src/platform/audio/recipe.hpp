#pragma once
// A sound recipe as read from its JSON file (the format is described in assets/sounds/README.md).
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/biquad.hpp"
#include "platform/audio/envelope.hpp"
#include "platform/audio/notes.hpp"
#include "platform/audio/oscillator.hpp"

namespace engine::audio {

struct FilterSpec {
  FilterType type = FilterType::kLowPass;
  double freq = 1000;
  double to = 1000;  // sweeps from freq to `to` over the voice; equal means fixed
  double q = 0.707;
};

// A slow periodic wobble: tremolo depth is a fraction of the level, vibrato depth in semitones.
struct Wobble {
  double rate = 0;
  double depth = 0;
};

// Copies of a layer at a regular interval, optionally loosened by seeded randomness.
struct Repeat {
  std::optional<int> count;  // without it, copies fill the clip
  double every = 0;          // seconds between copies; 0 means the layer plays once
  double jitter = 0;         // each onset is late by up to this fraction of `every`
  double pitch = 0;          // each copy is off by up to this many semitones either way
  double gain = 0;           // each copy is quieter by up to this fraction
};

struct Layer {
  Wave wave = Wave::kSine;
  std::optional<double> freq;  // Hz; in an instrument, without it the layer plays the note
  double ratio = 1;            // multiplies the frequency (an overtone of the note, say)
  double duty = 0.5;
  double gain = 1;
  double sweep = 0;                 // semitones of pitch change
  std::optional<double> sweepTime;  // seconds; without it the sweep spans the held length
  double start = 0;                 // seconds after the onset
  std::optional<double> length;     // seconds held before the release
  Envelope env;
  std::vector<FilterSpec> filters;  // applied in order
  Wobble tremolo;
  Wobble vibrato;
  Repeat repeat;
};

struct Track {
  std::vector<Layer> instrument;  // every layer sounds for every note
  NoteLine line;
  int repeat = 1;
  double gain = 1;
  double gate = 0.9;  // held fraction of each note's duration
  double strum = 0;   // seconds between the onsets of a chord's members, first to last
};

struct Recipe {
  int sampleRate = 44100;
  std::uint64_t seed = 1;
  bool loop = false;
  std::optional<double> duration;
  double peak = 0.9;
  double tempo = 0;  // beats per minute, for tracks
  std::vector<Layer> layers;
  std::vector<Track> tracks;
};

// Throws LoadError "SOURCE: FIELD: message" for anything it cannot use.
Recipe ParseRecipe(const nlohmann::json& json, const std::string& sourceName);

}  // namespace engine::audio
