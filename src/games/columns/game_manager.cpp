#include "game_manager.hpp"
#include "games/common/panel.hpp"

#include "engine/engine.hpp"
#include "games/columns/rolvane.hpp"
#include "games/state/game_controller.hpp"
#include "games/common/progress_hooks.hpp"

namespace games::columns {

void GameManager::start() {
    GameScene::start();
    toast("Bom jogo!");
    rules_.emplace(database ? database->niveis : std::vector<Level>{}, engine().prefs(), engine().random());
    LoadGame();
}

void GameManager::update(float dt) {
    if (rules_ && rules_->playing())
        for (int q = 0; q < rules_->columns(); ++q)
            if (Rolvane* r = rolvane(q)) rules_->setCentre(q, r->BoxAtual);
    GameScene::update(dt);
}

std::string GameManager::describe() const {
    const bool playing = rules_ && rules_->playing();
    return std::string("Jogando=") + (playing ? "true" : "false") +
           " indexHelp=" + std::to_string(rules_ ? rules_->hintsUsed() : 0);
}

eng::Node* GameManager::column(int q) const {
    return parentScrolls && q >= 0 ? parentScrolls->child(std::size_t(q)) : nullptr;
}

Rolvane* GameManager::rolvane(int q) const {
    eng::Node* c = column(q);
    return c ? c->get<Rolvane>() : nullptr;
}

eng::Node* GameManager::box(int q, int d) const {
    eng::Node* c = column(q);
    if (!c || d < 0) return nullptr;
    eng::Node* strip = c->scroll && c->scroll->content ? c->scroll->content : c->child(0);
    return strip ? strip->child(std::size_t(d)) : nullptr;
}

void GameManager::clearColumns() {
    // Whatever is left of the previous board goes first, so that column i of the new board is
    // child i of parentScrolls, and a success sequence still waiting to clear the old columns
    // leaves the new ones alone.
    ++tabuleiro_;
    if (parentScrolls) parentScrolls->removeChildren();
}

void GameManager::LoadGame() {
    clearColumns();
    std::string note;
    gc().idNivel = rules_->build(gc().idNivel, &note);
    if (!note.empty()) engine().log().write("TypeShift: " + note);
    makeBoard();
}

void GameManager::makeBoard() {
    if (rules_->phase() != Phase::Building) return;
    const Level& level = *rules_->current();
    if (CategoriaTxt) {
        // A level without a category plays without a clue: its pill goes too.
        eng::Node* pill = CategoriaTxt->parent() ? CategoriaTxt->parent() : CategoriaTxt;
        pill->shown = !level.categoria.empty();
        CategoriaTxt->setText("Dica: " + level.categoria);
    }
    if (rules_->shortOfFillers())
        engine().log().write("TypeShift: level " + std::to_string(rules_->level()) + " ran out of filler letters");
    if (onBoard) onBoard(rules_->columns(), rules_->boxes());
    if (!Colunas || !Boxes || !parentScrolls) {
        engine().log().write("TypeShift: the scene has no column or box template; no board");
        return;
    }
    for (int q = 0; q < rules_->columns(); ++q) {
        eng::Node& col = Colunas->instantiate(*parentScrolls);
        col.name = std::to_string(q);
        col.shown = true;
        if (Rolvane* r = col.get<Rolvane>()) {
            r->SetEnabled(true);
            r->startingPage = rules_->startBoxes()[std::size_t(q)];
        }
        eng::Node* strip = col.scroll && col.scroll->content ? col.scroll->content : col.child(0);
        if (!strip) continue;
        for (int d = 0; d < rules_->boxes(); ++d) {
            eng::Node& b = Boxes->instantiate(*strip);
            b.name = std::to_string(d);
            b.shown = true;
            if (eng::Node* last = b.child(1)) last->shown = d == rules_->boxes() - 1;
            if (eng::Node* first = b.child(2)) first->shown = d == 0;
        }
    }
    show();
    const int board = tabuleiro_;
    invoke([this, board] {
        if (board == tabuleiro_) RestartLevel();
    }, kReady);
}

void GameManager::show() {
    if (!rules_ || !Boxes) return;
    const eng::Node* plainLetter = Boxes->child(0);
    const bool lit = rules_->phase() == Phase::Found || rules_->phase() == Phase::Passed;
    for (int q = 0; q < rules_->columns(); ++q)
        for (int d = 0; d < rules_->boxes(); ++d) {
            eng::Node* b = box(q, d);
            if (!b) continue;
            const bool right = d == rules_->right(q);
            eng::Node* letter = b->child(0);
            if (letter) letter->setText(rules_->letter(q, d));
            if (b->image && Boxes->image)
                b->image->color = right && lit                 ? ColorCorrect
                                  : right && rules_->hinted(q) ? DicaColor
                                                               : Boxes->image->color;
            if (letter && letter->label && plainLetter && plainLetter->label)
                letter->label->color = right && lit ? eng::Color::white() : plainLetter->label->color;
            if (letter && letter->outline && plainLetter && plainLetter->outline)
                letter->outline->color = right && lit ? CorrectShadow : plainLetter->outline->color;
        }
}

void GameManager::RestartLevel() { rules_->ready(); }

void GameManager::Check() {
    if (!rules_) return;
    const Win win = rules_->check();
    if (!win.found) return;
    for (int q = 0; q < rules_->columns(); ++q)
        if (Rolvane* r = rolvane(q)) {
            // Frozen with the right box exactly in the middle, even if it was still settling.
            r->SetPage(rules_->right(q));
            r->SetEnabled(false);
        }
    show();
    // The bonus is paid now, with the level: leaving during the picture keeps both.
    if (win.bonus > 0) startRoutine(AddCoins());
    startRoutine(Acertou());
}

eng::Routine GameManager::Acertou() {
    const int board = tabuleiro_;
    progress::levelFinished(*this, GameId::Columns, rules_->level(), rules_->levelCount());
    fire(acertou);
    if (const Level* lv = rules_->current()) {
        if (PalavraTxt) PalavraTxt->setText(lv->palavra);
        if (HistoriaTxt) HistoriaTxt->setText(lv->historia);
    }
    // The panel's tag tells what this level paid: the bonus, or that it was the last level.
    if (Bonus)
        if (eng::Node* t = Bonus->child(0))
            t->setText(rules_->level() + 1 < rules_->levelCount() ? "+" + std::to_string(kBonus) + " Moedas"
                                                                  : "Último nível!");
    gc().Correct();

    co_await eng::wait(kPanelAfter);
    if (board != tabuleiro_) co_return;
    rules_->showPassed();
    setPanel(painelCorreto, param::Win, true);
    gc().Pass();
    showConfets();

    co_await eng::wait(kClearAfter);
    // Only this board's columns: after moving on, parentScrolls holds the next board.
    if (board == tabuleiro_ && parentScrolls) parentScrolls->removeChildren();
}

void GameManager::Hint() {
    if (!rules_) return;
    // Coins a running hint has still to take are spoken for.
    const columns::Hint h = rules_->hint(spendable());
    switch (h.answer) {
    case HintAnswer::Ignored: return;
    case HintAnswer::NoCoins: toast("Moedas insuficientes", &GameController::Help); return;
    case HintAnswer::NoneLeft: toast("Você não pode mais pedir ajuda", &GameController::Help); return;
    case HintAnswer::Given: break;
    }
    show();
    startRoutine(DiminuirCoins());
    gc().Remove();
}

eng::Routine GameManager::DiminuirCoins() {
    gc().Coins();
    progress::helpUsed(engine());
    co_await countCoins(-kHintPrice, CoinDecrease);
}

eng::Routine GameManager::AddCoins() {
    gc().Coins();
    co_await countCoins(kBonus, CoinAdd);
}

void GameManager::ProximoNivel() {
    gc().Tap();
    // Only from the open level-passed panel, once: a second press while it closes does nothing.
    if (!rules_ || rules_->phase() != Phase::Passed) return;
    setPanel(painelCorreto, param::Win, false);
    if (rules_->moveOn()) {
        gc().idNivel = rules_->level();
        clearColumns();
        makeBoard();
    } else {
        gc().Win();
        setPanel(painelAcabou, param::Open, true);
    }
    // The confetti of this win goes 4 s from now, unless another word is found meanwhile.
    clearConfetsIn(4.0);
}

}  // namespace games::columns
