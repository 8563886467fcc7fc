/*
 * Lets the player select letters on the board cell by cell while the pointer is held, then judges
 * the spelled word. A cell adds itself and its letter to the selection kept in the shared
 * MyWordSearch, which also holds the direction and the flag that allows play. Clear compares the
 * word with the level's and starts a timed routine for a right or wrong result; both switch play
 * off first, so Jogada cannot extend the selection while its cells are recoloured.
 */
#include "box_search.hpp"

#include <algorithm>
#include <cstdlib>

#include "engine/engine.hpp"
#include "games/state/game_controller.hpp"
#include "my_word_search.hpp"

namespace games::wordsearch {

void BoxSearch::start() {
    img = node().image ? &*node().image : nullptr;
    eng::Node* first = node().child(0);
    letter = first && first->label ? first->label->text : std::string();
}

// The cell's position is its decimal name: "12" gives 12, while "12a" or an empty name gives -1.
// The empty name needs its own test because strtol leaves nothing unread there.
int BoxSearch::index() const {
    const std::string& n = node().name;
    char* end = nullptr;
    long v = std::strtol(n.c_str(), &end, 10);
    if (n.empty() || *end) return -1;
    return int(v);
}

void BoxSearch::addToSelection() {
    wordSearch->boxSelected.push_back(this);
    wordSearch->digit += letter;
    if (img) img->color = Select;
}

void BoxSearch::Jogada() {
    if (!wordSearch) return;
    MyWordSearch& ws = *wordSearch;
    if (!engine().input().pointerHeld() || !ws.jogando || !selecionavel) return;
    ws.gc().Tap();
    const int i = index();
    const float fi = float(i);
    auto& sel = ws.boxSelected;
    if (sel.empty()) {
        ws.currentPoint = i;
        addToSelection();
    }
    if (sel.size() == 1) {
        ws.currentPoint = i;
        if (sel.front() != this) {
            const float last = float(sel.front()->index());
            if (fi == last + 1 || fi == last - 1) ws.vertical = false;
            else if (last + ws.limit == fi || last - ws.limit == fi) ws.vertical = true;
            addToSelection();
        }
    }
    // Growth continues only from the last cell: from 12 with a limit of 10, a vertical selection
    // accepts 2 or 22 and a horizontal one 11 or 13.
    if (sel.size() >= 2) {
        ws.currentPoint = i;
        // This also stops a cell that the branch above added in this same call.
        if (std::find(sel.begin(), sel.end(), this) != sel.end()) return;
        const float last = float(sel.back()->index());
        bool next = ws.vertical ? (fi == last + ws.limit || fi == last - ws.limit) : (fi == last + 1 || fi == last - 1);
        if (next) addToSelection();
    }
}

void BoxSearch::Clear() {
    if (!wordSearch) return;
    const Level* lv = wordSearch->currentLevel();
    if (lv && !lv->word.empty() && wordSearch->digit == lv->word) startRoutine(acertou());
    else startRoutine(errou());
}

eng::Routine BoxSearch::acertou() {
    MyWordSearch& ws = *wordSearch;
    running_ = Sequence::Success;
    ws.jogando = false;
    ws.showConfets();
    ws.gc().Correct();
    ws.fire(ws.Certo);
    co_await eng::wait(0.5);
    for (BoxSearch* b : ws.boxSelected) {
        if (b->img) b->img->color = b->Correct;
        if (eng::Node* l = b->node().child(0); l && l->label) l->label->color = eng::Color::white();
        b->selecionavel = false;
    }
    co_await eng::wait(2);
    // Emptied before ws.Acertou, since the list holds raw pointers to cells that a rebuild would
    // remove.
    ws.boxSelected.clear();
    ws.digit.clear();
    ws.gc().Pass();
    running_ = Sequence::None;
    ws.Acertou();  // may rebuild the board, which removes this cell: nothing of it is used after
}

eng::Routine BoxSearch::errou() {
    MyWordSearch& ws = *wordSearch;
    running_ = Sequence::Error;
    const int mine = ++ws.errorSequences;
    ws.jogando = false;
    ws.digit.clear();
    ws.gc().Error();
    for (BoxSearch* b : ws.boxSelected)
        if (b->img) b->img->color = b->Error;
    ws.fire(ws.Errado);
    co_await eng::wait(1);
    running_ = Sequence::None;
    // If a second error starts during the wait, the count goes from 1 to 2 and the first routine
    // leaves the recolouring and the return to play to the second.
    if (mine != ws.errorSequences) co_return;  // a later error sequence ends the board's wait
    if (ws.grid)
        for (std::size_t i = 0; i < ws.grid->childCount(); ++i)
            if (auto* b = ws.grid->child(i)->get<BoxSearch>(); b && b->img) b->img->color = b->Default;
    ws.boxSelected.clear();
    ws.jogando = true;
}

}  // namespace games::wordsearch
