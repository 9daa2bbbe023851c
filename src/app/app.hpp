#pragma once
// The program: command line, world set-up, and the window or headless frame loop.
namespace game {

int RunApp(int argc, char** argv);

}  // namespace game
