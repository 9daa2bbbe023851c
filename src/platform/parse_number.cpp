#include "platform/parse_number.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

bool ParseDouble(std::string_view text, double& out) {
  // Not every C++ library has std::from_chars for double; strtod reads the same numbers here,
  // where the locale is always "C" (the program never calls setlocale). strtod also takes forms
  // from_chars would not, so the characters are checked first.
  if (text.empty() || text.front() == '+') return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'))
      return false;
  const std::string s(text);
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size() || errno == ERANGE || !std::isfinite(v)) return false;
  out = v;
  return true;
}

std::string FormatShort(double v) {
  // What `std::ostream << v` writes ("%g": precision 6), without a stream and its locale.
  char s[32];
  std::snprintf(s, sizeof s, "%g", v);
  return s;
}

}  // namespace engine
