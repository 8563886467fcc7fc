#pragma once
// Intro: the start-up screen. It raises its progress bar ten times, 0.5 s apart, then loads "Menu";
// a tap on the screen loads it at once.
#include "engine/node.hpp"
#include "engine/routine.hpp"

namespace games {

class Intro : public eng::BehaviourOf<Intro> {
public:
    eng::Node* Load = nullptr;   // the progress bar (a slider)
    void start() override;
    // Goes on to the menu now (once).
    void skip();

private:
    eng::Routine run();
    bool leaving_ = false;
};

// Builds the start-up scene; it also creates the game-state controller, once per run.
void buildIntroScene(eng::Engine& engine, eng::Node& root);

}  // namespace games
