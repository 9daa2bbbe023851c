#include "platform/json_file.hpp"

#include <algorithm>

#include "platform/errors.hpp"
#include "platform/file_read.hpp"

namespace engine {

nlohmann::json ParseJsonText(const std::string& text, const std::string& sourceName) {
  try {
    return nlohmann::json::parse(text, nullptr, true, /*ignore_comments=*/true);
  } catch (const nlohmann::json::parse_error& e) {
    // e.byte is 1-based and points just past the offending character.
    size_t upto = e.byte == 0 ? 0 : std::min(text.size(), e.byte - 1);
    int line = 1, col = 1;
    for (size_t i = 0; i < upto; ++i) {
      if (text[i] == '\n') {
        ++line;
        col = 1;
      } else {
        ++col;
      }
    }
    std::string what = e.what();
    // nlohmann prefixes "[json.exception.parse_error.101] parse error at line L, column C: ".
    if (auto p = what.find(": "); p != std::string::npos && what.find("parse error") < p)
      what = what.substr(p + 2);
    throw LoadError(sourceName + ":" + std::to_string(line) + ":" + std::to_string(col) + ": " +
                    what);
  } catch (const nlohmann::json::out_of_range& e) {
    // A number too large for a double ("number overflow parsing '1e999'") carries no position:
    // point at the first place the number is written.
    std::string what = e.what();
    auto open = what.find('\''), close = what.rfind('\'');
    std::string number = open < close ? what.substr(open + 1, close - open - 1) : "";
    size_t at = number.empty() ? std::string::npos : text.find(number);
    if (at == std::string::npos) throw LoadError(sourceName + ": a number too large to read");
    size_t lineStart = text.rfind('\n', at);
    int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
    int col = 1 + static_cast<int>(lineStart == std::string::npos ? at : at - lineStart - 1);
    throw LoadError(sourceName + ":" + std::to_string(line) + ":" + std::to_string(col) +
                    ": the number " + number + " is too large");
  }
}

std::string ReadTextFile(const std::filesystem::path& file) {
  FileRead r = ReadBounded(file, kMaxTextFileBytes, /*regularOnly=*/true);
  if (r.status != FileRead::Ok) throw LoadError(Describe(file, r));
  return std::move(r.text);
}

std::string ReadTextHead(const std::filesystem::path& file, std::size_t bytes) {
  FileRead r = ReadBounded(file, kMaxTextFileBytes, /*regularOnly=*/true, bytes);
  if (r.status != FileRead::Ok) throw LoadError(Describe(file, r));
  return std::move(r.text);
}

nlohmann::json ReadJsonFile(const std::filesystem::path& file) {
  return ParseJsonText(ReadTextFile(file), file.string());
}

}  // namespace engine
