// What brings a player back, played through the menu headless on a fake date: the day's
// challenge and its streak (midnight during play, days played, skipped and set back), the record
// after scripted rounds, "Apagar progresso", the first-run welcome and the how-to-play guides.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>

#include <unistd.h>

#include "engine/text.hpp"
#include "games/state/progress.hpp"
#include "games/state/progress_keeper.hpp"
#include "games/quiz/quiz.hpp"
#include "games/verse/complete.hpp"
#include "support/harness.hpp"

namespace {

using namespace games::progress;

const Day kDay = civilDay(2027, 3, 10);

// The verse fixture alone: the verse game is the only one a challenge can come from.
struct DayRun : test::Harness {
    explicit DayRun(std::shared_ptr<FixedCalendar> c, bool firstRun = false,
                    const std::string& dir = test::fixture("verse/levels"), std::unique_ptr<eng::Prefs> prefs = nullptr)
        : test::Harness(dir, games::Start{.prefs = std::move(prefs), .calendar = c, .firstRun = firstRun}), cal(c) {}
    std::shared_ptr<FixedCalendar> cal;

    games::ProgressKeeper& keeper() { return *engine.find<games::ProgressKeeper>(); }
    // The clock reaches midnight and the date read then is `d`.
    void midnight(Day d) {
        cal->day = d;
        keeper().readDay();
        frames(1);
    }
    std::string state(const std::string& field) { return keeper().stateField(field).value_or(""); }
    // Plays the level the verse game shows and waits for its panel.
    void solveVerse() {
        std::string script;
        auto* game = engine.find<games::verse::Complete>();
        ASSERT_NE(game, nullptr) << "not in the verse game";
        for (char32_t c : game->rules().answer()) script += "key " + eng::text::toUtf8(c) + "\n";
        EXPECT_EQ(run(script + "wait 2.5\n"), "");
        ASSERT_TRUE(node("painelAcertou")->animator->getBool("Win"));
    }
    void ok(const std::string& script) { EXPECT_EQ(run(script), "") << script; }
};

TEST(DailyChallengeRun, MidnightDuringPlayStillCountsTheDayItWasStarted) {
    auto cal = std::make_shared<FixedCalendar>(kDay, 20.0);
    DayRun h(cal);
    h.ok("wait 5\nexpect scene Menu\nexpect state desafio Complete 0\nexpect state sequencia 0\n"
         "expect text JogarDesafio/Jogo Complete o Versículo · Nível 1\nexpect text JogarDesafio/Bonus +50\n"
         "tap JogarDesafio\nframes 1\nexpect scene Complete\nexpect state idNivel 0\n");
    // Midnight comes while the verse is played: the calendar is read again at the time it named.
    cal->day = kDay + 1;
    cal->toMidnight = 86400;
    h.ok("wait 16\nexpect state dia 2027-03-11\n");
    h.solveVerse();
    // The level's own 15 and the day's 50.
    h.ok("wait 4\nexpect state moedas 65\nexpect pref SequenciaDia " + std::to_string(kDay) +
         "\nexpect pref Sequencia 1\nexpect state sequencia 1\nexpect state desafioFeito false\n"
         "expect pref EstatNiveisComplete 1\nexpect pref EstatMoedasGanhas 65\n");
}

TEST(DailyChallengeRun, TheStreakAcrossDaysPlayedSkippedAndAClockSetBack) {
    auto cal = std::make_shared<FixedCalendar>(kDay);
    DayRun h(cal);
    h.ok("wait 5\n");
    // Each step: the day, whether the challenge is played that day, then the streak, the best
    // and the coins the challenge has paid in all.
    struct Step {
        int day;
        bool play;
        const char* streakText;
        int best;
    };
    const Step steps[] = {
        {0, true, "1 dia seguido", 1},
        {0, true, "1 dia seguido", 1},      // played twice: counted and paid once
        {1, false, "1 dia seguido", 1},     // the next morning the streak still stands
        {1, true, "2 dias seguidos", 2},
        {2, true, "3 dias seguidos", 3},
        {4, false, "Comece sua sequência hoje!", 3},   // a day skipped
        {4, true, "1 dia seguido", 3},
        {-2, false, "Comece sua sequência hoje!", 3},  // the clock set back
        {-2, true, "1 dia seguido", 3},
    };
    int paid = 0;
    Day last = -1000;
    for (const Step& s : steps) {
        SCOPED_TRACE(dayText(kDay + s.day));
        h.midnight(kDay + s.day);
        if (s.play) {
            const bool owed = last != s.day;
            const int32_t before = h.gc().moedas;
            h.ok("tap JogarDesafio\nframes 1\nexpect scene Complete\n");
            h.solveVerse();
            h.ok("wait 3\n");
            // The level's own 15 (paid as it is won), and the day's 50 once a day.
            EXPECT_EQ(h.gc().moedas - before, 15 + (owed ? 50 : 0));
            paid += owed ? 50 : 0;
            last = s.day;
            // The panel's way back opens the verse game's level list; its back leads to the cards.
            h.ok("tap painelAcertou/Voltar\nframes 1\nexpect scene Menu\nwait 1\nkey back\nwait 1\n");
        }
        h.ok("expect text JogarDesafio/Sequencia " + std::string(s.streakText) + "\nexpect text JogarDesafio/Bonus " +
             (last == s.day ? "✔" : "+50") + "\n");
        EXPECT_EQ(h.engine.prefs().getInt(key::bestStreak), s.best);
    }
    EXPECT_EQ(paid, 5 * 50);   // days 0, 1, 2, 4 and the day set back
    // The saves were never touched by the changed clock: every level played is still open.
    EXPECT_TRUE(h.engine.prefs().has("NivelComplete1"));
}

TEST(DailyChallengeRun, PlayingTheSameLevelFromTheLevelListPaysNoBonus) {
    auto cal = std::make_shared<FixedCalendar>(kDay);
    DayRun h(cal);
    h.ok("wait 5\ntap SelectGame(3)\nwait 1\ntap 0\nframes 1\nexpect scene Complete\n");
    h.solveVerse();
    // The level's own 15, and no day's bonus.
    h.ok("wait 4\nexpect state moedas 15\nexpect nopref SequenciaDia\nexpect state desafioFeito false\n");
}

TEST(RecordRun, TheQuizRoundsAndTheHelpsReachTheRecordPanel) {
    auto cal = std::make_shared<FixedCalendar>(kDay);
    DayRun h(cal, false, test::fixture("quiz"));
    auto round = [&](int rightAnswers, bool skip) {
        h.ok("wait 5\ntap SetPanel(2)\nwait 0.5\ntype nome ana\ntap JogarQuiz\nframes 1\nexpect scene Quiz\nwait 4\n");
        auto* q = h.engine.find<games::quiz::Quiz>();
        if (skip) h.ok("tap Pular\n");
        for (int i = 0; i < rightAnswers; ++i) h.ok("tap " + q->round()->rightLetter() + "\nwait 2.8\ntap ProximoQuestao\nwait 4\n");
        std::string wrong = q->round()->rightLetter() == "A" ? "B" : "A";
        h.ok("tap " + wrong + "\nwait 2.8\ntap ProximoQuestao\nwait 1\n");
        h.ok("wait 1\ntap Fechar\nframes 1\nexpect scene Menu\n");
    };
    round(0, false);
    round(3, true);
    h.ok("expect pref EstatQuizRodadas 2\nexpect pref EstatQuizAcertos 3\nexpect pref EstatQuizRespondidas 5\n"
         "expect pref EstatAjudas 1\nexpect text SetPanel(2)/Progresso Melhor prêmio: 1 MIL\n"
         "tap OpenProgress(true)\nwait 1\nexpect text SeuProgresso/card/Linhas/Rodadas/Valor 2\n"
         "expect text SeuProgresso/card/Linhas/Acertos/Valor 60%\nexpect text SeuProgresso/card/Linhas/Ajudas/Valor 1\n"
         "expect text SeuProgresso/card/Linhas/Milhao/Valor 0 vezes\nkey back\nwait 1\nexpect param SeuProgresso Open false\n");
}

TEST(SettingsRun, ApagarProgressoAsksTwiceAndLeavesTheSettings) {
    auto cal = std::make_shared<FixedCalendar>(kDay);
    auto prefs = std::make_unique<eng::MemoryPrefs>();
    for (const char* k : {"NivelComplete1", "NivelComplete2", "Crossword3", "EstatAjudas", "Sequencia", "SequenciaDia"})
        prefs->set(k, int32_t(1));
    prefs->set("Moedas", int32_t(400));
    prefs->set("NomeRank0", std::string("ANA"));
    prefs->set("ScoreRank0", 5000.f);
    prefs->set("MudoMusica", int32_t(1));
    prefs->set("ComoJogarComplete", int32_t(1));
    DayRun h(cal, false, test::fixture("verse/levels"), std::move(prefs));
    h.ok("wait 5\nexpect state moedas 400\nexpect text SelectGame(3)/Progresso Nível 3 de 5\n"
         "tap OpenSettings(true)\nwait 1\nexpect text Ajustes/card/MusicaLinha/Musica Desligada\n"
         "expect text Ajustes/card/EfeitosLinha/Efeitos Ligados\n"
         "tap Ajustes/card/ApagarProgresso\nwait 1\nexpect param Apagar Open true\n"
         "tap Apagar/ConfirmarApagar\nexpect text Apagar/ConfirmarApagar Sim, apagar\nexpect pref Moedas 400\n"
         // Cancelling at the second question keeps everything.
         "tap Apagar/CancelarApagar\nwait 1\nexpect pref NivelComplete2 1\n"
         "tap Ajustes/card/ApagarProgresso\nwait 1\ntap Apagar/ConfirmarApagar\ntap Apagar/ConfirmarApagar\nwait 1\n"
         "expect param Apagar Open false\nexpect text info/Message Progresso apagado\nexpect state moedas 0\n"
         "expect nopref Moedas\nexpect nopref NivelComplete1\nexpect nopref NivelComplete2\nexpect nopref Crossword3\n"
         "expect nopref EstatAjudas\nexpect nopref Sequencia\nexpect nopref NomeRank0\nexpect nopref ScoreRank0\n"
         "expect pref MudoMusica 1\nexpect pref ComoJogarComplete 1\nexpect text SelectGame(3)/Progresso Nível 1 de 5\n");
}

TEST(SettingsRun, MusicAndEffectsApartAndTheOldMuteStillWorks) {
    auto cal = std::make_shared<FixedCalendar>(kDay);
    auto prefs = std::make_unique<eng::MemoryPrefs>();
    prefs->set("Mudo", int32_t(1));   // a save from the single switch
    DayRun h(cal, false, test::fixture("verse/levels"), std::move(prefs));
    h.ok("wait 5\nexpect state mute true\n");
    EXPECT_TRUE(h.gc().Effect1->mute());
    h.ok("tap OpenSettings(true)\nwait 1\nexpect text Ajustes/card/MusicaLinha/Musica Desligada\n"
         "tap Ajustes/card/MusicaLinha/Musica\nexpect state mute false\nexpect pref MudoMusica 0\nexpect pref MudoEfeitos 1\n"
         "expect pref Mudo 0\n");
    EXPECT_FALSE(h.gc().Music->mute());
    EXPECT_TRUE(h.gc().Effect2->mute());
    // The top bar's switch still mutes everything, and says so in both settings.
    h.ok("tap OpenSettings(false)\nwait 1\ntap Mutar\nexpect pref Mudo 1\nexpect pref MudoMusica 1\nexpect pref MudoEfeitos 1\n");
}

TEST(FirstRun, TheWelcomeGivesThirtyCoinsOnceAndNeverTopsUpAnOldSave) {
    auto cal = std::make_shared<FixedCalendar>(kDay);
    {
        DayRun h(cal, true);
        h.ok("wait 5\nexpect state moedas 30\nexpect pref Moedas 30\nexpect pref BoasVindas 1\n"
             "expect text info/Message Bem-vindo! +30 moedas\n");
        // Back to the menu: nothing more.
        h.ok("tap SelectGame(3)\nwait 1\ntap 0\nwait 1\ntap ComoJogar/card/ComoJogar(false)\nwait 1\ntap TopBar/Voltar\n"
             "frames 1\nexpect state moedas 30\n");
    }
    auto old = std::make_unique<eng::MemoryPrefs>();
    old->set("Moedas", int32_t(0));
    DayRun h(cal, true, test::fixture("verse/levels"), std::move(old));
    h.ok("wait 5\nexpect state moedas 0\nexpect nopref BoasVindas\n");
}

TEST(FirstRun, EachGamesGuideShowsOnceAndAgainFromItsQuestionMark) {
    auto cal = std::make_shared<FixedCalendar>(kDay);
    DayRun h(cal, true, test::shippedContent());
    h.ok("wait 5\n");
    for (const char* scene : {"Quiz", "Crossword", "WordSearch", "Complete", "TypeShift"}) {
        SCOPED_TRACE(scene);
        h.gc().nome = "ANA";
        h.gc().idNivel = 0;
        h.engine.loadNow(scene);
        h.ok("wait 1\nexpect param ComoJogar Open true\nexpect pref ComoJogar" + std::string(scene) + " 1\n"
             "tap ComoJogar/card/ComoJogar(false)\nwait 1\nexpect param ComoJogar Open false\n");
        h.engine.loadNow("Menu");
        h.engine.loadNow(scene);
        // The word search opens with its verse's story.
        if (std::string(scene) == "WordSearch") h.ok("wait 1\ntap painelHistoria/Jogar\n");
        h.ok("wait 4\nexpect param ComoJogar Open false\ntap ComoJogar(true)\nwait 1\nexpect param ComoJogar Open true\n"
             "key back\nwait 1\nexpect param ComoJogar Open false\n");
    }
}

TEST(FirstRun, TheQuizClockWaitsWhileTheGuideIsRead) {
    auto cal = std::make_shared<FixedCalendar>(kDay);
    DayRun h(cal, true, test::fixture("quiz"));
    h.gc().nome = "ANA";
    h.engine.loadNow("Quiz");
    h.ok("wait 60\nexpect param ComoJogar Open true\nexpect text Timer 45\ntap ComoJogar/card/ComoJogar(false)\nwait 2\n"
         "expect text Timer 43\n");
}

}  // namespace

