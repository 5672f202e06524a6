#pragma once
// find's options that steer which divider settings make a row.

#include "session/find_steering.h"

namespace CLI {
class App;
}

namespace karvon::cli {

// --max-lock-us, --refdv, --no-fdiv-warning, --vco-min, --vco-max, --prefer.
void AddSteeringOptions(CLI::App& command, TSteeringOptions& options);

}  // namespace karvon::cli
