/*
 * Shows the radar during a dig and the small window that lists the extended measurements left.
 * RadarWindow holds no rules: clicks, keys and timer ticks go to the DigChance it refers to, and
 * Refresh then copies the resulting state to the labels, the boxes and the screen painted by
 * PaintRadarScreen. ShowForChance opens it and starts a looping tune, and CloseRadar or ForceClose
 * ends both. RadarCheckWindow runs a demonstration of its own, stepping through the four kinds.
 * Its pictures come from DrawMeasurementDemo, a function of frame number and kind that keeps no
 * animation state.
 */
#include "trip/RadarWindow.h"

#include <QCloseEvent>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QUuid>
#include <QVBoxLayout>

#include "foundation/platform/Messages.h"
#include "foundation/random/SimpleRandom.h"
#include "foundation/services/SystemFacts.h"
#include "foundation/sound/MediaPlayer.h"
#include "foundation/sound/PicturesAndSounds.h"
#include "foundation/text/QtText.h"
#include "trip/DigPictures.h"

namespace pm {

namespace {

// In the order of the kinds: entry k belongs to kind k + 1, like dig_.win.Names.
const char* const kDescriptions[4] = {
    "レーダーの測定時間が短くなります。", "レーダーの測定精度が高くなります。",
    "レーダーから宝物までの距離を検知できます。レーダー波が宝物の上を通過すると，レーダー画面の枠が赤くフラッシュします。",
    "レーダー位置での発掘範囲が広くなります。"};

// The yellow captions on the blue window.
QLabel* YellowLabel(QWidget* parent, const char* name) {
  auto* l = new QLabel(parent);
  l->setObjectName(QLatin1String(name));
  l->setAlignment(Qt::AlignCenter);
  l->setStyleSheet(QStringLiteral("color: #ffff00;"));
  return l;
}

}  // namespace

// Estimates the width a window needs to show its title in full. The font is taken as bold and at
// least kTitleBarPoints large, so the estimate errs on the wide side. A font sized in pixels
// reports a point size of -1 and is left at its size.
int TitleBarWidthFor(const QString& title) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
  font.setBold(true);
  if (font.pointSizeF() > 0 && font.pointSizeF() < kTitleBarPoints) font.setPointSizeF(kTitleBarPoints);
  return QFontMetrics(font).horizontalAdvance(title) + kTitleBarFrameRoom;
}

// Paints the screen from the state alone and changes nothing in it. Found, Failed and Sudden are
// finished pictures; the other screens start from the empty one and get arrows or text on top.
QImage PaintRadarScreen(const RadarWindowState& s) {
  using S = RadarWindowState::Screen;
  QImage img = RadarScreenPicture(s.screen == S::Found    ? RadarScreenKind::Found
                                  : s.screen == S::Failed ? RadarScreenKind::Failed
                                  : s.screen == S::Sudden ? RadarScreenKind::Sudden
                                                          : RadarScreenKind::Empty);
  QPainter p(&img);
  // A fixed pitch with narrow letters, so that the six marks fit the screen.
  QFont font(QStringLiteral("Monospace"));
  font.setStyleHint(QFont::TypeWriter);
  font.setPixelSize(24);
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(255, 0, 0));
  // drawText places the baseline, so adding the ascent lets the positions below be given as the
  // top of the text.
  const int ascent = p.fontMetrics().ascent();
  if (s.screen == S::Arrows) {
    auto arrow = [&](int dir, int x, int y) { p.drawImage(x, y, RadarArrowPicture(dir)); };
    // Here each arrow sits on the side opposite to its direction: picture 1, used for R, stands at
    // the left edge. The four therefore point at the middle.
    if (s.arrows == "inward") {
      arrow(1, 15, 80);
      arrow(0, 119, 80);
      arrow(2, 81, 119);
      arrow(3, 81, 15);
    } else {
      // Each letter adds an arrow at its own edge, so "UR" shows one above and one at the right.
      // Other letters draw nothing.
      for (char c : s.arrows) {
        if (c == 'L') arrow(0, 15, 80);
        if (c == 'R') arrow(1, 119, 80);
        if (c == 'U') arrow(2, 81, 15);
        if (c == 'D') arrow(3, 81, 119);
      }
    }
  } else if (s.screen == S::Unmeasurable) {
    p.drawText(20, 18 + ascent, QStringLiteral("測定不可能"));
    p.drawText(12, 60 + ascent, Q(s.Pattern));
  } else if (s.screen == S::Measuring) {
    p.drawText(53, 18 + ascent, Q(s.headline));
    p.drawText(12, 60 + ascent, Q(s.Pattern));
    // The red frame goes over the text along the edge of the screen; without a brush the picture
    // inside it stays visible.
    if (s.Flash) {
      p.setPen(QPen(QColor(255, 0, 0), 5));
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRect(QPoint(1, 1), QPoint(img.width() - 2, img.height() - 2)));
    }
  }
  return img;
}

