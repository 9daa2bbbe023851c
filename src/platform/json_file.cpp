#include "platform/json_file.hpp"

#include <fstream>
#include <sstream>

#include "platform/errors.hpp"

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
  }
}

nlohmann::json ReadJsonFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw LoadError(file.string() + ": cannot be read");
  std::stringstream buf;
  buf << in.rdbuf();
  return ParseJsonText(buf.str(), file.string());
}

}  // namespace engine
