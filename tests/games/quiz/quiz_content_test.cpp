// The question bank loader: the shipped bank, the fixture, and one case for every broken rule.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "games/quiz/quiz_content.hpp"
#include "support/harness.hpp"

namespace {

namespace fs = std::filesystem;
using games::quiz::loadQuizContent;
using nlohmann::json;

struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() /
               ("bg-quiz-" + std::to_string(::getpid()) + "-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    void write(const std::string& text) const { std::ofstream(path / "quiz.json", std::ios::binary) << text; }
};

json goodQuestion(int i) {
    return {{"pergunta", "Pergunta " + std::to_string(i)}, {"respA", "Um"}, {"respB", "Dois"}, {"respC", "Três"},
            {"respD", "Quatro"}, {"correta", std::string("ABCD").substr(std::size_t(i % 4), 1)}, {"reff", "Gênesis 1:1"}};
}

// A bank of 18 sound questions followed by `extra`.
std::string bankWith(const json& extra) {
    json list = json::array();
    for (int i = 0; i < 18; ++i) list.push_back(goodQuestion(i));
    list.push_back(extra);
    return json{{"question", list}}.dump();
}

std::vector<std::string> messages(const std::string& text) {
    TempDir d;
    d.write(text);
    auto c = loadQuizContent(d.path.string());
    std::vector<std::string> m;
    for (auto& e : c.errors) m.push_back(e.message());
    EXPECT_EQ(c.ok, m.empty());
    return m;
}

json with(json q, const char* key, json value) {
    q[key] = std::move(value);
    return q;
}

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
    EXPECT_EQ(c.bank.question[7].reff, "");
}

TEST(QuizContent, EveryBrokenRuleIsReportedWithItsRecordAndField) {
    const json q = goodQuestion(18);
    const std::string rec = "quiz.json: question[18]: ";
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

TEST(QuizContent, AShortBankIsRefused) {
    json list = json::array();
    for (int i = 0; i < 17; ++i) list.push_back(goodQuestion(i));
    EXPECT_EQ(messages(json{{"question", list}}.dump()),
              std::vector<std::string>{"quiz.json: question: has 17 questions; a round needs at least 18 (15 rungs and 3 skips)"});
    list.push_back(goodQuestion(17));
    EXPECT_EQ(messages(json{{"question", list}}.dump()), std::vector<std::string>{});
}

TEST(QuizContent, AMissingFileDisablesTheQuizCardAndTheScene) {
    auto c = loadQuizContent(test::fixture("none"));
    EXPECT_FALSE(c.ok);
    ASSERT_EQ(c.errors.size(), 1u);
    EXPECT_EQ(c.errors[0].message(), "quiz.json: the file is missing or cannot be read");
    test::Harness h(test::fixture("none"));
    EXPECT_FALSE(h.engine.hasScene("Quiz"));
    h.run("wait 5");
    EXPECT_FALSE(h.node("SetPanel(2)")->button->enabled);
}

}  // namespace
