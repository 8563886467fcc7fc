#pragma once
// The rules of a quiz round, with no nodes: the rung in play and the tier it draws from, the
// questions drawn, the order in which the four options are shown, the helps left, the prizes, the
// phase and the question's clock. Input becomes a call here (choose, skip, remove, stop, leave,
// tick); each call decides at once and says what happened, and the scene paints from what this
// holds, its animations only showing decisions already made.
//
// Which questions a player has seen is kept in the saves under "QuizVistas", across rounds and
// runs: a round draws the unseen questions of its tier first, at random, and a tier starts over only
// once all its questions were shown. A question is known by a hash of its text, so a content update
// keeps what was seen of the questions it did not reword.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "quiz_content.hpp"

namespace eng {
class Log;
class Prefs;
class Random;
}  // namespace eng

namespace games::quiz {

inline constexpr int kLastRung = 14;          // rungs 0 to 14
inline constexpr float kQuestionTime = 45;    // seconds per question
inline constexpr float kMillion = 1000000;
inline constexpr int kSkips = 3;
inline constexpr int kRemoves = 2;
inline constexpr const char* kSeenKey = "QuizVistas";

// The middle rungs of the ladder as the scene ships them: entry q is the prize for a right answer
// on rung q (3 to 13); entry 0 is never read.
std::vector<float> defaultValues();

// What the question in play is worth: answered wrong (or timed out), stopped, answered right.
struct Prizes {
    float Perde = 0, Para = 0, Ganha = 0;
};
// The ladder for rung q (clamped to 0..14). A missing entry of `valores` reads as 0.
Prizes prizesOfRung(int q, const std::vector<float>& valores);

// What the three prize cards read on rung q: the lose card, the stop card (empty on rung 0, where
// the card is hidden and its text left as it was) and the win card.
struct CardTexts {
    std::string perde, para, ganha;
};
CardTexts cardTexts(int q, const Prizes& p);

// The tier a rung draws from: rungs 0-4 (the first five questions) tier 1, 5-9 tier 2, 10-14 tier 3.
int tierOfRung(int rung);

// --- the seen set ---------------------------------------------------------------------------

// A question's id: a 32-bit hash (FNV-1a) of its text, blanks at its ends left out.
uint32_t questionId(const std::string& pergunta);
// A question shown, and in which pass over its tier: when every question of a tier was shown the
// tier starts over as its next pass, and only what was shown in a tier's latest pass counts as
// seen. Nothing is ever taken out, so two copies' sets unite without undoing a start over.
struct Seen {
    uint32_t id = 0;
    uint8_t pass = 0;
    bool operator==(const Seen&) const = default;
};
// Sorted by id, each id once (with its latest pass).
using SeenSet = std::vector<Seen>;
inline constexpr uint8_t kLastPass = 0xFF;
// The saved form: ten lower-case hex digits an entry, the id's eight and the pass's two, sorted by
// id, nothing between them ("00c0ffee00" "1234abcd01"). A value that is not that (a wrong length, a
// stray character) reads as nothing seen; entries out of order or repeated are taken, sorted, the
// latest pass of an id winning.
SeenSet parseSeen(const std::string& saved);
std::string formatSeen(const SeenSet& seen);
// Two copies' saved sets united (every id either has seen, with the later pass); a damaged one
// counts as empty. What a copy writes is this union of its own set and the stored one.
std::string uniteSeen(const std::string& a, const std::string& b);

// --- the draw -------------------------------------------------------------------------------

// The bank as the draw sees it: each question's id and tier (0 for every question of a bank
// without tiers).
class DrawBank {
public:
    explicit DrawBank(const std::vector<listQuestions>& questions);
    std::size_t size() const { return ids_.size(); }
    bool tiered() const { return tiered_; }
    uint32_t id(int index) const { return ids_[std::size_t(index)]; }
    int tier(int index) const { return tiers_[std::size_t(index)]; }
    // Bank indexes of tier t (0 to 3), in bank order.
    const std::vector<int>& inTier(int t) const { return byTier_[std::size_t(t)]; }
    // (id, index) pairs sorted by id.
    const std::vector<std::pair<uint32_t, int>>& byId() const { return byId_; }

private:
    std::vector<uint32_t> ids_;
    std::vector<int> tiers_;
    std::array<std::vector<int>, 4> byTier_;
    std::vector<std::pair<uint32_t, int>> byId_;
    bool tiered_ = false;
};

// Draws a round's questions: never one twice in a round; in its tier the unseen ones first, at
// random; a tier whose questions were all seen starts over as its next pass (its questions of this
// round stay seen); a tier with nothing left for this round lends from the nearest tier (the easier
// first).
class QuestionDraw {
public:
    QuestionDraw(const DrawBank& bank, const SeenSet& shown);
    // A bank index for `tier` (use 0 for a bank without tiers), or -1 when every question of the
    // bank was drawn in this round.
    int draw(int tier, eng::Random& random);
    // The seen set to save: the bank's questions seen in their tier's latest pass, sorted by id
    // (questions the bank no longer holds, and earlier passes, are left out).
    const std::string& saved() const { return saved_; }
    bool seen(int index) const;

private:
    bool takeFrom(int tier, eng::Random& random, int& index);
    void markSeen(int index);
    void rebuildSaved();
    const DrawBank& bank_;
    SeenSet seenIds_;              // what saved_ holds, sorted by id
    std::string saved_;
    std::vector<int> pass_;        // per bank index: the pass it was last shown in, -1 never
    std::array<int, 4> tierPass_{};   // per tier: its latest pass
    std::vector<char> drawn_;      // per bank index: drawn in this round
    std::array<std::vector<int>, 4> unseen_;   // per tier: not seen, not drawn
    std::array<std::size_t, 4> drawnInTier_{};
};

// --- the round ------------------------------------------------------------------------------

enum class Phase {
    Starting,   // the ladder shows and the question comes up; play is off
    Playing,    // the clock runs; answers, helps and the stop are taken
    Judging,    // an answer, a time-out or a stop is being shown
    Answered,   // the answer panel: on to the next rung, or to the prize
    Ended,      // the round is over and its prize shown (or the player has left)
};

// How the question in play ended.
enum class Ending { None, Right, Wrong, TimeOut, Stop };

// What the round asks the player over the game.
enum class Asking { Nothing, Stop, Leave };

// What a help or the stop did.
enum class Help {
    Done,
    Ignored,        // play is off: nothing happens, not even a sound
    LastQuestion,   // no skip and no remove on the last question
    NoneLeft,       // none left (or the remove was already used on this question)
    FirstQuestion,  // no stop on the first question
};

class QuizRound {
public:
    // A round on `bank` (which must outlive it), drawing with `random`, reading and writing the seen
    // set in `saves` (none: nothing is kept), logging to `log` (may be null). The first question is
    // drawn at once: the round is Starting.
    QuizRound(const std::vector<listQuestions>& bank, eng::Random& random, eng::Prefs* saves, eng::Log* log = nullptr,
              std::vector<float> valores = defaultValues());
    QuizRound(const QuizRound&) = delete;
    QuizRound& operator=(const QuizRound&) = delete;