namespace {

// The real binary: --date fixes the day, --first-run shows the welcome headless, `date` moves
// the calendar during a script.
std::pair<int, std::string> runGame(const std::string& args, const std::string& script) {
    std::string in = "/tmp/bg-comeback-in-" + std::to_string(::getpid());
    std::ofstream(in) << script;
    FILE* p = popen((std::string(BG_BINARY) + " " + args + " < " + in + " 2>/dev/null").c_str(), "r");
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int status = pclose(p);
    std::remove(in.c_str());
    return {WEXITSTATUS(status), out};
}

TEST(CalendarCommandLine, DateAndFirstRunOptionsAndTheDateCommand) {
    auto [code, out] = runGame("--headless --date 2027-05-01 --first-run --script -",
                               "wait 5\nexpect state dia 2027-05-01\nexpect state moedas 30\ndate 2027-05-02\n"
                               "expect state dia 2027-05-02\ndate 2027-13-01\n");
    EXPECT_EQ(code, 2);
    EXPECT_EQ(out, "error (line 6): date needs a day as YYYY-MM-DD\n");
    EXPECT_EQ(runGame("--headless --date 2027-02-30", "").first, 2);
    EXPECT_EQ(runGame("--headless --date", "").first, 2);
    // Without --first-run a headless run gives no welcome.
    EXPECT_EQ(runGame("--headless --script -", "wait 5\nexpect state moedas 0\n").first, 0);
}

}  // namespace

