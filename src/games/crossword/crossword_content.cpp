/*
 * Turns the level file into CrosswordContent, gathering errors as it goes rather than stopping at
 * the first one. Each word of a level is read and checked by itself, then laid on a board kept for
 * that level, so its crossings with earlier words can be compared. The clues are checked last,
 * once all the answers of the level are known. Entry j of the list stays entry j in the words, in
 * the decoded letters and in the messages, so bad entries must still take their place.
 */
#include "crossword_content.hpp"

#include <algorithm>
#include <array>

#include "engine/text.hpp"

namespace games::crossword {

namespace {

// Must agree with kColumns and kCells of CrosswordRules, which turns the same startPos into cells;
// another width here would accept words that land elsewhere in play.
constexpr int kColumns = 9, kRows = 7, kCells = kColumns * kRows;
constexpr std::size_t kMaxLetters = 11;  // the keyboard has 11 buttons

std::string inQuotes(std::u32string_view s) { return "\"" + eng::text::toUtf8(s) + "\""; }

// What a board cell already holds while a level is checked: the word that put a letter there.
struct Occupant {
    // -1 marks a cell that no word covers yet, since 0 is the index of the first word.
    int word = -1;
    std::size_t letter = 0;
    char32_t c = 0;
};

// Checks one word against the board and the words placed before it in the same level.
void checkPlacement(ContentErrors& errors, const std::string& rec, const CrosswordWord& w, int index,
                    const std::vector<std::u32string>& letters, std::array<Occupant, kCells>& board) {
    const std::u32string& word = letters[std::size_t(index)];
    const int n = int(word.size());
    // A negative position gets its message from readLevel; here it and an empty word just leave
    // the board untouched.
    if (n == 0 || w.startPos < 0) return;
    if (w.startPos >= kCells) {
        errors.add(rec, "startPos", "is past the last cell of the board (" + std::to_string(kCells - 1) + ")");
        return;
    }
    const int row = w.startPos / kColumns, col = w.startPos % kColumns;
    // Columns count from 0: from column 6, three letters fit (6 + 3 = 9) but four do not. Without
    // this test the fourth would wrap to the start of the next row.
    if (!w.vertical && col + n > kColumns) {
        errors.add(rec, "startPos",
                   "the word leaves its row: " + std::to_string(n) + " letters across from column " +
                       std::to_string(col) + " do not fit in the " + std::to_string(kColumns) + " columns");
        return;
    }
    // startPos 47 is row 5, column 2; three letters down need 5 + 3 = 8 rows. The third would be
    // cell 65, outside the board array.
    if (w.vertical && row + n > kRows) {
        errors.add(rec, "startPos",
                   "the word leaves the board: " + std::to_string(n) + " letters down from row " +
                       std::to_string(row) + " do not fit in the " + std::to_string(kRows) + " rows");
        return;
    }
    const int step = w.vertical ? kColumns : 1;
    for (int j = 0; j < n; ++j) {
        const int cell = w.startPos + j * step;
        Occupant& o = board[std::size_t(cell)];
        // Words may share a cell when the letter is exactly the same; A and Á clash here, although
        // the clue check folds accents.
        if (o.word >= 0 && o.c != word[std::size_t(j)]) {
            errors.add(rec, "word",
                       "letter " + std::to_string(j + 1) + " " + inQuotes(word.substr(std::size_t(j), 1)) +
                           " at cell " + std::to_string(cell) + " differs from letter " +
                           std::to_string(o.letter + 1) + " " + inQuotes(std::u32string(1, o.c)) + " of Letter[" +
                           std::to_string(o.word) + "] " + inQuotes(letters[std::size_t(o.word)]) +
                           " that crosses it");
            // The earlier letter keeps the cell, and the rest of the word is still checked.
            continue;
        }
        // On a matching crossing the cell passes to the later word, so a clash with a third word
        // names the latest one.
        o = {index, std::size_t(j), word[std::size_t(j)]};
    }
}

// A clue must not give the player any answer of its level: not its own, not another one. Words are
// compared whole, as a reader sees them: "Jacó" in a clue names the answer JACÓ, "campo" does not
// name PÓ.
void checkClues(ContentErrors& errors, const std::string& rec, const CrosswordLevel& lv,
                const std::vector<std::u32string>& letters) {
    std::vector<std::u32string> answers;
    // An empty word keeps an empty entry, so that k means the same word in answers, letters and
    // the messages.
    for (const auto& w : letters) answers.push_back(w.empty() ? std::u32string() : folded(eng::text::toUtf8(w)));
    for (std::size_t j = 0; j < lv.words.size(); ++j) {
        if (eng::text::trim(lv.words[j].dica).empty()) continue;
        const std::vector<std::u32string> clue = wordsOf(folded(lv.words[j].dica));
        for (std::size_t k = 0; k < answers.size(); ++k) {
            if (answers[k].empty() || std::find(clue.begin(), clue.end(), answers[k]) == clue.end()) continue;
            const std::string wrec = rec + "." + recordName("Letter", j);
            // The error is filed under word j, whose clue has to change, not under word k, whose
            // answer it names.
            errors.add(wrec, "dica",
                       k == j ? "gives away its own answer " + inQuotes(letters[k])
                              : "names " + inQuotes(letters[k]) + ", the answer of " + recordName("Letter", k) +
                                    "; a clue must not give away another answer of its level");
        }
    }
}

CrosswordLevel readLevel(ContentErrors& errors, const nlohmann::json& level, const std::string& rec) {
    CrosswordLevel lv;
    // The label is for the authors only; it may be left out.
    if (level.contains("nivel")) lv.nivel = errors.str(level, "nivel", rec);
    const nlohmann::json* list = errors.array(level, "Letter", rec);
    if (!list) return lv;
    if (list->empty()) errors.add(rec, "Letter", "must hold at least one word");

    std::vector<std::u32string> letters;
    std::array<Occupant, kCells> board{};
    for (std::size_t j = 0; j < list->size(); ++j) {
        const std::string wrec = rec + "." + recordName("Letter", j);
        const nlohmann::json& item = (*list)[j];
        CrosswordWord w;
        if (!item.is_object()) {
            errors.add(wrec, "", "must be an object with \"word\", \"startPos\", \"vertical\" and \"dica\"");
            // The blank word and blank letters hold this entry's place; without them
            // checkPlacement would read the wrong word for each later index.
            lv.words.push_back(w);
            letters.emplace_back();
            continue;
        }
        w.word = errors.str(item, "word", wrec);
        w.startPos = errors.integer(item, "startPos", wrec);
        w.vertical = errors.boolean(item, "vertical", wrec);
        w.dica = errors.str(item, "dica", wrec);
        std::u32string word = eng::text::toU32(w.word);
        // The content is judged only when the field really is a string. contains() comes first
        // because operator[] on a const object must not be asked for a missing key.
        if (item.contains("word") && item["word"].is_string()) {
            if (word.empty()) errors.add(wrec, "word", "must not be empty");
            else if (word.size() > kMaxLetters)
                errors.add(wrec, "word",
                           "has " + std::to_string(word.size()) + " letters; a word may have at most " +
                               std::to_string(kMaxLetters));
            if (eng::text::upper(word) != word)
                errors.add(wrec, "word", "must be written in capital letters (the keyboard types capitals)");
        }
        if (item.contains("dica") && item["dica"].is_string() && eng::text::trim(w.dica).empty())
            errors.add(wrec, "dica", "must not be empty");
        if (w.startPos < 0) errors.add(wrec, "startPos", "must not be negative");
        // Must come before checkPlacement, which reads this word back as letters[j].
        letters.push_back(word);
        lv.words.push_back(w);
        checkPlacement(errors, wrec, w, int(j), letters, board);
    }
    checkClues(errors, rec, lv, letters);
    return lv;
}

}  // namespace

CrosswordContent loadCrosswordContent(const std::string& dir, const eng::AssetReader& assets) {
    CrosswordContent c;
    c.errors = readContentFile(dir, "crossword.json", assets, [&](ContentErrors& errors, const nlohmann::json& root) {
        errors.records(root, "niveis", "must hold at least one level", "must be an object with \"nivel\" and \"Letter\"",
                       [&](const nlohmann::json* level, const std::string& rec) {
                           // A null record still adds an empty level, so the levels after it keep
                           // their index.
                           c.niveis.push_back(level ? readLevel(errors, *level, rec) : CrosswordLevel{});
                       });
    });
    c.ok = c.errors.empty();
    return c;
}

}  // namespace games::crossword
