#include "menu.hpp"
#include "games/common/panel.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/engine.hpp"
#include "engine/text.hpp"
#include "games/common/format.hpp"
#include "games/common/ui.hpp"
#include "games/menu/menu_extras.hpp"
#include "games/quiz/ranking_quiz.hpp"
#include "games/state/game_controller.hpp"

namespace games {

namespace {
constexpr float kRowStep = 155;      // from one row of four level buttons to the next
constexpr int kColumns = 4;          // level buttons in a row
constexpr float kListPadding = 18;   // room above the first row and below the last
constexpr int kRowsMadeWhole = 60;   // up to 240 levels the list holds every row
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
    // Back from a level won: that game's level list, the level just won and the next in view.
    if (gameController && gameController->listaDeNiveis >= 0) {
        prepareLevels(std::exchange(gameController->listaDeNiveis, -1));
        placeGrid();
        if (Screens && Screens->animator) Screens->animator->setInt(param::idScreen, 1);
    }
}

bool Menu::isOpen(const eng::Node* panel) {
    return panel && panel->animator && panel->animator->getBool(param::Open);
}

void Menu::update(float) {
    if (engine().input().backDown()) Back();
    showRowsInView();
    // Enter on the name screen starts the quiz, as its button does.
    if (engine().input().keyDown("enter") && Screens && Screens->animator &&
        Screens->animator->getInt(param::idScreen) == 2 && !isOpen(Ranking) && !isOpen(ShowBible) && !isOpen(painelExit))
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
    prepareLevels(g);
    invoke([this] { AbrirNiveis(); }, 0.5);
}

void Menu::prepareLevels(int g) {
    idJogo = g;
    // The list's title names the game (a toast with the name would lie on the title).
    std::optional<GameId> game = gameFromNumber(g);
    const char* prefix = game ? openLevelPrefix(*game) : nullptr;
    list_ = {};
    if (prefix) {
        list_.prefix = prefix;
        list_.count = qtdNiveis[*game];
        for (int k = 1; k < list_.count; ++k)
            if (engine().prefs().has(prefix + std::to_string(k))) lastLevel = k;
    }
    int count = game ? qtdNiveis[*game] : 0;
    if (levelsTitle && g >= 0 && std::size_t(g) < jogos.size()) levelsTitle->setText(jogos[std::size_t(g)]);
    if (NivelAtual) NivelAtual->setText(std::to_string(lastLevel + 1) + "/" + std::to_string(count));
    placeGrid();
}

void Menu::showLevel(eng::Node& b, int k) {
    eng::Node* number = b.child(0);
    eng::Node* underline = b.child(1);
    eng::Node* lock = b.child(2);
    eng::Node* done = b.child(3);
    bool open = k == 0 || engine().prefs().has(list_.prefix + std::to_string(k));
    // Won: the level after it is open (the last level's key says its own win).
    bool won = engine().prefs().has(list_.prefix + std::to_string(k + 1));
    if (number) number->setText(open ? std::to_string(k + 1) : "");
    if (underline) underline->shown = open;
    if (lock) lock->shown = !open;
    if (done) done->shown = open && won;
    b.button->enabled = open;
    if (b.image) b.image->color = open ? ui::color::card : ui::color::plum;
}

void Menu::levelsChanged(const std::map<std::string, eng::PrefChange>& before) {
    // Another copy of the game opened a level of the list on show: it opens here too.
    if (list_.prefix.empty() || !grid) return;
    bool mine = false;
    for (const auto& [key, was] : before) mine = mine || key.rfind(list_.prefix, 0) == 0;
    if (!mine) return;
    for (int k = 1; k < list_.count; ++k)
        if (engine().prefs().has(list_.prefix + std::to_string(k))) lastLevel = std::max(lastLevel, k);
    for (std::size_t i = 0; i < grid->childCount(); ++i) {
        eng::Node* b = grid->child(i);
        char* end = nullptr;
        const long k = b ? std::strtol(b->name.c_str(), &end, 10) : -1;
        if (b && end && !*end) showLevel(*b, int(k));
    }
    if (NivelAtual) NivelAtual->setText(std::to_string(lastLevel + 1) + "/" + std::to_string(list_.count));
}

void Menu::placeGrid() {
    float start = float(lastLevel / 4) * kRowStep;
    grid->pos = {0, start};
    // The list ends where its last row has come into view, or at the start position when that
    // lies further down (the row of the last open level at the top, as the list opens).
    eng::Node* view = grid->parent();
    showRowsInView();
    if (!view || !view->scroll) return;
    float content = 0;
    if (grid->grid && list_.count > 0) {
        const eng::GridLayout& g = *grid->grid;
        int rows = (list_.count + kColumns - 1) / kColumns;
        content = 2 * kListPadding + float(rows) * g.cellSize.y + float(rows - 1) * g.spacing.y;
    }
    view->scroll->minPos = {0, 0};
    view->scroll->maxPos = {0, std::max(start, content - view->size.y)};
    view->scroll->velocity = {0, 0};
}

// A long list holds buttons for the rows in view and one row either side only, however many
// levels the game has: a frame, and the memory the list takes, stay what they are for a list of
// 240 levels, for ten thousand. The buttons are made again, named by their level, as the rows in
// view change.
void Menu::showRowsInView() {
    if (!grid || !grid->grid) return;
    eng::Node* view = grid->parent();
    float viewH = view ? view->size.y : 790;
    int rows = (list_.count + kColumns - 1) / kColumns;
    int first = std::max(0, int(std::floor(grid->pos.y / kRowStep)) - 1);
    int last = std::min(rows - 1, int(std::floor((grid->pos.y + viewH) / kRowStep)) + 1);
    // A list of a few hundred levels is made whole, so the keyboard and a screen reader reach every
    // level; a longer one only its rows in view.
    if (rows <= kRowsMadeWhole) first = 0, last = rows - 1;
    if (list_.count == 0) first = 0, last = -1;
    if (list_.made && first == list_.firstRow && last == list_.lastRow) return;
    list_.made = true;
    list_.firstRow = first;
    list_.lastRow = last;
    grid->removeChildren();
    // The rows above the first made are room kept in the grid's top padding.
    grid->grid->padding.y = kListPadding + float(first) * kRowStep;
    for (int k = first * kColumns; k <= last * kColumns + kColumns - 1 && k < list_.count; ++k) {
        eng::Node& b = box->instantiate(*grid);
        b.name = std::to_string(k);
        b.shown = true;
        showLevel(b, k);
    }
}

void Menu::AbrirNiveis() {
    placeGrid();
    SetPanel(1);
}

void Menu::Back() {
    // The topmost open panel closes; else a screen goes back to the game choice, which asks
    // whether to leave.
    if (auto* extras = engine().find<MenuExtras>(); extras && extras->back()) return;
    if (isOpen(painelExit)) Exit(false);
    else if (isOpen(painelZerar)) AskReset(false);
    else if (isOpen(Ranking)) OpenRanking(false);
    else if (isOpen(ShowBible)) OpenShow(false);
    else if (Screens && Screens->animator && Screens->animator->getInt(param::idScreen) != 0) SetPanel(0);
    else Exit(true);
}

void Menu::SetPanel(int panel) {
    if (gameController) gameController->Tap();
    if (Screens && Screens->animator) Screens->animator->setInt(param::idScreen, panel);
    if (panel == 0) lastLevel = 0;
    // The name screen takes the keyboard at once.
    if (panel == 2 && nome && nome->input) nome->input->focused = true;
}

void Menu::OpenShow(bool open) {
    if (gameController) gameController->Tap();
    if (ShowBible && ShowBible->animator) ShowBible->animator->setBool(param::Open, open);
}

void Menu::JogarQuiz() {
    std::string typed = nome && nome->input ? nome->input->text : std::string();
    if (!typed.empty()) {
        if (gameController) {
            // The quiz gets the name composed and in capitals; the text as typed is kept apart,
            // for start() to put back into the field.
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
    if (std::optional<GameId> game = gameFromNumber(idJogo); game && *game != GameId::WordSearch) cena = sceneOf(*game);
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
    if (painelExit && painelExit->animator) painelExit->animator->setBool(param::Open, open);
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
    progress::Progress(engine().prefs()).setSound(mute, mute);   // the separate switches follow
}

void Menu::ExibirInfo(const std::string& message) {
    if (info) ui::showToast(*info, message);
}

void Menu::OpenRanking(bool open) {
    if (gameController) gameController->Tap();
    if (Ranking && Ranking->animator) Ranking->animator->setBool(param::Open, open);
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

void Menu::AskReset(bool open) {
    if (gameController) gameController->Tap();
    if (painelZerar && painelZerar->animator) painelZerar->animator->setBool(param::Open, open);
}

void Menu::ZerarRanking() {
    if (gameController) gameController->Tap();
    if (painelZerar && painelZerar->animator) painelZerar->animator->setBool(param::Open, false);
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
