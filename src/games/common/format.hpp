#pragma once
// Number texts shared by the games.
#include <string>

namespace games {

// A prize as the quiz shows it: below 1000 in decimal ("0", "250"); from 1000 up to below 1000000
// in thousands, shortest form with the decimal comma, then " MIL" ("1 MIL", "2,5 MIL"); from
// 1000000 up "1 MILHÃO".
std::string prizeText(double p);
// A prize in thousands, always: "500 MIL", "2,5 MIL".
std::string thousandsText(double p);
// "Nível N" for a zero-based level index.
std::string levelCaption(int idNivel);

}  // namespace games
