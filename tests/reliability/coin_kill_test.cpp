// The real game killed with SIGKILL at every moment of a coin count: the level won and its whole
// bonus are stored together, or neither is; a count is never left part paid.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/process.hpp"
#include "support/store_file.hpp"

namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> rows(const std::string& file) { return test::storedRows(file); }

TEST(CoinKill, AKillDuringACountNeverLeavesItPartPaid) {
    const fs::path dir = fs::temp_directory_path() / ("bg-coinkill-" + std::to_string(::getpid()));
    const std::string store = (dir / "saves.sqlite").string();
    // Frames after the press on "Proximo" that starts the 15-coin count (45 frames of label count),
    // and the payment of a help (the 10-coin remove-letters help, 30 frames).
    struct Case {
        const char* what;
        std::string before, act;
        int lo, hi;   // the balance before and after
    };
    const Case cases[] = {
        {"bonus", "key D\nkey E\nkey U\nkey S\nwait 3.5\n", "tap Proximo\n", 5, 20},
        {"help", "", "tap Help\n", 5 + 15, 5 + 15 - 10},
    };
    int kills = 0;
    for (const Case& c : cases) {
        for (int after : {0, 1, 2, 3, 4, 7, 15, 23, 30, 44, 46, 60}) {
            fs::remove_all(dir);
            fs::create_directories(dir);
            test::seedStore(store, "('Moedas', 'int', " + std::to_string(c.lo) + ")");
            test::Process p({"--headless", "--prefs", store, "--script", "-"}, {"BIBLEGAMES_FRAME_TRACE=1"});
            p.write("wait 5\ntap SelectGame(3)\nwait 0.6\ntap grid/0\nwait 0.2\n" + c.before + "echo --ready--\n");
            p.readUntil("--ready--");
            std::string line;
            long frame = 0;
            while (p.readErrLine(line, 0.1))
                if (line.rfind("frame ", 0) == 0) frame = std::stol(line.substr(6));
            const long start = frame;
            p.write(c.act + "wait 2\n");
            while (p.readErrLine(line, 30))
                if (line.rfind("frame ", 0) == 0 && std::stol(line.substr(6)) >= start + after) break;
            p.kill();
            p.wait();
            auto got = rows(store);
            const int coins = std::stoi(got["Moedas"]);
            EXPECT_TRUE(coins == c.lo || coins == c.hi) << c.what << ", killed " << after << " frames in: " << coins;
            // The next level opens in the same commit as its bonus.
            if (std::string(c.what) == "bonus") {
                EXPECT_EQ(got.count("NivelComplete1") == 1, coins == c.hi) << "killed " << after << " frames in";
            }
            if (after >= 2) {
                EXPECT_EQ(coins, c.hi) << c.what << ", killed " << after << " frames in";
            }
            ++kills;
        }
    }
    fs::remove_all(dir);
    std::cout << "kills during counts: " << kills << "\n";
}

}  // namespace
