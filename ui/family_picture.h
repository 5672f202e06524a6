#pragma once

#include <QPixmap>
#include <QString>

namespace karvon {

inline constexpr int FamilyPictureWidth = 135;
inline constexpr int FamilyPictureHeight = 127;

// A chip package with the family's name printed on it, on the window's sky
// blue; FamilyPictureWidth x FamilyPictureHeight pixels at 96 dpi, drawn for a
// screen of the given device pixel ratio so that it is sharp there.
QPixmap FamilyPicture(const QString& familyName, int pinsPerSide, qreal devicePixelRatio = 1.0);

}  // namespace karvon
