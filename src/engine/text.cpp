#include "text.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "math.hpp"
#include "unicode.hpp"

namespace eng::text {

namespace {

bool continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Decodes one character of strict UTF-8 at s[0..left): its length in bytes, or 0 when the bytes
// there are not a well-formed character (a stray continuation byte, an overlong form, a
// surrogate, a value past U+10FFFF or a sequence cut short).
int decode(const unsigned char* s, std::size_t left, char32_t& out) {
    unsigned c = s[0];
    if (c < 0x80) { out = c; return 1; }
    if (c < 0xC2 || c > 0xF4) return 0;
    if (c < 0xE0) {
        if (left < 2 || !continuation(s[1])) return 0;
        out = char32_t(((c & 0x1F) << 6) | (s[1] & 0x3F));
        return 2;
    }
    if (c < 0xF0) {
        if (left < 3 || !continuation(s[1]) || !continuation(s[2])) return 0;
        if (c == 0xED && s[1] > 0x9F) return 0;   // a surrogate
        char32_t v = char32_t(((c & 0x0F) << 12) | ((s[1] & 0x3F) << 6) | (s[2] & 0x3F));
        if (v < 0x800) return 0;
        out = v;
        return 3;
    }
    if (left < 4 || !continuation(s[1]) || !continuation(s[2]) || !continuation(s[3])) return 0;
    if ((c == 0xF0 && s[1] < 0x90) || (c == 0xF4 && s[1] > 0x8F)) return 0;
    out = char32_t(((c & 0x07) << 18) | ((s[1] & 0x3F) << 12) | ((s[2] & 0x3F) << 6) | (s[3] & 0x3F));
    return 4;
}

}  // namespace

std::u32string toU32(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    auto* p = reinterpret_cast<const unsigned char*>(s.data());
    std::size_t left = s.size();
    while (left > 0) {
        char32_t cp = 0;
        int n = decode(p, left, cp);
        if (n == 0) { out.push_back(U'\uFFFD'); n = 1; }
        else out.push_back(cp);
        p += n;
        left -= std::size_t(n);
    }
    return out;
}

std::string toUtf8(char32_t c) {
    char b[4];
    if (c < 0x80) return std::string(1, char(c));
    if (c < 0x800) {
        b[0] = char(0xC0 | (c >> 6));
        b[1] = char(0x80 | (c & 0x3F));
        return std::string(b, 2);
    }
    if (c < 0x10000) {
        b[0] = char(0xE0 | (c >> 12));
        b[1] = char(0x80 | ((c >> 6) & 0x3F));
        b[2] = char(0x80 | (c & 0x3F));
        return std::string(b, 3);
    }
    if (c < 0x110000) {
        b[0] = char(0xF0 | (c >> 18));
        b[1] = char(0x80 | ((c >> 12) & 0x3F));
        b[2] = char(0x80 | ((c >> 6) & 0x3F));
        b[3] = char(0x80 | (c & 0x3F));
        return std::string(b, 4);
    }
    return "\xEF\xBF\xBD";
}

std::string toUtf8(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s) out += toUtf8(c);
    return out;
}

bool validUtf8(std::string_view s) {
    auto* p = reinterpret_cast<const unsigned char*>(s.data());
    std::size_t left = s.size();
    while (left > 0) {
        char32_t cp = 0;
        int n = decode(p, left, cp);
        if (n == 0) return false;
        p += n;
        left -= std::size_t(n);
    }
    return true;
}

std::string nfc(std::string_view s) {
    if (s.empty()) return {};
    // Below U+0300, where the combining marks begin, every text is already composed: valid UTF-8
    // whose lead bytes are at most 0xCB (most of Portuguese) is returned as it is.
    bool low = true;
    for (char c : s) low = low && static_cast<unsigned char>(c) <= 0xCB;
    const bool valid = validUtf8(s);
    if (low && valid) return std::string(s);
    const std::string clean = valid ? std::string(s) : toUtf8(toU32(s));
    // Piece by piece between NULs, which compose with nothing: the Unicode services read a text
    // only up to its first NUL, and a NUL inside the text must not end it.
    std::string out;
    for (std::size_t i = 0;;) {
        std::size_t j = clean.find('\0', i);
        out += unicode::nfc(std::string_view(clean).substr(i, j == std::string::npos ? std::string::npos : j - i));
        if (j == std::string::npos) return out;
        out += '\0';
        i = j + 1;
    }
}

