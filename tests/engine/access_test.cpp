// The accessibility mirror on small trees built here: what it holds and leaves out, its reading
// order, its announcements, when it is rebuilt, and the keyboard's focus pressing through the
// pointer device.
#include <gtest/gtest.h>

#include "engine/access.hpp"
#include "engine/engine.hpp"
#include "engine/looks.hpp"

namespace {

using eng::Engine;
using eng::Node;

// These tests build small scenes from the box, button and text helpers, change a node or send a
// key to the device, run a frame, and then read the mirror that the engine exposes through
// access(). The frame between the change and the check matters, because that is when the mirror,
// the focus and the announcements catch up. Scene is the shared fixture: its counters tell which
// button acted, so a test can show both that the right one was pressed and that the others were
// not. The last test uses the same text helper for text size and reduced motion.
Node& box(Node& parent, const std::string& name, eng::Vec2 pos, eng::Vec2 size = {200, 80}) {
    Node& n = parent.add(name);
    n.pos = pos;
    n.size = size;
    n.image = eng::Image{};
    return n;
}

// The words sit in a child label stretched over the button, yet the mirror is expected to show one
// item per button, named by that label. The handler keeps the raw `presses` pointer, so the
// counter must outlive the node tree.
Node& button(Node& parent, const std::string& name, const std::string& text, eng::Vec2 pos, int* presses) {
    Node& b = box(parent, name, pos);
    b.button = eng::Button{true, [presses](Node&) { ++*presses; }};
    Node& t = b.add("Text");
    t.stretch = true;
    t.label = eng::Label{};
    t.label->text = text;
    return b;
}

Node& text(Node& parent, const std::string& name, const std::string& t, eng::Vec2 pos) {
    Node& n = parent.add(name);
    n.pos = pos;
    n.size = {400, 60};
    n.label = eng::Label{};
    n.label->text = t;
    return n;
}

std::vector<std::string> names(const Engine& e) {
    std::vector<std::string> out;
    for (const auto& it : e.access().items()) out.push_back(it.name);
    return out;
}

// The scene builder captures `this` and the buttons keep the addresses of the counters, so a Scene
// must stay where it was constructed. The constructor runs one frame, so the mirror is ready when
// a test starts. `panel` stays null unless withPanel is set.
struct Scene {
    Engine e;
    int left = 0, right = 0, below = 0, inPanel = 0;
    Node* panel = nullptr;
    explicit Scene(bool withPanel = false) {
        e.registerScene("T", [this, withPanel](Engine&, Node& root) {
            text(root, "Titulo", "Escolha <color=#FF0000>um</color> jogo", {0, 500});
            // Direita is added before Esquerda although it stands to the right, so a mirror that
            // merely followed the tree's order would fail the reading-order test.
            button(root, "Direita", "Direita", {150, 300}, &right);
            button(root, "Esquerda", "Esquerda", {-150, 300}, &left);
            // The hidden button shares `below` with Baixo, so a press that wrongly reached it
            // would also show up in the counts.
            Node& hidden = button(root, "Oculto", "Oculto", {0, 0}, &below);
            hidden.shown = false;
            button(root, "Baixo", "Baixo", {0, -300}, &below);
            Node& deco = text(root, "Deco", "★", {0, -500});
            (void)deco;
            if (withPanel) {
                Node& m = root.add("Painel");
                m.stretch = true;
                m.image = eng::Image{eng::Color::hex(0, 0.7f), 0, true, true};
                button(m, "Ok", "Ok", {0, 0}, &inPanel);
                panel = &m;
            }
        });
        e.loadNow("T");
        e.frame();
    }
};

TEST(AccessMirror, HoldsControlsAndTextsInReadingOrderAndLeavesOutWhatDoesNotShow) {
    Scene s;
    // Top to bottom, a row left to right; the hidden button and the bare star are not read; the
    // colour mark-up is not said.
    EXPECT_EQ(names(s.e), (std::vector<std::string>{"Escolha um jogo", "Esquerda", "Direita", "Baixo"}));
    auto controls = s.e.access().controls();
    // Three of the four items are controls, the title being plain text; controls() holds indexes
    // into items(), not the items themselves.
    ASSERT_EQ(controls.size(), 3u);
    EXPECT_EQ(s.e.access().items()[std::size_t(controls[0])].kind, eng::AccessItem::Kind::Button);
}

TEST(AccessMirror, AnOpenPanelHoldsEverythingAndTakesTheFocusOfAKeyboardPlayer) {
    Scene s(true);
    // The panel was added last and stretches over the root, and while it shows, the four items
    // behind it are absent from the mirror.
    EXPECT_EQ(names(s.e), (std::vector<std::string>{"Ok"}));
    s.panel->shown = false;
    s.e.frame();
    EXPECT_EQ(names(s.e).size(), 4u);
    // This puts the focus on a button behind the panel, so that showing the panel again has a
    // focus to move.
    s.e.device().key("tab");
    s.e.frame();
    ASSERT_NE(s.e.access().focused(), nullptr);
    s.panel->shown = true;
    s.e.frame();
    ASSERT_NE(s.e.access().focused(), nullptr);
    EXPECT_EQ(s.e.access().focused()->name, "Ok");
    s.e.device().key("enter");
    s.e.frame();
    EXPECT_EQ(s.inPanel, 1);
    // The old focus must not act as well: Enter reaches Ok alone and the counters of the buttons
    // behind stay at 0.
    EXPECT_EQ(s.left + s.right + s.below, 0);
}

TEST(AccessMirror, TabCyclesBothWaysAndEnterOrSpacePressesThroughTheDevice) {
    Scene s;
    auto focused = [&] { return s.e.access().focused() ? s.e.access().focused()->name : std::string("-"); };
    std::vector<std::string> order;
    // Four tabs over three controls: the fourth wraps from Baixo back to Esquerda, and the
    // shift+tab after it wraps the other way, to Baixo.
    for (int i = 0; i < 4; ++i) {
        s.e.device().key("tab");
        s.e.frame();
        order.push_back(focused());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Esquerda", "Direita", "Baixo", "Esquerda"}));
    s.e.device().key("shift+tab");
    s.e.frame();
    EXPECT_EQ(focused(), "Baixo");
    s.e.device().key("enter");
    s.e.frame();
    EXPECT_EQ(s.below, 1);
    // Space arrives as typed text rather than as a named key, so it needs its own check beside
    // Enter.
    s.e.device().text(" ");
    s.e.frame();
    EXPECT_EQ(s.below, 2);
    // The arrows move within a group of controls, to the nearest one that way.
    s.e.device().key("shift+tab");
    // Both keys go in before one frame and are handled in order: shift+tab goes from Baixo to
    // Direita, then right finds no control further that way and the focus stays.
    s.e.device().key("right");
    s.e.frame();
    EXPECT_EQ(focused(), "Direita");
    // Esquerda lies 300 units away in the same row, while Baixo, though also to the left, is 600
    // lower, so the focus goes to Esquerda.
    s.e.device().key("left");
    s.e.frame();
    EXPECT_EQ(focused(), "Esquerda");
    // A press of a player's own drops the keyboard's focus.
    s.e.device().press({10, 10});
    s.e.device().release({10, 10});
    s.e.frame();
    EXPECT_EQ(focused(), "-");
}

TEST(AccessMirror, EnterWithoutAFocusIsTheGamesAndTabNeverIs) {
    Scene s;
    s.e.device().key("enter");
    s.e.frame();
    // With nothing focused, Enter is passed on to the game's own input; Tab, below, is kept from
    // it even though the game did not ask for the focus.
    EXPECT_TRUE(s.e.input().keyDown("enter"));
    s.e.device().key("tab");
    s.e.frame();
    EXPECT_FALSE(s.e.input().keyDown("tab"));
    EXPECT_EQ(s.left + s.right + s.below, 0);
}

TEST(AccessMirror, IsRebuiltOnlyWhenWhatItReadsChanges) {
    Scene s;
    long v = s.e.access().version();
    for (int i = 0; i < 10; ++i) s.e.frame();
    EXPECT_EQ(s.e.access().version(), v);
    eng::findPath(s.e.sceneRoot(), "Titulo")->setText("Outro");
    s.e.frame();
    // Exactly one step: the ten idle frames above added nothing, and one changed text causes one
    // rebuild.
    EXPECT_EQ(s.e.access().version(), v + 1);
    EXPECT_EQ(names(s.e).front(), "Outro");
}

TEST(AccessMirror, SaysANoticeEachTimeItShowsAndAClocksLastSecondsAtOnce) {
    Engine e;
    Node* toast = nullptr;
    Node* clock = nullptr;
    Node* dialog = nullptr;
    e.registerScene("T", [&](Engine&, Node& root) {
        toast = &text(root, "info", "", {0, 0});
        toast->shown = false;
        toast->access = eng::Accessible{.role = eng::AccessRole::Status};
        clock = &text(root, "Timer", "12", {0, 400});
        // Counting is silent above 10; the step from 12 to 10 below reaches the limit and is
        // spoken as "10 segundos", marked urgent.
        clock->access = eng::Accessible{.urgentFrom = 10};
        dialog = &root.add("Passou");
        dialog->shown = false;
        dialog->access = eng::Accessible{.role = eng::AccessRole::Dialog, .name = "Nível concluído!"};
    });
    e.loadNow("T");
    e.frame();
    // The first frame says nothing: the notice and the dialog are hidden and the clock still reads
    // 12.
    EXPECT_TRUE(e.access().takeAnnouncements().empty());
    toast->setText("Moedas insuficientes");
    toast->shown = true;
    clock->setText("10");
    dialog->shown = true;
    e.frame();
    // Taking the announcements also empties the queue, which is why a second take after another
    // quiet frame finds none.
    auto said = e.access().takeAnnouncements();
    ASSERT_EQ(said.size(), 3u);
    EXPECT_EQ(said[0].text, "Moedas insuficientes");
    EXPECT_FALSE(said[0].urgent);
    EXPECT_EQ(said[1].text, "10 segundos");
    EXPECT_TRUE(said[1].urgent);
    EXPECT_EQ(said[2].text, "Nível concluído!");
    e.frame();
    EXPECT_TRUE(e.access().takeAnnouncements().empty());   // said once, not every frame
    toast->shown = false;
    // The hidden state has to last through a frame; otherwise the mirror would see no change
    // between the two showings.
    e.frame();
    toast->shown = true;
    e.frame();
    EXPECT_EQ(e.access().takeAnnouncements().size(), 1u);  // shown again: said again
}

TEST(AccessMirror, ReadsABlankAsLacunaAndCollapsesSpace) {
    // A run of underscores is a blank to fill in and is read as a word, and the line break becomes
    // one space; the single underscore in "um_dois" below stays as it is.
    EXPECT_EQ(eng::spokenText("No princípio criou ____ os\ncéus"), "No princípio criou lacuna os céus");
    EXPECT_EQ(eng::spokenText("<color=#FD1E54>LUZ</color>  do mundo"), "LUZ do mundo");
    EXPECT_EQ(eng::spokenText("um_dois"), "um_dois");
}

TEST(Comfort, LargerTextGrowsSmallLabelsAndGivesThemBackAndLessMotionOnlyFades) {
    Engine e;
    Node* small = nullptr;
    Node* big = nullptr;
    Node* panel = nullptr;
    e.registerScene("T", [&](Engine&, Node& root) {
        small = &text(root, "Texto", "Olá", {0, 0});
        small->label->size = 30;
        // Without wrapping, the text has to fit the 400-unit box on one line, which the long
        // sentence further down relies on.
        small->label->wrap = false;
        big = &text(root, "Titulo", "Jogos", {0, 300});
        big->label->size = 60;
        panel = &root.add("Painel");
        panel->shown = false;
        panel->addAnimator().define("Open", eng::Animator::Kind::Bool, 0);
        panel->animator->setLook(std::make_unique<eng::PanelLook>("Open", eng::PanelLook::Style::SlideUp));
    });
    e.loadNow("T");
    e.setLargeText(true);
    EXPECT_FLOAT_EQ(small->label->size, 30 * eng::kLargeText);
    EXPECT_FLOAT_EQ(big->label->size, 60);
    e.setLargeText(true);             // twice: grown once
    EXPECT_FLOAT_EQ(small->label->size, 30 * eng::kLargeText);
    // Loading runs the builder again, so `small`, `big` and `panel` now point into the new tree.
    e.loadNow("T");                    // a scene loaded later grows too
    EXPECT_FLOAT_EQ(small->label->size, 30 * eng::kLargeText);
    // A text too long for its box at the larger size keeps its size, and grows again when shorter.
    small->setText("Um texto longo demais para a sua linha");
    // The fit is checked again during a frame, so the size is read only after one has run.
    e.frame();
    EXPECT_FLOAT_EQ(small->label->size, 30);
    small->setText("Olá");
    e.frame();
    EXPECT_FLOAT_EQ(small->label->size, 30 * eng::kLargeText);
    e.setLargeText(false);
    EXPECT_FLOAT_EQ(small->label->size, 30);

    e.comfort().lessMotion = true;
    // SlideUp would normally move the panel while it opens. After a single frame the fade is still
    // under way, so alpha is below 1 while the offset is already 0.
    panel->animator->setBool("Open", true);
    e.frame();
    EXPECT_EQ(panel->offset.y, 0);     // no slide, only the fade
    EXPECT_LT(panel->alpha, 1);
}

}  // namespace
