#include "platform/headless/input_script.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <string_view>

#include "platform/errors.hpp"
#include "platform/file_read.hpp"
#include "platform/limits.hpp"
#include "platform/parse_number.hpp"

namespace engine {

namespace {

// Time: seconds from 0 to kMaxSeconds; Coord: world units within kMaxCoordinate either way;
// Scene: a scene number from 0 to kMaxSceneIndex.
enum Arg { Time, Coord, Scene, Name, Text };
struct Signature {
  std::vector<Arg> required;
  std::vector<Arg> optional;
};

const std::map<std::string, Signature>& Signatures() {
  static const std::map<std::string, Signature> table = {
      {"wait", {{Time}, {}}},
      {"wait-scene", {{Scene}, {Time}}},
      {"wait-draggable", {{Name}, {Time}}},
      {"wait-enabled", {{Name}, {Time}}},
      {"wait-step", {{Name}, {Time}}},
      {"press", {{Coord, Coord}, {}}},
      {"press-on", {{Name}, {}}},
      {"move", {{Coord, Coord}, {}}},
      {"release", {{}, {}}},
      {"drag", {{Name, Coord, Coord}, {Time}}},
      {"tap", {{Name}, {}}},
      {"tap-at", {{Coord, Coord}, {}}},
      {"key", {{Name}, {}}},
      {"expect-scene", {{Scene}, {}}},
      {"expect-pref", {{Name, Text}, {}}},
      {"expect-state", {{Name, Text}, {}}},
      {"expect-pos", {{Name, Coord, Coord}, {Coord}}},
      {"screenshot", {{Text}, {}}},
      {"quit", {{}, {}}},
  };
  return table;
}

// The words of a line, split at white space as a stream reads words.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  for (size_t i = 0; i < line.size();) {
    while (i < line.size() && space(line[i])) ++i;
    size_t start = i;
    while (i < line.size() && !space(line[i])) ++i;
    if (i > start) words.emplace_back(line.substr(start, i - start));
  }
  return words;
}

bool ParseNumber(const std::string& s, double& out) {
  return ParseDouble(s, out);
}

// Why `v` cannot be an argument of this kind; empty when it can. Checked before any conversion,
// so that the runner's casts to int, float and frame counts are always defined.
std::string OutOfRange(Arg kind, double v) {
  auto limit = [](double l) { return std::to_string(static_cast<long long>(l)); };
  if (kind == Time && (v < 0 || v > kMaxSeconds))
    return "must be a time from 0 to " + limit(kMaxSeconds) + " seconds";
  if (kind == Coord && std::abs(v) > kMaxCoordinate)
    return "must be a position within " + limit(kMaxCoordinate) + " units of 0";
  if (kind == Scene && (v != std::floor(v) || v < 0 || v > kMaxSceneIndex))
    return "must be a scene number from 0 to " + std::to_string(kMaxSceneIndex);
  return {};
}

}  // namespace

std::string EscapedBytes(std::string_view text) {
  std::string out;
  for (unsigned char ch : text) {
    if (ch >= 0x20 && ch < 0x7f && ch != '\\') {
      out += static_cast<char>(ch);
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", ch);
      out += hex;
    }
  }
  return out;
}

double ScriptCommand::Number(size_t i) const {
  double v = 0;
  ParseNumber(args.at(i), v);
  return v;
}

InputScript InputScript::Parse(const std::string& text, const std::string& file) {
  InputScript script;
  script.file = file;
  // Lines as std::getline gives them: a last line needs no '\n', and a '\n' at the very end
  // starts none.
  size_t next = 0;
  for (int line = 1; next < text.size(); ++line) {
    size_t end = std::min(text.find('\n', next), text.size());
    std::string_view raw(text.data() + next, end - next);
    next = end + 1;
    raw = raw.substr(0, raw.find('#'));
    std::vector<std::string> words = Words(raw);
    if (words.empty()) continue;
    ScriptCommand cmd;
    cmd.line = line;
    cmd.op = std::move(words.front());
    cmd.args.assign(std::make_move_iterator(words.begin() + 1),
                    std::make_move_iterator(words.end()));
    auto fail = [&](const std::string& what) {
      throw LoadError(file + ":" + std::to_string(line) + ": " + EscapedBytes(what));
    };
    auto it = Signatures().find(cmd.op);
    if (it == Signatures().end()) fail("unknown command \"" + cmd.op + "\"");
    const Signature& sig = it->second;
    size_t n = cmd.args.size();
    if (n < sig.required.size() || n > sig.required.size() + sig.optional.size())
      fail("\"" + cmd.op + "\" takes " + std::to_string(sig.required.size()) +
           (sig.optional.empty() ? "" : " to " + std::to_string(sig.required.size() +
                                                                sig.optional.size())) +
           " arguments, found " + std::to_string(n));
    for (size_t i = 0; i < n; ++i) {
      Arg kind = i < sig.required.size() ? sig.required[i] : sig.optional[i - sig.required.size()];
      if (kind == Name || kind == Text) continue;
      std::string which = "argument " + std::to_string(i + 1) + " of \"" + cmd.op + "\"";
      double v;
      if (!ParseNumber(cmd.args[i], v))
        fail(which + " must be a number, found \"" + cmd.args[i] + "\"");
      if (std::string why = OutOfRange(kind, v); !why.empty())
        fail(which + " " + why + ", found \"" + cmd.args[i] + "\"");
    }
    if (cmd.op == "key" && cmd.args[0] != "back" && cmd.args[0] != "sound")
      fail("unknown key \"" + cmd.args[0] + "\" (known: back, sound)");
    script.commands.push_back(std::move(cmd));
  }
  return script;
}

InputScript InputScript::Load(const std::string& file) {
  // A pipe is fine (a script made on the fly); a folder or endless bytes are not.
  FileRead r = ReadBounded(file, kMaxScriptBytes, /*regularOnly=*/false);
  if (r.status != FileRead::Ok) throw LoadError(Describe(file, r));
  return Parse(r.text, file);
}

}  // namespace engine
