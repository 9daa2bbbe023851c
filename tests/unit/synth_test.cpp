/*
 * Renders sound recipes, mostly inline JSON, and measures pitch, level, timing and spectrum back
 * from the samples instead of comparing them with stored audio. Helpers near the top turn samples
 * into levels and seconds into sample indices, then find zero crossings, peaks, single frequencies
 * and the sizes of steps. The later tests read the game's own recipes from assets/sounds;
 * GameSounds renders them on first use and shares the clips within the process. Clips made in
 * slices, in windows, by streaming or merely measured are checked against the one made in one go,
 * so that path is the reference for the others.
 */
#include "platform/audio/synth.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio/mixdown.hpp"
#include "platform/audio/recipe.hpp"
#include "platform/audio/streamed_mix.hpp"
#include "platform/errors.hpp"
#include "platform/json_file.hpp"

namespace engine::audio {
namespace {

using nlohmann::json;

// Just a label handed to the synthesiser for its messages; the recipe text is inline and nothing
// is read from this path. SynthErrors expects each message to start with it.
constexpr const char* kSource = "sounds/test.json";

// Malformed JSON text throws the JSON library's own exception from parse, before Synthesize runs,
// and the LoadError handlers in these tests do not catch that.
Clip Render(const std::string& recipe) {
  return Synthesize(json::parse(recipe), kSource);
}

// As Synthesize, made a voice at a time as between frames; `slices` counts them.
Clip RenderInSlices(const json& recipe, const std::string& source, int* slices = nullptr) {
  Synthesis synthesis(recipe, source);
  // Starts at 1 because the Advance call that returns true ends the loop uncounted: false, false,
  // true gives 3.
  int n = 1;
  while (!synthesis.Advance(0)) ++n;
  if (slices) *slices = n;
  return synthesis.Finish();
}

// A sample as a level within [-1, 1].
float Level(const Clip& c, size_t i) {
  return c.samples[i] / kFullScale;
}

std::vector<float> Levels(const Clip& c) {
  std::vector<float> levels(c.samples.size());
  for (size_t i = 0; i < levels.size(); ++i) levels[i] = Level(c, i);
  return levels;
}

// Truncates to the sample at or just before t and does not clamp to the clip. PeakIn clamps its
// end itself; other callers must pass times inside the clip.
size_t At(const Clip& c, double t) {
  return static_cast<size_t>(t * c.sampleRate);
}

// Frequency from the upward zero crossings in [t0, t1), interpolated between samples.
double MeasuredHz(const Clip& c, double t0, double t1) {
  // Counts one crossing per cycle, which holds for the plain waves measured here. The window has
  // to lie inside the clip and hold a single pitch, since overlapping notes would add or hide
  // crossings.
  std::vector<double> crossings;
  for (size_t i = At(c, t0); i + 1 < At(c, t1); ++i) {
    float a = Level(c, i), b = Level(c, i + 1);
    // The straight line between the two samples gives the fraction: a = -0.25 and b = 0.75 cross
    // at i + 0.25. With a below zero and b not, a - b cannot be zero.
    if (a < 0 && b >= 0) crossings.push_back(i + a / (a - b));
  }
  // One crossing spans no period, so 0 is returned, which fails the caller's comparison instead of
  // dividing by zero.
  if (crossings.size() < 2) return 0;
  // N crossings enclose N - 1 periods. Three crossings at samples 0, 100 and 200 in a clip of
  // 48000 samples a second give 2 * 48000 / 200 = 480 Hz.
  return (crossings.size() - 1) * c.sampleRate / (crossings.back() - crossings.front());
}

// Largest absolute level in the window, with the end cut to the clip's length. A window wholly
// past the end gives 0, so a test for silence should also know the clip is long enough.
double PeakIn(const Clip& c, double t0, double t1) {
  float peak = 0;
  for (size_t i = At(c, t0); i < std::min(At(c, t1), c.samples.size()); ++i)
    peak = std::max(peak, std::abs(Level(c, i)));
  return peak;
}

// Amplitude of one frequency over the whole clip (Goertzel).
double Magnitude(const Clip& c, double hz) {
  // A two-term recurrence tuned to hz: s1 and s2 hold its last two outputs, and the closing
  // formula turns them into a magnitude without a full transform.
  double k = 2.0 * std::cos(2.0 * std::numbers::pi * hz / c.sampleRate);
  double s1 = 0, s2 = 0;
  for (float x : Levels(c)) {
    double s0 = x + k * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  // Dividing by the sample count makes the result independent of clip length, but a steady sine of
  // amplitude 1 reads about 0.5. The tests therefore compare magnitudes within one clip and never
  // against an absolute level.
  return std::sqrt(s1 * s1 + s2 * s2 - k * s1 * s2) / c.samples.size();
}

// The largest step between neighbouring samples that is still ordinary for this clip.
float TypicalMaxStep(const Clip& c) {
  // Takes the 99th percentile of the steps, so a few isolated jumps cannot raise the limit they
  // are judged by. With 1000 steps the value at index 990 is used, and nth_element puts it there
  // without a full sort. The clip needs at least two samples.
  std::vector<float> steps;
  for (size_t i = 1; i < c.samples.size(); ++i)
    steps.push_back(std::abs(Level(c, i) - Level(c, i - 1)));
  std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
  return steps[steps.size() * 99 / 100];
}

// The step heard when a loop goes from its last sample back to its first. The clip must not be
// empty, or size() - 1 wraps round.
float LoopSeamStep(const Clip& c) {
  return std::abs(Level(c, 0) - Level(c, c.samples.size() - 1));
}

TEST(SynthPitch, EveryWaveAndPitchSpellingPlaysItsFrequency) {
  struct Case {
    const char* wave;
    // Pasted into the recipe as raw JSON, so a note name carries its own quotes while a plain
    // number has none.
    const char* freq;
    double hz;
  } cases[] = {
      {"sine", "440", 440.0},        {"sine", "\"A4\"", 440.0},     {"sine", "\"C5\"", 523.2511},
      {"sine", "\"F#3\"", 184.9972}, {"sine", "\"Bb2\"", 116.5409}, {"triangle", "\"A4\"", 440.0},
      {"saw", "\"A4\"", 440.0},      {"square", "\"A4\"", 440.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.wave) + " " + c.freq);
    Clip clip = Render(std::string(R"({"layers":[{"wave":")") + c.wave + R"(","freq":)" + c.freq +
                       R"(,"length":1}]})");
    // Measured well inside the one-second note, away from attack and release. The expected values
    // are equal temperament from A4 = 440: Bb2 lies 23 semitones lower, and 440 * 2^(-23/12) =
    // 116.5409.
    EXPECT_NEAR(MeasuredHz(clip, 0.1, 0.9), c.hz, 0.01);
  }
}

TEST(SynthPitch, HighSawAndSquareNotesDoNotAlias) {
  // At 3500 Hz the 12th and 13th harmonics and beyond fold back below the fundamental, onto
  // 2100, 1400 and 700 Hz, unless the wave's edges are band-limited.
  for (const char* wave : {"saw", "square"}) {
    SCOPED_TRACE(wave);
    Clip clip =
        Render(std::string(R"({"layers":[{"wave":")") + wave + R"(","freq":3500,"length":1}]})");
    double fundamental = Magnitude(clip, 3500);
    // These are the folds at 44100 samples a second: 12 * 3500 = 42000 comes back at 44100 - 42000
    // = 2100, 13 * 3500 = 45500 at 1400, and the 25th harmonic, 87500, at 88200 - 87500 = 700.
    // Another sample rate would need other frequencies here.
    for (double alias : {2100.0, 1400.0, 700.0})
      EXPECT_LT(Magnitude(clip, alias), 1e-3 * fundamental) << alias;
  }
}

TEST(SynthPitch, SweepMovesExponentiallyBetweenItsEnds) {
  Clip clip =
      Render(R"({"layers":[{"wave":"sine","freq":200,"length":1,"sweep":{"to":800,"time":1}}]})");
  // Two octaves in one second means 200 * 2^(2t). The window's middle is t = 0.025, hence the
  // exponent 0.05, about 207 Hz. Halfway through, the pitch is 400, where a linear sweep would
  // give 500.
  EXPECT_NEAR(MeasuredHz(clip, 0.0, 0.05), 200 * std::exp2(0.05), 5);
  EXPECT_NEAR(MeasuredHz(clip, 0.48, 0.52), 400, 5);
  EXPECT_NEAR(MeasuredHz(clip, 1.0, 1.04), 800, 5);  // holds the end pitch through the release
}

TEST(SynthEnvelope, SegmentsReachTheirLevelsOnTime) {
  // attack 0.1, decay 0.1 to 0.5, held until 0.4, release 0.2; the whole clip peaks at 0.9.
  struct Case {
    bool linear;
    double t;
    // The envelope's value times the clip peak of 0.9. Linear at 0.15 s is halfway from 1 to 0.5:
    // 0.75 * 0.9 = 0.675. The curved segments fall with the cube of the time remaining, so halfway
    // leaves 0.5^3 = 0.125 of the drop.
    double level;
  } cases[] = {
      {true, 0.05, 0.45},  {true, 0.10, 0.90},          {true, 0.15, 0.675},
      {true, 0.30, 0.45},  {true, 0.50, 0.225},         {false, 0.15, 0.9 * (0.5 + 0.5 * 0.125)},
      {false, 0.30, 0.45}, {false, 0.50, 0.45 * 0.125},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.linear ? "linear" : "curved") << " at " << c.t);
    Clip clip = Render(std::string(R"({"layers":[{"wave":"sine","freq":1000,"length":0.4,
        "env":{"attack":0.1,"decay":0.1,"sustain":0.5,"release":0.2,"linear":)") +
                       (c.linear ? "true" : "false") + "}}]}");
    // The release comes after the length: 0.4 + 0.2 = 0.6 s.
    EXPECT_NEAR(clip.Duration(), 0.6, 1.0 / clip.sampleRate);
    // The 2 ms window holds two cycles of the 1000 Hz tone, so its peak reaches the envelope; the
    // tolerance covers the envelope's own movement within the window.
    EXPECT_NEAR(PeakIn(clip, c.t - 0.001, c.t + 0.001), c.level, 0.02);
    EXPECT_LT(std::abs(Level(clip, 0)), 1e-3);
    EXPECT_LT(std::abs(Level(clip, clip.samples.size() - 1)), 1e-3);
  }
}

TEST(SynthEnvelope, LayerWithoutLengthFillsAClipWithADurationAndIsAHitWithout) {
  Clip filled = Render(R"({"duration":0.31,"layers":[{"wave":"sine","freq":880}]})");
  EXPECT_NEAR(filled.Duration(), 0.31, 1.0 / filled.sampleRate);
  // The default release is 0.05 s, so in a 0.31 s clip it begins at 0.26, just after this window.
  EXPECT_NEAR(PeakIn(filled, 0.24, 0.25), 0.9, 0.01);  // held until the release must begin
  EXPECT_LT(std::abs(Level(filled, filled.samples.size() - 1)), 1e-3);

  Clip hit = Render(R"({"layers":[{"wave":"sine","freq":880,
      "env":{"attack":0.01,"decay":0.1,"sustain":0.5,"release":0.2}}]})");
  // With neither length nor duration the note lasts for its attack and decay, and the release
  // follows. The sustain level is passed through without being held.
  EXPECT_NEAR(hit.Duration(), 0.01 + 0.1 + 0.2, 1.0 / hit.sampleRate);
}

