/*
 * Shows one picture file in a scroll area and lets the user zoom, scroll and hand it to an outside
 * tool by button, mouse, wheel or key. ShowAgain measures the screen, reads the file into
 * PictureBitmap and fits it; later zooms change Fit first and then call Layout, which carries the
 * new numbers over to the picture box, the window, the scroll bars and the caption. HorzScrollable
 * and VertScrollable link one layout to the next: they tell whether an old scroll position is
 * worth keeping and whether arrow keys may scroll. Wheel turns outside the middle of the view are
 * turned into arrow keys.
 */
#include "editor/viewers/PictureViewerWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include "editor/viewers/OutsideToolChoiceDialog.h"
#include "editor/viewers/ViewerGlyphs.h"
#include "editor/viewers/WindowsMetafile.h"
#include "foundation/services/HelpContext.h"

namespace pm {

// The picture stretched over the whole box on the window's colour.
class PictureBox : public QWidget {
 public:
  PictureBox(const QImage& image, QWidget* parent) : QWidget(parent), image_(image) {}

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter p(this);
    p.fillRect(event->rect(), palette().window());
    if (image_.isNull() || width() <= 0 || height() <= 0) return;
    // Smoothing stops at double size: an image 400 wide is smoothed up to 799 and shows its plain
    // pixels from 800 on.
    p.setRenderHint(QPainter::SmoothPixmapTransform, width() < image_.width() * 2);
    p.drawImage(rect(), image_);
  }

 private:
  // A reference to the window's PictureBitmap, not a copy: assigning a new image there changes
  // what is drawn at the next paint, and the bitmap has to outlive any painting of this box.
  const QImage& image_;
};

namespace {

constexpr int kRowHeight = 38;
constexpr int kIncrement = 50;

QToolButton* ViewerButton(QWidget* parent, const char* name, const QString& caption, const char* hint) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QString::fromUtf8(name));
  b->setText(caption);
  b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  b->setFocusPolicy(Qt::StrongFocus);
  if (hint) b->setToolTip(QString::fromUtf8(hint));
  return b;
}

// The largest metafile read; drawings are far smaller.
constexpr qint64 kMaxMetafileBytes = 64 * 1024 * 1024;

// The picture of a file by its lower-cased extension: a JPEG, a bitmap, a
// Windows metafile drawn on white, or a print-preview page (PNG). Anything
// else or an unreadable file gives an empty picture, never the one shown
// before.
QImage ReadPicture(const std::string& file) {
  const QString path = QString::fromStdString(file);
  const QString ext = QFileInfo(path).suffix().toLower();
  if (ext == QStringLiteral("wmf")) {
    QFile f(path);
    // The size is checked before readAll, so an oversized file is never pulled into memory.
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxMetafileBytes) return {};
    return RenderWindowsMetafile(f.readAll(), Qt::white);
  }
  const char* format = ext == QStringLiteral("jpg") || ext == QStringLiteral("jpeg") ? "JPG"
                       : ext == QStringLiteral("bmp")                                ? "BMP"
                       : ext == QStringLiteral("png")                                ? "PNG"
                                                                                     : nullptr;
  if (!format) return {};
  QImageReader reader(path, format);
  // Orientation tags in the file are ignored, so width and height stay those of the stored pixels.
  reader.setAutoTransform(false);
  QImage image = reader.read();
  if (image.isNull()) return {};
  return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

