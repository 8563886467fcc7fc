#pragma once
// Builds the "Crossword" scene: its node tree, its controller and the bindings of its controls.
#include "engine/engine.hpp"
#include "crossword_content.hpp"

namespace games::crossword {

void buildCrosswordScene(eng::Engine& engine, eng::Node& root, const CrosswordContent& content);

}  // namespace games::crossword
