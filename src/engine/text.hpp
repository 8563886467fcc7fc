#pragma once
// Unicode text helpers. Text is UTF-8 at the edges (files, labels) and std::u32string wherever a
// character is counted, indexed, replaced or compared; a character is one code point after NFC.
#include <cstdint>
#include <string>
#include <string_view>

#include "unicode.hpp"

namespace eng::text {

std::u32string toU32(std::string_view utf8);   // invalid bytes become U+FFFD
std::string toUtf8(std::u32string_view u32);
std::string toUtf8(char32_t c);
std::string nfc(std::string_view utf8);        // composed form: "e" + U+0301 becomes "é"
std::u32string upper(std::u32string_view s);   // Unicode case map, "ç" -> "Ç"
std::string upper(std::string_view utf8);
char32_t upper(char32_t c);
std::size_t length(std::string_view utf8);     // code points
bool validUtf8(std::string_view utf8);         // strict UTF-8: no overlong forms, no surrogates
unicode::Category category(char32_t c);        // the character's general category

// Replaces every occurrence of `from` (exact) with `to`, scanning left to right.
std::u32string replaceAll(std::u32string_view s, std::u32string_view from, std::u32string_view to);
std::string replaceAll(std::string_view s, std::string_view from, std::string_view to);

// A whole number with Brazilian digit grouping: 1234567 -> "1.234.567", -1000 -> "-1.000".
std::string grouped(int64_t n);
// Shortest decimal form of a float with a decimal comma and no trailing zeros: 2.5 -> "2,5", 3 -> "3".
std::string shortestDecimal(double v, char separator = ',');
// The shortest decimal that reads back as the same float, never in exponent form, with a point:
// 0.1f -> "0.1", 2500.5f -> "2500.5", 1e10f -> "10000000000"; what std::to_chars prints in its
// shortest fixed form, computed without it (not every standard library has it for floats).
std::string shortestFixed(float v);

// Trims ASCII and Unicode white space at both ends.
std::string trim(std::string_view s);

}  // namespace eng::text
