#include "quiz_content.hpp"

namespace games::quiz {

// Not built yet: the game stays disabled in the menu.
QuizContent loadQuizContent(const std::string& dir) {
    (void)dir;
    QuizContent c;
    c.errors.push_back({"quiz.json", "", "", "this game is not built yet"});
    return c;
}

}  // namespace games::quiz
