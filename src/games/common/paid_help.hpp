#pragma once
// A paid help of a typing game: the rules answer a request with a PaidHelp (letter_board.hpp), and
// answerPaidHelp() says it to the player and takes the price.
#include <string>

#include "engine/math.hpp"
#include "games/common/game_scene.hpp"
#include "games/common/letter_board.hpp"

namespace games {

// A refusal shows in the toast with the Help cue ("Moedas insuficientes", or `usedMessage`); a
// grant plays the Coins cue and counts `price` off the balance in `colour`. True when granted.
bool answerPaidHelp(GameScene& game, PaidHelp answer, int price, const std::string& usedMessage, eng::Color colour,
                    GameScene::CoinToast when = GameScene::CoinToast::AtStart);

}  // namespace games
