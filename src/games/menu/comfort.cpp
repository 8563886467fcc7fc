/*
 * Carries two on/off settings between the engine, where they take effect, and the prefs, where
 * they are kept as 1 or 0.
 */
#include "games/menu/comfort.hpp"

namespace games {

void loadComfort(eng::Engine& engine) {
    eng::Prefs& p = engine.prefs();
    // Only exactly 1 reads as on.
    engine.setLargeText(p.getInt(kLargeTextKey) == 1);
    engine.comfort().lessMotion = p.getInt(kLessMotionKey) == 1;
}

void setLargeText(eng::Engine& engine, bool on) {
    engine.setLargeText(on);
    engine.prefs().set(kLargeTextKey, int32_t(on ? 1 : 0));
}

void setLessMotion(eng::Engine& engine, bool on) {
    engine.comfort().lessMotion = on;
    engine.prefs().set(kLessMotionKey, int32_t(on ? 1 : 0));
}

}  // namespace games
