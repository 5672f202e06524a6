#pragma once

#include <string>
#include <string_view>

namespace karvon::win {

// The program's texts are UTF-8; the Windows calls take UTF-16.
std::wstring Wide(std::string_view text);
std::string Narrow(std::wstring_view text);

}  // namespace karvon::win
