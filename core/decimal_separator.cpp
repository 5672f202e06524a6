/*
 * Holds the separator in one atomic char, so threads may read it while another sets it.
 */
#include "decimal_separator.h"

#include <atomic>

namespace karvon {

namespace {
std::atomic<char> currentSeparator{'.'};
}

char DecimalSeparator() { return currentSeparator.load(std::memory_order_relaxed); }

void SetDecimalSeparator(char separator) { currentSeparator.store(separator, std::memory_order_relaxed); }

}  // namespace karvon