TEST(SynthFilter, PassesItsBandAndCutsTheRest) {
  struct Case {
    const char* filter;
    double passes;
    double cuts;
  } cases[] = {
      {R"({"type":"lowpass","freq":400})", 200, 4000},
      {R"({"type":"highpass","freq":2000})", 4000, 200},
      {R"({"type":"bandpass","freq":1000,"q":3})", 1000, 200},
      {R"({"type":"bandpass","freq":1000,"q":3})", 1000, 4000},
      {R"([{"type":"highpass","freq":600},{"type":"lowpass","freq":1200}])", 1000, 4000},
      {R"([{"type":"highpass","freq":600},{"type":"lowpass","freq":1200}])", 1000, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    std::string layers;
    // Three sines of equal gain each go through their own copy of the filter, then are summed.
    // Comparing them within the one clip keeps the final peak scaling out of the result.
    for (int hz : {200, 1000, 4000})
      layers += std::string(layers.empty() ? "" : ",") + R"({"wave":"sine","length":0.5,"freq":)" +
                std::to_string(hz) + R"(,"filter":)" + c.filter + "}";
    Clip clip = Render(R"({"layers":[)" + layers + "]}");
    // A list of filters works in series: highpass 600 followed by lowpass 1200 leaves 1000 Hz and
    // cuts both 200 and 4000.
    EXPECT_GT(Magnitude(clip, c.passes), 5 * Magnitude(clip, c.cuts));
  }
}

TEST(SynthFilter, SweepOpensTheFilterOverTheVoice) {
  Clip clip = Render(R"({"layers":[{"wave":"noise","length":1,
      "filter":{"type":"lowpass","freq":200,"to":8000}}]})");
  // The summed sample-to-sample movement grows with the high-frequency content of noise. Both
  // windows are 0.1 s long, so the sums can be compared directly.
  auto roughness = [&](double t0, double t1) {
    double sum = 0;
    for (size_t i = At(clip, t0) + 1; i < At(clip, t1); ++i)
      sum += std::abs(Level(clip, i) - Level(clip, i - 1));
    return sum;
  };
  EXPECT_GT(roughness(0.85, 0.95), 5 * roughness(0.05, 0.15));
}

