// The word search driven through the headless engine on the fixture bank (three levels: TREVAS
// along row 3 of a fully lettered 7 x 7 board, PÃO down column 4 of a 7 x 7 board, SOL along the
// bottom row of an 8 x 8 board).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "games/common/ui.hpp"
#include "games/wordsearch/box_search.hpp"
#include "games/wordsearch/my_word_search.hpp"
#include "games/wordsearch/wordsearch_scene.hpp"
#include "support/harness.hpp"

namespace {

using games::wordsearch::BoxSearch;
using games::wordsearch::MyWordSearch;
namespace color = games::ui::color;

// The fixture's first board, row by row.
const char* kBoard0 = "BCDFGHI" "JKLMNPQ" "UXYZBCD" "FTREVAS" "MNPQUXY" "ZBCDFGH" "IJKLMNP";

// Enters the scene on construction, so a test starts with the story panel open and the board not
// yet built. Grid cells exist only after the 0.5 s wait, which play() includes.
struct WordSearch : test::Harness {
    explicit WordSearch(int level = 0) : test::Harness(test::fixture("wordsearch")) {
        enter("WordSearch", level);
    }
    // Dereferences the search result directly, so call it only while the word search scene is the
    // current one.
    MyWordSearch& ws() { return *engine.find<MyWordSearch>(); }
    eng::Node& grid() { return *node("grid"); }
    // Finds the cell by its path on each call. Do not hold the reference across a rebuild, because
    // the old cells are removed.
    eng::Node& cell(int i) { return *node("grid/" + std::to_string(i)); }
    BoxSearch& box(int i) { return *cell(i).get<BoxSearch>(); }
    // Waits for the board, starts play and lets the story panel close.
    void play() { run("wait 0.5\ntap Jogar\nwait 0.3\ncues\n"); }
    // Press on the first cell, enter the others while held; no release.
    std::string touch(const std::vector<int>& cells) {
        // Uses at(), so an empty list throws instead of pressing nothing.
        std::string s = "down grid/" + std::to_string(cells.at(0)) + "\n";
        for (std::size_t k = 1; k < cells.size(); ++k) s += "enter grid/" + std::to_string(cells[k]) + "\n";
        // The finger stays down afterwards, which lets a test look at the selection before it is
        // checked. Follow with "up" to trigger the check.
        return run(s);
    }
    // Gives the cell indexes in the order they were selected, which is the order the letters are
    // joined in.
    std::vector<int> selected() {
        std::vector<int> v;
        for (BoxSearch* b : ws().boxSelected) v.push_back(b->index());
        return v;
    }
    eng::Color colorOf(int i) { return cell(i).image->color; }
};

// Valid for the first fixture level only. The row literals join into one string, so a cell's index
// is row * 7 + column: index 22 is row 3, column 1, the T of TREVAS.
std::string lettersOf(const std::vector<int>& cells) {
    std::string s;
    for (int i : cells) s += kBoard0[i];
    return s;
}

TEST(WordSearch, TheStoryPanelShowsTheUpperCasedVerseWithEveryOccurrenceOfTheWordHighlighted) {
    WordSearch h;
    EXPECT_EQ(h.run("expect param painelHistoria Open true\ntext historiaTxt\ntext referenciasTxt\n"),
              "E A LUZ BRILHA NAS <color=#FD1E54>TREVAS</color>; E AS <color=#FD1E54>TREVAS</color> NÃO A "
              "COMPREENDERAM.\nJoão 1:5\n");
    // Without rich text the color tags would be shown as plain characters instead of coloring the
    // word.
    EXPECT_TRUE(h.node("historiaTxt")->label->rich);
    EXPECT_EQ(h.node("painelHistoria/card/Credito")->text(), "Bíblia Livre (BLIVRE) — CC BY 4.0");
    EXPECT_EQ(h.grid().childCount(), 0u);  // the board comes 0.5 s later
    // Already true while the panel is open and before any cell exists.
    EXPECT_TRUE(h.ws().jogando);
    h.run("wait 0.5");
    EXPECT_EQ(h.grid().childCount(), 49u);
    EXPECT_EQ(h.exitCode(), 0);
}

TEST(WordSearch, TheBoardHasItsCellsNamedByIndexWithFillersFromTheWordsOwnLetters) {
    WordSearch h(1);
    h.run("wait 0.5");
    eng::Node& g = h.grid();
    ASSERT_EQ(g.childCount(), 49u);
    EXPECT_EQ(g.grid->cellSize.x, 90.f);
    EXPECT_EQ(g.grid->columns, 7);
    EXPECT_EQ(h.ws().limit, 7.f);
    EXPECT_EQ(h.ws().currentPoint, 0);
    // A fixture grid cell left empty gets a filler taken from the word itself, so no letter
    // outside this set may turn up on the second board.
    const std::set<std::string> own{"P", "Ã", "O"};
    for (int i = 0; i < 49; ++i) {
        EXPECT_EQ(g.child(std::size_t(i))->name, std::to_string(i));
        // The letter used for matching must be the one the player sees, so the two are compared
        // cell by cell.
        EXPECT_EQ(h.box(i).letter, h.cell(i).text());
        EXPECT_TRUE(own.count(h.cell(i).text())) << i << ": " << h.cell(i).text();
    }
    // Column 4 in rows 1 to 3: 1 * 7 + 4 = 11, then 18 and 25.
    EXPECT_EQ(h.cell(11).text() + h.cell(18).text() + h.cell(25).text(), "PÃO");
    // The square board spans the same width on screen, whatever its cell size, row by row.
    eng::ScreenRect first = h.cell(0).screenRect(), last = h.cell(48).screenRect();
    EXPECT_NEAR(last.x + last.w - first.x, 672.f, 0.5f);
    EXPECT_NEAR(last.y + last.h - first.y, 672.f, 0.5f);
    // Cell 7 is the first of the second row. Sharing its left edge with cell 0 shows that the rows
    // break after seven cells.
    EXPECT_NEAR(h.cell(7).screenRect().x, first.x, 0.01f);
    EXPECT_GE(first.x, 0.f);
    EXPECT_LE(last.y + last.h, 1280.f);
}

TEST(WordSearch, StartingPlayNamesTheWordAndSaysBomJogoOnlyTheFirstTime) {
    WordSearch h;
    EXPECT_EQ(h.run("wait 0.5\ntap Jogar\ncues\nexpect text palavras TREVAS\nexpect param painelHistoria Open false\n"
                    "expect text info/Message Bom jogo!\nexpect hidden Confets\n"),
              "Tap\n");
    EXPECT_EQ(h.node("info")->animator->triggerCount("Info"), 1);
    EXPECT_FALSE(h.ws().FirstLevel);
    h.run("wait 0.3");
    // Calls the method directly, since the panel with the button is closed by now. The trigger
    // count has to stay at 1.
    h.ws().Jogar();  // later starts of play in the same visit say nothing
    EXPECT_EQ(h.node("info")->animator->triggerCount("Info"), 1);
    EXPECT_EQ(h.exitCode(), 0);
}

TEST(WordSearch, DraggingTheWordInOrderFindsItAndMovesOnOnce) {
    WordSearch h;
    h.play();
    // The script prints nothing here because sounds are held back until "cues" asks for them.
    EXPECT_EQ(h.touch({22, 23, 24, 25, 26, 27}), "");
    EXPECT_EQ(h.ws().digit, "TREVAS");
    for (int i = 22; i <= 27; ++i) EXPECT_EQ(h.colorOf(i), color::gold) << i;
    // One Tap for each of the six cells, then Correct on release. Nothing is judged before the
    // finger lifts.
    EXPECT_EQ(h.run("up\ncues\nexpect shown Confets\n"), "Tap\nTap\nTap\nTap\nTap\nTap\nCorrect\n");
    EXPECT_FALSE(h.ws().jogando);
    EXPECT_EQ(h.node("Certo")->animator->triggerCount("On"), 1);
    h.run("wait 0.5");
    for (int i = 0; i < 49; ++i) {
        bool inWord = i >= 22 && i <= 27;
        EXPECT_EQ(h.colorOf(i), inWord ? color::green : eng::Color::white()) << i;
        EXPECT_EQ(h.cell(i).child(0)->label->color, inWord ? eng::Color::white() : color::ink) << i;
        // The found cells can no longer be selected, while all the others stay selectable.
        EXPECT_EQ(h.box(i).selecionavel, !inWord) << i;
    }
    // A release now finds the word still selected and starts a second success sequence; the
    // rebuild at the end of the first one ends it, so the level goes up once.
    EXPECT_EQ(h.run("tap grid/0\ncues\n"), "Correct\n");
    // A single Pass in the output shows that only one of the two success sequences reached its
    // end.
    EXPECT_EQ(h.run("wait 2\ncues\nexpect state idNivel 1\nexpect pref WordSearch 1\n"
                    "expect param painelHistoria Open true\nexpect text palavras \"\"\nexpect shown Confets\n"
                    "text historiaTxt\ntext referenciasTxt\n"),
              "Pass\nE QUEM HÁ DENTRE VÓS QUE, SE SEU FILHO PEDIR <color=#FD1E54>PÃO</color>, LHE DARÁ UMA "
              "PEDRA?\nMateus 7:9\n");
    EXPECT_TRUE(h.ws().jogando);
    EXPECT_TRUE(h.ws().boxSelected.empty());
    // Waits well past the time the second success sequence would have needed. A second Pass or an
    // idNivel of 2 would show that it was still alive. The label counts from 1, so idNivel 1 reads
    // "Nível 2".
    EXPECT_EQ(h.run("wait 3\ncues\nexpect state idNivel 1\ntap Jogar\ncues\n"
                    "expect text palavras PÃO\nexpect hidden Confets\ntext NivelTxt\n"),
              "Tap\nNível 2\n");
    EXPECT_EQ(h.grid().childCount(), 49u);
    EXPECT_EQ(h.exitCode(), 0);
}

TEST(WordSearch, DraggingAgainstTheReadingDirectionFailsAndTheBoardClears) {
    WordSearch h;
    h.play();
    // The same six cells from the right end. The letters are joined in the order touched and
    // compared in that direction only, so SAVERT is not TREVAS.
    h.touch({27, 26, 25, 24, 23, 22});
    EXPECT_EQ(h.ws().digit, "SAVERT");
    EXPECT_EQ(h.run("up\ncues\n"), "Tap\nTap\nTap\nTap\nTap\nTap\nError\n");
    EXPECT_FALSE(h.ws().jogando);
    // The letters are dropped at once on failure, while the cells stay red until the error
    // sequence ends.
    EXPECT_EQ(h.ws().digit, "");
    for (int i = 22; i <= 27; ++i) EXPECT_EQ(h.colorOf(i), color::red) << i;
    EXPECT_EQ(h.node("Errado")->animator->triggerCount("On"), 1);
    // Lets the error sequence finish: the colors go back to white, the selection is emptied and
    // play resumes.
    h.run("wait 1");
    for (int i = 0; i < 49; ++i) EXPECT_EQ(h.colorOf(i), eng::Color::white()) << i;
    EXPECT_TRUE(h.ws().boxSelected.empty());
    EXPECT_TRUE(h.ws().jogando);
    // A single tap is a one-letter selection, and a release with nothing selected fails too.
    EXPECT_EQ(h.run("tap grid/3\ncues\nwait 1\n"), "Tap\nError\n");
    // Calls the release handling directly with an empty selection, which counts as a wrong word
    // and not as nothing.
    h.box(5).Clear();
    EXPECT_EQ(h.run("cues\n"), "Error\n");
    EXPECT_EQ(h.exitCode(), 0);
}

TEST(WordSearch, TheSelectionGrowsOnlyAlongItsRowOrColumnByIndex) {
    struct Case {
        const char* what;
        std::vector<int> touched;  // pressed first, then entered while held
        std::vector<int> kept;
        // The direction the controller holds after the touches. A second cell that is no neighbour
        // of the first leaves it as the case before set it.
        bool vertical;
    };
    // In this order: the direction carries over from one selection to the next.
    const Case cases[] = {
        {"along a row", {22, 23, 24}, {22, 23, 24}, false},
        {"down a column", {13, 20, 27}, {13, 20, 27}, true},
        {"a diagonal second cell is added and the column direction kept", {16, 24, 25, 31}, {16, 24, 31}, true},
        {"a row end and the next row's start are row neighbours", {6, 7, 8}, {6, 7, 8}, false},
        {"an off-line cell is ignored and the line goes on from the last cell", {16, 24, 32, 25}, {16, 24, 25}, false},
        {"a jump to a far cell is still the second cell", {0, 30, 31, 29}, {0, 30, 31}, false},
        {"going back up the column", {40, 33, 26, 19}, {40, 33, 26, 19}, true},
        {"re-entering a selected cell changes nothing", {22, 15, 22, 8}, {22, 15, 8}, true},
    };
    // One scene serves all the cases, on purpose. After 16 and 24, cell 25 is dropped while the
    // direction is still vertical from the column case, but accepted when the case before was a
    // row. Reordering or splitting the table changes the results.
    WordSearch h;
    h.play();
    for (const Case& c : cases) {
        h.touch(c.touched);
        EXPECT_EQ(h.selected(), c.kept) << c.what;
        EXPECT_EQ(h.ws().digit, lettersOf(c.kept)) << c.what;
        EXPECT_EQ(h.ws().vertical, c.vertical) << c.what;
        // Follows the finger, not the selection: after 0, 30, 31, 29 it is 29, although the last
        // cell kept is 31.
        EXPECT_EQ(h.ws().currentPoint, c.touched.back()) << c.what;
        // Every touch plays Tap, added or not.
        std::string taps;
        // Counts touches rather than kept cells: 22, 15, 22, 8 gives four taps for three selected
        // cells.
        for (std::size_t k = 0; k < c.touched.size(); ++k) taps += "Tap\n";
        EXPECT_EQ(h.run("cues\n"), taps) << c.what;
        for (int i : c.kept) EXPECT_EQ(h.colorOf(i), color::gold) << c.what << " " << i;
        // None of these selections spells the word, so the release starts the error sequence.
        // Waiting it out empties the selection and the cue list for the next case but leaves the
        // direction alone.
        h.run("up\nwait 1\ncues\n");
    }
    EXPECT_EQ(h.exitCode(), 0);
}

TEST(WordSearch, AfterTheLastLevelTheEndPanelOpensAndNoKeyIsWrittenForIt) {
    WordSearch h(1);
    h.play();
    // PÃO down column 4. Finding it moves from the second to the third and last fixture level.
    h.touch({11, 18, 25});
    EXPECT_EQ(h.run("up\ncues\nwait 2.5\ncues\nexpect pref WordSearch 2\nexpect state idNivel 2\n"),
              "Tap\nTap\nTap\nCorrect\nPass\n");
    h.play();
    EXPECT_EQ(h.grid().childCount(), 64u);
    EXPECT_EQ(h.grid().grid->cellSize.x, 80.f);
    // The bottom row of an 8 x 8 board starts at 7 * 8 = 56.
    h.touch({56, 57, 58});
    // idNivel and the saved value both stay at 2, the index of the last level, so a saved value
    // never points past the bank by finishing it. The end panel opens instead of the story panel.
    EXPECT_EQ(h.run("up\nwait 2.5\ncues\nexpect param painelAcabou Open true\nexpect pref WordSearch 2\n"
                    "expect state idNivel 2\nexpect shown Confets\nexpect param painelHistoria Open false\n"),
              "Tap\nTap\nTap\nCorrect\nPass\n");
    EXPECT_FALSE(h.ws().jogando);
    EXPECT_EQ(h.grid().childCount(), 64u);  // nothing rebuilt
    EXPECT_EQ(h.run("wait 0.3\ntap painelAcabou/Voltar\ncues\nwait 0.1\nscene\n"), "Tap\nMenu\n");
    EXPECT_EQ(h.exitCode(), 0);
}

TEST(WordSearch, ALevelIndexOutsideTheBankStartsAtLevelZero) {
    // The bank has levels 0 to 2, so 3 is the first index past its end; 40 is far past it and -1
    // lies before it.
    for (int level : {3, 40, -1}) {
        WordSearch h(level);
        // Corrected on entering the scene, before a frame has run.
        EXPECT_EQ(h.gc().idNivel, 0) << level;
        EXPECT_EQ(h.run("frames 1\ntext NivelTxt\ntext referenciasTxt\n"), "Nível 1\nJoão 1:5\n") << level;
        auto log = h.engine.log().take();
        EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                                [&](const std::string& l) {
                                    // Both parts must be in the same log line: the index that was
                                    // asked for and the level used instead.
                                    return l.find("level " + std::to_string(level) + " is not in the bank") !=
                                               std::string::npos &&
                                           l.find("starting at level 0") != std::string::npos;
                                }))
            << level;
        h.run("wait 0.5");
        EXPECT_EQ(h.grid().childCount(), 49u) << level;
    }
}

