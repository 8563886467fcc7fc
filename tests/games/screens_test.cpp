// What the player sees and presses across every scene: the device's back key, where notices show
// and the contrast of every text over what lies under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstdlib>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "engine/text_layout.hpp"
#include "games/common/ui.hpp"
#include "support/harness.hpp"

namespace {

namespace color = games::ui::color;

// --- contrast, as the usual relative-luminance ratio -----------------------------------------

double channel(float c) { return c <= 0.04045f ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double luminance(const eng::Color& c) { return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b); }
double ratio(const eng::Color& a, const eng::Color& b) {
    double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
eng::Color over(const eng::Color& top, const eng::Color& under) {
    auto mix = [&](float t, float u) { return t * top.a + u * (1 - top.a); };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), 1};
}

struct Text {
    std::string path, text;
    float size;
    bool bold;
    eng::Color ink, ground;
    double contrast;
};

// Every text of the tree that the player can read (hidden panels included, controls that cannot be
// pressed left out) with its colour over what lies under it: the images of the node and of its
// ancestors, over the background's lighter band.
void texts(eng::Node& n, eng::Color ground, const std::string& path, std::vector<Text>& out) {
    if (n.button && !n.button->enabled) return;
    if (n.image && n.image->enabled) ground = over(n.image->color, ground);
    if (n.label && n.label->enabled && !n.label->text.empty()) {
        const eng::Label& l = *n.label;
        // The label's own colour, and the colour of each rich span.
        std::vector<eng::Color> inks{l.color};
        if (l.rich) {
            static const std::regex span("<color=#([0-9A-Fa-f]{6})");
            for (std::sregex_iterator it(l.text.begin(), l.text.end(), span), end; it != end; ++it)
                inks.push_back(eng::Color::hex(uint32_t(std::stoul((*it)[1].str(), nullptr, 16)), l.color.a));
        }
        for (const eng::Color& ink : inks) {
            eng::Color seen = over(ink, ground);
            out.push_back({path, l.text, l.size, l.bold, ink, ground, ratio(seen, ground)});
        }
    }
    for (std::size_t i = 0; i < n.childCount(); ++i) {
        eng::Node& c = *n.child(i);
        texts(c, ground, path + "/" + (c.name.empty() ? "#" + std::to_string(i) : c.name), out);
    }
}

std::vector<Text> texts(eng::Node& root) {
    std::vector<Text> out;
    eng::Color ground = over(color::bg2.withAlpha(0.55f), color::bg);
    for (std::size_t i = 0; i < root.childCount(); ++i)
        if (root.child(i)->name != "Background") texts(*root.child(i), ground, root.child(i)->name, out);
    return out;
}

// Text needs 4.5 : 1, bold text of 24 units and more 3 : 1.
double needed(const Text& t) { return t.size >= 24 && t.bold ? 3.0 : 4.5; }

