// Where the player stands: a line on each game's card (a tick on a finished game) and the
// "Seu progresso" panel with the player's record.
#include "engine/engine.hpp"
#include "games/common/panel.hpp"
#include "engine/text.hpp"
#include "games/common/format.hpp"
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
// The menu control of each game's card.
const char* cardOf(GameId g) {
    // These strings must match the menu scene's node names exactly, because buildCardProgress
    // passes them to find and skips a game whose card is not found.
    switch (g) {
    case GameId::Columns: return "SelectGame(0)";
    case GameId::Crossword: return "SelectGame(1)";
    case GameId::Quiz: return "SetPanel(2)";
    case GameId::Verse: return "SelectGame(3)";
    case GameId::WordSearch: return "CarregaCena(WordSearch)";
    }
    return "";
}

// The name is also the node name of the row built from it, and refreshRecord looks rows up by it.
// Renaming one here without changing it there leaves that row's value blank.
struct Row {
    const char* name;
    const char* caption;   // empty: a section heading
};
// The record panel's rows, top to bottom.
const Row kRows[] = {
    {"Quiz", ""},
    {"Rodadas", "Rodadas jogadas"},
    {"MelhorPremio", "Melhor prêmio"},
    {"Acertos", "Respostas certas"},
    {"Milhao", "1 MILHÃO conquistado"},
    {"Niveis", ""},
    {"NiveisCrossword", "Palavras Cruzadas"},
    {"NiveisWordSearch", "Caça-Palavras"},
    {"NiveisComplete", "Complete o Versículo"},
    {"NiveisTypeShift", "Letras em Colunas"},
    {"Geral", ""},
    {"Ajudas", "Ajudas usadas"},
    {"MoedasGanhas", "Moedas ganhas"},
    {"MelhorSequencia", "Melhor sequência"},
};
// Both the vertical step between rows and the panel's size come from this: 14 rows give a list of
// 756 and a panel 1006 high.
constexpr float kRowH = 54;

// Only exactly 1 takes the singular, so 0 reads "0 vezes".
std::string timesText(int n) { return n == 1 ? "1 vez" : std::to_string(n) + " vezes"; }
std::string daysText(int n) { return n == 1 ? "1 dia" : std::to_string(n) + " dias"; }
}  // namespace

// Creates each card's line empty and its tick hidden, then keeps pointers to them in the extras.
// refreshCards fills them in later, so this has to run first for anything to appear.
void buildCardProgress(MenuExtras& x, Node& main) {
    for (GameId g : kGames) {
        Node* card = main.find(cardOf(g));
        // A game without a card gets no line or tick here, and refreshCards passes over a null
        // line.
        if (!card) continue;
        Node& line = label(*card, "Progresso", "", 24, color::purple, {140, -40}, {400, 32}, eng::Align::Left,
                           {0.f, 0.5f});
        line.label->bold = true;
        line.label->fit = true;
        x.Progresso[g] = &line;
        Node& tick = rect(*card, "Concluido", {-22, 0}, {58, 58}, color::green, 29, {1.f, 0.5f});
        // The tick lies on top of the card, so it is kept out of hit testing and presses reach the
        // card.
        tick.image->raycast = false;
        tick.outline = eng::Effect{color::greenDark, {0, 0}, 3, true};
        label(tick, "Glifo", "✔", 34, eng::Color::white(), {0, 0}, {58, 58}).label->bold = true;
        tick.shown = false;
        x.Concluido[g] = &tick;
    }
}

// Recomputes every card from the keeper's record and setup, so it can be called again whenever
// progress changes. Without a keeper the cards stay as they were.
void MenuExtras::refreshCards() {
    ProgressKeeper* k = keeper();
    if (!k) return;
    Progress record = k->record();
    Stats stats = record.stats();
    for (GameId g : kGames) {
        Node* line = Progresso[g];
        if (!line) continue;
        const bool playable = k->setup().playable[g];
        const int count = k->setup().levelCounts[g];
        std::string text;
        bool done = false;
        if (!playable) {
            // A game that is not playable shows a blank line, and since done stays false its tick
            // is hidden too.
            text.clear();
        } else if (g == GameId::Quiz) {
            text = stats.quizRounds > 0 ? "Melhor prêmio: " + prizeText(stats.quizBest) : "Nenhuma rodada ainda";
            // One million won is enough to count the quiz as finished, as it has no levels to
            // complete.
            done = stats.quizMillion > 0;
        } else {
            // highestOpen counts from 0, hence the + 1: a result of 4 with 20 levels reads "Nível
            // 5 de 20".
            text = "Nível " + std::to_string(record.highestOpen(g, count) + 1) + " de " + std::to_string(count);
            done = record.gameFinished(g);
            // Replaces the level text just built, so a finished game reads "Concluído · 20 níveis"
            // instead of naming its last level.
            if (done) text = "Concluído · " + std::to_string(count) + " níveis";
        }
        line->setText(text);
        if (Node* tick = Concluido[g]) tick->shown = done;
    }
}

