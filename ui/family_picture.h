#pragma once

#include <QPixmap>
#include <QString>

#include "layout/form_layout.h"

namespace karvon {

inline constexpr int FamilyPictureWidth = layout::FamilyPictureSize.Width;
inline constexpr int FamilyPictureHeight = layout::FamilyPictureSize.Height;

// A chip package with the family's name printed on it, on the window's sky
// blue; FamilyPictureWidth x FamilyPictureHeight pixels at 96 dpi, drawn for a
// screen of the given device pixel ratio so that it is sharp there.
QPixmap FamilyPicture(const QString& familyName, int pinsPerSide, qreal devicePixelRatio = 1.0);

// The pictures of the two families.
QPixmap KarvonPicture(qreal devicePixelRatio = 1.0);
QPixmap DornaPicture(qreal devicePixelRatio = 1.0);

}  // namespace karvon