PictureViewerWindow::PictureViewerWindow(ViewerHost host, QWidget* owner)
    : KeyPreviewDialog(owner), host_(std::move(host)) {
  setObjectName(QStringLiteral("FormRefPic"));
  setWindowTitle(QStringLiteral("画像表示"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  setToolTip(QStringLiteral(
      "【ｷｰﾎﾞｰﾄﾞ】●画像の拡大・縮小…\">\"・\"<\"ｷｰ, <+>・<->　●画像の表示範囲を移動…<矢印>ｷｰ, <K>・<+>・<L>・<O>ｷｰ"));
  MainKeyUp = host_.mainKeyUp;
  DialogShown = host_.dialogShown;

  sbPicture = new QScrollArea(this);
  sbPicture->setObjectName(QStringLiteral("sb1"));
  sbPicture->setFrameShape(QFrame::NoFrame);
  sbPicture->setAlignment(Qt::AlignCenter);
  sbPicture->setWidgetResizable(false);
  sbPicture->horizontalScrollBar()->setSingleStep(kIncrement);
  sbPicture->verticalScrollBar()->setSingleStep(kIncrement);
  sbPicture->setFocusPolicy(Qt::NoFocus);
  imPicture = new PictureBox(PictureBitmap, sbPicture);
  imPicture->setObjectName(QStringLiteral("im1"));
  imPicture->setToolTip(QStringLiteral(
      "【ﾏｳｽ】拡大（注目位置をｸﾘｯｸ）, 縮小（注目位置を右ｸﾘｯｸ）, 移動（ﾎｲｰﾙﾎﾞﾀﾝ　【ｷｰﾎﾞｰﾄﾞ】移動 <矢印>ｷｰ, <K>・<+>・<L>・<O>ｷｰ"));
  imPicture->resize(1, 1);
  sbPicture->setWidget(imPicture);
  // The two filters split the mouse work: the viewport's catches the wheel, the picture's catches
  // presses and releases.
  sbPicture->viewport()->installEventFilter(this);
  imPicture->installEventFilter(this);

  bbTool =
      ViewerButton(this, "bbTool", QStringLiteral("ﾂｰﾙ T"), "画像を外部ツールで開きます。 【ｷｰﾎﾞｰﾄﾞ】<T>");
  bbReset = ViewerButton(this, "bbReset", QStringLiteral("最初 M"),
                         "画像を最初に表示した大きさで開き直します。 【ｷｰﾎﾞｰﾄﾞ】<M>, </>, <*>");
  bbZoomOut =
      ViewerButton(this, "bbZoomOut", QStringLiteral("<"), "画像を縮小します。 【ｷｰﾎﾞｰﾄﾞ】<->, \"<\"ｷｰ");
  bbZoomIn =
      ViewerButton(this, "bbZoomIn", QStringLiteral(" >"), "画像を拡大します。 【ｷｰﾎﾞｰﾄﾞ】<+>, \">\"ｷｰ");
  bbClose = ViewerButton(
      this, "bbClose", QStringLiteral("閉 Esc"),
      "このフォームを閉じます。 【ｷｰﾎﾞｰﾄﾞ】<Esc>　※メインモードでの呼び出しのとき：閉じる<Ctrl>，<Alt>+<Ctrl>フォーカス移動");
  bbUp = ViewerButton(this, "bbUp", QString(), nullptr);
  bbDown = ViewerButton(this, "bbDown", QString(), nullptr);
  bbReset->setIcon(ViewerGlyphIcon(ViewerGlyph::Reset));
  bbZoomOut->setIcon(ViewerGlyphIcon(ViewerGlyph::ZoomOut));
  bbZoomIn->setIcon(ViewerGlyphIcon(ViewerGlyph::ZoomIn));
  bbUp->setIcon(ViewerGlyphIcon(ViewerGlyph::PageUp));
  bbDown->setIcon(ViewerGlyphIcon(ViewerGlyph::PageDown));
  bbUp->setToolButtonStyle(Qt::ToolButtonIconOnly);
  bbDown->setToolButtonStyle(Qt::ToolButtonIconOnly);
  // Clicking one of these three can resize or move the window away from under the pointer;
  // eventFilter puts the pointer back on the button.
  for (QToolButton* b : {bbReset, bbZoomOut, bbZoomIn}) b->installEventFilter(this);

  connect(bbTool, &QToolButton::clicked, this, [this] { bbToolClick(); });
  connect(bbReset, &QToolButton::clicked, this, [this] { Reset(); });
  connect(bbZoomOut, &QToolButton::clicked, this, [this] { ZoomOut(); });
  connect(bbZoomIn, &QToolButton::clicked, this, [this] { ZoomIn(); });
  connect(bbClose, &QToolButton::clicked, this, [this] { CloseViewer(); });
  connect(bbUp, &QToolButton::clicked, this, [this] { host_.showPrevPreviewPage(); });
  connect(bbDown, &QToolButton::clicked, this, [this] { host_.showNextPreviewPage(); });

  ToolChooser = new OutsideToolChoiceDialog(this);
  resize(520, 440);
  // The controls are placed before measuring, because ReadMetrics takes the frame from the
  // difference between the window and sbPicture.
  ArrangeControls();
  ReadMetrics();
  PreviewKeysOfChildren();
  // The chooser is a child of this window but handles its own keys in its own FormKey. Its widgets
  // are therefore taken out of this window's filter, otherwise Escape or T pressed there could act
  // on the viewer.
  ToolChooser->removeEventFilter(this);
  for (QWidget* w : ToolChooser->findChildren<QWidget*>()) w->removeEventFilter(this);
}

PictureViewerWindow::~PictureViewerWindow() = default;

// Fills Fit.Metrics from the current screen, window and style. In a 520×440 window without
// decoration and with 16-pixel scroll bars, sbPicture is 520×402, so the frame comes to 16×54.
// Sizes include the window decoration, which Layout takes off again before resizing. workOrigin_
// keeps the work area's corner, since Fit calculates from 0,0.
void PictureViewerWindow::ReadMetrics() {
  PictureFitMetrics& m = Fit.Metrics;
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  workOrigin_ = work.topLeft();
  m.WorkWidth = work.width();
  m.WorkHeight = work.height();
  const QSize decoration = Decoration();
  m.BaseWidth = width() + decoration.width();
  m.BaseHeight = height() + decoration.height();
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  m.VScrollBarWidth = bar;
  m.HScrollBarHeight = bar;
  m.FrameWidth = m.BaseWidth - sbPicture->width() + bar;
  m.FrameHeight = m.BaseHeight - sbPicture->height() + bar;
}

QSize PictureViewerWindow::Decoration() const {
  // Before the window is shown the system has given it no frame to measure, so none is counted.
  if (!isVisible()) return {0, 0};
  return frameGeometry().size() - geometry().size();
}

void PictureViewerWindow::ArrangeControls() {
  const int w = width(), h = height();
  sbPicture->setGeometry(0, 0, w, qMax(0, h - kRowHeight));
  int x = 6;
  const int y = h - kRowHeight + 4;
  auto place = [&](QToolButton* b, int width) {
    // isHidden is true only for a button hidden on purpose, so buttons are also placed before the
    // window itself is visible. A hidden one takes no room: without bbTool, bbReset moves from x
    // 74 to x 6.
    if (b->isHidden()) return;
    b->setGeometry(x, y, width, kRowHeight - 8);
    x += width + 4;
  };
  place(bbTool, 64);
  place(bbReset, 78);
  place(bbZoomOut, 52);
  place(bbZoomIn, 52);
  place(bbClose, 70);
  place(bbUp, 32);
  place(bbDown, 32);
}

void PictureViewerWindow::resizeEvent(QResizeEvent* event) {
  KeyPreviewDialog::resizeEvent(event);
  ArrangeControls();
}

int PictureViewerWindow::ScrollX() const { return sbPicture->horizontalScrollBar()->value(); }
int PictureViewerWindow::ScrollY() const { return sbPicture->verticalScrollBar()->value(); }

// The point at the middle of the viewport minus the middle of the picture, in view pixels. A
// viewport 500 wide scrolled to 100 over an 800-wide view gives 250 + 100 - 400 = -50, so the user
// is looking 50 pixels left of the centre.
QPoint PictureViewerWindow::CentreOffset() const {
  const QSize client = sbPicture->viewport()->size();
  return {client.width() / 2 + ScrollX() - Fit.ViewWidth / 2,
          client.height() / 2 + ScrollY() - Fit.ViewHeight / 2};
}

// An unreadable file leaves a null image of size 0×0, for which Fit then refuses any zoom.
void PictureViewerWindow::LoadPicture() {
  PictureBitmap = ReadPicture(PictureFile);
  Fit.Load(PictureBitmap.width(), PictureBitmap.height());
}

// Applies the state of Fit to the widgets. The old scroll positions and scrollable flags are taken
// first, because resizing the picture or the window changes the scroll ranges and can cut the
// values.
void PictureViewerWindow::Layout() {
  const int oldX = ScrollX(), oldY = ScrollY();
  wasHorzScrollable_ = HorzScrollable;
  wasVertScrollable_ = VertScrollable;
  // A view without size still gets a box of one pixel, which paints only the background.
  imPicture->resize(qMax(1, Fit.ViewWidth), qMax(1, Fit.ViewHeight));
  imPicture->update();
  if (!isMaximized()) {
    const QSize size = Fit.WindowSize(false);
    const QPoint at = Fit.WindowPosition(size) + workOrigin_;
    const QSize client = size - Decoration();
    // Growing: the size first, so the window never sticks out on the way.
    if (Fit.ZoomingIn) {
      resize(client);
      move(at);
    } else {
      move(at);
      resize(client);
    }
  }
  // Called even though resizeEvent does the same: if the window keeps its size there is no such
  // event, yet buttons may have been shown or hidden, and the code below needs the final viewport.
  ArrangeControls();
  QScrollBar* h = sbPicture->horizontalScrollBar();
  QScrollBar* v = sbPicture->verticalScrollBar();
  // After a click on the picture PictureMouseDown sets the scroll bars itself, so they are left
  // alone here.
  if (!Fit.ZoomByPictureClick) {
    const int sign = Fit.ZoomingIn ? 1 : -1;
    // An axis that could scroll before moves on from its old place; one that could not starts in
    // the middle. Zooming an 800-wide view centred at 150 in a 500-wide viewport to 900 adds 50,
    // and 200 is again the centre.
    h->setValue(wasHorzScrollable_ ? oldX + sign * Fit.ScrollShiftX : h->maximum() / 2);
    v->setValue(wasVertScrollable_ ? oldY + sign * Fit.ScrollShiftY : v->maximum() / 2);
  }
  // Set last, from the new sizes: the next call reads them as the previous state, and Scroll uses
  // them until then.
  HorzScrollable = sbPicture->viewport()->width() < Fit.ViewWidth;
  VertScrollable = sbPicture->viewport()->height() < Fit.ViewHeight;
  QString caption = CaptionFileName
                        ? QStringLiteral(" ") + QFileInfo(QString::fromStdString(PictureFile)).fileName()
                        : QStringLiteral("画像表示");
  if (CaptionSize)
    caption += QStringLiteral(" W:%1×H:%2").arg(PictureBitmap.width()).arg(PictureBitmap.height());
  setWindowTitle(caption);
}

// Starts a showing from PictureFile and the options set by the opener. The metrics must be read
// before FitToWork uses them, and the scrollable flags are cleared so that Layout centres the
// picture instead of following the last one's position.
void PictureViewerWindow::ShowAgain() {
  bbTool->setVisible(ToolAllowed);
  bbUp->setVisible(PageButtons);
  bbDown->setVisible(PageButtons);
  const std::vector<std::string> tools = host_.outsideTools();
  // An empty answer from the host leaves the list loaded earlier in place.
  if (!tools.empty()) ToolChooser->LoadToolList(tools, host_.programFolder);
  ReadMetrics();
  HorzScrollable = VertScrollable = false;
  LoadPicture();
  Fit.FitToWork();
  Layout();
  // A rectangle with left and right both -1 means no focus point. It needs its own test, because
  // QRect counts it as one pixel wide and the width check would let it through.
  if ((FocusRect.left() != -1 || FocusRect.right() != -1) && FocusRect.width() > 0 &&
      FocusRect.height() > 0) {
    // Carries the point from FocusRect over to the fitted picture: 50 pixels into a 200-wide
    // rectangle becomes 200 on an 800-wide picture. It is then treated as a left click, so the
    // picture opens one step larger, if the limit allows, around that point.
    const QPoint click(PictureFitRound(static_cast<double>(FocusPoint.x() - FocusRect.left()) *
                                       imPicture->width() / FocusRect.width()),
                       PictureFitRound(static_cast<double>(FocusPoint.y() - FocusRect.top()) *
                                       imPicture->height() / FocusRect.height()));
    PictureMouseDown(Qt::LeftButton, click);
    PictureMouseUp();
  }
  bbZoomIn->setFocus();
}

void PictureViewerWindow::FormShow() { ShowAgain(); }

void PictureViewerWindow::ZoomIn(bool fromPicture) {
  // CentreOffset is evaluated before Fit changes the view size, so it describes what the user
  // still sees. At the limit nothing is laid out again.
  if (Fit.ZoomIn(fromPicture, CentreOffset())) Layout();
}

void PictureViewerWindow::ZoomOut(bool fromPicture) {
  if (Fit.ZoomOut(fromPicture, CentreOffset())) Layout();
}

void PictureViewerWindow::Reset() {
  // With both flags clear Layout goes to the middle instead of keeping the scroll position.
  HorzScrollable = VertScrollable = false;
  // The print preview's page file is deleted once the page shows: its
  // picture is fitted again as it is, not replaced by an empty one.
  if (QFileInfo::exists(QString::fromStdString(PictureFile)))
    LoadPicture();
  else
    Fit.Load(PictureBitmap.width(), PictureBitmap.height());
  Fit.FitToWork();
  Layout();
}

// Left zooms in, right zooms out, and the middle button only centres the clicked point; other
// buttons do nothing. At a zoom limit the point is still centred. A click at x 400 on an 800-wide
// view zoomed to 900 lands on 450, so a 500-wide viewport scrolls to 200.
void PictureViewerWindow::PictureMouseDown(Qt::MouseButton button, QPoint p) {
  // Kept before the zoom changes the view, as the click was made at the old scale; the minimum of
  // 1 avoids a division by zero when there is no picture.
  const QSize before(qMax(1, Fit.ViewWidth), qMax(1, Fit.ViewHeight));
  if (button == Qt::LeftButton) {
    ZoomIn(true);
    if (Fit.Zoomed) imPicture->setCursor(ZoomCursor(true));
  } else if (button == Qt::RightButton) {
    ZoomOut(true);
    if (Fit.Zoomed) imPicture->setCursor(ZoomCursor(false));
  } else if (button != Qt::MiddleButton) {
    return;
  }
  // The clicked point stays under the pointer, at the centre of the view.
  const QPoint scaled(PictureFitRound(static_cast<double>(p.x()) * Fit.ViewWidth / before.width()),
                      PictureFitRound(static_cast<double>(p.y()) * Fit.ViewHeight / before.height()));
  const QSize client = sbPicture->viewport()->size();
  // Near an edge the scroll bar limits the value, so the point can't reach the centre; the pointer
  // is therefore set from the point's real place afterwards.
  sbPicture->horizontalScrollBar()->setValue(scaled.x() - client.width() / 2);
  sbPicture->verticalScrollBar()->setValue(scaled.y() - client.height() / 2);
  if (isVisible()) QCursor::setPos(imPicture->mapToGlobal(scaled));
}

void PictureViewerWindow::PictureMouseUp() { imPicture->unsetCursor(); }

// sendEvent delivers at once, so both events can live on the stack. They carry no modifiers,
// because FormKey turns down arrows with Shift.
void PictureViewerWindow::SendKey(int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(this, &press);
  QApplication::sendEvent(this, &release);
}

// The viewport is divided into three by three fields. In the middle field the wheel zooms; in a
// 300×300 viewport that is 100 to 199 both ways. The top and bottom rows scroll vertically if the
// vertical bar shows and sideways otherwise; the fields left and right of the middle scroll
// sideways if the horizontal bar shows and vertically otherwise. Turning away from the user means
// up or right.
void PictureViewerWindow::PictureWheel(QPoint p, bool away) {
  const QSize client = sbPicture->viewport()->size();
  const int col = p.x() < client.width() / 3 ? 0 : p.x() < client.width() * 2 / 3 ? 1 : 2;
  const int row = p.y() < client.height() / 3 ? 0 : p.y() < client.height() * 2 / 3 ? 1 : 2;
  if (row == 1 && col == 1) {
    away ? ZoomIn() : ZoomOut();
    return;
  }
  const QScrollBar* h = sbPicture->horizontalScrollBar();
  const QScrollBar* v = sbPicture->verticalScrollBar();
  const bool vBar = v->isVisible(), hBar = h->isVisible();
  const bool upDown = vBar && (v->value() > 0 || v->value() < v->maximum() + kIncrement);
  const bool sideways = hBar && (h->value() > 0 || h->value() < h->maximum() + kIncrement);
  const bool vertical = row != 1 ? upDown : !sideways;
  SendKey(vertical ? (away ? Qt::Key_Up : Qt::Key_Down) : (away ? Qt::Key_Right : Qt::Key_Left));
}

// An axis on which the whole picture fits ignores the keys; otherwise the scroll bar keeps the new
// value within its range.
void PictureViewerWindow::Scroll(int dx, int dy) {
  if (dx != 0 && HorzScrollable) sbPicture->horizontalScrollBar()->setValue(ScrollX() + dx);
  if (dy != 0 && VertScrollable) sbPicture->verticalScrollBar()->setValue(ScrollY() + dy);
}

void PictureViewerWindow::bbToolClick() {
  // The tool button is hidden when the opener allows no tool, and then the command must do nothing
  // either.
  if (!bbTool->isVisible()) return;
  ToolChooser->HandOver(PictureFile);
}

void PictureViewerWindow::CloseViewer() {
  // The position is noted before done hides the window. closeEvent repeats these steps for a close
  // that doesn't come through here, such as the title bar's button.
  RememberedLeft = x();
  RememberedTop = y();
  if (MainModeCall) host_.focusAnswerBox();
  done(kModalCancel);
}

void PictureViewerWindow::closeEvent(QCloseEvent* event) {
  RememberedLeft = x();
  RememberedTop = y();
  if (MainModeCall) host_.focusAnswerBox();
  KeyPreviewDialog::closeEvent(event);
}

// Returns true for a key used up here and false for one left to the base class. Arrows with Shift
// are left alone, while the letter keys beside them scroll with or without it.
bool PictureViewerWindow::FormKey(QKeyEvent* event, QObject* /*target*/) {
  const bool keypad = event->modifiers() & Qt::KeypadModifier;
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  // The live keyboard state is combined with the event's own modifiers, so a key already held down
  // is seen even if the event doesn't report it.
  const bool ctrl = QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier ||
                    event->modifiers() & Qt::ControlModifier;
  const bool alt =
      QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier || event->modifiers() & Qt::AltModifier;
  switch (event->key()) {
    case Qt::Key_Left:
      if (shift) return false;
      [[fallthrough]];
    case Qt::Key_A:
    case Qt::Key_K:
      Scroll(-kIncrement, 0);
      return true;
    case Qt::Key_Right:
      if (shift) return false;
      [[fallthrough]];
    case Qt::Key_D:
    case Qt::Key_Semicolon:
      Scroll(kIncrement, 0);
      return true;
    case Qt::Key_Up:
      if (shift) return false;
      [[fallthrough]];
    case Qt::Key_O:
    case Qt::Key_W:
      Scroll(0, -kIncrement);
      return true;
    case Qt::Key_Down:
      if (shift) return false;
      [[fallthrough]];
    case Qt::Key_L:
    case Qt::Key_S:
      Scroll(0, kIncrement);
      return true;
    case Qt::Key_Plus:
      // The main keyboard's ";+" key scrolls; the keypad's "+" zooms.
      keypad ? ZoomIn() : Scroll(kIncrement, 0);
      return true;
    case Qt::Key_Period:
    case Qt::Key_Greater:
      ZoomIn();
      return true;
    case Qt::Key_Comma:
    case Qt::Key_Less:
      ZoomOut();
      return true;
    case Qt::Key_Minus:
      // Only the keypad's minus zooms out; the one on the main keyboard is passed on.
      if (!keypad) return false;
      ZoomOut();
      return true;
    case Qt::Key_M:
      Reset();
      return true;
    case Qt::Key_Asterisk:
    case Qt::Key_Slash:
      // The keypad's "*" and "/" reset, as the reset button's hint says.
      if (!keypad) return false;
      Reset();
      return true;
    case Qt::Key_T:
      if (!bbTool->isVisible()) return false;
      bbToolClick();
      return true;
    case Qt::Key_Escape:
      CloseViewer();
      return true;
    case Qt::Key_Control:
      // Ctrl alone closes the viewer. Together with Alt, in a call from the main mode, it moves
      // the focus to the answer box and leaves the viewer open; the Alt case below covers the keys
      // being pressed in the other order.
      if (MainModeCall && alt)
        host_.focusAnswerBox();
      else
        CloseViewer();
      return true;
    case Qt::Key_Alt:
      if (MainModeCall && ctrl) {
        host_.focusAnswerBox();
        return true;
      }
      return false;
    case Qt::Key_F1:
      ShowHelpContext(host_.programFolder, 108, host_.serverFlag);
      return true;
    default:
      return false;
  }
}

bool PictureViewerWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == imPicture) {
    if (event->type() == QEvent::MouseButtonPress) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      PictureMouseDown(mouse->button(), mouse->position().toPoint());
      // Taking the press and release here keeps them from going on to the scroll area behind the
      // picture.
      return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
      PictureMouseUp();
      return true;
    }
  }
  // Turns over the picture arrive here too, as PictureBox leaves wheel events to its parent. Each
  // one is used up, even a purely sideways turn, so the scroll area never scrolls by itself.
  if (watched == sbPicture->viewport() && event->type() == QEvent::Wheel) {
    auto* wheel = static_cast<QWheelEvent*>(event);
    if (wheel->angleDelta().y() != 0) PictureWheel(wheel->position().toPoint(), wheel->angleDelta().y() > 0);
    return true;
  }
  if ((watched == bbReset || watched == bbZoomOut || watched == bbZoomIn) && isVisible()) {
    auto* button = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::MouseButtonPress) {
      // The event is not used up, so the button still gets its click. A negative x in ButtonGrip
      // means that no press is waiting for its release.
      ButtonGrip = static_cast<QMouseEvent*>(event)->position().toPoint();
    } else if (event->type() == QEvent::MouseButtonRelease && ButtonGrip.x() >= 0) {
      // The window may have moved or resized: the pointer goes back onto the
      // spot of the button where it was pressed.
      const QPoint grip = ButtonGrip;
      ButtonGrip = QPoint(-1, -1);
      // The timer runs after this release has been handled, when the click has already zoomed and
      // laid out the window, so mapToGlobal sees the button's new place. With the button as
      // context, the call is dropped if the button is gone by then.
      QTimer::singleShot(0, button, [button, grip] { QCursor::setPos(button->mapToGlobal(grip)); });
    }
  }
  return KeyPreviewDialog::eventFilter(watched, event);
}

}  // namespace pm