// The back key in each scene and state: a script that brings the scene there, then the back key
// once, then what must hold.
TEST(Screens, TheBackKeyClosesThePanelOnTopElseGoesBack) {
    struct Case {
        const char* name;
        const char* content;    // a fixture folder, or "" for the shipped content
        const char* setup;      // from the start-up screen
        const char* expect;     // after one back key
        std::vector<std::string> saved{};   // keys in the store at the start
    } cases[] = {
        {"menu: game choice asks to leave", "", "wait 5\n",
         "wait 0.5\nexpect param painelExit Open true\nkey back\nwait 0.5\nexpect hidden painelExit\n"
         "expect scene Menu\n"},
        {"menu: level list", "", "wait 5\ntap SelectGame(1)\nwait 1\n",
         "expect param Screens idScreen 0\nexpect param painelExit Open false\n"},
        {"menu: name screen", "", "wait 5\ntap SetPanel(2)\nwait 1\n", "expect param Screens idScreen 0\n"},
        {"menu: information", "", "wait 5\ntap OpenShow(true)\nwait 1\n",
         "expect param ShowBible Open false\nexpect param painelExit Open false\n"},
        {"menu: ranking from the information", "",
         "wait 5\ntap OpenShow(true)\nwait 1\ntap ShowBible/card/OpenRanking(true)\nwait 1\n",
         "expect param Ranking Open false\nexpect param ShowBible Open true\n"},
        {"menu: ranking from the name screen", "",
         "wait 5\ntap SetPanel(2)\nwait 1\ntap NomePanel/OpenRanking(true)\nwait 1\n",
         "expect param Ranking Open false\nexpect param ShowBible Open false\nexpect param Screens idScreen 2\n"},
        // From play, the game choice at once: every card can be tapped.
        {"crossword: play", "crossword/levels", "wait 5\ntap SelectGame(1)\nwait 1\ntap grid/0\nwait 1\n",
         "expect scene Menu\nexpect param Screens idScreen 0\ntap SelectGame(1)\nwait 1\nexpect param Screens idScreen 1\n"},
        {"crossword: level passed pays the bonus", "crossword/levels",
         "wait 5\ntap SelectGame(1)\nwait 1\ntap grid/0\nwait 1\nkey R\nkey E\nkey I\nwait 2.5\n"
         "expect param painelPassou Win true\n",
         // From a level won, that game's level list with the level won ticked; its back, the game choice.
         "expect scene Menu\nexpect state moedas 30\nexpect pref Moedas 30\nexpect param Screens idScreen 1\n"
         "expect text Levels/Titulo Palavras Cruzadas\nexpect shown Levels/Scroll/grid/0/Feito\n"
         "expect shown Levels/Scroll/grid/1/Numero\nkey back\nexpect param Screens idScreen 0\nwait 0.5\n"
         "tap OpenShow(true)\nwait 1\nexpect param ShowBible Open true\n",
         {"Level 0 Palavra 0", "Level 0 Palavra 1", "Level 0 Palavra 2"}},
        {"verse: play", "verse/levels", "wait 5\ntap SelectGame(3)\nwait 1\ntap grid/0\nwait 1\n",
         "expect scene Menu\n"},
        {"verse: level passed pays the bonus", "verse/levels",
         "wait 5\ntap SelectGame(3)\nwait 1\ntap grid/2\nwait 1\nkey L\nkey U\nkey Z\nwait 3\n"
         "expect param painelAcertou Win true\n",
         "expect scene Menu\nexpect state moedas 15\nexpect pref NivelComplete3 3\nexpect param Screens idScreen 1\n"
         "expect text Levels/Titulo Complete o Versículo\nexpect shown Levels/Scroll/grid/2/Feito\n",
         {"NivelComplete2"}},
        {"letter columns: play", "columns/basic", "wait 5\ntap SelectGame(0)\nwait 1\ntap grid/0\nwait 1\n",
         "expect scene Menu\nexpect param Screens idScreen 0\n"},
        {"word search: the verse", "", "wait 5\ntap CarregaCena(WordSearch)\nwait 1\n", "expect scene Menu\n"},
        {"word search: play", "", "wait 5\ntap CarregaCena(WordSearch)\nwait 1\ntap painelHistoria/Jogar\nwait 1\n",
         "expect scene Menu\n"},
        {"quiz: a round goes on", "quiz", "wait 5\ntap SetPanel(2)\nwait 1\ntype nome Ana\ntap JogarQuiz\nwait 5\n",
         "expect scene Quiz\nexpect param painelResposta Open false\n"},
        {"quiz: the end of the round", "quiz",
         "wait 5\ntap SetPanel(2)\nwait 1\ntype nome Ana\ntap JogarQuiz\nwait 52\ntap ProximoQuestao\nwait 1\n"
         "expect param painelAcabou Open true\n",
         "expect scene Menu\nexpect param Screens idScreen 0\n"},
    };
    for (const Case& c : cases) {
        test::Harness h(*c.content ? test::fixture(c.content) : test::shippedContent());
        for (const std::string& k : c.saved) h.engine.prefs().set(k, int32_t(0));
        EXPECT_EQ(h.run(c.setup), "") << c.name;
        EXPECT_EQ(h.run(std::string("key back\n") + c.expect), "") << c.name;
        EXPECT_EQ(h.exitCode(), 0) << c.name;
    }
}

