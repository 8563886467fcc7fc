/*
 * Runs the word-search scene as a chain of timed routines over the rules object. start() opens a
 * level and LoadLevel() fills the board after a pause; touches and releases change the rules
 * first, and show() then repaints the cells from them. A right answer runs found(), which moves on
 * to the next level and starts LoadLevel() again, while a wrong one runs wrong(). A routine may
 * wake after the board has been replaced, so each compares the counter it took before waiting with
 * the present one and stops when they differ.
 */
#include "my_word_search.hpp"
#include "games/common/panel.hpp"

#include "box_search.hpp"
#include "engine/engine.hpp"
#include "engine/text.hpp"
#include "games/common/ui.hpp"
#include "games/state/game_controller.hpp"
#include "games/common/progress_hooks.hpp"

namespace games::wordsearch {

namespace {

// The upper-cased verse with every occurrence of the word wrapped in the highlight colour.
std::string highlighted(const Level& lv) {
    std::u32string verse = eng::text::toU32(upperVerse(lv.versiculo));
    std::u32string word = eng::text::toU32(lv.word);
    if (word.empty()) return eng::text::toUtf8(verse);
    std::u32string marked = eng::text::toU32(ui::colorTag(ui::color::highlight)) + word + eng::text::toU32(ui::kColorEnd);
    return eng::text::toUtf8(eng::text::replaceAll(verse, word, marked));
}

// Picks a cell's side from the total number of cells so that boards come out nearly equally wide:
// 7 cells of 90 make 630 and 12 of 53 make 636, before any spacing. Another count keeps the
// layout's present size.
float cellSizeFor(int cells, float keep) {
    switch (cells) {
    case 49: return 90;
    case 64: return 80;
    case 81: return 70;
    case 100: return 60;
    case 144: return 53;
    default: return keep;
    }
}

}  // namespace

void MyWordSearch::openPanel(eng::Node* panel, bool open) {
    if (panel && panel->animator) panel->animator->setBool(param::Open, open);
}

void MyWordSearch::start() {
    GameScene::start();
    FirstLevel = true;
    // Returning here leaves rules_ empty, which is why the methods called later test it first.
    if (!Database || Database->niveis.empty()) {
        engine().log().write("word search: the level bank is empty; nothing to play");
        return;
    }
    rules_.emplace(Database->niveis, Database->array2DBool, engine().prefs(), engine().random());
    // The word search keeps its own place: the level its key says, never another game's.
    std::string note;
    const int level = WordSearchRules::openingLevel(engine().prefs(), rules_->levelCount(), &note);
    if (!note.empty()) engine().log().write("word search: " + note);
    rules_->open(level);
    gc().idNivel = rules_->level();
    startRoutine(LoadLevel());
    openPanel(painelHistoria, true);
}

void MyWordSearch::update(float dt) {
    GameScene::update(dt);
    // A press that began off the cells sends its release nowhere: end that selection here.
    if (rules_ && rules_->phase() == Phase::Playing && !engine().input().pointerHeld() &&
        !rules_->selection().empty())
        release();
}

eng::Routine MyWordSearch::LoadLevel() {
    const int build = ++builds_;
    foundShown_ = false;
    if (grid) grid->removeChildren();
    if (!rules_) co_return;
    if (!rules_->problem().empty()) engine().log().write("word search: " + rules_->problem());
    if (const Level* lv = rules_->current()) {
        if (referenciasTxt) referenciasTxt->setText(lv->referencias);
        if (historiaTxt) historiaTxt->setText(highlighted(*lv));
    }

    co_await eng::wait(kBuildWait);
    if (build != builds_ || !grid || !box || !rules_->current()) co_return;  // a later build has taken over

    if (grid->grid) {
        float s = cellSizeFor(rules_->current()->grid, grid->grid->cellSize.x);
        grid->grid->cellSize = {s, s};
        // The layout shows exactly as many cells a row as the letter grid has.
        if (rules_->columns() > 0) grid->grid->columns = rules_->columns();
    }
    // Cells are made in the rules' index order, row by row: with 7 columns, cell 9 is row 1,
    // column 2.
    for (int i = 0; i < rules_->cellCount(); ++i) {
        eng::Node& cell = box->instantiate(*grid);
        cell.name = std::to_string(i);
        cell.shown = true;
        if (auto* b = cell.get<BoxSearch>()) b->cell = i;
    }
    show();
}

void MyWordSearch::show() {
    if (!rules_ || !grid) return;
    for (std::size_t k = 0; k < grid->childCount(); ++k) {
        eng::Node& cell = *grid->child(k);
        auto* b = cell.get<BoxSearch>();
        if (!b) continue;
        CellState s = rules_->state(b->cell);
        // The found word shows as selected until its pause is over.
        if (s == CellState::Found && !foundShown_) s = CellState::Selected;
        const eng::Color& fill = s == CellState::Selected ? b->Select
                                 : s == CellState::Found  ? b->Correct
                                 : s == CellState::Wrong  ? b->Error
                                                          : b->Default;
        if (cell.image) cell.image->color = fill;
        if (eng::Node* l = cell.child(0)) {
            l->setText(rules_->letter(b->cell));
            if (l->label) l->label->color = s == CellState::Found ? eng::Color::white() : b->Ink;
        }
    }
}

void MyWordSearch::touch(int cell) {
    if (!rules_ || !engine().input().pointerHeld()) return;
    // The rules refuse a touch while an answer is being shown. One they accept sounds a tap even
    // when the cell does not join the selection, for example when it is no neighbour of the last
    // one.
    if (!rules_->touch(cell)) return;
    gc().Tap();
    show();
}

void MyWordSearch::release() {
    if (!rules_) return;
    // A right or wrong answer also changes the phase, so a second release while it is shown gets
    // None and starts no second routine.
    switch (rules_->release()) {
    case Answer::Right: startRoutine(found()); break;
    case Answer::Wrong: startRoutine(wrong()); break;
    case Answer::None: break;
    }
    show();
}

eng::Routine MyWordSearch::found() {
    progress::levelFinished(*this, GameId::WordSearch, rules_->level(), rules_->levelCount());
    const int build = builds_;
    showConfets();
    gc().Correct();
    fire(Certo);
    co_await eng::wait(kFoundPause);
    if (build != builds_) co_return;
    foundShown_ = true;
    show();
    co_await eng::wait(kFoundShow);
    if (build != builds_) co_return;
    gc().Pass();
    // After the last level moveOn() returns false and leaves the rules in a phase that takes no
    // touch and no rebuild, so the finished board stays as it is.
    if (rules_->moveOn()) {
        if (palavras) palavras->setText("");
        gc().idNivel = rules_->level();
        openPanel(painelHistoria, true);
        startRoutine(LoadLevel());
    } else {
        openPanel(painelAcabou, true);
    }
}

eng::Routine MyWordSearch::wrong() {
    // New() and Proximo() raise this counter too. If this call takes 1, New() makes it 2 and the
    // next wrong word takes 3, so the first wait wakes, sees 3 and leaves the newer flash alone.
    const int mine = ++wrongs_;
    gc().Error();
    fire(Errado);
    co_await eng::wait(kWrongShow);
    if (mine != wrongs_) co_return;
    rules_->endWrong();
    show();
}

void MyWordSearch::Jogar() {
    gc().Tap();
    openPanel(painelHistoria, false);
    if (FirstLevel) {
        toast("Bom jogo!");
        FirstLevel = false;
    }
    if (const Level* lv = rules_ ? rules_->current() : nullptr; lv && palavras) palavras->setText(lv->word);
    ClearConfets();
}

void MyWordSearch::New() {
    // A found word moves on by itself a moment later; a rebuild now would throw the find away.
    if (!rules_ || !rules_->rebuild()) return;
    ++wrongs_;  // a wrong word being shown ends with its board
    startRoutine(LoadLevel());
}

void MyWordSearch::Proximo() {
    // A refused rebuild must not start LoadLevel(): that would raise builds_, and found() would
    // stop before moving on to the next level.
    if (!rules_ || !rules_->rebuild()) return;
    ++wrongs_;
    openPanel(painelHistoria, true);
    startRoutine(LoadLevel());
}

}  // namespace games::wordsearch
