#include "menu.hpp"

#include <algorithm>

#include "engine/engine.hpp"
#include "engine/text.hpp"
#include "games/common/format.hpp"
#include "games/common/ui.hpp"
#include "games/quiz/ranking_quiz.hpp"
#include "games/state/game_controller.hpp"

namespace games {

namespace {
constexpr float kRowStep = 155;  // from one row of four level buttons to the next
}

void Menu::start() {
    gameController = engine().find<GameController>();
    rankingQuiz = engine().find<quiz::RankingQuiz>();
    // The sound toggle starts from the saved setting, so one press always changes the sound.
    if (gameController) mute = gameController->muted();
    engine().prefs().onChange(changed_, [this](eng::Prefs&, const std::map<std::string, eng::PrefChange>& before) {
        levelsChanged(before);
    });
    // The name typed for an earlier quiz of this run is there again.
    if (gameController && nome && nome->input) nome->input->text = gameController->nomeDigitado;
}

bool Menu::isOpen(const eng::Node* panel) {
    return panel && panel->animator && panel->animator->getBool("Open");
}

void Menu::update(float) {
    if (engine().input().backDown()) Back();
    // Enter on the name screen starts the quiz, as its button does.
    if (engine().input().keyDown("enter") && Screens && Screens->animator &&
        Screens->animator->getInt("idScreen") == 2 && !isOpen(Ranking) && !isOpen(ShowBible) && !isOpen(painelExit))
        JogarQuiz();
    if (!gameController) return;
    std::string coins = eng::text::grouped(gameController->moedas);
    if (coins != shownCoins_ && moedasTxt) {
        moedasTxt->setText(coins);
        shownCoins_ = coins;
    }
    if (off) off->shown = gameController->muted();
}

void Menu::SelectGame(int g) {
    idJogo = g;
    if (info && g >= 0 && std::size_t(g) < jogos.size()) ui::showToast(*info, jogos[std::size_t(g)]);
    grid->removeChildren();
    int count = g >= 0 && std::size_t(g) < qtdNiveis.size() ? qtdNiveis[std::size_t(g)] : 0;
    const char* prefix = g == 0 ? "TypeShift" : g == 1 ? "Crossword" : g == 3 ? "NivelComplete" : nullptr;
    if (prefix) {
        for (int k = 0; k < count; ++k) {
            eng::Node& b = box->instantiate(*grid);
            b.name = std::to_string(k);
            b.shown = true;
            showLevel(b, k, prefix);
        }
    }
    if (NivelAtual) NivelAtual->setText(std::to_string(lastLevel + 1) + "/" + std::to_string(count));
    placeGrid();
    invoke([this] { AbrirNiveis(); }, 0.5);
}

void Menu::showLevel(eng::Node& b, int k, const char* prefix) {
    eng::Node* number = b.child(0);
    eng::Node* lock = b.child(2);
    bool open = k == 0 || engine().prefs().has(prefix + std::to_string(k));
    if (open && k > 0) lastLevel = k;
    if (number) number->setText(open ? std::to_string(k + 1) : "");
    if (lock) lock->shown = !open;
    b.button->enabled = open;
    if (b.image) b.image->color = open ? ui::color::card : ui::color::plum;
}

void Menu::levelsChanged(const std::map<std::string, eng::PrefChange>& before) {
    // Another copy of the game opened a level of the list on show: it opens here too.
    const char* prefix = idJogo == 0 ? "TypeShift" : idJogo == 1 ? "Crossword" : idJogo == 3 ? "NivelComplete" : nullptr;
    if (!prefix || !grid) return;
    bool mine = false;
    for (const auto& [key, was] : before) mine = mine || key.rfind(prefix, 0) == 0;
    if (!mine) return;
    for (std::size_t k = 0; k < grid->childCount(); ++k)
        if (eng::Node* b = grid->child(k)) showLevel(*b, int(k), prefix);
    if (NivelAtual) {
        int count = std::size_t(idJogo) < qtdNiveis.size() ? qtdNiveis[std::size_t(idJogo)] : 0;
        NivelAtual->setText(std::to_string(lastLevel + 1) + "/" + std::to_string(count));
    }
}

void Menu::placeGrid() {
    float start = float(lastLevel / 4) * kRowStep;
    grid->pos = {0, start};
    // The list ends where its last row has come into view, or at the start position when that
    // lies further down (the row of the last open level at the top, as the list opens).
    eng::Node* view = grid->parent();
    if (!view || !view->scroll) return;
    float content = 0;
    if (grid->grid && grid->childCount() > 0) {
        const eng::GridLayout& g = *grid->grid;
        int columns = std::max(1, g.columns);
        int rows = (int(grid->childCount()) + columns - 1) / columns;
        content = 2 * g.padding.y + float(rows) * g.cellSize.y + float(rows - 1) * g.spacing.y;
    }
    view->scroll->minPos = {0, 0};
    view->scroll->maxPos = {0, std::max(start, content - view->size.y)};
    view->scroll->velocity = {0, 0};
}

void Menu::AbrirNiveis() {
    placeGrid();
    SetPanel(1);
}

void Menu::Back() {
    // The topmost open panel closes; else a screen goes back to the game choice, which asks
    // whether to leave.
    if (isOpen(painelExit)) Exit(false);
    else if (isOpen(Ranking)) OpenRanking(false);
    else if (isOpen(ShowBible)) OpenShow(false);
    else if (Screens && Screens->animator && Screens->animator->getInt("idScreen") != 0) SetPanel(0);
    else Exit(true);
}

void Menu::SetPanel(int panel) {
    if (gameController) gameController->Tap();
    if (Screens && Screens->animator) Screens->animator->setInt("idScreen", panel);
    if (panel == 0) lastLevel = 0;
    // The name screen takes the keyboard at once.
    if (panel == 2 && nome && nome->input) nome->input->focused = true;
}

void Menu::OpenShow(bool open) {
    if (gameController) gameController->Tap();
    if (ShowBible && ShowBible->animator) ShowBible->animator->setBool("Open", open);
}

void Menu::JogarQuiz() {
    std::string typed = nome && nome->input ? nome->input->text : std::string();
    if (!typed.empty()) {
        if (gameController) {
            gameController->nome = eng::text::upper(eng::text::nfc(typed));
            gameController->nomeDigitado = typed;
        }
        CarregaCena("Quiz");
    } else {
        if (gameController) gameController->Tap();
        if (info) ui::showToast(*info, "Digite seu nome");
    }
}

void Menu::Jogar(eng::Node& levelButton) {
    if (gameController) gameController->Tap();
    switch (idJogo) {
    case 0: cena = "TypeShift"; break;
    case 1: cena = "Crossword"; break;
    case 2: cena = "Quiz"; break;
    case 3: cena = "Complete"; break;
    default: break;
    }
    char* end = nullptr;
    long idx = std::strtol(levelButton.name.c_str(), &end, 10);
    if (gameController && end && !*end) gameController->idNivel = int(idx);
    if (!cena.empty()) engine().load(cena);
}

void Menu::CarregaCena(const std::string& scene) {
    engine().load(scene);
    if (gameController) gameController->Tap();
}

void Menu::Exit(bool open) {
    if (gameController) gameController->Tap();
    if (painelExit && painelExit->animator) painelExit->animator->setBool("Open", open);
}

void Menu::Sair() {
    if (gameController) gameController->Tap();
    engine().quit();
}

void Menu::Mutar() {
    // The sound as it is now (another copy of the game may have changed it).
    if (gameController) mute = gameController->muted();
    mute = !mute;
    if (gameController) gameController->setMuteAll(mute);
    engine().prefs().set("Mudo", int32_t(mute ? 1 : 0));
}

void Menu::ExibirInfo(const std::string& message) {
    if (info) ui::showToast(*info, message);
}

void Menu::OpenRanking(bool open) {
    if (gameController) gameController->Tap();
    if (Ranking && Ranking->animator) Ranking->animator->setBool("Open", open);
    if (!open) {
        // Back to the panel it was opened from: the information panel, or the name screen.
        if (rankingFromShow_) OpenShow(true);
        return;
    }
    rankingFromShow_ = isOpen(ShowBible);
    OpenShow(false);
    int shown = 0;
    eng::Prefs& p = engine().prefs();
    for (int i = 0; i < 5; ++i) {
        eng::Node* row = List ? List->child(std::size_t(i)) : nullptr;
        if (!row) continue;
        bool has = rankingQuiz && rankingQuiz->Ranking[std::size_t(i)].score != 0;
        row->shown = has;
        if (!has) continue;
        if (eng::Node* n = row->child(0)) n->setText(p.getString("NomeRank" + std::to_string(i)));
        if (eng::Node* s = row->child(1)) s->setText(prizeText(p.getFloat("ScoreRank" + std::to_string(i))));
        ++shown;
    }
    if (InfoRank) InfoRank->shown = shown == 0;
    if (btnZerar) btnZerar->shown = shown > 0;
}

void Menu::ZerarRanking() {
    if (gameController) gameController->Tap();
    if (rankingQuiz) rankingQuiz->reset();
    else
        for (int i = 0; i < 5; ++i) {
            engine().prefs().remove("NomeRank" + std::to_string(i));
            engine().prefs().remove("ScoreRank" + std::to_string(i));
        }
    for (int i = 0; i < 5; ++i)
        if (eng::Node* row = List ? List->child(std::size_t(i)) : nullptr) row->shown = false;
    if (info) ui::showToast(*info, "Ranking zerado");
    if (InfoRank) InfoRank->shown = true;
    if (btnZerar) btnZerar->shown = false;
}

}  // namespace games
