#include "columns_scene.hpp"

namespace games::columns {

void buildTypeShiftScene(eng::Engine& engine, eng::Node& root, const ColumnsContent& content) {
    (void)engine;
    (void)root;
    (void)content;
}

}  // namespace games::columns
