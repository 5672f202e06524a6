#pragma once

namespace karvon {

// Names the program on the desktop and captions every message box.
inline constexpr const char* ApplicationTitle = "Karvon_vOVU_Calc";

}  // namespace karvon
