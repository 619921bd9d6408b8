#pragma once
// The drawing of the advertisement frames and the banner: the built-in title
// pictures "CM_TITLE1" (the banner's) and "CM_TITLE2" (a frame's), one frame
// picture (the advertisement below its title, or the placeholder that
// invites advertisers), and the clock strip's bottom with the banner or, when
// there is no banner, a row of item pictures.
#include <QColor>
#include <QDate>
#include <QImage>
#include <functional>
#include <string>
#include <vector>

#include "ads/AdList.h"

namespace pm {

inline constexpr int kAdFrameWidth = 165;
inline constexpr int kAdFrameHeight = 259;      // imCM1 ... imCM4
inline constexpr int kAdTallFrameHeight = 549;  // frames 5 and 6
inline constexpr int kAdPictureHeight = 245;

// The built-in picture of "CM_TITLE1" or "CM_TITLE2"; a null image for any
// other name.
QImage BuiltinAdTitle(const std::string& resourceName);

// One frame's picture of the given size: the button face, then for a shown
// record the frame title and the advertisement, for any other record the
// placeholder texts in green with a black outline and a dotted frame.
// record == nullptr: the empty button face.
QImage DrawAdFrame(QSize size, const AdRecord* record, int recordPosition, QDate today,
                   const QImage& frameTitle, const QColor& buttonFace);

// The banner rectangle in a strip of the given size: from the banner title's
// right edge to the strip's right edge, as high as the banner picture, at the
// bottom.
QRect BannerRect(QSize strip, const QImage& bannerTitle, const QImage& bannerPicture);

// Copies the banner picture into its rectangle from the scroll offset, with
// the picture's beginning again after its end so that it wraps without a
// gap, and the banner title at the rectangle's left.
void DrawBanner(QImage& strip, const AdRecord& banner, const QImage& bannerTitle);

// Ten item pictures across the strip, 40 dots above its bottom; pick(n)
// chooses one of the first n pictures.
void DrawItemRow(QImage& strip, const std::vector<QImage>& items, const std::function<int(int)>& pick);

}  // namespace pm