namespace {

// A store whose file is read only when the test says (as one locked at start opens later).
class LatePrefs : public eng::Prefs {
public:
    LatePrefs() { loaded_ = false; }
    void commit() override {
        if (loaded_) dirty_.clear();
    }
    // The file is read at last: what this run changed meanwhile is merged with it, as the first
    // write that gets through does.
    void open(eng::PrefValues file) { settle(merged(file).file); }
};

TEST(LateStore, TheRecordPlayedMeanwhileJoinsWhatTheFileHolds) {
    auto cal = std::make_shared<FixedCalendar>(kDay);
    auto prefs = std::make_unique<LatePrefs>();
    LatePrefs* late = prefs.get();
    DayRun h(cal, true, test::fixture("verse/levels"), std::move(prefs));
    h.ok("wait 5\nexpect state moedas 0\n");   // no welcome before the file is read
    games::progress::Progress record(h.engine.prefs());
    record.helpUsed();
    record.helpUsed();
    record.quizRound(5000, 4, 0);
    record.completeChallenge(kDay);
    record.markGuideSeen(games::GameId::Verse);
    h.frames(1);
    late->open({{"EstatAjudas", int32_t(10)}, {"EstatQuizMelhorPremio", int32_t(300000)}, {"Sequencia", int32_t(6)},
                {"SequenciaDia", int32_t(kDay - 1)}, {"Moedas", int32_t(75)}, {"ComoJogarQuiz", int32_t(1)}});
    h.frames(1);
    eng::Prefs& p = h.engine.prefs();
    EXPECT_EQ(p.getInt("EstatAjudas"), 12);             // added
    EXPECT_EQ(p.getInt("EstatQuizRodadas"), 1);          // new here
    EXPECT_EQ(p.getInt("EstatQuizMelhorPremio"), 300000);   // the higher
    EXPECT_EQ(p.getInt("SequenciaDia"), kDay);           // played the day after the file's streak: it goes on
    EXPECT_EQ(p.getInt("Sequencia"), 7);
    EXPECT_EQ(p.getInt("EstatMelhorSequencia"), 7);
    EXPECT_EQ(p.getInt("ComoJogarQuiz"), 1);
    EXPECT_EQ(p.getInt("ComoJogarComplete"), 1);
    // The file holds a balance: an old save, no welcome.
    EXPECT_EQ(h.gc().moedas, 75);
    EXPECT_FALSE(p.has("BoasVindas"));
}

}  // namespace
