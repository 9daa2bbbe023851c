#pragma once
// The paths of the command line, checked before anything runs: one that cannot serve is a usage
// error naming the flag, the path and the reason, never a crash or a run that silently does
// nothing.
#include <string>

#include "app/options.hpp"

namespace game {

// Empty when every path given can serve, else "--shots DIR: cannot be made (...)".
// Makes the --shots folder when it is missing.
std::string CheckPaths(const Options& o);

}  // namespace game
