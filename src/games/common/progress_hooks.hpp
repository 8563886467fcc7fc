#pragma once
// What the games tell the player's record, one call each: a level finished (which may complete
// the day's challenge and pay its bonus), a help used, a quiz round ended, coins earned. Each
// finds the run's ProgressKeeper itself; without one (a scene built alone in a test) it does
// nothing.
#include <cstdint>

#include "games/common/game_id.hpp"
#include "games/state/progress.hpp"

namespace eng { class Engine; }

namespace games {

class GameScene;

namespace progress {

// `game`'s level `level` (zero-based, of `levelCount`) was finished in `scene`. When it is the
// day's challenge, not yet counted that day, the streak grows and the bonus is counted up on the
// scene's coin label.
void levelFinished(GameScene& scene, GameId game, int level, int levelCount);
void helpUsed(eng::Engine& engine);
// A quiz round ended with `prize`, `right` questions answered right and `wrong` wrong.
void quizRoundEnded(eng::Engine& engine, int32_t prize, int right, int wrong);
void coinsEarned(eng::Engine& engine, int32_t amount);

}  // namespace progress
}  // namespace games
