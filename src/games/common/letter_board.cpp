/*
 * Tracks an entry on a word board as an in-memory state machine. setBoard() lays out the words and
 * makeCurrent() picks one; then press(), type() and erase() move a letter between a key and a cell
 * while keeping the typed text and the pressed keys in step. The length of the typed text doubles
 * as the cursor into the current word's cells. A solved word leaves the ascending list of unsolved
 * words, which lastWord() and skip() work from.
 */
#include "letter_board.hpp"

#include <algorithm>

namespace games {

void LetterBoard::setBoard(int cellCount, std::vector<BoardWord> words) {
    letters_.assign(std::size_t(std::max(cellCount, 0)), U'\0');
    for (BoardWord& w : words) {
        // A word keeps the letters that have a cell: answer and cells stay the same length.
        std::size_t n = 0;
        while (n < w.cells.size() && n < w.answer.size() && w.cells[n] >= 0 && w.cells[n] < cellCount) ++n;
        // The cut falls at the first cell out of range, and later cells go too: cells 3, -1, 5
        // keep only cell 3 and the first letter of the answer. Code that indexes letters_ by a
        // word's cells relies on this.
        w.cells.resize(n);
        w.answer.resize(n);
    }
    words_ = std::move(words);
    solved_.assign(words_.size(), false);
    unsolved_.clear();
    for (std::size_t i = 0; i < words_.size(); ++i) unsolved_.push_back(int(i));
    current_ = -1;
    typed_.clear();
    pressed_.clear();
}

char32_t LetterBoard::letter(int cell) const {
    return cell >= 0 && cell < cellCount() ? letters_[std::size_t(cell)] : U'\0';
}

bool LetterBoard::active(int cell) const {
    for (const BoardWord& w : words_)
        if (std::find(w.cells.begin(), w.cells.end(), cell) != w.cells.end()) return true;
    return false;
}

bool LetterBoard::inCurrent(int cell) const {
    const BoardWord* w = currentWord();
    return w && std::find(w->cells.begin(), w->cells.end(), cell) != w->cells.end();
}

bool LetterBoard::solved(int word) const {
    return word >= 0 && std::size_t(word) < solved_.size() && solved_[std::size_t(word)];
}

void LetterBoard::restoreSolved(int word) {
    if (word < 0 || std::size_t(word) >= words_.size()) return;
    const BoardWord& w = words_[std::size_t(word)];
    // Needs no bounds checks: setBoard() left every cell in range and the answer as long as the
    // cells.
    for (std::size_t j = 0; j < w.cells.size(); ++j) letters_[std::size_t(w.cells[j])] = w.answer[j];
    solved_[std::size_t(word)] = true;
    unsolved_.erase(std::remove(unsolved_.begin(), unsolved_.end(), word), unsolved_.end());
}

void LetterBoard::emptyCells() { std::fill(letters_.begin(), letters_.end(), U'\0'); }

void LetterBoard::setKeys(std::vector<char32_t> letters, std::vector<bool> ofWord) {
    keys_.assign(letters.size(), Key{});
    for (std::size_t k = 0; k < letters.size(); ++k) {
        keys_[k].letter = letters[k];
        // A key past the end of a shorter ofWord counts as a filler.
        keys_[k].ofWord = k < ofWord.size() && ofWord[k];
    }
    pressed_.clear();
}

void LetterBoard::freeAllKeys() {
    for (Key& k : keys_) k.state = KeyState::Free;
}

void LetterBoard::hideFillers() {
    // The wipe comes first so that no pressed key is remembered when its state is overwritten
    // below.
    wipe();
    for (Key& k : keys_) k.state = k.ofWord ? KeyState::Free : KeyState::Hidden;
}

void LetterBoard::makeCurrent(int word) {
    // An index out of range becomes -1, which lets currentWord() index words_ with only a sign
    // check.
    current_ = word >= 0 && std::size_t(word) < words_.size() ? word : -1;
    typed_.clear();
    pressed_.clear();
}

const BoardWord* LetterBoard::currentWord() const {
    return current_ >= 0 ? &words_[std::size_t(current_)] : nullptr;
}

bool LetterBoard::lastWord() const { return unsolved_.size() == 1 && unsolved_.front() == current_; }

int LetterBoard::nextCell() const {
    const BoardWord* w = currentWord();
    // With cells 4, 5, 6 and one letter typed, the next cell is 5.
    return w && typed_.size() < w->cells.size() ? w->cells[typed_.size()] : -1;
}

bool LetterBoard::typedCell(int cell) const {
    const BoardWord* w = currentWord();
    if (!w) return false;
    for (std::size_t j = 0; j < typed_.size() && j < w->cells.size(); ++j)
        if (w->cells[j] == cell) return true;
    return false;
}

LetterBoard::Typed LetterBoard::press(int key) {
    const BoardWord* w = currentWord();
    if (!w || key < 0 || std::size_t(key) >= keys_.size() || keys_[std::size_t(key)].state != KeyState::Free)
        return Typed::Ignored;
    // Read before typed_ grows, because nextCell() uses its length as the index.
    const int cell = nextCell();
    if (cell < 0) return Typed::Full;
    Key& k = keys_[std::size_t(key)];
    k.state = KeyState::Used;
    typed_ += k.letter;
    pressed_.push_back(key);
    letters_[std::size_t(cell)] = k.letter;
    if (typed_.size() < w->cells.size()) return Typed::Placed;
    // A wrong entry stays on the board with its keys used, and further presses give Full until
    // erase() or wipe() makes room.
    if (typed_ != w->answer) return Typed::Wrong;
    solved_[std::size_t(current_)] = true;
    unsolved_.erase(std::remove(unsolved_.begin(), unsolved_.end(), current_), unsolved_.end());
    return Typed::Right;
}

int LetterBoard::keyFor(char32_t ch) const {
    for (std::size_t k = 0; k < keys_.size(); ++k)
        if (keys_[k].letter == ch && keys_[k].state == KeyState::Free) return int(k);
    return -1;
}

// When no free key carries the letter, keyFor() gives -1 and press() answers Ignored.
LetterBoard::Typed LetterBoard::type(char32_t ch) { return press(keyFor(ch)); }

LetterBoard::Erased LetterBoard::erase() {
    const BoardWord* w = currentWord();
    if (!w || typed_.empty()) return Erased::Nothing;
    typed_.pop_back();
    // setKeys() clears the pressed keys but not the typed text, so a letter may have no key to
    // give back.
    if (!pressed_.empty()) {
        const int key = pressed_.back();
        pressed_.pop_back();
        if (keys_[std::size_t(key)].state == KeyState::Used) keys_[std::size_t(key)].state = KeyState::Free;
    }
    // After the pop the length is the index of the letter removed: three typed become two, and
    // cells[2] is emptied.
    letters_[std::size_t(w->cells[typed_.size()])] = U'\0';
    return Erased::Erased;
}

void LetterBoard::wipe() {
    typed_.clear();
    pressed_.clear();
    if (const BoardWord* w = currentWord())
        for (int c : w->cells) letters_[std::size_t(c)] = U'\0';
    for (Key& k : keys_)
        if (k.state == KeyState::Used) k.state = KeyState::Free;
}

LetterBoard::Skipped LetterBoard::skip() {
    if (lastWord() || unsolved_.empty()) return Skipped::Nothing;
    // A position in unsolved_, not a word number: with words 1, 4 and 6 left, position 1 is word
    // 4. From position 2 it wraps to 0, as it does when the list has shrunk below it.
    reached_ = reached_ + 1 < int(unsolved_.size()) ? reached_ + 1 : 0;
    const int word = unsolved_[std::size_t(reached_)];
    makeCurrent(word);
    // A fresh keyboard comes with the word (the game draws it).
    return Skipped::Moved;
}

}  // namespace games
