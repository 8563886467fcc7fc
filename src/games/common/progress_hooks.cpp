/*
 * Forwards game events to the player's record through the ProgressKeeper found in the engine.
 * Finishing a level goes further: it can also complete the day's challenge, which brings a toast
 * and a bonus.
 */
#include "progress_hooks.hpp"

#include "engine/engine.hpp"
#include "games/common/game_scene.hpp"
#include "games/common/ui.hpp"
#include "games/state/progress_keeper.hpp"

namespace games::progress {

void levelFinished(GameScene& scene, GameId game, int level, int levelCount) {
    ProgressKeeper* keeper = scene.engine().find<ProgressKeeper>();
    if (!keeper) return;
    Progress record = keeper->record();
    record.levelFinished(game, level, levelCount);
    std::optional<Challenge> done = keeper->completedBy(game, level);
    // completeChallenge() has the last word: when it answers false, the function ends before the
    // toast and the bonus. The level itself is already recorded by then, challenge or not.
    if (!done || !record.completeChallenge(done->day)) return;
    keeper->playing.reset();
    scene.toast("Desafio do dia concluído!");
    scene.startRoutine(scene.countCoins(kChallengeBonus, ui::color::gold, GameScene::CoinToast::AtEnd));
}

void helpUsed(eng::Engine& engine) {
    if (ProgressKeeper* keeper = engine.find<ProgressKeeper>()) keeper->record().helpUsed();
}

void quizRoundEnded(eng::Engine& engine, int32_t prize, int right, int wrong) {
    if (ProgressKeeper* keeper = engine.find<ProgressKeeper>()) keeper->record().quizRound(prize, right, wrong);
}

void coinsEarned(eng::Engine& engine, int32_t amount) {
    if (ProgressKeeper* keeper = engine.find<ProgressKeeper>()) keeper->record().coinsEarned(amount);
}

}  // namespace games::progress
