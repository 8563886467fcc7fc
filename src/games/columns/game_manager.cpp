#include "game_manager.hpp"

#include <algorithm>

#include "engine/engine.hpp"
#include "engine/text.hpp"
#include "games/columns/rolvane.hpp"
#include "games/state/game_controller.hpp"
#include "games/common/progress_hooks.hpp"

namespace games::columns {

void GameManager::start() {
    GameScene::start();
    toast("Bom jogo!");
    if (database) niveis = database->niveis;
    LoadGame();
}

void GameManager::update(float dt) {
    if (Jogando)
        for (int i = 0; i < qtdColunas && std::size_t(i) < sequenciaAtual.size(); ++i)
            if (Rolvane* r = rolvane(i)) sequenciaAtual[std::size_t(i)] = r->BoxAtual;
    GameScene::update(dt);
}

std::string GameManager::describe() const {
    return std::string("Jogando=") + (Jogando ? "true" : "false") + " indexHelp=" + std::to_string(indexHelp);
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

void GameManager::LoadGame() {
    // A new board: whatever is left of the previous one goes first, so that column i of the new
    // board is child i of parentScrolls, and a success sequence still waiting to clear the old
    // columns leaves the new ones alone.
    ++tabuleiro_;
    Jogando = false;
    painelAberto_ = false;
    if (parentScrolls) parentScrolls->removeChildren();
    sequenciaExata.clear();
    sequenciaAtual.clear();
    letrasRestantes.clear();
    helps.clear();
    indexHelp = 0;
    PalavraAtual.clear();
    qtdColunas = qtdBoxes = 0;

    if (niveis.empty()) {
        engine().log().write("TypeShift: the level bank is empty; no board to build");
        return;
    }
    int k = gc().idNivel;
    if (k < 0 || std::size_t(k) >= niveis.size()) {
        engine().log().write("TypeShift: level index " + std::to_string(k) + " is outside the bank of " +
                             std::to_string(niveis.size()) + " levels; playing level 0");
        k = 0;
        gc().idNivel = 0;
    }
    nivel_ = k;
    const Level& level = niveis[std::size_t(k)];

    // 1. The word and the board's size.
    PalavraAtual = level.palavra;
    std::u32string word = eng::text::toU32(PalavraAtual);
    qtdColunas = int32_t(word.size());
    qtdBoxes = level.grid;
    if (qtdColunas <= 0 || qtdBoxes <= 0) {
        engine().log().write("TypeShift: level " + std::to_string(k) + " has no letters or no boxes; no board");
        qtdColunas = qtdBoxes = 0;
        return;
    }
    eng::Random& rnd = engine().random();

    // 2. The hint order: a random order of the column indices.
    while (int(helps.size()) < qtdColunas) {
        int r = rnd.range(0, qtdColunas);
        if (std::find(helps.begin(), helps.end(), r) == helps.end()) helps.push_back(r);
    }

    // 3. The filler supply: the alphabet without the word's letters.
    for (char32_t c : alpha) letrasRestantes.push_back(eng::text::toUtf8(c));
    for (char32_t c : word) {
        auto it = std::find(letrasRestantes.begin(), letrasRestantes.end(), eng::text::toUtf8(c));
        if (it != letrasRestantes.end()) letrasRestantes.erase(it);
    }

    if (onBoard) onBoard(qtdColunas, qtdBoxes);

    // 4. The columns and their boxes.
    if (!Colunas || !Boxes || !parentScrolls) {
        engine().log().write("TypeShift: the scene has no column or box template; no board");
        return;
    }
    bool shortOfFillers = false;
    for (int q = 0; q < qtdColunas; ++q) {
        eng::Node& col = Colunas->instantiate(*parentScrolls);
        col.name = std::to_string(q);
        col.shown = true;
        int c = rnd.range(0, qtdBoxes);
        if (Rolvane* r = col.get<Rolvane>()) r->SetEnabled(true);
        eng::Node* strip = col.scroll && col.scroll->content ? col.scroll->content : col.child(0);
        if (!strip) continue;
        for (int d = 0; d < qtdBoxes; ++d) {
            eng::Node& b = Boxes->instantiate(*strip);
            b.name = std::to_string(d);
            b.shown = true;
            if (eng::Node* last = b.child(1)) last->shown = d == qtdBoxes - 1;
            if (eng::Node* first = b.child(2)) first->shown = d == 0;
            eng::Node* letter = b.child(0);
            if (d == c) {
                sequenciaExata.push_back(c);
                if (letter) letter->setText(eng::text::toUtf8(word[std::size_t(q)]));
            } else if (!letrasRestantes.empty()) {
                int g = rnd.range(0, int(letrasRestantes.size()));
                if (letter) letter->setText(letrasRestantes[std::size_t(g)]);
                letrasRestantes.erase(letrasRestantes.begin() + g);
            } else {
                shortOfFillers = true;
                if (letter) letter->setText("");
            }
        }
    }
    if (shortOfFillers) engine().log().write("TypeShift: level " + std::to_string(k) + " ran out of filler letters");

    // 5. The starting boxes; column 0 never starts on its right box.
    for (int q = 0; q < qtdColunas; ++q) {
        int s = rnd.range(0, qtdBoxes);
        if (q == 0)
            while (qtdBoxes > 1 && !sequenciaExata.empty() && s == sequenciaExata[0]) s = rnd.range(0, qtdBoxes);
        if (Rolvane* r = rolvane(q)) r->startingPage = s;
        sequenciaAtual.push_back(s);
    }

    // 6. Playable in a second.
    int board = tabuleiro_;
    invoke([this, board] {
        if (board == tabuleiro_) RestartLevel();
    }, 1.0);
}

void GameManager::RestartLevel() { Jogando = true; }

void GameManager::Check() {
    // A found board is no longer being played: a second release's check finds nothing to do.
    if (!Jogando) return;
    if (sequenciaExata.empty() || sequenciaAtual != sequenciaExata) return;
    for (int i = 0; i < qtdColunas; ++i) {
        int right = sequenciaExata[std::size_t(i)];
        if (eng::Node* b = box(i, right)) {
            if (b->image) b->image->color = ColorCorrect;
            if (eng::Node* letter = b->child(0)) {
                if (letter->outline) letter->outline->color = CorrectShadow;
                if (letter->label) letter->label->color = eng::Color::white();
            }
        }
        if (Rolvane* r = rolvane(i)) {
            // Frozen with the right box exactly in the middle, even if it was still settling.
            r->SetPage(right);
            r->SetEnabled(false);
        }
    }
    Jogando = false;
    startRoutine(Acertou());
}

eng::Routine GameManager::Acertou() {
    int board = tabuleiro_;
    helps.clear();
    progress::levelFinished(*this, GameId::Columns, gc().idNivel, int(niveis.size()));
    fire(acertou);
    if (std::size_t(nivel_) < niveis.size()) {
        if (PalavraTxt) PalavraTxt->setText(niveis[std::size_t(nivel_)].palavra);
        if (HistoriaTxt) HistoriaTxt->setText(niveis[std::size_t(nivel_)].historia);
    }
    gc().Correct();

    co_await eng::wait(2.3);
    if (board != tabuleiro_) co_return;
    setPanel(painelCorreto, "Win", true);
    painelAberto_ = true;
    gc().Pass();
    sequenciaExata.clear();
    sequenciaAtual.clear();
    letrasRestantes.clear();
    showConfets();
    Jogando = false;
    indexHelp = 0;

    co_await eng::wait(0.3);
    // Only this board's columns: after moving on, parentScrolls holds the next board.
    if (board == tabuleiro_ && parentScrolls) parentScrolls->removeChildren();
}

void GameManager::Hint() {
    if (!Jogando) return;
    // Coins a running hint has still to take are spoken for.
    if (spendable() < kHintPrice) {
        toast("Moedas insuficientes", &GameController::Help);
        return;
    }
    if (indexHelp >= int32_t(eng::text::toU32(PalavraAtual).size()) || std::size_t(indexHelp) >= helps.size()) {
        toast("Você não pode mais pedir ajuda", &GameController::Help);
        return;
    }
    int c = helps[std::size_t(indexHelp)];
    if (std::size_t(c) < sequenciaExata.size())
        if (eng::Node* b = box(c, sequenciaExata[std::size_t(c)]))
            if (b->image) b->image->color = DicaColor;
    ++indexHelp;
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
    Jogando = false;
    co_await countCoins(kBonus, CoinAdd);
}

void GameManager::ProximoNivel() {
    gc().Tap();
    // Only from the open level-passed panel, once: a second press while it closes does nothing.
    if (!painelAberto_) return;
    painelAberto_ = false;
    int32_t id = gc().idNivel;
    if (std::size_t(int64_t(id) + 1) < niveis.size() && id >= 0) {
        ++id;
        gc().idNivel = id;
        setPanel(painelCorreto, "Win", false);
        engine().prefs().set("TypeShift" + std::to_string(id), int32_t(id));
        LoadGame();
        startRoutine(AddCoins());
    } else {
        gc().Win();
        setPanel(painelCorreto, "Win", false);
        setPanel(painelAcabou, "Open", true);
    }
    // The confetti of this win goes 4 s from now, unless another word is found meanwhile.
    clearConfetsIn(4.0);
}

}  // namespace games::columns
