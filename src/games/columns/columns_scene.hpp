#pragma once
// Builds the "TypeShift" scene: its node tree, its controller and the bindings of its controls.
#include "engine/engine.hpp"
#include "columns_content.hpp"

namespace games::columns {

void buildTypeShiftScene(eng::Engine& engine, eng::Node& root, const ColumnsContent& content);

}  // namespace games::columns
