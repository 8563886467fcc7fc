#pragma once
// LetterBoard: the board of the two typing games (the crossword and complete-the-verse), with no
// nodes. It holds the cells and the letters they show, the words that lie on them (an answer and
// the cells of its letters, in letter order), which words are solved, the current word and what
// has been typed into it, and the keyboard: one key per position, its letter and whether it is
// free, used by the entry or hidden by a help.
//
// Every move returns what happened, so the game plays the right cue and the scene paints the new
// state; nothing here knows about time, sound or saves. Letters are compared exactly (capitals
// and accents count).
#include <string>
#include <vector>

namespace games {

// One word on the board: its answer and the cells its letters go into, in letter order.
struct BoardWord {
    std::u32string answer;
    std::vector<int> cells;
};

// What a typing game's rules say to a request for a paid help.
enum class PaidHelp {
    Ignored,       // not now (nothing in play): no cue, nothing said
    AlreadyUsed,   // taken already
    TooPoor,       // the balance cannot pay it
    Granted,       // given; the price is due
};

class LetterBoard {
public:
    enum class KeyState { Free, Used, Hidden };
    struct Key {
        char32_t letter = 0;
        KeyState state = KeyState::Free;
        bool ofWord = false;   // carries a letter of the current word (not a filler)
    };
    // What a letter did: nothing (no current word, no free key with it), nothing but a press on
    // a full entry, a letter placed, or the entry filled and judged.
    enum class Typed { Ignored, Full, Placed, Right, Wrong };
    enum class Erased { Nothing, Erased };
    enum class Skipped { Nothing, Moved };

    // --- the board ---
    // A new board of `cellCount` empty cells with these words, none solved, none current, no keys.
    // Cells outside 0..cellCount-1 are left out of their word.
    void setBoard(int cellCount, std::vector<BoardWord> words);
    int cellCount() const { return int(letters_.size()); }
    // The letter a cell shows (0: empty, or no such cell).
    char32_t letter(int cell) const;
    // The cell belongs to a word of the board.
    bool active(int cell) const;
    // The cell belongs to the current word.
    bool inCurrent(int cell) const;
    const std::vector<BoardWord>& words() const { return words_; }
    bool solved(int word) const;
    // The words not solved yet, ascending.
    const std::vector<int>& unsolved() const { return unsolved_; }
    // A word solved before (on an earlier visit): its letters shown, the word marked solved.
    void restoreSolved(int word);
    // Every cell emptied (the words and what is solved stay).
    void emptyCells();

    // --- the keyboard ---
    // New keys, all free; `ofWord[k]` says key k carries a letter of the word it was drawn for.
    void setKeys(std::vector<char32_t> letters, std::vector<bool> ofWord);
    const std::vector<Key>& keys() const { return keys_; }
    // Every key free again (hidden ones too).
    void freeAllKeys();
    // The fillers hidden; the entry starts over, the word's own keys free.
    void hideFillers();

    // --- the current word ---
    // Makes `word` current with nothing typed (letters its cells show stay). An unknown word
    // leaves no word current.
    void makeCurrent(int word);
    // No word current (the level is over).
    void dropCurrent() { current_ = -1; }
    int current() const { return current_; }
    const BoardWord* currentWord() const;
    // The current word is the only unsolved one (the next-word control then does nothing).
    bool lastWord() const;
    // What has been typed into the entry, and with which keys (in order).
    const std::u32string& typed() const { return typed_; }
    const std::vector<int>& pressedKeys() const { return pressed_; }
    // The cell that takes the next letter (-1 when the entry is full or there is no word).
    int nextCell() const;
    // Cell i of the current word was typed in this entry (not a letter shown before).
    bool typedCell(int cell) const;

    // --- moves ---
    // Presses key k: its letter goes into the next cell; the last letter judges the word, and a
    // right word is marked solved.
    Typed press(int key);
    // The first free key carrying `ch` is pressed.
    Typed type(char32_t ch);
    // The key a letter would press (-1: none free carries it).
    int keyFor(char32_t ch) const;
    // Takes back the last letter: its cell emptied, its key free.
    Erased erase();
    // The entry starts over: the word's cells emptied, every key not hidden free.
    void wipe();
    // The next unsolved word after the one last reached (from the start after the end) becomes
    // current; nothing while the current word is the only one left, or none is.
    Skipped skip();

private:
    std::vector<char32_t> letters_;
    std::vector<BoardWord> words_;
    std::vector<bool> solved_;
    std::vector<int> unsolved_;
    std::vector<Key> keys_;
    int current_ = -1;
    int reached_ = 0;                 // position in unsolved_ last reached by skip(); kept across boards
    std::u32string typed_;
    std::vector<int> pressed_;
};

}  // namespace games
