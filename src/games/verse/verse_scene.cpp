#include "verse_scene.hpp"

namespace games::verse {

void buildCompleteScene(eng::Engine& engine, eng::Node& root, const VerseContent& content) {
    (void)engine;
    (void)root;
    (void)content;
}

}  // namespace games::verse
