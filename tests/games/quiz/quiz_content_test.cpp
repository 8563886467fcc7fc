// The question bank loader: the shipped bank, the fixture, and one case for every broken rule.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <sstream>

#include "games/quiz/quiz_content.hpp"
#include "run/cli.hpp"
#include "support/harness.hpp"

namespace {

namespace fs = std::filesystem;
using games::quiz::loadQuizContent;
using nlohmann::json;

// A directory of its own for each instance, removed with it, so a test can hand the loader any
// quiz.json it likes. The process id and the object's address make up the name, which keeps apart
// test processes running side by side and two instances alive at once.
struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() /
               ("bg-quiz-" + std::to_string(::getpid()) + "-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        // Process ids and addresses come round again, so a run that was cut short may have left
        // this very directory behind. Clearing it first keeps an old quiz.json out of a new test.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() {
        // The overload with an error code is used because a destructor must not throw; a failed
        // removal is ignored.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // a loader opens it. Binary mode writes the bytes unchanged.
    void write(const std::string& text) const { std::ofstream(path / "quiz.json", std::ios::binary) << text; }
};

// Breaks no rule and has no nivel field. The right letter follows i through A, B, C, D: question
// 18 gives 18 % 4 = 2, so "C".
json goodQuestion(int i) {
    return {{"pergunta", "Pergunta " + std::to_string(i)}, {"respA", "Um"}, {"respB", "Dois"}, {"respC", "Três"},
            {"respD", "Quatro"}, {"correta", std::string("ABCD").substr(std::size_t(i % 4), 1)}, {"reff", "Gênesis 1:1"}};
}

// A bank of 18 sound questions followed by `extra`.
std::string bankWith(const json& extra) {
    json list = json::array();
    for (int i = 0; i < 18; ++i) list.push_back(goodQuestion(i));
    // After 18 questions `extra` lands at index 18, the number the expected messages carry. The 18
    // alone meet the minimum size, so what is reported comes from `extra`.
    list.push_back(extra);
    return json{{"question", list}}.dump();
}

// Sends the text through a real file and returns the loader's messages in their order; an empty
// result means the bank was accepted. Each call also checks that `ok` agrees with the error list.
std::vector<std::string> messages(const std::string& text) {
    TempDir d;
    d.write(text);
    auto c = loadQuizContent(d.path.string());
    std::vector<std::string> m;
    for (auto& e : c.errors) m.push_back(e.message());
    EXPECT_EQ(c.ok, m.empty());
    return m;
}

// The question is taken by value, so the caller's copy stays sound and calls can be nested to
// break several fields at once.
json with(json q, const char* key, json value) {
    q[key] = std::move(value);
    return q;
}

// Leaves the field out altogether, which the loader reports as "missing", unlike a field that is
// there but empty.
json without(json q, const char* key) {
    q.erase(key);
    return q;
}

TEST(QuizContent, TheShippedBankIsSoundAndLargeEnough) {
    auto c = loadQuizContent(test::shippedContent());
    for (auto& e : c.errors) ADD_FAILURE() << e.message();
    EXPECT_TRUE(c.ok);
    EXPECT_GE(c.bank.question.size(), 150u);
    int letters[4] = {0, 0, 0, 0};
    for (auto& q : c.bank.question) ++letters[q.correta[0] - 'A'];
    // An even spread would give each letter a quarter of the bank; half of that is enough here.
    // With 160 questions each letter must be right at least 20 times.
    for (int n : letters) EXPECT_GE(n, int(c.bank.question.size()) / 8);  // the right letter is spread
}

TEST(QuizContent, TheFixtureLoadsEveryField) {
    auto c = loadQuizContent(test::fixture("quiz"));
    ASSERT_TRUE(c.ok);
    ASSERT_EQ(c.bank.question.size(), 20u);
    const auto& q = c.bank.question[5];
    EXPECT_EQ(q.pergunta, "Pergunta de teste 5");
    EXPECT_EQ(q.respA, "1º lugar Errada 5.1");
    EXPECT_EQ(q.respB, "Certa 5");
    EXPECT_EQ(q.correta, "B");
    EXPECT_EQ(q.reff, "Teste 5:1");
    // An empty reference is allowed, but the field itself is not optional: the table of broken
    // rules below has a case for leaving it out.
    EXPECT_EQ(c.bank.question[7].reff, "");
}

TEST(QuizContent, EveryBrokenRuleIsReportedWithItsRecordAndField) {
    const json q = goodQuestion(18);
    const std::string rec = "quiz.json: question[18]: ";
    // Whole lists are compared, so a surplus message or another order fails too. Alternatives are
    // matched without regard to case or outer blanks (" dois " equals "Dois"), and a repeated one
    // is reported once, against the first that has the same text: with three times "Um", respC
    // names respA and not respB as well.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"{", {"quiz.json: the file is not valid JSON: syntax error while parsing object key - unexpected end of input; expected string literal at line 1, column 2"}},
        {"[1, 2]", {"quiz.json: the file must hold a JSON object"}},
        {"{}", {"quiz.json: question: missing"}},
        {R"({"question": {}})", {"quiz.json: question: must be an array"}},
        {R"({"question": []})", {"quiz.json: question: has 0 questions; a round needs at least 18 (15 rungs and 3 skips)"}},
        {bankWith(1), {rec + "must be an object"}},
        {bankWith(with(q, "correta", "E")), {rec + "correta: must be \"A\", \"B\", \"C\" or \"D\"; found \"E\""}},
        {bankWith(with(q, "correta", "a")), {rec + "correta: must be \"A\", \"B\", \"C\" or \"D\"; found \"a\""}},
        {bankWith(with(q, "correta", "AB")), {rec + "correta: must be \"A\", \"B\", \"C\" or \"D\"; found \"AB\""}},
        {bankWith(with(q, "pergunta", "  ")), {rec + "pergunta: must not be empty"}},
        {bankWith(with(q, "respC", "")), {rec + "respC: must not be empty"}},
        {bankWith(with(q, "respD", " dois ")), {rec + "respD: is the same alternative as respB"}},
        {bankWith(with(with(q, "respB", "Um"), "respC", "Um")),
         {rec + "respB: is the same alternative as respA", rec + "respC: is the same alternative as respA"}},
        {bankWith(without(q, "respA")), {rec + "respA: missing"}},
        {bankWith(with(q, "respB", 2)), {rec + "respB: must be a string"}},
        {bankWith(without(q, "reff")), {rec + "reff: missing"}},
        {bankWith(with(q, "reff", "")), {}},
    };
    for (auto& [text, expected] : cases) EXPECT_EQ(messages(text), expected) << text.substr(0, 200);
}

