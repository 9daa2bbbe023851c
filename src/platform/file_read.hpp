#pragma once
// Reading a file the game is given without trusting what sits at its name: a folder, a FIFO or
// a device is refused instead of hanging the start or reading for ever, and nothing larger than
// the caller's bound is read into memory.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

struct FileRead {
  enum Status { Ok, Missing, Refused } status = Ok;
  std::string text;    // the bytes, when Ok
  std::string reason;  // why not, when Missing or Refused: "is a folder", "cannot be read (...)"
};

// Reads at most `maxBytes`; a longer file is refused. With `regularOnly` anything but a regular
// file is refused (opened without blocking, so a FIFO with no writer cannot hang); without it a
// pipe or a terminal is read too (`--input <(...)`), folders are still refused. With `upTo`,
// only that many bytes from the start are read (all of a shorter file), after the same checks.
FileRead ReadBounded(const std::filesystem::path& file, std::size_t maxBytes, bool regularOnly,
                     std::size_t upTo = SIZE_MAX);

// "FILE: is a folder" style message for LoadError and warnings.
std::string Describe(const std::filesystem::path& file, const FileRead& r);

}  // namespace engine
