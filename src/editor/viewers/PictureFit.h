#pragma once
// The picture viewer's arithmetic apart from its window: the size the
// picture is drawn at, the zoom steps of 100 pixels on the longer side with
// their limits, the fit into the work area and the window's size and place.
#include <QPoint>
#include <QSize>

namespace pm {

// Sizes the viewer reads once when it is made.
struct PictureFitMetrics {
  int WorkWidth = 1024, WorkHeight = 768;  // the usable screen
  int BaseWidth = 520, BaseHeight = 440;   // the window at creation
  // The window size minus the client size of the scroll box, plus a
  // scroll-bar arrow.
  int FrameWidth = 40, FrameHeight = 80;
  int VScrollBarWidth = 16, HScrollBarHeight = 16;
};

// The nearest integer, halves to the even neighbour.
int PictureFitRound(double value);

class PictureFit {
 public:
  PictureFitMetrics Metrics;

  // The picture's own size; a picture of no size is drawn at none.
  int PictureWidth = 0, PictureHeight = 0;
  double Aspect = 1.0;
  int ViewWidth = 0, ViewHeight = 0;
  int ZoomDelta = 0;
  int ScrollShiftX = 50, ScrollShiftY = 50;
  bool ZoomingIn = false;
  bool ZoomByPictureClick = false;
  bool Zoomed = false;

  // A newly loaded picture at its own size.
  void Load(int width, int height);
  // The view size for ZoomDelta; centreOffset is the view's centre minus the
  // picture's centre, which the scroll shifts follow unless the zoom came
  // from a click on the picture.
  void ComputeViewSize(QPoint centreOffset = {});
  // Smaller by 100-pixel steps until the view fits the work area with the
  // frame.
  void FitToWork();
  bool CanZoomIn() const;
  bool CanZoomOut() const;
  // One step; false (nothing changed, Zoomed clear) beyond the limits.
  bool ZoomIn(bool fromPicture, QPoint centreOffset = {});
  bool ZoomOut(bool fromPicture, QPoint centreOffset = {});
  // Back to the fit of a fresh showing.
  void Reset();

  // The window for the current view (maximised: the work area), and its
  // place within the work area.
  QSize WindowSize(bool maximised = false) const;
  QPoint WindowPosition(QSize window) const;
};

}  // namespace pm