TEST(WordSearch, ASecondBuildWhileOneWaitsLeavesOneBoard) {
    WordSearch h;
    h.run("wait 0.2");
    // The first build is due at 0.5 s. This call at 0.2 s replaces it with one due at 0.7 s, so
    // the board is still empty at 0.6 s and filled at 0.7 s.
    h.ws().New();  // while the scene's first build waits
    h.run("wait 0.4");
    EXPECT_EQ(h.grid().childCount(), 0u);  // the first build gave way
    h.run("wait 0.1");
    EXPECT_EQ(h.grid().childCount(), 49u);
    h.play();
    // Two rebuilds ten frames apart. Only the later may fill the grid, or there would be 98 cells.
    h.run("tap New\nframes 10\ntap New\nwait 0.5\n");
    ASSERT_EQ(h.grid().childCount(), 49u);
    // Names running from 0 to 48 without a gap or a repeat show that all the cells come from one
    // build.
    for (int i = 0; i < 49; ++i) EXPECT_EQ(h.grid().child(std::size_t(i))->name, std::to_string(i));
    h.run("wait 1");
    EXPECT_EQ(h.grid().childCount(), 49u);
    EXPECT_EQ(h.exitCode(), 0);
}

TEST(WordSearch, ARebuildDuringTheErrorSequenceLeavesNoRemovedCellSelectedAndPlayGoesOn) {
    // Both buttons rebuild the board and must cancel a running error sequence in the same way.
    for (const char* control : {"New", "Proximo"}) {
        WordSearch h;
        h.play();
        // Spells ERT, which is wrong, so the release starts the error sequence.
        h.touch({24, 23, 22});
        h.run("up\ncues\n");
        ASSERT_FALSE(h.ws().jogando) << control;
        h.run(std::string("tap ") + control + "\n");
        // Checked straight after the tap: the selection holds pointers to cells, so it has to be
        // emptied before those cells are removed.
        EXPECT_TRUE(h.ws().boxSelected.empty()) << control;
        EXPECT_EQ(h.ws().digit, "") << control;
        EXPECT_TRUE(h.ws().jogando) << control;
        h.run("wait 1");  // past the end the error sequence would have had
        ASSERT_EQ(h.grid().childCount(), 49u) << control;
        // Finding the word on the new board shows that no letter or cell is left over from the
        // failed try.
        h.touch({22, 23, 24, 25, 26, 27});
        EXPECT_EQ(h.run("up\ncues\n"), "Tap\nTap\nTap\nTap\nTap\nTap\nCorrect\n") << control;
    }
}

