/*
 * Builds an engine, steps it once and expects a count of one.
 */
#include <gtest/gtest.h>

#include "engine/engine.hpp"

TEST(Smoke, EngineRunsAFrame) {
    eng::Engine e;
    e.frame();
    EXPECT_EQ(e.frameCount(), 1);
}
