#pragma once
// CrosswordRules: the crossword's rules, with no nodes. It lays a level's words on the 9 x 7 board
// (cell = 9 * row + column), restores the words solved on an earlier visit from their keys
// ("Level L Palavra W"), makes one word current at a time with an 11-letter keyboard (the word's
// letters on random keys among random fillers), judges each word when its last letter is placed
// and moves on: to the next unsolved word, to the next level (open-level key "Crossword" + k) or,
// after the last level, to the end. A word solved is saved at once, and so is a level won: its
// open-level key is written in the same move, and the move says the bonus is due, so nothing is
// left to an animation. The remove-letters help works once per word.
//
// Time is the controller's: a feedback (right or wrong word) is ended by endFeedback() with the
// ticket it was given, and only the latest feedback's end does anything.
#include <cstdint>
#include <string>
#include <vector>

#include "crossword_content.hpp"
#include "engine/prefs.hpp"
#include "engine/random.hpp"
#include "games/common/letter_board.hpp"

namespace games::crossword {

class CrosswordRules {
public:
    static constexpr int kColumns = 9;
    static constexpr int kCells = 63;      // 9 columns x 7 rows
    static constexpr int kKeys = 11;       // keyboard keys
    static constexpr int kRemoveCost = 10;
    static constexpr int kLevelBonus = 30;

    enum class Phase {
        Typing,          // letters, erase and the help are taken
        WrongFeedback,   // a wrong word shows; its entry is emptied when the feedback ends
        RightFeedback,   // a right word shows; the next word follows when the feedback ends
        Passed,          // the level-passed panel: the next level lies behind it, no word current
        Complete,        // the level was already complete: the restart panel
        AllDone,         // the last level is won
    };
    // What a letter did. LevelWon: the level's last word, saved with the open-level key; the
    // bonus is due now.
    enum class Typed { Ignored, Full, Placed, Wrong, Right, LevelWon };
    enum class Erased { Ignored, Nothing, Erased };
    // What the next-word control did: moved, stayed (the current word is the only one left) or
    // nothing at all (no word left).
    enum class Skipped { Moved, Stayed, Nothing };
    // What the end of a feedback did: nothing (a later feedback took over), the entry emptied,
    // the next word current, the next level laid out behind its panel, or the end of the game.
    enum class FeedbackEnd { Stale, Retry, NextWord, LevelPassed, AllDone };

    CrosswordRules(std::vector<CrosswordLevel> levels, eng::Prefs& prefs, eng::Random& random);

    int levelCount() const { return int(levels_.size()); }
    // The level in play (one past the last once all are done).
    int level() const { return level_; }
    // The level the caption names: the level just won while its panel shows.
    int shownLevel() const;
    Phase phase() const { return phase_; }
    const LetterBoard& board() const { return board_; }
    bool helpUsed() const { return helpUsed_; }
    // The restart panel shows: the level is complete (also behind the level-passed panel).
    bool restartOffered() const;
    // The clue of the word made current last.
    const std::string& clue() const { return clue_; }
    // The ticket of the latest feedback.
    int feedback() const { return feedback_; }
    // The word of `level` numbered `word`, or null.
    const CrosswordWord* word(int level, int word) const;

    // Builds `level` (an index outside the levels plays level 0): solved words restored, the
    // lowest unsolved word current, or the restart panel when none is left.
    void open(int level);
    // A key pressed, or the first free key with a letter.
    Typed press(int key);
    Typed type(char32_t letter);
    Erased erase();
    // The next unsolved word after the one last reached.
    Skipped skip();
    // The remove-letters help, given what the player may spend.
    PaidHelp removeLetters(int64_t spendable);
    // The end of feedback `ticket`.
    FeedbackEnd endFeedback(int ticket);
    // Continue from the level-passed panel: the next level's word current (or its restart
    // panel). False (nothing done) unless the panel shows.
    bool moveOn();
    // Restart of a complete level: its solved-word keys deleted, the level built again. False
    // unless the restart panel shows.
    bool restart();

    static std::string solvedKey(int level, int word);
    static std::string openKey(int level);

private:
    void layOut();
    void makeCurrent(int word);
    void drawKeys(const std::u32string& word);
    void saveOpenNext();
    Typed judged(LetterBoard::Typed t);

    std::vector<CrosswordLevel> levels_;
    eng::Prefs& prefs_;
    eng::Random& random_;
    LetterBoard board_;
    Phase phase_ = Phase::Complete;
    int level_ = 0;
    int waiting_ = -1;          // behind the level-passed panel: the word the next level starts with
    bool helpUsed_ = false;
    bool lastFeedbackRight_ = false;
    int feedback_ = 0;
    std::string clue_;
};

// The filler alphabet: 22 plain capitals (no K, W, X, Y) and ten accented ones.
inline constexpr char32_t kFillers[] = U"ABCDEFGHIJLMNOPQRSTUVZÁÃÂÉÊÍÓÔÕÚ";

}  // namespace games::crossword
