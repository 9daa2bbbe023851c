#pragma once
// Reading the JSON files the game is given, with errors that point at the file, line and column.
#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// Throws LoadError "FILE:LINE:COL: message" on a syntax error, "FILE: cannot be read" when absent.
nlohmann::json ReadJsonFile(const std::filesystem::path& file);
// Far above any scene, recipe or manifest the game has.
inline constexpr std::size_t kMaxTextFileBytes = 64 << 20;
// The file's bytes; throws LoadError "FILE: cannot be read (...)", "FILE: is a folder", ...
std::string ReadTextFile(const std::filesystem::path& file);
// Its first `bytes` (all of a shorter file), with the same checks and errors.
std::string ReadTextHead(const std::filesystem::path& file, std::size_t bytes);
nlohmann::json ParseJsonText(const std::string& text, const std::string& sourceName);

}  // namespace engine
