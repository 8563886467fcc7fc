// The word-search scene's layout: the top bar, the word card, the square board with its cell
// template, the new-letters and back-to-the-verse buttons, the verse story panel, the end panel, the right and wrong
// effects, the confetti and the toast; and the bindings of the controls to MyWordSearch.
#include "wordsearch_scene.hpp"
#include "games/common/panel.hpp"

#include <cmath>
#include <cstdlib>

#include "box_search.hpp"
#include "engine/engine.hpp"
#include "games/common/ui.hpp"
#include "my_word_search.hpp"
#include "games/common/how_to_play.hpp"

namespace games::wordsearch {

using eng::Node;
using eng::Vec2;
using namespace ui;

namespace {

constexpr float kBoardCard = 700;   // the white-edged card behind the board
constexpr float kBoardWidth = 672;  // the cells span this width whatever the cell size

// Fits the board to the screen width: the grid layout's cell size is set by the controller for
// each board (90 down to 53 units); this look scales the grid so every board spans the same width
// and sizes each cell's letter and corners to its cell.
class BoardLook : public eng::Look {
public:
    void changed(eng::Animator&, Node&, const std::string&) override {}
    void step(eng::Animator&, Node& n, float) override {
        if (!n.grid || n.childCount() == 0) return;
        const eng::GridLayout& g = *n.grid;
        int cols = g.columns > 0 ? g.columns : int(std::lround(std::sqrt(double(n.childCount()))));
        cols = std::max(cols, 1);
        int rows = int((n.childCount() + std::size_t(cols) - 1) / std::size_t(cols));
        float w = float(cols) * g.cellSize.x + float(cols - 1) * g.spacing.x;
        float h = float(rows) * g.cellSize.y + float(rows - 1) * g.spacing.y;
        if (w <= 0) return;
        n.size = {w, h};
        n.scale = kBoardWidth / w;
        const float font = std::round(g.cellSize.y * 0.56f);
        const float radius = std::round(g.cellSize.x * 0.22f);
        for (std::size_t i = 0; i < n.childCount(); ++i) {
            Node& cell = *n.child(i);
            if (cell.image && cell.image->radius != radius) cell.image->radius = radius;
            if (Node* l = cell.child(0); l && l->label && l->label->size != font) l->label->size = font;
        }
    }
    std::unique_ptr<eng::Look> clone() const override { return std::make_unique<BoardLook>(*this); }
};

void touchThrough(Node& n) {
    if (n.image) n.image->raycast = false;
}

}  // namespace

void buildWordSearchScene(eng::Engine& engine, Node& root, const WordSearchContent& content) {
    background(root);
    MyWordSearch& ws = controller<MyWordSearch>(root, "MyWordSearch");
    ws.Database = &content;
    MyWordSearch* w = &ws;

    // --- top bar: back, level ---
    ws.NivelTxt = topBar(root, [w] { w->Voltar(); }, false).NivelTxt;

    // --- the word to find ---
    Node& wordCard = rect(root, "Palavra", {0, -136}, {680, 124}, color::card, 30, {0.5f, 1.f});
    wordCard.shadow = eng::Effect{color::shadow, {0, -7}, 0, true};
    touchThrough(wordCard);
    label(wordCard, "Dica", "Encontre no quadro:", 26, color::muted, {0, -8}, {640, 36}, eng::Align::Center,
          {0.5f, 1.f});
    Node& palavras = label(wordCard, "palavras", "", 50, color::highlight, {0, -2}, {640, 64}, eng::Align::Center,
                           {0.5f, 0.f});
    palavras.label->bold = true;
    ws.palavras = &palavras;

    // --- the board ---
    Node& board = rect(root, "Tabuleiro", {0, -280}, {kBoardCard, kBoardCard}, color::bg2, 36, {0.5f, 1.f});
    board.outline = eng::Effect{color::frost, {0, 0}, 4, true};
    board.shadow = eng::Effect{eng::Color::hex(0, 0.35f), {0, -10}, 0, true};
    touchThrough(board);
    Node& grid = board.add("grid");
    grid.size = {kBoardWidth, kBoardWidth};
    grid.grid = eng::GridLayout{{90, 90}, {4, 4}, 7, {0, 0}, true};
    grid.addAnimator().setLook(std::make_unique<BoardLook>());
    ws.grid = &grid;

    // --- new filler letters; the verse again (over a fresh board) ---
    button(root, "New", "Novas letras", {-172, 172}, {320, 96}, color::purple, eng::Color::white(),
           [w](Node&) { w->New(); }, 32, {0.5f, 0.f});
    button(root, "Proximo", "Ver versículo", {172, 172}, {320, 96}, color::gold, color::ink, [w](Node&) { w->Proximo(); },
           32, {0.5f, 0.f});

    // --- the cell template ---
    Node& templates = root.add("Templates");
    templates.shown = false;
    Node& box = templates.add("box");
    box.size = {90, 90};
    box.image = eng::Image{eng::Color::white(), 20, true, true};
    box.shadow = eng::Effect{color::shade, {0, -3}, 0, true};
    Node& letra = box.add("Letra");
    letra.stretch = true;
    eng::Label ll;
    ll.size = 50;
    ll.color = color::ink;
    ll.bold = true;
    letra.label = ll;
    box.pointer = eng::PointerHandlers{
        [](Node& self) { if (auto* b = self.get<BoxSearch>()) b->Jogada(); },
        [](Node& self) { if (auto* b = self.get<BoxSearch>()) b->Jogada(); },
        nullptr,
        [](Node& self) { if (auto* b = self.get<BoxSearch>()) b->Clear(); },
    };
    // Read as its place on the board and its letter (its name is its index, 7 to a row).
    box.access = eng::Accessible{.describe = [](const Node& n) -> std::string {
        int i = std::atoi(n.name.c_str());
        const Node* l = n.child(0);
        return "linha " + std::to_string(i / 7 + 1) + ", coluna " + std::to_string(i % 7 + 1) + ", " +
               (l && l->label ? l->label->text : "");
    }};
    BoxSearch& cell = box.addBehaviour<BoxSearch>();
    cell.wordSearch = w;
    cell.Default = eng::Color::white();
    cell.Select = color::gold;
    cell.Correct = color::green;
    cell.Error = color::red;
    cell.Ink = color::ink;
    ws.box = &box;

    // --- right and wrong effects, a badge at the end of the word card ---
    for (bool right : {true, false}) {
        Node& badge = feedback(root, right ? "Certo" : "Errado", right, {286, 442});
        badge.size = {112, 112};
        badge.image->radius = 56;
        badge.outline->width = 6;
        badge.label->size = 62;
        (right ? ws.Certo : ws.Errado) = &badge;
    }

    // --- the verse story panel ---
    Node& story = modal(root, "painelHistoria", param::Open, {660, 980}, color::card, eng::PanelLook::Style::SlideUp);
    ws.painelHistoria = &story;
    Node& sc = card(story);
    Node& head = rect(sc, "Selo", {0, -36}, {300, 64}, color::purple, 32, {0.5f, 1.f});
    touchThrough(head);
    label(head, "Texto", "Leia o versículo", 30, eng::Color::white(), {0, 0}, {300, 64}).label->bold = true;
    Node& historia = label(sc, "historiaTxt", "", 40, color::ink, {0, -124}, {590, 520}, eng::Align::Center,
                           {0.5f, 1.f});
    historia.label->rich = true;
    historia.label->bold = true;   // the highlighted word needs large bold type to stand out
    ws.historiaTxt = &historia;
    Node& line = rect(sc, "Linha", {0, 314}, {420, 4}, eng::Color::hex(0xE2DDF3), 2, {0.5f, 0.f});
    touchThrough(line);
    Node& ref = label(sc, "referenciasTxt", "", 38, color::purpleDark, {0, 234}, {590, 56}, eng::Align::Center,
                      {0.5f, 0.f});
    ref.label->bold = true;
    ws.referenciasTxt = &ref;
    label(sc, "Credito", "Bíblia Livre (BLIVRE) — CC BY 4.0", 22, color::muted, {0, 205}, {590, 34},
          eng::Align::Center, {0.5f, 0.f});
    button(story, "Jogar", "Jogar", {0, -390}, {420, 110}, color::green, eng::Color::white(), [w](Node&) { w->Jogar(); },
           44);

    // --- the end panel ---
    ws.painelAcabou = &allDonePanel(root, ws, {"★", color::gold, color::goldDark, "Parabéns!",
                                               "Você encontrou todas as palavras do caça-palavras!"});
    ws.Confets = &confetti(root, "Confets");
    howToPlay(root, ws, GameId::WordSearch, *root.find("TopBar"));
    ws.info = &toast(root, {{0, 96}, 80});
    (void)engine;
}

}  // namespace games::wordsearch
