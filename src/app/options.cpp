/*
 * Turns the command line into Options, or into the first error met. ParseOptions walks the
 * arguments once, left to right; a flag that takes a value pulls in the next argument, and a value
 * that fails its check ends the walk. Rules between flags are tested after the walk, so the order
 * of the flags does not matter to them. Usage builds the help text, with the scene list taken from
 * the scene table.
 */
#include "app/options.hpp"

#include <charconv>
#include <cmath>
#include <string>
#include <type_traits>

#include "core/scenes.hpp"
#include "platform/limits.hpp"
#include "platform/parse_number.hpp"

namespace game {

namespace {

// "0 menu, 1 levels, ..."
std::string SceneList() {
  std::string out;
  for (const SceneInfo& s : kScenes)
    out += (out.empty() ? "" : ", ") + std::to_string(s.index) + " " + std::string(s.name);
  return out;
}

}  // namespace

const char* Usage() {
  // Built on the first call and kept for the rest of the run, so the pointer from c_str() stays
  // valid for callers.
  static const std::string text = std::string("usage: foodtruck [options]\n"
         "  (no options)            play in a window\n"
         "  --headless              no window, fixed step, as fast as possible;\n"
         "                          needs --input, --seconds, --frames, --autoplay or --soak\n"
         "  --input FILE            play an input script\n"
         "  --seconds S             run S simulated seconds\n"
         "  --frames N              run N frames\n"
         "  --scene N               start in scene N (") + SceneList() + ", default 0)\n" +
         "  --scene-file FILE       start in the scene described by FILE\n"
         "  --seed N                seed of the random numbers (default 1)\n"
         "  --prefs FILE            file of the saved keys\n"
         "  --set FIELD=VALUE       set a game-state field before the first scene (repeatable)\n"
         "  --reachability none|carrier|wifi\n"
         "                          pretend this network state\n"
         "  --ads fill|nofill       whether the house ads answer loads with an ad\n"
         "                          (default: fill in a window, nofill with --headless)\n"
         "  --ads-panel             show the ads test panel\n"
         "  --autoplay              a built-in player plays: from the menu a delivery and\n"
         "                          a drinks order, else the start scene; --seconds limits it\n"
         "  --shots DIR             with --autoplay: a PNG of every sixth frame into DIR\n"
         "  --soak SECONDS          random presses, drags, taps and back keys on every scene,\n"
         "                          SECONDS of game time each (headless)\n"
         "  --trace                 print game events on standard output\n"
         "  --verbose               the debug log on standard error too (by default only\n"
         "                          warnings and errors)\n"
         "  --screenshot FILE       write a PNG of the last frame\n"
         "  --window WxH            window size; headless, the size the run pretends to have\n"
         "                          (scripts, autoplay, soak, screenshots; default 1280x720)\n"
         "  --assets DIR            where the game's assets are\n"
         "  --print-first-frame     print when the first frame was shown (nanoseconds since\n"
         "                          1970, on standard output): for start-up benchmarks\n"
         "  --print-presents        print every presented frame's time and scene (nanoseconds\n"
         "                          since 1970), and of every stepped frame found unchanged\n"
         "                          (\"still\"), with the nanoseconds it took to draw:\n"
         "                          for the scene-switch and frame benchmarks\n"
         "  --help, --version\n";
  return text.c_str();
}

namespace {

// The whole of s must be a number. For integers from_chars stops at the first character it cannot
// use, so "12a" leaves p short of the end and fails; an empty string, a leading space or plus
// sign, and a number too large for T fail too. After a failure out may be unset, so callers test
// the result before they read it.
template <class T>
bool ParseNum(const std::string& s, T& out) {
  if constexpr (std::is_floating_point_v<T>) {
    return engine::ParseDouble(s, out);
  } else {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
  }
}

// The cast drops a fraction; to_string of a double would print six decimals.
std::string Limit(double v) {
  return std::to_string(static_cast<long long>(v));
}

}  // namespace

ParseResult ParseOptions(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the argument after the flag and moves i onto it, so the loop does not read it as a
    // flag. It is taken whatever it looks like: "--input --trace" makes "--trace" the path. At the
    // end of the list it sets the error, and the caller leaves the loop.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        r.error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    // Holds v by reference, so the message shows the value read by then, as in "--frames -1:
    // expected a frame count...".
    auto bad = [&](const std::string& why) { r.error = a + " " + v + ": " + why; };
    // Plain switches only set a flag and the walk goes on, so a bad argument after --help still
    // leaves an error beside it.
    if (a == "--headless") o.headless = true;
    else if (a == "--trace") o.trace = true;
    else if (a == "--verbose") o.verbose = true;
    else if (a == "--autoplay") o.autoplay = true;
    else if (a == "--print-first-frame") o.printFirstFrame = true;
    else if (a == "--print-presents") o.printPresents = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--version") o.version = true;
    else if (a == "--input") {
      if (!value(v)) break;
      o.input = v;
    } else if (a == "--seconds") {
      if (!value(v)) break;
      double s;
      // s has no value until ParseNum succeeds, so that test stays first. NaN compares false with
      // both bounds and would slip past them, hence isfinite.
      if (!ParseNum(v, s) || !std::isfinite(s) || s < 0 || s > engine::kMaxSeconds) {
        bad("expected seconds from 0 to " + Limit(engine::kMaxSeconds));
        break;
      }
      o.seconds = s;
    } else if (a == "--frames") {
      if (!value(v)) break;
      long long n;
      if (!ParseNum(v, n) || n < 0 || n > engine::kMaxFrames) {
        bad("expected a frame count from 0 to " + Limit(engine::kMaxFrames));
        break;
      }
      o.frames = n;
    } else if (a == "--scene") {
      if (!value(v)) break;
      int n;
      if (!ParseNum(v, n) || !FindScene(n)) {
        bad("expected a scene index " + SceneRange());
        break;
      }
      o.scene = n;
    } else if (a == "--shots") {
      if (!value(v)) break;
      o.shots = v;
    } else if (a == "--soak") {
      if (!value(v)) break;
      double s;
      // Zero is refused here, while --seconds accepts it.
      if (!ParseNum(v, s) || !std::isfinite(s) || s <= 0 || s > engine::kMaxSeconds) {
        bad("expected seconds above 0, at most " + Limit(engine::kMaxSeconds));
        break;
      }
      o.soak = s;
    } else if (a == "--scene-file") {
      if (!value(v)) break;
      o.sceneFile = v;
    } else if (a == "--seed") {
      if (!value(v)) break;
      unsigned long long n;
      // from_chars takes no minus sign for an unsigned type, so "-1" is an error and does not wrap
      // to a huge seed.
      if (!ParseNum(v, n)) {
        bad("expected a whole number from 0 to 18446744073709551615");
        break;
      }
      o.seed = n;
    } else if (a == "--prefs") {
      if (!value(v)) break;
      o.prefs = v;
    } else if (a == "--set") {
      if (!value(v)) break;
      // Only the first '=' splits: "a=b=c" sets a to "b=c", and "a=" gives an empty value.
      // Repeated --set flags are kept in the order given.
      auto eq = v.find('=');
      if (eq == std::string::npos || eq == 0) { bad("expected FIELD=VALUE"); break; }
      o.set.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    } else if (a == "--reachability") {
      if (!value(v)) break;
      if (v != "none" && v != "carrier" && v != "wifi") { bad("expected none, carrier or wifi"); break; }
      o.reachability = v;
    } else if (a == "--ads") {
      if (!value(v)) break;
      if (v != "fill" && v != "nofill") { bad("expected fill or nofill"); break; }
      o.ads = v;
    } else if (a == "--ads-panel") {
      o.adsPanel = true;
    } else if (a == "--screenshot") {
      if (!value(v)) break;
      o.screenshot = v;
    } else if (a == "--window") {
      if (!value(v)) break;
      // Splits at the first x: "1280x720" gives 1280 and 720. A second x stays in the height and
      // fails as a number. w and h are compared only once both have parsed.
      auto x = v.find('x');
      int w, h;
      if (x == std::string::npos || !ParseNum(v.substr(0, x), w) || !ParseNum(v.substr(x + 1), h) ||
          w < 64 || h < 64 || w > 8192 || h > 8192) {
        bad("expected WIDTHxHEIGHT, for example 1280x720");
        break;
      }
      o.width = w;
      o.height = h;
    } else if (a == "--assets") {
      if (!value(v)) break;
      o.assets = v;
    } else {
      r.error = "unknown option " + a;
      break;
    }
  }
  // The optionals are tested for being given, not for their value, so "--seconds 0" is enough
  // here. From this point each test first looks for an earlier error, so the first one found is
  // the one reported.
  if (r.error.empty() && o.headless && !o.input && !o.seconds && !o.frames && !o.autoplay &&
      !o.soak)
    r.error = "--headless needs --input, --seconds or --frames (or --autoplay, --soak)";
  if (r.error.empty() && o.autoplay && o.input) r.error = "--autoplay and --input both play";
  if (r.error.empty() && o.shots && !(o.autoplay && o.headless))
    r.error = "--shots goes with --headless --autoplay";
  if (r.error.empty() && o.soak && (o.input || o.autoplay || !o.headless))
    r.error = "--soak runs headless, on its own (no --input or --autoplay)";
  return r;
}

}  // namespace game
