/*
 * Prints a timestamp for a named stage when the environment asks for it.
 */
#include "measure.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace app {

void measureAt(const char* stage) {
    // Read once, at the first call; unset, empty and "0" all mean off.
    static const bool on = [] {
        const char* m = std::getenv("BIBLEGAMES_MEASURE");
        return m && *m && std::string(m) != "0";
    }();
    if (!on) return;
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch());
    std::fprintf(stderr, "measure at %s %lld\n", stage, static_cast<long long>(ns.count()));
}

}  // namespace app
