/*
 * Connects the player's input to the verse rules and paints what they answer. An operation calls
 * VerseRules, plays the cue for the result, starts a routine where something takes time, and then
 * show() redraws from the rules' phase. Start must come first, since it creates the rules;
 * operations that need them return early until then. The timed routines end a phase themselves:
 * wrongWord empties the blank and rightWord brings up the panel. Both reference-typing routines
 * share the counter referenceTyping_, which lets a newer one stop an older one.
 */
#include "complete.hpp"

#include "engine/engine.hpp"
#include "engine/text.hpp"
#include "games/common/paid_help.hpp"
#include "games/common/ui.hpp"
#include "games/state/game_controller.hpp"
#include "games/common/progress_hooks.hpp"
#include "games/common/how_to_play.hpp"

namespace games::verse {

namespace {

using eng::text::toU32;
using eng::text::toUtf8;
using Phase = VerseRules::Phase;

// Every occurrence of `word` in `text` that is a whole word, wrapped in the highlight colour.
std::u32string highlight(std::u32string_view text, std::u32string_view word) {
    static const std::u32string open = toU32(ui::colorTag(ui::color::highlight)), close = toU32(ui::kColorEnd);
    // An empty word would never move the search forward, and the loop below would not end.
    if (word.empty()) return std::u32string(text);
    std::u32string out;
    std::size_t from = 0;
    for (std::size_t p = text.find(word); p != std::u32string_view::npos; p = text.find(word, p + word.size())) {
        // A match inside a longer word is passed over with `from` left where it was, so its text
        // is copied unchanged by a later append.
        if (!standsAlone(text, p, word.size())) continue;
        out.append(text.substr(from, p - from));
        out += open;
        out.append(word);
        out += close;
        from = p + word.size();
    }
    out.append(text.substr(from));
    return out;
}

// The characters [from, from + count) of `text` in the dark error colour (the right word shows in
// the bright highlight).
std::u32string markWrong(std::u32string text, int from, std::size_t count) {
    if (from < 0 || std::size_t(from) >= text.size()) return text;
    static const std::u32string open = toU32(ui::colorTag(ui::color::redDark)), close = toU32(ui::kColorEnd);
    const std::size_t end = std::min(text.size(), std::size_t(from) + count);
    // The closing tag goes in first, because the opening one would shift `end`. For from 4 and
    // count 3 the tags go in at 7, then at 4.
    text.insert(end, close);
    text.insert(std::size_t(from), open);
    return text;
}

}  // namespace

// --- life cycle ---

void Complete::start() {
    GameScene::start();
    toast("Bom jogo!");
    rules_.emplace(Niveis, palavraDoNivel, engine().prefs(), engine().random());
    int level = gc().idNivel;
    // The level number comes from outside this class, so it is checked before open() uses it as an
    // index. The second check below stops when not even level 0 exists.
    if (!Niveis.empty() && !rules_->valid(level)) {
        engine().log().write("Complete: idNivel " + std::to_string(level) + " is outside the " +
                             std::to_string(Niveis.size()) + " levels; level 0 is played");
        level = 0;
    }
    if (!rules_->valid(level)) return;  // nothing to play
    gc().idNivel = level;
    rules_->open(level);
    show();
}

std::string Complete::describe() const {
    if (!rules_) return {};
    // Indexed by the phase's number, so the names must keep the order of VerseRules::Phase.
    static const char* const names[] = {"Typing", "Wrong", "Solved", "Panel", "Finished"};
    return std::string("phase=") + names[int(rules_->phase())] + " nextBlank=" + std::to_string(rules_->nextBlank());
}

// --- the round ---

void Complete::pressKey(int key) {
    gc().Tap();
    if (!rules_) return;
    switch (rules_->press(key)) {
    case VerseRules::Typed::Ignored:
    case VerseRules::Typed::Full:
    case VerseRules::Typed::Placed: break;
    case VerseRules::Typed::Wrong:
        gc().Error();
        Errou.fire();
        startRoutine(wrongWord());
        break;
    case VerseRules::Typed::Right:
    case VerseRules::Typed::LevelWon:
        gc().Correct();
        acertou.fire();
        // rules_->level() is still the level just solved here; it changes only when moveOn() opens
        // the next one.
        progress::levelFinished(*this, GameId::Verse, rules_->level(), rules_->levelCount());
        if (rules_->bonusWon()) {
            // The next level is open already; its bonus is paid now, so leaving keeps it.
            gc().Coins();
            startRoutine(countCoins(VerseRules::kLevelBonus, GanhaMoeda, CoinToast::AtEnd));
        }
        startRoutine(rightWord());
        break;
    }
    show();
}

void Complete::erase() {
    gc().Erase();
    // The cue sounds on every press, but the repaint is needed only when a letter came off.
    if (rules_ && rules_->erase() == VerseRules::Erased::Erased) show();
}

// The wrong word stays on the verse, marked, while the error shows; then the blank empties.
eng::Routine Complete::wrongWord() {
    // The phase stays Wrong during the wait, so the rules ignore letters and erasing until wipe()
    // returns them to Typing.
    co_await eng::wait(kWrongSeconds);
    rules_->wipe();
    show();
}

eng::Routine Complete::rightWord() {
    ++referenceTyping_;  // a reference still being typed by the reveal help stops here
    if (ReffTxt) ReffTxt->setText("");
    std::u32string typed;
    // Adding whole characters, not bytes, keeps an accented letter from being cut in half in the
    // UTF-8 text. A reference of 12 characters takes about 0.6 seconds, before the pause of 1.5.
    for (char32_t c : toU32(rules_->reference())) {
        typed += c;
        if (ReffTxt) ReffTxt->setText(toUtf8(typed));
        gc().Tap();
        co_await eng::wait(0.05);
    }
    co_await eng::wait(1.5);
    showConfets();
    gc().Pass();
    // The panel phase must be set before show(), which opens the panel from it.
    rules_->showPanel();
    show();
}

void Complete::continueToNextLevel() {
    gc().Tap();
    if (!rules_) return;
    const VerseRules::MoveOn m = rules_->moveOn();
    if (m == VerseRules::MoveOn::Ignored) return;  // a second press while the panel closes
    // The reference is hidden again only after the move is accepted, so an ignored press leaves
    // the text alone.
    if (ReffTxt) ReffTxt->setText("?");
    if (m == VerseRules::MoveOn::NextLevel) {
        gc().idNivel = rules_->level();
        clearConfetsIn(4.0);
    } else {
        gc().Win();
        showConfets();
    }
    show();
}

// --- the helps ---

void Complete::removeLetters() {
    if (!rules_) return;
    // The rules only decide whether the help is granted, from the coins passed in; the answer and
    // the price then go to answerPaidHelp.
    const PaidHelp answer = rules_->removeLetters(spendable());
    if (answer == PaidHelp::Granted) gc().Remove();
    if (answerPaidHelp(*this, answer, VerseRules::kRemoveCost, "Ajuda já solicitada", PerdeMoeda, CoinToast::AtEnd))
        show();
}

void Complete::revealReference() {
    if (!rules_) return;
    const PaidHelp answer = rules_->revealReference(spendable());
    // The help changes the reference text but not the verse or keys, so typing it out is enough
    // and show() is not called.
    if (answer == PaidHelp::Granted) startRoutine(typeReference());
    answerPaidHelp(*this, answer, VerseRules::kRevealCost, "Encontre a resposta nesta referência", PerdeMoeda,
                   CoinToast::AtEnd);
}

eng::Routine Complete::typeReference() {
    // Each run takes a new number and compares it after every wait. When rightWord or a later run
    // raises the counter, this one ends before it writes another letter over theirs.
    const int mine = ++referenceTyping_;
    if (ReffTxt) ReffTxt->setText("");
    std::u32string typed;
    for (char32_t c : toU32(rules_->reference())) {
        if (mine != referenceTyping_) co_return;
        typed += c;
        if (ReffTxt) ReffTxt->setText(toUtf8(typed));
        gc().Tap();
        co_await eng::wait(0.05);
    }
}

// --- painting ---

void Complete::show() {
    if (!rules_) return;
    const Phase phase = rules_->phase();
    std::u32string verse;
    switch (phase) {
    case Phase::Typing: verse = rules_->shownVerse(); break;
    // The mark covers the answer's length from the first blank, counted in characters of the plain
    // text, before any tag is added.
    case Phase::Wrong: verse = markWrong(rules_->shownVerse(), rules_->firstBlank(), rules_->answer().size()); break;
    case Phase::Solved:
    case Phase::Panel:
    // The verse is put in capitals first because answer() is in capitals, and the highlight search
    // compares exact characters.
    case Phase::Finished: verse = highlight(eng::text::upper(toU32(rules_->verse())), rules_->answer()); break;
    }
    if (VersiculoTxt) VersiculoTxt->setText(toUtf8(verse));
    if (keyboard) keyboard->paint(rules_->board());
    // The panel promises the bonus only where the level paid it.
    if (bonusTag && phase == Phase::Panel) bonusTag->setText(rules_->bonusWon() ? "+15 Moedas" : "Último versículo");
    // Both panels are set on every repaint, so the one whose phase has passed closes without a
    // separate call.
    painelAcertou.set(phase == Phase::Panel);
    painelAcabou.set(phase == Phase::Finished);
}

}  // namespace games::verse
