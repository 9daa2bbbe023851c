#pragma once
// Input scripts: one command per line, '#' starts a comment. Coordinates are world units of the
// scene's camera, times simulated seconds.
//   wait S | wait-scene N [T] | wait-draggable NAME [T] | wait-enabled NAME [T] | wait-step NAME [T]
//   press X Y | press-on NAME | move X Y | release | drag NAME X Y [S] | tap NAME | tap-at X Y
//   key back | expect-scene N | expect-pref KEY VALUE|absent | expect-state FIELD VALUE
//   expect-pos NAME X Y [TOL] | screenshot FILE | quit
// Times lie from 0 to kMaxSeconds, positions within kMaxCoordinate, scene numbers from 0 to
// kMaxSceneIndex (platform/limits.hpp): anything else is a syntax error of its line.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ScriptCommand {
  int line = 0;
  std::string op;
  std::vector<std::string> args;
  double Number(size_t i) const;  // already validated by the parser
};

struct InputScript {
  static constexpr std::size_t kMaxScriptBytes = 16 << 20;  // far above any real script
  std::string file;
  std::vector<ScriptCommand> commands;
  // Throws LoadError "FILE:LINE: ..." for an unknown command or bad arguments.
  static InputScript Parse(const std::string& text, const std::string& file);
  static InputScript Load(const std::string& file);
};

// The text with every byte outside printable ASCII (and the backslash) written as \xNN, for
// error messages that quote what a file holds.
std::string EscapedBytes(std::string_view text);

}  // namespace engine
