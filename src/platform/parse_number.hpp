#pragma once
// Decimal numbers from text, the whole text or nothing, whatever the C++ library offers; and
// back to text for messages.
#include <string>
#include <string_view>

namespace engine {

// `text` as a plain decimal number ("12", "-0.5", "1e3"): no blanks, no '+', no hex, no "inf" or
// "nan". False, with `out` untouched, for anything else or a number out of range.
bool ParseDouble(std::string_view text, double& out);

// `v` as a stream writes it by default: six significant digits, no trailing zeros ("0.25",
// "1e+06", "-3", "inf").
std::string FormatShort(double v);

}  // namespace engine
