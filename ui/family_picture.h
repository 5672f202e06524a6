#pragma once

#include <QPixmap>
#include <QString>

namespace karvon {

inline constexpr int FamilyPictureWidth = 135;
inline constexpr int FamilyPictureHeight = 127;

// A chip package with the family's name printed on it, on the window's sky blue.
QPixmap FamilyPicture(const QString& familyName, int pinsPerSide);

}  // namespace karvon