// A bank of 18 questions of tier `nivel` (null: none has the field) followed by `extra`.
std::string tieredBankWith(const json& nivel, const json& extra) {
    json list = json::array();
    // A null `nivel` leaves the field out of the 18 questions. That differs from a null given
    // through `with` for the last question, where the field exists and is reported as "found
    // null".
    for (int i = 0; i < 18; ++i) list.push_back(nivel.is_null() ? goodQuestion(i) : with(goodQuestion(i), "nivel", nivel));
    list.push_back(extra);
    return json{{"question", list}}.dump();
}

TEST(QuizContent, ATierIsOneTwoOrThreeInEveryQuestionOnceAnyHasOne) {
    const json q = goodQuestion(18);
    const std::string rec = "quiz.json: question[18]: ";
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {tieredBankWith(nullptr, q), {}},                                // no tiers at all: as before
        {tieredBankWith(2, with(q, "nivel", 3)), {}},
        {tieredBankWith(2, with(q, "nivel", 0)), {rec + "nivel: must be 1, 2 or 3; found 0"}},
        {tieredBankWith(2, with(q, "nivel", 4)), {rec + "nivel: must be 1, 2 or 3; found 4"}},
        {tieredBankWith(2, with(q, "nivel", -1)), {rec + "nivel: must be 1, 2 or 3; found -1"}},
        {tieredBankWith(2, with(q, "nivel", "2")), {rec + "nivel: must be 1, 2 or 3; found \"2\""}},
        {tieredBankWith(2, with(q, "nivel", 1.5)), {rec + "nivel: must be 1, 2 or 3; found 1.5"}},
        {tieredBankWith(2, with(q, "nivel", nullptr)), {rec + "nivel: must be 1, 2 or 3; found null"}},
        {tieredBankWith(2, q), {rec + "nivel: missing; once one question has a tier every question needs one"}},
        {tieredBankWith(nullptr, with(q, "nivel", 1)),
         [&] {
             // A single tier on the last question makes the 18 before it incomplete, so the fault
             // shows at indices 0 to 17 and not at the question that has the tier.
             std::vector<std::string> all;
             for (int i = 0; i < 18; ++i)
                 all.push_back("quiz.json: question[" + std::to_string(i) +
                               "]: nivel: missing; once one question has a tier every question needs one");
             return all;
         }()},
    };
    for (auto& [text, expected] : cases) EXPECT_EQ(messages(text), expected) << text.substr(0, 200);
}