TEST(WordSearch, OnlyTheLatestOfTwoErrorSequencesEndsSoTheLettersMatchTheSelection) {
    WordSearch h;
    h.play();
    // The errors start at about 0 s and 0.5 s, each lasting about a second. T, R, E are touched at
    // about 1.05 s, and the second error ends at about 1.5 s, clearing them before V, A, S are
    // entered. If letters and cells were not cleared together, the remaining letters could
    // complete TREVAS with only half its cells selected.
    h.touch({24, 23, 22});
    h.run("up\nwait 0.5\ndown grid/40\nup\n");  // a release during the first error: a second one
    h.run("wait 0.55\n");                          // past the first one's end, not the second's
    h.touch({22, 23, 24});
    h.run("wait 0.5\nenter grid/25\nenter grid/26\nenter grid/27\n");  // the second ends in between
    // Compares the joined letters with those of the cells selected, without fixing which cells
    // these are.
    EXPECT_EQ(h.ws().digit, lettersOf(h.selected()));
    h.run("cues\n");
    EXPECT_EQ(h.run("up\ncues\n"), "Error\n") << "a word is found only with all its cells selected";
}

TEST(WordSearch, NewWhileAFoundWordMovesOnIsIgnored) {
    WordSearch h;
    h.play();
    h.touch({22, 23, 24, 25, 26, 27});
    // Half a second in, the success sequence is still running. The old board with its green word
    // must survive the tap, and the sequence must still carry the level on to 1.
    h.run("up\nwait 0.5\ntap New\n");
    EXPECT_EQ(h.grid().childCount(), 49u);
    EXPECT_EQ(h.colorOf(22), color::green);
    EXPECT_EQ(h.run("wait 2\nexpect state idNivel 1\nexpect pref WordSearch 1\n"), "");
}

