// "Ajustes": music and sound effects apart, a place for the reading settings, and "Apagar
// progresso", which asks twice and then clears levels, coins, statistics and ranking (never the
// settings).
#include "engine/engine.hpp"
#include "games/common/panel.hpp"
#include "games/common/ui.hpp"
#include "games/menu/menu.hpp"
#include "games/menu/menu_extras.hpp"
#include "games/menu/menu_extras_build.hpp"
#include "games/quiz/ranking_quiz.hpp"
#include "games/state/game_controller.hpp"
#include "games/state/progress_keeper.hpp"

namespace games {

using eng::Node;
using namespace ui;
using namespace progress;

namespace {
// A settings row: its caption at the left, its switch at the right.
Node& switchRow(Node& parent, const std::string& name, const std::string& caption, float y,
                std::function<void(Node&)> onPress) {
    // The row takes the suffix "Linha" so that the plain name belongs to the button: "Musica" sits
    // inside "MusicaLinha".
    Node& row = area(parent, name + "Linha", {0, y}, {560, 96}, {0.5f, 1.f});
    label(row, "Nome", caption, 32, color::ink, {0, 0}, {300, 96}, eng::Align::Left, {0.f, 0.5f}).label->bold = true;
    // Returns the button, not the row, because showSwitch later repaints it. Its text starts empty
    // until refreshSound runs.
    return button(row, name, "", {0, 0}, {230, 84}, color::green, eng::Color::white(), std::move(onPress), 30,
                  {1.f, 0.5f});
}

// Sets wording and colour together so they cannot disagree. The caller supplies both texts because
// the Portuguese ending changes with the noun ("Ligada", "Ligados").
void showSwitch(Node* b, bool on, const char* onText, const char* offText) {
    if (!b) return;
    b->setText(on ? onText : offText);
    if (b->image) b->image->color = on ? color::green : color::plum;
}
}  // namespace

// Builds two modals, the settings and the erase question, and stores the nodes that the handlers
// change later. The lambdas hold a plain pointer to the extras, which must outlive both panels.
void buildSettingsPanel(MenuExtras& x, Node& root) {
    MenuExtras* m = &x;
    Node& panel = modal(root, "Ajustes", param::Open, {640, 580});
    x.Ajustes = &panel;
    Node& c = card(panel);
    label(c, "Titulo", "Ajustes", 48, color::ink, {0, -22}, {600, 66}, eng::Align::Center, {0.5f, 1.f})
        .label->bold = true;
    // Rows are 96 high and placed 106 apart (-110, then -216), leaving a gap of 10.
    x.Musica = &switchRow(c, "Musica", "Música", -110, [m](Node&) { m->ToggleMusic(); });
    x.Efeitos = &switchRow(c, "Efeitos", "Efeitos sonoros", -216, [m](Node&) { m->ToggleEffects(); });
    // The reading settings (larger text, less motion) take their rows here.
    Node& reading = area(c, "Acessibilidade", {0, -322}, {560, 0}, {0.5f, 1.f});
    (void)reading;
    button(c, "ApagarProgresso", "Apagar progresso", {0, 132}, {440, 92}, color::red, eng::Color::white(),
           [m](Node&) { m->ApagarProgresso(); }, 32, {0.5f, 0.f});
    button(c, "OpenSettings(false)", "Fechar", {0, 28}, {440, 92}, color::purple, eng::Color::white(),
           [m](Node&) { m->OpenSettings(false); }, 34, {0.5f, 0.f});

    Node& ask = modal(root, "Apagar", param::Open, {600, 560});
    x.Apagar = &ask;
    Node& ac = card(ask);
    Node& medal = rect(ac, "Medalha", {0, -30}, {110, 110}, color::red, 55, {0.5f, 1.f});
    medal.image->raycast = false;
    label(medal, "Glifo", "!", 70, eng::Color::white(), {0, 0}, {110, 110}).label->bold = true;
    label(ac, "Titulo", "Apagar progresso?", 40, color::ink, {0, -150}, {560, 56}, eng::Align::Center, {0.5f, 1.f})
        .label->bold = true;
    // Left empty because the wording depends on the step: ApagarProgresso writes the first
    // question and ConfirmarApagar the second.
    Node& text = label(ac, "Texto", "", 27, color::muted, {0, -210}, {520, 110}, eng::Align::Center, {0.5f, 1.f});
    text.label->wrap = true;
    x.ApagarTexto = &text;
    // This one button answers both questions; ConfirmarApagar tells the presses apart by
    // apagarPasso.
    x.ApagarSim = &button(ask, "ConfirmarApagar", "Apagar", {-130, -200}, {230, 92}, color::red, eng::Color::white(),
                          [m](Node&) { m->ConfirmarApagar(); }, 30);
    button(ask, "CancelarApagar", "Cancelar", {130, -200}, {230, 92}, color::green, eng::Color::white(),
           [m](Node&) { m->CancelarApagar(); }, 30);
}

void MenuExtras::OpenSettings(bool open) {
    if (GameController* g = gc()) g->Tap();
    // The switches are repainted from the record before the panel opens, as their captions are
    // built empty.
    if (open) refreshSound();
    if (Ajustes && Ajustes->animator) Ajustes->animator->setBool(param::Open, open);
}

void MenuExtras::refreshSound() {
    ProgressKeeper* k = keeper();
    if (!k) return;
    Progress record = k->record();
    // The record stores "off" flags, so each is negated to get the switch's "on" state.
    showSwitch(Musica, !record.musicOff(), "Ligada", "Desligada");
    showSwitch(Efeitos, !record.effectsOff(), "Ligados", "Desligados");
}

// Writes the flipped flag, applies it to the controller and repaints the switch from a freshly
// fetched record. Without both keeper and controller the press does nothing, not even the tap cue.
void MenuExtras::ToggleMusic() {
    ProgressKeeper* k = keeper();
    GameController* g = gc();
    if (!k || !g) return;
    Progress record = k->record();
    // setSound takes both flags, so the effects one is passed back unchanged. With music on,
    // musicOff() is false and true is written, turning it off.
    record.setSound(!record.musicOff(), record.effectsOff());
    ProgressKeeper::applySound(*g, record);
    g->Tap();
    refreshSound();
}

void MenuExtras::ToggleEffects() {
    ProgressKeeper* k = keeper();
    GameController* g = gc();
    if (!k || !g) return;
    Progress record = k->record();
    record.setSound(record.musicOff(), !record.effectsOff());
    ProgressKeeper::applySound(*g, record);
    g->Tap();   // heard when the effects have just come on
    refreshSound();
}

// Starts the question at step 1 and rewrites both texts each time, since an earlier attempt may
// have left the second question's wording behind.
void MenuExtras::ApagarProgresso() {
    if (GameController* g = gc()) g->Tap();
    apagarPasso = 1;
    if (ApagarTexto)
        ApagarTexto->setText("Os níveis abertos, as moedas, as estatísticas e o ranking serão apagados. "
                             "Os ajustes ficam.");
    if (ApagarSim) ApagarSim->setText("Apagar");
    if (Apagar && Apagar->animator) Apagar->animator->setBool(param::Open, true);
}

// Acts on apagarPasso: 1 moves to the second question, 2 erases, and anything else is ignored.
void MenuExtras::ConfirmarApagar() {
    GameController* g = gc();
    if (g) g->Tap();
    if (apagarPasso == 1) {
        // Asked again: the erase cannot be undone.
        apagarPasso = 2;
        if (ApagarTexto) ApagarTexto->setText("Tem certeza? Não dá para desfazer.");
        if (ApagarSim) ApagarSim->setText("Sim, apagar");
        return;
    }
    // After an erase or a cancel the step is 0, so a late press on a closing panel erases nothing.
    if (apagarPasso != 2) return;
    apagarPasso = 0;
    if (ProgressKeeper* k = keeper()) {
        // Erasing the record does not stand in for the keeper's current game and challenge, which
        // are dropped separately.
        k->record().erase();
        k->playing.reset();
        k->forgetChallenge();
    }
    // The ranking has its own holder and is reset apart from the record.
    if (menu && menu->rankingQuiz) menu->rankingQuiz->reset();
    if (g) {
        // The controller has its own coin and level fields, which are zeroed along with the
        // record.
        g->moedas = 0;
        g->idNivel = 0;
    }
    if (Apagar && Apagar->animator) Apagar->animator->setBool(param::Open, false);
    // Comes after all the resets so that what is repainted reflects the cleared state.
    refresh();
    if (menu && menu->info) showToast(*menu->info, "Progresso apagado");
}

// Going back to step 0 disarms the confirm button, even when the second question was already
// showing.
void MenuExtras::CancelarApagar() {
    if (GameController* g = gc()) g->Tap();
    apagarPasso = 0;
    if (Apagar && Apagar->animator) Apagar->animator->setBool(param::Open, false);
}

}  // namespace games
