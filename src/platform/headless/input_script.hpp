#pragma once
// Input scripts: one command per line, '#' starts a comment. Coordinates are world units of the
// scene's camera, times simulated seconds.
//   wait S | wait-scene N [T] | wait-draggable NAME [T] | wait-enabled NAME [T] | wait-step NAME [T]
//   press X Y | press-on NAME | move X Y | release | drag NAME X Y [S] | tap NAME | tap-at X Y
//   key back | expect-scene N | expect-pref KEY VALUE|absent | expect-state FIELD VALUE
//   expect-pos NAME X Y [TOL] | screenshot FILE | quit
#include <string>
#include <vector>

namespace engine {

struct ScriptCommand {
  int line = 0;
  std::string op;
  std::vector<std::string> args;
  double Number(size_t i) const;  // already validated by the parser
};

struct InputScript {
  std::string file;
  std::vector<ScriptCommand> commands;
  // Throws LoadError "FILE:LINE: ..." for an unknown command or bad arguments.
  static InputScript Parse(const std::string& text, const std::string& file);
  static InputScript Load(const std::string& file);
};

}  // namespace engine
