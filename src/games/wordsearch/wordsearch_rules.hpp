#pragma once
// WordSearchRules: the word search as a plain model, with no nodes. It holds the level bank and the
// level being played, the board's letters, the selection the player is dragging and the phase of
// play; it turns a touch or a release into a decision, and saves the level reached the moment the
// word is found. The scene (MyWordSearch, BoxSearch) only turns the pointer into calls on it and
// paints the cells from it; its sequences (the found word turning green, the error flash) are
// pictures of decisions already made here.
//
// The board: level k's letter grid gives the letters of the cells that hold one; every other cell
// gets a filler drawn from the word's own letters, never one that would spell the word, or the
// word read backwards, anywhere else on the board (along a row, a column or either diagonal).
// Cells are numbered row by row from 0. The selection grows along one row or one column, found by
// index: row neighbours differ by 1, column neighbours by `limit`, the square root of the level's
// cell count.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/prefs.hpp"
#include "engine/random.hpp"
#include "wordsearch_content.hpp"

namespace games::wordsearch {

// The key under which the level reached is saved.
inline constexpr const char* kLevelKey = "WordSearch";

enum class Phase {
    Playing,   // the board takes selections (the story panel may still cover it)
    Found,     // the word was found; the game moves on when its picture ends
    Wrong,     // a wrong word is shown; the board takes nothing until it ends
    AllFound,  // the last level's word was found: nothing more to play
};

enum class CellState { Rest, Selected, Found, Wrong };

// What a release decided.
enum class Answer {
    None,   // no answer: a single cell or nothing selected, or the board is not in play
    Right,  // the word: the level is won (and saved)
    Wrong,  // some other letters
};

// How many straight runs of the board spell `word`, read either way, along rows, columns and both
// diagonals. `at(r, c)` gives a cell's letter, 0 for a cell that is empty or off the board. A
// palindrome counts once for each run, not once for each reading.
int occurrences(int rows, int cols, const std::function<char32_t(int, int)>& at, const std::u32string& word);

class WordSearchRules {
public:
    // The bank and grids are copied; prefs and random are held for the model's life.
    WordSearchRules(std::vector<Level> levels, std::vector<LetterGrid> grids, eng::Prefs& prefs, eng::Random& random);

    // The level a visit opens at: the saved key when it names a level of the bank, else level 0;
    // `note` says why the key was not used when it was there but out of the bank.
    static int openingLevel(const eng::Prefs& prefs, int levelCount, std::string* note = nullptr);

    // Opens the visit at `level` (0 when outside the bank) and builds its board.
    void open(int level);
    // Builds the board of the current level again (new fillers). Refused (false) while a found word
    // moves on or after the last word: the find must not be thrown away.
    bool rebuild();
    // After a found word's picture: the next level with its new board (true), or, after the last
    // level, the end of play (false). Does nothing unless a word was found.
    bool moveOn();

    // --- the player ---
    // A touch on cell i (a press, or the pointer entering it while held). False when the board
    // takes no touch there (not in play, a found cell, no such cell); true otherwise, whether or
    // not the cell joined the selection.
    bool touch(int i);
    // The end of a drag: the selection is judged. A right word wins the level at once: the next
    // level's key is written now. A single cell or nothing is no answer and is simply let go.
    Answer release();
    // The wrong word's time is over: the selection is let go and play goes on.
    void endWrong();

    // --- what the scene shows ---
    Phase phase() const { return phase_; }
    int level() const { return level_; }
    int levelCount() const { return int(levels_.size()); }
    bool hasNextLevel() const { return level_ + 1 < levelCount(); }
    // The level played, or null when the bank is empty.
    const Level* current() const;
    int cellCount() const { return int(letters_.size()); }
    // Cells per row of the letter grid, as the layout shows them (0 without a grid).
    int columns() const { return columns_; }
    float limit() const { return limit_; }
    // Cell i's letter, as it shows ("" for an empty cell).
    std::string letter(int i) const;
    CellState state(int i) const;
    const std::vector<int>& selection() const { return selection_; }
    // The selected letters, in selection order.
    const std::string& digit() const { return digit_; }
    bool vertical() const { return vertical_; }
    int currentPoint() const { return currentPoint_; }
    // Why the board could not be built ("" when it was).
    const std::string& problem() const { return problem_; }

private:
    void build();
    void add(int i);
    void letGo();
    char32_t fillerFor(int r, int c, const std::u32string& word);

    std::vector<Level> levels_;
    std::vector<LetterGrid> grids_;
    eng::Prefs& prefs_;
    eng::Random& random_;

    int level_ = 0;
    Phase phase_ = Phase::Playing;
    std::vector<char32_t> letters_;             // cell i's letter, 0 for none
    std::vector<std::vector<int>> cellAt_;      // [row][column] -> cell index
    std::vector<bool> found_;
    int columns_ = 0;
    float limit_ = 0;
    std::vector<int> selection_;
    std::string digit_;
    bool vertical_ = false;
    int currentPoint_ = 0;
    std::string problem_;
};

}  // namespace games::wordsearch
