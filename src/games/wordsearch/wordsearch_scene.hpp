#pragma once
// Builds the "WordSearch" scene: its node tree, its controller and the bindings of its controls.
#include "engine/engine.hpp"
#include "wordsearch_content.hpp"

namespace games::wordsearch {

void buildWordSearchScene(eng::Engine& engine, eng::Node& root, const WordSearchContent& content);

}  // namespace games::wordsearch
