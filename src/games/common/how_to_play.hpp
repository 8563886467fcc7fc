#pragma once
// How to play: a short panel for each game, two or three lines and a small example drawn from
// shapes (a finger dragging across letters, a column turning...). It opens by itself the first
// time the game opens (in a run that shows the first-run guides; the seen flag is saved at once)
// and again from the "?" in the game's top bar.
#include <string>
#include <vector>

#include "engine/math.hpp"
#include "engine/node.hpp"
#include "games/common/game_id.hpp"

namespace eng { class Engine; }

namespace games {

class GameScene;

// Opens the guide at its scene's start when it is due; closes it.
class HowToPlay : public eng::BehaviourOf<HowToPlay> {
public:
    GameId game = GameId::Quiz;
    eng::Node* panel = nullptr;   // "ComoJogar", bool "Open"
    GameScene* scene = nullptr;

    void start() override;
    void Open();    // the "?" control: ComoJogar(true)
    void Close();   // "Entendi": ComoJogar(false)
    bool isOpen() const;
};

// The lines a game's guide says.
std::vector<std::string> guideLines(GameId game);

// Builds the guide of `game` into a scene: the panel over everything built so far and the "?"
// control `ComoJogar(true)` in `bar`, placed at `pos` from the anchor `anchor` of the bar. The
// back key on the open panel closes it.
HowToPlay& howToPlay(eng::Node& root, GameScene& scene, GameId game, eng::Node& bar,
                     eng::Vec2 pos = {136, -16}, eng::Vec2 anchor = {0.f, 1.f});
// True while the scene's guide is open (the quiz's timer waits meanwhile).
bool guideOpen(const eng::Engine& engine);

}  // namespace games
