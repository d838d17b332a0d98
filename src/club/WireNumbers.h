#pragma once
// Real numbers in club texts (ratings), written and read the same on every machine: the decimal point on
// the wire is ".", whatever the machine's locale says. Both directions use std::to_chars and
// std::from_chars, which never consult the locale.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvel {

// The text of a real for a request: 0 when its absolute value is below 0.00001; otherwise the general
// decimal form with up to 15 significant digits and "." as the decimal point (0.5 is "0.5", 12 is "12",
// -1.5 is "-1.5"). Values of 10^15 and more take the exponent form ("1E20").
std::string WireFloat(double x);

// A real read from a club text: the first character that is not a digit, a space or "-" is taken as the
// decimal point (so "0.75" and "0,75" both read 0.75); spaces around the number are ignored. An empty text
// gives `defaultValue`; a text that still does not convert ("1.2.3", "abc") gives nothing.
std::optional<double> ReadNumberText(std::string_view text, double defaultValue = 0.0);

// An integer field of a club text: plain decimal digits with an optional leading "-"; anything else,
// the empty text included, gives nothing.
std::optional<std::int64_t> ReadIntegerText(std::string_view text);

}  // namespace korvel
