// The snapping column on its own: page layout, nearest page, the snap, the fast swipe, the Click
// cue, the optional buttons and freezing. Driven through the script runner's drags on a headless
// engine, like a finger.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

#include "run/script_runner.hpp"
#include "engine/engine.hpp"
#include "games/columns/rolvane.hpp"
#include "games/state/game_controller.hpp"

namespace {

using eng::Node;
using eng::Vec2;
using games::columns::Rolvane;

// A column (or row) of `pages` pages of `size` in the middle of the screen, with a Rolvane.
struct Column {
    eng::Engine e;
    std::ostringstream out;
    app::ScriptRunner runner{e, out, {}};
    Node* col = nullptr;
    Node* strip = nullptr;
    Rolvane* rv = nullptr;
    int lineNo = 0;

    Column(int pages, Vec2 size, int startingPage, bool horizontal = false, bool vertical = true,
           const std::function<void(Column&)>& setup = {}) {
        e.log().setEcho(false);
        games::GameController::create(e.sceneRoot());
        col = &e.sceneRoot().add("col");
        col->size = size;
        strip = &col->add("strip");
        col->scroll = eng::ScrollView{};
        col->scroll->content = strip;
        col->scroll->horizontal = horizontal;
        col->scroll->vertical = vertical;
        col->scroll->decelerationRate = 0.002f;
        for (int i = 0; i < pages; ++i) {
            Node& p = strip->add(std::to_string(i));
            p.size = size;
            p.image = eng::Image{};
        }
        rv = &col->addBehaviour<Rolvane>();
        rv->startingPage = startingPage;
        if (setup) setup(*this);
        e.runStarts();
        e.audio().takePlayed();
    }
    void run(const std::string& script) {
        std::istringstream in(script);
        std::string line;
        while (std::getline(in, line)) runner.line(line, ++lineNo);
        ASSERT_EQ(runner.exitCode(), 0) << out.str();
    }
    std::vector<std::string> cues() { return e.audio().takePlayed(); }
    Vec2 centreOf(int page) { return strip->child(std::size_t(page))->screenRect().center(); }
};

TEST(ColumnsRolvane, PagesRunFromTheTopOrLeftAndTheStartingPageSitsInTheMiddleWithoutASound) {
    struct Case { bool horizontal; Vec2 size; int pages, start; };
    for (Case c : {Case{false, {100, 151}, 4, 2}, Case{false, {90, 150}, 3, 0}, Case{true, {301, 80}, 3, 1}}) {
        Column k(c.pages, c.size, c.start, c.horizontal, !c.horizontal);
        k.e.frame();
        Vec2 mid = k.col->screenRect().center();
        EXPECT_FLOAT_EQ(k.centreOf(c.start).x, mid.x);
        EXPECT_FLOAT_EQ(k.centreOf(c.start).y, mid.y);
        for (int i = 1; i < c.pages; ++i) {
            Vec2 a = k.centreOf(i - 1), b = k.centreOf(i);
            if (c.horizontal) EXPECT_FLOAT_EQ(b.x - a.x, c.size.x) << "page " << i << " lies right of the one before";
            else EXPECT_FLOAT_EQ(b.y - a.y, c.size.y) << "page " << i << " lies under the one before (y down)";
        }
        EXPECT_EQ(k.rv->BoxAtual, c.start);
        EXPECT_EQ(k.rv->_fastSwipeThresholdMaxLimit, int(c.horizontal ? c.size.x : c.size.y));
        EXPECT_TRUE(k.cues().empty());
        EXPECT_EQ(k.rv->describe(), "page=" + std::to_string(c.start));
    }
}

TEST(ColumnsRolvane, AScrollViewWithBothOrNeitherAxisWarnsAndRunsHorizontally) {
    for (bool both : {true, false}) {
        Column k(3, {120, 120}, 0, both, both);
        auto log = k.e.log().take();
        EXPECT_NE(std::find(log.begin(), log.end(),
                            "Confusing setting of horizontal/vertical direction. Default set to horizontal."),
                  log.end());
        EXPECT_TRUE(k.rv->_horizontal);
        EXPECT_FLOAT_EQ(k.centreOf(1).x - k.centreOf(0).x, 120);
    }
    Column vertical(3, {120, 120}, 0);
    EXPECT_TRUE(vertical.e.log().take().empty());
}

TEST(ColumnsRolvane, NearestPageTakesTheLowerIndexOnATieAndIndexesAreClamped) {
    Column k(4, {100, 150}, 0);
    k.strip->pos = (k.rv->_pagePositions[1] + k.rv->_pagePositions[2]) * 0.5f;
    EXPECT_EQ(k.rv->GetNearestPage(), 1);
    k.strip->pos.y += 0.5f;  // a little toward page 2
    EXPECT_EQ(k.rv->GetNearestPage(), 2);

    k.rv->SetPage(-3);
    EXPECT_EQ(k.rv->_currentPage, 0);
    EXPECT_EQ(k.strip->pos, k.rv->_pagePositions[0]);
    k.rv->SetPage(99);
    EXPECT_EQ(k.rv->_currentPage, 3);
    EXPECT_TRUE(k.cues().empty()) << "a jump makes no sound";
    k.rv->LerpToPage(-1);
    EXPECT_EQ(k.rv->_currentPage, 0);
    EXPECT_EQ(k.rv->_lerpTo, k.rv->_pagePositions[0]);
    EXPECT_EQ(k.cues(), std::vector<std::string>{"Click"});
}

TEST(ColumnsRolvane, AQuickShortFlickMovesExactlyOnePageEvenUnderHalfAPage) {
    // Pages of 300 units: a 125-unit flick stays under half a page and still moves one page.
    struct Case { int start; int dy; double seconds; int expected; const char* what; };
    const Case cases[] = {
        {1, -125, 0.15, 2, "upward flick: the next page"},
        {1, 125, 0.15, 0, "downward flick: the page before"},
        {2, -125, 0.15, 2, "flick past the last page stays"},
        {0, 125, 0.15, 0, "flick before the first page stays"},
        {1, -125, 0.6, 1, "the same move, slowly: back to the nearest page"},
        {1, -80, 0.15, 1, "a quick move of 100 units or less is no flick"},
        {1, -200, 0.15, 2, "a quick long move snaps to the nearest page"},
    };
    for (const Case& c : cases) {
        Column k(3, {100, 300}, c.start);
        k.run("drag col 0 " + std::to_string(c.dy) + " " + std::to_string(c.seconds) + "\nwait 2\n");
        EXPECT_EQ(k.rv->BoxAtual, c.expected) << c.what;
        EXPECT_EQ(k.strip->pos, k.rv->_pagePositions[std::size_t(c.expected)]) << c.what << ": at rest on the page";
        EXPECT_FALSE(k.rv->busy()) << c.what;
        EXPECT_EQ(k.col->scroll->velocity, (Vec2{0, 0})) << c.what;
    }
}

TEST(ColumnsRolvane, AFastReleaseGlidesOnTowardItsPageAndNeverOvershootsIt) {
    // Quick moves of 100 units or less are no flick: the column snaps to the nearest page. The
    // finger's speed carries the content on when it heads for that page, and is dropped when it
    // points away; either way the content closes in on the page without passing it.
    struct Case { int dy; int expected; bool glides; const char* what; };
    const Case cases[] = {
        {-90, 2, true, "past half a page: on to the next page, helped by the speed"},
        {-60, 1, false, "under half a page: back to the same page, against the speed"},
        {90, 0, true, "downward past half a page: the page before"},
    };
    for (const Case& c : cases) {
        Column k(4, {100, 150}, 1);
        k.run("drag col 0 " + std::to_string(c.dy) + " 0.1\n");
        float target = k.rv->_pagePositions[std::size_t(c.expected)].y;
        // The release frame has run: the snap closed a share of the gap, the carry some more.
        float gapBefore = std::fabs(target - (k.rv->_pagePositions[1].y - float(c.dy)));
        float share = 1 - std::min(k.rv->decelerationRate / 60.f, 1.f);
        float gap = std::fabs(target - k.strip->pos.y);
        if (c.glides) EXPECT_LT(gap, gapBefore * share - 1) << c.what;
        else EXPECT_NEAR(gap, gapBefore * share, 0.01f) << c.what;
        float side = target - k.strip->pos.y;
        int passedAt = -1, backAt = -1;
        for (int f = 0; f < 120; ++f) {
            k.e.frame();
            float now = target - k.strip->pos.y;
            if (passedAt < 0 && now != 0 && (now > 0) != (side > 0)) passedAt = f;
            if (backAt < 0 && std::fabs(now) > std::fabs(gap)) backAt = f;
            gap = now;
        }
        EXPECT_EQ(passedAt, -1) << c.what << ": the content passed its page";
        EXPECT_EQ(backAt, -1) << c.what << ": the content moved away from its page";
        EXPECT_EQ(k.strip->pos, k.rv->_pagePositions[std::size_t(c.expected)]) << c.what;
        EXPECT_EQ(k.rv->BoxAtual, c.expected) << c.what;
        EXPECT_EQ(k.col->scroll->velocity, (Vec2{0, 0})) << c.what;
    }
}

TEST(ColumnsRolvane, AHorizontalFlickToTheLeftMovesToTheNextPage) {
    Column k(3, {300, 100}, 0, true, false);
    k.run("drag col -125 0 0.15\nwait 2\n");
    EXPECT_EQ(k.rv->BoxAtual, 1);
}

TEST(ColumnsRolvane, ASlowDragPastTwoBoxesClicksOncePerBoxChangeAndOnceForTheSnap) {
    Column k(4, {100, 150}, 0);
    k.run("drag col 0 -300 2\n");
    EXPECT_EQ(k.rv->BoxAtual, 2);
    // Box 0 -> 1 and 1 -> 2 while the finger moves, then the snap to box 2 as it lifts.
    EXPECT_EQ(k.cues(), (std::vector<std::string>{"Click", "Click", "Click"}));
    k.run("wait 2\n");
    EXPECT_TRUE(k.cues().empty());
    EXPECT_EQ(k.strip->pos, k.rv->_pagePositions[2]);
}

TEST(ColumnsRolvane, TheContentFollowsTheFingerAndANewDragStopsASnap) {
    Column k(4, {100, 150}, 0);
    k.run("down col\nenter col\n");
    float y0 = k.strip->pos.y;
    k.e.input().move({360, 600});  // 40 units up from the middle (y down on screen)
    k.e.frame();
    EXPECT_FLOAT_EQ(k.strip->pos.y - y0, 40);
    EXPECT_TRUE(k.rv->busy());
    k.run("up\nframes 3\n");
    EXPECT_TRUE(k.rv->_lerp);
    k.run("down col\nenter col\n");
    k.e.input().move({360, 630});
    k.e.frame();
    EXPECT_FALSE(k.rv->_lerp) << "the finger took the column again";
    k.run("up\nwait 2\n");
    EXPECT_EQ(k.rv->BoxAtual, 0);
    EXPECT_FALSE(k.rv->busy());
}

TEST(ColumnsRolvane, ThePreviousAndNextButtonsMoveOnePage) {
    Column k(3, {300, 100}, 1, true, false, [](Column& c) {
        Node& next = c.e.sceneRoot().add("next");
        next.pos = {0, -400};
        next.image = eng::Image{};
        Node& prev = c.e.sceneRoot().add("prev");
        prev.pos = {0, 400};
        prev.image = eng::Image{};
        c.rv->nextButton = &next;
        c.rv->prevButton = &prev;
    });
    k.run("tap next\nwait 1\n");
    EXPECT_EQ(k.rv->BoxAtual, 2);
    EXPECT_EQ(k.cues().front(), "Click");
    k.run("tap next\ntap prev\ntap prev\nwait 1\n");
    EXPECT_EQ(k.rv->BoxAtual, 0) << "the next button on the last page stays there";
}

TEST(ColumnsRolvane, AFrozenColumnNeitherMovesNorReportsANewBox) {
    Column k(4, {100, 150}, 1);
    // Frozen in the middle of a drag: the rest of the drag does not move it.
    k.run("down col\nenter col\n");
    k.e.input().move({360, 620});
    k.e.frame();
    k.rv->SetPage(1);
    k.rv->SetEnabled(false);
    k.e.input().move({360, 400});
    k.e.frame();
    k.run("up\nwait 1\n");
    EXPECT_EQ(k.strip->pos, k.rv->_pagePositions[1]);
    EXPECT_FALSE(k.col->scroll->enabled);
    // A new drag does not start on it at all.
    k.run("drag col 0 -300 0.5\nwait 1\n");
    EXPECT_EQ(k.strip->pos, k.rv->_pagePositions[1]);
    EXPECT_EQ(k.rv->BoxAtual, 1);
}

}  // namespace