    // --- what stands ---
    Phase phase() const { return phase_; }
    bool playing() const { return phase_ == Phase::Playing; }
    bool over() const { return over_; }            // the round's prize is settled
    bool lastQuestion() const { return rung_ == kLastRung; }
    int rung() const { return rung_; }
    int tier() const { return tiered() ? tierOfRung(rung_) : 0; }
    bool tiered() const { return bank_.tiered(); }
    // Bank indexes in the order they were shown; the question in play is the last.
    const std::vector<int>& drawn() const { return drawn_; }
    const listQuestions& question() const;
    // The option (0 = respA ... 3 = respD) shown at position p (button A to D), and its text.
    int optionAt(int p) const { return order_[std::size_t(p & 3)]; }
    const std::string& textAt(int p) const;
    const std::array<int, 4>& order() const { return order_; }
    int rightPosition() const { return right_; }
    // The letter of a position ("A" to "D"), and of the right one.
    static std::string letter(int p);
    std::string rightLetter() const { return letter(right_); }
    int chosen() const { return chosen_; }         // the position chosen, -1 before a choice
    Ending ending() const { return ending_; }
    int skipsLeft() const { return skips_; }
    int removesLeft() const { return removes_; }
    bool removedHere() const { return removedHere_; }
    const std::vector<int>& removed() const { return removed_; }   // positions the remove took out
    bool isRemoved(int p) const;
    // Whether a skip, a remove or the stop is there for the question in play (taken while playing).
    bool canSkip() const { return !lastQuestion() && skips_ >= 1; }
    bool canRemove() const { return !lastQuestion() && removes_ >= 1 && !removedHere_; }
    bool canStop() const { return rung_ >= 1; }
    // The clock: seconds left on the question in play; it runs only while playing.
    float timeLeft() const { return time_; }
    Prizes prizes() const { return prizesOfRung(rung_, valores_); }
    const std::vector<float>& valores() const { return valores_; }
    float prize() const { return prize_; }          // what the round has won so far
    // What leaving now takes: the stop prize, or after a right answer what it won.
    float leavePrize() const;
    Asking asking() const { return asking_; }

    // --- moves ---
    // The ladder has gone: play is on (Starting -> Playing).
    void play();
    // The player picks position p: Playing -> Judging. True when right. Off play: false, nothing changes.
    bool choose(int p);
    // The clock runs for dt seconds while playing; true on the step that runs out (-> Judging).
    bool tick(float dt);
    // The time runs out at once, whatever is left (a scene element may call it). False when no
    // question is in play.
    bool timeOut();
    Help skip();
    Help remove();
    // The round asks before the stop (Asking::Stop) or before leaving (Asking::Leave); false
    // when that cannot be asked now.
    Help askStop();
    bool askLeave();
    void cancelAsking() { asking_ = Asking::Nothing; }
    // Stops with the stop prize: Playing -> Judging.
    Help stop();
    // The answer, time-out or stop has been shown: Judging -> Answered.
    void judged();
    // On from the answer panel: the next rung (Answered -> Starting, true) or the prize
    // (Answered -> Ended, false).
    bool next();
    // The player leaves the round: it ends with leavePrize() unless its prize was settled already.
    // True when this settled it.
    bool leave();
    // Puts the question's clock back to full (a benchmark that keeps one question in play).
    void restartClock() { time_ = kQuestionTime; }

private:
    void drawQuestion();
    void end(Ending how, float prize);

    const std::vector<listQuestions>& questions_;
    DrawBank bank_;
    QuestionDraw draw_;
    eng::Random& random_;
    eng::Prefs* saves_;
    eng::Log* log_;
    std::vector<float> valores_;

    Phase phase_ = Phase::Starting;
    Ending ending_ = Ending::None;
    Asking asking_ = Asking::Nothing;
    bool over_ = false;
    int rung_ = 0;
    std::vector<int> drawn_;
    std::array<int, 4> order_{0, 1, 2, 3};
    int right_ = 0;
    int chosen_ = -1;
    int skips_ = kSkips;
    int removes_ = kRemoves;
    bool removedHere_ = false;
    std::vector<int> removed_;
    float time_ = kQuestionTime;
    float prize_ = 0;
};

}  // namespace games::quiz
