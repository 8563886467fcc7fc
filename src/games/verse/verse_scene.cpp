// The "Complete" scene's layout: the top bar (back, level, coins), the verse card with its blank,
// reference and credit line, the row of helps and the erase key, the 17 round letter buttons, the
// right / wrong badges, the level-passed and all-done panels, the confetti and the toast. The
// controller (complete.cpp) holds the logic; everything here is look and bindings.
#include "verse_scene.hpp"

#include "engine/text.hpp"
#include "games/common/ui.hpp"
#include "games/verse/complete.hpp"
#include "games/common/how_to_play.hpp"

namespace games::verse {

using eng::Node;
using eng::Vec2;
using namespace ui;

namespace {

// Keeps a long verse inside its card: the type shrinks a little as the verse grows.
class FitVerse : public eng::BehaviourOf<FitVerse> {
public:
    void lateUpdate(float) override {
        eng::Label* l = node().label ? &*node().label : nullptr;
        if (!l || l->text == seen_) return;
        seen_ = l->text;
        std::size_t n = plainLength(l->text);
        l->size = n <= 50 ? 48.f : n <= 90 ? 44.f : n <= 130 ? 40.f : n <= 150 ? 36.f : 34.f;
    }

private:
    // Characters that show, colour tags left out.
    static std::size_t plainLength(const std::string& rich) {
        std::u32string s = eng::text::toU32(rich);
        std::size_t n = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s[i] == U'<' && (s.compare(i, 7, U"<color=") == 0 || s.compare(i, 8, U"</color>") == 0)) {
                std::size_t close = s.find(U'>', i);
                if (close != std::u32string::npos) {
                    i = close;
                    continue;
                }
            }
            ++n;
        }
        return n;
    }
    std::string seen_;
};

const eng::Color kLetter = color::purple;
const eng::Color kLetterDark = eng::Color::hex(0x3B2890);
const eng::Color kLetterUsed = eng::Color::hex(0x4A3596);

// A help button: its name in two lines, its price on a gold tag at the top right corner.
// A help button looks used once its help is taken in this level: plum in place of its colour and
// a tick in place of its price. It still takes presses (a second one is refused with a notice).
class UsedHelp : public eng::BehaviourOf<UsedHelp> {
public:
    std::function<bool()> used;
    eng::Color colour, edge;
    void lateUpdate(float) override {
        Node& b = node();
        bool u = used && used();
        if (b.image) b.image->color = u ? color::plum : colour;
        if (b.shadow) b.shadow->color = u ? color::keyOff : edge;
        if (Node* p = b.find("Preco")) p->shown = !u;
        if (Node* m = b.find("Usada")) m->shown = u;
    }
};

Node& helpButton(Node& parent, const std::string& name, const std::string& text, int price, float x,
                 eng::Color bg, eng::Color dark, std::function<void(Node&)> onClick, std::function<bool()> used) {
    Node& b = button(parent, name, text, {x, 0}, {270, 100}, bg, eng::Color::white(), std::move(onClick), 30);
    b.shadow = eng::Effect{dark, {0, -7}, 0, true};
    b.find("Text")->inset[2] = 50;  // the name keeps clear of the price tag
    priceTag(b, price);
    Node& mark = rect(b, "Usada", {12, 16}, {56, 56}, color::card, 28, {1.f, 1.f});
    mark.pivot = {1.f, 1.f};
    mark.image->raycast = false;
    mark.shown = false;
    mark.shadow = eng::Effect{color::shadow, {0, -4}, 0, true};
    label(mark, "Texto", "✔", 32, color::greenDark, {0, 0}, {56, 56}).label->bold = true;
    UsedHelp& look = b.addBehaviour<UsedHelp>();
    look.used = std::move(used);
    look.colour = bg;
    look.edge = dark;
    return b;
}

}  // namespace

