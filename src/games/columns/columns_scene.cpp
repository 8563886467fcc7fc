// The "TypeShift" scene's layout: the top bar (back, level, coins), the title and the clue (the
// word's category), the board with its marked centre row and the row of columns, the hint button
// with its price, the word-found badge, the level-passed and all-done panels, the confetti, the
// toast, and the column and box templates.
#include "columns_scene.hpp"
#include "games/common/panel.hpp"

#include <algorithm>
#include <cmath>

#include "engine/looks.hpp"
#include "games/columns/game_manager.hpp"
#include "games/columns/rolvane.hpp"
#include "games/common/ui.hpp"
#include "games/common/how_to_play.hpp"

namespace games::columns {

using eng::Node;
using eng::Vec2;
using namespace ui;

namespace {

constexpr float kPagina = 150;      // one box of a column, gap included (the flick needs > 100)
constexpr float kFolga = 10;        // the gap between two boxes of a column (boxes of 140)
constexpr float kEspaco = 10;       // between two columns
constexpr float kLarguraUtil = 680; // the width the columns may take
constexpr float kBoardH = 800;     // two and a half boxes above and below the centre row

// Fades the boxes with their distance from the centre row, like the drum of a phone's picker.
class ReelShade : public eng::BehaviourOf<ReelShade> {
public:
    void lateUpdate(float) override {
        Node& row = node();
        for (std::size_t i = 0; i < row.childCount(); ++i) {
            Node* col = row.child(i);
            if (!col->scroll || !col->scroll->content) continue;
            Node* strip = col->scroll->content;
            float page = std::max(1.f, col->size.y);
            for (std::size_t d = 0; d < strip->childCount(); ++d) {
                Node* b = strip->child(d);
                float away = std::fabs(strip->pos.y + b->pos.y) / page;
                b->alpha = std::clamp(1.f - 0.22f * away, 0.3f, 1.f);
            }
        }
    }
};

}  // namespace

void buildTypeShiftScene(eng::Engine& engine, Node& root, const ColumnsContent& content) {
    (void)engine;
    background(root);
    GameManager& gm = controller<GameManager>(root, "GameManager");
    gm.database = &content;
    GameManager* g = &gm;

    gm.ColorCorrect = color::green;
    gm.CorrectShadow = color::greenDark;
    gm.DicaColor = color::gold;
    gm.CoinAdd = eng::Color::hex(0x7CF2A8);
    gm.CoinDecrease = eng::Color::hex(0xFF7A8A);

    // --- top bar ---
    TopBar top = topBar(root, [g] { g->Voltar(); }, true);
    gm.NivelTxt = top.NivelTxt;
    gm.MoedasTxt = top.MoedasTxt;

    Node& title = label(root, "Titulo", "Letras em Colunas", 44, color::gold, {0, -118}, {680, 56},
                        eng::Align::Center, {0.5f, 1.f});
    title.label->bold = true;
    // The clue: the word's category on a pill under the title.
    Node& clue = rect(root, "Pista", {0, -180}, {620, 58}, color::pill, 29, {0.5f, 1.f});
    clue.image->raycast = false;
    clue.outline = eng::Effect{color::gold.withAlpha(0.6f), {0, 0}, 2, true};
    Node& category = label(clue, "CategoriaTxt", "", 32, eng::Color::white(), {0, 0}, {580, 58});
    category.label->bold = true;
    category.label->fit = true;   // one line: a long clue shrinks a little rather than wrap
    gm.CategoriaTxt = &category;
    label(root, "Instrucao", "Arraste as colunas até a faixa formar a palavra", 24,
          eng::Color::white().withAlpha(0.85f), {0, -246}, {680, 36}, eng::Align::Center, {0.5f, 1.f});

    // --- the board ---
    Node& board = rect(root, "Tabuleiro", {0, -52}, {704, kBoardH}, eng::Color::hex(0x140D33, 0.45f), 40);
    board.image->raycast = false;
    board.clip = true;
    Node& band = rect(board, "LinhaCentral", {0, 0}, {696, kPagina + 14}, color::gold.withAlpha(0.16f), 30);
    band.image->raycast = false;
    band.outline = eng::Effect{color::gold, {0, 0}, 4, true};
    for (float side : {-1.f, 1.f}) {
        Node& tip = rect(band, side < 0 ? "MarcaEsquerda" : "MarcaDireita", {side * 344, 0}, {12, 56}, color::gold, 6);
        tip.image->raycast = false;
    }
    Node& row = board.add("parentScrolls");
    row.size = {700, kPagina};
    row.grid = eng::GridLayout{{kPagina, kPagina}, {kEspaco, 0}, 0, {0, 0}, true};
    row.addBehaviour<ReelShade>();
    gm.parentScrolls = &row;

    // --- bottom: the hint ---
    Node& hint = button(root, "Hint", "Dica", {0, 62}, {330, 108}, color::purple, eng::Color::white(),
                        [g](Node&) { g->Hint(); }, 40, {0.5f, 0.f});
    hint.shadow = eng::Effect{color::purpleDark, {0, -8}, 0, true};
    priceTag(hint, GameManager::kHintPrice);

    gm.acertou = &feedback(root, "acertou", true, {0, 300});

    // --- templates ---
    Node& templates = root.add("Templates");
    templates.shown = false;
    Node& colT = templates.add("Colunas");
    colT.size = {kPagina, kPagina};
    Node& strip = colT.add("Conteudo");
    colT.scroll = eng::ScrollView{};
    colT.scroll->content = &strip;
    colT.scroll->horizontal = false;
    colT.scroll->vertical = true;
    colT.scroll->inertia = true;
    colT.scroll->decelerationRate = 0.002f;  // a short carry after the finger lifts, then the snap
    colT.addBehaviour<Rolvane>();
    // Turned by up and down when it has the keyboard's focus; read with the letter in the band.
    colT.access = eng::Accessible{.role = eng::AccessRole::Adjustable,
                                  .describe = [](const Node& n) { return "coluna " + std::to_string(n.indexInParent() + 1); },
                                  .adjust = [](Node& n, int dy) {
                                      if (auto* r = n.get<Rolvane>()) r->Turn(dy < 0 ? -1 : 1);
                                  }};
    gm.Colunas = &colT;

    Node& boxT = rect(templates, "Boxes", {0, 0}, {kPagina, kPagina - kFolga}, color::card, 26);
    boxT.shadow = eng::Effect{color::purpleDark.withAlpha(0.55f), {0, -6}, 0, true};
    Node& letter = boxT.add("Letra");
    letter.stretch = true;
    eng::Label l;
    l.size = 64;
    l.bold = true;
    l.color = color::ink;
    l.wrap = false;
    letter.label = l;
    letter.outline = eng::Effect{eng::Color::white().withAlpha(0.f), {0, 0}, 4, true};
    const eng::Color mark = color::muted.withAlpha(0.7f);  // the first and the last box's marks
    Node& last = rect(boxT, "Fim", {0, -(kPagina - kFolga) / 2 + 12}, {40, 8}, mark, 4);
    last.image->raycast = false;
    Node& first = rect(boxT, "Inicio", {0, (kPagina - kFolga) / 2 - 12}, {40, 8}, mark, 4);
    first.image->raycast = false;
    gm.Boxes = &boxT;

    // Sizes the templates for a board: as wide as the row allows, up to square boxes.
    Node* rowP = &row;
    Node* colP = &colT;
    Node* boxP = &boxT;
    Node* letterP = &letter;
    Node* lastP = &last;
    Node* firstP = &first;
    gm.onBoard = [rowP, colP, boxP, letterP, lastP, firstP](int colunas, int) {
        int n = std::max(1, colunas);
        float w = std::floor(std::min(kPagina, (kLarguraUtil - float(n - 1) * kEspaco) / float(n)));
        rowP->grid->cellSize = {w, kPagina};
        rowP->grid->columns = n;
        colP->size = {w, kPagina};
        boxP->size = {w, kPagina - kFolga};
        boxP->image->radius = std::min(26.f, w * 0.28f);
        letterP->label->size = std::clamp(std::floor(w * 0.62f), 30.f, 72.f);
        lastP->size.x = firstP->size.x = std::min(40.f, w * 0.4f);
    };

    // --- panels: the found word and its story on the level-passed panel ---
    constexpr float kFaixa = 104, kHistoria = 170;  // the longest story takes four lines
    // The tag shows the bonus the find paid ("+15 Moedas"), or that the last level is passed.
    gm.painelCorreto = &levelPassedPanel(root, gm, GameId::Columns, "painelCorreto", param::Win,
                                         {"★", color::gold, color::goldDark, "Muito bem!", "",
                                          "+" + std::to_string(GameManager::kBonus) + " Moedas",
                                          kFaixa + 16 + kHistoria},
                                         {"ProximoNivel", "Próximo nível", [g](Node&) { g->ProximoNivel(); }},
                                         [g] { g->leave(); });
    gm.Bonus = card(*gm.painelCorreto).find("Bonus");
    Node& body = *card(*gm.painelCorreto).find("Corpo");
    Node& wordBand = rect(body, "Faixa", {0, 0}, {560, kFaixa}, eng::Color::hex(0xFFE9EF), 30, {0.5f, 1.f});
    wordBand.image->raycast = false;
    Node& palavra = label(wordBand, "PalavraTxt", "", 64, color::highlight, {0, 0}, {540, 100});
    palavra.label->bold = true;
    palavra.label->wrap = false;
    gm.PalavraTxt = &palavra;
    Node& historia = label(body, "HistoriaTxt", "", 30, color::ink, {0, -(kFaixa + 16)}, {560, kHistoria},
                           eng::Align::Center, {0.5f, 1.f});
    // A short story sits in the middle of its room, between the word and the buttons.
    historia.label->valign = eng::VAlign::Middle;
    gm.HistoriaTxt = &historia;

    gm.painelAcabou = &allDonePanel(root, gm, {"★", color::gold, color::goldDark, "Parabéns!",
                                               "Você completou todos os níveis de Letras em Colunas!"});

    gm.Confets = &confetti(root, "Confets");
    howToPlay(root, gm, GameId::Columns, *top.bar);
    // Notices show over the game's name (hiding it whole), clear of the clue, the instructions, the
    // columns and the hint; the game's notices all take one line.
    gm.info = &toast(root, {{0, eng::kScreenH - 146}, 60, 30, 560});
}

}  // namespace games::columns
