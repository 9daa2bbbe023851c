/*
 * Turns note text into frequencies and timed notes. The line parser walks the tokens once with a
 * running beat count, which gives each note its onset and ends up as the line's length. Chord
 * members go one by one through the name lookup, whose empty result the parser turns into an
 * exception.
 */
#include "platform/audio/notes.hpp"

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/parse_number.hpp"

namespace engine::audio {

std::optional<double> NoteFrequency(std::string_view name) {
  // Counted up from C, because octave numbers change at C and not at A.
  static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
  int pitch = kSemitone[name[0] - 'A'];
  size_t i = 1;
  if (name[i] == '#') {
    ++pitch;
    ++i;
  } else if (name[i] == 'b') {
    --pitch;
    ++i;
  }
  // The size test comes first, so "C#" is refused before name[2] is read.
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return std::nullopt;
  // A4 gives 12 * 5 + 9 = 69, hence 440 Hz; Cb4 gives 59, the B below.
  int midi = 12 * (name[i] - '0' + 1) + pitch;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

namespace {

[[noreturn]] void Bad(std::string_view token, const std::string& why) {
  throw std::invalid_argument("bad note \"" + std::string(token) + "\": " + why);
}

double ParseBeats(std::string_view token, std::string_view text) {
  double beats = 0;
  if (!engine::ParseDouble(text, beats)) Bad(token, "beats are not a number");
  if (!(beats > 0)) Bad(token, "beats must be positive");
  return beats;
}

}  // namespace

NoteLine ParseNoteLine(std::string_view text) {
  NoteLine line;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t start = text.find_first_not_of(" \t\r\n", pos);
    if (start == std::string_view::npos) break;
    size_t end = text.find_first_of(" \t\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view token = text.substr(start, end - start);
    pos = end;
    if (token == "|") continue;

    size_t colon = token.find(':');
    std::string_view pitches = token.substr(0, colon);
    double beats =
        colon == std::string_view::npos ? 1.0 : ParseBeats(token, token.substr(colon + 1));
    if (pitches != "r") {
      SequencedNote note{line.beats, beats, {}};
      size_t p = 0;
      while (true) {
        size_t plus = pitches.find('+', p);
        std::string_view name = pitches.substr(p, plus == std::string_view::npos ? plus : plus - p);
        // An "x" holds a value, 0.0, so it passes the test below.
        auto freq = name == "x" ? 0.0 : NoteFrequency(name);
        if (!freq)
          Bad(token, "\"" + std::string(name) + "\" is not a note name like C5 or F#3, nor x");
        note.frequencies.push_back(*freq);
        if (plus == std::string_view::npos) break;
        p = plus + 1;
      }
      line.notes.push_back(std::move(note));
    }
    // Rests count too: "C5:0.5 r:1 E5" puts E5 at beat 1.5.
    line.beats += beats;
  }
  // Beats are positive, so zero means no token but bars; rests alone are accepted.
  if (line.beats == 0) throw std::invalid_argument("no notes");
  return line;
}

}  // namespace engine::audio