// Builds the window around a DigChance that it keeps by reference, so that object must outlive it.
// It stays on top but is shown without being activated, which leaves the keyboard with the main
// window during the dig.
RadarWindow::RadarWindow(DigChance& dig, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint), dig_(dig) {
  setObjectName(QStringLiteral("TFormRadar"));
  setWindowTitle(QStringLiteral("神さまレーダー"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFont(QFont(QStringLiteral("ＭＳ ゴシック")));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0, 0, 150));
  setPalette(pal);
  setToolTip(QStringLiteral(
      "宝物の位置を矢印で示します。例えば「↑→」のときは，クリックした場所から「上側で右側にある」を意味します。 【ｷｰﾎﾞｰﾄﾞ】発掘に戻る<Alt>，拡張測定選択<1>～<4>，閉じる<F4>,<Esc>"));
  imOmote = new QLabel(this);
  imOmote->setObjectName(QStringLiteral("imOmote"));
  imOmote->setFixedSize(kRadarScreenSize, kRadarScreenSize);
  lbChance = YellowLabel(this, "lbChance");
  lbChance->setToolTip(QStringLiteral("クリックできる残りの回数です。"));
  lbMes = YellowLabel(this, "lbMes");
  lbMes->setToolTip(QStringLiteral(
      "現在持っているレーダーの個数です。磁気嵐に当たると減っていきます。レーダーがなくなったら，vuに頼んで増やして下さい。"));
  pnRadar = new QWidget(this);
  pnRadar->setObjectName(QStringLiteral("pnRadar"));
  pnRadar->setAutoFillBackground(true);
  QPalette panel = pnRadar->palette();
  panel.setColor(QPalette::Window, QColor(0, 0, 110));
  panel.setColor(QPalette::WindowText, QColor(0, 255, 0));
  pnRadar->setPalette(panel);
  auto* grid = new QGridLayout(pnRadar);
  grid->setContentsMargins(6, 4, 6, 4);
  for (int k = 0; k < 4; ++k) {
    auto* key = new QLabel(QStringLiteral("<%1>").arg(k + 1), pnRadar);
    key->setStyleSheet(QStringLiteral("color: #00ff00;"));
    cbRadar[k] = new QCheckBox(Q(dig_.win.Names[k]), pnRadar);
    cbRadar[k]->setObjectName(QStringLiteral("cbRadar%1").arg(k + 1));
    cbRadar[k]->setStyleSheet(QStringLiteral("color: #00ff00;"));
    cbRadar[k]->setToolTip(Q(dig_.win.Names[k]) + QStringLiteral(" … ") +
                           QString::fromUtf8(kDescriptions[k]) +
                           QStringLiteral(" 【ｷｰﾎﾞｰﾄﾞ】<%1>").arg(k + 1));
    lbRadar[k] = new QLabel(pnRadar);
    lbRadar[k]->setObjectName(QStringLiteral("lbRadar%1").arg(k + 1));
    lbRadar[k]->setStyleSheet(QStringLiteral("color: #00ff00;"));
    lbRadar[k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(key, k, 0);
    grid->addWidget(cbRadar[k], k, 1);
    grid->addWidget(lbRadar[k], k, 2);
    // toggled is also sent when code calls setChecked. The number keys rely on that to reach
    // cbRadarClick, while Refresh and ShowForChance raise syncing_ so that their own updates do
    // not count as clicks.
    connect(cbRadar[k], &QCheckBox::toggled, this, [this, k] {
      if (!syncing_) cbRadarClick(k + 1);
    });
  }
  btClose = new QPushButton(QStringLiteral("閉じる"), this);
  btClose->setObjectName(QStringLiteral("btClose"));
  btClose->setToolTip(QStringLiteral(
      "レーダーを閉じます。 発掘の途中で閉じると，発掘が終了します。　【ｷｰﾎﾞｰﾄﾞ】<F4>, <Esc>"));
  // A button with the focus would be pressed by the space bar, and closing in mid-dig ends the
  // dig.
  btClose->setFocusPolicy(Qt::NoFocus);
  connect(btClose, &QPushButton::clicked, this, [this] { CloseRadar(); });
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->addWidget(imOmote, 0, Qt::AlignHCenter);
  layout->addWidget(lbChance);
  layout->addWidget(lbMes);
  layout->addWidget(pnRadar);
  layout->addWidget(btClose, 0, Qt::AlignHCenter);
  Timer1 = new QTimer(this);
  // Not started here: Refresh runs the timer for as long as dig_.radarMeasuring is set.
  Timer1->setInterval(100);
  connect(Timer1, &QTimer::timeout, this, &RadarWindow::Timer1Timer);
  adjustSize();
  setFixedSize(sizeHint());
  if (mainWindow) move(mainWindow->x() + (mainWindow->width() - width()) / 2, 28);
}

// Also covers a window destroyed without being closed, whose player and temporary tune would
// otherwise be left.
RadarWindow::~RadarWindow() { StopMusic(); }

// Prepares the window for a new dig and shows it: selection cleared, background music paused, a
// tune drawn and started, then the state displayed. The selection is reset in both dig_ and the
// boxes, so the two agree from the start.
void RadarWindow::ShowForChance() {
  // Lets closeEvent ask again; the flag is still set from the last close.
  closing_ = false;
  dig_.win.panelEnabled = true;
  dig_.win.radar.Selected = 0;
  syncing_ = true;
  for (int k = 0; k < 4; ++k) {
    cbRadar[k]->setText(Q(dig_.win.Names[k]));
    cbRadar[k]->setChecked(false);
    QFont f = cbRadar[k]->font();
    f.setBold(false);
    cbRadar[k]->setFont(f);
    lbRadar[k]->setFont(f);
  }
  syncing_ = false;
  // Remembers the answer of pauseBgm, since closing calls resumeBgm only when it was true.
  if (pauseBgm) bgmPaused_ = pauseBgm();
  // A first draw below 10 marks the rare case. The second draw picks the tune: normally Draw(2) +
  // 1, in the rare case tune 2 above 69 and tune 1 otherwise. Both branches take exactly one more
  // draw, so the number of draws does not depend on the outcome.
  const int first = dig_.Draw(100);
  dig_.win.RareDraw = first < 10;
  const int n = first >= 10 ? dig_.Draw(2) + 1 : dig_.Draw(100) > 69 ? 2 : 1;
  MusicPath.clear();
  // Has to be set before StartMusic, which builds the file name from it, such as MapHak2.wav.
  StartMusicNumber_ = n;
  StartMusic();
  QWidget* main = parentWidget();
  // Placed again at each opening, because the main window may have moved since the constructor
  // ran.
  if (main) move(main->x() + (main->width() - width()) / 2, 28);
  Refresh();
  show();
  // Hands the keyboard back to the main window after show.
  if (main) main->activateWindow();
}

// Replaces whatever tune is playing. StopMusic comes first, because it still needs the old
// TempCopy to delete the previous file before a new name is stored.
void RadarWindow::StartMusic() {
  StopMusic();
  mpHakBM_ = CreateMediaPlayer();
  // The built-in tune is copied under a name of its own into the program's
  // private temporary folder, never a shared fixed name.
  const std::string temp =
      "Temp001-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString() + ".wav";
  const std::string folder =
      MediaFolders().temporary.empty() ? PrivateTempFolder() : MediaFolders().temporary;
  // Noted before playing, so that StopMusic can find the copy even if the player fails. Without a
  // folder it stays empty and nothing is deleted.
  TempCopy = folder.empty() ? std::string() : folder + "/" + temp;
  MusicPath =
      PlaySoundOrResource("MapHak" + std::to_string(StartMusicNumber_) + ".wav", temp, mpHakBM_.get());
  // The tune loops: its end starts it again.
  mpHakBM_->OnNotify = [](MediaPlayer& player, MediaNotifyValue value) {
    // The position test tells a tune that ran to its end from one stopped halfway; only the first
    // is rewound and played again.
    if (value == MediaNotifyValue::Successful && player.IsOpen() && player.Mode() == MediaMode::Stopped &&
        player.Position() >= player.Length()) {
      player.Rewind();
      player.Play();
    }
  };
}

// Ends the tune and can be called repeatedly, as a second call finds no player and no path. The
// handler is detached first so that stopping cannot set the loop going again, and the player is
// closed before the file is removed, since an open file may refuse deletion.
void RadarWindow::StopMusic() {
  if (mpHakBM_) {
    mpHakBM_->OnNotify = nullptr;
    mpHakBM_->Stop();
    mpHakBM_->Close();
    mpHakBM_.reset();
  }
  // The temporary copy goes (also when the player could not open it); a
  // file of "画像と音声" is never ours to delete.
  if (!TempCopy.empty()) QFile::remove(QString::fromStdString(TempCopy));
  TempCopy.clear();
  MusicPath.clear();
}

// Brings the window in line with dig_ and is called after each change to it. Counts is indexed by
// kind, so entry 1 belongs to box 0. syncing_ keeps setChecked from being taken for a click, which
// would toggle the measurement again.
void RadarWindow::Refresh() {
  imOmote->setPixmap(QPixmap::fromImage(PaintRadarScreen(dig_.win)));
  lbChance->setText(Q(dig_.win.lbChance));
  lbMes->setText(Q(dig_.win.radar.lbMes));
  pnRadar->setEnabled(dig_.win.panelEnabled);
  syncing_ = true;
  for (int k = 0; k < 4; ++k) {
    lbRadar[k]->setText(QString::number(dig_.win.radar.Counts[k + 1]) + QStringLiteral("回"));
    const bool on = dig_.win.radar.Selected == k + 1;
    cbRadar[k]->setChecked(on);
    QFont f = cbRadar[k]->font();
    f.setBold(on);
    cbRadar[k]->setFont(f);
    lbRadar[k]->setFont(f);
  }
  syncing_ = false;
  // A running timer is left alone: start() on an active one begins its interval anew and would
  // delay the next tick.
  if (dig_.radarMeasuring && !Timer1->isActive()) Timer1->start();
  if (!dig_.radarMeasuring) Timer1->stop();
}

void RadarWindow::ShowRadarResult() {
  dig_.ShowRadarResult();
  Refresh();
}

// Advances the measurement by one tick. measured is called on the tick that ends it, not on later
// ones, and after Refresh, so the result is already on the screen when the callback runs.
void RadarWindow::Timer1Timer() {
  const bool wasMeasuring = dig_.radarMeasuring;
  dig_.RadarTick();
  Refresh();
  if (wasMeasuring && !dig_.radarMeasuring && measured) measured();
}

// Passes the box's new state to dig_ with a callback that explains a refusal. The Refresh
// afterwards sets the four boxes from radar.Selected, so a tick that was not accepted disappears
// and the previously chosen box loses its own.
void RadarWindow::cbRadarClick(int kind) {
  const bool checked = cbRadar[kind - 1]->isChecked();
  dig_.ToggleMeasurement(kind, checked, [this] {
    PlayBeep(Beep::Information);
    ShowMessage(
        MsgKind::Warning,
        "このレーダー拡張測定は使用できません。\r\n\r\n使用するには，通常マップで「レーダー下さ～い」を\r\n"
        "飛行機vuに当てて，拡張測定を追加して下さい。",
        MsgButtons::Ok);
  });
  Refresh();
}

// Closes the radar if dig_ agrees; dig_ may put a yes/no question through the callback. On a
// refusal nothing has been touched yet, so timer, tune and window carry on. Without a mapState
// callback the map counts as Digging.
bool RadarWindow::CloseRadar() {
  const MapStateKind state = mapState ? mapState() : MapStateKind::Digging;
  const bool closed = dig_.CloseRadar(
      [](const std::string& text) {
        return ShowMessage(MsgKind::Confirmation, text, MsgButtons::YesNo, Beep::Warning) == MsgResult::Yes;
      },
      state);
  if (!closed) return false;
  Timer1->stop();
  StopMusic();
  // Set before hiding, so that a close event arriving from here on is accepted without asking
  // again.
  closing_ = true;
  hide();
  if (bgmPaused_ && resumeBgm) resumeBgm();
  bgmPaused_ = false;
  // The local result hides the member of the same name, hence this->. The callback comes last,
  // when the tune is stopped and the window hidden.
  if (this->closed) this->closed();
  return true;
}

// The same clean-up as CloseRadar, but without asking dig_ and without calling closed.
void RadarWindow::ForceClose() {
  Timer1->stop();
  StopMusic();
  closing_ = true;
  hide();
  if (bgmPaused_ && resumeBgm) resumeBgm();
  bgmPaused_ = false;
}

// The title bar's close button goes through CloseRadar too; if that refuses, the event is ignored
// and the window stays.
void RadarWindow::closeEvent(QCloseEvent* event) {
  if (closing_ || CloseRadar()) {
    event->accept();
    return;
  }
  event->ignore();
}

void RadarWindow::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Alt) {
    if (focusMain) focusMain();
    event->accept();
    return;
  }
  if (key == Qt::Key_Escape || key == Qt::Key_F4) {
    event->accept();
    CloseRadar();
    return;
  }
  if (key >= Qt::Key_1 && key <= Qt::Key_4) {
    // Key 1 leads to box 0. setChecked sends toggled, so the key takes the same way through
    // cbRadarClick as the mouse; a disabled box or panel does not react.
    QCheckBox* box = cbRadar[key - Qt::Key_1];
    if (box->isEnabled() && pnRadar->isEnabled()) box->setChecked(!box->isChecked());
  }
  QWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------- the check

