#pragma once
// The quiz's question bank, read from quiz.json: {"question": [{"pergunta", "respA", "respB",
// "respC", "respD", "correta", "reff"}, ...]}.
#include <string>
#include <vector>

#include "games/common/content.hpp"

namespace games::quiz {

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

// Reads and checks dir/quiz.json.
QuizContent loadQuizContent(const std::string& dir);

}  // namespace games::quiz
