/*
 * Runs the game as a set of phases around a LetterBoard. open() lays out a level and makes an
 * unsolved word current, which draws its keyboard and starts Typing. A press that completes the
 * word leads to a feedback phase, and endFeedback() then returns to typing, takes the next word or
 * lays out the next level, which waits for moveOn(). Solved words live in the prefs as well as on
 * the board: judged() writes their keys, and layOut() rebuilds the board from them.
 */
#include "crossword_rules.hpp"

#include <algorithm>

#include "engine/text.hpp"

namespace games::crossword {

// prefs and random are kept as references, so both must outlive this object. No board is laid
// until open() is called.
CrosswordRules::CrosswordRules(std::vector<CrosswordLevel> levels, eng::Prefs& prefs, eng::Random& random)
    : levels_(std::move(levels)), prefs_(prefs), random_(random) {}

// Both numbers count from 0, so the first word of the third level is "Level 2 Palavra 0". Changing
// this text, or the order of levels or words, detaches progress already stored.
std::string CrosswordRules::solvedKey(int level, int word) {
    return "Level " + std::to_string(level) + " Palavra " + std::to_string(word);
}

std::string CrosswordRules::openKey(int level) { return "Crossword" + std::to_string(level); }

// The pointer leads into levels_, so it is good only as long as this object lives.
const CrosswordWord* CrosswordRules::word(int level, int word) const {
    if (level < 0 || level >= levelCount()) return nullptr;
    const auto& words = levels_[std::size_t(level)].words;
    return word >= 0 && std::size_t(word) < words.size() ? &words[std::size_t(word)] : nullptr;
}

// endFeedback() has already raised level_ when these panels show. With five levels and the last
// just won, level_ is 5 and 4 is returned.
int CrosswordRules::shownLevel() const {
    return phase_ == Phase::Passed || phase_ == Phase::AllDone ? std::max(level_ - 1, 0) : level_;
}

bool CrosswordRules::restartOffered() const {
    return phase_ == Phase::Complete || (phase_ == Phase::Passed && board_.unsolved().empty());
}

// --- building a level --------------------------------------------------------------------------

// The level's words on an empty board, the solved ones restored from their keys.
void CrosswordRules::layOut() {
    std::vector<BoardWord> words;
    // With no levels at all, open() still comes here with level_ 0, and the board is set with no
    // words.
    if (level_ >= 0 && level_ < levelCount())
        for (const CrosswordWord& w : levels_[std::size_t(level_)].words) {
            BoardWord b{eng::text::toU32(w.word), {}};
            const int step = w.vertical ? kColumns : 1;
            // A vertical word of three letters from cell 12 takes cells 12, 21 and 30.
            for (std::size_t j = 0; j < b.answer.size(); ++j) b.cells.push_back(w.startPos + int(j) * step);
            words.push_back(std::move(b));
        }
    board_.setBoard(kCells, std::move(words));
    for (int i = 0; i < int(board_.words().size()); ++i)
        if (prefs_.has(solvedKey(level_, i))) board_.restoreSolved(i);
}

// Each letter of the word on its own random key (repeats included), random fillers on the rest.
void CrosswordRules::drawKeys(const std::u32string& word) {
    // The copy's size leaves out the closing zero of the array, which could otherwise be drawn as
    // a filler.
    const std::u32string alphabet(kFillers);
    // The cap matters: with more letters than keys, the search for a free place below would never
    // end.
    const std::size_t n = std::min(word.size(), std::size_t(kKeys));
    std::vector<int> places;
    for (std::size_t j = 0; j < n; ++j) {
        int p = random_.range(0, kKeys);
        while (std::find(places.begin(), places.end(), p) != places.end()) p = random_.range(0, kKeys);
        places.push_back(p);
    }
    std::vector<char32_t> letters;
    // Every key gets a filler first, then the word's letters overwrite their places. A filler can
    // equal a letter of the word, so ofWord marks places, not letters.
    for (int k = 0; k < kKeys; ++k) letters.push_back(alphabet[std::size_t(random_.range(0, int(alphabet.size())))]);
    std::vector<bool> ofWord(kKeys, false);
    for (std::size_t j = 0; j < n; ++j) {
        letters[std::size_t(places[j])] = word[j];
        ofWord[std::size_t(places[j])] = true;
    }
    board_.setKeys(std::move(letters), std::move(ofWord));
}

void CrosswordRules::makeCurrent(int word) {
    board_.makeCurrent(word);
    const BoardWord* w = board_.currentWord();
    if (!w) return;
    drawKeys(w->answer);
    // this-> is needed because the parameter hides the method of the same name.
    if (const CrosswordWord* content = this->word(level_, word)) clue_ = content->dica;
    phase_ = Phase::Typing;
}

void CrosswordRules::saveOpenNext() {
    // The last level has no successor, so nothing is written for it.
    if (level_ + 1 < levelCount()) prefs_.set(openKey(level_ + 1), int32_t(level_ + 1));
}

void CrosswordRules::open(int level) {
    level_ = level >= 0 && level < levelCount() ? level : 0;
    helpUsed_ = false;
    waiting_ = -1;
    layOut();
    // The keyboard of word 0 shows behind the restart panel of a complete level.
    if (!board_.words().empty()) drawKeys(board_.words().front().answer);
    if (board_.unsolved().empty()) {
        saveOpenNext();  // a level saved complete before its successor was opened (an older save)
        phase_ = Phase::Complete;
        board_.dropCurrent();
    } else {
        makeCurrent(board_.unsolved().front());
    }
}

// --- typing ----------------------------------------------------------------------------------

CrosswordRules::Typed CrosswordRules::judged(LetterBoard::Typed t) {
    switch (t) {
    case LetterBoard::Typed::Ignored: return Typed::Ignored;
    case LetterBoard::Typed::Full: return Typed::Full;
    case LetterBoard::Typed::Placed: return Typed::Placed;
    case LetterBoard::Typed::Wrong:
        phase_ = Phase::WrongFeedback;
        lastFeedbackRight_ = false;
        // The raised count is the ticket of this feedback, which makes the tickets before it
        // stale.
        ++feedback_;
        return Typed::Wrong;
    case LetterBoard::Typed::Right: break;
    }
    phase_ = Phase::RightFeedback;
    lastFeedbackRight_ = true;
    ++feedback_;
    helpUsed_ = false;
    // Saved before any feedback ends, while the solved word is still the current one.
    prefs_.set(solvedKey(level_, board_.current()), int32_t(board_.current()));
    if (!board_.unsolved().empty()) return Typed::Right;
    // level_ stays on the level just won until endFeedback(), so the keys written here belong to
    // the right level.
    saveOpenNext();
    return Typed::LevelWon;
}

CrosswordRules::Typed CrosswordRules::press(int key) {
    if (phase_ != Phase::Typing) return Typed::Ignored;
    return judged(board_.press(key));
}

// Going through press() keeps the phase check in one place for taps and typed letters.
CrosswordRules::Typed CrosswordRules::type(char32_t letter) { return press(board_.keyFor(letter)); }

CrosswordRules::Erased CrosswordRules::erase() {
    if (phase_ != Phase::Typing) return Erased::Ignored;
    return board_.erase() == LetterBoard::Erased::Erased ? Erased::Erased : Erased::Nothing;
}

// Also works while a feedback shows. The ticket is left as it is, so that feedback can still be
// ended afterwards.
CrosswordRules::Skipped CrosswordRules::skip() {
    const bool inPlay = phase_ == Phase::Typing || phase_ == Phase::WrongFeedback || phase_ == Phase::RightFeedback;
    if (!inPlay || board_.unsolved().empty()) return Skipped::Nothing;
    if (board_.skip() == LetterBoard::Skipped::Nothing) return Skipped::Stayed;
    helpUsed_ = false;
    // The board has already moved; this gives the word its keyboard and clue and returns to
    // Typing.
    makeCurrent(board_.current());
    return Skipped::Moved;
}

// Nothing is deducted here: Granted only tells the caller that the help was given. Lack of coins
// is reported before a used help, and a refusal changes nothing.
PaidHelp CrosswordRules::removeLetters(int64_t spendable) {
    if (phase_ != Phase::Typing) return PaidHelp::Ignored;
    if (spendable < kRemoveCost) return PaidHelp::TooPoor;
    if (helpUsed_) return PaidHelp::AlreadyUsed;
    helpUsed_ = true;
    board_.hideFillers();
    return PaidHelp::Granted;
}

// --- feedbacks and levels --------------------------------------------------------------------

CrosswordRules::FeedbackEnd CrosswordRules::endFeedback(int ticket) {
    // If a wrong word got ticket 4 and, after a skip, another word was judged under ticket 5, the
    // end of 4 does nothing.
    if (ticket != feedback_) return FeedbackEnd::Stale;
    const bool inPlay = phase_ == Phase::Typing || phase_ == Phase::WrongFeedback || phase_ == Phase::RightFeedback;
    // Once a panel shows, the same ticket must not act again, or it would start typing behind the
    // panel.
    if (!inPlay) return FeedbackEnd::Stale;
    if (!lastFeedbackRight_) {
        // Acts on the word current now (the player may have skipped meanwhile).
        phase_ = Phase::Typing;
        board_.wipe();
        return FeedbackEnd::Retry;
    }
    if (!board_.unsolved().empty()) {
        phase_ = Phase::Typing;
        if (board_.skip() == LetterBoard::Skipped::Moved) makeCurrent(board_.current());
        return FeedbackEnd::NextWord;
    }
    // Raised before layOut(), which builds whichever level level_ names.
    ++level_;
    board_.dropCurrent();
    if (level_ >= levelCount()) {
        phase_ = Phase::AllDone;
        return FeedbackEnd::AllDone;
    }
    layOut();
    board_.freeAllKeys();
    // -1 means the next level was already solved in full, which moveOn() turns into the Complete
    // phase.
    waiting_ = board_.unsolved().empty() ? -1 : board_.unsolved().front();
    phase_ = Phase::Passed;
    return FeedbackEnd::LevelPassed;
}

bool CrosswordRules::moveOn() {
    if (phase_ != Phase::Passed) return false;
    helpUsed_ = false;
    // makeCurrent() sets the Typing phase itself, so only the other branch sets one.
    if (waiting_ >= 0) makeCurrent(waiting_);
    else phase_ = Phase::Complete;
    waiting_ = -1;
    return true;
}

bool CrosswordRules::restart() {
    if (phase_ != Phase::Complete) return false;
    // The keys must go before open(), whose layOut() would otherwise restore each word as solved.
    // The open-level keys stay, so the next level remains open.
    for (int i = 0; i < int(board_.words().size()); ++i) prefs_.remove(solvedKey(level_, i));
    open(level_);
    return true;
}

}  // namespace games::crossword
