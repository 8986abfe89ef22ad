#pragma once

#include <optional>
#include <string>
#include <string_view>

// The windowed view's size and place as the settings file holds them: decimal twips.

namespace settings {

// At most 7 significant digits, never an exponent, no decimal point for a whole
// value, "-" for a negative one (6000 -> "6000", -2000 -> "-2000", 1234.5 -> "1234.5").
// nullopt for infinities and NaN, which have no such form.
std::optional<std::string> geometryText(double twips);

// A decimal number: optional sign, digits with an optional fraction, optional
// exponent; zero characters behind it are padding and ignored. nullopt for
// anything else, the empty text included, and for values beyond double range.
std::optional<double> parseGeometry(std::string_view text);

} // namespace settings
