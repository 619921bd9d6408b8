/*
 * Holds the picture's size and zoom state and derives from them the drawn size, the scroll shifts
 * and the window rectangle. Load starts a picture at ZoomDelta 0, FitToWork then lowers ZoomDelta
 * until the view fits, and ZoomIn and ZoomOut move it one step at a time. ComputeViewSize
 * recalculates the view from the original size each time, so rounding errors don't pile up over
 * many zooms. Metrics must be filled before fitting or zooming.
 */
#include "editor/viewers/PictureFit.h"

#include <cmath>

namespace pm {

// 2.5 gives 2 and 3.5 gives 4; floor makes it work below zero too, so -2.5 gives -2.
int PictureFitRound(double value) {
  const double floor = std::floor(value);
  const double diff = value - floor;
  if (diff > 0.5) return static_cast<int>(floor) + 1;
  if (diff < 0.5) return static_cast<int>(floor);
  const int f = static_cast<int>(floor);
  return f % 2 == 0 ? f : f + 1;
}

void PictureFit::Load(int width, int height) {
  PictureWidth = width > 0 && height > 0 ? width : 0;
  PictureHeight = width > 0 && height > 0 ? height : 0;
  Aspect = PictureHeight > 0 ? static_cast<double>(PictureWidth) / PictureHeight : 1.0;
  ViewWidth = PictureWidth;
  ViewHeight = PictureHeight;
  ZoomDelta = 0;
  ZoomByPictureClick = false;
}

// The longer side takes ZoomDelta and the other follows from Aspect: 800×400 with ZoomDelta 100
// gives 900×450 and shifts of 50 and 25, half of the growth. The offset is signed by direction
// because the caller applies the same sign again, so it ends up added in both directions.
void PictureFit::ComputeViewSize(QPoint centreOffset) {
  ViewWidth = PictureWidth;
  ViewHeight = PictureHeight;
  if (PictureWidth == 0) return;
  if (Aspect > 1) {
    ViewWidth += ZoomDelta;
    ViewHeight = PictureFitRound(ViewWidth / Aspect);
    ScrollShiftX = 50;
    ScrollShiftY = PictureFitRound(50 / Aspect);
  } else {
    ViewHeight += ZoomDelta;
    ViewWidth = PictureFitRound(ViewHeight * Aspect);
    ScrollShiftY = 50;
    ScrollShiftX = PictureFitRound(50 * Aspect);
  }
  if (!ZoomByPictureClick) {
    const int sign = ZoomingIn ? 1 : -1;
    ScrollShiftX += sign * centreOffset.x();
    ScrollShiftY += sign * centreOffset.y();
  }
}

void PictureFit::FitToWork() {
  ComputeViewSize();
  // A side of 100 pixels or less is never reduced further, so a work area
  // smaller than the frame cannot shrink the picture to nothing.
  while ((ViewWidth > Metrics.WorkWidth - Metrics.FrameWidth ||
          ViewHeight > Metrics.WorkHeight - Metrics.FrameHeight) &&
         (Aspect > 1 ? ViewWidth : ViewHeight) > 100) {
    // With the default metrics the view may be 984×688, so 1600×800 goes down in seven steps to
    // 900×450.
    ZoomDelta -= 100;
    ComputeViewSize();
  }
}

// The limit is tested before the step, so the view can pass it by part of one step.
bool PictureFit::CanZoomIn() const {
  return PictureWidth > 0 && ViewWidth < 3 * Metrics.WorkWidth && ViewHeight < 3 * Metrics.WorkHeight;
}

bool PictureFit::CanZoomOut() const {
  return PictureWidth > 0 && ViewWidth > Metrics.BaseWidth / 2 && ViewHeight > Metrics.BaseHeight / 2;
}

bool PictureFit::ZoomIn(bool fromPicture, QPoint centreOffset) {
  Zoomed = false;
  if (!CanZoomIn()) return false;
  ZoomByPictureClick = fromPicture;
  ZoomingIn = true;
  ZoomDelta += 100;
  ComputeViewSize(centreOffset);
  Zoomed = true;
  return true;
}

bool PictureFit::ZoomOut(bool fromPicture, QPoint centreOffset) {
  Zoomed = false;
  if (!CanZoomOut()) return false;
  ZoomByPictureClick = fromPicture;
  ZoomingIn = false;
  ZoomDelta -= 100;
  ComputeViewSize(centreOffset);
  Zoomed = true;
  return true;
}

void PictureFit::Reset() {
  Load(PictureWidth, PictureHeight);
  FitToWork();
}

QSize PictureFit::WindowSize(bool maximised) const {
  const PictureFitMetrics& m = Metrics;
  if (maximised) return {m.WorkWidth, m.WorkHeight};
  if (ViewWidth < m.BaseWidth - m.FrameWidth && ViewHeight < m.BaseHeight - m.FrameHeight)
    return {m.BaseWidth, m.BaseHeight};
  // At least one side has room. A side cut to the work area needs a scroll bar, which takes its
  // thickness from the other side: with the defaults a 1200×500 view gives 1024×596, the height
  // being 500 + 80 + 16.
  if (ViewWidth < m.WorkWidth - m.FrameWidth || ViewHeight < m.WorkHeight - m.FrameHeight) {
    int w = ViewWidth + m.FrameWidth;
    int h = ViewHeight + m.FrameHeight;
    if (w < m.BaseWidth) {
      w = m.BaseWidth;
    } else if (w > m.WorkWidth) {
      w = m.WorkWidth;
      h += m.HScrollBarHeight;
    }
    if (h < m.BaseHeight) {
      h = m.BaseHeight;
    } else if (h > m.WorkHeight) {
      h = m.WorkHeight;
      w += m.VScrollBarWidth;
    }
    return {w, h};
  }
  return {m.WorkWidth, m.WorkHeight};
}

// The last clamp wins: a window too wide keeps its right edge inside the work area, one too tall
// keeps its top edge.
QPoint PictureFit::WindowPosition(QSize window) const {
  const PictureFitMetrics& m = Metrics;
  int left = (m.WorkWidth - window.width()) / 2;
  if (left < 0) left = 0;
  if (left + window.width() > m.WorkWidth) left = m.WorkWidth - window.width();
  int top = (m.WorkHeight - window.height()) / 2;
  if (top + window.height() > m.WorkHeight) top = m.WorkHeight - window.height();
  if (top < 0) top = 0;
  return {left, top};
}

}  // namespace pm
