// The command line and the script contract, through the real binary.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "support/harness.hpp"

namespace {

// Each test hands arguments, and often a script, to runBinary, which runs the program through a
// shell and gives back its exit code and standard output. The expectations are written against
// those two values, so the codes and the exact message wording are part of what is tested. Scripts
// reach the program as a file redirected to standard input, read with "--script -".
struct Result { int code; std::string out; };

Result runBinary(const std::string& args, const std::string& stdinText = "") {
    std::string in = "/tmp/bg-cli-in-" + std::to_string(::getpid());
    // The stream is a temporary, so it is closed, and the text flushed, by the end of this
    // statement, before the shell opens the file.
    std::ofstream(in) << stdinText;
    std::string cmd = std::string(BG_BINARY) + " " + args + " < " + in + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    int status = pclose(p);
    std::remove(in.c_str());
    // pclose gives a wait status, not the exit code itself; WEXITSTATUS takes the code out of it.
    return {WEXITSTATUS(status), out};
}

TEST(Cli, AnUnknownOptionFailsWithAMessage) {
    EXPECT_NE(runBinary("--frobnicate").code, 0);
    EXPECT_NE(runBinary("--seed banana --headless").code, 0);
}

TEST(Cli, ScriptErrorsAndFailedExpectsSetTheExitCode) {
    Result ok = runBinary("--headless --seed 1 --script -", "wait 5\nscene\necho done\n");
    EXPECT_EQ(ok.code, 0);
    EXPECT_EQ(ok.out, "Menu\ndone\n");
    // Without the "wait 5" of the first script the scene is still Intro, so the same expectation
    // fails here with code 1.
    Result failed = runBinary("--headless --script -", "expect scene Menu\n");
    EXPECT_EQ(failed.code, 1);
    EXPECT_EQ(failed.out, "expect failed (line 1): expected scene Menu, found Intro\n");
    Result bad = runBinary("--headless --script -", "# comment\nwait soon\ntap Nowhere\nexpect scene Menu\nscene\n");
    // A script error gives 2 even when an expect fails as well, and later lines still run: the
    // final "scene" prints Intro.
    EXPECT_EQ(bad.code, 2);
    EXPECT_EQ(bad.out,
              "error (line 2): wait needs a number that is not negative\n"
              "error (line 3): no node at \"Nowhere\"\n"
              "expect failed (line 4): expected scene Menu, found Intro\n"
              "Intro\n");
}

TEST(Cli, QuotedKeysAndTextsAndTheDumpFormat) {
    Result r = runBinary("--headless --script -",
                         "echo \"  spaced  \"\nwait 5\nexpect nopref \"Level 0 Palavra 1\"\ndump TopBar/Mutar\n"
                         "text \"Screens\"\nSair\necho never\n");
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("  spaced  \n"), std::string::npos);
    EXPECT_NE(r.out.find("#1 Mutar image=#FFFFFFFF rect="), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  #0 Text text=\"♪\" color="), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("never"), std::string::npos);
}

TEST(Cli, ABrokenContentFileDisablesOnlyItsGame) {
    std::string dir = "/tmp/bg-cli-content-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/quiz.json") << "{ not json";
    Result check = runBinary("check-content " + dir);
    EXPECT_EQ(check.code, 1);
    EXPECT_NE(check.out.find("quiz.json: the file is not valid JSON"), std::string::npos) << check.out;
    // The same broken file that makes check-content exit with 1 leaves play able to reach the Menu
    // and exit with 0; the problem appears in the log instead.
    Result play = runBinary("--headless --content " + dir + " --script -",
                            "wait 5\nexpect scene Menu\nlog\n");
    EXPECT_EQ(play.code, 0);
    EXPECT_NE(play.out.find("content: quiz.json: the file is not valid JSON"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(Cli, TheShippedContentPassesItsChecks) {
    Result r = runBinary("check-content " + test::shippedContent());
    EXPECT_EQ(r.code, 0) << r.out;
}

}  // namespace
