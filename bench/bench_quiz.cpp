// The quiz's draw on a bank ten times the size of the shipped one: 10,000 generated questions in
// three tiers, with a seen set that holds nine in ten of them (a player deep into the bank). What a
// round pays to choose its questions must stay far under a frame: the target is a millisecond.
//
//   BM_QuizDrawRound      the seen set read from its saved text, a round's 18 questions drawn
//                         (15 rungs and 3 skips) and the seen set written back once
//   BM_QuizRoundClimb     a whole QuizRound as the scene plays it: the bank prepared, the seen
//                         set read, and every question drawn, shuffled and saved the moment it
//                         is shown (15 rungs, 3 skips)
//   BM_QuizBankPrepare    hashing and sorting the bank's questions (once a scene start)
#include <benchmark/benchmark.h>

#include "engine/prefs.hpp"
#include "engine/random.hpp"
#include "games/quiz/quiz_rules.hpp"

namespace {

using namespace games::quiz;

constexpr int kBank = 10000;

const std::vector<listQuestions>& bigBank() {
    static const std::vector<listQuestions> bank = [] {
        std::vector<listQuestions> b;
        b.reserve(kBank);
        for (int i = 0; i < kBank; ++i) {
            listQuestions q;
            q.pergunta = "Pergunta gerada número " + std::to_string(i) + ": quem disse estas palavras ao povo?";
            q.respA = "Moisés";
            q.respB = "Josué";
            q.respC = "Samuel";
            q.respD = "Elias";
            q.correta = std::string(1, char('A' + i % 4));
            q.reff = "Deuteronômio " + std::to_string(1 + i % 34) + ":1";
            q.nivel = 1 + i % 3;
            b.push_back(std::move(q));
        }
        return b;
    }();
    return bank;
}

// Nine questions in ten seen, as saved.
const std::string& bigSeen() {
    static const std::string saved = [] {
        SeenSet seen;
        for (int i = 0; i < kBank; ++i)
            if (i % 10 != 0) seen.push_back({questionId(bigBank()[std::size_t(i)].pergunta), 0});
        return formatSeen(parseSeen(formatSeen(seen)));   // sorted, each id once
    }();
    return saved;
}

void BM_QuizDrawRound(benchmark::State& st) {
    const DrawBank bank(bigBank());
    const std::string& saved = bigSeen();
    eng::Random random(1);
    for (auto _ : st) {
        QuestionDraw draw(bank, parseSeen(saved));
        int sum = 0;
        for (int rung = 0; rung <= kLastRung; ++rung) {
            sum += draw.draw(tierOfRung(rung), random);
            if (rung == 2 || rung == 7 || rung == 12) sum += draw.draw(tierOfRung(rung), random);   // skips
        }
        std::string out = draw.saved();
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(out);
    }
    st.counters["seen"] = double(parseSeen(saved).size());
}
BENCHMARK(BM_QuizDrawRound)->Unit(benchmark::kMicrosecond);

void BM_QuizRoundClimb(benchmark::State& st) {
    eng::Random random(1);
    for (auto _ : st) {
        st.PauseTiming();
        eng::MemoryPrefs saves;
        saves.set(kSeenKey, bigSeen());
        saves.commit();
        st.ResumeTiming();
        QuizRound r(bigBank(), random, &saves);
        for (int rung = 0; rung <= kLastRung; ++rung) {
            r.play();
            if (rung == 2 || rung == 7 || rung == 12) r.skip();
            if (rung == kLastRung) break;
            r.choose(r.rightPosition());
            r.judged();
            r.next();
        }
        benchmark::DoNotOptimize(r.drawn().data());
    }
}
BENCHMARK(BM_QuizRoundClimb)->Unit(benchmark::kMicrosecond);

void BM_QuizBankPrepare(benchmark::State& st) {
    for (auto _ : st) {
        DrawBank bank(bigBank());
        benchmark::DoNotOptimize(bank.byId().data());
    }
}
BENCHMARK(BM_QuizBankPrepare)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
