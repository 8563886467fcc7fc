#pragma once
// What laying out a label needs whatever draws it: the rich-text spans and the line breaking.
// The front ends measure with their own fonts (SDL2_ttf in the window, the canvas in the
// browser) and break lines here, the same way.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace eng::text {

// A span of text in one colour, after the rich markup has been read.
struct TextRun {
    std::string text;
    uint32_t rgb = 0xFFFFFF;
    bool operator==(const TextRun&) const = default;
};

// Reads `<color=#RRGGBB>` (or #RRGGBBAA, whose alpha is ignored) ... `</color>`, nested; any other
// text, a broken tag included, shows as it is.
std::vector<TextRun> parseRich(const std::string& text, uint32_t baseRgb);

// The width of a piece of text in the units of the wrap width.
using MeasureText = std::function<double(const std::string& utf8)>;

// Splits plain text into lines no wider than `width` (0: only at line breaks), at spaces, or
// inside a word that is wider than the line. Each line is a byte range [first, second). The text
// measured in all is a small multiple of its length, however long the text and its words.
std::vector<std::pair<std::size_t, std::size_t>> wrap(const std::string& text, double width, const MeasureText& measure);

// The width of a piece of text at a font size in pixels.
using MeasureAt = std::function<double(const std::string& utf8, int px)>;

// A label kept to one line of `width`: the text as it is at `px` when it fits; else at the largest
// size from `minPx` up that fits; else at `minPx`, cut after the last character that leaves room
// and ended with "…" (unless `mayCut` is false: a rich text, whose markup a cut could break, only
// shrinks). `plain` is the text as it shows (rich markup read).
struct FittedLine {
    std::string text;   // what to draw: `plain`, or its start and "…"
    int px = 0;
    bool cut = false;
};
FittedLine fitLine(const std::string& plain, int px, int minPx, double width, const MeasureAt& measure,
                   bool mayCut = true);

// The most characters (code points) of one label that are drawn; the games show at most a few
// hundred, so only damaged data reaches it.
constexpr std::size_t kMaxDrawnChars = 2000;

// What of a label's text is drawn: its first kMaxDrawnChars characters, a control character other
// than a line break shown as U+FFFD (a font reads text only up to a NUL). Costs no more than the
// part it returns, however long the text.
std::string drawnText(const std::string& text);

}  // namespace eng::text