TEST(SynthLevel, MixPeaksExactlyAtThePeakSetting) {
  // The gains of 10 would drive the sum far past full scale, so the mix has to be scaled down to
  // land on the requested peak.
  for (double peak : {1.0, 0.9, 0.4}) {
    Clip clip = Render(R"({"peak":)" + std::to_string(peak) + R"(,"layers":[
        {"wave":"square","freq":110,"gain":10,"length":0.3},
        {"wave":"saw","freq":111,"gain":10,"length":0.3},
        {"wave":"noise","gain":10,"length":0.3}]})");
    float max = 0;
    for (float s : Levels(clip)) max = std::max(max, std::abs(s));
    EXPECT_NEAR(max, peak, 1 / kFullScale);  // to a step of the 16-bit samples
  }
}

TEST(SynthNoise, SeedDecidesTheSamples) {
  // Both the noise and the repeat jitter are random here, so a difference between seeds does not
  // tell which of the two changed.
  auto recipe = [](int seed) {
    return R"({"seed":)" + std::to_string(seed) + R"(,"duration":0.5,"layers":[
        {"wave":"noise","length":0.02,"repeat":{"every":0.05,"jitter":0.8,"gain":0.5}}]})";
  };
  EXPECT_EQ(Render(recipe(3)).samples, Render(recipe(3)).samples);
  EXPECT_NE(Render(recipe(3)).samples, Render(recipe(4)).samples);
}

