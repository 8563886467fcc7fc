// The engine's frame loop, routines, scenes, input routing and text helpers.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/engine.hpp"
#include "engine/looks.hpp"
#include "engine/text.hpp"
#include "engine/text_layout.hpp"

namespace {

using eng::Engine;
using eng::Node;

// A behaviour whose routines and calls write into a shared log.
struct Probe : eng::BehaviourOf<Probe> {
    std::vector<std::string>* log = nullptr;
    int starts = 0, updates = 0;
    void start() override { ++starts; }
    void update(float) override { ++updates; }
};

// Counts a step only after its wait has passed, so `done` stays 0 while the first wait is pending.
// The routine outlives the call that makes it and holds references, so the engine and both results
// must live until it ends.
eng::Routine stepLoop(Engine& e, int steps, double step, double& endTime, int& done) {
    for (int i = 0; i < steps; ++i) {
        co_await eng::wait(step);
        ++done;
    }
    endTime = e.time();
}

// Frames here are 1/60 s, so each wait of 0.05 s is three frames and ten of them take 30. Rounding
// every wait up to one frame more would take 40 frames, about 0.67 s, and fail the one-frame
// tolerance: lateness must not add up from wait to wait.
TEST(Routines, FirstStepRunsAtOnceAndTenStepsOfAFiftiethTakeHalfASecond) {
    Engine e;
    Node& n = e.sceneRoot().add("n");
    auto& p = n.addBehaviour<Probe>();
    e.frame();
    // The length is measured as a difference because a frame has already run, so the clock need
    // not be at zero when the routine starts.
    double start = e.time(), end = -1;
    int done = 0;
    p.startRoutine(stepLoop(e, 10, 0.05, end, done));
    EXPECT_EQ(done, 0);
    for (int i = 0; i < 40; ++i) e.frame();
    EXPECT_EQ(done, 10);
    EXPECT_NEAR(end - start, 0.5, 1.0 / 60 + 1e-9);
}

// Each mark shows how far the routine has come. A wait of zero still gives up the rest of the
// frame, so 3 never lands in the same frame as 2.
eng::Routine marks(std::vector<int>& out) {
    out.push_back(1);
    co_await eng::next_frame();
    out.push_back(2);
    co_await eng::wait(0);
    out.push_back(3);
}

TEST(Routines, NextFrameAndWaitZeroResumeOnTheFollowingFrames) {
    Engine e;
    auto& p = e.sceneRoot().add("n").addBehaviour<Probe>();
    std::vector<int> out;
    // startRoutine runs the body up to its first wait before it returns, which is why 1 is there
    // with no frame run.
    p.startRoutine(marks(out));
    EXPECT_EQ(out, (std::vector<int>{1}));
    e.frame();
    EXPECT_EQ(out, (std::vector<int>{1, 2}));
    e.frame();
    EXPECT_EQ(out, (std::vector<int>{1, 2, 3}));
}

// Awaited by `outer` and `middle`, never started by itself: its marks of 10 and 11 show when
// control is inside the awaited routine.
eng::Routine inner(std::vector<int>& out) {
    out.push_back(10);
    co_await eng::wait(0.5);
    out.push_back(11);
}

eng::Routine outer(std::vector<int>& out) {
    out.push_back(1);
    co_await inner(out);
    out.push_back(2);
    co_await eng::wait(0.5);
    out.push_back(3);
}

// The half second of `inner` is 30 frames. After 29 nothing has moved; the 30th ends `inner`, and
// `outer` goes on in that same frame to 2 and its own wait, which takes another 30.
TEST(Routines, AnAwaitedRoutineRunsInsideItsCaller) {
    Engine e;
    auto& p = e.sceneRoot().add("n").addBehaviour<Probe>();
    std::vector<int> out;
    p.startRoutine(outer(out));
    EXPECT_EQ(out, (std::vector<int>{1, 10}));
    for (int i = 0; i < 29; ++i) e.frame();
    EXPECT_EQ(out, (std::vector<int>{1, 10}));
    e.frame();
    EXPECT_EQ(out, (std::vector<int>{1, 10, 11, 2}));
    for (int i = 0; i < 30; ++i) e.frame();
    EXPECT_EQ(out, (std::vector<int>{1, 10, 11, 2, 3}));
}

eng::Routine middle(std::vector<int>& out) {
    co_await inner(out);
    out.push_back(20);   // finishes in the resumption that finished inner
}

// Awaits `middle` twice, so the frame that ends the first chain of three routines must also start
// the second one.
eng::Routine top(std::vector<int>& out) {
    co_await middle(out);
    out.push_back(30);
    co_await middle(out);
    out.push_back(31);
}

// In frame 30 `inner` ends with 11, `middle` adds 20 and ends, `top` adds 30 and awaits a new
// `middle`, whose `inner` adds 10 and waits. All of that is one resumption; a hand-over that cost
// a frame per level would leave the list short here.
TEST(Routines, FinishingRoutinesHandOverUpAChainOfCallersInOneFrame) {
    Engine e;
    auto& p = e.sceneRoot().add("n").addBehaviour<Probe>();
    std::vector<int> out;
    p.startRoutine(top(out));
    EXPECT_EQ(out, (std::vector<int>{10}));
    for (int i = 0; i < 30; ++i) e.frame();
    EXPECT_EQ(out, (std::vector<int>{10, 11, 20, 30, 10}));
    for (int i = 0; i < 30; ++i) e.frame();
    EXPECT_EQ(out, (std::vector<int>{10, 11, 20, 30, 10, 11, 20, 31}));
}

TEST(Routines, RoutinesAndDelayedCallsEndWithTheirObject) {
    Engine e;
    Node& n = e.sceneRoot().add("n");
    auto& p = n.addBehaviour<Probe>();
    std::vector<int> out;
    int calls = 0;
    p.startRoutine(outer(out));
    // Due after 12 frames, so the single frame before the removal leaves both this call and the
    // routine still waiting.
    p.invoke([&] { ++calls; }, 0.2);
    e.frame();
    n.remove();
    EXPECT_EQ(e.sceneRoot().childCount(), 0u);  // detached at once
    // Two seconds, well past the 0.2 s of the call and the half second of the routine, so anything
    // that outlived the node would show.
    for (int i = 0; i < 120; ++i) e.frame();
    EXPECT_EQ(out, (std::vector<int>{1, 10}));
    EXPECT_EQ(calls, 0);
    // What belonged to the removed node must leave the scheduler as well, not just stay silent, or
    // dead entries would pile up.
    EXPECT_EQ(e.scheduler().pending(), 0u);
}

// After the removal the routine touches only `after`, which belongs to the test and not to the
// node. The routine's own state must stay alive until it next waits, although its owner is already
// gone.
eng::Routine removesItsOwner(Node& n, int& after) {
    co_await eng::wait(0.1);
    n.remove();  // the owner goes while its own routine runs: the step finishes, nothing more
    ++after;
    co_await eng::wait(0.1);
    ++after;
}

TEST(Routines, ARoutineThatRemovesItsOwnNodeStopsAtItsNextWait) {
    Engine e;
    Node& n = e.sceneRoot().add("n");
    auto& p = n.addBehaviour<Probe>();
    int after = 0;
    p.startRoutine(removesItsOwner(n, after));
    // Sixty frames are a second, five times the 0.2 s the two waits would need, so a count of 1
    // means the second wait never resumed.
    for (int i = 0; i < 60; ++i) e.frame();
    EXPECT_EQ(after, 1);
}

TEST(Behaviours, StartRunsAfterTheCreatingCallAndBeforeTheFirstUpdate) {
    Engine e;
    // The template stands outside the scene tree; `instantiate` gives the copy under `parent` a
    // Probe of its own, and that one's counts are checked.
    Node tmpl("tmpl", &e);
    auto& t = tmpl.addBehaviour<Probe>();
    (void)t;
    Node& parent = e.sceneRoot().add("parent");
    Node& copy = tmpl.instantiate(parent);
    copy.add("child-added-after");  // the same call goes on building the copy
    auto* p = copy.get<Probe>();
    ASSERT_NE(p, nullptr);
    // Still zero although the copy is complete with its behaviour: start is left to the next
    // frame, so code that goes on filling in a copy is done before start sees it.
    EXPECT_EQ(p->starts, 0);
    e.frame();
    EXPECT_EQ(p->starts, 1);
    EXPECT_EQ(p->updates, 1);
    copy.shown = false;
    e.frame();
    EXPECT_EQ(p->updates, 1);  // a hidden node gets no frame step
}

// A busy behaviour that knows until when it shows nothing new (a timer showing whole seconds).
struct QuietTimer : eng::BehaviourOf<QuietTimer> {
    bool on = true;
    // A negative time means no quiet time is known, so a busy timer left at -1 needs every frame.
    double until = -1;
    bool busy() const override { return on; }
    double quietUntil() const override { return until; }
};

// The window may sleep while only such behaviours need frames: the engine gives the earliest of
// their times, and none when anything else needs frames or nothing does.
TEST(Behaviours, TheQuietTimeIsTheEarliestOfTheBusyBehavioursOnly) {
    Engine e;
    auto& a = e.sceneRoot().add("a").addBehaviour<QuietTimer>();
    auto& b = e.sceneRoot().add("b").addBehaviour<QuietTimer>();
    Node& view = e.sceneRoot().add("view");
    Node& content = view.add("content");
    struct Case { const char* what; bool aOn; double aUntil; bool bOn; double bUntil; bool scrolling; double want; };
    // Times are on the engine's clock, and one frame per case keeps it far below 1.5. The -1 of an
    // idle timer is ignored, while the same -1 from a busy one overrules the other's 2.0. With
    // nothing busy the times left in the timers do not count either.
    const Case cases[] = {
        {"both quiet", true, 2.0, true, 1.5, false, 1.5},
        {"one quiet, one idle", true, 2.0, false, -1, false, 2.0},
        {"one busy on every frame", true, 2.0, true, -1, false, -1},
        {"a scroll view moving", true, 2.0, true, 1.5, true, -1},
        {"nothing busy", false, 2.0, false, 1.5, false, -1},
    };
    for (const Case& c : cases) {
        a.on = c.aOn;
        a.until = c.aUntil;
        b.on = c.bOn;
        b.until = c.bUntil;
        // Rebuilt for each case, so the velocity given in one case cannot keep the view moving in
        // the next.
        view.scroll.reset();
        if (c.scrolling) {
            view.scroll = eng::ScrollView{};
            view.scroll->content = &content;
            // The speed is what makes the view need frames: it moves its content on each one, so
            // no timer's quiet time may hold.
            view.scroll->velocity = {0, 500};
        }
        e.frame();
        EXPECT_DOUBLE_EQ(e.quietUntil(), c.want) << c.what;
    }
}

TEST(Scenes, ALoadTakesEffectAtTheEndOfTheFrameAndPersistentObjectsSurvive) {
    Engine e;
    int built = 0;
    e.registerScene("A", [&](Engine&, Node& root) { root.add("a"); ++built; });
    e.registerScene("B", [&](Engine&, Node& root) { root.add("b"); });
    e.loadNow("A");
    Node& keep = e.sceneRoot().add("keep");
    auto& probe = keep.addBehaviour<Probe>();
    // `keep` was added under scene A's root and would end with that scene; this call is what lets
    // it outlast the load.
    e.makePersistent(keep);
    // The loader dies with scene A, so what it saw is kept outside it.
    struct Loader : eng::BehaviourOf<Loader> {
        bool* sawA = nullptr;
        void update(float) override {
            // Only asks for the scene. The check that follows in the same call must still find A
            // and its node, since replacing the tree here would destroy this behaviour while it
            // runs.
            engine().load("B");
            *sawA = engine().sceneName() == "A" && engine().sceneRoot().find("a");
        }
    };
    bool sawA = false;
    e.sceneRoot().find("a")->addBehaviour<Loader>().sawA = &sawA;
    e.frame();
    EXPECT_TRUE(sawA) << "the rest of the frame still ran in scene A";
    EXPECT_EQ(e.sceneName(), "B");
    EXPECT_NE(e.sceneRoot().find("b"), nullptr);
    EXPECT_EQ(e.sceneRoot().find("a"), nullptr);
    // Compares addresses: the Probe that survives is the same object, not one built again, so
    // references to persistent objects stay good across a load.
    EXPECT_EQ(e.find<Probe>(), &probe);
    e.load("Nowhere");  // unknown: logged, nothing changes
    e.frame();
    EXPECT_EQ(e.sceneName(), "B");
}

// The sources play with no backend set, so `audio` has to remember each channel's mute and current
// loop itself and pass them on when a backend arrives.
TEST(Audio, ABackendSetLateHearsTheMutesAndTheLoopThatCameBefore) {
    struct Backend : eng::AudioBackend {
        std::vector<std::string> calls;
        void play(int channel, const std::string& clip, bool loop) override {
            calls.push_back("play " + std::to_string(channel) + " " + clip + (loop ? " loop" : ""));
        }
        void setMute(int channel, bool mute) override {
            calls.push_back("mute " + std::to_string(channel) + (mute ? " on" : " off"));
        }
    };
    eng::Audio audio;
    eng::AudioClip music{"Music"}, tap{"Tap"};
    eng::AudioSource bg(&audio, 0, true), fx(&audio, 1);
    bg.clip = &music;
    // Loops by itself, as the "loop" in the replayed call shows, and is left out of the list of
    // played cues.
    bg.playBackground();
    bg.setMute(true);
    fx.clip = &tap;
    fx.loop = true;
    fx.play();
    fx.loop = false;
    fx.play();  // a single play ends the channel's loop
    EXPECT_EQ(audio.takePlayed(), (std::vector<std::string>{"Tap", "Tap"})) << "the music is no cue";
    Backend b;
    audio.setBackend(&b);
    // Each channel gets its mute before its loop, so muted music is not heard for a moment on a
    // late start. Channel 1 gets its mute state only: its loop was ended by the single play, and a
    // one-shot sound is not repeated.
    EXPECT_EQ(b.calls, (std::vector<std::string>{"mute 0 on", "play 0 Music loop", "mute 1 off"}));
    EXPECT_TRUE(audio.muted(0));
    EXPECT_EQ(audio.looping(1), "");
}

TEST(Input, APressUnderAnOpenModalPanelDoesNotReachTheControl) {
    Engine e;
    Node& root = e.sceneRoot();
    int clicks = 0;
    Node& btn = root.add("btn");
    btn.size = {200, 100};
    btn.image = eng::Image{};
    btn.button = eng::Button{true, [&](Node&) { ++clicks; }};
    // The label covers part of the button and has no handler of its own, so a press at the centre
    // has to pass from it to its parent.
    btn.add("label").label = eng::Label{"Ok"};
    // Added after the button and stretched over the whole root, so it lies over the button
    // whenever it is shown.
    Node& panel = root.add("panel");
    panel.stretch = true;
    panel.image = eng::Image{eng::Color::hex(0, 0.5f)};
    // Ties the panel's visibility to the "Open" parameter, so the test shows and hides it through
    // the animator and never sets `shown`.
    panel.addAnimator().setLook(std::make_unique<eng::PanelLook>("Open"));
    // A panel that has not been open hides at once, with no frame run. Closing it after it was
    // open, further down, plays a look that takes frames, so the next press has to wait for it.
    panel.animator->setBool("Open", false);
    EXPECT_FALSE(panel.shown);
    // The move comes first because the press goes to what lies under the pointer; down and up
    // together make one click, and the frame lets the engine deal with it.
    auto press = [&] {
        e.input().move(btn.screenRect().center());
        e.input().down();
        e.input().up();
        e.frame();
    };
    press();
    EXPECT_EQ(clicks, 1);  // a press on the label reaches the button
    panel.animator->setBool("Open", true);
    press();
    EXPECT_EQ(clicks, 1);
    panel.animator->setBool("Open", false);
    for (int i = 0; i < 30; ++i) e.frame();  // the closing look ends
    press();
    EXPECT_EQ(clicks, 2);
}

// The throwing reads are compiled only without NDEBUG. A release build checks just that a value
// set is read back.
TEST(Animator, AParameterItDoesNotHaveIsAnErrorInADebugBuild) {
    Engine e;
    Node& panel = e.sceneRoot().add("painel");
    eng::Animator& a = panel.addAnimator();
    a.setBool("Open", true);
    EXPECT_TRUE(a.getBool("Open"));
#ifndef NDEBUG
    // Misspelt on purpose: a typing error in a parameter name should stop a debug run rather than
    // read as false.
    EXPECT_THROW(a.getBool("Opne"), std::logic_error);
    EXPECT_THROW(a.getInt("idScreen"), std::logic_error);
#endif
}

TEST(Input, TheButtonDrawnPressedIsTheEnabledOneTheHeldPressWentTo) {
    Engine e;
    Node& on = e.sceneRoot().add("on");
    // The centres are 300 apart and the buttons 200 wide, which leaves a gap of 100, so each press
    // can hit one button only.
    on.pos = {-150, 0};
    Node& off = e.sceneRoot().add("off");
    off.pos = {150, 0};
    for (Node* b : {&on, &off}) {
        b->size = {200, 100};
        b->image = eng::Image{};
        // The first value is whether the button is enabled, true for `on` alone. No click handler
        // is needed, as the test watches only which button counts as pressed.
        b->button = eng::Button{b == &on, nullptr};
        b->add("label").label = eng::Label{"Ok"};   // a press on the label is the button's
    }
    // Leaves the pointer down, so the caller must release it before pressing elsewhere.
    auto pressOn = [&](Node& b) {
        e.input().move(b.screenRect().center());
        e.input().down();
        e.frame();
    };
    pressOn(on);
    EXPECT_EQ(e.pressedButton(), &on);
    e.input().move(off.screenRect().center());   // sliding off keeps the press where it began
    e.frame();
    EXPECT_EQ(e.pressedButton(), &on);
    e.input().up();
    e.frame();
    EXPECT_EQ(e.pressedButton(), nullptr);
    pressOn(off);   // a disabled button is never drawn pressed
    EXPECT_EQ(e.pressedButton(), nullptr);
    e.input().up();
    e.frame();
}

TEST(Input, AReleaseGoesToThePressedNodeAndEnterEventsFollowThePointer) {
    Engine e;
    std::vector<std::string> events;
    for (int i = 0; i < 3; ++i) {
        Node& c = e.sceneRoot().add(std::to_string(i));
        // Places the three nodes at -100, 0 and 100, edge to edge at 100 wide, so the pointer
        // passes straight from one into the next.
        c.pos = {float(i * 100 - 100), 0};
        c.size = {100, 100};
        c.image = eng::Image{};
        // The handlers are given by position: press, enter, one left unset, release. Each writes
        // its node's name, so the log shows who received what.
        c.pointer = eng::PointerHandlers{
            [&](Node& n) { events.push_back("down" + n.name); }, [&](Node& n) { events.push_back("enter" + n.name); },
            nullptr, [&](Node& n) { events.push_back("up" + n.name); }};
    }
    auto at = [&](int i) { return e.sceneRoot().child(std::size_t(i))->screenRect().center(); };
    e.input().move(at(0));
    e.input().down();
    e.input().move(at(1));
    e.input().move(at(2));
    e.input().up();
    e.frame();
    // The press on node 0 keeps the release for it although the pointer ends over node 2, while
    // enter events go on reaching the nodes passed on the way.
    EXPECT_EQ(events, (std::vector<std::string>{"enter0", "down0", "enter1", "enter2", "up0"}));
}

TEST(Text, UpperCaseAndCharactersAreUnicode) {
    EXPECT_EQ(eng::text::upper(std::string("joão çé á õ")), "JOÃO ÇÉ Á Õ");
    // Four characters in six bytes: ç and ã take two each, so a count of bytes would fail.
    EXPECT_EQ(eng::text::length("Ação"), 4u);
    EXPECT_EQ(eng::text::nfc("e\xCC\x81"), "\xC3\xA9");  // decomposed é becomes composed
    EXPECT_EQ(eng::text::replaceAll(std::string("a luz e a luz"), "luz", "___"), "a ___ e a ___");
}

TEST(Text, MalformedUtf8ReadsAsReplacementCharacters) {
    // Every byte that is not part of a well-formed character gives one U+FFFD of its own. The cut
    // E2 82 at the end of the last case therefore reads as two, and the overlong E0 80 AF as
    // three, not as one for the whole sequence.
    struct Case { const char* bytes; std::u32string chars; } cases[] = {
        {"a\xC3\xA7\xE2\x82\xAC\xF0\x9F\x98\x80", U"a\u00E7\u20AC\U0001F600"},   // well formed
        {"\x80x", U"\uFFFDx"},               // a stray continuation byte
        {"\xC0\xAF", U"\uFFFD\uFFFD"},        // an overlong '/'
        {"\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {"\xC3", U"\uFFFD"},                  // cut short
        {"ab\xE2\x82", U"ab\uFFFD\uFFFD"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(eng::text::toU32(c.bytes), c.chars) << c.bytes;
        // The expected validity is read off the expected characters. This holds because no case
        // contains a properly encoded U+FFFD; such a text would be valid and need its own flag.
        EXPECT_EQ(eng::text::validUtf8(c.bytes), c.chars.find(U'\uFFFD') == std::u32string::npos) << c.bytes;
    }
    EXPECT_EQ(eng::text::toUtf8(U"a\u00E7\u20AC\U0001F600"), "a\xC3\xA7\xE2\x82\xAC\xF0\x9F\x98\x80");
    // One past the last code point, U+10FFFF, so the encoder writes U+FFFD, whose bytes are EF BF
    // BD.
    EXPECT_EQ(eng::text::toUtf8(char32_t(0x110000)), "\xEF\xBF\xBD");
    EXPECT_EQ(eng::text::trim("\xC2\xA0 \tSalmo 23\xE3\x80\x80\n"), "Salmo 23");   // no-break and ideographic spaces
}

TEST(Text, ShortestFixedFloatsAreWhatToCharsPrints) {
    // Chosen at the edges: both zeros, 16777216, above which floats skip odd integers, the largest
    // float, the smallest normal one and the smallest of all. The rest are fractions with no exact
    // binary form and numbers with many digits.
    std::vector<float> values{0.f, -0.f, 0.1f, 0.2f, 0.3f, 1.f / 3, 2.5f, 500.f, 2500.5f, 1000000.f, 16777216.f,
                              16777218.f, 1e10f, 9.9999999e9f, 3.4028235e38f, 1e-10f, 1.17549435e-38f, 1e-45f,
                              123456.78f, 0.05f, 99999.99f};
    // A fixed start value makes the same numbers on every run, so a failure can be repeated. The
    // unsigned product wraps by definition.
    uint32_t x = 12345;
    for (int i = 0; i < 100000; ++i) {   // bit patterns over every magnitude
        x = x * 1664525u + 1013904223u;
        float f;
        std::memcpy(&f, &x, sizeof f);
        // Bit patterns with all exponent bits set are infinities or NaN, which have no digits to
        // compare.
        if (std::isfinite(f)) values.push_back(f);
    }
    for (float f : values) {
        // Large enough for any finite float in fixed form: 1e-45 takes 47 characters, and the
        // largest floats have 39 digits. `to_chars` writes no terminating NUL, so the string is
        // built up to `r.ptr`.
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::fixed);
        ASSERT_EQ(eng::text::shortestFixed(f), std::string(buf, r.ptr)) << std::hexfloat << f;
    }
}

// A long session in which no script asks for the cues or the log keeps only the latest of each.
TEST(Engine, ALongSessionKeepsOnlyTheLatestCuesAndLogLines) {
    eng::Engine e;
    e.log().setEcho(false);
    eng::AudioClip clip;
    eng::AudioSource source(&e.audio(), 1);
    source.clip = &clip;
    // Not a multiple of the bound, so the count cannot pass merely because the last trimming fell
    // on the final entry. The log is checked with the same n, so its own bound must not exceed it.
    const std::size_t n = 3 * eng::Audio::kKeptCues + 7;
    for (std::size_t i = 0; i < n; ++i) {
        // One clip is renamed between plays, so a cue has to record the name at the time of
        // playing; keeping the clip's address would make all the cues read alike.
        clip.name = std::to_string(i);
        source.play();
        e.log().write(std::to_string(i));
    }
    struct Case { const char* what; std::vector<std::string> kept; std::size_t bound; };
    // Taking the lists empties them, so each is taken once here and then checked from the copy.
    const Case cases[] = {{"cues", e.audio().takePlayed(), eng::Audio::kKeptCues},
                          {"log", e.log().take(), eng::Log::kKeptLines}};
    for (const Case& c : cases) {
        ASSERT_EQ(c.kept.size(), c.bound) << c.what;
        EXPECT_EQ(c.kept.front(), std::to_string(n - c.bound)) << c.what;   // the latest, oldest first
        EXPECT_EQ(c.kept.back(), std::to_string(n - 1)) << c.what;
    }
    EXPECT_TRUE(e.audio().takePlayed().empty());
}

TEST(Text, NormalisingKeepsComposedTextAndComposesTheRest) {
    // One literal is split after \xA7 because a hex escape takes in every hex digit that follows,
    // and the next letter, e, is one.
    struct Case { const char* text; const char* nfc; } cases[] = {
        {"A\xC3\xA7\xC3\xA3o \xC3\x8Axodo", "A\xC3\xA7\xC3\xA3o \xC3\x8Axodo"},   // "Ação Êxodo": composed already
        {"a\xCC\x83o", "\xC3\xA3o"},                                       // a + combining tilde: ão
        {"\xC3\xA7" "e\xCC\x81u", "\xC3\xA7\xC3\xA9u"},                     // composed and decomposed in one text
        {"\xE1\xBA\xBD", "\xE1\xBA\xBD"},                                     // ẽ, beyond U+0300, stays
        {"\xC3x", "\xEF\xBF\xBDx"},                                         // a cut character reads as U+FFFD
    };
    for (const Case& c : cases) EXPECT_EQ(eng::text::nfc(c.text), c.nfc) << c.text;
}

TEST(Text, NormalisingKeepsTheWholeTextANulIncluded) {
    using namespace std::string_literals;
    // The s suffix keeps the length of the literal; built from a plain pointer, the string would
    // end at the NUL.
    const std::string withNul = "Quem\0 construiu e\xCC\x81"s;
    EXPECT_EQ(eng::text::nfc(withNul), "Quem\0 construiu \xC3\xA9"s);
    // Four letters, the NUL, a space, nine letters, a space and the composed é make 17.
    EXPECT_EQ(eng::text::length(eng::text::nfc(withNul)), 17u);
}

// Wrapping measures a small multiple of the text, however long it is and however long its words:
// a font whose every character is 10 pixels wide, lines of 10 characters.
TEST(TextWrap, ALongTextIsMeasuredInProportionToItsLength) {
    // `lineChars` is the length expected of the first line. Two words of "palavra " would need 15
    // characters where 10 fit, so each line holds one word of 7; unbroken text fills all 10.
    struct Case { const char* name; std::string text; std::size_t lineChars; };
    const std::size_t n = 200000;
    std::string words;
    while (words.size() < n) words += "palavra ";
    const Case cases[] = {
        {"one unbroken word", std::string(n, 'A'), 10},
        {"two-byte characters", [&] { std::string t; for (std::size_t i = 0; i < n / 2; ++i) t += "Ã"; return t; }(), 10},
        {"short words", words, 7},
    };
    for (const Case& c : cases) {
        std::size_t measured = 0;
        eng::text::MeasureText measure = [&](const std::string& s) {
            // Adds up the bytes handed to the measuring function, which stands for the cost of
            // wrapping without timing anything.
            measured += s.size();
            return double(eng::text::length(s)) * 10;
        };
        auto lines = eng::text::wrap(c.text, 100, measure);
        std::string joined;
        // Lines are byte ranges with the end left out. A cut inside a two-byte character would
        // upset the character counts.
        for (auto [a, b] : lines) {
            std::string line = c.text.substr(a, b - a);
            ASSERT_LE(eng::text::length(line), 10u) << c.name;
            joined += line;
        }
        EXPECT_EQ(eng::text::length(c.text.substr(lines.front().first, lines.front().second)), c.lineChars) << c.name;
        std::string spaceless = c.text;
        std::erase(spaceless, ' ');
        EXPECT_EQ(joined, spaceless) << c.name;   // nothing lost but the spaces where lines break
        // For 200000 bytes this allows 12.8 million. Measuring the whole remaining text for each
        // of 20000 lines would come to about 2 billion.
        EXPECT_LE(measured, 64 * c.text.size()) << c.name;
    }
}

TEST(TextWrap, ALabelDrawsAtMostItsBoundAndNoControlCharacter) {
    // Line breaks stay, while a NUL, tab, DEL or U+0085 each become U+FFFD. The bound counts
    // characters: the É text is cut to as many characters as the A text, in twice the bytes.
    struct Case { std::string text, drawn; };
    const Case cases[] = {
        {"Quem construiu", "Quem construiu"},
        {std::string("Quem\0 construiu", 15), "Quem\uFFFD construiu"},
        {"dois\nlinhas\tx\x7F\u0085", "dois\nlinhas\uFFFDx\uFFFD\uFFFD"},
        {std::string(1 << 20, 'A'), std::string(eng::text::kMaxDrawnChars, 'A')},
        {[] { std::string t; for (int i = 0; i < 3000; ++i) t += "É"; return t; }(),
         [] { std::string t; for (std::size_t i = 0; i < eng::text::kMaxDrawnChars; ++i) t += "É"; return t; }()},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::text::drawnText(c.text), c.drawn) << c.text.substr(0, 40);
}

TEST(Text, CoinsAreGroupedTheBrazilianWay) {
    // Dots are counted from the right in threes, and the minus sign is no digit, so -1000 gets its
    // dot after the 1.
    struct Case { int64_t n; const char* s; } cases[] = {
        {0, "0"}, {999, "999"}, {1000, "1.000"}, {1234567, "1.234.567"}, {2147483647, "2.147.483.647"}, {-1000, "-1.000"}};
    for (auto& c : cases) EXPECT_EQ(eng::text::grouped(c.n), c.s) << c.n;
}

TEST(Random, TheSameSeedGivesTheSameDrawsAndDrawsStayInRange) {
    eng::Random a(7), b(7);
    for (int i = 0; i < 1000; ++i) {
        int x = a.range(3, 9);
        // Both generators draw once per turn, which keeps them in step; the upper bound, 9, is
        // never drawn.
        EXPECT_EQ(x, b.range(3, 9));
        EXPECT_GE(x, 3);
        EXPECT_LT(x, 9);
    }
    // An empty range gives its lower bound.
    EXPECT_EQ(a.range(5, 5), 5);
}

}  // namespace

// One line in a box, with letters half their size wide: kept, shrunk, or cut at a whole character
// with "…" at the smallest size; a text that may not be cut (rich markup) only shrinks.
TEST(TextFit, ALineShrinksToItsWidthThenIsCutWithAnEllipsis) {
    // Every character is px / 2 wide, so widths can be worked out by hand: three letters at 40 px
    // take 60.
    auto measure = [](const std::string& t, int px) { return double(eng::text::length(t)) * px / 2; };
    // Sizes run from 40 down to 22 in a width of 200. Twelve letters take 198 at 33 px but 204 at
    // 34. Twenty take 220 even at 22 px, so they are cut to 17 and the "…", 18 characters or 198.
    // In the fourth case the 17th character is a space, which is dropped before the "…".
    struct Case {
        const char* text;
        bool mayCut;
        const char* shown;
        int px;
    } cases[] = {
        {"ANA", true, "ANA", 40},                       // 60 of 200
        {"JOÃO BATISTA", true, "JOÃO BATISTA", 33},    // 12 letters: 33 px is the largest that fits
        {"MARIA APARECIDA SANT", true, "MARIA APARECIDA S…", 22},   // 17 letters and "…" in 200
        {"ABCDEFGHIJKLMNOP QRS", true, "ABCDEFGHIJKLMNOP…", 22},      // no space before the "…"
        {"MARIA APARECIDA SANT", false, "MARIA APARECIDA SANT", 22},
    };
    for (const Case& c : cases) {
        eng::text::FittedLine f = eng::text::fitLine(c.text, 40, 22, 200, measure, c.mayCut);
        EXPECT_EQ(f.text, c.shown) << c.text;
        EXPECT_EQ(f.px, c.px) << c.text;
        EXPECT_EQ(f.cut, std::string(c.shown) != c.text) << c.text;
        // A line that may not be cut stays whole at the smallest size and may stick out, here 220
        // in 200, so the width is checked only for the others.
        if (c.mayCut) {
            EXPECT_LE(measure(f.text, f.px), 200) << c.text;
        }
    }
}
