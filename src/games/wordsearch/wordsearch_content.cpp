/*
 * Loads the word-search levels from two JSON files and checks them against each other, gathering
 * the problems in lists instead of stopping at the first. The level file comes first and gives one
 * entry for each record, even a faulty one, so that a grid and its level share an index. Each
 * well-formed grid is then checked against the level at its index: square shape, cell count, the
 * word in a row or column, and no second spelling. The content is ok just when the joined list of
 * problems is empty.
 */
#include "wordsearch_content.hpp"

#include <algorithm>

#include "engine/text.hpp"
#include "wordsearch_rules.hpp"

namespace games::wordsearch {

namespace {

// The accepted counts are the squares of 7, 8, 9, 10 and 12, so 121 is refused. cellSizeFor() in
// the controller lists the same five; a new size needs an entry in both.
bool validBoardSize(int cells) {
    return cells == 49 || cells == 64 || cells == 81 || cells == 100 || cells == 144;
}

// Reads one letter grid; false (with errors) when its shape or its cells are wrong.
bool readGrid(const nlohmann::json& g, const std::string& record, ContentErrors& errors, LetterGrid& out) {
    if (!g.is_array()) {
        errors.add(record, "", "must be an array of rows");
        return false;
    }
    bool sound = true;
    for (std::size_t r = 0; r < g.size(); ++r) {
        std::string rowName = record + "[" + std::to_string(r) + "]";
        const auto& row = g[r];
        if (!row.is_array()) {
            errors.add(rowName, "", "must be an array of strings");
            sound = false;
            // An empty row takes the faulty one's place, so the rows after it keep their numbers.
            out.emplace_back();
            continue;
        }
        std::vector<std::string> cells;
        for (std::size_t c = 0; c < row.size(); ++c) {
            std::string cellName = rowName + "[" + std::to_string(c) + "]";
            if (!row[c].is_string()) {
                errors.add(cellName, "", "must be a string");
                sound = false;
                cells.emplace_back();
                continue;
            }
            // errors.text() can report a problem of its own while still returning a string; a
            // longer error list is how that is noticed.
            const std::size_t known = errors.size();
            std::string s = errors.text(row[c].get<std::string>(), cellName, "");
            if (errors.size() > known) sound = false;
            // Counting bytes would not do here: a composed É is one letter but two bytes in UTF-8.
            if (eng::text::length(s) > 1) {
                errors.add(cellName, "", "must hold one letter or be empty (it holds \"" + s + "\")");
                sound = false;
            }
            cells.push_back(std::move(s));
        }
        out.push_back(std::move(cells));
    }
    return sound;
}

// True when the word's letters stand in consecutive cells of one row or one column, in either
// direction (the player drags them in the word's order).
bool wordInGrid(const LetterGrid& g, const std::u32string& word) {
    const int n = int(word.size());
    const int rows = int(g.size());
    if (n == 0 || rows == 0) return false;
    std::vector<std::string> letters;
    for (char32_t ch : word) letters.push_back(eng::text::toUtf8(ch));
    // There is no bounds check, and the column count below comes from row 0 alone, so the caller
    // must have found the grid square first.
    auto at = [&](int r, int c) -> const std::string& { return g[std::size_t(r)][std::size_t(c)]; };
    auto runMatches = [&](int r, int c, int dr, int dc) {
        // One pass tests both directions. For LUZ, the cells Z, U, L fail forward at the first
        // letter but match backward to the end.
        bool fwd = true, back = true;
        for (int k = 0; k < n; ++k) {
            const std::string& cell = at(r + dr * k, c + dc * k);
            fwd = fwd && cell == letters[std::size_t(k)];
            back = back && cell == letters[std::size_t(n - 1 - k)];
        }
        return fwd || back;
    };
    const int cols = int(g[0].size());
    // A five-letter word on 7 columns can start at columns 0 to 2; a word longer than the row has
    // no start at all.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c + n <= cols; ++c)
            if (runMatches(r, c, 0, 1)) return true;
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r + n <= rows; ++r)
            if (runMatches(r, c, 1, 0)) return true;
    return false;
}

// How many times the grid's own letters spell the word, in any of the eight directions.
int authoredOccurrences(const LetterGrid& g, const std::u32string& word) {
    // occurrences() steps past the edges of the grid, so a place outside it gives 0, as an empty
    // cell does, and matches no letter.
    auto at = [&](int r, int c) -> char32_t {
        if (r < 0 || c < 0 || std::size_t(r) >= g.size() || std::size_t(c) >= g[std::size_t(r)].size()) return 0;
        std::u32string u = eng::text::toU32(g[std::size_t(r)][std::size_t(c)]);
        return u.empty() ? 0 : u[0];
    };
    // A run that reads the same both ways, such as ANA, counts once, so a palindrome is not
    // mistaken for a second spelling.
    return occurrences(int(g.size()), g.empty() ? 0 : int(g[0].size()), at, word);
}

// The story panel highlights every occurrence of the word in the upper-cased verse: there must be
// one, and each must be a whole word (LUZ inside "LUZES" would light up part of a word).
void checkWordInVerse(ContentErrors& errors, const std::string& name, const Level& lv) {
    const std::u32string verse = eng::text::toU32(upperVerse(lv.versiculo));
    const std::u32string word = eng::text::toU32(lv.word);
    std::size_t found = 0;
    // The search goes on after the whole match: a three-letter word found at 5 is next looked for
    // from 8. The word must not be empty, or the position would never advance; the loader calls
    // this just for a non-empty word.
    for (std::size_t p = verse.find(word); p != std::u32string::npos; p = verse.find(word, p + word.size())) {
        ++found;
        if (!standsAlone(verse, p, word.size())) {
            errors.add(name, "word",
                       "\"" + lv.word + "\" occurs inside a longer word of the upper-cased verse (at character " +
                           std::to_string(p) + "); the highlight would mark part of that word");
            return;
        }
    }
    if (found == 0) errors.add(name, "word", "\"" + lv.word + "\" does not occur in the upper-cased verse");
}

}  // namespace

