// The menu's day: the challenge card with the streak, the first-run welcome, and the behaviour
// that keeps the menu's record parts up to date (the panels are in panels_progress.cpp and
// panels_settings.cpp).
#include "engine/engine.hpp"
#include "games/common/panel.hpp"
#include "games/common/ui.hpp"
#include "games/menu/menu.hpp"
#include "games/menu/menu_extras.hpp"
#include "games/menu/menu_extras_build.hpp"
#include "games/state/game_controller.hpp"
#include "games/state/progress_keeper.hpp"

namespace games {

using eng::Node;
using namespace ui;
using namespace progress;

namespace {
const char* titleOf(GameId g) {
    switch (g) {
    case GameId::Columns: return "Letras em Colunas";
    case GameId::Crossword: return "Palavras Cruzadas";
    case GameId::Quiz: return "Quiz Bíblico";
    case GameId::Verse: return "Complete o Versículo";
    case GameId::WordSearch: return "Caça-Palavras";
    }
    return "";
}
}  // namespace

std::string gameTitle(GameId g) { return titleOf(g); }

GameController* MenuExtras::gc() const {
    if (!gc_) gc_ = engine().find<GameController>();
    return gc_;
}
ProgressKeeper* MenuExtras::keeper() const {
    if (!keeper_) keeper_ = engine().find<ProgressKeeper>();
    return keeper_;
}

void MenuExtras::start() {
    // A challenge started earlier and left unfinished is no longer being played.
    if (ProgressKeeper* k = keeper()) k->playing.reset();
    welcome();
    refresh();
}

void MenuExtras::update(float) {
    ProgressKeeper* k = keeper();
    if (!k) return;
    // Midnight while the menu shows: the new day's challenge, the streak as it stands now.
    if (k->today() != shownDay_ || k->challengeDone() != shownDone_) refreshChallenge();
    // A store read late brings the welcome flag and the balance: the welcome waits for it.
    if (!welcomed_) welcome();
}

void MenuExtras::welcome() {
    ProgressKeeper* k = keeper();
    GameController* g = gc();
    eng::Prefs& prefs = engine().prefs();
    if (!k || !g || !k->firstRun()) {
        welcomed_ = true;   // nothing to give in this run
        return;
    }
    if (!prefs.loaded()) return;
    welcomed_ = true;
    Progress record = k->record();
    if (!record.welcomeDue()) return;
    record.markWelcomed();
    g->moedas += kWelcomeCoins;
    // The menu saves no balance of its own: this one it must, or a player who leaves from the
    // menu would find the welcome given and the coins gone.
    prefs.set("Moedas", g->moedas);
    if (menu && menu->info) showToast(*menu->info, "Bem-vindo! +30 moedas");
}

void MenuExtras::refresh() {
    refreshChallenge();
    refreshCards();
    refreshSound();
}

std::string MenuExtras::streakText(int days) {
    if (days <= 0) return "Comece sua sequência hoje!";
    return std::to_string(days) + (days == 1 ? " dia seguido" : " dias seguidos");
}

std::string MenuExtras::challengeText(const Challenge& c) {
    return gameTitle(c.game) + " · Nível " + std::to_string(c.level + 1);
}

void MenuExtras::refreshChallenge() {
    ProgressKeeper* k = keeper();
    if (!k || !Desafio) return;
    shownDay_ = k->today();
    shownDone_ = k->challengeDone();
    std::optional<Challenge> c = k->challenge();
    if (Desafio->button) Desafio->button->enabled = c.has_value();
    if (DesafioJogo)
        DesafioJogo->setText(!c ? "Indisponível" : shownDone_ ? "Feito hoje! Volte amanhã" : challengeText(*c));
    if (DesafioSequencia) DesafioSequencia->setText(streakText(k->streakShown()));
    if (DesafioBonus) {
        DesafioBonus->setText(shownDone_ ? "✔" : "+" + std::to_string(kChallengeBonus));
        if (DesafioBonus->image) DesafioBonus->image->color = shownDone_ ? color::green : color::cream;
        if (Node* t = DesafioBonus->child(0); t && t->label)
            t->label->color = shownDone_ ? eng::Color::white() : color::goldInk;
    }
}

void MenuExtras::JogarDesafio() {
    ProgressKeeper* k = keeper();
    GameController* g = gc();
    if (g) g->Tap();
    std::optional<Challenge> c = k ? k->challenge() : std::nullopt;
    if (!c || !g) return;
    k->playing = c;
    g->idNivel = c->level;
    if (menu) menu->idJogo = gameNumber(c->game);
    engine().load(sceneOf(c->game));
}

bool MenuExtras::back() {
    auto open = [](const Node* p) { return p && p->animator && p->animator->getBool(param::Open); };
    if (open(Apagar)) CancelarApagar();
    else if (open(SeuProgresso)) OpenProgress(false);
    else if (open(Ajustes)) OpenSettings(false);
    else return false;
    return true;
}

void buildMenuExtras(eng::Engine& engine, Node& root, Menu& menu) {
    (void)engine;
    Node& extrasNode = root.add("MenuExtras");
    extrasNode.size = {0, 0};
    MenuExtras& x = extrasNode.addBehaviour<MenuExtras>();
    x.menu = &menu;
    MenuExtras* m = &x;
    Node* screens = root.find("Screens");
    Node* main = screens ? screens->find("Main") : nullptr;
    if (!main) return;

    // The day's challenge, under the title.
    Node& card = rect(*main, "JogarDesafio", {0, -250}, {640, 118}, color::card, 34, {0.5f, 1.f});
    card.outline = eng::Effect{color::gold, {0, 0}, 5, true};
    card.shadow = eng::Effect{color::goldDark.withAlpha(0.9f), {0, -8}, 0, true};
    card.button = eng::Button{true, [m](Node&) { m->JogarDesafio(); }};
    x.Desafio = &card;
    Node& icon = rect(card, "Icone", {26, 0}, {84, 84}, color::gold, 42, {0.f, 0.5f});
    icon.image->raycast = false;
    icon.outline = eng::Effect{color::goldDark, {0, 0}, 5, true};
    label(icon, "Glifo", "★", 50, color::ink, {0, 2}, {84, 84}).label->bold = true;
    Node& title = label(card, "Titulo", "Desafio do dia", 32, color::ink, {132, 30}, {360, 42}, eng::Align::Left,
                        {0.f, 0.5f});
    title.label->bold = true;
    Node& game = label(card, "Jogo", "", 24, color::muted, {132, -4}, {370, 30}, eng::Align::Left, {0.f, 0.5f});
    game.label->fit = true;
    x.DesafioJogo = &game;
    Node& streak = label(card, "Sequencia", "", 24, color::purpleDark, {132, -36}, {370, 30}, eng::Align::Left,
                         {0.f, 0.5f});
    streak.label->bold = true;
    streak.label->fit = true;
    x.DesafioSequencia = &streak;
    Node& bonus = rect(card, "Bonus", {-24, 0}, {104, 60}, color::cream, 30, {1.f, 0.5f});
    bonus.image->raycast = false;
    bonus.outline = eng::Effect{color::gold, {0, 0}, 3, true};
    label(bonus, "Texto", "+50", 32, color::goldInk, {0, 0}, {104, 60}).label->bold = true;
    x.DesafioBonus = &bonus;

    buildCardProgress(x, *main);
    // The player's record and the settings, at the bottom of the game choice.
    button(*main, "OpenProgress(true)", "Seu progresso", {-162, 36}, {310, 88}, color::gold, color::ink,
           [m](Node&) { m->OpenProgress(true); }, 32, {0.5f, 0.f});
    button(*main, "OpenSettings(true)", "Ajustes", {162, 36}, {310, 88}, color::card, color::purpleDark,
           [m](Node&) { m->OpenSettings(true); }, 32, {0.5f, 0.f});
    buildRecordPanel(x, root);
    buildSettingsPanel(x, root);
}

}  // namespace games
