/*
 * Runs one board of the columns puzzle as a state machine over plain vectors indexed by column.
 * Building a board draws the hint order, the right boxes, the fillers and the starting boxes, then
 * leaves it waiting; ready, check, showPassed and moveOn each act from one phase only, so a call
 * out of turn changes nothing. The centre row is fed in box by box and compared whole with the
 * right boxes. Moving on goes back through build for the next level.
 */
#include "columns_rules.hpp"

#include <algorithm>

#include "engine/text.hpp"

namespace games::columns {

ColumnsRules::ColumnsRules(std::vector<Level> levels, eng::Prefs& prefs, eng::Random& random)
    : levels_(std::move(levels)), prefs_(prefs), random_(random) {}

const Level* ColumnsRules::current() const {
    if (level_ < 0 || level_ >= levelCount()) return nullptr;
    return &levels_[std::size_t(level_)];
}

// The static empty string gives the returned reference something lasting to point at when q or d
// is outside the board.
const std::string& ColumnsRules::letter(int q, int d) const {
    static const std::string none;
    if (q < 0 || d < 0 || std::size_t(q) >= letters_.size() || std::size_t(d) >= letters_[std::size_t(q)].size())
        return none;
    return letters_[std::size_t(q)][std::size_t(d)];
}

bool ColumnsRules::hinted(int q) const {
    for (int j = 0; j < hintsUsed_ && std::size_t(j) < hintOrder_.size(); ++j)
        if (hintOrder_[std::size_t(j)] == q) return true;
    return false;
}

// The old board is cleared before any test, so an early return leaves NoBoard and zero columns
// rather than remains of the last level.
int ColumnsRules::build(int level, std::string* note) {
    letters_.clear();
    right_.clear();
    centre_.clear();
    start_.clear();
    hintOrder_.clear();
    hintsUsed_ = 0;
    boxes_ = 0;
    shortOfFillers_ = false;
    phase_ = Phase::NoBoard;
    if (levels_.empty()) {
        if (note) *note = "the level bank is empty; no board to build";
        return level_ = 0;
    }
    if (level < 0 || level >= levelCount()) {
        if (note)
            *note = "level index " + std::to_string(level) + " is outside the bank of " +
                    std::to_string(levelCount()) + " levels; playing level 0";
        level = 0;
    }
    level_ = level;
    const Level& lv = levels_[std::size_t(level)];
    const std::u32string word = eng::text::toU32(lv.palavra);
    const int n = int(word.size());
    if (n <= 0 || lv.grid <= 0) {
        if (note) *note = "level " + std::to_string(level) + " has no letters or no boxes; no board";
        return level_;
    }
    boxes_ = lv.grid;

    // The hint order: a random order of the column indices.
    while (int(hintOrder_.size()) < n) {
        // The upper bound is exclusive. A column already in the order is drawn again, until all n
        // stand in it once.
        int r = random_.range(0, n);
        if (std::find(hintOrder_.begin(), hintOrder_.end(), r) == hintOrder_.end()) hintOrder_.push_back(r);
    }

    // The filler supply: the alphabet without the word's letters, each drawn once for the board.
    std::vector<std::string> supply;
    for (char32_t c : kAlfabeto) supply.push_back(eng::text::toUtf8(c));
    for (char32_t c : word) {
        // A letter that occurs twice in the word is already gone the second time, hence the test
        // before erasing.
        auto it = std::find(supply.begin(), supply.end(), eng::text::toUtf8(c));
        if (it != supply.end()) supply.erase(it);
    }

    // Each column: its letter in one random box, fillers in the others.
    for (int q = 0; q < n; ++q) {
        const int c = random_.range(0, boxes_);
        right_.push_back(c);
        letters_.emplace_back();
        for (int d = 0; d < boxes_; ++d) {
            if (d == c) {
                letters_.back().push_back(eng::text::toUtf8(word[std::size_t(q)]));
            } else if (!supply.empty()) {
                int g = random_.range(0, int(supply.size()));
                letters_.back().push_back(supply[std::size_t(g)]);
                // Taking the letter out of the supply is what keeps a filler from appearing twice
                // on the board.
                supply.erase(supply.begin() + g);
            } else {
                shortOfFillers_ = true;
                letters_.back().emplace_back();
            }
        }
    }

    // The starting boxes; column 0 never starts on its right box, so the board never starts solved.
    for (int q = 0; q < n; ++q) {
        int s = random_.range(0, boxes_);
        // With a single box there is no other to draw, and without the boxes_ > 1 test this loop
        // would never end.
        if (q == 0)
            while (boxes_ > 1 && s == right_[0]) s = random_.range(0, boxes_);
        start_.push_back(s);
    }
    // centre_ follows the player's moves from here on, while start_ keeps the opening position.
    centre_ = start_;
    phase_ = Phase::Building;
    return level_;
}

void ColumnsRules::ready() {
    if (phase_ == Phase::Building) phase_ = Phase::Playing;
}

void ColumnsRules::setCentre(int q, int box) {
    if (phase_ != Phase::Playing || q < 0 || std::size_t(q) >= centre_.size()) return;
    centre_[std::size_t(q)] = box;
}

Win ColumnsRules::check() {
    Win w;
    if (phase_ != Phase::Playing || right_.empty() || centre_ != right_) return w;
    phase_ = Phase::Found;
    // With the order emptied, hinted() answers false for every column once the word is found.
    hintOrder_.clear();
    hintsUsed_ = 0;
    w.found = true;
    // Won now: the next level opens in the menu and its bonus is due, whatever the player does next.
    if (level_ + 1 < levelCount()) {
        w.opened = level_ + 1;
        w.bonus = kBonus;
        prefs_.set(levelKey(w.opened), int32_t(w.opened));
    }
    return w;
}

void ColumnsRules::showPassed() {
    if (phase_ == Phase::Found) phase_ = Phase::Passed;
}

bool ColumnsRules::moveOn() {
    if (phase_ != Phase::Passed) return false;
    if (level_ + 1 >= levelCount()) {
        phase_ = Phase::AllDone;
        return false;
    }
    build(level_ + 1);
    return true;
}

// Only compares the coins with the price and takes none, so the caller has to charge for a Given
// answer. Exactly 5 coins are enough; with fewer the answer is NoCoins even when no hint is left.
Hint ColumnsRules::hint(int64_t spendable) {
    if (phase_ != Phase::Playing) return {};
    if (spendable < kHintPrice) return {HintAnswer::NoCoins};
    if (hintsUsed_ >= columns() || std::size_t(hintsUsed_) >= hintOrder_.size()) return {HintAnswer::NoneLeft};
    return {HintAnswer::Given, hintOrder_[std::size_t(hintsUsed_++)]};
}

}  // namespace games::columns
