// The games by the keyboard alone: the Tab order of every scene, and a level of each game played
// with keys only (Tab, Shift+Tab, Enter, Space, the arrows, letters, A to D), on the shipped content.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/text.hpp"
#include "support/harness.hpp"

namespace {

using test::Harness;

// The file is read and parsed afresh on each call. A file that can't be opened makes the parser
// throw on empty input, so the calling test fails there rather than going on with no data.
nlohmann::json shipped(const std::string& file) {
    std::ifstream in(test::shippedContent() + "/" + file);
    return nlohmann::json::parse(in);
}

// A negative index means that nothing has the focus; it comes back as "-", which the callers can
// compare like any other name.
std::string focusedName(Harness& h) {
    int i = h.engine.access().focusedIndex();
    return i < 0 ? std::string("-") : h.engine.access().items()[std::size_t(i)].name;
}

// Presses Tab until the focus comes round again; the names it went through.
std::vector<std::string> tabOrder(Harness& h) {
    // The round ends when the first name turns up again, so that name must be unique in the scene;
    // later names may repeat, as the crossword's letters do. The closing Tab leaves the focus on
    // the first control. With nothing to focus the result is a single "-", and the limit of 80
    // stops a round that never closes.
    std::vector<std::string> seen;
    for (int i = 0; i < 80; ++i) {
        h.run("key tab");
        std::string n = focusedName(h);
        if (!seen.empty() && n == seen.front()) break;
        seen.push_back(n);
    }
    return seen;
}

// Tab until the focused control's name starts with `prefix`; false when none does.
bool tabTo(Harness& h, const std::string& prefix) {
    // Tab is pressed before the first look, so a control that already has the focus is matched
    // after a full round, not at once.
    for (int i = 0; i < 80; ++i) {
        h.run("key tab");
        if (focusedName(h).rfind(prefix, 0) == 0) return true;
    }
    return false;
}

// "…" at the end of an expected name stands for the rest of it.
bool matches(const std::string& expected, const std::string& found) {
    // Sizes are in bytes and the ellipsis takes three in UTF-8, so its own size is cut off rather
    // than one character. "A: …" becomes the prefix "A: " and accepts any option text after it.
    const std::string more = "…";
    if (expected.size() >= more.size() && expected.compare(expected.size() - more.size(), more.size(), more) == 0)
        return found.rfind(expected.substr(0, expected.size() - more.size()), 0) == 0;
    return expected == found;
}

std::vector<std::string> times(int n, const std::string& name) { return std::vector<std::string>(std::size_t(n), name); }
std::vector<std::string> join(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(Keyboard, EachSceneHasItsTabOrder) {
    const std::vector<std::string> top = {"Sair do jogo", "Sobre o jogo e ajustes", "Som ligado"};
    struct Case {
        const char* what;
        std::string steps;
        std::vector<std::string> order;
    };
    // Every case starts from a fresh game and runs its steps after the opening wait, so no case
    // depends on the one before. In the word search the first cell is checked by row and column
    // and the other 48 by "linha" alone, which makes the 49 cells of the board.
    const Case cases[] = {
        {"menu", "",
         join({top, {"Desafio do dia…", "Quiz Bíblico…", "Palavras Cruzadas…", "Caça-Palavras…", "Complete o Versículo…",
                     "Letras em Colunas…", "Seu progresso", "Ajustes"}})},
        {"information panel", "tap OpenShow(true)\nwait 1",
         {"Letras grandes: não", "Menos movimento: não", "Ranking do Quiz", "Fechar"}},
        {"level list: locked levels are passed over", "tap SelectGame(1)\nwait 1", join({top, {"Nível 1, aberto", "Voltar"}})},
        {"quiz name", "tap SetPanel(2)\nwait 1", join({top, {"Seu nome", "Jogar", "Ranking Top 5", "Voltar"}})},
        {"quiz question", "tap SetPanel(2)\nwait 1\ntype nome Ana\ntap JogarQuiz\nwait 4",
         {"Voltar", "Como jogar", "A: …", "B: …", "C: …", "D: …", "Pular, 3", "Remover, 2", "Parar"}},
        {"crossword", "tap SelectGame(1)\nwait 1\ntap 0\nwait 2",
         join({{"Voltar", "Como jogar"}, times(11, "letra …"), {"Apagar", "Próxima", "Remover, 10 moedas"}})},
        {"complete the verse", "tap SelectGame(3)\nwait 1\ntap 0\nwait 2",
         join({{"Voltar", "Como jogar", "Remover letras, 10 moedas", "Ver referência, 20 moedas", "Apagar"},
               times(17, "letra …")})},
        {"word search", "tap CarregaCena(WordSearch)\nwait 2\ntap Jogar\nwait 1",
         join({{"Voltar", "Como jogar", "linha 1, coluna 1, …"}, times(48, "linha …"), {"Novas letras", "Ver versículo"}})},
        {"letter columns", "tap SelectGame(0)\nwait 1\ntap 0\nwait 2",
         {"Voltar", "Como jogar", "coluna 1", "coluna 2", "coluna 3", "Dica, 5 moedas"}},
    };
    for (const Case& c : cases) {
        Harness h;
        h.run("wait 12\n" + c.steps);
        std::vector<std::string> found = tabOrder(h);
        // The sizes are compared first: with equal sizes the index stays inside both lists, and
        // the loop stops at the first name that differs.
        bool same = found.size() == c.order.size();
        for (std::size_t i = 0; same && i < found.size(); ++i) same = matches(c.order[i], found[i]);
        std::string list;
        for (auto& f : found) list += "\n  " + f;
        EXPECT_TRUE(same) << c.what << ": the Tab order is" << list;
        // Shift+Tab goes back the same way.
        if (found.size() > 1) {
            // The focus is back on the first control here, so one step backwards has to wrap round
            // to the last name found.
            h.run("key shift+tab");
            EXPECT_EQ(focusedName(h), found[found.size() - 1]) << c.what;
        }
    }
}

TEST(Keyboard, TheFocusScrollsLevelsOutOfViewIntoTheListAndEnterStartsOne) {
    Harness h;
    // Levels 1 to 29 are marked before the list is opened, which makes level 30 the last open one.
    // The rows count from 0, so level 30 is grid/29.
    for (int k = 1; k < 30; ++k) h.engine.prefs().set("Crossword" + std::to_string(k), int32_t(1));
    h.run("wait 12\ntap SelectGame(1)\nwait 1");
    // The list opens at the row of the last open level: the first rows lie above its view.
    eng::Node* view = h.node("Scroll");
    // A row counts as in view when its whole height fits inside the list; one cut at either edge
    // does not. The list's pointer is used when this is called, so the calls must come after the
    // assertion on it.
    auto inView = [&](const std::string& path) {
        eng::ScreenRect v = view->screenRect(), r = h.node(path)->screenRect();
        return r.y >= v.y && r.y + r.h <= v.y + v.h;
    };
    ASSERT_TRUE(view);
    EXPECT_FALSE(inView("grid/0"));
    // The comma belongs to the prefix: without it "Nível 1" would also match "Nível 10" and the
    // levels after it.
    ASSERT_TRUE(tabTo(h, "Nível 1,"));
    EXPECT_TRUE(inView("grid/0"));
    ASSERT_TRUE(tabTo(h, "Nível 30,"));
    EXPECT_TRUE(inView("grid/29"));
    h.run("key enter\nwait 2");
    EXPECT_EQ(h.run("scene"), "Crossword\n");
    EXPECT_EQ(h.run("text NivelTxt"), "Nível 30\n");
}

TEST(Keyboard, ACrosswordLevelTypedAndLeftByKeys) {
    Harness h;
    h.run("wait 12");
    ASSERT_TRUE(tabTo(h, "Palavras Cruzadas"));
    h.run("key enter\nwait 1");
    ASSERT_TRUE(tabTo(h, "Nível 1"));
    h.run("key enter\nwait 2");
    ASSERT_EQ(h.run("scene"), "Crossword\n");
    // The level is copied out of the parsed document, which is a temporary gone at the end of this
    // statement; a reference here would dangle.
    auto level = shipped("crossword.json")["niveis"][0]["Letter"];
    // The loop counts the words but doesn't choose them: the clue on screen does, so the game may
    // ask for them in an order other than the file's. The text command ends its output with a line
    // break, hence the one added to the clue. Each word is split into code points, so an accented
    // letter is sent as one key.
    for (std::size_t w = 0; w < level.size(); ++w) {
        std::string clue = h.run("text DicaTxt");
        for (auto& word : level)
            if (clue == word["dica"].get<std::string>() + "\n")
                for (char32_t c : eng::text::toU32(word["word"].get<std::string>())) h.run("key " + eng::text::toUtf8(c));
        h.run("wait 2.5");
    }
    // An expect command that holds prints nothing, so the empty string means success.
    EXPECT_EQ(h.run("expect param painelPassou Win true"), "");
    // A player who moves by keys finds the panel's first control focused; Enter continues.
    EXPECT_EQ(focusedName(h), "Continuar");
    h.run("key enter\nwait 2");
    EXPECT_EQ(h.run("text NivelTxt"), "Nível 2\n");
}

TEST(Keyboard, AVerseLevelTypedByKeys) {
    Harness h;
    h.enter("Complete", 0);
    h.run("wait 2");
    std::string answer = shipped("verses.json")["palavraDoNivel"][0];
    for (char32_t c : eng::text::toU32(eng::text::upper(answer))) h.run("key " + eng::text::toUtf8(c));
    h.run("wait 2.5");
    EXPECT_EQ(h.run("expect param painelAcertou Win true"), "");
    // Any focused control will do at this point; that it was the right one shows in the level
    // number after Enter.
    h.run("key tab");
    EXPECT_FALSE(focusedName(h) == "-");
    h.run("key enter\nwait 2");
    EXPECT_EQ(h.run("text NivelTxt"), "Nível 2\n");
}

TEST(Keyboard, AWordFoundOnTheBoardWithSpaceAtBothEnds) {
    Harness h;
    h.enter("WordSearch", 0);
    h.run("wait 1\nkey tab\nkey enter\nwait 1");   // the verse's panel: Jogar
    std::string word = shipped("wordsearch.json")["level"][0]["word"];
    // The board as the mirror reads it: "linha R, coluna C, X".
    std::vector<std::string> board(49);
    // The mirror also lists controls that aren't cells; a name that doesn't yield all three parts
    // is skipped. Rows and columns count from 1 and the board from 0: row 2, column 3 goes to (2 -
    // 1) * 7 + 3 - 1 = 9. The 7 in the format leaves room for the closing zero in the buffer of 8.
    for (const auto& it : h.engine.access().items()) {
        int r = 0, c = 0;
        char letter[8] = {};
        if (std::sscanf(it.name.c_str(), "linha %d, coluna %d, %7s", &r, &c, letter) == 3) board[std::size_t((r - 1) * 7 + c - 1)] = letter;
    }
    // Where the word lies: a row or a column, either way.
    int start = -1, step = 0;
    // The length is in bytes and the cells are compared with one byte of the word at a time, so
    // the search relies on words whose letters take one byte each.
    const int n = int(word.size());
    for (int i = 0; i < 49 && start < 0; ++i)
        for (int d : {1, -1, 7, -7}) {
            bool fits = true;
            for (int k = 0; k < n && fits; ++k) {
                int j = i + k * d;
                // A step sideways must stay in its row, or a word could run from cell 6, the end
                // of row 1, to cell 7, the start of row 2. Division rounds towards zero, so -1 / 7
                // still counts as row 0; the test for j >= 0 catches that, and must come before
                // the board is read.
                bool sameRow = d == 1 || d == -1 ? j / 7 == i / 7 : true;
                fits = j >= 0 && j < 49 && sameRow && board[std::size_t(j)] == word.substr(std::size_t(k), 1);
            }
            if (fits) { start = i; step = d; break; }
        }
    ASSERT_GE(start, 0) << "the word is not on the board";
    ASSERT_TRUE(tabTo(h, "linha " + std::to_string(start / 7 + 1) + ", coluna " + std::to_string(start % 7 + 1) + ","));
    const char* way = step == 1 ? "right" : step == -1 ? "left" : step == 7 ? "down" : "up";
    h.run("said\nkey space");
    // Space marks the first letter and then the last, so a word of five letters takes four arrow
    // presses in between.
    for (int k = 1; k < n; ++k) h.run(std::string("key ") + way);
    h.run("key space\nwait 0.2");
    EXPECT_NE(h.run("said").find("alert Acertou!"), std::string::npos);
}

TEST(Keyboard, TheLetterColumnsTurnedByUpAndDown) {
    Harness h;
    h.enter("TypeShift", 0);
    h.run("wait 3");
    std::u32string word = eng::text::toU32(shipped("columns.json")["niveis"][0]["palavra"].get<std::string>());
    for (std::size_t k = 0; k < word.size(); ++k) {
        ASSERT_TRUE(tabTo(h, "coluna " + std::to_string(k + 1)));
        std::string want = eng::text::toUtf8(word[k]);
        // The letter a column shows is read from the mirror's value, since its name holds just the
        // column number. The text for no focus can't equal a wanted letter, so a lost focus shows
        // up in the failure message.
        auto value = [&]() -> std::string {
            const int at = h.engine.access().focusedIndex();
            return at < 0 ? "(no focus)" : h.engine.access().items()[std::size_t(at)].value;
        };
        // Down is tried for up to ten steps, then Up for up to ten, each ending as soon as the
        // letter matches. The pause comes before the value is read again.
        for (int i = 0; i < 10 && value() != want; ++i) h.run("key down\nwait 0.4");
        for (int i = 0; i < 10 && value() != want; ++i) h.run("key up\nwait 0.4");
        // The last column's right letter finds the word, and the found columns no longer turn.
        EXPECT_TRUE(value() == want || (k + 1 == word.size() && value().empty())) << "column " << k + 1 << ": " << value();
    }
    h.run("wait 1.5");
    EXPECT_NE(h.run("said").find("Acertou!"), std::string::npos);
}

TEST(Keyboard, QuizAnswersByLetterAndByNumber) {
    Harness h;
    h.run("wait 12\ntap SetPanel(2)\nwait 1\ntype nome Ana\ntap JogarQuiz\nwait 4");
    auto bank = shipped("quiz.json")["question"];
    // The position the right answer is shown at (the options come in a new order each time).
    auto rightOf = [&]() -> int {
        // The question on screen is looked up in the bank by its text, and the right option's text
        // is then sought among the four shown. If it stands at B the result is 1; -1 means that
        // the question or its answer wasn't found.
        std::string q = h.run("text PerguntaTxt");
        for (auto& item : bank) {
            if (item["pergunta"].get<std::string>() + "\n" != q) continue;
            const std::string answer = item["resp" + item["correta"].get<std::string>()].get<std::string>();
            for (int p = 0; p < 4; ++p)
                if (h.run(std::string("text Alternativas/") + char('A' + p)) == answer + "\n") return p;
        }
        return -1;
    };
    int right = rightOf();
    ASSERT_GE(right, 0);
    // The position is added to the first key of the row: 1 gives "b" here, and "2" for the next
    // question, which is answered by number.
    h.run(std::string("key ") + char('a' + right) + "\nwait 3");
    EXPECT_EQ(h.run("text InfoTxt"), "Acertou!!!\n");
    std::string said = h.run("said");
    EXPECT_NE(said.find("alert Acertou!"), std::string::npos) << said;
    EXPECT_NE(said.find("polite Acertou!!! Referência: "), std::string::npos) << said;
    h.run("key tab");
    EXPECT_EQ(focusedName(h), "Próxima pergunta");
    h.run("key enter\nwait 3");
    // The position has to be worked out again, as the next question has its own text and order of
    // options.
    right = rightOf();
    ASSERT_GE(right, 0);
    h.run(std::string("key ") + char('1' + right) + "\nwait 3");
    EXPECT_EQ(h.run("text InfoTxt"), "Acertou!!!\n");
}

}  // namespace
