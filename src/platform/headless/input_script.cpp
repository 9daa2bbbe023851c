#include "platform/headless/input_script.hpp"

#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/errors.hpp"

namespace engine {

namespace {

enum Arg { Num, Int, Name, Text };
struct Signature {
  std::vector<Arg> required;
  std::vector<Arg> optional;
};

const std::map<std::string, Signature>& Signatures() {
  static const std::map<std::string, Signature> table = {
      {"wait", {{Num}, {}}},
      {"wait-scene", {{Int}, {Num}}},
      {"wait-draggable", {{Name}, {Num}}},
      {"wait-enabled", {{Name}, {Num}}},
      {"wait-step", {{Name}, {Num}}},
      {"press", {{Num, Num}, {}}},
      {"press-on", {{Name}, {}}},
      {"move", {{Num, Num}, {}}},
      {"release", {{}, {}}},
      {"drag", {{Name, Num, Num}, {Num}}},
      {"tap", {{Name}, {}}},
      {"tap-at", {{Num, Num}, {}}},
      {"key", {{Name}, {}}},
      {"expect-scene", {{Int}, {}}},
      {"expect-pref", {{Name, Text}, {}}},
      {"expect-state", {{Name, Text}, {}}},
      {"expect-pos", {{Name, Num, Num}, {Num}}},
      {"screenshot", {{Text}, {}}},
      {"quit", {{}, {}}},
  };
  return table;
}

bool ParseNumber(const std::string& s, double& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end && std::isfinite(out);
}

}  // namespace

double ScriptCommand::Number(size_t i) const {
  double v = 0;
  ParseNumber(args.at(i), v);
  return v;
}

InputScript InputScript::Parse(const std::string& text, const std::string& file) {
  InputScript script;
  script.file = file;
  std::istringstream in(text);
  std::string raw;
  for (int line = 1; std::getline(in, raw); ++line) {
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::istringstream words(raw);
    ScriptCommand cmd;
    cmd.line = line;
    if (!(words >> cmd.op)) continue;
    for (std::string w; words >> w;) cmd.args.push_back(w);
    auto fail = [&](const std::string& what) {
      throw LoadError(file + ":" + std::to_string(line) + ": " + what);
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
      double v;
      if ((kind == Num || kind == Int) && !ParseNumber(cmd.args[i], v))
        fail("argument " + std::to_string(i + 1) + " of \"" + cmd.op + "\" must be a number, found \"" +
             cmd.args[i] + "\"");
      if (kind == Int && v != std::floor(v))
        fail("argument " + std::to_string(i + 1) + " of \"" + cmd.op +
             "\" must be a whole number, found \"" + cmd.args[i] + "\"");
      if (kind == Num && v < 0 && (cmd.op.rfind("wait", 0) == 0 || (cmd.op == "drag" && i == 3)))
        fail("a time cannot be negative, found \"" + cmd.args[i] + "\"");
    }
    if (cmd.op == "key" && cmd.args[0] != "back" && cmd.args[0] != "sound")
      fail("unknown key \"" + cmd.args[0] + "\" (known: back, sound)");
    script.commands.push_back(std::move(cmd));
  }
  return script;
}

InputScript InputScript::Load(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw LoadError(file + ": cannot be read");
  std::stringstream buf;
  buf << in.rdbuf();
  return Parse(buf.str(), file);
}

}  // namespace engine