QImage DrawMeasurementDemo(int t, int k, const QColor& windowColour) {
  // The two sheets are loaded at the first call and kept for the later ones, as both windows draw
  // a frame several times a second.
  static const QImage heads = DigPictureResource("RADAR_HEAD");
  static const QImage bodies = DigPictureResource("RADAR_BODY");
  auto cell = [](const QImage& sheet, int w, int i) {
    return WhiteMadeTransparent(sheet.copy(w * i, 0, w, sheet.height()));
  };
  QImage img(80, 100, QImage::Format_RGB32);
  img.fill(windowColour);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  int b = 0;
  // Frames 0 to 13 are two plain turns of the seven head pictures. From frame 14 the second body
  // appears with the effect of kind k. Kinds 0 and 1 add no drawing; kind 1 differs by the speed
  // the callers set.
  if (t > 13) {
    b = 1;
    if (k == 4) {
      p.setPen(QPen(Qt::black, 1, Qt::DotLine));
      p.setBrush(Qt::NoBrush);
      // The dug area alternates within each turn: frame 14 (14 % 7 = 0) shows the narrow outline,
      // frame 17 (remainder 3) the wide one. It is drawn before the radar, which therefore covers
      // it.
      if (t % 7 > 2) {
        const QPoint wide[] = {{10, 74}, {0, 99}, {70, 99}, {80, 74}};
        p.drawPolygon(wide, 4);
      } else {
        const QPoint narrow[] = {{25, 79}, {15, 96}, {55, 96}, {65, 79}};
        p.drawPolygon(narrow, 4);
      }
    }
  }
  p.drawImage(7, 52, cell(bodies, 66, b));
  p.drawImage(24, 22, cell(heads, 32, t % 7));
  if (t > 13) {
    // The middle of the head across: it is drawn at x = 24 and is 32 wide, so 24 + 16 = 40.
    const QPoint c(40, 37);
    if (k == 2) {
      p.setPen(QPen(Qt::black, 1, Qt::DotLine));
      p.drawLine(c - QPoint(38, 0), c + QPoint(38, 0));
      p.drawLine(c - QPoint(0, 38), c + QPoint(0, 38));
      // Two further lines on each axis, 8 pixels to either side, appear in the last four frames of
      // a turn.
      if (t % 7 > 2)
        for (int d : {-8, 8}) {
          p.drawLine(c + QPoint(-38, d), c + QPoint(38, d));
          p.drawLine(c + QPoint(d, -38), c + QPoint(d, 38));
        }
    } else if (k == 3) {
      p.setPen(QPen(t % 7 == 5 ? QColor(255, 0, 0) : QColor(0, 0, 0), 1, Qt::DotLine));
      p.setBrush(Qt::NoBrush);
      // The ring grows from 0 to 36 pixels in a turn and is red at remainder 5, where its radius
      // is 30.
      const int r = 6 * (t % 7);
      p.drawEllipse(c, r, r);
    }
  }
  return img;
}

