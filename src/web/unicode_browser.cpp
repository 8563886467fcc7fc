// The Unicode services from the browser's own tables (String.prototype.normalize and
// toUpperCase, and the general categories of its regular expressions): the browser build has no
// utf8proc. ASCII is answered here, without a call into the page.
#include <emscripten.h>

#include <cstdlib>

#include "engine/unicode.hpp"

// clang-format off
EM_JS(char*, bg_js_nfc, (const char* utf8, int len), {
    var s = UTF8ToString(utf8, len).normalize("NFC");
    var n = lengthBytesUTF8(s) + 1;
    var out = _malloc(n);
    stringToUTF8(s, out, n);
    return out;
});

// Combining marks stripped, case folded (upper then lower case, as full case folding does for
// the letters that matter here: "ß" becomes "ss"), composed again.
EM_JS(char*, bg_js_fold, (const char* utf8, int len), {
    var s = Module.bgFold(UTF8ToString(utf8, len));
    var n = lengthBytesUTF8(s) + 1;
    var out = _malloc(n);
    stringToUTF8(s, out, n);
    return out;
});

// Upper-cases n code points at p (32-bit each) in place, each by itself: a character whose upper
// case is more than one character (ß) keeps its own form.
EM_JS(void, bg_js_upper, (char32_t* p, int n), {
    var base = p >> 2;
    for (var i = 0; i < n; ++i) {
        var c = HEAPU32[base + i];
        if (c < 0x80 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) continue;
        var u = String.fromCodePoint(c).toUpperCase();
        var cp = u.codePointAt(0);
        if (u.length == (cp > 0xFFFF ? 2 : 1)) HEAPU32[base + i] = cp;
    }
});

// The general category's group (0 letter, 1 mark, 2 number, 3 space, 4 line or paragraph
// separator, 5 control, 6 other): Module.bgCategory in shell/app.js.
EM_JS(int, bg_js_category, (char32_t c), { return Module.bgCategory(c); });
// clang-format on

namespace eng::unicode {

namespace {

// The page's answer for s: a text it allocated for us, taken over and freed.
std::string fromPage(std::string_view s, char* (*js)(const char*, int)) {
    if (s.empty()) return {};
    char* out = js(s.data(), int(s.size()));
    std::string r(out);
    std::free(out);
    return r;
}

}  // namespace

std::string nfc(std::string_view s) { return fromPage(s, bg_js_nfc); }

std::string fold(std::string_view s) { return fromPage(s, bg_js_fold); }

void upper(std::u32string& s) {
    bool ascii = true;
    for (auto& c : s) {
        if (c >= 'a' && c <= 'z') c = c - 'a' + 'A';
        else if (c >= 0x80) ascii = false;
    }
    if (!ascii) bg_js_upper(s.data(), int(s.size()));
}

Category category(char32_t c) {
    if (c < 0x80) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return Category::Letter;
        if (c >= '0' && c <= '9') return Category::Number;
        if (c == ' ') return Category::Space;
        if (c < 0x20 || c == 0x7F) return Category::Control;
        return Category::Other;
    }
    // The order of the categories in bg_js_category.
    static const Category order[] = {Category::Letter, Category::Mark,    Category::Number, Category::Space,
                                     Category::Separator, Category::Control, Category::Other};
    return order[bg_js_category(c)];
}

}  // namespace eng::unicode
