#include "my_word_search.hpp"

#include <cmath>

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

int MyWordSearch::idNivel() const { return gc().idNivel; }

const Level* MyWordSearch::currentLevel() const {
    int L = idNivel();
    if (L < 0 || std::size_t(L) >= niveis.size()) return nullptr;
    return &niveis[std::size_t(L)];
}

void MyWordSearch::openPanel(eng::Node* panel, bool open) {
    if (panel && panel->animator) panel->animator->setBool("Open", open);
}

void MyWordSearch::start() {
    GameScene::start();
    FirstLevel = true;
    if (Database) niveis = Database->niveis;
    if (niveis.empty()) {
        engine().log().write("word search: the level bank is empty; nothing to play");
        return;
    }
    if (!currentLevel()) {
        engine().log().write("word search: level " + std::to_string(gc().idNivel) + " is not in the bank of " +
                             std::to_string(niveis.size()) + " levels; starting at level 0");
        gc().idNivel = 0;
    }
    jogando = true;
    startRoutine(LoadLevel());
    openPanel(painelHistoria, true);
}

void MyWordSearch::update(float dt) {
    GameScene::update(dt);
    eng::Input& in = engine().input();
    // A press that began off the cells sends its release nowhere: end that selection here.
    if (jogando && !in.pointerHeld() && !boxSelected.empty()) boxSelected.back()->Clear();
}

eng::Routine MyWordSearch::LoadLevel() {
    const int build = ++builds_;
    const int L = idNivel();
    // The old cells go at once, and with them their sequences and the selection they were in. An
    // error sequence cut short here gives play back, as it would have done at its end.
    bool errorCut = false;
    if (grid) {
        for (std::size_t i = 0; i < grid->childCount(); ++i)
            if (auto* b = grid->child(i)->get<BoxSearch>())
                errorCut = errorCut || b->running() == BoxSearch::Sequence::Error;
        grid->removeChildren();
    }
    boxSelected.clear();
    digit.clear();
    if (errorCut) jogando = true;
    if (L < 0 || std::size_t(L) >= niveis.size()) {
        engine().log().write("word search: no level " + std::to_string(L) + " to build");
        co_return;
    }
    const Level& lv = niveis[std::size_t(L)];
    limit = std::sqrt(float(lv.grid));
    if (referenciasTxt) referenciasTxt->setText(lv.referencias);
    if (historiaTxt) historiaTxt->setText(highlighted(lv));
    currentPoint = 0;

    co_await eng::wait(0.5);
    if (build != builds_ || !grid || !box) co_return;  // a later build has taken over

    if (std::size_t(L) >= array2DBool.size()) {
        engine().log().write("word search: level " + std::to_string(L) + " has no letter grid");
        co_return;
    }
    const LetterGrid& letters = array2DBool[std::size_t(L)];
    if (grid->grid) {
        float s = cellSizeFor(lv.grid, grid->grid->cellSize.x);
        grid->grid->cellSize = {s, s};
        // The layout shows exactly as many cells a row as the letter grid has.
        if (!letters.empty() && !letters[0].empty()) grid->grid->columns = int(letters[0].size());
    }
    const std::u32string word = eng::text::toU32(lv.word);
    int counter = 0;
    for (const auto& row : letters)
        for (const std::string& s : row) {
            eng::Node& cell = box->instantiate(*grid);
            cell.name = std::to_string(counter);
            cell.shown = true;
            std::string shown = s;
            if (shown.empty() && !word.empty()) {
                int p = engine().random().range(0, int(word.size()));
                shown = eng::text::toUtf8(eng::text::upper(word[std::size_t(p)]));
            }
            if (eng::Node* l = cell.child(0)) l->setText(shown);
            ++counter;
        }
}

void MyWordSearch::Jogar() {
    gc().Tap();
    openPanel(painelHistoria, false);
    if (FirstLevel) {
        toast("Bom jogo!");
        FirstLevel = false;
    }
    if (const Level* lv = currentLevel(); lv && palavras) palavras->setText(lv->word);
    ClearConfets();
}

void MyWordSearch::New() {
    // A found word moves on by itself 2.5 s later; a rebuild now would throw the find away and
    // leave play off with nothing to turn it on again.
    if (grid)
        for (std::size_t i = 0; i < grid->childCount(); ++i)
            if (auto* b = grid->child(i)->get<BoxSearch>(); b && b->running() == BoxSearch::Sequence::Success) return;
    startRoutine(LoadLevel());
}

void MyWordSearch::Proximo() {
    jogando = true;
    startRoutine(LoadLevel());
}

void MyWordSearch::Acertou() {
    progress::levelFinished(*this, GameId::WordSearch, idNivel(), int(niveis.size()));
    if (std::size_t(int64_t(idNivel()) + 1) >= niveis.size()) {
        openPanel(painelAcabou, true);
        return;
    }
    if (palavras) palavras->setText("");
    ++gc().idNivel;
    openPanel(painelHistoria, true);
    jogando = true;
    startRoutine(LoadLevel());
    engine().prefs().set("WordSearch", int32_t(idNivel()));
}

}  // namespace games::wordsearch
