/*
 * Holds the state of a complete-the-verse round and decides what each move does, without drawing
 * or timing anything. open() builds the blanked verse, the board and the keys; press() then moves
 * from Typing to Wrong or Solved. The caller ends the timed phases: wipe() leads from Wrong back
 * to Typing, showPanel() from Solved to Panel, and moveOn() from there to the next level or
 * Finished. A call made in the wrong phase changes nothing, so late or repeated presses do no
 * harm.
 */
#include "verse_rules.hpp"

#include <algorithm>

#include "engine/text.hpp"

namespace games::verse {

namespace {
template <class V, class T>
bool contains(const V& v, const T& x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}
}  // namespace

VerseRules::VerseRules(std::vector<Promises> levels, std::vector<std::string> answers, eng::Prefs& prefs,
                       eng::Random& random)
    : levels_(std::move(levels)), answers_(std::move(answers)), prefs_(prefs), random_(random) {}

// The shorter list decides, so every valid level has both a verse and an answer: 10 verses with 9
// answers make 9 levels.
int VerseRules::levelCount() const { return int(std::min(levels_.size(), answers_.size())); }

const std::string& VerseRules::verse() const {
    // A static empty string gives the returned reference something lasting to point to when there
    // is no valid level.
    static const std::string none;
    return valid(level_) ? levels_[std::size_t(level_)].verso : none;
}

const std::string& VerseRules::reference() const {
    static const std::string none;
    return valid(level_) ? levels_[std::size_t(level_)].reff : none;
}

std::u32string VerseRules::shownVerse() const {
    std::u32string text = blanked_;
    if (first_ < 0) return text;
    for (int i = 0; i < board_.cellCount(); ++i) {
        // Cell i of the board is character first_ + i of the verse: with the blank at 5, the third
        // letter lands at 7. Only the first blank is filled in.
        const std::size_t at = std::size_t(first_ + i);
        if (at < text.size()) text[at] = board_.letter(i) ? board_.letter(i) : U'_';
    }
    return text;
}

int VerseRules::nextBlank() const {
    if (first_ < 0) return -1;
    return first_ + int(board_.typed().size());
}

// --- a round ---------------------------------------------------------------------------------

void VerseRules::open(int level) {
    // The fallback to level 0 is indexed below, so at least one level must exist. referenceShown_
    // is not reset here: it belongs to the level, not the round, and moveOn() clears it.
    level_ = valid(level) ? level : 0;
    phase_ = Phase::Typing;
    helpUsed_ = false;
    bonusWon_ = false;
    fillers_.clear();
    const std::u32string entry = stripAnswer(eng::text::toU32(answers_[std::size_t(level_)]));
    const std::u32string blank(entry.size(), U'_');
    std::u32string verse = eng::text::toU32(levels_[std::size_t(level_)].verso);
    // The answer is matched as written, before anything is put in capitals. The blank has the
    // answer's length, so the positions of all other characters stay the same.
    if (!entry.empty()) verse = eng::text::replaceAll(verse, entry, blank);
    blanked_ = eng::text::upper(verse);
    answer_ = eng::text::upper(entry);
    const std::size_t first = blanked_.find(U'_');
    // When the answer does not occur in the verse there is no blank: first_ is -1 and the board
    // gets no cells.
    first_ = first == std::u32string::npos ? -1 : int(first);
    BoardWord word{answer_, {}};
    for (std::size_t i = 0; i < answer_.size(); ++i) word.cells.push_back(int(i));
    board_.setBoard(first_ < 0 ? 0 : int(answer_.size()), {word});
    board_.makeCurrent(0);
    drawKeys();
}

// Fillers first, all different and none of the answer's letters; then a shuffle: key b takes the
// answer's letter r (r being the b-th distinct draw from 0 to 16) or, past the answer, the next filler.
void VerseRules::drawKeys() {
    const std::u32string alphabet(kAlphabet);
    // An answer of 9 letters leaves 8 keys for fillers. The alphabet's 36 letters always outnumber
    // the 17 keys, so the search for unused ones can finish.
    const int fillerCount = kKeys - int(answer_.size());
    while (int(fillers_.size()) < fillerCount) {
        const char32_t c = alphabet[std::size_t(random_.range(0, int(alphabet.size())))];
        if (contains(answer_, c) || contains(fillers_, c)) continue;
        fillers_.push_back(c);
    }
    std::vector<int> order;
    std::vector<char32_t> letters;
    std::vector<bool> ofWord;
    std::size_t nextFiller = 0;
    for (int i = 0; i < kKeys; ++i) {
        int r;
        // Each index is taken once, so every letter of an answer of up to 17 gets its own key,
        // repeated ones too. For a 3-letter answer, draws of 5 and 1 give key 0 the first filler
        // and key 1 the answer's second letter.
        do r = random_.range(0, kKeys);
        while (contains(order, r));
        order.push_back(r);
        const bool own = std::size_t(r) < answer_.size();
        letters.push_back(own ? answer_[std::size_t(r)] : nextFiller < fillers_.size() ? fillers_[nextFiller++] : U'\0');
        ofWord.push_back(own);
    }
    board_.setKeys(std::move(letters), std::move(ofWord));
}

VerseRules::Typed VerseRules::press(int key) {
    if (phase_ != Phase::Typing) return Typed::Ignored;
    switch (board_.press(key)) {
    case LetterBoard::Typed::Ignored: return Typed::Ignored;
    case LetterBoard::Typed::Full: return Typed::Full;
    case LetterBoard::Typed::Placed: return Typed::Placed;
    case LetterBoard::Typed::Wrong: phase_ = Phase::Wrong; return Typed::Wrong;
    case LetterBoard::Typed::Right: break;
    }
    phase_ = Phase::Solved;
    // The last level stops here, with no key written and no bonus. Of 5 levels, solving index 3
    // writes "NivelComplete4" with the value 4, and solving index 4 returns Right.
    if (level_ + 1 >= levelCount()) return Typed::Right;
    prefs_.set(openKey(level_ + 1), int32_t(level_ + 1));
    bonusWon_ = true;
    return Typed::LevelWon;
}

// Goes through press(), so a typed letter obeys the same phase rule as a tapped key.
VerseRules::Typed VerseRules::type(char32_t letter) { return press(board_.keyFor(letter)); }

VerseRules::Erased VerseRules::erase() {
    if (phase_ != Phase::Typing) return Erased::Ignored;
    return board_.erase() == LetterBoard::Erased::Erased ? Erased::Erased : Erased::Nothing;
}

void VerseRules::wipe() {
    // Guards the timed call: only a wrong word is wiped, never letters typed in another phase.
    if (phase_ != Phase::Wrong) return;
    board_.wipe();
    phase_ = Phase::Typing;
}

// --- helps -----------------------------------------------------------------------------------

PaidHelp VerseRules::removeLetters(int64_t spendable) {
    // The checks run in this order, so a used help answers AlreadyUsed even when coins are short.
    // Exactly 10 coins are enough; no coins are taken here.
    if (phase_ != Phase::Typing) return PaidHelp::Ignored;
    if (helpUsed_) return PaidHelp::AlreadyUsed;
    if (spendable < kRemoveCost) return PaidHelp::TooPoor;
    helpUsed_ = true;
    board_.hideFillers();
    return PaidHelp::Granted;
}

PaidHelp VerseRules::revealReference(int64_t spendable) {
    // Unlike the letter help, this one also works while a wrong word shows, since it does not
    // touch the board.
    if (phase_ != Phase::Typing && phase_ != Phase::Wrong) return PaidHelp::Ignored;
    if (referenceShown_) return PaidHelp::AlreadyUsed;
    if (spendable < kRevealCost) return PaidHelp::TooPoor;
    referenceShown_ = true;
    return PaidHelp::Granted;
}

// --- progression -----------------------------------------------------------------------------

void VerseRules::showPanel() {
    if (phase_ == Phase::Solved) phase_ = Phase::Panel;
}

VerseRules::MoveOn VerseRules::moveOn() {
    if (phase_ != Phase::Panel) return MoveOn::Ignored;
    if (level_ + 1 < levelCount()) {
        // Cleared before the next level opens, so its reference can be bought again.
        referenceShown_ = false;
        open(level_ + 1);
        return MoveOn::NextLevel;
    }
    phase_ = Phase::Finished;
    return MoveOn::Finished;
}

}  // namespace games::verse
