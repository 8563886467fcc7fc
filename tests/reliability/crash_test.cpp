// No coin lost on a crash: the real game plays a session that earns and spends coins, opens levels
// and enters the quiz ranking, and is killed with SIGKILL at many frames (seeded), including in the
// middle of coin counts. After each kill it is started again on the same store, which must open and
// hold exactly what had been committed by the last frame the killed run finished (or a later one).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "support/harness.hpp"
#include "support/process.hpp"
#include "support/store_file.hpp"

namespace {

namespace fs = std::filesystem;
using Snapshot = std::map<std::string, std::string>;  // key -> "type value"

// The game's folder; clearStore() leaves no saves file, so the next run starts a fresh one.
struct Session : test::GameDir {
    Session() : test::GameDir("crash") {}
    void clearStore() {
        for (const char* ext : {"", "-wal", "-shm"}) fs::remove(store() + ext);
    }
};

// Drains a child's standard error on a thread, so that a full pipe never stalls it.
struct FrameTrace {
    std::vector<std::pair<long, Snapshot>> frames;  // in order
    long last = 0;
};

Snapshot parseTrace(const std::string& line, long& frame) {
    Snapshot s;
    std::vector<std::string> parts;
    std::size_t i = 0;
    while (true) {
        std::size_t j = line.find('\t', i);
        parts.push_back(line.substr(i, j == std::string::npos ? std::string::npos : j - i));
        if (j == std::string::npos) break;
        i = j + 1;
    }
    frame = std::stol(parts[0].substr(6));
    for (std::size_t k = 1; k + 2 < parts.size(); k += 3) s[parts[k]] = parts[k + 1] + " " + parts[k + 2];
    return s;
}

// The session: the verse game earns 15 coins a level and spends 10 and 20 on helps; the quiz
// enters the ranking. Returns the commands sent, so that a replay sends exactly the same.
std::vector<std::string> playSession(test::Process& p) {
    std::vector<std::string> sent;
    auto send = [&](const std::string& cmds) {
        p.write(cmds + "echo --end--\n");
        sent.push_back(cmds);
        return p.readUntil("--end--");
    };
    send("wait 5\ntap SelectGame(3)\nwait 0.6\ntap grid/0\nwait 0.2\n");
    for (const char* answer : {"DEUS", "AMOU"}) {
        std::string keys;
        for (char c : std::string(answer)) keys += std::string("key ") + c + "\n";
        send(keys + "wait 3.5\ntap Proximo\nwait 1.2\n");
    }
    send("tap Help\nwait 0.8\ntap VerReff\nwait 3\nkey P\nkey A\nkey S\nkey T\nkey O\nkey R\nwait 3.5\ntap Proximo\nwait 1.2\n"
         "tap TopBar/Voltar\nwait 0.5\n");
    send("tap SetPanel(2)\nwait 0.5\ntype nome joão\ntap JogarQuiz\nwait 4\n");
    for (int rung = 0; rung < 2; ++rung) {
        // The options come in a new order each time: the fixture's right one reads "Certa N".
        std::string right = "A";
        for (const char* letter : {"A", "B", "C", "D"})
            if (send(std::string("text Alternativas/") + letter + "\n").find("Certa") != std::string::npos) right = letter;
        send("tap Alternativas/" + right + "\nwait 3\ntap ProximoQuestao\nwait 4\n");
    }
    send("tap Desistir\nwait 0.3\ntap painelParar/card/Desistir\nwait 3\ntap ProximoQuestao\nwait 1\ntap Fechar\nwait 1\n");
    return sent;
}

Snapshot readStore(Session& s, bool& opened) {
    test::Process p(s.args());
    p.write("prefs\necho --end--\nlog\necho --end--\n");
    std::string out = p.readUntil("--end--");
    std::string log = p.readUntil("--end--");
    p.closeInput();
    p.wait();
    opened = log.find("preference store") == std::string::npos;
    Snapshot snap;
    std::size_t i = 0;
    while (i < out.size()) {
        std::size_t e = out.find('\n', i);
        std::string l = out.substr(i, e - i);
        std::size_t t1 = l.find('\t'), t2 = l.find('\t', t1 + 1);
        if (t1 != std::string::npos && t2 != std::string::npos)
            snap[l.substr(0, t1)] = l.substr(t1 + 1, t2 - t1 - 1) + " " + l.substr(t2 + 1);
        i = e + 1;
    }
    return snap;
}

TEST(Crash, NoCommittedFrameIsLostAndNothingIsCorruptAfterSigkill) {
    Session s;
    // The reference run, traced frame by frame.
    FrameTrace ref;
    std::vector<std::string> script;
    {
        test::Process p(s.args(), {"BIBLEGAMES_FRAME_TRACE=2"});
        std::thread drain([&] {
            std::string l;
            while (p.readErrLine(l, 60))
                if (l.rfind("frame ", 0) == 0) {
                    long f;
                    Snapshot snap = parseTrace(l, f);
                    ref.frames.emplace_back(f, std::move(snap));
                }
        });
        script = playSession(p);
        p.closeInput();
        EXPECT_EQ(p.wait(), 0);
        drain.join();
    }
    ASSERT_GT(ref.frames.size(), 1000u);
    const Snapshot& end = ref.frames.back().second;
    // The session did what it is for.
    EXPECT_EQ(end.at("NivelComplete3"), "int 3");
    EXPECT_EQ(end.at("Moedas"), "int 15");
    EXPECT_EQ(end.at("NomeRank0"), "string JOÃO");
    EXPECT_EQ(end.at("ScoreRank0"), "float 1000");
    const long total = ref.frames.back().first;
    std::map<long, const Snapshot*> byFrame;
    std::vector<long> coinFrames;  // frames at which the balance changed, and the label's counts after them
    std::string lastCoins;
    for (auto& [f, snap] : ref.frames) {
        byFrame[f] = &snap;
        auto it = snap.find("Moedas");
        std::string c = it == snap.end() ? "" : it->second;
        if (c != lastCoins)
            for (long k = f; k < f + 45 && k <= total; ++k) coinFrames.push_back(k);   // a count of up to 15 coins
        lastCoins = c;
    }
    ASSERT_GT(coinFrames.size(), 40u);

    std::mt19937 rng(20261223);
    std::set<long> kills;
    while (kills.size() < 40) kills.insert(std::uniform_int_distribution<long>(1, total)(rng));
    for (int i = 0; i < 14; ++i) kills.insert(coinFrames[std::uniform_int_distribution<std::size_t>(0, coinFrames.size() - 1)(rng)]);

    std::string all;
    for (auto& cmd : script) all += cmd;
    int survived = 0;
    std::size_t keysChecked = 0;
    for (long k : kills) {
        s.clearStore();
        long last = 0;
        {
            test::Process p(s.args(), {"BIBLEGAMES_FRAME_TRACE=1"});
            p.write(all);
            std::string l;
            while (p.readErrLine(l, 60)) {
                if (l.rfind("frame ", 0) != 0) continue;
                last = std::stol(l.substr(6));
                if (last >= k) {
                    p.kill();
                    break;
                }
            }
            p.wait();
            // The run may have gone on a little before the kill landed: what it reported before
            // it died is still in the pipe.
            while (p.readErrLine(l, 5))
                if (l.rfind("frame ", 0) == 0) last = std::stol(l.substr(6));
        }
        ASSERT_GE(last, k) << "the run ended before frame " << k;
        bool opened = false;
        Snapshot got = readStore(s, opened);
        EXPECT_TRUE(opened) << "kill at frame " << k << ": the store did not open cleanly";
        // What is stored is the state after frame `last`, or after the next one if the run was
        // killed between that frame's commit and its report.
        bool match = false;
        for (auto it = byFrame.find(last); it != byFrame.end() && it->first <= last + 1; ++it)
            if (*it->second == got) { match = true; break; }
        const Snapshot& expected = *byFrame.at(last);
        EXPECT_TRUE(match) << "kill at frame " << k << " (last finished " << last << "): Moedas "
                           << (got.count("Moedas") ? got["Moedas"] : "missing") << ", expected "
                           << (expected.count("Moedas") ? expected.at("Moedas") : "missing");
        if (match) {
            ++survived;
            keysChecked += got.size();
        }
    }
    EXPECT_EQ(survived, int(kills.size()));
    std::cout << "kills survived: " << survived << "/" << kills.size() << ", keys checked: " << keysChecked << "\n";
}

}  // namespace
