#pragma once
// The command line. Every flag is checked; a mistake gives the usage and exit status 2.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game {

struct Options {
  bool headless = false;
  std::optional<std::string> input;
  std::optional<double> seconds;
  std::optional<long long> frames;
  int scene = 0;
  std::optional<std::string> sceneFile;
  unsigned long long seed = 1;
  std::optional<std::string> prefs;
  std::vector<std::pair<std::string, std::string>> set;
  std::optional<std::string> reachability;  // none, carrier, wifi
  std::optional<std::string> ads;           // fill, nofill
  bool adsPanel = false;
  bool trace = false;
  bool verbose = false;  // the debug log too, not only warnings
  bool autoplay = false;
  bool printFirstFrame = false;
  bool printPresents = false;
  std::optional<double> soak;        // game seconds per scene
  std::optional<std::string> shots;  // folder for the autoplay's pictures
  std::optional<std::string> screenshot;
  int width = 1280, height = 720;
  std::optional<std::string> assets;
  bool help = false, version = false;
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line is good
};

ParseResult ParseOptions(const std::vector<std::string>& args);
const char* Usage();

}  // namespace game
