#pragma once
// Note names ("C5", "F#3", "Bb4") and the note lines of sequenced tracks.
#include <optional>
#include <string_view>
#include <vector>

namespace engine::audio {

// Equal temperament with A4 = 440 Hz; nullopt for anything that is not a note name.
std::optional<double> NoteFrequency(std::string_view name);

struct SequencedNote {
  double beat = 0;                  // onset, in beats from the start of the line
  double beats = 1;                 // how long it lasts
  std::vector<double> frequencies;  // one per chord member; 0 for a hit without pitch
};

struct NoteLine {
  std::vector<SequencedNote> notes;  // rests leave gaps and are not listed
  double beats = 0;                  // length of the whole line, rests included
};

// Parses "C5:0.5 E5:0.5 r:1 | C4+E4+G4:2": whitespace-separated tokens NOTE[:BEATS], where NOTE is
// a note name, several joined by '+' for a chord, "r" for a rest or "x" for a hit without pitch
// (drums); BEATS defaults to 1; "|" marks a bar for the reader and is skipped. Throws
// std::invalid_argument naming the bad token.
NoteLine ParseNoteLine(std::string_view text);

}  // namespace engine::audio
