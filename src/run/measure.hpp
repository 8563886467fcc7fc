#pragma once
// With the environment variable BIBLEGAMES_MEASURE=1, "measure at STAGE NS" on standard error:
// the wall clock in nanoseconds when the start-up reached a stage (scripts/measure reads them and
// shows where the time to the first frame goes). Nothing without the variable.
namespace app {

void measureAt(const char* stage);

}  // namespace app
