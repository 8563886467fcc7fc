/*
 * Turns key presses and button taps into calls on rules_, plays the cue that the returned value
 * calls for, then repaints through show(). start() creates rules_ and opens a level; until then
 * the bound operations return at once. A judged word sets a timer that ends in endFeedback(),
 * which hands a ticket back so the rules can tell an outdated timer from the current one. Painting
 * only reads the rules, so a change has to reach them before show() runs.
 */
#include "crossword.hpp"

#include "engine/engine.hpp"
#include "engine/text.hpp"
#include "games/common/paid_help.hpp"
#include "games/common/format.hpp"
#include "games/state/game_controller.hpp"
#include "games/common/progress_hooks.hpp"

namespace games::crossword {

using Phase = CrosswordRules::Phase;

Crossword::Crossword() {
    coinGame = true;
    backKeyLeaves = true;
}

// Relies on the layout adding the grid's children in the rules' index order. Gives null without a
// grid or for an index outside the board, so callers test the result.
eng::Node* Crossword::cell(int index) const {
    return grid && index >= 0 && index < kCells ? grid->child(std::size_t(index)) : nullptr;
}

// --- scene start -----------------------------------------------------------------------------

void Crossword::start() {
    GameScene::start();
    rules_.emplace(niveis, engine().prefs(), engine().random());
    if (niveis.empty()) {
        engine().log().write("crossword: there are no levels to play");
        return;
    }
    int id = gc().idNivel;
    // With 40 levels the accepted indices are 0 to 39; 40 or -1 falls back to 0.
    if (id < 0 || id >= int(niveis.size())) {
        engine().log().write("crossword: level index " + std::to_string(id) + " is outside the " +
                             std::to_string(niveis.size()) + " levels; playing level index 0");
        id = 0;
    }
    rules_->open(id);
    gc().idNivel = rules_->level();
    show();
    toast("Bom jogo!");
}

// --- moves -----------------------------------------------------------------------------------

void Crossword::pressKey(int key) {
    // A key pressed during a feedback or behind an end panel is dropped silently. In the typing
    // phase the tap sounds before the rules answer, so even a key they ignore is heard.
    if (!rules_ || rules_->phase() != Phase::Typing) return;
    gc().Tap();
    typed(rules_->press(key));
}

void Crossword::typed(CrosswordRules::Typed t) {
    using Typed = CrosswordRules::Typed;
    switch (t) {
    case Typed::Ignored:
    case Typed::Full:
    case Typed::Placed: break;
    case Typed::Wrong:
        gc().Error();
        judge(Errou);
        break;
    case Typed::Right:
    case Typed::LevelWon:
        judge(Acertou);
        gc().Correct();
        // With 10 levels, winning index 8 plays the coin cue (9 < 10), while winning index 9 does
        // not; the bonus count starts in both cases.
        if (t == Typed::LevelWon) {
            // The level is saved as won in this move; the bonus is paid now too, so leaving
            // during what follows keeps it. The last level's end has its own cue.
            if (rules_->level() + 1 < rules_->levelCount()) gc().Coins();
            startRoutine(countCoins(CrosswordRules::kLevelBonus, CoinAdd));
            progress::levelFinished(*this, GameId::Crossword, rules_->level(), rules_->levelCount());
        }
        break;
    }
    if (t == Typed::Wrong || t == Typed::Right || t == Typed::LevelWon) {
        // The ticket is copied into the timer, so that a feedback that is no longer the current
        // one can be recognised when the timer fires.
        const int ticket = rules_->feedback();
        invoke([this, ticket] { endFeedback(ticket); }, kFeedbackSeconds);
    }
    show();
}

// The badge shows just outside the top right corner of the judged word's last cell, where it covers no
// other letter of the word and only the corners of the cells around.
void Crossword::judge(const Panel& badge) {
    const BoardWord* w = rules_->board().currentWord();
    // Without a word or a cell node the badge still fires, at the position it already had.
    eng::Node* last = w && !w->cells.empty() ? cell(w->cells.back()) : nullptr;
    if (last && badge.node() && badge.node()->parent()) {
        // The badge's centre, from the centre of its parent (y up).
        const eng::ScreenRect r = last->screenRect(), p = badge.node()->parent()->screenRect();
        // Screen rectangles run y down while pos runs y up, hence the reversed subtraction. The
        // offset is 56 / 8 = 7: a cell at (100, 200), 60 wide, gives the corner (167, 193); in a
        // 400 by 800 parent at the origin, pos becomes (-33, 207).
        const eng::Vec2 corner{r.x + r.w + kBadgeSide / 8, r.y - kBadgeSide / 8};
        badge.node()->pos = {corner.x - (p.x + p.w / 2), (p.y + p.h / 2) - corner.y};
    }
    badge.fire();
}

void Crossword::endFeedback(int ticket) {
    switch (rules_->endFeedback(ticket)) {
    // Returns before the level index or the screen is touched.
    case CrosswordRules::FeedbackEnd::Stale: return;
    case CrosswordRules::FeedbackEnd::Retry:
    case CrosswordRules::FeedbackEnd::NextWord: break;
    case CrosswordRules::FeedbackEnd::LevelPassed:
        gc().Pass();
        showConfets();
        break;
    case CrosswordRules::FeedbackEnd::AllDone:
        showConfets();
        gc().Win();
        break;
    }
    gc().idNivel = rules_->level();
    show();
}

void Crossword::erase() {
    // The erasing happens inside this condition; an ignored one gives neither sound nor repaint.
    if (!rules_ || rules_->erase() == CrosswordRules::Erased::Ignored) return;
    gc().Erase();
    show();
}

void Crossword::nextWord() {
    if (!rules_ || rules_->skip() == CrosswordRules::Skipped::Nothing) return;
    gc().Tap();
    show();
}

void Crossword::removeLetters() {
    if (!rules_) return;
    // The rules decide on the coins passed in. The removal cue needs a granted answer, while the
    // repaint depends on what answerPaidHelp() returns.
    const PaidHelp answer = rules_->removeLetters(spendable());
    if (answer == PaidHelp::Granted) gc().Remove();
    if (answerPaidHelp(*this, answer, CrosswordRules::kRemoveCost, "Ajuda já solicitada", CoinDecrease)) show();
}

void Crossword::continueToNextLevel() {
    if (!rules_ || !rules_->moveOn()) return;
    gc().Tap();
    clearConfetsIn(4);
    show();
}

void Crossword::restartLevel() {
    if (!rules_ || !rules_->restart()) return;
    gc().Tap();
    show();
}

// --- painting --------------------------------------------------------------------------------

void Crossword::show() {
    if (!rules_) return;
    paintCells();
    if (keyboard) keyboard->paint(rules_->board());
    // The label is set only when the clue differs, as show() runs after every move.
    if (DicaTxt && DicaTxt->text() != rules_->clue()) DicaTxt->setText(rules_->clue());
    if (caption) caption->setText(levelCaption(rules_->shownLevel()));
    paintPanels();
}

void Crossword::paintCells() {
    const LetterBoard& board = rules_->board();
    const Phase phase = rules_->phase();
    for (int c = 0; c < kCells; ++c) {
        eng::Node* x = cell(c);
        if (!x) continue;
        // These defaults stay for a cell outside the level.
        eng::Color bg = colorNull, out = clearColor, ink = eng::Color::white();
        // The judged phases are tested before the next cell, so the whole word takes one colour
        // during a feedback.
        if (board.inCurrent(c)) {
            if (phase == Phase::RightFeedback) bg = Correct, out = CorrectOut;
            else if (phase == Phase::WrongFeedback) bg = Error, out = ErrorOut;
            else if (c == board.nextCell()) bg = AtualBox, out = AtualBoxOut;
            else bg = Selecionado, out = SelecionadoOut;
            // A letter the word found in its cell (a crossing, or a skipped try) shows darker.
            if (!board.typedCell(c) && board.letter(c)) ink = LetterWord;
        } else if (board.active(c)) {
            bg = Default, out = DefaultOut, ink = TextOff;
        }
        if (x->image) x->image->color = bg;
        if (x->shadow) x->shadow->color = out;
        if (x->outline) x->outline->color = out;
        if (eng::Node* face = x->child(0); face && face->label) {
            const char32_t l = board.letter(c);
            // A zero letter clears the label, which is how an erased letter disappears.
            face->label->text = l ? eng::text::toUtf8(l) : std::string();
            face->label->color = ink;
        }
    }
}

// Sets each panel on every repaint, so a panel closes by itself once the rules leave its phase.
void Crossword::paintPanels() {
    painelPassou.set(rules_->phase() == Phase::Passed);
    painelAcabou.set(rules_->phase() == Phase::AllDone);
    Restart.set(rules_->restartOffered());
}

}  // namespace games::crossword
