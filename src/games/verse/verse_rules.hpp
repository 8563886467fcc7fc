#pragma once
// VerseRules: complete-the-verse's rules, with no nodes. A level's verse is shown with its answer
// blanked out by "_"; the answer's letters lie on 17 keys among filler letters that are all
// different and none of the answer's, shuffled. Letters fill the first blank from the left; a
// full blank is judged at once. The right word wins the level there and then: the next level's
// key ("NivelComplete" + k) is written in the same move, which says the 15-coin bonus is due (the
// last level has no next level and no bonus). The remove-letters help (10 coins) works once a
// round, the reference (20 coins) once a level.
//
// The blank is a LetterBoard of one word whose cells are the blank's characters; every index into
// the shown verse counts characters, never bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/prefs.hpp"
#include "engine/random.hpp"
#include "games/common/letter_board.hpp"
#include "verse_content.hpp"

namespace games::verse {

class VerseRules {
public:
    static constexpr int kKeys = int(kLetterButtons);
    static constexpr int kRemoveCost = 10;
    static constexpr int kRevealCost = 20;
    static constexpr int kLevelBonus = 15;

    enum class Phase {
        Typing,    // letters, erase and the helps are taken
        Wrong,     // a wrong word shows until wipe()
        Solved,    // the right word: the level is won; its reference types out
        Panel,     // the level-passed panel
        Finished,  // after the last level
    };
    // What a letter did. Right: the last level solved (nothing more to open or pay); LevelWon:
    // the next level's key written, the bonus due now.
    enum class Typed { Ignored, Full, Placed, Wrong, Right, LevelWon };
    enum class Erased { Ignored, Nothing, Erased };
    enum class MoveOn { Ignored, NextLevel, Finished };

    VerseRules(std::vector<Promises> levels, std::vector<std::string> answers, eng::Prefs& prefs,
               eng::Random& random);

    int levelCount() const;
    // The level index is one of the levels.
    bool valid(int level) const { return level >= 0 && level < levelCount(); }
    int level() const { return level_; }
    Phase phase() const { return phase_; }
    const LetterBoard& board() const { return board_; }
    // The answer without its punctuation, in capitals.
    const std::u32string& answer() const { return answer_; }
    // The filler letters, all different.
    const std::vector<char32_t>& fillers() const { return fillers_; }
    // The level's verse and reference as written.
    const std::string& verse() const;
    const std::string& reference() const;
    // The verse in capitals with its blank: the letters typed so far, "_" for the others.
    std::u32string shownVerse() const;
    // Character index in shownVerse() of the blank's first character, and of the next to fill
    // (-1 when the verse has no blank).
    int firstBlank() const { return first_; }
    int nextBlank() const;
    bool helpUsed() const { return helpUsed_; }
    bool referenceShown() const { return referenceShown_; }
    // The level just solved paid its bonus (a next level was opened).
    bool bonusWon() const { return bonusWon_; }

    // A round of `level` (which must be valid): fresh keys, nothing typed, the remove help back.
    void open(int level);
    Typed press(int key);
    Typed type(char32_t letter);
    Erased erase();
    // The wrong word is taken off: the blank empty again, the keys back (those a help hid stay
    // hidden).
    void wipe();
    PaidHelp removeLetters(int64_t spendable);
    PaidHelp revealReference(int64_t spendable);
    // The level-passed panel shows (the end of the right word's animation).
    void showPanel();
    // Continue from the panel: the next level's round, or the end after the last level.
    MoveOn moveOn();

    static std::string openKey(int level) { return "NivelComplete" + std::to_string(level); }

private:
    void drawKeys();

    std::vector<Promises> levels_;
    std::vector<std::string> answers_;
    eng::Prefs& prefs_;
    eng::Random& random_;
    LetterBoard board_;
    Phase phase_ = Phase::Typing;
    int level_ = 0;
    std::u32string answer_, blanked_;
    std::vector<char32_t> fillers_;
    int first_ = -1;
    bool helpUsed_ = false, referenceShown_ = false, bonusWon_ = false;
};

// The key alphabet: A to Z, then ten accented capitals.
inline constexpr char32_t kAlphabet[] = U"ABCDEFGHIJKLMNOPQRSTUVWXYZÁÃÂÉÊÍÓÕÔÚ";

}  // namespace games::verse
