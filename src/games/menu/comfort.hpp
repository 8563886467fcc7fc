#pragma once
// The player's comfort settings, kept in the store: larger text and less motion. Both are set in
// the menu's information panel and hold in every scene from then on.
#include "engine/engine.hpp"

namespace games {

inline constexpr const char* kLargeTextKey = "TextoGrande";     // int, 1: larger text
inline constexpr const char* kLessMotionKey = "MenosMovimento"; // int, 1: less motion

// Takes the stored settings into the engine (a missing or wrong-typed value reads as off).
void loadComfort(eng::Engine& engine);
// Turns a setting on or off and stores it.
void setLargeText(eng::Engine& engine, bool on);
void setLessMotion(eng::Engine& engine, bool on);

}  // namespace games
