#pragma once
// Builds the "Complete" scene: its node tree, its controller and the bindings of its controls.
#include "engine/engine.hpp"
#include "verse_content.hpp"

namespace games::verse {

void buildCompleteScene(eng::Engine& engine, eng::Node& root, const VerseContent& content);

}  // namespace games::verse
