/*
 * Builds a game's how-to-play guide, a panel with a picture drawn from shapes and a few lines of
 * text, and decides when it opens. howToPlay() puts everything together once: the behaviour, the
 * panel, the drawing and text chosen by game, the two buttons and the back key's way out. From
 * then on the open state lives only in the panel animator's param::Open, which start(), Open(),
 * Close() and isOpen() all go through. start() may open the guide unasked, depending on the
 * progress keeper's record; the buttons open and close it at will.
 */
#include "how_to_play.hpp"
#include "games/common/panel.hpp"

#include "engine/engine.hpp"
#include "games/common/game_scene.hpp"
#include "games/common/ui.hpp"
#include "games/state/progress_keeper.hpp"

namespace games {

using eng::Node;
using eng::Vec2;
using namespace ui;

namespace {
const eng::Color kSkin = eng::Color::hex(0xF2C7A5);
const eng::Color kSkinEdge = eng::Color::hex(0xB9805A);

// Corner radius and letter size follow `side`, so a tile keeps its look at any size: 84 gives a
// radius of about 18 and a letter of about 46. Raycast is off because the tile is only a picture
// of a control.
Node& tile(Node& parent, const std::string& letter, Vec2 pos, float side, eng::Color fill, eng::Color ink) {
    Node& t = rect(parent, "Letra" + letter, pos, {side, side}, fill, side * 0.22f);
    t.image->raycast = false;
    t.shadow = eng::Effect{color::shadow, {0, -4}, 0, true};
    label(t, "L", letter, side * 0.55f, ink, {0, 0}, {side, side}).label->bold = true;
    return t;
}

// A fingertip pressing at `tip`: a rounded finger with its nail, drawn from shapes.
void finger(Node& parent, Vec2 tip) {
    // The finger's centre lies 62 below the tip and its half height is 48, so its top edge stops
    // 14 short of the tip and leaves most of the touch mark uncovered.
    Node& f = rect(parent, "Dedo", {tip.x + 12, tip.y - 62}, {40, 96}, kSkin, 20);
    f.image->raycast = false;
    f.outline = eng::Effect{kSkinEdge, {0, 0}, 3, true};
    rect(f, "Unha", {0, 26}, {24, 26}, eng::Color::hex(0xFBE3D3), 10).image->raycast = false;
    Node& touch = rect(parent, "Toque", tip, {30, 30}, eng::Color::hex(0xFFFFFF, 0.55f), 15);
    touch.image->raycast = false;
}

// A trail of dots from `a` to `b`: where the finger went.
void trail(Node& parent, Vec2 a, Vec2 b, eng::Color c) {
    // Both ends are included, which makes seven dots; from -100 to 100 they stand about 33 apart.
    for (int i = 0; i <= 6; ++i)
        rect(parent, "Rastro", eng::lerp(a, b, float(i) / 6.f), {12, 12}, c, 6).image->raycast = false;
}

void drawWordSearch(Node& ex) {
    const char* letters[] = {"A", "L", "U", "Z", "S"};
    for (int i = 0; i < 5; ++i) {
        // Tiles 1 to 3 spell "LUZ" and sit at x -100, 0 and 100. The trail and the finger below
        // use the same end points, so the three must be moved together.
        const bool word = i >= 1 && i <= 3;
        tile(ex, letters[i], {-200.f + i * 100.f, 20}, 84, word ? color::highlight : color::lilac,
             word ? eng::Color::white() : color::ink);
    }
    trail(ex, {-100, -40}, {100, -40}, color::highlight);
    finger(ex, {100, -40});
}

void drawColumns(Node& ex) {
    // The first index is the column and the second the row from the top, so row 1 falls on the
    // band at y 0, and cols[2][2], the "L", is the box the finger presses at (110, -80).
    const char* cols[3][3] = {{"B", "P", "M"}, {"O", "A", "E"}, {"R", "Z", "L"}};
    Node& band = rect(ex, "Centro", {0, 0}, {340, 78}, color::gold.withAlpha(0.35f), 20);
    band.image->raycast = false;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            tile(ex, cols[c][r], {-110.f + c * 110.f, 80.f - r * 80.f}, 68, r == 1 ? color::card : color::lilac,
                 r == 1 ? color::ink : color::muted);
    // The right column turns: arrows beside it, the finger on its lowest box.
    label(ex, "Cima", "▲", 40, color::gold, {210, 50}, {60, 60}).label->bold = true;
    label(ex, "Baixo", "▼", 40, color::gold, {210, -50}, {60, 60}).label->bold = true;
    finger(ex, {110, -80});
}

void drawCrossword(Node& ex) {
    const char* word[] = {"P", "A", "Z"};
    // Only the first cell is filled, and the finger is on key 1, the "A" at x -100: the picture
    // shows the word's second letter about to be typed.
    for (int i = 0; i < 3; ++i)
        tile(ex, i == 0 ? word[i] : "", {-90.f + i * 90.f, 70}, 80, i == 0 ? color::green : color::card,
             eng::Color::white());
    const char* keys[] = {"M", "A", "R", "Z", "E"};
    for (int i = 0; i < 5; ++i) tile(ex, keys[i], {-200.f + i * 100.f, -60}, 78, color::purple, eng::Color::white());
    finger(ex, {-100, -70});
}

void drawVerse(Node& ex) {
    Node& verse = label(ex, "Verso", "DEUS É ____", 40, eng::Color::white(), {0, 70}, {520, 70});
    verse.label->bold = true;
    const char* keys[] = {"A", "M", "O", "R", "X"};
    for (int i = 0; i < 5; ++i) tile(ex, keys[i], {-200.f + i * 100.f, -50}, 78, color::purple, eng::Color::white());
    finger(ex, {-200, -60});
}

void drawQuiz(Node& ex) {
    const char* letters[] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; ++i) {
        // Bar 2, answer C, is the green one; it lies at y 90 - 120 = -30, which is the height the
        // finger presses at.
        Node& bar = rect(ex, std::string("Resposta") + letters[i], {-50, 90.f - i * 60.f}, {380, 50},
                         i == 2 ? color::green : color::lilac, 25);
        bar.image->raycast = false;
        label(bar, "L", letters[i], 28, i == 2 ? eng::Color::white() : color::ink, {-160, 0}, {40, 50}).label->bold = true;
    }
    Node& clock = rect(ex, "Relogio", {200, 40}, {100, 100}, color::card, 50);
    clock.image->raycast = false;
    clock.outline = eng::Effect{color::gold, {0, 0}, 7, true};
    label(clock, "T", "45", 42, color::ink, {0, 0}, {100, 100}).label->bold = true;
    finger(ex, {30, -30});
}
}  // namespace

