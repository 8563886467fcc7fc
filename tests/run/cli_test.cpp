// The command line and the script contract, through the real binary.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <vector>
#include <string>

#include <sys/stat.h>

#include "engine/assets.hpp"
#include "support/harness.hpp"

namespace {

// Runs the built game as a child process through the shell and compares its exit code and standard
// output with what the command line, the script reader and the content checker should give. The
// tests go through runBinary, which feeds a script on standard input, waits for the child to end
// and returns a Result: the exit code, and standard output alone. In the scripted runs 0 means
// success, 1 a failed expect and 2 a script error. Tests that need altered content build a folder
// under a temporary path with the process id in its name, and pass that folder to the program or
// start a copy of it there.
struct Result { int code; std::string out; };

// Runs the game (or `binary`, a copy of it) with args, from the folder `cwd` when one is given.
Result runBinary(const std::string& args, const std::string& stdinText = "", const std::string& binary = BG_BINARY,
                 const std::string& cwd = "") {
    // The name depends only on the process id, so two calls in one process share the file. Calls
    // must follow one another, never overlap.
    std::string in = "/tmp/bg-cli-in-" + std::to_string(::getpid());
    // The unnamed stream closes at the end of this statement, so the whole script is on disk
    // before the shell opens it. Writing a std::string also keeps any NUL bytes, which the
    // line-length test relies on.
    std::ofstream(in) << stdinText;
    // The arguments are pasted in unquoted, so the shell splits them at spaces and a path inside
    // them must hold none. With a cwd, the cd comes first, so a relative binary path would be
    // looked up from there; if the cd fails, && skips the game and its failure becomes the exit
    // code.
    std::string cmd = (cwd.empty() ? "" : "cd '" + cwd + "' && ") + binary + " " + args + " < " + in + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    // The loop above read to the end of the output first, so the child cannot stall on a full pipe
    // while pclose waits for it.
    int status = pclose(p);
    std::remove(in.c_str());
    return {WEXITSTATUS(status), out};
}

TEST(Cli, AnUnknownOptionFailsWithAMessage) {
    EXPECT_NE(runBinary("--frobnicate").code, 0);
    EXPECT_NE(runBinary("--seed banana --headless").code, 0);
}

TEST(Cli, ScriptErrorsAndFailedExpectsSetTheExitCode) {
    Result ok = runBinary("--headless --seed 1 --script -", "wait 5\nscene\necho done\n");
    EXPECT_EQ(ok.code, 0);
    // The comparison is exact: standard output carries the answers of the script's commands and
    // nothing else, not even a start-up line.
    EXPECT_EQ(ok.out, "Menu\ndone\n");
    // Without the "wait 5" of the run above, the game is still in its Intro scene, which makes
    // this expect fail every time.
    Result failed = runBinary("--headless --script -", "expect scene Menu\n");
    EXPECT_EQ(failed.code, 1);
    EXPECT_EQ(failed.out, "expect failed (line 1): expected scene Menu, found Intro\n");
    Result bad = runBinary("--headless --script -", "# comment\nwait soon\ntap Nowhere\nexpect scene Menu\nscene\n");
    EXPECT_EQ(bad.code, 2);
    EXPECT_EQ(bad.out,
              "error (line 2): wait needs a number that is not negative\n"
              "error (line 3): no node at \"Nowhere\"\n"
              "expect failed (line 4): expected scene Menu, found Intro\n"
              "Intro\n");
}

TEST(Cli, NumbersOutOfRangeAndScriptsThatAreNoFileAreErrors) {
    // Each of these once ran nothing and reported success, or left a column scrolled to nan.
    for (const char* line : {"wait 1e308", "frames 1e19", "frames 9223372036854775807", "wait -0.5", "frames nan",
                             "drag Screens 0 3e38", "drag Screens inf 0", "drag Screens 0 10 1e9"}) {
        Result r = runBinary("--headless --script -", std::string(line) + "\n");
        EXPECT_EQ(r.code, 2) << line;
        // rfind with start 0 can match only at the very beginning, so this is a "starts with"
        // test: nothing may be printed before the error.
        EXPECT_EQ(r.out.rfind("error (line 1): ", 0), 0u) << line << ": " << r.out;
    }
    // A directory, a character device and a path that does not exist: each must give the script
    // error code rather than count as an empty script that succeeded.
    for (const char* path : {"/tmp", "/dev/null", "/nonexistent/script"})
        EXPECT_EQ(runBinary(std::string("--headless --script ") + path).code, 2) << path;
    // A named pipe is a script too (as `--script <(...)` gives one).
    std::string fifo = "/tmp/bg-cli-fifo-" + std::to_string(::getpid());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a pipe for writing blocks until someone opens it for reading. The subshell therefore
    // runs in the background, so system() returns at once and the game started next becomes the
    // reader.
    ASSERT_EQ(std::system(("(echo 'echo piped' > " + fifo + ") &").c_str()), 0);
    EXPECT_EQ(runBinary("--headless --script " + fifo).out, "piped\n");
    std::remove(fifo.c_str());
}

TEST(Cli, QuotedKeysAndTextsAndTheDumpFormat) {
    // The quotes keep the leading and trailing spaces of the echo and let a preference key with
    // spaces count as one argument. The line "Sair" ends the run with code 0, so the echo after it
    // must leave no trace.
    Result r = runBinary("--headless --script -",
                         "echo \"  spaced  \"\nwait 5\nexpect nopref \"Level 0 Palavra 1\"\ndump TopBar/Mutar\n"
                         "text \"Screens\"\nSair\necho never\n");
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("  spaced  \n"), std::string::npos);
    EXPECT_NE(r.out.find("#1 Mutar image=#FFFFFFFF rect="), std::string::npos) << r.out;
    // The two leading spaces are part of the format: a child is indented below its parent, here
    // the label inside the Mutar button.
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
    // The same folder that fails the check must still let the game reach its Menu. Exit code 0
    // proves that the expect held, and the log command prints the problem to standard output,
    // where it can be read.
    Result play = runBinary("--headless --content " + dir + " --script -",
                            "wait 5\nexpect scene Menu\nlog\n");
    EXPECT_EQ(play.code, 0);
    EXPECT_NE(play.out.find("content: quiz.json: the file is not valid JSON"), std::string::npos);
    std::filesystem::remove_all(dir);
}

