#pragma once

#include <optional>

namespace karvon::win {

// --help and --version, answered on the console the program was started from
// (or into its redirected output), before any window opens; the exit code,
// or nothing when the window is to open.
std::optional<int> AnswerOnConsole();

}  // namespace karvon::win
