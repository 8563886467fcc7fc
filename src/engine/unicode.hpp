#pragma once
// The Unicode services the text helpers stand on: normalisation, the case map and the general
// category of a character. Natively they come from utf8proc (unicode_utf8proc.cpp); the browser
// build takes them from the browser's own Unicode tables (web/unicode_browser.cpp). Everything
// else about text (UTF-8, counting, replacing) is our own code in text.cpp, the same everywhere.
#include <string>
#include <string_view>

namespace eng::unicode {

// The composed form (NFC) of valid UTF-8; the text as it is when it cannot be normalised.
std::string nfc(std::string_view validUtf8);
// The text as a reader matches words in it: accents (every combining mark) stripped and case
// folded, in composed form ("Jacó" and "JACO" both become "jaco"); valid UTF-8 in and out.
std::string fold(std::string_view validUtf8);
// Upper-cases every character by the simple (one character to one character) case map, in place:
// "ç" becomes "Ç", "á" "Á"; characters without a single upper-case form stay as they are.
void upper(std::u32string& s);

enum class Category {
    Letter,      // L*
    Mark,        // M*
    Number,      // N*
    Space,       // Zs
    Separator,   // Zl, Zp
    Control,     // Cc
    Other,
};
Category category(char32_t c);

}  // namespace eng::unicode
