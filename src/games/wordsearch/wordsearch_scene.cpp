#include "wordsearch_scene.hpp"

namespace games::wordsearch {

void buildWordSearchScene(eng::Engine& engine, eng::Node& root, const WordSearchContent& content) {
    (void)engine;
    (void)root;
    (void)content;
}

}  // namespace games::wordsearch
