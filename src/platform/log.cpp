/*
 * Carries game events to stdout and to listeners, and diagnostics to stderr. DebugLog feeds both,
 * passing its text to the one process-wide trace as a "log" event. Warn writes to stderr and
 * counts, but does not reach the trace.
 */
#include "platform/log.hpp"

#include <cstdio>

namespace engine {

void Trace::Event(std::string_view kind, std::string_view text) {
  if (print) {
    double t = clock_ ? clock_() : 0.0;
    std::printf("[%.3f] %.*s %.*s\n", t, static_cast<int>(kind.size()), kind.data(),
                static_cast<int>(text.size()), text.data());
    std::fflush(stdout);
  }
  // Copy: a listener may add or remove listeners.
  auto listeners = listeners_;
  // A listener removed by an earlier one during this loop still gets this event.
  for (auto& [id, l] : listeners) l(kind, text);
}

int Trace::AddListener(Listener l) {
  // Ids count up from 1 and are not reused, so removing an old id again does nothing.
  listeners_.emplace_back(nextId_, std::move(l));
  return nextId_++;
}

void Trace::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const auto& p) { return p.first == id; });
}

Trace& GlobalTrace() {
  static Trace trace;
  return trace;
}

namespace {
long long warnings = 0;
bool verbose = false;
}  // namespace

void SetVerbose(bool v) {
  verbose = v;
}

void DebugLog(std::string_view text) {
  if (verbose) std::fprintf(stderr, "debug: %.*s\n", static_cast<int>(text.size()), text.data());
  GlobalTrace().Event("log", text);
}

void Warn(std::string_view text) {
  ++warnings;
  std::fprintf(stderr, "warning: %.*s\n", static_cast<int>(text.size()), text.data());
}

long long WarningCount() {
  return warnings;
}

}  // namespace engine
