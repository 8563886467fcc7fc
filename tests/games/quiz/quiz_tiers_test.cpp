// A tiered bank in the scene (tests/fixtures/quiz/tiers: 9 easy, 8 medium and 7 hard questions,
// each saying its tier): the ladder builds up, a skip stays in its tier, and what was seen is
// kept on the real SQLite store across a restart of the game.
#include <unistd.h>

#include <filesystem>
#include <set>

#include "engine/log.hpp"
#include "engine/prefs.hpp"
#include "quiz_harness.hpp"

namespace {

namespace fs = std::filesystem;
using quiztest::QuizHarness;

const std::string kTiers = test::fixture("quiz/tiers");

std::string tierShown(QuizHarness& h) {
    std::string q = h.node("PerguntaTxt")->text();
    for (const char* t : {"fácil", "média", "difícil"})
        if (q.find(t) != std::string::npos) return t;
    return q;
}

TEST(QuizTiers, TheLadderBuildsUpAndASkipStaysInItsTier) {
    QuizHarness h(1, nullptr, kTiers);
    h.start();
    h.untilPlay();
    std::vector<std::string> tiers{tierShown(h)};
    for (int rung = 1; rung <= 14; ++rung) {
        h.climbOne();
        h.untilPlay();
        tiers.push_back(tierShown(h));
        if (rung == 6 || rung == 12) {
            h.ok("tap Pular\n");
            EXPECT_EQ(tierShown(h), tiers.back()) << "a skip on rung " << rung;
        }
    }
    const std::vector<std::string> expected = {"fácil", "fácil", "fácil", "fácil", "fácil",
                                               "média", "média", "média", "média", "média",
                                               "difícil", "difícil", "difícil", "difícil", "difícil"};
    EXPECT_EQ(tiers, expected);
}

TEST(QuizTiers, WhatWasSeenIsKeptAcrossARestartOfTheGame) {
    const fs::path file = fs::temp_directory_path() / ("bg-quiz-seen-" + std::to_string(::getpid()) + ".sqlite");
    eng::Log log;
    log.setEcho(false);
    std::set<std::string> first;
    {
        QuizHarness h(1, eng::openSqlitePrefs(file.string(), log), kTiers);
        h.start();
        h.untilPlay();
        for (int rung = 0; rung < 5; ++rung) {
            first.insert(h.node("PerguntaTxt")->text());
            h.climbOne();
            h.untilPlay();
        }
        h.ok("key back\nwait 0.3\ntap Sair\nexpect scene Menu\n");
    }
    {
        // Another seed, another run: the four easy questions not shown yet come first.
        QuizHarness h(2, eng::openSqlitePrefs(file.string(), log), kTiers);
        EXPECT_EQ(h.engine.prefs().getString(games::quiz::kSeenKey).size(), 6u * 10);   // the ladder's next question too
        h.start();
        h.untilPlay();
        for (int rung = 0; rung < 4; ++rung) {
            EXPECT_EQ(first.count(h.node("PerguntaTxt")->text()), 0u) << h.node("PerguntaTxt")->text();
            h.climbOne();
            h.untilPlay();
        }
        // The easy tier was all shown: it starts over, never with a question of this round.
        EXPECT_EQ(first.count(h.node("PerguntaTxt")->text()), 1u);
    }
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix, ec);
}

}  // namespace