// Onset of each burst: the first sample above `threshold` after at least 10 ms of silence.
std::vector<double> Onsets(const Clip& c, float threshold) {
  std::vector<double> onsets;
  // A tone dips below the threshold around each zero crossing. At 1000 Hz these dips are far
  // shorter than 10 ms, so they do not split a burst.
  size_t quiet = At(c, 0.01), lastLoud = 0;
  for (size_t i = 0; i < c.samples.size(); ++i) {
    if (std::abs(Level(c, i)) < threshold) continue;
    if (onsets.empty() || i - lastLoud > quiet) onsets.push_back(double(i) / c.sampleRate);
    // Moved on by each loud sample, so the gap is measured from the end of the previous burst and
    // not from its onset.
    lastLoud = i;
  }
  return onsets;
}

TEST(SynthRepeat, CopiesStartOnTheirIntervalOrLateWithinIt) {
  auto recipe = [](double jitter) {
    return R"({"duration":1,"layers":[{"wave":"sine","freq":1000,"length":0.02,
        "env":{"attack":0.001,"release":0.01},"repeat":{"every":0.25,"jitter":)" +
           std::to_string(jitter) + "}}]}";
  };
  std::vector<double> onsets = Onsets(Render(recipe(0)), 0.01f);
  // Fatal on purpose: the loop below indexes four onsets. With no count given, an interval of 0.25
  // s fills the 1 s duration with four copies.
  ASSERT_EQ(onsets.size(), 4u);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(onsets[k], 0.25 * k, 0.001);

  onsets = Onsets(Render(recipe(0.8)), 0.01f);
  ASSERT_EQ(onsets.size(), 4u);
  double offGrid = 0;
  for (int k = 0; k < 4; ++k) {
    EXPECT_GE(onsets[k], 0.25 * k - 0.001);
    // A copy may be late by at most jitter times the interval, 0.8 * 0.25 = 0.2 s. Even then the
    // next starts 0.05 s later, and a burst lasts 0.02 + 0.01 s, which leaves 20 ms of quiet,
    // enough for Onsets to tell them apart.
    EXPECT_LE(onsets[k], 0.25 * k + 0.2 + 0.001);
    offGrid = std::max(offGrid, onsets[k] - 0.25 * k);
  }
  // Without this, a jitter that was ignored would satisfy the bounds above.
  EXPECT_GT(offGrid, 0.01);
}

TEST(SynthRepeat, NoiseCopiesAreNotReplays) {
  Clip clip = Render(R"({"layers":[{"wave":"noise","length":0.05,"env":{"attack":0,"release":0},
      "repeat":{"every":0.1,"count":2}}]})");
  // The second copy starts at 0.1 s and each lasts 0.05 s, so copy / 2 samples cover one whole
  // copy. With zero attack and release both have the same flat envelope, and any difference must
  // come from the noise.
  size_t copy = At(clip, 0.1);
  std::vector<Sample> first(clip.samples.begin(), clip.samples.begin() + copy / 2);
  std::vector<Sample> second(clip.samples.begin() + copy, clip.samples.begin() + copy + copy / 2);
  EXPECT_NE(first, second);
}

TEST(SynthSequence, NotesFollowTempoRestsAndGate) {
  // 120 bpm: A4 on beat 0, a rest, E5 for two beats from beat 2; each held for 90 % of its length.
  Clip clip = Render(R"({"tempo":120,"tracks":[{"instrument":[{"wave":"sine",
      "env":{"release":0.05}}],"notes":"A4:1 r | E5:2"}]})");
  // A beat is 0.5 s, so E5 starts at 1.0 s, is held for 0.9 of its 1.0 s and releases for 0.05,
  // ending at 1.95. The bar sign takes no time.
  EXPECT_NEAR(clip.Duration(), 1.0 + 0.9 + 0.05, 1.0 / clip.sampleRate);
  EXPECT_NEAR(MeasuredHz(clip, 0.05, 0.4), 440.0, 0.05);
  // Exactly zero: A4 is held to 0.45 s and its release is over at 0.5, while E5 has not begun.
  EXPECT_EQ(PeakIn(clip, 0.5, 1.0), 0.0);
  EXPECT_NEAR(MeasuredHz(clip, 1.05, 1.85), 659.255, 0.05);
}

TEST(SynthSequence, ChordsPlayEveryMemberAndFixedPitchLayersIgnoreTheNote) {
  Clip chord = Render(R"({"tempo":60,"tracks":[{"instrument":[{"wave":"sine"}],
      "notes":"C4+E4+G4:1"}]})");
  // 440 Hz is not in the chord and serves as the floor that each member must clear tenfold.
  for (double hz : {261.63, 329.63, 392.0})
    EXPECT_GT(Magnitude(chord, hz), 10 * Magnitude(chord, 440.0)) << hz;

  Clip drum = Render(R"({"tempo":60,"tracks":[{"instrument":[{"wave":"sine","freq":100}],
      "notes":"C4 G6"}]})");
  // The notes still set the timing, one beat each when no length is written, but both hits sound
  // at the layer's own 100 Hz.
  EXPECT_NEAR(MeasuredHz(drum, 0.1, 0.8), 100, 0.05);
  EXPECT_NEAR(MeasuredHz(drum, 1.1, 1.8), 100, 0.05);
}

