#include "text_layout.hpp"

#include <algorithm>
#include <cctype>

#include "text.hpp"

namespace eng::text {

namespace {

std::size_t nextCodePoint(const std::string& s, std::size_t i) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

bool isHex(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

std::vector<TextRun> parseRich(const std::string& text, uint32_t baseRgb) {
    std::vector<TextRun> runs;
    std::vector<uint32_t> colours{baseRgb};
    std::string cur;
    auto flush = [&] {
        if (!cur.empty()) runs.push_back({cur, colours.back()});
        cur.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, 8, "<color=#") == 0) {
            std::size_t j = text.find('>', i);
            std::string hex = j == std::string::npos ? "" : text.substr(i + 8, j - i - 8);
            if ((hex.size() == 6 || hex.size() == 8) && isHex(hex)) {
                flush();
                colours.push_back(uint32_t(std::stoul(hex.substr(0, 6), nullptr, 16)));
                i = j + 1;
                continue;
            }
        } else if (text.compare(i, 8, "</color>") == 0 && colours.size() > 1) {
            flush();
            colours.pop_back();
            i += 8;
            continue;
        }
        cur += text[i++];
    }
    flush();
    return runs;
}

std::vector<std::pair<std::size_t, std::size_t>> wrap(const std::string& text, double width, const MeasureText& measure) {
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    auto width_of = [&](std::size_t a, std::size_t b) { return measure(text.substr(a, b - a)); };
    // The first code point boundary at or before i.
    auto boundary = [&](std::size_t i) {
        while (i > 0 && i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
        return i;
    };
    // Whether [a, b) fits the line, measuring no more than about twice what fits: prefixes of
    // doubling length are measured first, and one that is already too wide settles it. `over`
    // is set to the end of a too-wide prefix (b when nothing shorter was too wide).
    auto fits = [&](std::size_t a, std::size_t b, std::size_t& over) {
        over = b;
        for (std::size_t len = 64; a + len < b; len *= 2) {
            std::size_t end = boundary(a + len);
            if (end > a && width_of(a, end) > width) {
                over = end;
                return false;
            }
        }
        return width_of(a, b) <= width;
    };
    // The word last found: a word cut over many lines is scanned once.
    std::size_t wordFrom = 0, wordEnd = 0;
    std::size_t i = 0;
    for (;;) {
        std::size_t e = text.find('\n', i);
        if (e == std::string::npos) e = text.size();
        if (width <= 0) {
            lines.emplace_back(i, e);
        } else {
            std::size_t start = i;
            for (;;) {
                std::size_t end = start, p = start;
                bool any = false;
                while (p < e) {
                    std::size_t q = p;
                    while (q < e && text[q] == ' ') ++q;
                    std::size_t r = q;
                    if (q > wordFrom && q < wordEnd) {
                        r = wordEnd;   // inside the word the line before was cut in
                    } else {
                        while (r < e && text[r] != ' ') ++r;
                        wordFrom = q;
                        wordEnd = r;
                    }
                    if (r == q) { p = r; break; }   // only spaces are left
                    std::size_t over = r;
                    if (fits(start, r, over)) {
                        end = p = r;
                        any = true;
                        continue;
                    }
                    if (any) break;                  // the word goes to the next line
                    // One word wider than the line: cut it between characters, at the last
                    // boundary that still fits (found by halving the range up to `over`).
                    std::size_t lo = nextCodePoint(text, q), hi = over;   // lo: always taken
                    if (lo < hi && width_of(start, lo) <= width) {
                        while (nextCodePoint(text, lo) < hi) {
                            std::size_t mid = boundary(lo + (hi - lo) / 2);
                            if (mid <= lo) mid = nextCodePoint(text, lo);
                            if (width_of(start, mid) <= width) lo = mid;
                            else hi = mid;
                        }
                    }
                    end = p = std::min(lo, r);
                    any = true;
                    break;
                }
                lines.emplace_back(start, end);
                while (p < e && text[p] == ' ') ++p;
                if (p >= e) break;
                start = p;
            }
        }
        if (e >= text.size()) break;
        i = e + 1;
    }
    return lines;
}

std::string drawnText(const std::string& text) {
    std::string out;
    std::size_t i = 0, chars = 0;
    bool changed = false;
    while (i < text.size() && chars < kMaxDrawnChars) {
        std::size_t n = nextCodePoint(text, i);
        unsigned char c = static_cast<unsigned char>(text[i]);
        bool control = (c < 0x20 && c != '\n') || c == 0x7F ||
                       (c == 0xC2 && n == i + 2 && static_cast<unsigned char>(text[i + 1]) < 0xA0);   // U+0080..U+009F
        if (control) {
            if (!changed) out.assign(text, 0, i);
            out += "\xEF\xBF\xBD";
            changed = true;
        } else if (changed) {
            out.append(text, i, n - i);
        }
        i = n;
        ++chars;
    }
    if (!changed) return i >= text.size() ? text : text.substr(0, i);
    return out;
}

FittedLine fitLine(const std::string& plain, int px, int minPx, double width, const MeasureAt& measure, bool mayCut) {
    FittedLine f{plain, px, false};
    if (plain.empty() || px <= 0) return f;
    double w = measure(plain, px);
    if (w <= width) return f;
    minPx = std::clamp(minPx, 1, px);
    // Widths grow about in step with the size: start from that guess and step down to a fit.
    int size = std::clamp(int(double(px) * width / w), minPx, px);
    while (size > minPx && measure(plain, size) > width) --size;
    f.px = size;
    if (!mayCut || measure(plain, size) <= width) return f;
    // Still too wide at the smallest size: the longest start of the text that leaves room for "…".
    std::u32string u = toU32(plain);
    auto cut = [&](std::size_t n) {
        std::u32string head = u.substr(0, n);
        while (!head.empty() && head.back() == U' ') head.pop_back();
        return toUtf8(head) + "…";
    };
    std::size_t lo = 0, hi = u.size();   // cut(lo) fits (or lo is 0); cut(hi), the whole text and "…", does not
    while (hi - lo > 1) {
        std::size_t mid = (lo + hi) / 2;
        (measure(cut(mid), size) <= width ? lo : hi) = mid;
    }
    f.text = cut(lo);
    f.cut = true;
    return f;
}

}  // namespace eng::text