TEST(WordSearch, AFingerDraggedAcrossTheBoardFindsTheWord) {
    WordSearch h;
    h.play();
    // The distance between the left edges of two neighbouring cells on screen, so it includes the
    // gap and the grid's scale. Five of these lead from cell 22 to cell 27.
    const float pitch = h.cell(1).screenRect().x - h.cell(0).screenRect().x;
    // Along row 3 from T to S: every cell passed is entered, gaps between cells included.
    EXPECT_EQ(h.run("drag grid/22 " + std::to_string(5 * pitch) + " 0\ncues\n"),
              "Tap\nTap\nTap\nTap\nTap\nTap\nCorrect\n");
    WordSearch v(1);
    v.play();
    // The sideways distance also serves for the way down, because the board spans the same width
    // and height with as many rows as columns.
    EXPECT_EQ(v.run("drag grid/11 0 " + std::to_string(2 * pitch) + " 0.3\ncues\n"), "Tap\nTap\nTap\nCorrect\n");
    EXPECT_TRUE(v.ws().vertical);
}

TEST(WordSearch, ADragThatBeganOffTheBoardIsCheckedAtItsRelease) {
    WordSearch h;
    h.play();
    h.downWhere("Palavra");   // on the verse's word, which takes no press
    // Entering cell 22 with the finger already down starts the selection, though no cell was ever
    // pressed. The "cues" at the end takes the six taps off the list, so only Correct is left for
    // the check below.
    h.run("enter grid/22\nenter grid/23\nenter grid/24\nenter grid/25\nenter grid/26\nenter grid/27\ncues\n");
    EXPECT_EQ(h.ws().digit, "TREVAS");
    EXPECT_EQ(h.run("up\ncues\n"), "Correct\n");
}