TEST(QuizContent, TiersAreReadAndTheBanksFiguresCounted) {
    TempDir d;
    json list = json::array();
    // Six references, each used three times, name four books: "1 samuel" counts with "1 Samuel",
    // the semicolon splits one entry into two citations, the second Gênesis adds nothing and the
    // empty reference has no book.
    const char* refs[] = {"Gênesis 1:1", "1 Samuel 17:49", "1 samuel 3:4", "Salmos 23", "Gênesis 2:7; Êxodo 3:14", ""};
    for (int i = 0; i < 18; ++i)
        list.push_back(with(with(goodQuestion(i), "nivel", 1 + i % 3), "reff", refs[i % 6]));
    d.write(json{{"question", list}}.dump());
    auto c = loadQuizContent(d.path.string());
    ASSERT_TRUE(c.ok);
    // Question 4 gets 1 + 4 % 3 = 2. Over 18 questions the same sum puts six in each tier.
    EXPECT_EQ(c.bank.question[4].nivel, 2);
    games::quiz::QuizFigures f = games::quiz::quizFigures(c.bank);
    EXPECT_EQ(f.perTier[1], 6u);
    EXPECT_EQ(f.perTier[3], 6u);
    EXPECT_EQ(f.books, 4u);   // Gênesis, 1 Samuel (either case), Salmos, Êxodo
    EXPECT_EQ(games::quiz::quizFiguresText(f), "quiz.json: 18 questions (tier 1: 6, tier 2: 6, tier 3: 6), 4 books cited");
    EXPECT_EQ(games::quiz::quizFiguresText(games::quiz::quizFigures(loadQuizContent(test::fixture("quiz")).bank)),
              "quiz.json: 20 questions without tiers, 1 book cited");
    // Only the chapter and verse at the end are cut off, along with outer blanks; a book's name
    // may itself hold several words.
    EXPECT_EQ(games::quiz::bookOf("Cantares de Salomão 2:1"), "Cantares de Salomão");
    EXPECT_EQ(games::quiz::bookOf(" Judas 1:3 "), "Judas");
}

// check-content reports a bad tier with its question and, on a sound bank, prints its figures.
TEST(QuizContent, CheckContentReportsTiersAndFigures) {
    TempDir d;
    d.write(tieredBankWith(1, with(goodQuestion(18), "nivel", 7)));
    std::ostringstream bad;
    EXPECT_EQ(app::checkContent(d.path.string(), bad), 1);
    // The return value alone would not tell which rule failed, so the text is searched for the
    // exact question and field.
    EXPECT_NE(bad.str().find("quiz.json: question[18]: nivel: must be 1, 2 or 3; found 7\n"), std::string::npos) << bad.str();
    std::ostringstream shipped;
    EXPECT_EQ(app::checkContent(test::shippedContent(), shipped), 0) << shipped.str();
    // The leading line break pins the figures to the start of a line of their own, after other
    // output. The counts are left open, so the shipped bank can grow without touching this test.
    EXPECT_NE(shipped.str().find("\nquiz.json: "), std::string::npos) << shipped.str();
    EXPECT_NE(shipped.str().find(" books cited\n"), std::string::npos) << shipped.str();
}

TEST(QuizContent, AShortBankIsRefused) {
    json list = json::array();
    for (int i = 0; i < 17; ++i) list.push_back(goodQuestion(i));
    EXPECT_EQ(messages(json{{"question", list}}.dump()),
              std::vector<std::string>{"quiz.json: question: has 17 questions; a round needs at least 18 (15 rungs and 3 skips)"});
    // The eighteenth question turns the same list from refused to accepted, which fixes the limit
    // at exactly 15 + 3.
    list.push_back(goodQuestion(17));
    EXPECT_EQ(messages(json{{"question", list}}.dump()), std::vector<std::string>{});
}

TEST(QuizContent, AMissingFileDisablesTheQuizCardAndTheScene) {
    auto c = loadQuizContent(test::fixture("none"));
    EXPECT_FALSE(c.ok);
    // Asserted, not just expected, because the next line reads the first element.
    ASSERT_EQ(c.errors.size(), 1u);
    EXPECT_EQ(c.errors[0].message(), "quiz.json: the file is missing or cannot be read");
    test::Harness h(test::fixture("none"));
    EXPECT_FALSE(h.engine.hasScene("Quiz"));
    // Five seconds take the start-up screen to its end; the card exists only once the menu is
    // built.
    h.run("wait 5");
    EXPECT_FALSE(h.node("SetPanel(2)")->button->enabled);
}

}  // namespace
