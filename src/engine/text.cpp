#include "text.hpp"

#include <utf8proc.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "math.hpp"

namespace eng::text {

std::u32string toU32(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    auto* p = reinterpret_cast<const utf8proc_uint8_t*>(s.data());
    utf8proc_ssize_t left = utf8proc_ssize_t(s.size());
    while (left > 0) {
        utf8proc_int32_t cp;
        utf8proc_ssize_t n = utf8proc_iterate(p, left, &cp);
        if (n <= 0) { out.push_back(U'\uFFFD'); n = 1; }
        else out.push_back(char32_t(cp));
        p += n;
        left -= n;
    }
    return out;
}

std::string toUtf8(char32_t c) {
    utf8proc_uint8_t buf[4];
    utf8proc_ssize_t n = utf8proc_encode_char(utf8proc_int32_t(c), buf);
    if (n <= 0) return "\xEF\xBF\xBD";
    return std::string(reinterpret_cast<char*>(buf), std::size_t(n));
}

std::string toUtf8(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s) out += toUtf8(c);
    return out;
}

bool validUtf8(std::string_view s) {
    auto* p = reinterpret_cast<const utf8proc_uint8_t*>(s.data());
    utf8proc_ssize_t left = utf8proc_ssize_t(s.size());
    while (left > 0) {
        utf8proc_int32_t cp;
        utf8proc_ssize_t n = utf8proc_iterate(p, left, &cp);
        if (n <= 0) return false;
        p += n;
        left -= n;
    }
    return true;
}

std::string nfc(std::string_view s) {
    if (s.empty()) return {};
    std::string clean = validUtf8(s) ? std::string(s) : toUtf8(toU32(s));
    utf8proc_uint8_t* out = utf8proc_NFC(reinterpret_cast<const utf8proc_uint8_t*>(clean.c_str()));
    if (!out) return clean;
    std::string r(reinterpret_cast<char*>(out));
    std::free(out);
    return r;
}

char32_t upper(char32_t c) { return char32_t(utf8proc_toupper(utf8proc_int32_t(c))); }

std::u32string upper(std::u32string_view s) {
    std::u32string out(s);
    for (auto& c : out) c = upper(c);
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

std::string shortestDecimal(double v, char separator) {
    char buf[64];
    // The shortest form that reads back as the same float (prizes are 32-bit floats), never in
    // exponent form.
    auto r = std::to_chars(buf, buf + sizeof buf, float(v), std::chars_format::fixed);
    std::string s(buf, r.ptr);
    for (auto& c : s)
        if (c == '.') c = separator;
    return s;
}

std::string trim(std::string_view s) {
    auto u = toU32(s);
    auto space = [](char32_t c) {
        auto cat = utf8proc_category(utf8proc_int32_t(c));
        return c == U'\t' || c == U'\n' || c == U'\r' || c == U'\f' || c == U'\v' || cat == UTF8PROC_CATEGORY_ZS;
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

bool parseHexColor(const std::string& t, Color& out) {
    if ((t.size() != 7 && t.size() != 9) || t[0] != '#') return false;
    for (std::size_t i = 1; i < t.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(t[i]))) return false;
    auto comp = [&](std::size_t i) { return float(std::strtol(t.substr(i, 2).c_str(), nullptr, 16)) / 255.f; };
    out = {comp(1), comp(3), comp(5), t.size() == 9 ? comp(7) : 1.f};
    return true;
}

}  // namespace eng
