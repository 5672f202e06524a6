#pragma once
// std::bit_cast for the standard libraries that lack it (emscripten's libc++ 13).

#include <cstring>
#include <type_traits>

namespace karvon {

template <class To, class From>
To BitCast(const From& from) {
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

}  // namespace karvon
