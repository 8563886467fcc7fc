#pragma once
// The quiz's question bank, read from quiz.json: {"question": [{"pergunta", "respA", "respB",
// "respC", "respD", "correta", "reff"}, ...]}.
#include <string>
#include <vector>

#include "games/common/content.hpp"

namespace games::quiz {

// A round climbs 15 rungs and may skip 3 questions, so it may draw up to 18.
inline constexpr std::size_t kMinPerguntas = 18;

struct listQuestions {
    std::string pergunta, respA, respB, respC, respD, correta, reff;
};

struct LevelQuiz {
    std::vector<listQuestions> question;
};

struct QuizContent {
    LevelQuiz bank;
    bool ok = false;
    std::vector<ContentError> errors;
    int levelCount() const { return 1; }
};

// Reads and checks dir/quiz.json: at least 18 questions; in each, no empty question or
// alternative, four different alternatives and a `correta` of "A", "B", "C" or "D". Every problem
// is listed in `errors` (record "question[i]", the field, the rule); `ok` only when there is none.
// A missing or broken file never throws.
QuizContent loadQuizContent(const std::string& dir, const eng::AssetReader& assets = eng::fileAssets());

}  // namespace games::quiz
