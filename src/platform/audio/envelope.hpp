#pragma once
// ADSR amplitude envelope of one voice.

namespace engine::audio {

struct Envelope {
  double attack = 0.005;  // seconds; a few milliseconds by default so onsets never click
  double decay = 0.0;     // seconds from full level down to the sustain level
  double sustain = 1.0;   // level held until release, 0..1
  double release = 0.05;  // seconds from the level at release down to silence
  // Decay and release fall along a curve that drops fast and then tails off, as struck and plucked
  // things do; linear suits loops, where a linear release into a linear attack is a smooth
  // crossfade.
  bool linear = false;
};

// Level at time t (seconds from the onset) of a voice released at `hold` seconds.
double EnvelopeLevel(const Envelope& env, double t, double hold);

}  // namespace engine::audio
