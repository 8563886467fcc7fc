// The Unicode services from utf8proc (the native builds).
#include "unicode.hpp"

#include <utf8proc.h>

#include <cstdlib>

namespace eng::unicode {

// utf8proc hands back a malloc'd buffer, or null on failure such as invalid UTF-8; the buffer is
// copied and freed here, and on null the input comes back unchanged.
std::string nfc(std::string_view s) {
    if (s.empty()) return {};
    std::string z(s);   // utf8proc reads up to a terminating zero
    utf8proc_uint8_t* out = utf8proc_NFC(reinterpret_cast<const utf8proc_uint8_t*>(z.c_str()));
    if (!out) return z;
    std::string r(reinterpret_cast<char*>(out));
    std::free(out);
    return r;
}

std::string fold(std::string_view s) {
    if (s.empty()) return {};
    std::string z(s);
    utf8proc_uint8_t* out = nullptr;
    // STRIPMARK works only together with COMPOSE or DECOMPOSE. "É" is taken apart into E and
    // U+0301, the mark is dropped and the E folds to "e".
    auto options = utf8proc_option_t(UTF8PROC_NULLTERM | UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_STRIPMARK |
                                     UTF8PROC_CASEFOLD);
    // With NULLTERM the length argument, 0 here, is ignored. A negative result is an error code,
    // and the text then comes back unfolded.
    if (utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(z.c_str()), 0, &out, options) < 0 || !out) return z;
    std::string r(reinterpret_cast<char*>(out));
    std::free(out);
    return r;
}

// One code point replaces one code point, so the length and every index into the string stay
// valid.
void upper(std::u32string& s) {
    for (auto& c : s) c = char32_t(utf8proc_toupper(utf8proc_int32_t(c)));
}

// Tab and line feed are Cc, so they come out as Control, not Space. Punctuation, symbols, format
// characters and unassigned code points fall to Other.
Category category(char32_t c) {
    switch (utf8proc_category(utf8proc_int32_t(c))) {
    case UTF8PROC_CATEGORY_LU: case UTF8PROC_CATEGORY_LL: case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM: case UTF8PROC_CATEGORY_LO:
        return Category::Letter;
    case UTF8PROC_CATEGORY_MN: case UTF8PROC_CATEGORY_MC: case UTF8PROC_CATEGORY_ME:
        return Category::Mark;
    case UTF8PROC_CATEGORY_ND: case UTF8PROC_CATEGORY_NL: case UTF8PROC_CATEGORY_NO:
        return Category::Number;
    case UTF8PROC_CATEGORY_ZS: return Category::Space;
    case UTF8PROC_CATEGORY_ZL: case UTF8PROC_CATEGORY_ZP: return Category::Separator;
    case UTF8PROC_CATEGORY_CC: return Category::Control;
    default: return Category::Other;
    }
}

}  // namespace eng::unicode
