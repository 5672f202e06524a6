#pragma once

#include <QIcon>

namespace karvon {

// A 16 x 16 chip on sky blue.
QIcon ApplicationIcon();

}  // namespace karvon