// NFC joins an accent written as a separate mark to its letter, so E followed by a combining acute
// compares equal to the single character É.
std::string upperVerse(const std::string& versiculo) { return eng::text::nfc(eng::text::upper(versiculo)); }

WordSearchContent loadWordSearchContent(const std::string& dir, const eng::AssetReader& assets) {
    WordSearchContent c;
    ContentErrors gridErrors("wordsearch_grids.json");

    // What each level's grid check needs to know about the level: its word can be looked for.
    std::vector<bool> wordUsable;
    c.errors = readContentFile(dir, "wordsearch.json", assets, [&](ContentErrors& levelErrors, const nlohmann::json& bank) {
        levelErrors.records(
            bank, "level", "has no levels", "must be an object with word, versiculo, referencias and grid",
            [&](const nlohmann::json* item, const std::string& name) {
                Level lv;
                bool usable = false;
                if (item) {
                    const nlohmann::json& rec = *item;
                    lv.word = levelErrors.str(rec, "word", name);
                    lv.versiculo = levelErrors.str(rec, "versiculo", name);
                    lv.referencias = levelErrors.str(rec, "referencias", name);
                    lv.grid = levelErrors.integer(rec, "grid", name);
                    // The checks on a field's content run just when it has the right type, so a
                    // missing word is not called empty.
                    bool hasWord = rec.contains("word") && rec["word"].is_string();
                    bool hasVerse = rec.contains("versiculo") && rec["versiculo"].is_string();
                    if (hasWord && lv.word.empty()) {
                        levelErrors.add(name, "word", "is empty");
                    } else if (hasWord && eng::text::upper(lv.word) != lv.word) {
                        levelErrors.add(name, "word", "must be upper case");
                    } else if (hasWord) {
                        // This stays true even if the verse check below reports a problem, because
                        // the word can still be looked for in its grid.
                        usable = true;
                        if (hasVerse) checkWordInVerse(levelErrors, name, lv);
                    }
                    if (hasVerse && eng::text::trim(lv.versiculo).empty()) levelErrors.add(name, "versiculo", "is empty");
                    if (rec.contains("referencias") && rec["referencias"].is_string() &&
                        eng::text::trim(lv.referencias).empty())
                        levelErrors.add(name, "referencias", "is empty");
                    if (rec.contains("grid") && rec["grid"].is_number_integer() && !validBoardSize(lv.grid))
                        levelErrors.add(name, "grid",
                                        "must be 49, 64, 81, 100 or 144 (7, 8, 9, 10 or 12 cells a side), not " +
                                            std::to_string(lv.grid));
                }
                // Both lists grow for a faulty record too. If level 2 is broken, grid 3 is still
                // checked against level 3.
                c.niveis.push_back(std::move(lv));
                wordUsable.push_back(usable);
            });
    });

    nlohmann::json gridsFile;
    if (gridErrors.parseFile(dir + "/wordsearch_grids.json", gridsFile, assets)) {
        if (const nlohmann::json* grids = gridErrors.array(gridsFile, "grids", "")) {
            for (std::size_t k = 0; k < grids->size(); ++k) {
                std::string name = recordName("grids", k);
                LetterGrid g;
                bool sound = readGrid((*grids)[k], name, gridErrors, g);
                if (sound && k < c.niveis.size()) {
                    const Level& lv = c.niveis[k];
                    const std::size_t rows = g.size();
                    bool square = true;
                    for (std::size_t r = 0; r < rows && square; ++r)
                        if (g[r].size() != rows) {
                            gridErrors.add(name, "",
                                           "row " + std::to_string(r) + " has " + std::to_string(g[r].size()) +
                                               " cells for " + std::to_string(rows) +
                                               " rows: the grid must be square");
                            square = false;
                        }
                    // At most one problem comes from this chain. An 8-row grid has 64 cells and is
                    // reported against a level that says 49, but not against one that says 50,
                    // whose size was already reported with the level. The word searches need the
                    // square test because they index by row 0's width.
                    if (square && int(rows * rows) != lv.grid && validBoardSize(lv.grid))
                        gridErrors.add(name, "",
                                       "has " + std::to_string(rows * rows) + " cells but " + recordName("level", k) +
                                           ".grid is " + std::to_string(lv.grid));
                    else if (square && wordUsable[k] && !wordInGrid(g, eng::text::toU32(lv.word)))
                        gridErrors.add(name, "",
                                       "the word \"" + lv.word + "\" of " + recordName("level", k) +
                                           " is not in consecutive cells of one row or one column");
                    else if (square && wordUsable[k] && authoredOccurrences(g, eng::text::toU32(lv.word)) > 1)
                        gridErrors.add(name, "",
                                       "the letters spell the word \"" + lv.word + "\" of " + recordName("level", k) +
                                           " more than once (rows, columns and diagonals, either way): the player "
                                           "would find a second word that is not the answer");
                }
                // An unsound grid is stored as well, since the rules look grids up by level
                // number.
                c.array2DBool.push_back(std::move(g));
            }
            // With 10 levels and 8 grids, this reports levels 8 and 9.
            for (std::size_t k = grids->size(); k < c.niveis.size(); ++k)
                gridErrors.add("", "grids", "has no letter grid for " + recordName("level", k));
        }
    }

    c.errors.insert(c.errors.end(), gridErrors.list().begin(), gridErrors.list().end());
    // This has to follow the merge, or a problem in the grids would leave ok true.
    c.ok = c.errors.empty();
    return c;
}

}  // namespace games::wordsearch
