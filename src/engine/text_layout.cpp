#include "text_layout.hpp"

#include <algorithm>
#include <cctype>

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
                    while (r < e && text[r] != ' ') ++r;
                    if (r == q) { p = r; break; }   // only spaces are left
                    if (width_of(start, r) <= width) {
                        end = p = r;
                        any = true;
                        continue;
                    }
                    if (any) break;                  // the word goes to the next line
                    // One word wider than the line: cut it between characters.
                    std::size_t cut = q;
                    for (std::size_t c = q; c < r;) {
                        std::size_t n = nextCodePoint(text, c);
                        if (width_of(start, n) > width && cut > q) break;
                        cut = c = n;
                    }
                    end = p = cut;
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

}  // namespace eng::text
