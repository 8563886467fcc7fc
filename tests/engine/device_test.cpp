// The player's way in and the window's clock: the pointer device's touch slop, panels that take
// presses only when fully open, looks after the frame's routines, and the frame pacer on a fake
// clock (a routine due in 3 s after a 3 s sleep; the quiz ladder's 3.6 s).
#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "engine/frame_pacer.hpp"
#include "engine/looks.hpp"
#include "games/quiz/quiz.hpp"
#include "support/harness.hpp"

namespace {

using eng::Engine;
using eng::Node;
using eng::Vec2;

// A level list in miniature: a vertical scroll view whose content holds one button.
struct ScrollWithButton {
    Engine e;
    Node* view = nullptr;
    Node* content = nullptr;
    int clicks = 0;
    ScrollWithButton() {
        view = &e.sceneRoot().add("view");
        view->size = {600, 800};
        view->image = eng::Image{};
        view->scroll = eng::ScrollView{};
        view->scroll->inertia = false;
        content = &view->add("content");
        content->size = {600, 2000};
        view->scroll->content = content;
        Node& b = content->add("button");
        b.size = {200, 100};
        b.image = eng::Image{};
        b.button = eng::Button{true, [this](Node&) { ++clicks; }};
        e.frame();
    }
    Vec2 button() { return content->find("button")->screenRect().center(); }
};

TEST(Device, APressThatMovesWithinTheSlopIsAClickBeyondItADrag) {
    struct Case { float dy; bool finger; bool click; };
    const Case cases[] = {
        {0, false, true},   {0, true, true},     // a release sent as a move to the same point
        {6, false, true},   {6, true, true},     // a finger's tremble
        {11.9f, true, true},
        {12.5f, false, false}, {12.5f, true, false},
        {40, false, false}, {-40, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("dy " + std::to_string(c.dy) + (c.finger ? " finger" : " mouse"));
        ScrollWithButton s;
        eng::PointerDevice& d = s.e.device();
        Vec2 p = s.button(), q{p.x, p.y + c.dy};
        if (c.finger) {
            d.fingerDown(3, p);
            s.e.frame();
            d.fingerMove(3, q);
            s.e.frame();
            d.fingerUp(3, q);
        } else {
            d.press(p);
            s.e.frame();
            d.move(q);
            s.e.frame();
            d.release(q);
        }
        s.e.frame();
        EXPECT_EQ(s.clicks, c.click ? 1 : 0);
        // A drag takes the whole way from the press: the content stays under the finger.
        EXPECT_FLOAT_EQ(s.content->pos.y, c.click ? 0.f : -c.dy);
    }
}

TEST(Device, OnlyTheFirstFingerIsThePointerAndTheMouseCannotMoveItsPress) {
    ScrollWithButton s;
    eng::PointerDevice& d = s.e.device();
    Vec2 p = s.button();
    d.fingerDown(1, p);
    d.fingerDown(2, {p.x, p.y + 300});   // a second finger is ignored
    d.move({p.x, p.y + 300});            // so is the mouse while the finger holds
    d.fingerUp(2, {p.x, p.y + 300});
    s.e.frame();
    EXPECT_TRUE(d.held());
    d.fingerUp(1, p);
    s.e.frame();
    EXPECT_EQ(s.clicks, 1);
    EXPECT_FLOAT_EQ(s.content->pos.y, 0);
}

TEST(Device, APanelTakesPressesOnlyFullyOpenAndLetsThemThroughWhileClosing) {
    Engine e;
    int below = 0, onPanel = 0;
    Node& under = e.sceneRoot().add("under");
    under.stretch = true;
    under.image = eng::Image{};
    under.button = eng::Button{true, [&](Node&) { ++below; }};
    Node& panel = e.sceneRoot().add("panel");
    panel.stretch = true;
    panel.image = eng::Image{eng::Color::hex(0, 0.5f)};
    Node& ok = panel.add("ok");
    ok.size = {300, 120};
    ok.image = eng::Image{};
    ok.button = eng::Button{true, [&](Node&) { ++onPanel; }};
    panel.addAnimator().setLook(std::make_unique<eng::PanelLook>("Open"));
    auto tap = [&] {
        Vec2 p = ok.screenRect().center();
        e.device().press(p);
        e.device().release(p);
        e.frame();
    };
    panel.animator->setBool("Open", true);
    e.frame();
    tap();   // still opening: the panel catches it, nothing acts
    EXPECT_EQ(onPanel + below, 0);
    for (int i = 0; i < 20; ++i) e.frame();
    tap();
    EXPECT_EQ(onPanel, 1);
    panel.animator->setBool("Open", false);
    e.frame();
    tap();   // closing: through to what lies below
    EXPECT_EQ(onPanel, 1);
    EXPECT_EQ(below, 1);
}

// Dims its node while a flag that routines set is on, as a key shows it is used.
struct FlagLook : eng::BehaviourOf<FlagLook> {
    bool* flag = nullptr;
    void lateUpdate(float) override { node().image->color = *flag ? eng::Color::hex(0x444444) : eng::Color::white(); }
};

eng::Routine setLater(bool& flag) {
    co_await eng::wait(0.5);
    flag = true;
}

TEST(Device, LooksShowWhatTheFramesRoutinesDid) {
    Engine e;
    bool used = false;
    Node& key = e.sceneRoot().add("key");
    key.image = eng::Image{};
    auto& look = key.addBehaviour<FlagLook>();
    look.flag = &used;
    e.frame();
    look.startRoutine(setLater(used));
    for (int i = 0; i < 60 && !used; ++i) e.frame();
    ASSERT_TRUE(used);
    EXPECT_EQ(key.image->color, eng::Color::hex(0x444444)) << "in the frame the routine ran";
}

// The window loop on a fake clock at 60 Hz: sleeps as the pacer plans, wakes, runs the time.
struct FakeWindow {
    Engine& e;
    double now = 100;   // a real clock that does not start at 0
    eng::FramePacer pacer{e, now};
    long long wakes = 0;
    explicit FakeWindow(Engine& engine) : e(engine) { e.setHeadless(false); }
    // Lives `seconds` of real time; stops early when `until` holds after a frame.
    double live(double seconds, const std::function<bool()>& until = {}) {
        double start = now, end = now + seconds;
        while (now < end - 1e-9) {
            double nap = pacer.plan(now);
            now = nap < 0 ? end : std::min(end, now + std::max(nap, 1.0 / 60));
            pacer.advance(now);
            ++wakes;
            if (until && until()) break;
        }
        return now - start;
    }
};

struct Owner : eng::BehaviourOf<Owner> {};

eng::Routine mark(Engine& e, double& at) {
    co_await eng::wait(3);
    at = e.time();
}

TEST(FramePacer, WhatFellDueInASleepHasRunWhenTheLoopWakes) {
    Engine e;
    auto& p = e.sceneRoot().add("n").addBehaviour<Owner>();
    FakeWindow w(e);
    w.live(0.1);
    double start = e.time(), ran = -1;
    p.startRoutine(mark(e, ran));
    EXPECT_DOUBLE_EQ(w.pacer.plan(w.now), 3.0) << "the loop may sleep until the routine is due";
    w.now += 3;
    w.pacer.advance(w.now);
    EXPECT_NEAR(ran - start, 3.0, 1e-6);
    EXPECT_NEAR(e.time() - start, 3.0, 1e-9) << "game time followed the real clock";
    EXPECT_LT(e.frameCount(), 20) << "the quiet stretch passed without frames";
    // A stall (the process stopped for a minute) is cut short; the time planned still runs.
    p.startRoutine(mark(e, ran));
    double planned = w.pacer.plan(w.now);
    double before = e.time();
    w.now += 60;
    w.pacer.advance(w.now);
    EXPECT_NEAR(e.time() - before, planned + eng::FramePacer::kMaxStep, 1e-9);
    EXPECT_NEAR(ran - before, 3.0, 1e-6);
}

TEST(FramePacer, TheQuizLadderClosesThreePointSixSecondsAfterTheNextQuestion) {
    test::Harness h(test::fixture("quiz"));
    h.gc().nome = "ANA";
    h.engine.loadNow("Quiz");
    FakeWindow w(h.engine);
    auto& quiz = *h.engine.find<games::quiz::Quiz>();
    auto ladderOpen = [&] { return h.node("painelValues")->animator->getBool("Win"); };
    auto press = [&](const std::string& path) {
        Vec2 p = h.node(path)->screenRect().center();
        h.engine.device().press(p);
        h.engine.device().release(p);
    };
    w.live(5);
    ASSERT_FALSE(ladderOpen());
    press(quiz.round()->rightLetter());
    w.live(3);
    ASSERT_TRUE(h.node("painelResposta")->animator->getBool("Open"));
    press("ProximoQuestao");
    w.live(0.2, ladderOpen);
    ASSERT_TRUE(ladderOpen());
    w.wakes = 0;
    double shown = w.live(10, [&] { return !ladderOpen(); });
    EXPECT_NEAR(shown, 3.6, 0.05);
    EXPECT_LT(w.wakes, 200) << "the ladder's wait is slept, not spun";
}

}  // namespace