std::vector<std::string> guideLines(GameId game) {
    switch (game) {
    case GameId::Quiz:
        // The no-break space keeps "1" and "MILHÃO" together when the text wraps.
        return {"Responda 15 perguntas e suba até 1\u00A0MILHÃO.", "Cada pergunta tem 45 segundos.",
                "Pule, elimine duas respostas ou pare e leve o prêmio."};
    case GameId::Crossword:
        return {"Leia a dica e digite a palavra no teclado.", "Cada nível completo vale moedas.",
                "Sem ideia? A ajuda tira as letras que sobram."};
    case GameId::WordSearch:
        return {"Falta uma palavra no versículo.", "Arraste o dedo pelas letras para encontrá-la."};
    case GameId::Verse:
        return {"Falta uma palavra no versículo.", "Toque nas letras para escrevê-la.",
                "As ajudas custam moedas."};
    case GameId::Columns:
        return {"Gire cada coluna para cima ou para baixo.", "Forme a palavra na linha do meio.",
                "Uma dica marca uma letra certa."};
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new game lacks its lines.
    return {};
}

void HowToPlay::start() {
    ProgressKeeper* keeper = engine().find<ProgressKeeper>();
    // Each of these early returns leaves the guide unmarked, so a later start can still show it.
    if (!keeper || !keeper->firstRun() || !engine().prefs().loaded()) return;
    if (keeper->record().guideSeen(game)) return;
    if (panel && panel->animator) panel->animator->setBool(param::Open, true);
    // Marked on opening, not on closing, so leaving the scene with the guide still open counts as
    // having seen it.
    keeper->record().markGuideSeen(game);
}

// Plays the Tap cue because a press led here; start() sets the parameter directly and so opens the
// guide without the cue.
void HowToPlay::Open() {
    if (scene) scene->gc().Tap();
    if (panel && panel->animator) panel->animator->setBool(param::Open, true);
}

void HowToPlay::Close() {
    if (scene) scene->gc().Tap();
    if (panel && panel->animator) panel->animator->setBool(param::Open, false);
}

bool HowToPlay::isOpen() const { return panel && panel->animator && panel->animator->getBool(param::Open); }

// Asks the one guide that find() returns; a scene without a guide counts as closed.
bool guideOpen(const eng::Engine& engine) {
    const HowToPlay* h = engine.find<HowToPlay>();
    return h && h->isOpen();
}

HowToPlay& howToPlay(Node& root, GameScene& scene, GameId game, Node& bar, Vec2 pos, Vec2 anchor) {
    Node& holder = root.add("ComoJogarGuia");
    holder.size = {0, 0};
    HowToPlay& h = holder.addBehaviour<HowToPlay>();
    // start() reads `game` and `panel`, so both must be set before it runs.
    h.game = game;
    h.scene = &scene;
    // The buttons and the back way keep this plain pointer, so the behaviour must live as long as
    // they can be pressed.
    HowToPlay* hp = &h;

    const std::vector<std::string> lines = guideLines(game);
    Node& panel = modal(root, "ComoJogar", param::Open, {640, 720});
    h.panel = &panel;
    Node& c = card(panel);
    label(c, "Titulo", "Como jogar", 46, color::ink, {0, -24}, {600, 62}, eng::Align::Center, {0.5f, 1.f})
        .label->bold = true;
    // Offsets run down from the card's top: the picture starts at 100 and is 270 tall, so it ends
    // at 370, and the text begins at 392. A taller picture needs the text moved too.
    Node& ex = rect(c, "Exemplo", {0, -100}, {560, 270}, color::bg2, 30, {0.5f, 1.f});
    ex.image->raycast = false;
    Node& drawing = area(ex, "Desenho", {0, 0}, {560, 270});
    switch (game) {
    case GameId::Quiz: drawQuiz(drawing); break;
    case GameId::Crossword: drawCrossword(drawing); break;
    case GameId::WordSearch: drawWordSearch(drawing); break;
    case GameId::Verse: drawVerse(drawing); break;
    case GameId::Columns: drawColumns(drawing); break;
    }
    std::string text;
    // The line break goes before every line but the first, so two lines become "• a\n• b" with no
    // blank line at either end.
    for (const std::string& l : lines) text += (text.empty() ? "• " : "\n• ") + l;
    Node& t = label(c, "Texto", text, 28, color::ink, {0, -392}, {560, 190}, eng::Align::Left, {0.5f, 1.f});
    t.label->wrap = true;
    t.label->valign = eng::VAlign::Top;
    button(c, "ComoJogar(false)", "Entendi", {0, 30}, {420, 96}, color::green, eng::Color::white(),
           [hp](Node&) { hp->Close(); }, 38, {0.5f, 0.f});
    // The "?" alone says little when read aloud, so the button carries a spoken name.
    button(bar, "ComoJogar(true)", "?", pos, {kTopButton, kTopButton}, color::card, color::purpleDark,
           [hp](Node&) { hp->Open(); }, 46, anchor)
        .access = eng::Accessible{.name = "Como jogar"};
    // An explicit action is needed because the card's button is not named "Voltar", the control
    // backWay() would otherwise look for. Ways registered after this one take the back key before
    // the guide does.
    scene.backWay(&panel, param::Open, [hp] { hp->Close(); });
    return h;
}

}  // namespace games
