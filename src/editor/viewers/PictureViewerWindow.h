#pragma once
// "画像表示": one picture file scaled to fit the screen, zoomed in and out in
// steps of 100 pixels (buttons, keys, the wheel, clicks on the picture),
// scrolled with keys and the wheel, and handed to an outside tool. The
// window grows and shrinks with the picture within the work area.
//
// The main mode shows its one viewer without modality and on top, zoomed in
// at the clicked spot; the print preview shows it with the page buttons; the
// editor makes one for each picture and shows it modally.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <string>

#include "editor/viewers/PictureFit.h"
#include "editor/viewers/ViewerHost.h"
#include "foundation/controls/KeyPreviewDialog.h"

class QScrollArea;
class QToolButton;

namespace pm {

class OutsideToolChoiceDialog;

class PictureViewerWindow : public KeyPreviewDialog {
  Q_OBJECT
 public:
  explicit PictureViewerWindow(ViewerHost host = {}, QWidget* owner = nullptr);
  ~PictureViewerWindow() override;

  // --- set by the callers before showing.
  std::string PictureFile;
  bool MainModeCall = false;
  bool ToolAllowed = false;
  bool CaptionFileName = false;
  bool CaptionSize = false;
  bool PageButtons = false;
  QPoint FocusPoint{-1, -1};
  QRect FocusRect{QPoint(-1, -1), QPoint(-1, -1)};  // left and right -1: no focus point
  // Where an editor's viewer was closed last; -999: not placed yet.
  int RememberedLeft = -999, RememberedTop = -999;

  // --- the viewer's state.
  QImage PictureBitmap;
  PictureFit Fit;  // Aspect, WorkWidth …, ViewWidth …, ZoomDelta, the shifts
  bool HorzScrollable = false, VertScrollable = false;
  QPoint ButtonGrip{-1, -1};
  OutsideToolChoiceDialog* ToolChooser = nullptr;

  QScrollArea* sbPicture = nullptr;
  QWidget* imPicture = nullptr;  // the picture box
  QToolButton* bbTool = nullptr;
  QToolButton* bbReset = nullptr;
  QToolButton* bbZoomOut = nullptr;
  QToolButton* bbZoomIn = nullptr;
  QToolButton* bbClose = nullptr;
  QToolButton* bbUp = nullptr;
  QToolButton* bbDown = nullptr;

  // The showing steps again (the page buttons, a second question picture).
  void ShowAgain();
  void LoadPicture();
  void ZoomIn(bool fromPicture = false);
  void ZoomOut(bool fromPicture = false);
  void Reset();
  // A mouse button on the picture at p (picture-box coordinates).
  void PictureMouseDown(Qt::MouseButton button, QPoint p);
  void PictureMouseUp();
  // The wheel over the picture area at p (scroll-box coordinates).
  void PictureWheel(QPoint p, bool away);
  void bbToolClick();
  void CloseViewer();
  // The view's centre minus the picture's centre, in picture pixels.
  QPoint CentreOffset() const;
  int ScrollX() const;
  int ScrollY() const;

 protected:
  void FormShow() override;
  bool FormKey(QKeyEvent* event, QObject* target) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void ReadMetrics();
  void Layout();
  void ArrangeControls();
  void Scroll(int dx, int dy);
  void SendKey(int key);
  QSize Decoration() const;

  ViewerHost host_;
  QPoint workOrigin_;
  bool wasHorzScrollable_ = false, wasVertScrollable_ = false;
};

}  // namespace pm
