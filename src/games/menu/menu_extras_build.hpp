#pragma once
// The parts of the menu's record screens, each built by its own file (for buildMenuExtras).
#include <string>

#include "engine/node.hpp"
#include "games/common/game_id.hpp"

namespace games {

class MenuExtras;

// A game's title as its menu card shows it.
std::string gameTitle(GameId g);
// Where the player stands, and the tick, on every game card under `main`.
void buildCardProgress(MenuExtras& x, eng::Node& main);
// The "Seu progresso" panel.
void buildRecordPanel(MenuExtras& x, eng::Node& root);
// The "Ajustes" panel and the erase confirmation.
void buildSettingsPanel(MenuExtras& x, eng::Node& root);

}  // namespace games