unicode::Category category(char32_t c) { return unicode::category(c); }

char32_t upper(char32_t c) {
    std::u32string one(1, c);
    unicode::upper(one);
    return one.size() == 1 ? one[0] : c;
}

std::u32string upper(std::u32string_view s) {
    std::u32string out(s);
    unicode::upper(out);
    return out;
}

std::string upper(std::string_view s) { return toUtf8(upper(toU32(s))); }

std::size_t length(std::string_view s) { return toU32(s).size(); }

std::u32string replaceAll(std::u32string_view s, std::u32string_view from, std::u32string_view to) {
    if (from.empty()) return std::u32string(s);
    std::u32string out;
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t j = s.find(from, i);
        if (j == std::u32string_view::npos) { out.append(s.substr(i)); break; }
        out.append(s.substr(i, j - i));
        out.append(to);
        i = j + from.size();
    }
    return out;
}

std::string replaceAll(std::string_view s, std::string_view from, std::string_view to) {
    return toUtf8(replaceAll(toU32(s), toU32(from), toU32(to)));
}

std::string grouped(int64_t n) {
    bool neg = n < 0;
    uint64_t v = neg ? uint64_t(0) - uint64_t(n) : uint64_t(n);
    std::string digits = std::to_string(v), out;
    int count = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (count && count % 3 == 0) out.insert(out.begin(), '.');
        out.insert(out.begin(), *it);
        ++count;
    }
    return neg ? "-" + out : out;
}

std::string shortestFixed(float v) {
    if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    if (v == 0) return std::signbit(v) ? "-0" : "0";
    // The fewest significant digits that read back as the same float: the correctly rounded
    // form with p digits is the nearest of all p-digit decimals, so the first p that reads back
    // gives the shortest form, and the nearest among the shortest.
    char buf[64];
    int p = 1;
    for (; p < 9; ++p) {
        std::snprintf(buf, sizeof buf, "%.*e", p - 1, double(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    std::snprintf(buf, sizeof buf, "%.*e", p - 1, double(v));
    std::string e(buf);   // [-]d.ddde[+-]xx
    bool neg = e[0] == '-';
    std::size_t epos = e.find('e');
    std::string digits;
    for (std::size_t i = neg ? 1 : 0; i < epos; ++i)
        if (e[i] != '.') digits += e[i];
    int exp10 = std::atoi(e.c_str() + epos + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    int n = int(digits.size());
    std::string out = neg ? "-" : "";
    if (exp10 >= n - 1) {
        // A whole number: every form of this length reads back, and the exact value (a float
        // this large is a whole number) is the nearest of them.
        std::snprintf(buf, sizeof buf, "%.0f", std::fabs(double(v)));
        return out + buf;
    }
    if (exp10 < 0) return out + "0." + std::string(std::size_t(-exp10 - 1), '0') + digits;
    return out + digits.substr(0, std::size_t(exp10 + 1)) + "." + digits.substr(std::size_t(exp10 + 1));
}

std::string shortestDecimal(double v, char separator) {
    // The shortest form that reads back as the same float (prizes are 32-bit floats).
    std::string s = shortestFixed(float(v));
    for (auto& c : s)
        if (c == '.') c = separator;
    return s;
}

std::string trim(std::string_view s) {
    auto u = toU32(s);
    auto space = [](char32_t c) {
        return c == U'\t' || c == U'\n' || c == U'\r' || c == U'\f' || c == U'\v' || c == U' ' ||
               (c >= 0x80 && unicode::category(c) == unicode::Category::Space);
    };
    std::size_t b = 0, e = u.size();
    while (b < e && space(u[b])) ++b;
    while (e > b && space(u[e - 1])) --e;
    return toUtf8(u.substr(b, e - b));
}

}  // namespace eng::text

namespace eng {

std::string Color::toHex() const {
    auto byte = [](float f) { return int(std::lround(std::fmin(1.f, std::fmax(0.f, f)) * 255)); };
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(r), byte(g), byte(b), byte(a));
    return buf;
}

}  // namespace eng