void buildCompleteScene(eng::Engine& engine, Node& root, const VerseContent& content) {
    (void)engine;
    background(root);

    Complete& game = controller<Complete>(root, "Complete");
    game.Niveis = content.Niveis;
    game.palavraDoNivel = content.palavraDoNivel;
    game.GanhaMoeda = color::green;
    game.PerdeMoeda = color::red;
    Complete* g = &game;

    // --- top bar ---
    TopBar top = topBar(root, [g] { g->Voltar(); }, true);
    game.NivelTxt = top.NivelTxt;
    game.MoedasTxt = top.MoedasTxt;

    // --- the verse card ---
    Node& card = rect(root, "Cartao", {0, -132}, {672, 560}, color::card, 36, {0.5f, 1.f});
    card.image->raycast = false;
    card.shadow = eng::Effect{eng::Color::hex(0x0C0820, 0.45f), {0, -12}, 0, true};
    Node& title = label(card, "Titulo", "Complete o versículo", 28, color::muted, {0, -26}, {600, 40},
                        eng::Align::Center, {0.5f, 1.f});
    title.label->bold = true;
    Node& bar = rect(card, "Traco", {0, -71}, {90, 6}, color::highlight, 3, {0.5f, 1.f});
    bar.image->raycast = false;
    Node& verse = label(card, "VersiculoTxt", "", 44, color::ink, {0, 24}, {616, 340});
    verse.label->rich = true;
    verse.label->bold = true;   // the highlighted word needs large bold type to stand out
    verse.label->wrap = true;
    verse.addBehaviour<FitVerse>();
    game.VersiculoTxt = &verse;
    Node& refPill = rect(card, "Referencia", {0, 60}, {400, 66}, color::lilac, 33, {0.5f, 0.f});
    refPill.image->raycast = false;
    refPill.outline = eng::Effect{color::purple.withAlpha(0.5f), {0, 0}, 3, true};
    Node& reff = label(refPill, "ReffTxt", "?", 34, color::purpleDark, {0, 0}, {400, 66});
    reff.label->bold = true;
    game.ReffTxt = &reff;
    label(card, "Credito", "Bíblia Livre (BLIVRE) — CC BY 4.0", 20, color::muted, {0, 18}, {620, 30},
          eng::Align::Center, {0.5f, 0.f});

    // --- helps and erase ---
    Node& helps = area(root, "Ajudas", {0, -714}, {672, 100}, {0.5f, 1.f});
    helpButton(helps, "Help", "Remover\nletras", 10, -201, color::blue, color::blueDark,
               [g](Node&) { g->removeLetters(); }, [g] { return g->started() && g->rules().helpUsed(); });
    helpButton(helps, "VerReff", "Ver\nreferência", 20, 81, color::green, color::greenDark,
               [g](Node&) { g->revealReference(); }, [g] { return g->started() && g->rules().referenceShown(); });
    Node& erase = button(helps, "Clear", "⌫", {282, 0}, {108, 100}, color::card, color::redDark,
                         [g](Node&) { g->erase(); }, 46);
    erase.shadow = eng::Effect{color::shadow, {0, -7}, 0, true};
    erase.access = eng::Accessible{.name = "Apagar"};

    // --- the 17 letter buttons: rows of 6, 6 and 5, centred ---
    Node& grid = area(root, "Grid", {0, -840}, {672, 340}, {0.5f, 1.f});
    for (std::size_t b = 0; b < kLetterButtons; ++b) {
        int row = int(b) / 6, col = int(b) % 6, inRow = row < 2 ? 6 : 5;
        float x = (float(col) - float(inRow - 1) / 2) * 114;
        float y = -(1 + float(row) * 118);
        Node& key = button(grid, "?", "", {x, y}, {102, 102}, kLetter, eng::Color::white(), {}, 50, {0.5f, 1.f});
        key.image->radius = 51;
        key.shadow = eng::Effect{kLetterDark, {0, -7}, 0, true};
        key.outline = eng::Effect{eng::Color::white().withAlpha(0.22f), {0, 0}, 3, true};
        key.access = eng::Accessible{.context = "letra"};
    }
    game.Grid = &grid;
    // Taps and the desktop's keys, one way in; a key's disc fades with its letter once used.
    LetterKeyboard& kb = grid.addBehaviour<LetterKeyboard>();
    kb.keys = &grid;
    kb.eraseControl = &erase;
    kb.board = [g]() -> const LetterBoard* { return g->started() ? &g->rules().board() : nullptr; };
    kb.onPress = [g](int k) { g->pressKey(k); };
    kb.onErase = [g] { g->erase(); };
    kb.look.free = kLetter;
    kb.look.used = kLetterUsed;
    kb.look.usedLabel = eng::Color::white().withAlpha(0.3f);
    kb.bind();
    game.keyboard = &kb;

    // --- feedback ---
    // --- the right / wrong badge: on the verse card's top right corner, clear of its text ---
    for (bool right : {true, false}) {
        Node& badge = feedback(card, right ? "acertou" : "Errou", right, {-34, -34}, 64);
        badge.anchor = {1.f, 1.f};
        (right ? game.acertou : game.Errou) = Panel(&badge, param::On);
    }

    // --- level passed, all done ---
    Node& passed = levelPassedPanel(root, game, GameId::Verse, "painelAcertou", param::Win,
                                    {"★", color::gold, color::goldDark, "Muito bem!", "Você completou o versículo.",
                                     "+15 Moedas"},
                                    {"Proximo", "Próximo", [g](Node&) { g->continueToNextLevel(); }},
                                    [g] { g->leave(); });
    game.painelAcertou = Panel(&passed, param::Win);
    Node* tag = ui::card(passed).find("Bonus");
    game.bonusTag = tag ? tag->find("Texto") : nullptr;
    game.painelAcabou = Panel(&allDonePanel(root, game, {"✔", color::highlight, color::redDark, "Parabéns!",
                                                         "Você completou todos os versículos!"}),
                              param::Open);

    game.Confets = &confetti(root, "confets");
    // Notices show under the letter buttons, where they cover neither a control nor the verse.
    howToPlay(root, game, GameId::Verse, *top.bar);
    game.info = &toast(root, {{0, 52}, 76});
}

}  // namespace games::verse