TEST(SynthSequence, StrumStaggersTheChordMembersInOrder) {
  Clip clip = Render(R"({"tempo":60,"tracks":[{"strum":0.2,"instrument":[{"wave":"sine"}],
      "notes":"A4+E5:1"}]})");
  // Only the first member sounds before 0.2 s, so its pitch can be measured alone.
  EXPECT_NEAR(MeasuredHz(clip, 0.02, 0.18), 440.0, 0.1);
  // The second member starts 0.2 s late and still gets its full 0.9 s hold and 0.05 s release, so
  // the strum lengthens the clip.
  EXPECT_NEAR(clip.Duration(), 0.2 + 0.9 + 0.05, 1.0 / clip.sampleRate);
}

TEST(SynthLoop, LengthComesFromTheTracksAndTailsWrapToTheStart) {
  // Two bars of 4 beats at 120 bpm = 4 s; the last note rings past the end into the start.
  Clip clip = Render(R"({"tempo":120,"loop":true,"tracks":[{"repeat":2,
      "instrument":[{"wave":"sine","env":{"release":0.5}}],"notes":"r:3 A4:1"}]})");
  EXPECT_TRUE(clip.loop);
  EXPECT_EQ(clip.samples.size(), std::llround(4.0 * clip.sampleRate));
  // The last A4 starts at beat 7, 3.5 s, is held to 3.95 and rings until 4.45, so 0.45 s of it
  // folds onto the start. No other note sounds here, because the first A4 waits until 1.5 s.
  EXPECT_GT(PeakIn(clip, 0.0, 0.3), 0.05);
  EXPECT_EQ(PeakIn(clip, 0.5, 1.5), 0.0);
  EXPECT_LE(LoopSeamStep(clip), TypicalMaxStep(clip));
}

TEST(SynthLoop, SustainedToneJoinsWithoutAJump) {
  // 331 Hz does not fit a whole number of cycles into 0.5317 s, so a plain cut would jump.
  for (const char* wave : {"sine", "saw"}) {
    SCOPED_TRACE(wave);
    Clip clip = Render(std::string(R"({"loop":true,"duration":0.5317,"layers":[{"wave":")") + wave +
                       R"(","freq":331,"env":{"attack":0.05,"release":0.05,"linear":true},
        "vibrato":{"rate":3,"depth":0.2},"filter":{"type":"lowpass","freq":2000}}]})");
    // A loop is exactly its duration long; the release is folded in and does not extend it.
    EXPECT_EQ(clip.samples.size(), std::llround(0.5317 * clip.sampleRate));
    // The limit is the clip's own usual step, so it suits the gentle sine and the steeper saw
    // alike.
    EXPECT_LE(LoopSeamStep(clip), TypicalMaxStep(clip));
  }
}

TEST(SynthErrors, BadFieldsNameTheFileAndTheField) {
  struct Case {
    const char* recipe;
    const char* message;
  } cases[] = {
      {R"({"layers":[{"wave":"sinus","freq":440}]})", R"(layers[0].wave: unknown wave "sinus")"},
      {R"({"layers":[{"freq":440}]})", "layers[0].wave: missing"},
      {R"({"layers":[{"wave":"sine"}]})", "layers[0].freq: missing"},
      {R"({"layers":[{"wave":"sine","freq":"H5"}]})", R"(layers[0].freq: "H5" is not a note)"},
      {R"({"layers":[{"wave":"sine","freq":440,"gain":"loud"}]})",
       "layers[0].gain: expected a number"},
      {R"({"layers":[{"wave":"sine","freq":440,"env":{"atack":0.1}}]})",
       "layers[0].env.atack: unknown field"},
      {R"({"layers":[{"wave":"sine","freq":440,"env":{"sustain":2}}]})",
       "layers[0].env.sustain: must be at most 1"},
      {R"({"layers":[{"wave":"noise"},{"wave":"noise","filter":[{"type":"lowpass","freq":100},
         {"type":"notch","freq":100}]}]})",
       R"(layers[1].filter[1].type: unknown type "notch")"},
      {R"({"layers":[{"wave":"noise","repeat":{"every":0.1}}]})",
       "layers[0].repeat.count: missing"},
      {R"({"loop":true,"layers":[{"wave":"noise"}]})", "duration: missing"},
      {R"({"tracks":[{"instrument":[{"wave":"sine"}],"notes":"C5"}]})", "tempo: missing"},
      {R"({"tempo":120,"tracks":[{"instrument":[{"wave":"sine"}],"notes":"C5 E5:x"}]})",
       R"(tracks[0].notes: bad note "E5:x")"},
      {R"({"tempo":120,"tracks":[{"instrument":[{"wave":"sine"}],"notes":"C5 E55"}]})",
       R"(tracks[0].notes: bad note "E55")"},
      {R"({"tempo":120,"tracks":[{"instrument":[{"wave":"sine","sweep":{"to":"C6"}}],
         "notes":"C5"}]})",
       "tracks[0].instrument[0].sweep.to: needs the layer's own freq"},
      {R"({"tempo":120,"tracks":[{"instrument":[{"wave":"noise"},{"wave":"saw"}],"notes":"x"}]})",
       R"(tracks[0].notes: "x" hits need every instrument layer to have its own freq)"},
      {R"({"tempo":120,"tracks":[{"instrument":[],"notes":"C5"}]})",
       "tracks[0].instrument: expected a list of layers"},
      {R"({"layers":[{"wave":"sine","freq":440,"gain":0}]})", "renders silence"},
      {R"({"volume":1,"layers":[{"wave":"noise"}]})", "volume: unknown field"},
      {R"({})", "layers: missing"},
      {R"([1,2])", "recipe: expected an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recipe);
    // Bad recipes must give the same message on both routes. In the sliced one the error may come
    // from the constructor, Advance or Finish, so the whole helper runs inside the try.
    for (bool inSlices : {false, true}) {
      SCOPED_TRACE(inSlices ? "in slices" : "at once");
      try {
        if (inSlices)
          RenderInSlices(json::parse(c.recipe), kSource);
        else
          Render(c.recipe);
        ADD_FAILURE() << "no error";
      } catch (const LoadError& e) {
        // rfind with position 0 can match at the start alone, which makes it a starts-with test.
        EXPECT_EQ(std::string(e.what()).rfind(std::string(kSource) + ": ", 0), 0u) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      }
    }
  }
}