TEST(WordSearch, BackAndTheBackKeyReturnToTheMenu) {
    WordSearch h;
    // Works while the story panel is still open, before the board has been built.
    EXPECT_EQ(h.run("key back\nscene\n"), "Menu\n");
    WordSearch g;
    g.play();
    EXPECT_EQ(g.run("tap Voltar\ncues\nscene\n"), "Tap\nMenu\n");
}

// Boards of every size, and what the controller does with a bank it is handed unchecked.
TEST(WordSearch, EachBoardSizeHasItsCellSizeAndAnOddSizeKeepsThePreviousOne) {
    // Filled by hand and never passed through the loader, which is how sizes it would refuse, 121
    // and 50, reach the controller.
    games::wordsearch::WordSearchContent c;
    const char* verse = "E a luz brilha nas trevas; e as trevas não a compreenderam.";
    for (int cells : {49, 64, 81, 100, 144, 121, 50}) {
        c.niveis.push_back({"LUZ", verse, "João 1:5", cells});
        int side = cells == 50 ? 7 : int(std::lround(std::sqrt(cells)));
        games::wordsearch::LetterGrid g(std::size_t(side), std::vector<std::string>(std::size_t(side), ""));
        // Puts LUZ in the first three cells of each board and leaves the rest to the fillers.
        g[0][0] = "L", g[0][1] = "U", g[0][2] = "Z";
        c.array2DBool.push_back(g);
    }
    c.ok = true;
    test::Harness h(test::fixture("wordsearch"));
    // Takes the place of the fixture's scene under the same name. The content is captured by
    // reference, so it must outlive the harness; it does, being declared first.
    h.engine.registerScene("WordSearch", [&c](eng::Engine& e, eng::Node& root) {
        games::wordsearch::buildWordSearchScene(e, root, c);
    });
    h.enter("WordSearch", 0);
    auto& ws = *h.engine.find<MyWordSearch>();
    eng::Node& grid = *h.node("grid");
    // The order matters: 144 sets the cell size to 53, and 121 and 50, which have no size of their
    // own, keep it. The limit is the square root of the level's size, so 50 gives about 7.07.
    const struct { int cells; float size; float limit; } expected[] = {
        {49, 90, 7}, {64, 80, 8}, {81, 70, 9}, {100, 60, 10}, {144, 53, 12}, {121, 53, 11}, {50, 53, std::sqrt(50.f)},
    };
    for (std::size_t k = 0; k < std::size(expected); ++k) {
        // Proximo builds the level that idNivel points at, so the index is set first and the sizes
        // can be walked through without playing.
        h.gc().idNivel = int(k);
        ws.Proximo();
        h.run("wait 0.5");
        // For 50 the number of cells comes from the 7 x 7 letter grid, not from the level's size.
        int n = expected[k].cells == 50 ? 49 : expected[k].cells;
        EXPECT_EQ(grid.childCount(), std::size_t(n)) << expected[k].cells;
        EXPECT_EQ(grid.grid->cellSize.x, expected[k].size) << expected[k].cells;
        EXPECT_EQ(ws.limit, expected[k].limit) << expected[k].cells;
        EXPECT_EQ(grid.child(std::size_t(n - 1))->name, std::to_string(n - 1));
        if (expected[k].cells != 50) {
            int side = int(expected[k].limit);
            eng::ScreenRect a = grid.child(0)->screenRect(), b = grid.child(std::size_t(side - 1))->screenRect();
            // Each size must fill the same 672 units on screen, so the grid is scaled to make up
            // for the different cell sizes, 121 with its kept size included.
            EXPECT_NEAR(b.x + b.w - a.x, 672.f, 0.5f) << expected[k].cells;
            EXPECT_NEAR(grid.child(std::size_t(side))->screenRect().x, a.x, 0.01f) << expected[k].cells;
            // The letters stay large on the smallest cells.
            EXPECT_GE(grid.child(0)->child(0)->label->size * grid.scale, 28.f) << expected[k].cells;
        }
    }
    // With a fractional limit no two cells are column neighbours.
    h.run("wait 0.5\ntap Jogar\nwait 0.3\n");
    // Cell 7 is taken only because a second cell may lie anywhere. Cell 14 is 7 further on, but
    // the limit is about 7.07, so it does not count as the next cell of a column and is ignored,
    // and the direction never turns vertical.
    h.run("down grid/0\nenter grid/7\nenter grid/14\n");
    EXPECT_EQ(ws.boxSelected.size(), 2u);
    EXPECT_FALSE(ws.vertical);
}

}  // namespace
