#pragma once
// The log and the trace. Log lines go to stderr with their level ("debug: ", "warning: "); only
// warnings are shown unless the log is verbose. The trace is one line per game event on stdout
// when --trace is on; listeners (the input-script runner, tests) see every trace event whether
// or not it is printed.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Trace {
 public:
  using Listener = std::function<void(std::string_view kind, std::string_view text)>;

  bool print = false;
  void SetClock(std::function<double()> clock) { clock_ = std::move(clock); }
  // kind is the first word of the line: scene, step, drop, tap, pref, ads, log, ...
  void Event(std::string_view kind, std::string_view text);
  int AddListener(Listener l);
  void RemoveListener(int id);

 private:
  std::function<double()> clock_;
  std::vector<std::pair<int, Listener>> listeners_;
  int nextId_ = 1;
};

Trace& GlobalTrace();

// The game's debug log: written to stderr when verbose, always echoed to the trace as "log TEXT".
void DebugLog(std::string_view text);
void SetVerbose(bool verbose);
// Engine diagnostics (warnings about files, devices): stderr only.
void Warn(std::string_view text);
// How many warnings this process has written (the soak fails on any it did not expect).
long long WarningCount();

}  // namespace engine