// Owns one temporary recipe file, removed after each test. Removing a file that was never written
// is no error, which the missing-file test relies on.
class SynthFileTest : public testing::Test {
 protected:
  std::filesystem::path Write(const std::string& text) {
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the path is returned.
    std::ofstream(path_) << text;
    return path_;
  }
  void TearDown() override { std::filesystem::remove(path_); }
  // Per process: CTest runs these cases side by side.
  std::filesystem::path path_ = std::filesystem::temp_directory_path() /
                                ("synth_test_recipe-" + std::to_string(::getpid()) + ".json");
};

TEST_F(SynthFileTest, SyntaxErrorNamesLineAndColumn) {
  auto file = Write("{\n  \"layers\": [\n    {\"wave\": \"sine\" \"freq\": 440}\n  ]\n}\n");
  try {
    LoadRecipeFile(file);
    FAIL() << "no error";
  } catch (const LoadError& e) {
    // Line 3, at the string that should have been preceded by a comma (columns 21 to 26).
    std::string prefix = file.string() + ":3:";
    std::string what = e.what();
    ASSERT_EQ(what.rfind(prefix, 0), 0u) << what;
    // stoi reads the digits after the line number and stops at the next character. The fatal check
    // above ensures that the prefix is there to be skipped.
    int column = std::stoi(what.substr(prefix.size()));
    EXPECT_GE(column, 21) << what;
    EXPECT_LE(column, 27) << what;
  }
}

TEST_F(SynthFileTest, MissingFileIsNamed) {
  path_ = std::filesystem::temp_directory_path() / "no_such_recipe.json";
  EXPECT_THROW(
      {
        try {
          LoadRecipeFile(path_);
        } catch (const LoadError& e) {
          EXPECT_NE(std::string(e.what()).find(path_.string()), std::string::npos);
          // Thrown again so that EXPECT_THROW sees the LoadError once its text has been checked.
          throw;
        }
      },
      LoadError);
}

// The game's own recipes.

std::filesystem::path SoundsDir() {
  // Three parents up from tests/unit/synth_test.cpp is the project root. __FILE__ is the path as
  // given to the compiler, so the source tree must still be there when the tests run.
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets" /
         "sounds";
}

const std::map<std::string, Clip>& GameSounds() {
  // Initialised on the first call, with clips keyed by file name without extension. If a recipe
  // fails to load, the exception leaves the map unset and the next caller tries again from the
  // start.
  static const std::map<std::string, Clip> sounds = [] {
    std::map<std::string, Clip> out;
    for (const auto& entry : std::filesystem::directory_iterator(SoundsDir()))
      if (entry.path().extension() == ".json")
        out.emplace(entry.path().stem().string(), LoadRecipeFile(entry.path()));
    return out;
  }();
  return sounds;
}

TEST(GameSounds, EverySoundTheScenesUseExistsWithItsLengthAndLooping) {
  struct Case {
    std::string name;
    bool loop;
    double minSeconds, maxSeconds;
  };
  std::vector<Case> cases = {
      {"click", false, 0.01, 0.15},
      {"click-soft", false, 0.01, 0.15},
      {"sizzle", true, 1, 10},
      {"oven-hum", true, 1, 10},
      {"pour", true, 1, 10},
      {"car-engine", true, 0.5, 10},
      {"card-swipe", false, 0.1, 0.8},
      {"beep", false, 0.05, 0.4},
      {"receipt-print", false, 0.5, 3},
      {"door-slide", false, 0.3, 1.5},
      {"whoosh", false, 0.2, 1},
      {"pop", false, 0.05, 0.4},
      {"music", true, 20, 40},
  };
  for (int m = 1; m <= 7; ++m) cases.push_back({"Front" + std::to_string(m), false, 0.2, 1.0});
  for (int n = 1; n <= 5; ++n) cases.push_back({"Task" + std::to_string(n), false, 0.1, 0.7});
  // Goes from the table to the folder, so a missing sound fails while a recipe on disk that is not
  // listed goes unnoticed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto it = GameSounds().find(c.name);
    ASSERT_NE(it, GameSounds().end());
    EXPECT_EQ(it->second.loop, c.loop);
    EXPECT_GE(it->second.Duration(), c.minSeconds);
    EXPECT_LE(it->second.Duration(), c.maxSeconds);
  }
}

