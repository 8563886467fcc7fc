// The typing games' board on its own: letters typed -> cells, keys and what each move says.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/text.hpp"
#include "games/common/letter_board.hpp"

namespace {

using games::BoardWord;
using games::LetterBoard;
using Typed = LetterBoard::Typed;
using State = LetterBoard::KeyState;

// A 9-cell row: PAZ on cells 0-2, PÃO down from cell 0 on cells 0, 3, 6 (a crossing at P).
LetterBoard board() {
    LetterBoard b;
    b.setBoard(9, {{U"PAZ", {0, 1, 2}}, {U"PÃO", {0, 3, 6}}});
    return b;
}

// Keys P A Z Ã O X, the first five the word's.
void keys(LetterBoard& b) { b.setKeys({U'P', U'A', U'Z', U'Ã', U'O', U'X'}, {true, true, true, true, true, false}); }

std::u32string cells(const LetterBoard& b) {
    std::u32string s;
    for (int c = 0; c < b.cellCount(); ++c) s += b.letter(c) ? b.letter(c) : U'.';
    return s;
}

TEST(LetterBoard, LettersTypedGoIntoTheWordsCellsAndAFullEntryIsJudged) {
    struct Case {
        int word;
        std::u32string typed;     // letters, each pressing the first free key that carries it
        std::u32string board;     // the cells afterwards ('.' empty)
        Typed last;               // what the last letter did
        std::vector<int> unsolved;
    };
    const Case cases[] = {
        {0, U"P", U"P........", Typed::Placed, {0, 1}},
        {0, U"PA", U"PA.......", Typed::Placed, {0, 1}},
        {0, U"PAZ", U"PAZ......", Typed::Right, {1}},
        {0, U"PAX", U"PAX......", Typed::Wrong, {0, 1}},
        {0, U"ZAP", U"ZAP......", Typed::Wrong, {0, 1}},
        {0, U"PAZP", U"PAZ......", Typed::Ignored, {1}},     // P's key is used: no free key has it
        {0, U"K", U".........", Typed::Ignored, {0, 1}},     // no key carries it
        {1, U"PÃO", U"P..Ã..O..", Typed::Right, {0}},
        {1, U"PAO", U"P..A..O..", Typed::Wrong, {0, 1}},    // an accent counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(eng::text::toUtf8(c.typed));
        LetterBoard b = board();
        keys(b);
        b.makeCurrent(c.word);
        Typed last = Typed::Ignored;
        for (char32_t ch : c.typed) last = b.type(ch);
        EXPECT_EQ(cells(b), c.board);
        EXPECT_EQ(last, c.last);
        EXPECT_EQ(b.unsolved(), c.unsolved);
        EXPECT_EQ(b.solved(c.word), std::count(c.unsolved.begin(), c.unsolved.end(), c.word) == 0);
    }
}

TEST(LetterBoard, EraseWipeAndTheFillersHelpGiveTheirKeysBack) {
    LetterBoard b = board();
    keys(b);
    b.makeCurrent(0);
    EXPECT_EQ(b.erase(), LetterBoard::Erased::Nothing);
    b.type(U'P');
    b.type(U'A');
    EXPECT_EQ(b.nextCell(), 2);
    EXPECT_EQ(b.keys()[1].state, State::Used);
    EXPECT_EQ(b.erase(), LetterBoard::Erased::Erased);
    EXPECT_EQ(cells(b), U"P........");
    EXPECT_EQ(b.keys()[1].state, State::Free);
    EXPECT_EQ(b.pressedKeys(), std::vector<int>{0});
    // The fillers help: the entry starts over, only the word's keys are left.
    b.hideFillers();
    EXPECT_EQ(cells(b), U".........");
    EXPECT_EQ(b.keys()[5].state, State::Hidden);
    EXPECT_EQ(b.type(U'X'), Typed::Ignored);
    // A wrong word wiped: the keys come back, the hidden filler stays hidden.
    b.type(U'Z');
    b.type(U'A');
    EXPECT_EQ(b.type(U'P'), Typed::Wrong);
    b.wipe();
    EXPECT_EQ(cells(b), U".........");
    for (int k = 0; k < 5; ++k) EXPECT_EQ(b.keys()[std::size_t(k)].state, State::Free) << k;
    EXPECT_EQ(b.keys()[5].state, State::Hidden);
}

TEST(LetterBoard, ACrossingLetterShowsUntilTypedOverAndASolvedWordRestores) {
    LetterBoard b = board();
    b.restoreSolved(0);
    EXPECT_EQ(cells(b), U"PAZ......");
    keys(b);
    b.makeCurrent(1);
    EXPECT_EQ(b.unsolved(), std::vector<int>{1});
    EXPECT_TRUE(b.lastWord());
    EXPECT_FALSE(b.typedCell(0));  // P is there from PAZ, not typed
    b.type(U'P');
    EXPECT_TRUE(b.typedCell(0));
    EXPECT_EQ(b.skip(), LetterBoard::Skipped::Nothing);  // the only word left
    b.wipe();
    EXPECT_EQ(cells(b), U".AZ......");                    // a wrong try empties the crossing too
}

TEST(LetterBoard, SkippingCyclesThroughTheUnsolvedWordsFromTheOneLastReached) {
    LetterBoard b;
    b.setBoard(20, {{U"A", {0}}, {U"B", {1}}, {U"C", {2}}, {U"D", {3}}});
    b.setKeys({U'A', U'B', U'C', U'D'}, {true, true, true, true});
    b.makeCurrent(0);
    b.type(U'A');  // solved: 1, 2, 3 left, position 0 reached
    std::vector<int> order;
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(b.skip(), LetterBoard::Skipped::Moved);
        order.push_back(b.current());
    }
    EXPECT_EQ(order, (std::vector<int>{2, 3, 1, 2}));
    // Cells outside the board are left out of their word.
    LetterBoard small;
    small.setBoard(2, {{U"ABC", {0, 1, 2}}});
    EXPECT_EQ(small.words()[0].answer, U"AB");
}

}  // namespace
