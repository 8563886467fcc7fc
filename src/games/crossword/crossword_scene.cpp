// The crossword scene's layout: the top bar (back, level caption, coins), the 9 x 7 board of
// rounded cells, the clue card, the 11-letter keyboard, the erase / next-word / remove-letters
// controls, the right and wrong badges, the restart, level-passed and all-done panels, the
// confetti and the toast. The letter keyboard (games/common/letter_keyboard.hpp) takes taps and the
// desktop's keys alike: a letter presses the first free key with it, Backspace erases, Enter goes
// to the next word (Tab moves the keyboard's focus, as in every scene).
#include "crossword_scene.hpp"

#include "engine/engine.hpp"
#include "engine/text.hpp"
#include "games/common/ui.hpp"
#include "crossword.hpp"
#include "games/common/how_to_play.hpp"

namespace games::crossword {

using eng::Color;
using eng::Node;
using eng::Vec2;
using namespace ui;

namespace {

void noRaycast(Node& n) {
    if (n.image) n.image->raycast = false;
}

Node& title(Node& parent, const std::string& name, const std::string& text, float size, Color c, Vec2 pos,
            Vec2 box = {540, 70}) {
    Node& t = label(parent, name, text, size, c, pos, box);
    t.label->bold = true;
    return t;
}

}  // namespace

void buildCrosswordScene(eng::Engine& engine, Node& root, const CrosswordContent& content) {
    background(root);
    Crossword& cw = controller<Crossword>(root, "Crossword");
    cw.niveis = content.niveis;
    Crossword* g = &cw;

    // Colour roles: white cards on the purple board, blue for the word being typed, gold for the
    // cell that takes the next letter, green and red for right and wrong.
    cw.Default = Color::white();
    cw.DefaultOut = Color::hex(0xC9C0EE);
    cw.TextOff = color::ink;
    cw.Selecionado = color::blue;
    cw.SelecionadoOut = color::blueDark;
    cw.AtualBox = color::gold;
    cw.AtualBoxOut = Color::white();
    cw.LetterWord = Color::hex(0x1B1340);
    cw.Correct = color::green;
    cw.CorrectOut = color::greenDark;
    cw.Error = color::red;
    cw.ErrorOut = color::redDark;
    cw.colorNull = color::faint;
    cw.clearColor = Color::clear();
    cw.CoinAdd = Color::hex(0x5CFF9D);
    cw.CoinDecrease = Color::hex(0xFF6B7F);

    // --- top bar ---
    TopBar bar = topBar(root, [g] { g->Voltar(); }, true);
    cw.caption = bar.NivelTxt;  // painted from the rules: the level just won while its panel shows
    cw.MoedasTxt = bar.MoedasTxt;

    // --- the board: 63 cells, index = 9 * row + column from the top left ---
    Node& board = rect(root, "Tabuleiro", {0, -125}, {690, 542}, Color::hex(0x140D33, 0.55f), 32, {0.5f, 1.f});
    board.outline = eng::Effect{color::purple.withAlpha(0.6f), {0, 0}, 3, true};
    noRaycast(board);
    Node& grid = board.add("grid");
    grid.stretch = true;
    grid.grid = eng::GridLayout{{68, 68}, {6, 6}, 9, {0, 15}, true};
    for (int i = 0; i < Crossword::kCells; ++i) {
        Node& c = grid.add(std::to_string(i));
        c.size = {68, 68};
        c.image = eng::Image{cw.colorNull, 16, true, false};
        c.shadow = eng::Effect{cw.clearColor, {0, -4}, 0, true};
        c.outline = eng::Effect{cw.clearColor, {0, 0}, 3, true};
        Node& letter = c.add("Letra");
        letter.stretch = true;
        eng::Label l;
        l.size = 40;
        l.bold = true;
        l.color = Color::white();
        letter.label = l;
        // Read as its place and its letter; a square outside every word is not read.
        c.access = eng::Accessible{.describe = [g, i](const Node& n) -> std::string {
            if (!n.image || n.image->color == g->colorNull) return "";
            const Node* l = n.child(0);
            std::string t = l && l->label ? l->label->text : "";
            return "linha " + std::to_string(i / 9 + 1) + ", coluna " + std::to_string(i % 9 + 1) + ", " +
                   (t.empty() ? "vazia" : t);
        }};
    }
    cw.grid = &grid;

    // --- the clue ---
    Node& clue = rect(root, "Dica", {0, -700}, {660, 140}, color::card, 28, {0.5f, 1.f});
    clue.shadow = eng::Effect{color::shadow, {0, -8}, 0, true};
    noRaycast(clue);
    Node& tag = rect(clue, "Etiqueta", {28, 0}, {112, 40}, color::purple, 20, {0.f, 1.f});
    tag.pivot = {0.f, 0.5f};
    noRaycast(tag);
    title(tag, "Texto", "DICA", 28, Color::white(), {0, 0}, {112, 40});
    Node& dica = label(clue, "DicaTxt", "", 30, color::ink, {0, -8}, {616, 118});
    dica.label->wrap = true;
    cw.DicaTxt = &dica;

    // --- the keyboard: six buttons over five ---
    Node& keys = area(root, "gridLetras", {0, -862}, {700, 208}, {0.5f, 1.f});
    for (int k = 0; k < Crossword::kKeys; ++k) {
        const int row = k < 6 ? 0 : 1, col = k < 6 ? k : k - 6;
        const float x = (float(col) - (row == 0 ? 2.5f : 2.f)) * 110.f, y = row == 0 ? 55.f : -55.f;
        Node& b = button(keys, "", "", {x, y}, {98, 98}, color::purple, Color::white(), {}, 50);
        b.image->radius = 24;
        b.shadow->color = color::purpleDark;
        b.access = eng::Accessible{.context = "letra"};
    }
    cw.gridLetras = &keys;

    // --- the controls under the keyboard ---
    Node& erase = button(root, "Apagar", "Apagar", {-228, 82}, {210, 96}, color::card, color::redDark,
                         [g](Node&) { g->erase(); }, 32, {0.5f, 0.f});
    Node& next = button(root, "Prox", "Próxima", {0, 82}, {210, 96}, color::blue, Color::white(),
                        [g](Node&) { g->nextWord(); }, 32, {0.5f, 0.f});
    Node& help = button(root, "Remover", "Remover", {228, 82}, {210, 96}, color::gold, color::ink,
                        [g](Node&) { g->removeLetters(); }, 32, {0.5f, 0.f});
    priceTag(help, CrosswordRules::kRemoveCost);

    // Taps and the desktop's keys, one way in; keys dim while they cannot be pressed.
    LetterKeyboard& kb = keys.addBehaviour<LetterKeyboard>();
    kb.keys = &keys;
    kb.eraseControl = &erase;
    kb.nextControl = &next;
    kb.board = [g]() -> const LetterBoard* { return g->started() ? &g->rules().board() : nullptr; };
    kb.onPress = [g](int k) { g->pressKey(k); };
    kb.onErase = [g] { g->erase(); };
    kb.onNext = [g] { g->nextWord(); };
    kb.look = {color::purple, color::keyOff, color::purpleDark, Color::hex(0x241C48), Color::white(),
               Color::hex(0xFFFFFF, 0.3f)};
    kb.bind();
    cw.keyboard = &kb;

    // --- right and wrong badges: small, at the end of the word judged (placed when fired) ---
    Node& right = feedback(root, "Acertou", true, {0, 244}, Crossword::kBadgeSide);
    right.animator->setLook(std::make_unique<eng::FlashLook>(1.5f, false, param::On));
    cw.Acertou = Panel(&right, param::On);
    Node& wrong = feedback(root, "Errou", false, {0, 244}, Crossword::kBadgeSide);
    wrong.animator->setLook(std::make_unique<eng::FlashLook>(1.5f, true, param::On));
    cw.Errou = Panel(&wrong, param::On);

    // --- panels: restart under level-passed (continue first, then restart), all-done on top ---
    Node& restart = endPanel(root, "Restart", param::Open,
                           {"↻", color::blue, color::blueDark, "Nível já concluído",
                            "Você já resolveu este nível.\nQuer jogar de novo?"},
                           {{"Reiniciar", "Jogar de novo",
                             [g](Node&) { g->restartLevel(); }},
                            {"Voltar", "Menu", [g](Node&) { g->Voltar(); }}});
    cw.Restart = Panel(&restart, param::Open);
    cw.backWay(&restart, param::Open);  // the back key on a panel takes its way to the menu

    EndPanel passedLook{"★", color::gold, color::goldDark, "Nível concluído!",
                        "Você encontrou todas as palavras.\nO próximo nível está aberto!", "+30 Moedas"};
    passedLook.style = eng::PanelLook::Style::SlideUp;
    cw.painelPassou = Panel(&levelPassedPanel(root, cw, GameId::Crossword, "painelPassou", param::Win, passedLook,
                                              {"Proximo", "Continuar", [g](Node&) { g->continueToNextLevel(); }},
                                              [g] { g->Voltar(); }),
                            param::Win);
    cw.painelAcabou = Panel(&allDonePanel(root, cw, {"✔", color::green, color::greenDark, "Parabéns!",
                                               "Você completou todas as palavras cruzadas. Ganhou +30 Moedas!"}),
                            param::Open);
    cw.Confets = &confetti(root, "Confets");
    // Notices show under the controls, where they cover neither a control nor a cell.
    howToPlay(root, cw, GameId::Crossword, *bar.bar);
    cw.info = &toast(root, {{0, 42}, 72});

    (void)engine;
}

}  // namespace games::crossword