// The scenes in the states that matter here: each screen and panel of the menu, each game in
// play, and the states that paint texts anew (answers judged, words right and wrong).
struct SceneCase {
    const char* name;
    const char* content;   // a fixture folder, or "" for the shipped content
    const char* script;    // from the start-up screen
    std::vector<std::string> saved{};   // keys in the store at the start
    std::vector<std::string> badges{};  // the judgements shown in this state
};
const SceneCase kScenes[] = {
    {"menu", "", "wait 5\n"},
    {"menu: level list", "", "wait 5\ntap SelectGame(1)\nwait 1\n"},
    {"menu: name screen", "", "wait 5\ntap SetPanel(2)\nwait 1\n"},
    {"menu: information", "", "wait 5\ntap OpenShow(true)\nwait 1\n"},
    {"menu: ranking", "", "wait 5\ntap OpenShow(true)\nwait 1\ntap ShowBible/card/OpenRanking(true)\nwait 1\n"},
    {"menu: exit", "", "wait 5\ntap Exit(true)\nwait 1\n"},
    {"menu without content", "none", "wait 5\n"},
    {"quiz", "quiz", "wait 5\ntap SetPanel(2)\nwait 1\ntype nome Ana\ntap JogarQuiz\nwait 5\n"},
    {"menu: ranking from the name screen", "",
     "wait 5\ntap SetPanel(2)\nwait 1\ntap NomePanel/OpenRanking(true)\nwait 1\n"},
    {"quiz: the ladder", "quiz", "wait 5\ntap SetPanel(2)\nwait 1\ntype nome Ana\ntap JogarQuiz\nwait 0.5\n"},
    {"quiz: an answer judged", "quiz",
     "wait 5\ntap SetPanel(2)\nwait 1\ntype nome Ana\ntap JogarQuiz\nwait 5\ntap Alternativas/A\nwait 0.1\n"},
    {"quiz: the end of the round", "quiz",
     "wait 5\ntap SetPanel(2)\nwait 1\ntype nome Ana\ntap JogarQuiz\nwait 52\ntap ProximoQuestao\nwait 1\n"
     "expect param painelAcabou Open true\n"},
    {"crossword", "crossword/levels", "wait 5\ntap SelectGame(1)\nwait 1\ntap grid/0\nwait 1\nkey P\n"},
    {"crossword: a right word", "crossword/levels",
     "wait 5\ntap SelectGame(1)\nwait 1\ntap grid/0\nwait 1\nkey P\nkey A\nkey Z\nframes 20\n", {}, {"Acertou"}},
    {"crossword: a wrong word", "crossword/levels",
     "wait 5\ntap SelectGame(1)\nwait 1\ntap grid/0\nwait 1\nkey A\nkey P\nkey Z\nframes 20\n", {}, {"Errou"}},
    {"crossword: level passed", "crossword/levels",
     "wait 5\ntap SelectGame(1)\nwait 1\ntap grid/0\nwait 1\nkey R\nkey E\nkey I\nwait 2.5\n"
     "expect param painelPassou Win true\n",
     {"Level 0 Palavra 0", "Level 0 Palavra 1", "Level 0 Palavra 2"}},
    {"word search: the verse", "", "wait 5\ntap CarregaCena(WordSearch)\nwait 1\n"},
    {"word search", "", "wait 5\ntap CarregaCena(WordSearch)\nwait 1\ntap painelHistoria/Jogar\nwait 1\n"},
    {"word search: a wrong word", "",
     "wait 5\ntap CarregaCena(WordSearch)\nwait 1\ntap painelHistoria/Jogar\nwait 1\ndown grid/0\nenter grid/1\nup\n"
     "frames 20\n", {}, {"Errado"}},
    {"complete the verse", "verse/levels", "wait 5\ntap SelectGame(3)\nwait 1\ntap grid/0\nwait 1\n"},
    {"complete the verse: the word found", "verse/levels",
     "wait 5\ntap SelectGame(3)\nwait 1\ntap grid/0\nwait 1\nkey E\nkey N\nkey T\nkey R\nkey I\nkey N\nkey C\n"
     "key H\nkey E\nkey I\nkey R\nkey A\nkey M\nkey E\nkey N\nkey T\nkey O\nframes 20\n", {}, {"acertou"}},
    {"complete the verse: level passed", "verse/levels",
     "wait 5\ntap SelectGame(3)\nwait 1\ntap grid/2\nwait 1\nkey L\nkey U\nkey Z\nwait 3\n"
     "expect param painelAcertou Win true\n", {"NivelComplete2"}},
    {"letter columns", "columns/basic", "wait 5\ntap SelectGame(0)\nwait 1\ntap grid/0\nwait 1\n"},
    {"letter columns with its clue", "", "wait 5\ntap SelectGame(0)\nwait 1\ntap grid/0\nwait 1\nexpect shown Pista\n"},
};

