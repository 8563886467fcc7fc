/*
 * Turns the rules' answer to a help request into its outcome for the player: a refusal ends in the
 * switch, and a grant runs on to the cue, the record and the coin count.
 */
#include "paid_help.hpp"

#include "games/common/progress_hooks.hpp"

namespace games {

bool answerPaidHelp(GameScene& game, PaidHelp answer, int price, const std::string& usedMessage, eng::Color colour,
                    GameScene::CoinToast when) {
    switch (answer) {
    case PaidHelp::Ignored: return false;
    case PaidHelp::AlreadyUsed: game.toast(usedMessage, &GameController::Help); return false;
    case PaidHelp::TooPoor: game.toast("Moedas insuficientes", &GameController::Help); return false;
    case PaidHelp::Granted: break;
    }
    game.gc().Coins();
    progress::helpUsed(game.engine());
    // The price goes in negated, so 50 counts the balance by -50. The routine is only started
    // here; the function returns without waiting for it.
    game.startRoutine(game.countCoins(-price, colour, when));
    return true;
}

}  // namespace games
