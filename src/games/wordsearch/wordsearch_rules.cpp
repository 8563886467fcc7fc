#include "wordsearch_rules.hpp"

#include <algorithm>
#include <cmath>

#include "engine/text.hpp"

namespace games::wordsearch {

namespace {

// The four axes a run can lie along; each is read both ways.
constexpr int kAxes[4][2] = {{0, 1}, {1, 0}, {1, 1}, {1, -1}};

// Letters a dead-end cell may take when every letter of the word would spell it somewhere; those
// that are not in the word can be part of no run that spells it.
constexpr std::u32string_view kSpare = U"ABCDEFGHIJLMNOPQRSTUVXZ";

// How many times a fill is begun again before a dead end takes a spare letter.
constexpr int kFillTries = 20;

}  // namespace

int occurrences(int rows, int cols, const std::function<char32_t(int, int)>& at, const std::u32string& word) {
    const int n = int(word.size());
    if (n == 0) return 0;
    int count = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            for (const auto& axis : kAxes) {
                if (n == 1 && &axis != &kAxes[0]) break;  // a one-letter run lies along every axis
                bool forward = true, backward = true;
                for (int k = 0; k < n && (forward || backward); ++k) {
                    char32_t ch = at(r + axis[0] * k, c + axis[1] * k);
                    forward = forward && ch == word[std::size_t(k)];
                    backward = backward && ch == word[std::size_t(n - 1 - k)];
                }
                if (forward || backward) ++count;
            }
    return count;
}

WordSearchRules::WordSearchRules(std::vector<Level> levels, std::vector<LetterGrid> grids, eng::Prefs& prefs,
                                 eng::Random& random)
    : levels_(std::move(levels)), grids_(std::move(grids)), prefs_(prefs), random_(random) {}

int WordSearchRules::openingLevel(const eng::Prefs& prefs, int levelCount, std::string* note) {
    if (!prefs.has(kLevelKey)) return 0;
    const int32_t saved = prefs.getInt(kLevelKey);
    if (saved >= 0 && saved < levelCount) return saved;
    if (note)
        *note = "the saved level " + std::to_string(saved) + " is not in the bank of " + std::to_string(levelCount) +
                " levels; starting at level 0";
    return 0;
}

const Level* WordSearchRules::current() const {
    if (level_ < 0 || level_ >= levelCount()) return nullptr;
    return &levels_[std::size_t(level_)];
}

void WordSearchRules::open(int level) {
    level_ = level >= 0 && level < levelCount() ? level : 0;
    phase_ = Phase::Playing;
    build();
}

bool WordSearchRules::rebuild() {
    if (phase_ == Phase::Found || phase_ == Phase::AllFound) return false;
    phase_ = Phase::Playing;
    build();
    return true;
}

bool WordSearchRules::moveOn() {
    if (phase_ != Phase::Found) return false;
    if (!hasNextLevel()) {
        phase_ = Phase::AllFound;
        return false;
    }
    ++level_;
    phase_ = Phase::Playing;
    build();
    return true;
}

void WordSearchRules::build() {
    letters_.clear();
    cellAt_.clear();
    found_.clear();
    selection_.clear();
    digit_.clear();
    currentPoint_ = 0;
    columns_ = 0;
    limit_ = 0;
    problem_.clear();
    const Level* lv = current();
    if (!lv) {
        problem_ = "no level " + std::to_string(level_) + " to build";
        return;
    }
    limit_ = std::sqrt(float(lv->grid));
    if (std::size_t(level_) >= grids_.size()) {
        problem_ = "level " + std::to_string(level_) + " has no letter grid";
        return;
    }
    const LetterGrid& g = grids_[std::size_t(level_)];
    if (!g.empty()) columns_ = int(g[0].size());
    // The cells, row by row; an authored letter stands as written.
    std::vector<bool> authored;
    for (std::size_t r = 0; r < g.size(); ++r) {
        cellAt_.emplace_back();
        for (const std::string& s : g[r]) {
            cellAt_.back().push_back(int(letters_.size()));
            std::u32string u = eng::text::toU32(s);
            letters_.push_back(u.empty() ? 0 : u[0]);
            authored.push_back(!u.empty());
        }
    }
    found_.assign(letters_.size(), false);

    std::u32string word = eng::text::upper(eng::text::toU32(lv->word));
    if (word.empty()) return;
    const std::vector<char32_t> start = letters_;
    std::u32string spare;
    for (char32_t ch : kSpare)
        if (word.find(ch) == std::u32string::npos) spare += ch;
    // Cell by cell in reading order, so every run is judged when its last cell gets its letter. A
    // cell that no letter of the word can fill begins the fill again; the last try gives it a
    // letter from outside the word instead.
    auto fill = [&](bool last) {
        letters_ = start;
        for (std::size_t r = 0; r < cellAt_.size(); ++r)
            for (std::size_t c = 0; c < cellAt_[r].size(); ++c) {
                const int i = cellAt_[r][c];
                if (authored[std::size_t(i)]) continue;
                char32_t ch = fillerFor(int(r), int(c), word);
                if (ch == 0 && !last) return false;
                if (ch == 0 && !spare.empty()) ch = spare[std::size_t(random_.range(0, int(spare.size())))];
                letters_[std::size_t(i)] = ch;
            }
        return true;
    };
    for (int attempt = 0; attempt < kFillTries; ++attempt)
        if (fill(attempt + 1 == kFillTries)) return;
}

char32_t WordSearchRules::fillerFor(int r, int c, const std::u32string& word) {
    const int n = int(word.size());
    auto at = [&](int rr, int cc) -> char32_t {
        if (rr < 0 || cc < 0 || std::size_t(rr) >= cellAt_.size() || std::size_t(cc) >= cellAt_[std::size_t(rr)].size())
            return 0;
        return letters_[std::size_t(cellAt_[std::size_t(rr)][std::size_t(cc)])];
    };
    // Every run through this cell whose other cells are all lettered: the letter that would
    // complete the word there, either way, is barred.
    std::u32string barred;
    for (const auto& axis : kAxes)
        for (int k = 0; k < n; ++k) {
            const int r0 = r - axis[0] * k, c0 = c - axis[1] * k;
            bool complete = true, forward = true, backward = true;
            for (int j = 0; j < n && complete; ++j) {
                if (j == k) continue;
                char32_t ch = at(r0 + axis[0] * j, c0 + axis[1] * j);
                if (ch == 0) complete = false;
                forward = forward && ch == word[std::size_t(j)];
                backward = backward && ch == word[std::size_t(n - 1 - j)];
            }
            if (!complete) continue;
            if (forward) barred += word[std::size_t(k)];
            if (backward) barred += word[std::size_t(n - 1 - k)];
        }
    // A position of the word drawn at random, as a plain filler is, among those left.
    std::vector<int> free;
    for (int p = 0; p < n; ++p)
        if (barred.find(word[std::size_t(p)]) == std::u32string::npos) free.push_back(p);
    if (free.empty()) return 0;
    return word[std::size_t(free[std::size_t(random_.range(0, int(free.size())))])];
}

std::string WordSearchRules::letter(int i) const {
    if (i < 0 || i >= cellCount() || letters_[std::size_t(i)] == 0) return "";
    return eng::text::toUtf8(letters_[std::size_t(i)]);
}

CellState WordSearchRules::state(int i) const {
    if (i < 0 || i >= cellCount()) return CellState::Rest;
    if (found_[std::size_t(i)]) return CellState::Found;
    if (std::find(selection_.begin(), selection_.end(), i) != selection_.end())
        return phase_ == Phase::Wrong ? CellState::Wrong : CellState::Selected;
    return CellState::Rest;
}

void WordSearchRules::add(int i) {
    selection_.push_back(i);
    digit_ += letter(i);
}

bool WordSearchRules::touch(int i) {
    if (phase_ != Phase::Playing || i < 0 || i >= cellCount() || found_[std::size_t(i)]) return false;
    currentPoint_ = i;
    if (selection_.empty()) {
        add(i);
        return true;
    }
    const float fi = float(i);
    if (selection_.size() == 1) {
        // The second cell sets the direction when it is a row or column neighbour; it joins the
        // selection in any case.
        if (selection_.front() == i) return true;
        const float last = float(selection_.front());
        if (fi == last + 1 || fi == last - 1) vertical_ = false;
        else if (last + limit_ == fi || last - limit_ == fi) vertical_ = true;
        add(i);
        return true;
    }
    if (std::find(selection_.begin(), selection_.end(), i) != selection_.end()) return true;
    const float last = float(selection_.back());
    const bool next = vertical_ ? (fi == last + limit_ || fi == last - limit_) : (fi == last + 1 || fi == last - 1);
    if (next) add(i);
    return true;
}

void WordSearchRules::letGo() {
    selection_.clear();
    digit_.clear();
}

Answer WordSearchRules::release() {
    if (phase_ != Phase::Playing) return Answer::None;
    const Level* lv = current();
    if (lv && !lv->word.empty() && digit_ == lv->word) {
        phase_ = Phase::Found;
        for (int i : selection_) found_[std::size_t(i)] = true;
        letGo();
        // Won now: the next visit opens at the next level, whatever happens to the picture.
        if (hasNextLevel()) prefs_.set(kLevelKey, int32_t(level_ + 1));
        return Answer::Right;
    }
    if (selection_.size() < 2) {
        letGo();
        return Answer::None;
    }
    phase_ = Phase::Wrong;
    digit_.clear();
    return Answer::Wrong;
}

void WordSearchRules::endWrong() {
    if (phase_ != Phase::Wrong) return;
    letGo();
    phase_ = Phase::Playing;
}

}  // namespace games::wordsearch
