#pragma once
// A headless quiz on the small fixture bank (20 questions without tiers; the right alternative
// reads "Certa N", the others "Errada N.k"; question 7 has no reference; questions 5 and 12 have
// "º" in respA). The options are shown in a new order every time, so the right letter is read
// from the round.
#include <gtest/gtest.h>

#include <string>

#include "games/quiz/quiz.hpp"
#include "support/harness.hpp"

namespace quiztest {

// The Parar button asks first; this confirms.
inline const std::string kStop = "tap Desistir\nwait 0.3\ntap painelParar/card/Desistir\n";

struct QuizHarness : test::Harness {
    explicit QuizHarness(uint64_t seed = 1, std::unique_ptr<eng::Prefs> prefs = nullptr,
                         const std::string& content = test::fixture("quiz"))
        : test::Harness(content, seed, std::move(prefs)) {}

    games::quiz::Quiz& quiz() { return *engine.find<games::quiz::Quiz>(); }
    games::quiz::QuizRound& round() { return *quiz().round(); }

    // Enters the quiz scene as the menu would, with the player's name already upper-cased.
    void start(const std::string& nome = "ANA") {
        gc().nome = nome;
        enter("Quiz");
    }
    std::string right() { return round().rightLetter(); }
    std::string wrong() { return right() == "A" ? "B" : "A"; }

    // Runs a script that must print nothing (every expect holds) and keeps the run clean.
    void ok(const std::string& script) {
        std::string out = run(script);
        EXPECT_EQ(out, "") << script;
    }
    // From the start of a question: the ladder panel has gone and play is on.
    void untilPlay() { ok("wait 4\n"); }
    // From play: the right answer, its blink, the answer panel fully open, and on to the next rung.
    void climbOne() {
        ok("tap " + right() + "\nwait 2.8\ntap ProximoQuestao\n");
    }
    // From the start of the round to play on rung `rung`.
    void climbTo(int rung) {
        untilPlay();
        while (round().rung() < rung) {
            climbOne();
            untilPlay();
        }
    }
};

}  // namespace quiztest
