#pragma once

namespace karvon {

// Moves the process into $XDG_DATA_HOME/karvon-calc (~/.local/share/karvon-calc),
// made private (0700) where it or a folder above it is missing, as XDG asks.
// The menu's start directory is not the user's to count on; this one is, and
// myosc.cfg is still read from and added to the current directory. Where that
// fails, a line on standard error says so and the process stays where it is.
void EnterDataHome();

}  // namespace karvon
