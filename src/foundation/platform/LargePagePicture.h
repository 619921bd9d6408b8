#pragma once
// A new picture of the given size and format, its pixels uninitialised as
// QImage leaves them. A picture of 16 MB or more (a question thousands of
// pixels tall) is more than the heap hands out from its own blocks: it gets
// a mapping of its own in the system's large pages (2 MB) where they are
// offered, so that filling it costs a few dozen page faults instead of one
// per 4 KB. Its pixels are the same either way.
#include <QImage>

namespace pm {

QImage NewPicture(int width, int height, QImage::Format format);

}  // namespace pm