RadarCheckWindow::RadarCheckWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFormRadarKakunin"));
  setWindowTitle(QStringLiteral("拡張測定できる回数"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setFixedSize(80, 100);
  static const char* const hints[4] = {
      "時短測定 … レーダーの測定時間が短くなります。", "３軸測定 … レーダーの測定軸が３本になります。",
      "距離測定 … レーダーから宝物までの距離を検知できます。レーダー波が宝物の上を通過すると，レーダー波が赤くフラッシュします。",
      "広範囲発掘 … 発掘範囲が広くなります。"};
  auto* grid = new QGridLayout;
  for (int k = 0; k < 4; ++k) {
    lbName[k] = new QLabel(this);
    lbName[k]->setObjectName(QStringLiteral("lbName%1").arg(k + 1));
    lbNum[k] = new QLabel(QStringLiteral("999回"), this);
    lbNum[k]->setObjectName(QStringLiteral("lbNum%1").arg(k + 1));
    lbNum[k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbName[k]->setToolTip(QString::fromUtf8(hints[k]));
    lbNum[k]->setToolTip(QString::fromUtf8(hints[k]));
    grid->addWidget(lbName[k], k, 0);
    grid->addWidget(lbNum[k], k, 1);
  }
  btClose = new QPushButton(QStringLiteral("閉じる"), this);
  btClose->setObjectName(QStringLiteral("btClose"));
  btClose->setToolTip(QStringLiteral("フォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<Alt>, <F4>, <Esc>"));
  connect(btClose, &QPushButton::clicked, this, &QDialog::accept);
  auto* row = new QHBoxLayout;
  row->addWidget(Image1);
  row->addSpacing(10);
  row->addLayout(grid);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(btClose, 0, Qt::AlignHCenter);
  // The counts alone make a narrow window, and a title bar that narrow
  // shortens the title to "拡張測定…る回数".
  setMinimumWidth(TitleBarWidthFor(windowTitle()));
  Timer1 = new QTimer(this);
  connect(Timer1, &QTimer::timeout, this, &RadarCheckWindow::Tick);
  SetCounts({"時短測定", "３軸測定", "距離測定", "広範囲発掘"}, {0, 0, 0, 0});
}

void RadarCheckWindow::SetCounts(const std::array<std::string, 4>& names, const std::array<int, 4>& counts) {
  for (int k = 0; k < 4; ++k) {
    lbName[k]->setText(Q(names[k]));
    lbNum[k]->setText(QString::number(counts[k]) + QStringLiteral("回"));
  }
}

// Starts the demonstration from the beginning. The rows are reset first, because the window may
// have been closed while one was highlighted. Tick is called directly so that a picture is there
// before the first 250 ms have passed.
void RadarCheckWindow::Start() {
  for (int k = 0; k < 4; ++k) {
    QFont f = lbName[k]->font();
    f.setUnderline(false);
    lbName[k]->setFont(f);
    lbNum[k]->setStyleSheet(QStringLiteral("color: #000000;"));
  }
  tick = 0;
  cycle = 35;
  highlighted = 0;
  Timer1->setInterval(250);
  Tick();
  Timer1->start();
}

void RadarCheckWindow::Tick() {
  const int t = tick++;
  if (t == 13) {
    // Moves on to the next kind and wraps: 0 gives 1, 3 gives 4, 4 gives 1 again.
    highlighted = highlighted % 4 + 1;
    QFont f = lbName[highlighted - 1]->font();
    f.setUnderline(true);
    lbName[highlighted - 1]->setFont(f);
    lbNum[highlighted - 1]->setStyleSheet(QStringLiteral("color: #008080;"));
    // The first kind runs its cycle to 70 frames at 100 ms instead of 35 at 250 ms, to show the
    // faster measurement.
    if (highlighted == 1) {
      cycle = 70;
      Timer1->setInterval(100);
    }
  }
  // Clears the mark but keeps highlighted, so the next cycle knows which kind follows. The kept
  // number does not show in the picture, as frames up to 13 draw no effect.
  if (t + 1 == cycle) {
    if (highlighted > 0) {
      QFont f = lbName[highlighted - 1]->font();
      f.setUnderline(false);
      lbName[highlighted - 1]->setFont(f);
      lbNum[highlighted - 1]->setStyleSheet(QStringLiteral("color: #000000;"));
    }
    tick = 0;
    cycle = 35;
    Timer1->setInterval(250);
  }
  // Draws the number already advanced: the step that marks a row, t = 13, shows frame 14, so the
  // mark and the effect appear together. The last step of a cycle shows frame 0.
  Image1->setPixmap(
      QPixmap::fromImage(DrawMeasurementDemo(tick, highlighted, palette().color(QPalette::Window))));
}

void RadarCheckWindow::showEvent(QShowEvent* event) {
  // With startOnShow off the window opens without animation, and Start or Tick can be called by
  // hand.
  if (startOnShow) Start();
  QDialog::showEvent(event);
}

void RadarCheckWindow::closeEvent(QCloseEvent* event) {
  Timer1->stop();
  QDialog::closeEvent(event);
}

void RadarCheckWindow::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // Alt closes this window, unlike in RadarWindow, where it moves the focus to the main window.
  // The timer is stopped before the click ends the dialog.
  if (key == Qt::Key_Alt || key == Qt::Key_Escape || key == Qt::Key_F4) {
    event->accept();
    Timer1->stop();
    btClose->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace pm