TEST(GameSounds, EveryRecipeIsAudibleUnclippedAndClickFree) {
  // A folder without recipes would otherwise pass, as the loop would have nothing to check.
  ASSERT_FALSE(GameSounds().empty()) << SoundsDir();
  for (const auto& [name, clip] : GameSounds()) {
    SCOPED_TRACE(name);
    double energy = 0;
    float peak = 0;
    for (float s : Levels(clip)) {
      energy += s * s;
      peak = std::max(peak, std::abs(s));
    }
    // The root mean square guards against a clip that is a lone spike in near silence, which the
    // peak check alone would accept.
    EXPECT_GT(std::sqrt(energy / clip.samples.size()), 0.02);
    EXPECT_GT(peak, 0.2f);
    EXPECT_LE(peak, 0.95f);
    // A loop is judged at its seam, since its ends may sit at any level as long as they meet. A
    // one-shot starts from and ends in silence, with more room at the start, where a quick attack
    // may already be rising.
    if (clip.loop) {
      EXPECT_LE(LoopSeamStep(clip), TypicalMaxStep(clip));
    } else {
      EXPECT_LT(std::abs(Level(clip, 0)), 0.05f);
      EXPECT_LT(std::abs(Level(clip, clip.samples.size() - 1)), 0.01f);
    }
  }
}

// A long clip is mixed a window of frames at a time, so that no float buffer of the whole clip is
// held: each window sums the same voices in the same order as the whole buffer did, so the clip
// is the same sample for sample, across window edges, round a loop and through a one-shot's fade.
TEST(SynthWindows, AClipMixedAWindowAtATimeIsTheClipMixedWhole) {
  auto mixed = [](const Recipe& recipe, size_t window) {
    VoiceByVoiceMix mix(recipe, window);
    while (mix.AddNextVoice()) {
    }
    return mix.Take();
  };
  struct Case {
    const char* name;
    // Owns its text, because the last two recipes come from dump() temporaries that a plain
    // pointer would outlive.
    std::string recipe;
  } cases[] = {
      {"a loop whose release rings round it several times",
       R"({"loop":true,"duration":0.05,"layers":[{"wave":"saw","freq":220,"length":0.04,
           "env":{"release":0.2}}]})"},
      {"a one-shot cut short by its duration, with its fade",
       R"({"duration":0.1,"layers":[{"wave":"noise","length":0.2}]})"},
      {"repeated hits across many windows",
       R"({"layers":[{"wave":"sine","freq":440,"length":0.02,"env":{"release":0.03},
           "repeat":{"every":0.013,"count":9,"jitter":0.3}}]})"},
      {"a looped track whose last note folds onto its start",
       R"({"tempo":240,"loop":true,"tracks":[{"instrument":[{"wave":"sine",
           "env":{"release":0.3}}],"notes":"A4:1 C5:1 E5:2"}]})"},
      {"sizzle", ReadJsonFile(SoundsDir() / "sizzle.json").dump()},
      {"receipt-print", ReadJsonFile(SoundsDir() / "receipt-print.json").dump()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recipe recipe = ParseRecipe(json::parse(c.recipe), kSource);
    // SIZE_MAX puts the whole clip into one window, which makes it the reference for the others.
    std::vector<Sample> whole = mixed(recipe, SIZE_MAX);
    ASSERT_FALSE(whole.empty());
    // A window of 1 puts an edge at each frame, 777 places edges that fall out of step with the
    // voices, and the last is the class's own window size.
    for (size_t window : {size_t{1}, size_t{777}, VoiceByVoiceMix::kWindowFrames})
      EXPECT_EQ(mixed(recipe, window), whole) << window << " frames a window";
  }
}

