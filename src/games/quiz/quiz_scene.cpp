#include "quiz_scene.hpp"

namespace games::quiz {

void buildQuizScene(eng::Engine& engine, eng::Node& root, const QuizContent& content) {
    (void)engine;
    (void)root;
    (void)content;
}

}  // namespace games::quiz
