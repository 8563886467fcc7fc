#pragma once
// The quiz's question bank, read from quiz.json: {"question": [{"pergunta", "respA", "respB",
// "respC", "respD", "correta", "reff", "nivel"}, ...]}. "nivel" is the question's tier, 1 (easy),
// 2 or 3 (hard); a bank without it draws from all its questions on every rung.
#include <string>
#include <vector>

#include "games/common/content.hpp"

namespace games::quiz {

// A round climbs 15 rungs and may skip 3 questions, so it may draw up to 18.
inline constexpr std::size_t kMinPerguntas = 18;

struct listQuestions {
    std::string pergunta, respA, respB, respC, respD, correta, reff;
    int nivel = 0;   // 1 to 3; 0 in a bank without tiers
};

struct LevelQuiz {
    std::vector<listQuestions> question;
};

// The bank's figures, as check-content prints them.
struct QuizFigures {
    std::size_t questions = 0;
    std::size_t perTier[4] = {0, 0, 0, 0};   // [0]: questions without a tier
    std::size_t books = 0;                   // books of the Bible cited in the references
};
QuizFigures quizFigures(const LevelQuiz& bank);
// "quiz.json: 353 questions (tier 1: 120, tier 2: 130, tier 3: 103), 52 books cited"; a bank
// without tiers says "353 questions without tiers".
std::string quizFiguresText(const QuizFigures& f);
// The book a reference cites: its text before the chapter ("1 Samuel 17:49" gives "1 Samuel");
// empty for an empty reference. quizFigures() counts every book of a list ("Gênesis 1:1; Êxodo 3:14").
std::string bookOf(const std::string& reff);

struct QuizContent {
    LevelQuiz bank;
    bool ok = false;
    std::vector<ContentError> errors;
    int levelCount() const { return 1; }
};

// Reads and checks dir/quiz.json: at least 18 questions; in each, no empty question or
// alternative, four different alternatives, a `correta` of "A", "B", "C" or "D" and, once any
// question has a `nivel`, a `nivel` of 1, 2 or 3 in every one. Every problem
// is listed in `errors` (record "question[i]", the field, the rule); `ok` only when there is none.
// A missing or broken file never throws.
QuizContent loadQuizContent(const std::string& dir, const eng::AssetReader& assets = eng::fileAssets());

}  // namespace games::quiz
