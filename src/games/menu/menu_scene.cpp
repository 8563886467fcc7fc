// The menu scene's layout: the top bar, the three screens (game choice, level list, quiz name), the
// information, ranking and exit panels, the level button template and the toast.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/elastic_scroll.hpp"
#include "games/common/panel.hpp"
#include "engine/engine.hpp"
#include "engine/text.hpp"
#include "games/common/ui.hpp"
#include "games/menu/comfort.hpp"
#include "games/menu/menu.hpp"
#include "games/menu/menu_extras.hpp"
#include "games/quiz/ranking_quiz.hpp"

namespace games {

using eng::Node;
using eng::Vec2;
using namespace ui;

namespace {

// Under the name field: how many of its characters are used ("5/20"), so the limit shows as the
// name fills, in red once it is reached.
class NameLimit : public eng::BehaviourOf<NameLimit> {
public:
    // The name field being counted; buildMenuScene sets it after adding the behaviour, and until
    // then lateUpdate does nothing.
    Node* field = nullptr;
    eng::Color ink, full;
    void lateUpdate(float) override {
        if (!field || !field->input || !node().label) return;
        // The text is counted in code points, not UTF-8 bytes: a precomposed "ã" counts as one
        // though it takes two bytes. With a limit of 20, twenty such letters give "20/20 ·
        // máximo".
        const std::size_t used = eng::text::toU32(field->input->text).size(), max = field->input->maxLength;
        std::string t = std::to_string(used) + "/" + std::to_string(max) + (used >= max ? " · máximo" : "");
        // The label is written only when the count has changed, not on each frame.
        if (node().text() != t) node().setText(t);
        node().label->color = used >= max ? full : ink;
    }
};

// One game card of the choice screen. The binding does double duty: it names the card's node and
// picks its press action, so its exact spelling matters.
struct CardInfo {
    const char* binding;
    const char* title;
    const char* subtitle;
    const char* glyph;
    eng::Color color, dark;
    GameId game;
};

// A small padlock drawn from shapes.
void lockMarker(Node& parent) {
    Node& lock = parent.add("Lock");
    lock.size = {60, 70};
    // The shackle is a clear shape whose outline alone shows, which makes a ring. It spans y -6 to
    // 38 and the body -33 to 9, so the two overlap by 15 and look joined.
    Node& shackle = rect(lock, "Arco", {0, 16}, {38, 44}, eng::Color::clear(), 19);
    shackle.image->raycast = false;
    shackle.outline = eng::Effect{color::gold, {0, 0}, 7, true};
    Node& body = rect(lock, "Corpo", {0, -12}, {56, 42}, color::gold, 10);
    body.image->raycast = false;
    rect(body, "Furo", {0, 0}, {10, 18}, color::goldDark, 5).image->raycast = false;
}

// A thick straight stroke from `from` to `to` (anchored positions in the parent), drawn as a chain
// of overlapping discs: the way to draw a slanted line with upright shapes.
void stroke(Node& parent, const std::string& name, Vec2 from, Vec2 to, float width, eng::Color c) {
    Node& line = parent.add(name);
    // The holder stretches over its parent, so `from` and `to` keep their meaning as positions in
    // the parent.
    line.stretch = true;
    Vec2 d = to - from;
    float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Discs lie about 0.3 of their width apart, close enough to look like one line. From {12, -12}
    // to {30, -30} at width 15 the length is 25.5, and 25.5 / 4.5 gives 5 steps. The minimum of 1
    // keeps the division below valid when both ends coincide.
    int steps = std::max(1, int(length / (width * 0.3f)));
    // The loop includes the last step, so a disc sits on each end: 5 steps draw 6 discs.
    for (int i = 0; i <= steps; ++i) {
        Vec2 p = lerp(from, to, float(i) / float(steps));
        rect(line, "Ponto", p, {width, width}, c, width / 2).image->raycast = false;
    }
}

// A four-pointed sparkle of two crossed bars.
void sparkle(Node& parent, const std::string& name, Vec2 pos, float size, eng::Color c, eng::Vec2 anchor) {
    Node& s = parent.add(name);
    s.anchor = anchor;
    s.pos = pos;
    s.size = {size, size};
    // A radius of 0.11 is half the bar's 0.22 thickness, so the bar ends are fully rounded. The
    // centre piece, 0.42 wide with radius 0.21, comes out as a disc by the same rule.
    rect(s, "V", {0, 0}, {size * 0.22f, size}, c, size * 0.11f).image->raycast = false;
    rect(s, "H", {0, 0}, {size, size * 0.22f}, c, size * 0.11f).image->raycast = false;
    rect(s, "Centro", {0, 0}, {size * 0.42f, size * 0.42f}, c, size * 0.21f).image->raycast = false;
}

}  // namespace

// Builds the whole node tree in one pass and stores in Menu the nodes it drives later. Menu
// reaches several children by index or by name, so the order and names used here are part of its
// contract.
void buildMenuScene(eng::Engine& engine, Node& root, const MenuSetup& setup) {
    background(root);
    auto& menuNode = root.add("Menu");
    menuNode.size = {0, 0};
    Menu& menu = menuNode.addBehaviour<Menu>();
    root.add("RankingQuiz").addBehaviour<quiz::RankingQuiz>();
    // Level counts come from the setup. prepareLevels reads them for the list's length and for the
    // total in the counter.
    menu.qtdNiveis = setup.qtdNiveis;
    // The index is the game number passed to SelectGame, which takes the list title from here: 0,
    // 1 and 3 are used by cards. The quiz has no level list, but its entry must stay so that 3
    // still finds "Complete o Versículo".
    menu.jogos = {"Letras em Colunas", "Palavras Cruzadas", "Quiz Bíblico", "Complete o Versículo"};
    // The press handlers copy this pointer, as they run long after this function has returned.
    Menu* m = &menu;

    // --- screens ---
    Node& screens = root.add("Screens");
    screens.stretch = true;
    menu.Screens = &screens;

    // 0: the game choice.
    Node& main = screens.add("Main");
    main.stretch = true;
    Node& titulo = label(main, "Titulo", "Jogos Bíblicos", 62, eng::Color::white(), {0, -128}, {680, 84},
                         eng::Align::Center, {0.5f, 1.f});
    titulo.label->bold = true;
    titulo.outline = eng::Effect{color::purpleDark, {0, 0}, 5, true};
    titulo.shadow = eng::Effect{color::titleShadow, {0, -6}, 0, true};
    label(main, "Escolha", "Escolha um jogo", 28, color::gold, {0, -376}, {680, 38}, eng::Align::Center, {0.5f, 1.f});
    // The order here is the order on screen, from top to bottom; it has no tie to the game
    // numbers, which sit in the bindings.
    const CardInfo cards[] = {
        {"SetPanel(2)", "Quiz Bíblico", "15 perguntas até 1 MILHÃO", "?", color::gold, color::goldDark, GameId::Quiz},
        {"SelectGame(1)", "Palavras Cruzadas", "Descubra as palavras pelas dicas", "✚", color::blue, color::blueDark, GameId::Crossword},
        {"CarregaCena(WordSearch)", "Caça-Palavras", "Encontre a palavra do versículo", "", color::green,
         color::greenDark, GameId::WordSearch},
        {"SelectGame(3)", "Complete o Versículo", "A palavra que falta", "❝", color::highlight, eng::Color::hex(0xA8123A), GameId::Verse},
        {"SelectGame(0)", "Letras em Colunas", "Gire as colunas e forme a palavra", "≡", color::purple,
         color::purpleDark, GameId::Columns},
    };
    // Under the title, the day's challenge (buildMenuExtras); then the cards, and at the bottom
    // the player's record and the settings.
    float y = -420;
    for (const CardInfo& c : cards) {
        std::string binding = c.binding;
        std::function<void(Node&)> action;
        // The binding is matched as plain text, and whatever matches none of the four falls
        // through to the word search. A new card therefore needs a branch of its own.
        if (binding == "SetPanel(2)") action = [m](Node&) { m->SetPanel(2); };
        else if (binding == "SelectGame(0)") action = [m](Node&) { m->SelectGame(0); };
        else if (binding == "SelectGame(1)") action = [m](Node&) { m->SelectGame(1); };
        else if (binding == "SelectGame(3)") action = [m](Node&) { m->SelectGame(3); };
        else action = [m](Node&) { m->CarregaCena("WordSearch"); };
        bool playable = setup.playable[c.game];
        // An unplayable game keeps its card, greyed and with its button disabled. The reason goes
        // to the log under a key holding the binding, so two unplayable games each get an entry.
        if (!playable)
            engine.log().once("menu-unavailable-" + binding, std::string("menu: ") + c.title + " shows Indisponível: " +
                                                                 setup.unavailable[c.game]);
        Node& card = rect(main, binding, {0, y}, {640, 124}, playable ? color::card : eng::Color::hex(0x6B6394), 34,
                          {0.5f, 1.f});
        card.shadow = eng::Effect{c.dark.withAlpha(0.9f), {0, -9}, 0, true};
        card.button = eng::Button{playable, action};
        Node& icon = rect(card, "Icone", {26, 0}, {92, 92}, c.color, 46, {0.f, 0.5f});
        icon.image->raycast = false;
        icon.outline = eng::Effect{c.dark, {0, 0}, 5, true};
        label(icon, "Glifo", c.glyph, 54, glyphOn(c.color), {0, 0}, {92, 92}).label->bold = true;
        // An empty glyph is the sign to draw an icon instead; among these cards only the word
        // search has one.
        if (std::string(c.glyph).empty()) {
            // The word search: a magnifying glass drawn from shapes.
            stroke(icon, "Cabo", {12, -12}, {30, -30}, 15, eng::Color::white());
            Node& lens = rect(icon, "Lente", {-8, 8}, {50, 50}, eng::Color::hex(0xFFFFFF, 0.25f), 25);
            lens.image->raycast = false;
            lens.outline = eng::Effect{eng::Color::white(), {0, 0}, 8, true};
        }
        Node& t = label(card, "Titulo", c.title, 35, color::ink, {140, 30}, {416, 46}, eng::Align::Left, {0.f, 0.5f});
        t.label->bold = true;
        t.label->wrap = false;
        t.label->fit = true;
        label(card, "Sub", playable ? c.subtitle : "Indisponível", 24, color::muted, {140, -6}, {470, 32},
                        eng::Align::Left, {0.f, 0.5f});
        // Cards are 124 high, so a step of 136 leaves a gap of 12. The five start at -420, -556,
        // -692, -828 and -964.
        y -= 136;
    }
    sparkle(main, "Estrela", {-300, -178}, 30, color::gold, {0.5f, 1.f});
    sparkle(main, "Estrela", {292, -232}, 22, color::frost, {0.5f, 1.f});
    sparkle(main, "Estrela", {-262, -250}, 14, eng::Color::hex(0xFFFFFF, 0.6f), {0.5f, 1.f});
    sparkle(main, "Estrela", {318, -160}, 14, color::gold.withAlpha(0.8f), {0.5f, 1.f});

    // 1: the level list.
    Node& levels = screens.add("Levels");
    levels.stretch = true;
    // The list's title is the game chosen (Menu::SelectGame), so it says which game once the
    // toast has gone.
    Node& levelsTitle = label(levels, "Titulo", "Escolha o nível", 54, eng::Color::white(), {0, -196}, {680, 80},
                              eng::Align::Center, {0.5f, 1.f});
    levelsTitle.label->bold = true;
    levelsTitle.outline = eng::Effect{color::purpleDark, {0, 0}, 4, true};
    levelsTitle.shadow = eng::Effect{color::titleShadow, {0, -5}, 0, true};
    menu.levelsTitle = &levelsTitle;
    Node& counter = rect(levels, "Contador", {0, -279}, {240, 64}, color::pill, 32, {0.5f, 1.f});
    counter.image->raycast = false;
    // The text is a placeholder: prepareLevels writes the last open level and the total, such as
    // "5/240" when lastLevel is 4.
    Node& nivelAtual = label(counter, "NivelAtual", "1/1", 34, color::gold, {0, 0}, {240, 64});
    nivelAtual.label->bold = true;
    menu.NivelAtual = &nivelAtual;
    // The height of 790 is what placeGrid and showRowsInView read as the view's size, to work out
    // where scrolling ends and which rows need buttons. showRowsInView also has 790 as its
    // fallback.
    Node& scroll = area(levels, "Scroll", {0, -360}, {640, 790}, {0.5f, 1.f});
    // Clipping hides the parts of rows outside the frame, including the spare rows that
    // showRowsInView makes above and below the view.
    scroll.clip = true;
    scroll.image = eng::Image{color::shade, 30, true, true};
    Node& grid = area(scroll, "grid", {0, 0}, {605, 155}, {0.5f, 1.f});
    // These numbers must agree with the constants in menu.cpp: a 140 cell plus 15 spacing is
    // kRowStep (155), 4 is kColumns and 18 is kListPadding. Four cells and three gaps also make
    // the grid's width, 4 * 140 + 3 * 15 = 605.
    grid.grid = eng::GridLayout{{140, 140}, {15, 15}, 4, {0, 18}, true};
    scroll.scroll = eng::ScrollView{};
    scroll.scroll->content = &grid;
    scroll.scroll->vertical = true;
    scroll.scroll->horizontal = false;
    // The list's ends are set with its levels (Menu::placeGrid); past them it springs back.
    scroll.scroll->clamp = false;
    // Both ends start at zero as no game is chosen yet. For 240 levels placeGrid finds 60 rows, a
    // content height of 36 + 8400 + 885 = 9321, and so an end at 8531, unless the start position
    // lies further down.
    scroll.scroll->minPos = {0, 0};
    scroll.scroll->maxPos = {0, 0};
    scroll.addBehaviour<eng::ElasticScroll>();
    // The grid must hold level buttons only: showRowsInView removes all its children whenever the
    // rows to be made change.
    menu.grid = &grid;
    // Going back through SetPanel(0) also sets lastLevel to 0, which keeps one game's progress out
    // of the next game's list.
    button(levels, "SetPanel(0)", "Voltar", {0, 22}, {360, 96}, color::gold, color::ink,
           [m](Node&) { m->SetPanel(0); }, 36, {0.5f, 0.f});

    // 2: the quiz player's name.
    Node& nomePanel = screens.add("NomePanel");
    nomePanel.stretch = true;
    Node& nameCard = rect(nomePanel, "Cartao", {0, 40}, {640, 520}, color::card, 40);
    nameCard.shadow = eng::Effect{color::shadow, {0, -12}, 0, true};
    label(nameCard, "Titulo", "Quiz Bíblico", 52, color::ink, {0, -25}, {600, 70}, eng::Align::Center, {0.5f, 1.f})
        .label->bold = true;
    label(nameCard, "Pergunta", "Qual é o seu nome?", 32, color::muted, {0, -105}, {600, 50}, eng::Align::Center,
          {0.5f, 1.f});
    Node& field = rect(nameCard, "nome", {0, 10}, {540, 96}, color::lilac, 24);
    field.outline = eng::Effect{color::purple, {0, 0}, 4, true};
    // The length limit given here is the one NameLimit reads back for its counter, so the two
    // can't disagree.
    field.input = eng::InputField{"", "Digite seu nome", quiz::kNameLength, false};
    menu.nome = &field;
    // The label starts empty; NameLimit fills it from its first lateUpdate on.
    Node& limit = label(nameCard, "NomeLimite", "", 24, color::muted, {0, -62}, {540, 34}, eng::Align::Right);
    NameLimit& limitLook = limit.addBehaviour<NameLimit>();
    limitLook.field = &field;
    limitLook.ink = color::muted;
    limitLook.full = color::redDark;
    field.access = eng::Accessible{.name = "Seu nome"};
    button(nameCard, "JogarQuiz", "Jogar", {0, 28}, {400, 104}, color::green, eng::Color::white(),
           [m](Node&) { m->JogarQuiz(); }, 42, {0.5f, 0.f});
    // Opened from here, the ranking finds the ShowBible panel closed and remembers that, so
    // closing it leads back to this name screen.
    button(nomePanel, "OpenRanking(true)", "Ranking Top 5", {0, -300}, {400, 90}, color::gold, color::ink,
           [m](Node&) { m->OpenRanking(true); }, 34);
    button(nomePanel, "SetPanel(0)", "Voltar", {0, 22}, {360, 96}, color::plum, eng::Color::white(),
           [m](Node&) { m->SetPanel(0); }, 36, {0.5f, 0.f});

    // This integer is the current screen: 0 the game choice, 1 the level list, 2 the name.
    // SetPanel writes it, Back tests it for 0 and the Enter key works only at 2, so the screens
    // must keep these numbers.
    screens.addAnimator().define(param::idScreen, eng::Animator::Kind::Int, 0);
    screens.animator->setLook(std::make_unique<eng::ScreensLook>(param::idScreen));

    // --- top bar ---
    Node& top = area(root, "TopBar", {0, 0}, {720, 124}, {0.5f, 1.f});
    // Menu::update writes the coin total into the node returned here, and only when the grouped
    // text differs from the last one shown.
    menu.moedasTxt = &coinBadge(top, "moedasTxt", {24, -28}, {0.f, 1.f});
    // The distance from one top button to the next: its width plus a gap of 16. The buttons sit at
    // -24, -24 - step and -24 - 2 * step from the right edge.
    const float step = kTopButton + 16;
    Node& mute = button(top, "Mutar", "♪", {-24, -16}, {kTopButton, kTopButton}, color::card, color::purpleDark,
                        [m](Node&) { m->Mutar(); }, 46, {1.f, 1.f});
    // The sound-off marker: a red slash across the note, edged in white.
    Node& offMark = mute.add("off");
    offMark.stretch = true;
    // Hidden only until Menu::update runs, which copies the muted state into it on each frame
    // while a game controller exists.
    offMark.shown = false;
    // Both strokes follow the same path. The white one is 13 wide and the red one 7, which leaves
    // an edge of 3 on either side; the white must come first or it would cover the red.
    stroke(offMark, "Borda", {-24, 24}, {24, -24}, 13, eng::Color::white());
    stroke(offMark, "Traco", {-24, 24}, {24, -24}, 7, color::red);
    menu.off = &offMark;
    // The spoken state is read from the slash itself, found by its name "off", so it agrees with
    // what is drawn. Renaming that node would make this say "Som ligado" at all times.
    mute.access = eng::Accessible{.describe = [](const Node& n) {
        const Node* off = n.find("off");
        return off && off->shown ? std::string("Som desligado") : std::string("Som ligado");
    }};
    button(top, "OpenShow(true)", "i", {-24 - step, -16}, {kTopButton, kTopButton}, color::card,
                           color::purpleDark,
                           [m](Node&) { m->OpenShow(true); }, 46, {1.f, 1.f})
        .access = eng::Accessible{.name = "Sobre o jogo e ajustes"};
    button(top, "Exit(true)", "✕", {-24 - 2 * step, -16}, {kTopButton, kTopButton}, color::card,
                           color::redDark,
                           [m](Node&) { m->Exit(true); }, 40, {1.f, 1.f})
        .access = eng::Accessible{.name = "Sair do jogo"};

    // --- templates ---
    Node& templates = root.add("Templates");
    // The templates' parent stays hidden, so the model button is never seen; showRowsInView copies
    // it into the grid and shows the copies.
    templates.shown = false;
    Node& box = rect(templates, "box", {0, 0}, {140, 140}, color::card, 30);
    box.shadow = eng::Effect{color::purpleDark.withAlpha(0.8f), {0, -8}, 0, true};
    // The handler gets the copy that was pressed, not the template. Jogar reads the level from
    // that node's name: "4" sets idNivel to 4, the level shown as 5.
    box.button = eng::Button{true, [m](Node& self) { m->Jogar(self); }};
    // showLevel finds the box's children by position: 0 the number, 1 the underline, 2 the
    // padlock, 3 the tick. Adding a child before or between them would make it change the wrong
    // nodes.
    Node& number = label(box, "Numero", "1", 54, color::ink, {0, 0}, {140, 140});
    number.label->bold = true;
    Node& star = rect(box, "Brilho", {0, -48}, {50, 8}, color::gold, 4);
    star.image->raycast = false;
    lockMarker(box);
    // A level already won carries a tick in its corner.
    Node& done = rect(box, "Feito", {-6, -6}, {44, 44}, color::green, 22, {1.f, 1.f});
    done.image->raycast = false;
    done.outline = eng::Effect{eng::Color::white(), {0, 0}, 3, true};
    done.shown = false;
    label(done, "Marca", "✔", 26, eng::Color::white(), {0, 0}, {44, 44}).label->bold = true;
    // "Nível 3, aberto": its name is its index.
    box.access = eng::Accessible{.describe = [](const Node& n) {
        return "Nível " + std::to_string(std::atoi(n.name.c_str()) + 1) +
               (n.button && n.button->enabled ? ", aberto" : ", bloqueado");
    }};
    menu.box = &box;

    // --- panels ---
    // Below the menu's notice place, which lies under the top bar.
    Node& show = modal(root, "ShowBible", param::Open, {640, 900});
    menu.ShowBible = &show;
    Node& sc = card(show);
    label(sc, "Titulo", "Sobre o jogo", 48, color::ink, {0, -15}, {600, 70}, eng::Align::Center, {0.5f, 1.f})
        .label->bold = true;
    Node& about = label(sc, "Texto",
                        "Cinco jogos para aprender e se divertir com a Bíblia: quiz, palavras cruzadas, "
                        "caça-palavras, complete o versículo e letras em colunas.\n\n"
                        "Os versículos são da Bíblia Livre (BLIVRE), © Diego Santos, Mario Sérgio e Marco Teles "
                        "— CC BY 4.0 (creativecommons.org/licenses/by/4.0).\n\n"
                        "Fonte: DejaVu Sans (licença livre Bitstream Vera / DejaVu).",
                        24, color::ink, {0, -95}, {560, 350}, eng::Align::Left, {0.5f, 1.f});
    about.label->valign = eng::VAlign::Top;
    // The controls keep the margin an end panel's have from the card's edge.
    button(sc, "OpenRanking(true)", "Ranking do Quiz", {0, 150}, {440, 92}, color::gold, color::ink,
           [m](Node&) { m->OpenRanking(true); }, 34, {0.5f, 0.f});
    button(sc, "OpenShow(false)", "Fechar", {0, 40}, {440, 92}, color::purple, eng::Color::white(),
           [m](Node&) { m->OpenShow(false); }, 34, {0.5f, 0.f});
    // The comfort settings, each a switch that says its state.
    auto setting = [&](const std::string& name, const std::string& caption, float y, bool on,
                       std::function<bool(eng::Engine&)> flip) {
        // The caption is captured by value because this lambda is copied into the press handler,
        // which outlives the call that made it.
        auto says = [caption](bool v) { return caption + (v ? ": sim" : ": não"); };
        // No action is passed here, as the handler needs `says` and is set two lines below.
        // Counted from the bottom edge, the switches start at 252 and 350 and are 88 tall, so they
        // clear each other by 10 and the ranking button, which ends at 242, by 10 too.
        Node& b = button(sc, name, says(on), {0, y}, {560, 88}, color::lilac, color::ink, nullptr, 30, {0.5f, 0.f});
        b.outline = eng::Effect{color::purple, {0, 0}, 3, true};
        // The new caption uses what `flip` returns, the setting read back after the change, so the
        // text shows the state the engine really holds. The engine is held by reference and must
        // outlive this button.
        b.button->onClick = [says, flip, &engine](Node& self) { self.setText(says(flip(engine))); };
    };
    setting("TextoGrande", "Letras grandes", 350, engine.comfort().largeText, [](eng::Engine& e) {
        setLargeText(e, !e.comfort().largeText);
        return e.comfort().largeText;
    });
    setting("MenosMovimento", "Menos movimento", 252, engine.comfort().lessMotion, [](eng::Engine& e) {
        setLessMotion(e, !e.comfort().lessMotion);
        return e.comfort().lessMotion;
    });

    Node& ranking = modal(root, "Ranking", param::Open, {640, 900});
    menu.Ranking = &ranking;
    Node& rc = card(ranking);
    label(rc, "Titulo", "Top 5 do Quiz", 48, color::ink, {0, -15}, {600, 70}, eng::Align::Center, {0.5f, 1.f})
        .label->bold = true;
    // OpenRanking and ZerarRanking take this node's children 0 to 4 as the ranking rows, so
    // nothing else may be added before them.
    Node& list = area(rc, "List", {0, -120}, {580, 560}, {0.5f, 1.f});
    menu.List = &list;
    // Rows are 96 high and 106 apart, leaving a gap of 10. The fifth starts at -424 and ends at
    // -520, inside the list's height of 560.
    for (int i = 0; i < 5; ++i) {
        Node& row = rect(list, "Row" + std::to_string(i), {0, -i * 106.f}, {580, 96},
                         i == 0 ? color::cream : color::lilac, 24, {0.5f, 1.f});
        row.image->raycast = false;
        // A row stays hidden until OpenRanking finds a score other than zero for its place.
        row.shown = false;
        // The name must be the row's child 0 and the score child 1, as OpenRanking fills them by
        // position; the place badge therefore comes after both.
        Node& nm = label(row, "Nome", "", 32, color::ink, {90, 0}, {262, 80}, eng::Align::Left, {0.f, 0.5f});
        nm.label->bold = true;
        nm.label->fit = true;
        Node& sco = label(row, "Score", "", 32, color::goldInk, {-24, 0}, {180, 80}, eng::Align::Right, {1.f, 0.5f});
        sco.label->bold = true;
        sco.label->fit = true;
        Node& place = rect(row, "Lugar", {20, 0}, {56, 56}, i == 0 ? color::gold : color::purple, 28, {0.f, 0.5f});
        place.image->raycast = false;
        label(place, "N", std::to_string(i + 1), 30, glyphOn(place.image->color), {0, 0}, {56, 56}).label->bold = true;
    }
    // This text and the reset button take turns: OpenRanking shows the text when no row has a
    // score, and the button when at least one has.
    Node& infoRank = label(rc, "InfoRank", "Nenhum jogador no ranking ainda.\nJogue o Quiz e entre no Top 5!", 30,
                           color::muted, {0, 40}, {560, 160});
    menu.InfoRank = &infoRank;
    // This button only opens the question. It shares its node name with the button that does the
    // reset, so a search by that name has to start from the right panel.
    Node& zerar = button(rc, "ZerarRanking", "Zerar ranking", {0, 150}, {440, 92}, color::red, eng::Color::white(),
                         [m](Node&) { m->AskReset(true); }, 34, {0.5f, 0.f});
    menu.btnZerar = &zerar;
    button(rc, "OpenRanking(false)", "Fechar", {0, 40}, {440, 92}, color::purple, eng::Color::white(),
           [m](Node&) { m->OpenRanking(false); }, 34, {0.5f, 0.f});

    // The reset asks once: its own control "ZerarRanking" on this panel resets.
    Node& resetPanel = modal(root, "painelZerar", param::Open, {600, 440});
    menu.painelZerar = &resetPanel;
    Node& zc = card(resetPanel);
    label(zc, "Titulo", "Zerar o ranking?", 42, color::ink, {0, 110}, {560, 70}).label->bold = true;
    label(zc, "Texto", "Os nomes e prêmios do Top 5 serão apagados.", 30, color::muted, {0, 30}, {540, 90});
    // Besides clearing the ranking, ZerarRanking closes this question, hides the five rows and
    // brings back the empty-ranking text, so the panel behind is up to date at once.
    button(zc, "ZerarRanking", "Zerar", {-140, -110}, {230, 100}, color::red, eng::Color::white(),
           [m](Node&) { m->ZerarRanking(); }, 38);
    button(zc, "AskReset(false)", "Cancelar", {140, -110}, {230, 100}, color::green, eng::Color::white(),
           [m](Node&) { m->AskReset(false); }, 38);

    // Besides the ✕ button, the back key opens this panel when the game choice is showing and no
    // other panel is open; pressed again, it closes it.
    Node& exitPanel = modal(root, "painelExit", param::Open, {600, 440});
    menu.painelExit = &exitPanel;
    Node& ec = card(exitPanel);
    label(ec, "Titulo", "Deseja sair do jogo?", 42, color::ink, {0, 80}, {560, 120}).label->bold = true;
    button(ec, "Sair", "Sair", {-140, -90}, {230, 100}, color::red, eng::Color::white(), [m](Node&) { m->Sair(); }, 38);
    button(ec, "Exit(false)", "Ficar", {140, -90}, {230, 100}, color::green, eng::Color::white(),
           [m](Node&) { m->Exit(false); }, 38);

    // The extras are built into the screens and panels made above, so they come after those, and
    // before the toast.
    buildMenuExtras(engine, root, menu);

    // Notices show under the top bar, over the top of the main screen's title, clear of the level
    // list's title and of every panel's card; the menu's notices all take one line.
    Node& info = toast(root, {{0, eng::kScreenH - 148}, 64});
    // ExibirInfo, the empty-name prompt and the ranking reset all show their messages through this
    // node.
    menu.info = &info;
}

}  // namespace games