// A content file that is not a regular file, or is over the size bound, is reported without
// being read: a pipe must not hold the check up, a device must not be read without end.
TEST(Cli, ContentThatIsNotARegularFileOrTooLargeIsReportedUnread) {
    namespace fs = std::filesystem;
    fs::path dir = "/tmp/bg-cli-odd-" + std::to_string(::getpid());
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Starts from a full valid set, so that the four files spoiled below are the only ones with
    // anything to report.
    for (auto& f : fs::directory_iterator(test::shippedContent())) fs::copy_file(f.path(), dir / f.path().filename());
    fs::remove(dir / "quiz.json");
    ASSERT_EQ(mkfifo((dir / "quiz.json").c_str(), 0644), 0);   // nobody ever writes into it
    fs::remove(dir / "crossword.json");
    // The link's target counts, not the link: /dev/zero never ends, so a reader that waited for
    // the end of the file would not return.
    fs::create_symlink("/dev/zero", dir / "crossword.json");
    fs::remove(dir / "verses.json");
    fs::create_directory(dir / "verses.json");
    // One byte over the bound, the smallest size that must be refused.
    fs::resize_file(dir / "columns.json", eng::kMaxAssetBytes + 1);   // sparse: no disk used
    Result r = runBinary("check-content " + dir.string());
    EXPECT_EQ(r.code, 1);
    for (const char* line : {"quiz.json: the file is not a regular file\n", "crossword.json: the file is not a regular file\n",
                             "verses.json: the file is not a regular file\n", "columns.json: the file is larger than 4 MiB\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << " in\n" << r.out;
    // wordsearch.json and wordsearch_grids.json were left intact, so neither may be named: trouble
    // in one file must not spill over to its neighbours.
    EXPECT_EQ(r.out.find("wordsearch"), std::string::npos) << r.out;
    fs::remove_all(dir);
}

// The data is found from the program's own folder, wherever it is started from: an installed
// copy reads <prefix>/share/biblegames, never what the working folder happens to hold.
TEST(Cli, TheDataIsFoundBesideTheProgramNotTheWorkingFolder) {
    namespace fs = std::filesystem;
    fs::path root = "/tmp/bg-cli-prefix-" + std::to_string(::getpid());
    fs::remove_all(root);
    fs::create_directories(root / "bin");
    fs::create_directories(root / "assets" / "content");   // a decoy in the working folder
    std::ofstream(root / "assets" / "content" / "quiz.json") << "{ not json";
    // The working folder now holds a quiz.json that is not JSON. Exit code 0 shows that the
    // program did not read it.
    Result fromElsewhere = runBinary("check-content", "", BG_BINARY, root.string());
    EXPECT_EQ(fromElsewhere.code, 0) << fromElsewhere.out;

    // A copy of the program with no data beside it says where the data belongs.
    fs::path copy = root / "bin" / "biblegames";
    std::error_code ec;
    // Hard links cannot cross file systems, so the error goes into ec instead of being thrown, and
    // a real copy is made in that case.
    fs::create_hard_link(BG_BINARY, copy, ec);
    if (ec) fs::copy_file(BG_BINARY, copy);
    // Only the path is built here. The folder must not exist until the bare run below is over,
    // since that run checks what is said when it is missing.
    fs::path data = root / "share" / "biblegames" / "content";
    Result bare = runBinary("check-content", "", copy.string(), "/");
    EXPECT_EQ(bare.code, 1);
    EXPECT_NE(bare.out.find("quiz.json: the file is missing or cannot be read"), std::string::npos) << bare.out;
    EXPECT_NE(bare.out.find("problems in " + data.string() + "\n"), std::string::npos) << bare.out;

    // Installed beside it, the data is found from any folder; a script plays it.
    fs::create_directories(data);
    for (auto& f : fs::directory_iterator(test::shippedContent())) fs::copy_file(f.path(), data / f.path().filename());
    Result installed = runBinary("check-content", "", copy.string(), "/");
    EXPECT_EQ(installed.code, 0) << installed.out;
    EXPECT_NE(installed.out.find("content OK in " + data.string() + ":"), std::string::npos) << installed.out;
    // No --content is given, so reaching the WordSearch scene from "/" depends on the installed
    // folder being found by the game itself and not just by check-content.
    Result play = runBinary("--headless --script -", "wait 5\ntap CarregaCena(WordSearch)\nwait 1\nexpect scene WordSearch\n",
                            copy.string(), "/");
    EXPECT_EQ(play.code, 0) << play.out;
    fs::remove_all(root);
}

// A control character in any text field of any content file is reported with its place; a NUL
// no longer cuts the text short unseen.
TEST(Cli, AControlCharacterInAnyTextIsReported) {
    namespace fs = std::filesystem;
    std::string dir = "/tmp/bg-cli-control-" + std::to_string(::getpid());
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (auto& e : fs::directory_iterator(test::shippedContent()))
        if (e.path().extension() == ".json") fs::copy_file(e.path(), dir + "/" + e.path().filename().string());
    // `at` points to the text to replace, and `reported` is the expected line. Characters are
    // counted from 1: in "Quem", NUL, " construiu" the NUL follows four letters and is character
    // 5. That text needs its explicit length of 15, because a plain literal would end at the NUL.
    struct Case { const char* file; nlohmann::json::json_pointer at; std::string text; const char* reported; };
    const Case cases[] = {
        {"quiz.json", "/question/0/pergunta"_json_pointer, std::string("Quem\0 construiu", 15),
         "quiz.json: question[0]: pergunta: holds a control character (U+0000) at character 5"},
        {"crossword.json", "/niveis/0/Letter/0/dica"_json_pointer, "dica\ncom quebra",
         "crossword.json: niveis[0].Letter[0]: dica: holds a control character (U+000A) at character 5"},
        {"wordsearch.json", "/level/0/referencias"_json_pointer, "\tJo 3:16",
         "wordsearch.json: level[0]: referencias: holds a control character (U+0009) at character 1"},
        {"wordsearch_grids.json", "/grids/0/0/0"_json_pointer, "\x7F",
         "wordsearch_grids.json: grids[0][0][0]: holds a control character (U+007F) at character 1"},
        {"verses.json", "/palavraDoNivel/0"_json_pointer, "DEUS\u0085",
         "verses.json: palavraDoNivel[0]: holds a control character (U+0085) at character 5"},
        {"columns.json", "/niveis/0/historia"_json_pointer, "\x1B[31m",
         "columns.json: niveis[0]: historia: holds a control character (U+001B) at character 1"},
    };
    for (const Case& c : cases) {
        std::string path = dir + "/" + c.file;
        // The file is read completely before the same path is opened for writing below, which
        // empties it.
        nlohmann::json j = nlohmann::json::parse(std::ifstream(path));
        j[c.at] = c.text;
        // dump() writes a NUL or a line break inside a text as an escape, so the file stays valid
        // JSON. The control character appears only once the text is decoded, and that is where the
        // checker has to find it.
        std::ofstream(path) << j.dump();
    }
    // A single run covers all six spoiled files, so a problem in one must not keep the others from
    // being reported.
    Result check = runBinary("check-content " + dir);
    EXPECT_EQ(check.code, 1);
    for (const Case& c : cases) EXPECT_NE(check.out.find(c.reported), std::string::npos) << c.reported << "\n" << check.out;
    fs::remove_all(dir);
}

TEST(Cli, TheShippedContentPassesItsChecks) {
    // The tests that spoil a copy of this content build on this result: a problem they see then
    // comes from their own change.
    Result r = runBinary("check-content " + test::shippedContent());
    EXPECT_EQ(r.code, 0) << r.out;
}

}  // namespace

namespace {

// A copy of the shipped content in a folder of its own, one file changed by `edit`.
std::string contentWith(const std::string& file, const std::function<void(std::string&)>& edit) {
    namespace fs = std::filesystem;
    // Every call in a process uses this same folder and wipes it first. The returned path is good
    // only until the next call, so run the program on it before asking for another.
    fs::path dir = fs::temp_directory_path() / ("bg-bad-content-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (auto& e : fs::directory_iterator(test::shippedContent()))
        if (e.path().extension() == ".json") fs::copy_file(e.path(), dir / e.path().filename());
    std::string text;
    {
        // Binary mode and the inner block matter: the bytes reach `edit` unchanged, and the reader
        // is closed before the file is truncated and rewritten.
        std::ifstream in(dir / file, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    edit(text);
    std::ofstream(dir / file, std::ios::binary | std::ios::trunc) << text;
    return dir.string();
}

}  // namespace

// Content that is not a sound file is refused, and the refusal says where and why.
TEST(Cli, CheckContentRefusesJunkDeepNestingAndTextsTooLongToShow) {
    // `edit` changes the file's text in place, and `said` is a piece of output that must appear
    // word for word. Where it ends in "at line ", the number is left out because it depends on the
    // length of the shipped file.
    struct Case {
        const char* name;
        std::string file;
        std::function<void(std::string&)> edit;
        std::string said;
    };
    const std::string files[] = {"quiz.json", "crossword.json", "wordsearch.json", "wordsearch_grids.json",
                                 "verses.json", "columns.json"};
    std::vector<Case> cases;
    // The explicit length 5 counts the NUL and the four letters of "junk"; without it the literal
    // would end at once and nothing would be added.
    for (const std::string& f : files)
        cases.push_back({"a NUL and junk after the value", f, [](std::string& t) { t += std::string("\0junk", 5); },
                         f + ": the file holds a NUL byte at line "});
    cases.push_back({"junk after the value", "verses.json", [](std::string& t) { t += "\n{}"; },
                     "verses.json: the file is not valid JSON: syntax error while parsing value - unexpected '{'; expected "
                     "end of input at line "});
    cases.push_back({"a syntax error", "verses.json",
                     [](std::string& t) { t = "{\n  \"Niveis\": [\n    {\"verso\": x}\n  ]\n}\n"; },
                     "verses.json: the file is not valid JSON: syntax error while parsing value - invalid literal at line 3, "
                     "column 15\n"});
    // Staying 64 bytes under 4 MiB keeps the size bound from answering first. With 32 levels
    // allowed, the 33rd bracket is the first one too deep, hence column 33.
    cases.push_back({"4 MiB of [", "columns.json", [](std::string& t) { t = std::string(4 * 1024 * 1024 - 64, '['); },
                     "columns.json: the file nests deeper than 32 levels at line 1, column 33\n"});
    cases.push_back({"a question of 190 KB with an answer of 18 KB", "quiz.json",
                     [](std::string& t) {
                         auto j = nlohmann::json::parse(t);
                         // The added question mark makes 190001 characters, the number in the
                         // message. Both texts are too long and `said` spans both lines, so they
                         // must be reported one right after the other, question first.
                         j["question"][0]["pergunta"] = std::string(190000, 'a') + "?";
                         j["question"][0]["respA"] = std::string(18000, 'b');
                         t = j.dump();
                     },
                     "quiz.json: question[0]: pergunta: holds 190001 characters; at most 150 fit on the screen\n"
                     "quiz.json: question[0]: respA: holds 18000 characters; at most 60 fit on the screen\n"});
    for (const Case& c : cases) {
        // The folder is built while the argument is evaluated, so it is ready before the program
        // starts.
        Result r = runBinary("check-content " + contentWith(c.file, c.edit));
        EXPECT_NE(r.code, 0) << c.name << " in " << c.file;
        EXPECT_NE(r.out.find(c.said), std::string::npos) << c.name << " in " << c.file << "\n" << r.out;
    }
}

// A script's lines are bounded: an endless line ends the run with an error, a bad line is quoted
// short, and a script saved with a byte-order mark runs.
TEST(Cli, AScriptLineIsBoundedQuotedShortAndMayStartWithAByteOrderMark) {
    // There is no line break at all, so the reader has to give up by length and cannot wait for
    // the line to end.
    Result zeros = runBinary("--headless --script -", std::string(300000, '\0'));
    EXPECT_EQ(zeros.code, 2);
    EXPECT_EQ(zeros.out, "error (line 1): the line is longer than 65536 bytes; the script ends here\n");
    // Unlike other script errors, an overlong line ends the script: the echo before it has run,
    // the one after it has not.
    Result longLine = runBinary("--headless --script -", "echo one\n" + std::string(70000, 'x') + "\necho never\n");
    EXPECT_EQ(longLine.out, "one\nerror (line 2): the line is longer than 65536 bytes; the script ends here\n");
    // At 60004 bytes this line is under the 65536 limit, so it runs as a normal tap and fails for
    // want of a node. The message must shorten the name, as all output together stays below 300
    // bytes, and the script goes on to "after".
    Result quoted = runBinary("--headless --script -", "tap " + std::string(60000, 'y') + "\necho after\n");
    EXPECT_EQ(quoted.code, 2);
    EXPECT_LT(quoted.out.size(), 300u);
    EXPECT_EQ(quoted.out.rfind("error (line 1): no node at \"yyy", 0), 0u) << quoted.out.substr(0, 300);
    EXPECT_NE(quoted.out.find("...\nafter\n"), std::string::npos) << quoted.out.substr(0, 300);
    // The literal is split in two because e and c are hex digits: written in one piece, \xBF would
    // swallow the start of "echo".
    Result bom = runBinary("--headless --script -", "\xEF\xBB\xBF" "echo hi\n");
    EXPECT_EQ(bom.code, 0);
    EXPECT_EQ(bom.out, "hi\n");
}
