/*
 * Holds the rules of a round: the prizes, the choice of questions not seen lately, and the steps
 * from one question to the next. The saved text becomes a SeenSet, QuestionDraw matches it with
 * the bank's ids and draws from what is unseen, and QuizRound saves the updated text at each draw.
 * A question goes from Starting through play() to Playing, then to Judging when it is answered,
 * timed out or stopped, to Answered through judged(), and next() leads to a new question or to
 * Ended. Calls made in the wrong phase are mostly refused by their return value, and over_ tells
 * that the prize is final.
 */
#include "quiz_rules.hpp"

#include <algorithm>

#include "engine/log.hpp"
#include "engine/prefs.hpp"
#include "engine/random.hpp"
#include "engine/text.hpp"
#include "games/common/format.hpp"

namespace games::quiz {

// Only rungs 3 to 13 take their prizes from this list, by index; the rungs below and the last one
// have fixed amounts in prizesOfRung.
std::vector<float> defaultValues() {
    return {0, 1000, 2000, 3000, 5000, 10000, 20000, 30000, 50000, 100000, 150000, 200000, 300000, 500000};
}

Prizes prizesOfRung(int q, const std::vector<float>& valores) {
    // An index outside the ladder gives 0, so a shorter list of values is never read past its end.
    auto v = [&](int i) { return i >= 0 && std::size_t(i) < valores.size() ? valores[std::size_t(i)] : 0.f; };
    q = std::clamp(q, 0, kLastRung);
    if (q == 0) return {0, 0, 500};
    if (q == 1) return {250, 500, 1000};
    if (q == 2) return {500, 1000, 2000};
    // With the default values rung 5 gives 3000, 5000 and 10000. From rung 6 a wrong answer keeps
    // half the stop prize instead: 5000, 10000 and 20000.
    if (q <= 5) return {v(q - 2), v(q - 1), v(q)};
    if (q <= 13) return {v(q - 1) * 0.5f, v(q - 1), v(q)};
    return {0, 500000, kMillion};
}

CardTexts cardTexts(int q, const Prizes& p) {
    q = std::clamp(q, 0, kLastRung);
    if (q == 0) return {"0", "", "500"};
    // Rungs 1 and 2 have amounts below a thousand, such as 250, so they are not written in
    // thousands like the later ones.
    if (q <= 2) return {prizeText(p.Perde), prizeText(p.Para), prizeText(p.Ganha)};
    if (q < kLastRung) return {thousandsText(p.Perde), thousandsText(p.Para), thousandsText(p.Ganha)};
    return {"PERDE TUDO", "500 MIL", "1 MILHÃO"};
}

// Five rungs to a tier; a skip draws from the same tier, so three skips can bring a tier's draws
// to eight.
int tierOfRung(int rung) { return rung <= 4 ? 1 : rung <= 9 ? 2 : 3; }

// --- the seen set ---

uint32_t questionId(const std::string& pergunta) {
    // Most texts have no blank at either end: they are hashed as they stand.
    auto plain = [](unsigned char c) { return c > ' ' && c < 0x80; };
    const bool trimmed =
        pergunta.empty() || (plain((unsigned char)pergunta.front()) && plain((unsigned char)pergunta.back()));
    const std::string text = trimmed ? std::string() : eng::text::trim(pergunta);
    // A 32-bit FNV-1a hash of the text. Moving a question within the bank keeps its id, while
    // rewording it makes it unseen; changing the hash would disown every saved entry.
    uint32_t h = 2166136261u;
    for (unsigned char c : trimmed ? pergunta : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

namespace {
constexpr std::size_t kEntryDigits = 10;   // eight for the id, two for the pass

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Sorted by id, each id once with its latest pass.
void settleSet(SeenSet& s) {
    // The higher pass sorts first within an id, and unique keeps the first: of passes 3 and 1 for
    // one id, 3 stays.
    std::sort(s.begin(), s.end(),
              [](const Seen& a, const Seen& b) { return a.id < b.id || (a.id == b.id && a.pass > b.pass); });
    s.erase(std::unique(s.begin(), s.end(), [](const Seen& a, const Seen& b) { return a.id == b.id; }), s.end());
}

// Writes an entry's ten digits at `out`.
void writeEntry(char* out, const Seen& e) {
    static const char* digits = "0123456789abcdef";
    // The id takes the first eight digits and the pass the last two: id 0x1a2b3c4d in pass 3 is
    // written "1a2b3c4d03".
    const uint64_t v = (uint64_t(e.id) << 8) | e.pass;
    for (std::size_t k = 0; k < kEntryDigits; ++k) out[k] = digits[(v >> (4 * (kEntryDigits - 1 - k))) & 0xF];
}
}  // namespace

SeenSet parseSeen(const std::string& saved) {
    SeenSet seen;
    // A text of the wrong length, or with a character that is no lowercase hex digit, gives an
    // empty set rather than part of one.
    if (saved.size() % kEntryDigits != 0) return seen;
    seen.reserve(saved.size() / kEntryDigits);
    for (std::size_t i = 0; i < saved.size(); i += kEntryDigits) {
        uint64_t v = 0;
        for (std::size_t k = 0; k < kEntryDigits; ++k) {
            int d = hexValue(saved[i + k]);
            if (d < 0) return {};
            v = (v << 4) | uint64_t(d);
        }
        seen.push_back({uint32_t(v >> 8), uint8_t(v & 0xFF)});
    }
    bool ordered = true;
    // The strict comparison also catches a repeated id, so settleSet runs for duplicates as well
    // as for disorder.
    for (std::size_t i = 1; i < seen.size() && ordered; ++i) ordered = seen[i - 1].id < seen[i].id;
    if (!ordered) settleSet(seen);
    return seen;
}

std::string formatSeen(const SeenSet& seen) {
    std::string s(seen.size() * kEntryDigits, '0');
    for (std::size_t i = 0; i < seen.size(); ++i) writeEntry(&s[i * kEntryDigits], seen[i]);
    return s;
}

std::string uniteSeen(const std::string& a, const std::string& b) {
    // A malformed side parses as empty, so the other side's entries survive. An id in both keeps
    // its higher pass.
    SeenSet both = parseSeen(a), y = parseSeen(b);
    both.insert(both.end(), y.begin(), y.end());
    settleSet(both);
    return formatSeen(both);
}

// --- the draw ---

DrawBank::DrawBank(const std::vector<listQuestions>& questions) {
    ids_.reserve(questions.size());
    tiers_.reserve(questions.size());
    byId_.reserve(questions.size());
    // Needs its own loop: the tier given to each question below depends on whether any question in
    // the bank has one.
    for (const listQuestions& q : questions) tiered_ = tiered_ || q.nivel != 0;
    for (std::size_t i = 0; i < questions.size(); ++i) {
        uint32_t id = questionId(questions[i].pergunta);
        // A bank with tiers puts a question without one (content that failed its check) in the middle.
        int t = tiered_ ? std::clamp(questions[i].nivel == 0 ? 2 : questions[i].nivel, 1, 3) : 0;
        ids_.push_back(id);
        tiers_.push_back(t);
        byTier_[std::size_t(t)].push_back(int(i));
        byId_.push_back({id, int(i)});
    }
    std::sort(byId_.begin(), byId_.end());
}

QuestionDraw::QuestionDraw(const DrawBank& bank, const SeenSet& shown)
    : bank_(bank), pass_(bank.size(), -1), drawn_(bank.size(), 0) {
    // Both lists are sorted by id: one walk finds the pass each of the bank's questions was shown in.
    auto s = shown.begin();
    // The walk does not step past a match, so questions with the same text, and so the same id,
    // all get the pass.
    for (const auto& [id, index] : bank.byId()) {
        while (s != shown.end() && s->id < id) ++s;
        if (s != shown.end() && s->id == id) {
            pass_[std::size_t(index)] = s->pass;
            int& latest = tierPass_[std::size_t(bank.tier(index))];
            latest = std::max(latest, int(s->pass));
        }
    }
    // Must follow the walk: seen() compares with the tier's highest pass, which is known only once
    // all the entries are matched.
    for (int t = 0; t < 4; ++t)
        for (int i : bank.inTier(t))
            if (!seen(i)) unseen_[std::size_t(t)].push_back(i);
    rebuildSaved();
}

bool QuestionDraw::seen(int index) const {
    // An entry from an earlier pass counts as unseen: in a tier whose latest pass is 2, a question
    // last shown in pass 1 can come up again.
    return pass_[std::size_t(index)] >= 0 && pass_[std::size_t(index)] >= tierPass_[std::size_t(bank_.tier(index))];
}

void QuestionDraw::rebuildSaved() {
    seenIds_.clear();
    // Going by byId() keeps the list sorted, as markSeen's search needs. Ids that are not in the
    // bank and entries of earlier passes drop out here.
    for (const auto& [id, index] : bank_.byId())
        if (seen(index) && (seenIds_.empty() || seenIds_.back().id != id))
            seenIds_.push_back({id, uint8_t(pass_[std::size_t(index)])});
    saved_ = formatSeen(seenIds_);
}

void QuestionDraw::markSeen(int index) {
    const uint8_t pass = uint8_t(tierPass_[std::size_t(bank_.tier(index))]);
    pass_[std::size_t(index)] = pass;
    const uint32_t id = bank_.id(index);
    auto at = std::lower_bound(seenIds_.begin(), seenIds_.end(), id, [](const Seen& e, uint32_t v) { return e.id < v; });
    if (at != seenIds_.end() && at->id == id) {
        if (at->pass == pass) return;
        at->pass = pass;
        saved_ = formatSeen(seenIds_);
        return;
    }
    // Taken before the insert, which invalidates the iterator. Entries have a fixed width, so
    // entry 3 starts at character 30 and the saved text needs no full rewrite.
    const std::size_t k = std::size_t(at - seenIds_.begin());
    seenIds_.insert(at, {id, pass});
    char entry[kEntryDigits];
    writeEntry(entry, {id, pass});
    saved_.insert(k * kEntryDigits, entry, kEntryDigits);
}

bool QuestionDraw::takeFrom(int tier, eng::Random& random, int& index) {
    auto& pool = unseen_[std::size_t(tier)];
    if (pool.empty()) {
        // Every question of the tier was seen: it starts over as its next pass, but not with one
        // of this round, which stays seen in the new pass.
        if (drawnInTier_[std::size_t(tier)] >= bank_.inTier(tier).size()) return false;
        int& latest = tierPass_[std::size_t(tier)];
        // The pass is saved in two hex digits, so it cannot grow further. The tier stays at its
        // last pass and the undrawn questions go to -1, which seen() takes as unseen.
        const bool lastPass = latest >= kLastPass;
        if (!lastPass) ++latest;
        // With ten questions, four of them drawn this round, and pass 2 ending, those four are
        // marked with pass 3 and the other six refill the pool.
        for (int i : bank_.inTier(tier)) {
            if (drawn_[std::size_t(i)]) {
                pass_[std::size_t(i)] = latest;
                continue;
            }
            // After 255 passes over a tier its record is simply cleared.
            pass_[std::size_t(i)] = lastPass ? -1 : pass_[std::size_t(i)];
            pool.push_back(i);
        }
        rebuildSaved();
    }
    std::size_t k = std::size_t(random.range(0, int(pool.size())));
    index = pool[k];
    // The last entry fills the gap, so nothing is shifted; the pool's order does not matter to a
    // random pick.
    pool[k] = pool.back();
    pool.pop_back();
    markSeen(index);
    // Keeps the question out of the pool if the tier starts over later in this round.
    drawn_[std::size_t(index)] = 1;
    ++drawnInTier_[std::size_t(tier)];
    return true;
}

// Falls back by distance: tier 3 tries 3, 2, 1 and tier 1 tries 1, 2, 3. The result is -1 when
// each of them is empty or fully drawn in this round.
int QuestionDraw::draw(int tier, eng::Random& random) {
    tier = std::clamp(tier, 0, 3);
    int index = -1;
    if (tier == 0 || !bank_.tiered()) {
        if (takeFrom(0, random, index)) return index;
        // A tiered bank asked for "any": the nearest to the middle.
        tier = 2;
    }
    // The tier itself, then the nearest ones, the easier first.
    for (int t : {tier, tier - 1, tier + 1, tier - 2, tier + 2})
        if (t >= 1 && t <= 3 && takeFrom(t, random, index)) return index;
    return -1;
}

// --- the round ---

QuizRound::QuizRound(const std::vector<listQuestions>& bank, eng::Random& random, eng::Prefs* saves, eng::Log* log,
                     std::vector<float> valores)
    : questions_(bank),
      bank_(bank),
      draw_(bank_, parseSeen(saves ? saves->getString(kSeenKey) : std::string())),
      random_(random),
      saves_(saves),
      log_(log),
      valores_(std::move(valores)) {
    // The first question is drawn and saved as seen before play() is called. An empty bank draws
    // nothing, and question() then returns a blank one.
    drawQuestion();
}

const listQuestions& QuizRound::question() const {
    // Static because the function returns a reference, which must outlive the call.
    static const listQuestions none{};
    if (drawn_.empty()) return none;
    return questions_[std::size_t(drawn_.back())];
}

const std::string& QuizRound::textAt(int p) const {
    const listQuestions& q = question();
    const std::string* texts[4] = {&q.respA, &q.respB, &q.respC, &q.respD};
    return *texts[optionAt(p)];
}

std::string QuizRound::letter(int p) { return std::string(1, char('A' + (p & 3))); }

bool QuizRound::isRemoved(int p) const { return std::find(removed_.begin(), removed_.end(), p) != removed_.end(); }

// Also resets what belongs to one question, clock included, but leaves phase_ to the caller: a
// skip goes on playing, while next() sets Starting.
void QuizRound::drawQuestion() {
    if (questions_.empty()) return;
    int index = draw_.draw(tier(), random_);
    if (index < 0) {
        // Every question of the bank is in this round already (a bank shorter than a round, which
        // the content check refuses): the question in play stays rather than nothing at all.
        if (log_) log_->once("quiz-bank-short", "quiz: the bank has no question left for this round; one comes again");
        index = drawn_.empty() ? 0 : drawn_.back();
    }
    drawn_.push_back(index);
    // Saved at the draw and not at the answer, so a question left unanswered still counts as seen.
    if (saves_) saves_->set(kSeenKey, draw_.saved());
    // The options in a new order every time a question is shown.
    order_ = {0, 1, 2, 3};
    for (int i = 3; i > 0; --i) std::swap(order_[std::size_t(i)], order_[std::size_t(random_.range(0, i + 1))]);
    const std::string& correta = question().correta;
    int option = correta.size() == 1 && correta[0] >= 'A' && correta[0] <= 'D' ? correta[0] - 'A' : 0;
    // The right position is found after the shuffle: with order_ {2, 0, 3, 1} and correta "B",
    // option 1, it is 3.
    right_ = int(std::find(order_.begin(), order_.end(), option) - order_.begin());
    removedHere_ = false;
    removed_.clear();
    chosen_ = -1;
    ending_ = Ending::None;
    time_ = kQuestionTime;
}

float QuizRound::leavePrize() const {
    if (over_) return prize_;
    // The rung has not moved yet after a right answer, so the prize just won is this rung's Ganha;
    // Para would be one step too low.
    if (ending_ == Ending::Right) return prizes().Ganha;
    return prizes().Para;
}

void QuizRound::play() {
    if (phase_ == Phase::Starting) phase_ = Phase::Playing;
}

// Has no phase check of its own: each caller makes sure the question is still open, or a settled
// prize would be overwritten.
void QuizRound::end(Ending how, float prize) {
    ending_ = how;
    phase_ = Phase::Judging;
    asking_ = Asking::Nothing;
    over_ = true;
    prize_ = prize;
}

// False means either a refused press or a wrong answer; ending() style results differ only in the
// state, where a wrong one leaves Ending::Wrong.
bool QuizRound::choose(int p) {
    if (!playing() || p < 0 || p > 3) return false;
    chosen_ = p;
    asking_ = Asking::Nothing;
    if (p != right_) {
        end(Ending::Wrong, prizes().Perde);
        return false;
    }
    ending_ = Ending::Right;
    phase_ = Phase::Judging;
    prize_ = prizes().Ganha;
    // A right answer ends the round only on the last rung. Before that prize_ is provisional, and
    // leavePrize() does not read it until over_ is set.
    over_ = lastQuestion();
    return true;
}

bool QuizRound::tick(float dt) {
    if (!playing()) return false;
    time_ -= dt;
    if (time_ > 0) return false;
    end(Ending::TimeOut, prizes().Perde);
    return true;
}

bool QuizRound::timeOut() {
    // Starting is accepted too, unlike in tick(), so the time-out can be forced before the
    // question opens.
    if (phase_ != Phase::Playing && phase_ != Phase::Starting) return false;
    end(Ending::TimeOut, prizes().Perde);
    return true;
}

Help QuizRound::skip() {
    if (!playing()) return Help::Ignored;
    // Tested before the count, so the last question gives its own reason even when no skip is
    // left, and no skip is spent.
    if (lastQuestion()) return Help::LastQuestion;
    if (!canSkip()) return Help::NoneLeft;
    --skips_;
    drawQuestion();   // from the same tier: the rung stays
    return Help::Done;
}

Help QuizRound::remove() {
    if (!playing()) return Help::Ignored;
    if (lastQuestion()) return Help::LastQuestion;
    if (!canRemove()) return Help::NoneLeft;
    --removes_;
    removedHere_ = true;
    for (int k = 0; k < 2; ++k) {
        int r = random_.range(0, 4);
        // Draws again until a wrong, still present position comes up. With right_ at 1, the draws
        // 1, 3, 3, 0 remove 3 and 0 and leave 1 and 2.
        while (r == right_ || isRemoved(r)) {
            if (log_) log_->write("Igual a resposta");
            r = random_.range(0, 4);
        }
        removed_.push_back(r);
    }
    return Help::Done;
}

Help QuizRound::askStop() {
    if (!playing()) return Help::Ignored;
    if (!canStop()) return Help::FirstQuestion;
    asking_ = Asking::Stop;
    return Help::Done;
}

bool QuizRound::askLeave() {
    // Refused while an answer is being judged and once the round is over; after a right answer it
    // is allowed until next() is called.
    bool between = phase_ == Phase::Starting || phase_ == Phase::Playing || (phase_ == Phase::Answered && !over_);
    if (!between) return false;
    asking_ = Asking::Leave;
    return true;
}

Help QuizRound::stop() {
    if (!playing()) return Help::Ignored;
    if (!canStop()) return Help::FirstQuestion;
    end(Ending::Stop, prizes().Para);
    return Help::Done;
}

void QuizRound::judged() {
    // The check keeps a late call from reopening a round that leave() has already put in Ended.
    if (phase_ == Phase::Judging) phase_ = Phase::Answered;
}

bool QuizRound::next() {
    if (phase_ != Phase::Answered) return false;
    if (over_) {
        phase_ = Phase::Ended;
        return false;
    }
    // The rung must rise before the draw, which takes its tier from it: going from rung 4 to 5
    // draws from tier 2.
    ++rung_;
    drawQuestion();
    phase_ = Phase::Starting;
    return true;
}

bool QuizRound::leave() {
    asking_ = Asking::Nothing;
    bool settled = !over_;
    if (settled) {
        // Must come before ending_ and over_ change, since leavePrize() reads both. The return
        // value tells whether this call settled the prize or it was final already.
        prize_ = leavePrize();
        ending_ = Ending::Stop;
        over_ = true;
    }
    phase_ = Phase::Ended;
    return settled;
}

}  // namespace games::quiz
