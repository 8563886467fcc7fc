#pragma once
// ColumnsRules: the letter-columns game as a plain model, with no nodes. It holds the level bank and
// the board: one column per letter of the hidden word, each with the word's letter in one random
// box and filler letters (never repeated, never a letter of the word) in the others; the box each
// column has at the centre row; the hint order and the hints given; and the phase of play. It
// decides the word check and the hint, and saves what a found word wins the moment it is found:
// the next level's open-level key ("TypeShift" + k). The bonus that goes with it is paid by the
// scene in that same frame (GameManager), through the shared coin count.
//
// The scene (GameManager, Rolvane) turns drags into centre boxes, paints the boxes from the model
// and runs the pictures of its decisions (the word lit up, the level-passed panel).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/prefs.hpp"
#include "engine/random.hpp"
#include "games/columns/columns_content.hpp"

namespace games::columns {

enum class Phase {
    NoBoard,   // nothing to play (an empty bank or an unusable level)
    Building,  // the board is new; it becomes playable a second later
    Playing,   // the centre row is read and checked
    Found,     // the word was found: the level is won and saved
    Passed,    // the level-passed panel is open
    AllDone,   // the last level was passed
};

enum class HintAnswer {
    Ignored,   // the board is not being played
    NoCoins,   // fewer coins than the hint costs
    NoneLeft,  // every column was hinted already
    Given,     // `column`'s right box is shown
};

struct Hint {
    HintAnswer answer = HintAnswer::Ignored;
    int column = -1;
};

// What a found word won.
struct Win {
    bool found = false;
    int opened = -1;     // the level whose key was written, -1 after the last level
    int32_t bonus = 0;   // coins to pay now (none after the last level)
};

class ColumnsRules {
public:
    static constexpr int32_t kHintPrice = 5;
    static constexpr int32_t kBonus = 15;

    // The bank is copied; prefs and random are held for the model's life.
    ColumnsRules(std::vector<Level> levels, eng::Prefs& prefs, eng::Random& random);

    // The open-level key of level k.
    static std::string levelKey(int k) { return "TypeShift" + std::to_string(k); }

    // Builds the board of `level`; a level outside the bank plays level 0 (the returned level) and
    // `note` says so. The board starts in Building, or NoBoard when the level cannot be played.
    int build(int level, std::string* note = nullptr);
    // The board becomes playable (from Building only).
    void ready();
    // Column q now has `box` at the centre row; read only while the board is played.
    void setCentre(int q, int box);
    // The word check: when every column's centre box is its right box, the word is found and the
    // level won at once (the next level's key is written); a found board is not found twice.
    Win check();
    // The level-passed panel opens (from Found only).
    void showPassed();
    // From the level-passed panel: true with the next level's board built, false after the last
    // level (AllDone). Does nothing (false) unless the panel is open.
    bool moveOn();
    // A hint, priced against `spendable` coins: the right box of the next column in the hint order.
    Hint hint(int64_t spendable);

    // --- what the scene shows ---
    Phase phase() const { return phase_; }
    bool playing() const { return phase_ == Phase::Playing; }
    int level() const { return level_; }
    int levelCount() const { return int(levels_.size()); }
    // The level the board was built from, or null.
    const Level* current() const;
    int columns() const { return int(right_.size()); }
    int boxes() const { return boxes_; }
    // Box d of column q's letter ("" where the filler supply ran out).
    const std::string& letter(int q, int d) const;
    // Column q's right box, the box it has at the centre, the box it started on.
    int right(int q) const { return right_.at(std::size_t(q)); }
    int centre(int q) const { return centre_.at(std::size_t(q)); }
    const std::vector<int>& rightBoxes() const { return right_; }
    const std::vector<int>& centreBoxes() const { return centre_; }
    const std::vector<int>& startBoxes() const { return start_; }
    const std::vector<int>& hintOrder() const { return hintOrder_; }
    int hintsUsed() const { return hintsUsed_; }
    bool hinted(int q) const;
    // The board's filler letters ran out (a bank that breaks the filler rule).
    bool shortOfFillers() const { return shortOfFillers_; }

private:
    std::vector<Level> levels_;
    eng::Prefs& prefs_;
    eng::Random& random_;

    int level_ = 0;
    Phase phase_ = Phase::NoBoard;
    int boxes_ = 0;
    std::vector<std::vector<std::string>> letters_;   // [column][box]
    std::vector<int> right_, centre_, start_, hintOrder_;
    int hintsUsed_ = 0;
    bool shortOfFillers_ = false;
};

}  // namespace games::columns
