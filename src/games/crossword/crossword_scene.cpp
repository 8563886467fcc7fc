#include "crossword_scene.hpp"

namespace games::crossword {

void buildCrosswordScene(eng::Engine& engine, eng::Node& root, const CrosswordContent& content) {
    (void)engine;
    (void)root;
    (void)content;
}

}  // namespace games::crossword