// A long loop is made as it plays: a playhead of it reads the held clip sample for sample,
// round and round its loop point (where voices ring on over the start) in reads that fall across
// its windows anyhow; played once, the clip and then silence. Only a long loop is streamed.
TEST(StreamedClips, APlayheadReadsTheHeldClipRoundAndRoundItsLoop) {
  struct Case {
    const char* name;
    std::string recipe;
    bool streamed;  // made so by Keep::kStreamLongLoops
  } cases[] = {
      {"a loop whose release rings round it several times",
       R"({"loop":true,"duration":0.05,"layers":[{"wave":"saw","freq":220,"length":0.04,
           "env":{"release":0.2}}]})",
       false},
      {"a looped track whose last note folds onto its start",
       R"({"tempo":240,"loop":true,"tracks":[{"instrument":[{"wave":"sine",
           "env":{"release":0.3}}],"notes":"A4:1 C5:1 E5:2"}]})",
       false},
      {"car-engine", ReadJsonFile(SoundsDir() / "car-engine.json").dump(), false},
      {"music", ReadJsonFile(SoundsDir() / "music.json").dump(), true},
  };
  // Used in rotation, 7179 samples a round, so the ends of reads drift along the clip instead of
  // always meeting the same positions.
  const size_t reads[] = {1, 1023, 1024, 1025, 4099, 7};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const json recipe = json::parse(c.recipe);
    const Clip held = Synthesize(recipe, kSource);
    ASSERT_FALSE(held.samples.empty());
    const Clip kept = Synthesize(recipe, kSource, nullptr, Keep::kStreamLongLoops);
    EXPECT_EQ(kept.stream != nullptr, c.streamed);
    // A streamed clip holds no samples, so its length has to come from frames, which must equal
    // the held clip's.
    EXPECT_EQ(kept.samples.empty(), c.streamed);
    EXPECT_EQ(kept.frames, held.frames);
    // Any loop streams alike; the short ones are made into one here.
    std::shared_ptr<const StreamedMix> stream = kept.stream;
    if (!stream) {
      auto parsed = std::make_unique<const Recipe>(ParseRecipe(recipe, kSource));
      // This pass looks for the peak without keeping samples, hence the empty Take below. The
      // scale depends on that peak and is read after the last voice.
      VoiceByVoiceMix peak(*parsed, VoiceByVoiceMix::kWindowFrames,
                           VoiceByVoiceMix::Passes::kPeakOnly);
      while (peak.AddNextVoice()) {
      }
      EXPECT_TRUE(peak.Take().empty());
      // Read into a local first, because the order in which the arguments of the next call are
      // evaluated is not fixed. Moving the pointer hands over the recipe without changing its
      // address.
      const float scale = peak.scale();
      stream = std::make_shared<StreamedMix>(std::move(parsed), peak.TakePlan(), scale);
    }
    const size_t n = held.samples.size();
    // The music just past its loop point; the short ones several times round.
    const size_t length = c.streamed ? n + n / 16 : 3 * n + 5000;
    StreamPlayhead looped(*stream, true);
    std::vector<Sample> heard(length);
    for (size_t at = 0, r = 0; at < length; ++r) {
      const size_t k = std::min(reads[r % std::size(reads)], length - at);
      looped.Read(heard.data() + at, k);
      at += k;
    }
    size_t wrong = 0;
    // Mismatches are counted so that a broken stream gives one failure and not one per sample. The
    // index i % n wraps the held clip at its loop point.
    for (size_t i = 0; i < length; ++i) wrong += heard[i] != held.samples[i % n];
    EXPECT_EQ(wrong, 0u) << "of " << length;

    if (c.streamed) continue;  // as the short ones: once is the same for any length
    StreamPlayhead once(*stream, false);
    // Filled with 1 so that a tail the playhead never wrote cannot pass for silence.
    std::vector<Sample> onceHeard(n + 3000, 1);
    once.Read(onceHeard.data(), onceHeard.size());
    EXPECT_TRUE(std::equal(held.samples.begin(), held.samples.end(), onceHeard.begin()));
    EXPECT_TRUE(std::all_of(onceHeard.begin() + static_cast<std::ptrdiff_t>(n), onceHeard.end(),
                            [](Sample s) { return s == 0; }));
  }
}

// Between frames a clip is made a few voices at a time: the same samples, and the music (the
// longest job by far) in many short slices instead of one long frame.
TEST(GameSounds, EachMadeInSlicesIsTheSameClipAndTheMusicTakesManySlices) {
  for (const auto& [name, whole] : GameSounds()) {
    SCOPED_TRACE(name);
    const std::filesystem::path file = SoundsDir() / (name + ".json");
    int slices = 0;
    Clip sliced = RenderInSlices(ReadJsonFile(file), file.string(), &slices);
    EXPECT_EQ(sliced.samples, whole.samples);
    EXPECT_EQ(sliced.frames, whole.frames);
    EXPECT_EQ(sliced.loop, whole.loop);
    EXPECT_EQ(sliced.sampleRate, whole.sampleRate);
    if (name == "music") {
      // Slices count voices made one at a time, so a track with few notes would fall below this
      // even if slicing works.
      EXPECT_GE(slices, 100);
    }
  }
}

// A scene measures its sounds as it loads, without making them: the length must be the made one,
// whether a duration, a loop's tracks or the last voice sets it.
TEST(GameSounds, EachMeasuredWithoutMakingHasItsMadeLength) {
  // One recipe for each way a length is set. The looped one must measure 4 s although its last
  // release rings on to 4.45.
  const std::vector<std::string> recipes = {
      R"({"duration":0.31,"layers":[{"wave":"sine","freq":880}]})",
      R"({"layers":[{"wave":"sine","freq":880,"env":{"attack":0.01,"release":0.2}}]})",
      R"({"tempo":120,"loop":true,"tracks":[{"repeat":2,
          "instrument":[{"wave":"sine","env":{"release":0.5}}],"notes":"r:3 A4:1"}]})"};
  for (const std::string& recipe : recipes) {
    SCOPED_TRACE(recipe);
    // Frame counts are whole numbers, so the lengths must agree exactly and not within a
    // tolerance.
    EXPECT_EQ(Measure(json::parse(recipe), kSource).frames, Render(recipe).frames);
  }
  for (const auto& [name, whole] : GameSounds()) {
    SCOPED_TRACE(name);
    const std::filesystem::path file = SoundsDir() / (name + ".json");
    Clip measured = Measure(ReadJsonFile(file), file.string());
    EXPECT_EQ(measured.frames, whole.frames);
    EXPECT_EQ(measured.loop, whole.loop);
  }
}

}  // namespace
}  // namespace engine::audio