struct Scene {
    explicit Scene(const SceneCase& c) : h(*c.content ? test::fixture(c.content) : test::shippedContent()) {
        for (const std::string& k : c.saved) h.engine.prefs().set(k, int32_t(0));
        EXPECT_EQ(h.run(c.script), "") << c.name;
    }
    test::Harness h;
};

// Every text of every scene is readable over what lies under it.
TEST(Screens, EveryTextStandsOutFromWhatLiesUnderIt) {
    for (const SceneCase& c : kScenes) {
        Scene s(c);
        for (const Text& t : texts(s.h.engine.sceneRoot())) {
            char line[200];
            std::snprintf(line, sizeof line, "%s %.2f : 1 (%s on %s, %.0f units) \"%s\"", t.path.c_str(), t.contrast,
                          t.ink.toHex().c_str(), t.ground.toHex().c_str(), double(t.size), t.text.substr(0, 40).c_str());
            EXPECT_GE(t.contrast, needed(t)) << c.name << ": " << line;
            if (std::getenv("BG_CONTRAST")) std::printf("%s: %s\n", c.name, line);
        }
    }
}

bool overlap(const eng::ScreenRect& a, const eng::ScreenRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// What the player may press or drag, and the crossword's cells in play.
void controls(eng::Node& n, std::vector<eng::Node*>& out) {
    if (!n.shown || n.name == "info") return;
    bool cell = n.parent() && n.parent()->name == "grid" && n.parent()->parent() &&
                n.parent()->parent()->name == "Tabuleiro" && !n.name.empty();
    if ((n.button && n.button->enabled) || n.pointer || (n.scroll && n.scroll->enabled) || n.input || cell)
        out.push_back(&n);
    for (auto& c : n.children()) controls(*c, out);
}

// A notice shows where it covers no control and no cell in play, in every scene and state.
TEST(Screens, NoticesCoverNoControl) {
    for (const SceneCase& c : kScenes) {
        Scene s(c);
        eng::Node* info = s.h.node("info");
        ASSERT_NE(info, nullptr) << c.name;
        games::ui::showToast(*info, "Moedas insuficientes");
        s.h.frames(20);   // settled
        eng::ScreenRect toast = info->screenRect();
        std::vector<eng::Node*> under;
        controls(s.h.engine.sceneRoot(), under);
        for (eng::Node* n : under)
            EXPECT_FALSE(overlap(toast, n->screenRect())) << c.name << ": the notice covers " << n->name;
    }
}

// --- what a text covers ---------------------------------------------------------------------

// Where a label's letters lie (screen units, y down): its lines as the face sets them (reckoned
// in the bold face, a little wider than the regular one), placed in its box by its alignment.
eng::ScreenRect inkBox(eng::Node& n) {
    const eng::ScreenRect box = n.screenRect();
    const eng::Label& l = *n.label;
    std::string plain;
    for (const auto& run : eng::text::parseRich(l.text, 0)) plain += run.text;
    const float scale = box.h > 0 && n.size.y > 0 && !n.stretch ? box.h / n.size.y : 1.f;
    const float size = l.size * scale;
    auto measure = [size](const std::string& t) { return double(games::ui::boldTextWidth(t, size)); };
    float width = 0;
    std::size_t lines = 1;
    if (l.wrap && !l.fit) {
        const auto broken = eng::text::wrap(plain, box.w, measure);
        lines = std::max<std::size_t>(broken.size(), 1);
        for (const auto& [a, b] : broken) width = std::max(width, float(measure(plain.substr(a, b - a))));
    } else {
        width = float(measure(plain));
    }
    width = std::min(width, box.w);
    const float height = std::min(box.h, float(lines) * 1.17f * size);
    eng::ScreenRect r{box.x, box.y, width, height};
    if (l.align == eng::Align::Center) r.x = box.x + (box.w - width) / 2;
    if (l.align == eng::Align::Right) r.x = box.x + box.w - width;
    if (l.valign == eng::VAlign::Middle) r.y = box.y + (box.h - height) / 2;
    if (l.valign == eng::VAlign::Bottom) r.y = box.y + box.h - height;
    return r;
}

bool isPanel(const eng::Node& n) { return n.stretch && n.animator && n.find("card"); }

// The texts the player reads in this state: every text shown, but those under an open panel (its
// dim layer lies over them) and the game names a notice may lie on.
struct Seen {
    std::string path;
    eng::Node* node;
};
std::vector<Seen> textsInView(eng::Node& root) {
    static const std::vector<std::string> names{"Screens/Main/Titulo",   // the menu's "Jogos Bíblicos"
                                                "Titulo"};                // the letter columns' "Letras em Colunas"
    std::size_t top = 0;   // the first root child over which nothing is open
    for (std::size_t i = 0; i < root.childCount(); ++i)
        if (isPanel(*root.child(i)) && root.child(i)->shown) top = i;
    std::vector<Seen> out;
    std::function<void(eng::Node&, const std::string&)> walk = [&](eng::Node& n, const std::string& path) {
        if (!n.shown || n.name == "info") return;
        if (n.label && n.label->enabled && !n.label->text.empty() &&
            std::find(names.begin(), names.end(), path) == names.end())
            out.push_back({path, &n});
        for (std::size_t i = 0; i < n.childCount(); ++i) walk(*n.child(i), path + "/" + n.child(i)->name);
    };
    for (std::size_t i = top; i < root.childCount(); ++i) walk(*root.child(i), root.child(i)->name);
    return out;
}

// The longest notice each scene shows.
std::string longestNotice(const std::string& scene) {
    if (scene == "Menu") return "Digite seu nome";
    if (scene == "Quiz") return "Você não pode ter ajuda na última pergunta";
    if (scene == "Complete") return "Encontre a resposta nesta referência";
    if (scene == "TypeShift") return "Você não pode mais pedir ajuda";
    return "Moedas insuficientes";
}

// The notice of every scene and state lies on no text the player reads then, stays on the screen,
// and nothing is drawn over it: it shows above every panel and its dim layer.
TEST(Screens, NoticesCoverNoTextThePlayerReads) {
    for (const SceneCase& c : kScenes) {
        Scene s(c);
        eng::Node& root = s.h.engine.sceneRoot();
        eng::Node* info = s.h.node("info");
        ASSERT_NE(info, nullptr) << c.name;
        for (const std::string& message : {std::string("Bom jogo!"), longestNotice(s.h.engine.sceneName())}) {
            games::ui::showToast(*info, message);
            s.h.frames(20);   // settled
            const eng::ScreenRect toast = info->screenRect();
            EXPECT_GE(toast.x, 0.f) << c.name;
            EXPECT_LE(toast.x + toast.w, eng::kScreenW) << c.name;
            EXPECT_GE(toast.y, 0.f) << c.name;
            EXPECT_LE(toast.y + toast.h, eng::kScreenH) << c.name;
            for (const Seen& t : textsInView(root))
                EXPECT_FALSE(overlap(toast, inkBox(*t.node)))
                    << c.name << ": \"" << message << "\" lies on " << t.path << " \"" << t.node->text() << "\"";
        }
        // Drawn last of all: no node after it draws anything.
        ASSERT_EQ(info->parent(), &root) << c.name;
        std::function<bool(const eng::Node&)> draws = [&](const eng::Node& n) {
            if (n.image || n.label || !n.particles.empty() || n.get<eng::Confetti>()) return true;
            for (auto& k : n.children())
                if (draws(*k)) return true;
            return false;
        };
        for (std::size_t i = std::size_t(info->indexInParent()) + 1; i < root.childCount(); ++i)
            EXPECT_FALSE(draws(*root.child(i))) << c.name << ": " << root.child(i)->name << " is drawn over the notice";
    }
}

// A notice takes the width its text needs on one line, up to the screen's width less the margins,
// and only then wraps, a line taller for each line more.
TEST(Screens, ANoticeGrowsToOneLineBeforeItWraps) {
    eng::Node root("Root");
    eng::Node& info = games::ui::toast(root, {{0, 100}, 64, 30});
    const float widest = eng::kScreenW - 2 * games::ui::kNoticeMargin;
    struct Case {
        std::string message;
        bool oneLine;
    } cases[] = {{"Bom jogo!", true},
                 {"Você não pode mais pedir ajuda", true},
                 {"Encontre a resposta nesta referência", true},
                 {"Você não pode ter ajuda na última pergunta, nem pular, nem remover", false}};
    float last = 0;
    for (const Case& c : cases) {
        games::ui::showToast(info, c.message);
        const eng::Label& l = *info.child(0)->label;
        const float text = games::ui::boldTextWidth(c.message, 30);
        if (c.oneLine) {
            EXPECT_FLOAT_EQ(info.size.y, 64) << c.message;
            EXPECT_GE(info.size.x, text + 2 * games::ui::kNoticePad) << c.message;
            EXPECT_LE(info.size.x, widest) << c.message;
            EXPECT_GE(info.size.x, last) << c.message << ": a longer text, a wider pill";
            EXPECT_FALSE(l.wrap) << c.message;
            last = info.size.x;
        } else {
            EXPECT_FLOAT_EQ(info.size.x, widest) << c.message;
            EXPECT_GE(info.size.y, 64 + 30) << c.message << ": room for the second line";
            EXPECT_TRUE(l.wrap) << c.message;
        }
    }
    // The shipped face's widths: a text of capitals is wider than the same in small letters, and an
    // accented letter is as wide as its own.
    EXPECT_GT(games::ui::boldTextWidth("MOEDAS", 30), games::ui::boldTextWidth("moedas", 30));
    EXPECT_FLOAT_EQ(games::ui::boldTextWidth("ÉÇÃ", 30), games::ui::boldTextWidth("ECA", 30));
    EXPECT_FLOAT_EQ(games::ui::boldTextWidth("éçã", 30), games::ui::boldTextWidth("eca", 30));
}

// A right or wrong badge lies on no text the player reads as it shows (the crossword's letters are
// checked against their own cells in its test).
TEST(Screens, JudgementBadgesCoverNoTextThePlayerReads) {
    for (const SceneCase& c : kScenes) {
        if (c.badges.empty()) continue;
        Scene s(c);
        for (const std::string& name : c.badges) {
            eng::Node* badge = s.h.node(name);
            ASSERT_NE(badge, nullptr) << c.name << ": " << name;
            ASSERT_TRUE(badge->shownInHierarchy()) << c.name << ": " << name;
            const eng::ScreenRect b = badge->screenRect();
            for (const Seen& t : textsInView(s.h.engine.sceneRoot())) {
                if (t.node == badge || t.path.rfind("Tabuleiro/grid/", 0) == 0) continue;
                EXPECT_FALSE(overlap(b, inkBox(*t.node))) << c.name << ": " << name << " lies on " << t.path << " \""
                                                          << t.node->text() << "\"";
            }
        }
    }
}

// Confetti shown with a panel passes behind the panel's card: no piece is drawn on it.
TEST(Screens, ConfettiPassesBehindTheCardOfAnOpenPanel) {
    int seen = 0;
    for (const SceneCase& c : kScenes) {
        Scene s(c);
        eng::Node& root = s.h.engine.sceneRoot();
        eng::Node* confets = s.h.node("Confets") ? s.h.node("Confets") : s.h.node("confets");
        if (!confets || !confets->shownInHierarchy()) continue;
        for (int f = 0; f < 90; ++f) {   // a second and a half of falling
            s.h.frames(1);
            for (std::size_t i = 0; i < root.childCount(); ++i) {
                eng::Node& panel = *root.child(i);
                if (!isPanel(panel) || !panel.shown) continue;
                const eng::ScreenRect card = panel.find("card")->screenRect();
                const auto onCard = std::count_if(confets->particles.begin(), confets->particles.end(), [&](const auto& p) {
                    return p.color.a > 0 && overlap({p.p.x - p.w / 2, p.p.y - p.h / 2, p.w, p.h}, card);
                });
                ASSERT_EQ(onCard, 0) << c.name << ": pieces on the card of " << panel.name << " at frame " << f;
                ++seen;
            }
        }
    }
    EXPECT_GT(seen, 0) << "some state shows confetti with a panel";
}

// The controls of every open panel keep the margin of an end panel's from the card's edges.
TEST(Screens, PanelControlsKeepTheirMarginFromTheCardsEdge) {
    constexpr float kMargin = 36;
    int seen = 0;
    for (const SceneCase& c : kScenes) {
        Scene s(c);
        eng::Node& root = s.h.engine.sceneRoot();
        for (std::size_t i = 0; i < root.childCount(); ++i) {
            eng::Node& panel = *root.child(i);
            if (!isPanel(panel) || !panel.shown) continue;
            const eng::ScreenRect card = panel.find("card")->screenRect();
            std::function<void(eng::Node&)> walk = [&](eng::Node& n) {
                if (!n.shown) return;
                if (n.button && &n != &panel) {
                    const eng::ScreenRect b = n.screenRect();
                    ++seen;
                    EXPECT_GE(b.x - card.x, kMargin) << c.name << ": " << panel.name << "/" << n.name;
                    EXPECT_GE(card.x + card.w - (b.x + b.w), kMargin) << c.name << ": " << panel.name << "/" << n.name;
                    EXPECT_GE(b.y - card.y, kMargin) << c.name << ": " << panel.name << "/" << n.name;
                    EXPECT_GE(card.y + card.h - (b.y + b.h), kMargin) << c.name << ": " << panel.name << "/" << n.name;
                    return;
                }
                for (auto& k : n.children()) walk(*k);
            };
            walk(panel);
        }
    }
    EXPECT_GT(seen, 10);
}

// The round buttons of every top bar are a thumb wide.
TEST(Screens, TopBarButtonsAreAThumbWide) {
    for (const SceneCase& c : kScenes) {
        Scene s(c);
        eng::Node* bar = s.h.node("TopBar");
        ASSERT_NE(bar, nullptr) << c.name;
        for (auto& b : bar->children())
            if (b->button) {
                EXPECT_GE(b->size.x, 96.f) << c.name << ": " << b->name;
                EXPECT_GE(b->size.y, 96.f) << c.name << ": " << b->name;
            }
    }
}

}  // namespace