// Lays out the panel from kRows but leaves every value empty; refreshRecord writes them when the
// panel opens. The close button captures the extras by pointer, so they must outlive the panel.
void buildRecordPanel(MenuExtras& x, Node& root) {
    MenuExtras* m = &x;
    const float listH = float(std::size(kRows)) * kRowH;
    Node& panel = modal(root, "SeuProgresso", param::Open, {640, listH + 250});
    x.SeuProgresso = &panel;
    Node& c = card(panel);
    label(c, "Titulo", "Seu progresso", 46, color::ink, {0, -22}, {600, 64}, eng::Align::Center, {0.5f, 1.f})
        .label->bold = true;
    Node& rows = area(c, "Linhas", {0, -100}, {580, listH}, {0.5f, 1.f});
    x.Linhas = &rows;
    // Rows hang from the top edge and y goes negative downwards: 0, -54, -108 and so on.
    float y = 0;
    for (const Row& r : kRows) {
        const bool heading = std::string(r.caption).empty();
        Node& row = area(rows, r.name, {0, y}, {580, kRowH}, {0.5f, 1.f});
        if (heading) {
            // Any heading other than "Quiz" and "Niveis" falls through to "Geral", so a new
            // section in kRows needs its own case here.
            const char* title = std::string(r.name) == "Quiz" ? "Quiz Bíblico"
                                : std::string(r.name) == "Niveis" ? "Níveis concluídos" : "Geral";
            Node& h = label(row, "Nome", title, 30, color::purpleDark, {0, -4}, {580, kRowH}, eng::Align::Left,
                            {0.f, 0.5f});
            h.label->bold = true;
        } else {
            // The strip is 6 shorter than its row, which leaves a gap between neighbouring strips.
            Node& strip = rect(row, "Fundo", {0, 0}, {580, kRowH - 6}, color::lilac, 14);
            strip.image->raycast = false;
            label(row, "Nome", r.caption, 26, color::ink, {18, 0}, {360, kRowH}, eng::Align::Left, {0.f, 0.5f})
                .label->fit = true;
            Node& v = label(row, "Valor", "", 28, color::goldInk, {-18, 0}, {200, kRowH}, eng::Align::Right,
                            {1.f, 0.5f});
            v.label->bold = true;
            v.label->fit = true;
        }
        y -= kRowH;
    }
    button(c, "OpenProgress(false)", "Fechar", {0, 28}, {440, 92}, color::purple, eng::Color::white(),
           [m](Node&) { m->OpenProgress(false); }, 34, {0.5f, 0.f});
}

// The values are refreshed before the panel opens, so it never shows those of an earlier visit.
// Closing only changes the animator's parameter.
void MenuExtras::OpenProgress(bool open) {
    if (GameController* g = gc()) g->Tap();
    if (open) refreshRecord();
    if (SeuProgresso && SeuProgresso->animator) SeuProgresso->animator->setBool(param::Open, open);
}

void MenuExtras::refreshRecord() {
    ProgressKeeper* k = keeper();
    if (!k || !Linhas) return;
    Stats s = k->record().stats();
    // Finds the row first and then "Valor" inside it, since every value node shares that name. An
    // unknown row, or a heading, which has no "Valor", is silently ignored.
    auto set = [this](const char* row, const std::string& value) {
        if (Node* r = Linhas->find(row))
            if (Node* v = r->find("Valor")) v->setText(value);
    };
    set("Rodadas", eng::text::grouped(s.quizRounds));
    set("MelhorPremio", prizeText(s.quizBest));
    // The percentage is optional; when there is none the row shows a dash rather than a misleading
    // 0%.
    std::optional<int> pct = s.rightPercent();
    set("Acertos", pct ? std::to_string(*pct) + "%" : "—");
    set("Milhao", timesText(s.quizMillion));
    // Row names are put together as "Niveis" plus the scene name, so a scene called "Crossword"
    // fills "NiveisCrossword"; the two must stay in step with kRows. The quiz is left out because
    // it has no level row.
    for (GameId g : {GameId::Crossword, GameId::WordSearch, GameId::Verse, GameId::Columns})
        set((std::string("Niveis") + sceneOf(g)).c_str(), eng::text::grouped(s.levels[g]));
    set("Ajudas", eng::text::grouped(s.helps));
    set("MoedasGanhas", eng::text::grouped(s.coinsEarned));
    set("MelhorSequencia", daysText(s.bestStreak));
}

}  // namespace games
