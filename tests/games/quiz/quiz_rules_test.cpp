// The round's rules without a scene: which tier each rung draws from, skips, a tier lending, the
// seen set across rounds, restarts and content updates, a damaged seen value, and the options'
// shown order.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/prefs.hpp"
#include "engine/random.hpp"
#include "games/quiz/quiz_rules.hpp"
#include "games/state/saved_state.hpp"

namespace {

using namespace games::quiz;

// A bank of `perTier[t]` questions of tier t + 1 (or, with one count only, questions without a
// tier). Question text "T<tier> Q<k>"; its right option is respA .. respD by k.
std::vector<listQuestions> bank(std::vector<int> perTier, const std::string& prefix = "") {
    std::vector<listQuestions> b;
    const bool tiered = perTier.size() > 1;
    for (std::size_t t = 0; t < perTier.size(); ++t)
        for (int k = 0; k < perTier[t]; ++k) {
            listQuestions q;
            q.pergunta = prefix + "T" + std::to_string(t + 1) + " Q" + std::to_string(k);
            q.respA = "a";
            q.respB = "b";
            q.respC = "c";
            q.respD = "d";
            q.correta = std::string(1, char('A' + k % 4));
            q.nivel = tiered ? int(t) + 1 : 0;
            b.push_back(q);
        }
    return b;
}

// A right answer and on to the next rung.
void climbOne(QuizRound& r) {
    r.play();
    ASSERT_TRUE(r.choose(r.rightPosition()));
    r.judged();
    r.next();
}

// The tiers of the questions drawn, in order.
std::vector<int> tiersDrawn(const QuizRound& r, const std::vector<listQuestions>& b) {
    std::vector<int> t;
    for (int i : r.drawn()) t.push_back(b[std::size_t(i)].nivel);
    return t;
}

// What a whole climb draws, with `skipsAt` rungs skipped once (each before it is answered).
std::vector<int> climbTiers(const std::vector<listQuestions>& b, std::set<int> skipsAt, uint64_t seed = 1) {
    eng::Random random(seed);
    eng::MemoryPrefs saves;
    QuizRound r(b, random, &saves);
    for (int rung = 0; rung <= kLastRung; ++rung) {
        if (skipsAt.count(rung)) {
            r.play();
            EXPECT_EQ(r.skip(), Help::Done);
        }
        if (rung < kLastRung) climbOne(r);
    }
    return tiersDrawn(r, b);
}

TEST(QuizRules, EachRungDrawsFromItsTierAndASkipFromTheSameTier) {
    const std::vector<int> five1 = {1, 1, 1, 1, 1}, five2 = {2, 2, 2, 2, 2}, five3 = {3, 3, 3, 3, 3};
    auto join = [](std::vector<std::vector<int>> parts) {
        std::vector<int> all;
        for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    const struct {
        const char* name;
        std::vector<int> perTier;
        std::set<int> skips;
        std::vector<int> tiers;
    } cases[] = {
        {"the ladder builds up", {10, 10, 10}, {}, join({five1, five2, five3})},
        {"skips on rungs 0, 7 and 12 stay in their tiers", {10, 10, 10}, {0, 7, 12},
         join({{1, 1, 1, 1, 1, 1}, {2, 2, 2, 2, 2, 2}, {3, 3, 3, 3, 3, 3}})},
        // Tier 3 holds two questions: rungs 12 to 14 borrow from tier 2, the nearest.
        {"a short hard tier lends from the middle", {10, 10, 2}, {}, join({five1, five2, {3, 3, 2, 2, 2}})},
        // No easy questions at all: the first rungs take the middle tier.
        {"an empty easy tier lends from the middle", {0, 12, 10}, {}, join({five2, five2, five3})},
        // The middle tier runs out on rung 8: the easier one lends first, then the harder.
        {"a short middle tier lends from the easier first", {7, 3, 10}, {}, join({five1, {2, 2, 2, 1, 1}, five3})},
        {"then from the harder", {5, 3, 12}, {}, join({five1, {2, 2, 2, 3, 3}, five3})},
    };
    for (const auto& c : cases) EXPECT_EQ(climbTiers(bank(c.perTier), c.skips), c.tiers) << c.name;
}

TEST(QuizRules, ABankWithoutTiersDrawsFromAllItsQuestionsOnEveryRung) {
    auto b = bank({18});
    eng::Random random(3);
    QuizRound r(b, random, nullptr);
    EXPECT_FALSE(r.tiered());
    for (int rung = 0; rung < kLastRung; ++rung) climbOne(r);
    r.play();
    for (int k = 0; k < 3; ++k) ASSERT_EQ(r.skip(), Help::LastQuestion);
    std::set<int> distinct(r.drawn().begin(), r.drawn().end());
    EXPECT_EQ(distinct.size(), 15u);   // never one twice
}

// Rounds on one store, as rounds and runs follow each other: nothing comes again until every
// question was shown; then the bank starts over, never with a question of the round in play.
TEST(QuizRules, TheSeenSetKeepsQuestionsFromComingAgainUntilAllWereShown) {
    auto b = bank({40});
    eng::MemoryPrefs saves;
    std::set<int> shown;
    for (uint64_t seed = 1; seed <= 2; ++seed) {
        eng::Random random(seed);
        QuizRound r(b, random, &saves);
        for (int rung = 0; rung < kLastRung; ++rung) climbOne(r);
        for (int i : r.drawn()) EXPECT_TRUE(shown.insert(i).second) << "question " << i << " came again";
    }
    EXPECT_EQ(shown.size(), 30u);
    EXPECT_EQ(parseSeen(saves.getString(kSeenKey)).size(), 30u);
    // The third round takes the last ten unseen first, then starts over with the thirty others.
    eng::Random random(3);
    QuizRound r(b, random, &saves);
    for (int rung = 0; rung < kLastRung; ++rung) climbOne(r);
    std::vector<int> third = r.drawn();
    for (std::size_t k = 0; k < 10; ++k) EXPECT_EQ(shown.count(third[k]), 0u) << k;
    std::set<int> distinct(third.begin(), third.end());
    EXPECT_EQ(distinct.size(), 15u);
    // After the start over only this round's questions count as seen.
    EXPECT_EQ(parseSeen(saves.getString(kSeenKey)).size(), 15u);
}

// Two copies of the game write what they have seen as the union of theirs and the stored set: a
// copy that still holds the last pass over the bank never undoes the start over the other made.
TEST(QuizRules, UnitingWithAStaleCopyKeepsAStartOver) {
    auto b = bank({20});
    eng::MemoryPrefs saves;
    auto playRound = [&](uint64_t seed) {
        eng::Random random(seed);
        QuizRound r(b, random, &saves);
        for (int rung = 0; rung < kLastRung; ++rung) climbOne(r);
        return r.drawn();
    };
    playRound(1);                                     // 15 seen
    const std::string stale = saves.getString(kSeenKey);
    std::vector<int> second = playRound(2);           // the 5 others, then the bank starts over
    saves.set(kSeenKey, uniteSeen(saves.getString(kSeenKey), stale));
    EXPECT_EQ(parseSeen(saves.getString(kSeenKey)).size(), 20u);   // the stale entries come back, in the old pass
    std::vector<int> third = playRound(3);
    for (std::size_t k = 0; k < 5; ++k)
        EXPECT_EQ(std::count(second.begin(), second.end(), third[k]), 0) << "question " << third[k] << " came again";
}

TEST(QuizRules, TheSeenSetSurvivesARestartAsItsSavedText) {
    auto b = bank({10, 10, 10});
    eng::MemoryPrefs saves;
    std::vector<int> first;
    {
        eng::Random random(5);
        QuizRound r(b, random, &saves);
        for (int rung = 0; rung < 6; ++rung) climbOne(r);
        first = r.drawn();
    }
    // What a restart reads: only the saved text, copied into a fresh store.
    eng::MemoryPrefs restarted;
    restarted.set(kSeenKey, saves.getString(kSeenKey));
    SeenSet ids;
    for (int i : first) ids.push_back({questionId(b[std::size_t(i)].pergunta), 0});
    std::sort(ids.begin(), ids.end(), [](const Seen& x, const Seen& y) { return x.id < y.id; });
    EXPECT_EQ(restarted.getString(kSeenKey), formatSeen(ids));
    eng::Random random(5);
    QuizRound again(b, random, &restarted);
    for (int rung = 0; rung < 6; ++rung) climbOne(again);
    for (int i : again.drawn()) EXPECT_EQ(std::count(first.begin(), first.end(), i), 0) << i;
}

// A content update reorders the bank, rewords one question and adds others: what was seen of the
// questions kept is still seen, the reworded one is new.
TEST(QuizRules, AContentUpdateKeepsWhatWasSeen) {
    auto v1 = bank({20});
    eng::MemoryPrefs saves;
    std::set<std::string> seenTexts;
    {
        eng::Random random(1);
        QuizRound r(v1, random, &saves);
        for (int rung = 0; rung < kLastRung; ++rung) climbOne(r);
        for (int i : r.drawn()) seenTexts.insert(v1[std::size_t(i)].pergunta);
    }
    auto v2 = v1;
    std::reverse(v2.begin(), v2.end());
    auto reworded = std::find_if(v2.begin(), v2.end(), [&](auto& q) { return seenTexts.count(q.pergunta); });
    reworded->pergunta += " (revista)";
    for (auto& q : bank({5}, "nova ")) v2.push_back(q);
    // Unseen in v2: the 5 of v1 never shown, the reworded one and the 5 new ones.
    eng::Random random(2);
    QuizRound r(v2, random, &saves);
    for (int rung = 0; rung < 10; ++rung) climbOne(r);
    std::set<std::string> fresh;
    for (std::size_t k = 0; k < 11; ++k) fresh.insert(v2[std::size_t(r.drawn()[k])].pergunta);
    for (const std::string& t : fresh) EXPECT_EQ(seenTexts.count(t), 0u) << t << " was seen before the update";
    EXPECT_EQ(fresh.size(), 11u);
}

TEST(QuizRules, ADamagedSeenValueReadsAsNothingSeen) {
    auto b = bank({30});
    auto firstDraws = [&](eng::Prefs& saves) {
        eng::Random random(9);
        QuizRound r(b, random, &saves);
        for (int rung = 0; rung < 5; ++rung) climbOne(r);
        return r.drawn();
    };
    eng::MemoryPrefs clean;
    const std::vector<int> fresh = firstDraws(clean);
    const std::string seenOne = formatSeen({{questionId(b[std::size_t(fresh[0])].pergunta), 0}});
    for (const std::string& damaged : {std::string("zz"), seenOne.substr(0, 7), seenOne + "0", "G" + seenOne.substr(1),
                                       std::string("0000000\n"), std::string(9, '\0')}) {
        eng::MemoryPrefs saves;
        saves.set(kSeenKey, damaged);
        EXPECT_EQ(firstDraws(saves), fresh) << damaged;
    }
    eng::MemoryPrefs wrongType;
    wrongType.set(kSeenKey, int32_t(7));
    EXPECT_EQ(firstDraws(wrongType), fresh);
    // The value that is not damaged counts.
    eng::MemoryPrefs sound;
    sound.set(kSeenKey, seenOne);
    EXPECT_NE(firstDraws(sound)[0], fresh[0]);
}

TEST(QuizRules, TheSavedFormAndTheUnionOfTwoCopies) {
    EXPECT_EQ(formatSeen({{0x1, 0}, {0xc0ffee, 2}, {0xffffffff, 0xff}}), "000000010000c0ffee02ffffffffff");
    // Sorted, each id once with its latest pass.
    EXPECT_EQ(parseSeen("ffffffff00000000010000000001030000000102"), (SeenSet{{1, 3}, {0xffffffff, 0}}));
    const struct {
        std::string a, b, united;
    } cases[] = {
        {"", "", ""},
        {"0000000200", "", "0000000200"},
        {"00000001000000000300", "00000002000000000300", "000000010000000002000000000300"},
        {"00000001000000000300", "broken!!!!", "00000001000000000300"},   // a damaged copy counts as empty
        {"000000010", "0000000500", "0000000500"},
        {"0000000100", "0000000101", "0000000101"},                         // the later pass
    };
    for (const auto& c : cases) {
        EXPECT_EQ(uniteSeen(c.a, c.b), c.united) << c.a << " + " << c.b;
        EXPECT_EQ(uniteSeen(c.b, c.a), c.united) << c.b << " + " << c.a;
    }
    // The store writes the union when another copy wrote its own set meanwhile.
    eng::MemoryPrefs copy;
    games::registerSavedMerges(copy);
    copy.set(kSeenKey, std::string("0000000200"));
    eng::PrefValues other{{kSeenKey, std::string("00000001000000000300")}};
    EXPECT_EQ(std::get<std::string>(copy.merged(other).file.at(kSeenKey)), "000000010000000002000000000300");
}

// The options come in a new order each time a question is shown: over many draws the right one
// stands at every letter about as often, and the text shown at a position is the option it maps to.
TEST(QuizRules, TheRightAnswersLetterVaries) {
    auto b = bank({40});
    std::map<std::string, int> letters;
    int draws = 0;
    for (uint64_t seed = 1; seed <= 50; ++seed) {
        eng::Random random(seed);
        QuizRound r(b, random, nullptr);
        for (int k = 0; k < 3; ++k) {
            const listQuestions& q = r.question();
            std::set<std::string> texts;
            for (int p = 0; p < 4; ++p) texts.insert(r.textAt(p));
            EXPECT_EQ(texts, (std::set<std::string>{"a", "b", "c", "d"}));
            EXPECT_EQ(r.optionAt(r.rightPosition()), q.correta[0] - 'A');
            ++letters[r.rightLetter()];
            ++draws;
            r.play();
            r.skip();
        }
    }
    for (const char* l : {"A", "B", "C", "D"}) {
        EXPECT_GT(letters[l], draws / 8) << l;
        EXPECT_LT(letters[l], draws * 3 / 8) << l;
    }
}

// Judging, the remove and what a time-out shows follow the positions shown, not the bank's letters.
TEST(QuizRules, TheHelpsAndTheJudgementFollowTheShownOrder) {
    auto b = bank({40});
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        eng::Random random(seed);
        QuizRound r(b, random, nullptr);
        r.play();
        ASSERT_EQ(r.remove(), Help::Done);
        ASSERT_EQ(r.removed().size(), 2u);
        EXPECT_NE(r.removed()[0], r.removed()[1]);
        for (int p : r.removed()) EXPECT_NE(p, r.rightPosition());
        // The bank's own letter for the right option is not what is judged.
        const int bankLetter = r.question().correta[0] - 'A';
        if (bankLetter != r.rightPosition()) {
            EXPECT_FALSE(r.choose(bankLetter));
            EXPECT_EQ(r.ending(), Ending::Wrong);
        } else {
            EXPECT_TRUE(r.choose(bankLetter));
        }
    }
}

TEST(QuizRules, TheHelpsRefuseAsTheRoundStands) {
    auto b = bank({30});
    eng::Random random(1);
    QuizRound r(b, random, nullptr);
    EXPECT_EQ(r.skip(), Help::Ignored);   // the ladder still shows
    EXPECT_EQ(r.askStop(), Help::Ignored);
    r.play();
    EXPECT_EQ(r.askStop(), Help::FirstQuestion);
    EXPECT_EQ(r.stop(), Help::FirstQuestion);
    EXPECT_EQ(r.remove(), Help::Done);
    EXPECT_EQ(r.remove(), Help::NoneLeft);   // once a question
    EXPECT_FALSE(r.canRemove());
    EXPECT_EQ(r.skip(), Help::Done);
    EXPECT_TRUE(r.canRemove());
    EXPECT_EQ(r.remove(), Help::Done);
    EXPECT_EQ(r.skip(), Help::Done);
    EXPECT_EQ(r.skip(), Help::Done);
    EXPECT_EQ(r.skip(), Help::NoneLeft);
    EXPECT_FALSE(r.canSkip());
    for (int rung = 0; rung < kLastRung; ++rung) climbOne(r);
    r.play();
    EXPECT_TRUE(r.lastQuestion());
    EXPECT_EQ(r.skip(), Help::LastQuestion);
    EXPECT_EQ(r.remove(), Help::LastQuestion);
    EXPECT_TRUE(r.canStop());
    EXPECT_FLOAT_EQ(r.leavePrize(), 500000);
}

// What leaving takes: the stop prize of the rung, and once a right answer is judged what it won;
// a round already settled keeps its prize.
TEST(QuizRules, LeavingTakesTheStopPrize) {
    auto b = bank({30});
    const struct {
        const char* name;
        int rung;
        const char* state;   // "ladder", "play", "right", "wrong"
        float prize;
    } cases[] = {
        {"first question", 0, "play", 0},       {"ladder of rung 1", 1, "ladder", 500},
        {"rung 4 in play", 4, "play", 3000},    {"rung 4 answered right", 4, "right", 5000},
        {"rung 7 answered wrong", 7, "wrong", 10000}, {"last question", 14, "play", 500000},
    };
    for (const auto& c : cases) {
        eng::Random random(1);
        QuizRound r(b, random, nullptr);
        for (int rung = 0; rung < c.rung; ++rung) climbOne(r);
        std::string state = c.state;
        if (state != "ladder") r.play();
        if (state == "right") r.choose(r.rightPosition());
        if (state == "wrong") r.choose((r.rightPosition() + 1) % 4);
        EXPECT_FLOAT_EQ(r.leavePrize(), c.prize) << c.name;
        EXPECT_EQ(r.askLeave(), state != "wrong" && state != "right") << c.name;   // not while judging
        r.leave();
        EXPECT_EQ(r.phase(), Phase::Ended) << c.name;
        EXPECT_FLOAT_EQ(r.prize(), c.prize) << c.name;
    }
}

TEST(QuizRules, TheClockRunsOnlyWhilePlayingAndItsEndJudges) {
    auto b = bank({30});
    eng::Random random(1);
    QuizRound r(b, random, nullptr);
    EXPECT_FALSE(r.tick(50));
    EXPECT_FLOAT_EQ(r.timeLeft(), kQuestionTime);
    r.play();
    r.askLeave();
    EXPECT_FALSE(r.tick(44.5f));   // asking does not stop the clock
    EXPECT_TRUE(r.tick(0.5f));
    EXPECT_EQ(r.asking(), Asking::Nothing);
    EXPECT_EQ(r.ending(), Ending::TimeOut);
    EXPECT_TRUE(r.over());
    EXPECT_FALSE(r.tick(1));
}

}  // namespace
