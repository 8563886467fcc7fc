#pragma once
// Builds the "Quiz" scene: its node tree, its controller and the bindings of its controls.
#include "engine/engine.hpp"
#include "quiz_content.hpp"

namespace games::quiz {

void buildQuizScene(eng::Engine& engine, eng::Node& root, const QuizContent& content);

}  // namespace games::quiz
