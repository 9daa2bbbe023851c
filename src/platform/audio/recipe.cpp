/*
 * Builds a Recipe from JSON, working down from the clip to its layers and tracks, and from those
 * to envelopes, filters and repeats. Each object gets its own field reader, which carries the
 * source name and path for messages, and its parser calls RejectUnknown after reading the last
 * key. Rules that span several fields are checked where those fields meet, so the order of reading
 * matters: a sweep needs the layer's pitch first, and a track's hits need its instrument. Code
 * after a Fail relies on it not returning.
 */
#include "platform/audio/recipe.hpp"

#include <cmath>
#include <stdexcept>

#include "platform/audio/recipe_fields.hpp"
#include "platform/errors.hpp"

namespace engine::audio {

namespace {

// Caps each time field by itself; a start and a length together may exceed it.
constexpr double kMaxSeconds = 600;
constexpr double kMaxHz = 96000;

// What a layer's defaults depend on.
struct LayerContext {
  // The note can supply the pitch here, so a layer may leave out freq.
  bool inInstrument = false;
  bool clipHasLength = false;  // a duration or a loop length the layer's copies can fill
};

// Looks a string field up in a table of names. A missing field takes the fallback, or fails if
// there is none; a name not in the table fails with the valid ones listed in table order.
template <typename T, size_t N>
T Choice(RecipeFields& f, const std::string& key, const std::pair<const char*, T> (&names)[N],
         std::optional<T> fallback) {
  auto text = f.OptionalString(key);
  if (!text) {
    if (!fallback) f.Fail(key, "missing");
    return *fallback;
  }
  std::string known;
  for (const auto& [name, value] : names) {
    if (*text == name) return value;
    known += (known.empty() ? "" : ", ") + std::string(name);
  }
  f.Fail(key, "unknown " + key + " \"" + *text + "\" (one of " + known + ")");
}

int Integer(RecipeFields& f, const std::string& key, int fallback, int min, int max) {
  double v = f.Number(key, fallback, min, max);
  // Refuses 2.5 instead of letting the cast cut it to 2.
  if (v != std::floor(v)) f.Fail(key, "must be a whole number");
  return static_cast<int>(v);
}

// A number of Hz or a note name such as "C5".
std::optional<double> Pitch(RecipeFields& f, const std::string& key) {
  // A missing key gives an empty result and no error, since only the caller knows whether the
  // pitch is required.
  const nlohmann::json* v = f.Raw(key);
  if (!v) return std::nullopt;
  if (v->is_string()) {
    auto hz = NoteFrequency(v->get<std::string>());
    if (!hz) f.Fail(key, "\"" + v->get<std::string>() + "\" is not a note name like C5 or F#3");
    return hz;
  }
  if (!v->is_number()) f.Fail(key, "expected Hz or a note name");
  double hz = v->get<double>();
  // Zero must not pass: a sweep divides by this frequency and takes the logarithm.
  if (hz <= 0 || hz > kMaxHz) f.Fail(key, "must be between 0 and 96000 Hz");
  return hz;
}

// Fields left out keep the struct's own defaults, so an envelope that gives only a decay still has
// its 5 ms attack.
Envelope ParseEnvelope(RecipeFields f) {
  Envelope e;
  e.attack = f.Number("attack", e.attack, 0, kMaxSeconds);
  e.decay = f.Number("decay", e.decay, 0, kMaxSeconds);
  e.sustain = f.Number("sustain", e.sustain, 0, 1);
  e.release = f.Number("release", e.release, 0, kMaxSeconds);
  e.linear = f.Bool("linear", e.linear);
  f.RejectUnknown();
  return e;
}

FilterSpec ParseFilter(RecipeFields f) {
  static constexpr std::pair<const char*, FilterType> kTypes[] = {
      {"lowpass", FilterType::kLowPass},
      {"highpass", FilterType::kHighPass},
      {"bandpass", FilterType::kBandPass}};
  FilterSpec s;
  s.type = Choice<FilterType>(f, "type", kTypes, std::nullopt);
  s.freq = f.RequiredNumber("freq", 10, kMaxHz);
  // Defaults to the freq just read, so it has to come after it.
  s.to = f.Number("to", s.freq, 10, kMaxHz);
  s.q = f.Number("q", s.q, 0.1, 50);
  f.RejectUnknown();
  return s;
}

// The caller sets the depth limit: 1 for tremolo, 24 for vibrato.
Wobble ParseWobble(RecipeFields f, double maxDepth) {
  Wobble w;
  w.rate = f.RequiredNumber("rate", 0, 1000);
  w.depth = f.RequiredNumber("depth", 0, maxDepth);
  f.RejectUnknown();
  return w;
}

Repeat ParseRepeat(RecipeFields f, bool clipHasLength) {
  Repeat r;
  r.every = f.RequiredNumber("every", 0.001, kMaxSeconds);
  // Without a count the mix derives one from the clip's length: 10 seconds at one copy every 0.5,
  // starting at 0, makes 20.
  if (f.Has("count"))
    r.count = Integer(f, "count", 1, 1, 100000);
  else if (!clipHasLength)
    f.Fail("count", "missing (there is no clip duration for the copies to fill)");
  r.jitter = f.Number("jitter", 0, 0, 1);
  r.pitch = f.Number("pitch", 0, 0, 48);
  r.gain = f.Number("gain", 0, 0, 1);
  f.RejectUnknown();
  return r;
}

Layer ParseLayer(RecipeFields f, const LayerContext& ctx) {
  static constexpr std::pair<const char*, Wave> kWaves[] = {{"sine", Wave::kSine},
                                                            {"square", Wave::kSquare},
                                                            {"triangle", Wave::kTriangle},
                                                            {"saw", Wave::kSaw},
                                                            {"noise", Wave::kNoise}};
  Layer l;
  l.wave = Choice<Wave>(f, "wave", kWaves, std::nullopt);
  l.freq = Pitch(f, "freq");
  // Noise is generated without regard to frequency, so it alone may lack a pitch outside an
  // instrument.
  if (!l.freq && !ctx.inInstrument && l.wave != Wave::kNoise) f.Fail("freq", "missing");
  l.ratio = f.Number("ratio", l.ratio, 0.001, 1000);
  l.duty = f.Number("duty", l.duty, 0.01, 0.99);
  l.gain = f.Number("gain", l.gain, 0, 100);
  l.start = f.Number("start", l.start, 0, kMaxSeconds);
  l.length = f.OptionalNumber("length", 0, kMaxSeconds);
  if (f.Has("env")) l.env = ParseEnvelope(f.Object("env"));
  if (f.Has("sweep")) {
    RecipeFields s = f.Object("sweep");
    // Equal answers mean both or neither were given. Exactly one is allowed, so the else branch
    // below can count on "to".
    if (s.Has("to") == s.Has("semitones")) s.Fail("to", "give either to or semitones");
    if (s.Has("semitones")) {
      l.sweep = s.RequiredNumber("semitones", -96, 96);
    } else {
      if (!l.freq) s.Fail("to", "needs the layer's own freq; use semitones to follow the note");
      // Both forms are stored as semitones: from 440 to 880 Hz is 12 * log2(2) = 12, and a
      // downward sweep comes out negative.
      l.sweep = 12.0 * std::log2(*Pitch(s, "to") / *l.freq);
    }
    l.sweepTime = s.OptionalNumber("time", 0.0001, kMaxSeconds);
    s.RejectUnknown();
  }
  if (const nlohmann::json* filter = f.Raw("filter")) {
    // One filter may be written as a plain object; a list keeps its order, and each entry's index
    // goes into its path for messages.
    if (filter->is_array()) {
      for (size_t i = 0; i < filter->size(); ++i)
        l.filters.push_back(ParseFilter(RecipeFields(
            (*filter)[i], f.Source(), f.PathOf("filter") + "[" + std::to_string(i) + "]")));
    } else {
      l.filters.push_back(ParseFilter(f.Object("filter")));
    }
  }
  if (f.Has("tremolo")) l.tremolo = ParseWobble(f.Object("tremolo"), 1);
  if (f.Has("vibrato")) l.vibrato = ParseWobble(f.Object("vibrato"), 24);
  // An instrument's layer sounds once per note and has no clip to fill, so its repeat must state a
  // count.
  if (f.Has("repeat"))
    l.repeat = ParseRepeat(f.Object("repeat"), ctx.clipHasLength && !ctx.inInstrument);
  f.RejectUnknown();
  return l;
}

std::vector<Layer> ParseLayers(RecipeFields& f, const std::string& key, const LayerContext& ctx) {
  const nlohmann::json* list = f.Raw(key);
  if (!list) f.Fail(key, "missing");
  // An empty list is an error as well, so a parsed instrument has at least one layer.
  if (!list->is_array() || list->empty()) f.Fail(key, "expected a list of layers");
  std::vector<Layer> layers;
  for (size_t i = 0; i < list->size(); ++i)
    layers.push_back(ParseLayer(
        RecipeFields((*list)[i], f.Source(), f.PathOf(key) + "[" + std::to_string(i) + "]"), ctx));
  return layers;
}

NoteLine ParseNotes(RecipeFields& f) {
  const nlohmann::json* v = f.Raw("notes");
  if (!v) f.Fail("notes", "missing");
  // A long line may be split into several strings, a few bars each.
  std::string text;
  if (v->is_string()) {
    text = v->get<std::string>();
  } else if (v->is_array()) {
    // The added space keeps tokens of neighbouring strings apart: "C5" and "D5" would otherwise
    // join into "C5D5", which is no note.
    for (const auto& part : *v) {
      if (!part.is_string()) f.Fail("notes", "expected a string or a list of strings");
      text += part.get<std::string>() + " ";
    }
  } else {
    f.Fail("notes", "expected a string or a list of strings");
  }
  // The note parser knows only the bad token; passing its message to Fail ties it to this field.
  try {
    return ParseNoteLine(text);
  } catch (const std::invalid_argument& e) {
    f.Fail("notes", e.what());
  }
}

Track ParseTrack(RecipeFields f) {
  Track t;
  // The value is dropped: a name changes nothing in the track.
  f.OptionalString("name");
  t.instrument = ParseLayers(f, "instrument", LayerContext{.inInstrument = true});
  t.line = ParseNotes(f);
  t.repeat = Integer(f, "repeat", t.repeat, 1, 10000);
  t.gain = f.Number("gain", t.gain, 0, 100);
  t.gate = f.Number("gate", t.gate, 0.01, 1);
  t.strum = f.Number("strum", t.strum, 0, 1);
  // A hit has frequency 0, and a layer without its own freq would take that as its pitch. One such
  // hit anywhere in the line makes the check below apply to the whole instrument.
  bool hits = false;
  for (const SequencedNote& n : t.line.notes)
    for (double hz : n.frequencies) hits = hits || hz == 0;
  for (const Layer& l : t.instrument)
    if (hits && !l.freq && l.wave != Wave::kNoise)
      f.Fail("notes", "\"x\" hits need every instrument layer to have its own freq");
  f.RejectUnknown();
  return t;
}

}  // namespace

Recipe ParseRecipe(const nlohmann::json& json, const std::string& sourceName) {
  RecipeFields f(json, sourceName, "");
  Recipe r;
  f.OptionalString("about");
  r.sampleRate = Integer(f, "sampleRate", r.sampleRate, 8000, 192000);
  // Integer works in int, hence the upper limit; zero is a valid seed.
  r.seed = static_cast<std::uint64_t>(Integer(f, "seed", 1, 0, 2147483647));
  r.loop = f.Bool("loop", r.loop);
  r.duration = f.OptionalNumber("duration", 0.001, kMaxSeconds);
  r.peak = f.Number("peak", r.peak, 0.01, 1);
  bool hasTracks = f.Has("tracks");
  // Layers alone give a loop no length, so it would have no point to wrap at.
  if (r.loop && !r.duration && !hasTracks)
    f.Fail("duration", "missing (a loop needs a duration or tracks)");
  // Beats become seconds as 60 / tempo, so tracks cannot do without one. A tempo given without
  // tracks still has its range checked.
  if (hasTracks || f.Has("tempo")) r.tempo = f.RequiredNumber("tempo", 1, 1000);
  // A one-shot without a duration takes its length from its voices, so it offers its layers'
  // copies nothing to fill.
  if (f.Has("layers"))
    r.layers = ParseLayers(f, "layers", LayerContext{.clipHasLength = r.duration || r.loop});
  if (hasTracks) {
    const nlohmann::json* list = f.Raw("tracks");
    if (!list->is_array() || list->empty()) f.Fail("tracks", "expected a list of tracks");
    for (size_t i = 0; i < list->size(); ++i)
      r.tracks.push_back(
          ParseTrack(RecipeFields((*list)[i], sourceName, "tracks[" + std::to_string(i) + "]")));
  }
  // Either kind is enough, and a recipe with both plays them together.
  if (r.layers.empty() && r.tracks.empty()) f.Fail("layers", "missing (nothing to play)");
  f.RejectUnknown();
  return r;
}

}  // namespace engine::audio
