/*
 * Plays one sound file in a small tool window with a position bar, transport buttons and a volume
 * box tied to the mixer's master volume. Showing the window runs ShowAgain, which opens the file,
 * scales the bar to its length and starts two timers; buttons, keys and the bar's mouse events
 * then drive mediaPlayer, and the host is told the resulting mode so that background music can
 * pause or resume. Stops come back through playerNotify, where StoppedByUser decides between
 * rewinding and playing on. The file name and the call options have to be set before showing, and
 * EndOfViewer undoes what ShowAgain started, whichever way the window goes away.
 */
#include "editor/viewers/SoundPlayerWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

#include "editor/viewers/OutsideToolChoiceDialog.h"
#include "editor/viewers/ViewerGlyphs.h"
#include "foundation/controls/SmallControls.h"

namespace pm {

// ---------------------------------------------------------------------------
// The volume box.

UpDownBox::UpDownBox(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

// Clamps to 0..100 and skips an unchanged value unless the user asked for it. A user step at the
// limit still emits: at 100, a step up gives 101, is clamped to 100, and Changed goes out again,
// so the mixer is set once more.
void UpDownBox::SetPosition(int position, bool byUser) {
  position = qBound(0, position, 100);
  if (position == position_ && !byUser) return;
  position_ = position;
  update();
  emit Changed(position_, byUser);
}

// Draws the upper half with an arrow up and the lower half with an arrow down. The two halves must
// match the split at height() / 2 that mousePressEvent uses.
void UpDownBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const int h = height() / 2;
  for (int half = 0; half < 2; ++half) {
    // The half-pixel offsets put the one-pixel outline on pixel centres, which keeps it sharp
    // under antialiasing.
    const QRectF r(0.5, half * h + 0.5, width() - 1, h - 1);
    p.setPen(palette().color(QPalette::Mid));
    p.setBrush(palette().button());
    p.drawRoundedRect(r, 2, 2);
    QPainterPath arrow;
    // The arrow scales with the smaller side of its half. For the 16 x 34 box made below, a half
    // is 15 x 16, so s is 4.2 and the arrow is about 11 wide and 8 high.
    const double cx = r.center().x(), cy = r.center().y(), s = qMin(r.width(), r.height()) * 0.28;
    if (half == 0) {
      arrow.moveTo(cx, cy - s);
      arrow.lineTo(cx + s * 1.3, cy + s);
      arrow.lineTo(cx - s * 1.3, cy + s);
    } else {
      arrow.moveTo(cx, cy + s);
      arrow.lineTo(cx + s * 1.3, cy - s);
      arrow.lineTo(cx - s * 1.3, cy - s);
    }
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(palette().color(QPalette::ButtonText));
    p.drawPath(arrow);
  }
}

void UpDownBox::mousePressEvent(QMouseEvent* event) {
  SetPosition(position_ + (event->position().y() < height() / 2 ? 1 : -1), true);
}

// ---------------------------------------------------------------------------

QString SoundTimeText(std::int64_t positionMs, std::int64_t lengthMs) {
  // Minutes are not carried into hours: 3,725,000 ms gives 62:05. From 100 minutes on, the field
  // simply grows to three digits.
  auto part = [](std::int64_t ms) {
    return QStringLiteral("%1:%2")
        .arg(ms / 60000, 2, 10, QLatin1Char('0'))
        .arg((ms / 1000) % 60, 2, 10, QLatin1Char('0'));
  };
  // Negative times are shown as 00:00, since the remainder of a negative number would put a minus
  // sign in the text.
  return part(qMax<std::int64_t>(0, positionMs)) + u'/' + part(qMax<std::int64_t>(0, lengthMs));
}

// Turns a mouse x on the bar into a sound position, with the thumb's centre as the reference
// point. With a bar of 300, a thumb of 30 and a maximum of 27000, the track is 270 long, so x =
// 150 gives 135 * 27000 / 270 = 13500.
std::int64_t BarPositionAt(int x, int thumbLength, std::int64_t maximum, int barWidth) {
  const int track = barWidth - thumbLength;
  // A bar no longer than its thumb has no track to divide by.
  if (track <= 0) return 0;
  // Trunc of a real quotient.
  const double at = (x - thumbLength / 2.0) * static_cast<double>(maximum) / track;
  // Clicks within half a thumb of either end fall outside the track and are clamped: in the
  // example above, x = 10 gives -500 and becomes 0.
  return qBound<std::int64_t>(0, static_cast<std::int64_t>(at), maximum);
}

namespace {

// The button takes no focus, so a click on it leaves the keyboard focus where it was.
QToolButton* PlayerButton(QWidget* parent, const char* name, ViewerGlyph glyph) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QString::fromUtf8(name));
  b->setIcon(ViewerGlyphIcon(glyph));
  b->setIconSize(QSize(18, 18));
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

// Width of the upper strip, the bar and the lower strip alike. The slim layout sets the lower
// strip beside the others, which makes the window about twice as wide.
constexpr int kWidth = 300;
constexpr int kUpHeight = 26;
constexpr int kDownHeight = 40;

}  // namespace

SoundPlayerWindow::SoundPlayerWindow(ViewerHost host, QWidget* owner)
    : KeyPreviewDialog(owner), host_(std::move(host)) {
  setObjectName(QStringLiteral("FormRefSound"));
  setWindowTitle(QStringLiteral("音声"));
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  MainKeyUp = host_.mainKeyUp;
  DialogShown = host_.dialogShown;
  mediaPlayer = CreateMediaPlayer();
  // The handler captures this window, so the destructor has to clear it before the player is
  // closed there.
  mediaPlayer->OnNotify = [this](MediaPlayer&, MediaNotifyValue) { playerNotify(); };

  pnUp = new QWidget(this);
  pnUp->setObjectName(QStringLiteral("pnUp"));
  cbRep = new QCheckBox(QStringLiteral("ﾘﾋﾟｰﾄ"), pnUp);
  cbRep->setObjectName(QStringLiteral("cbRep"));
  cbRep->setGeometry(4, 3, 62, 20);
  cbSlim = new QCheckBox(QStringLiteral("ｽﾘﾑ"), pnUp);
  cbSlim->setObjectName(QStringLiteral("cbSlim"));
  cbSlim->setGeometry(68, 3, 52, 20);
  bbTool = new QToolButton(pnUp);
  bbTool->setObjectName(QStringLiteral("bbTool"));
  bbTool->setText(QStringLiteral("ﾂｰﾙ"));
  bbTool->setGeometry(122, 2, 42, 22);
  lbTime = new QLabel(QStringLiteral("00:00/00:00"), pnUp);
  lbTime->setObjectName(QStringLiteral("lbTime"));
  lbTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lbTime->setGeometry(166, 3, kWidth - 170, 20);
  QFont timeFont = lbTime->font();
  timeFont.setFamily(QStringLiteral("monospace"));
  timeFont.setBold(true);
  lbTime->setFont(timeFont);
  pnUp->resize(kWidth, kUpHeight);

  mtbPosition = new TrackBar(this);
  mtbPosition->setObjectName(QStringLiteral("mtb1"));
  mtbPosition->setOrientation(Qt::Horizontal);
  mtbPosition->setTickPosition(QSlider::NoTicks);
  // Empty until ShowAgain opens a file and sets its length.
  mtbPosition->setRange(0, 0);
  mtbPosition->setFocusPolicy(Qt::NoFocus);
  // Mouse presses and releases on the bar reach eventFilter, which turns them into a seek.
  mtbPosition->installEventFilter(this);

  pnDown = new QWidget(this);
  pnDown->setObjectName(QStringLiteral("pnDown"));
  lbVolumeCaption = new QLabel(QStringLiteral("音量"), pnDown);
  lbVolumeCaption->setGeometry(4, 1, 30, 18);
  lbVolume = new QLabel(QStringLiteral("50"), pnDown);
  lbVolume->setObjectName(QStringLiteral("lbVolume"));
  lbVolume->setAlignment(Qt::AlignCenter);
  lbVolume->setGeometry(4, 19, 30, 18);
  udVolume = new UpDownBox(pnDown);
  udVolume->setObjectName(QStringLiteral("udVolume"));
  udVolume->setGeometry(36, 3, 16, 34);
  mpButtons = new QWidget(pnDown);
  mpButtons->setObjectName(QStringLiteral("mp1"));
  mpButtons->setGeometry(58, 4, 5 * 32, 32);
  btPlay = PlayerButton(mpButtons, "btPlay", ViewerGlyph::Play);
  btPause = PlayerButton(mpButtons, "btPause", ViewerGlyph::Pause);
  btStop = PlayerButton(mpButtons, "btStop", ViewerGlyph::Stop);
  btBack = PlayerButton(mpButtons, "btBack", ViewerGlyph::Back);
  btStep = PlayerButton(mpButtons, "btStep", ViewerGlyph::Step);
  int x = 0;
  for (QToolButton* b : {btPlay, btPause, btStop, btBack, btStep}) {
    b->setGeometry(x, 0, 31, 32);
    x += 32;
  }
  bbClose = new QToolButton(pnDown);
  bbClose->setObjectName(QStringLiteral("bbClose"));
  bbClose->setText(QStringLiteral("閉"));
  bbClose->setGeometry(kWidth - 62, 4, 56, 32);
  pnDown->resize(kWidth, kDownHeight);

  mtbPosition->setToolTip(QStringLiteral(
      "ファイルの再生位置です。スライダーのクリックや移動で，任意の位置から再生できます。 【ｷｰﾎﾞｰﾄﾞ】再生・一時停止<スペース>，中止<Alt>，スキップ<←><→>"));
  mpButtons->setToolTip(QStringLiteral(
      "操作ボタンです。左から［再生］［一時停止］［中止］［後方スキップ］［前方スキップ］ 【ｷｰﾎﾞｰﾄﾞ】再生・一時停止<スペース>，中止<Alt>，スキップ<←><→>"));
  bbTool->setToolTip(QStringLiteral("音声ファイルを外部ツールで開きます。 【ｷｰﾎﾞｰﾄﾞ】<T>"));
  cbRep->setToolTip(QStringLiteral("再生終了後，最初から自動再生します。 【ｷｰﾎﾞｰﾄﾞ】<R>"));
  cbSlim->setToolTip(QStringLiteral("フォームを横に長くします。 【ｷｰﾎﾞｰﾄﾞ】<S>"));
  udVolume->setToolTip(QStringLiteral("音量を調節します。 【ｷｰﾎﾞｰﾄﾞ】<↑><↓>"));
  bbClose->setToolTip(QStringLiteral(
      "フォームを閉じます。 【ｷｰﾎﾞｰﾄﾞ】<Esc>　※メインモードでの呼び出しのとき：閉じる<Ctrl>，<Alt>+<Ctrl>フォーカス移動"));

  connect(btPlay, &QToolButton::clicked, this, [this] { playerButtonClick(Button::Play); });
  connect(btPause, &QToolButton::clicked, this, [this] { playerButtonClick(Button::Pause); });
  connect(btStop, &QToolButton::clicked, this, [this] { playerButtonClick(Button::Stop); });
  connect(btBack, &QToolButton::clicked, this, [this] { playerButtonClick(Button::Back); });
  connect(btStep, &QToolButton::clicked, this, [this] { playerButtonClick(Button::Step); });
  connect(bbClose, &QToolButton::clicked, this, [this] { CloseViewer(); });
  connect(bbTool, &QToolButton::clicked, this, [this] { bbToolClick(); });
  connect(cbSlim, &QCheckBox::toggled, this, [this] { cbSlimClick(); });
  // The label follows both kinds of change, but only a change by the user is sent on to the mixer.
  // A value that came from the mixer must not be written back to it.
  connect(udVolume, &UpDownBox::Changed, this, [this](int position, bool byUser) {
    lbVolume->setText(QString::number(position));
    if (byUser) udVolumeClick(position);
  });
  positionTimer.setInterval(100);
  timeTextTimer.setInterval(60);
  connect(&positionTimer, &QTimer::timeout, this, [this] { positionTimerTick(); });
  connect(&timeTextTimer, &QTimer::timeout, this, [this] { timeTextTimerTick(); });

  // The volume box shows the master volume as if the mixer had reported it.
  if (host_.mixer && host_.mixer->GetSpeakersLine()) MixerControlChange();
  // Without a mixer or a speakers line, this replaces the label's first text with the box's real
  // position.
  lbVolume->setText(QString::number(udVolume->Position()));
  ToolChooser = new OutsideToolChoiceDialog(this);
  ArrangeLayout();
  PreviewKeysOfChildren();
  // Takes this window's event filter off the chooser and its widgets. Otherwise keys typed there
  // could arrive in FormKey, where R, S or the space bar act on the player.
  for (QWidget* w : ToolChooser->findChildren<QWidget*>()) w->removeEventFilter(this);
  ToolChooser->removeEventFilter(this);
}

SoundPlayerWindow::~SoundPlayerWindow() {
  // The mixer's handler captures this window as well, so the previous one has to be back in place
  // before the window is gone.
  WatchMixer(false);
  mediaPlayer->OnNotify = nullptr;
  if (mediaPlayer->IsOpen()) mediaPlayer->Close();
}

// Waits without blocking: clicks, timers and even closing the window are handled meanwhile, so
// callers must check the player again afterwards. The built-in wait adds one tenth: Wait(2) takes
// 300 ms and Wait(10) takes 1100 ms.
void SoundPlayerWindow::Wait(int tenths) {
  if (host_.waitTenths) {
    host_.waitTenths(tenths);
    return;
  }
  QEventLoop loop;
  QTimer::singleShot((tenths + 1) * 100, &loop, &QEventLoop::quit);
  loop.exec();
}

// Places the strips for the current state of cbSlim and fixes the window size around them. Normal:
// the bar takes y 26 to 57 and the lower strip starts at 58, giving a window of 301 x 99. Slim:
// the bar is 16 high and the lower strip starts at x = 301, giving 602 x 43.
void SoundPlayerWindow::ArrangeLayout() {
  const bool slim = cbSlim->isChecked();
  // Used both for the handle's style and by BarPositionAt on mouse release, so a new thumb width
  // must be set here for both to agree.
  thumbLength_ = slim ? 14 : 30;
  const int barHeight = slim ? 16 : 32;
  mtbPosition->setStyleSheet(
      QStringLiteral("QSlider::groove:horizontal { height: 4px; background: #b8c4d8; "
                     "border: 1px solid #8090a8; border-radius: 2px; }"
                     "QSlider::handle:horizontal { width: %1px; margin: -%2px 0; "
                     "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fdfdfd, "
                     "stop:1 #c8d4e8); border: 1px solid #5a6a88; border-radius: 3px; }")
          .arg(thumbLength_)
          .arg(barHeight / 2 - 3));
  pnUp->move(0, 0);
  mtbPosition->setGeometry(0, kUpHeight, kWidth, barHeight);
  if (slim)
    pnDown->move(pnUp->width() + 1, 2);
  else
    pnDown->move(0, mtbPosition->geometry().bottom() + 1);
  // QRect's right() and bottom() are the last pixel inside, one less than the extent; adding 2
  // therefore leaves one pixel of margin.
  const QRect all = pnUp->geometry() | mtbPosition->geometry() | pnDown->geometry();
  setFixedSize(all.right() + 2, all.bottom() + 2);
}

// Does the whole set-up for the current FileName and can be called again for another sound while
// the window exists. The sound is opened but not started here; FormActivate does that when
// AutoPlay is set.
void SoundPlayerWindow::ShowAgain() {
  setToolTip(
      MainModeCall
          ? QStringLiteral(
                "【ｷｰﾎﾞｰﾄﾞ】回答らんが入力状態のときは，<Ctrl>で，再生プレーヤーをキーで操作できる状態（タイトルバーが濃い色）にできます。")
          : QString());
  bbTool->setVisible(ToolAllowed);
  setWindowTitle(CaptionFileName ? QFileInfo(QString::fromStdString(mediaPlayer->FileName)).fileName()
                                 : QStringLiteral("音声"));
  if (host_.outsideTools) {
    const std::vector<std::string> tools = host_.outsideTools();
    if (!tools.empty()) ToolChooser->LoadToolList(tools, host_.programFolder);
  }
  // -999 means not placed yet. Only then are the slim state and the position chosen; later
  // showings use the place EndOfViewer stored and leave cbSlim as the user set it.
  if (RememberedLeft == -999) {
    cbSlim->setChecked(MainModeCall);
    // Must come before the placing below, which uses the window's width and height in the chosen
    // layout.
    ArrangeLayout();
    const QRect main = host_.mainWindowGeometry();
    if (cbSlim->isChecked()) {
      const QRect panel = host_.questionPicturePanel();
      RememberedLeft = panel.left() + 2;
      // Sets the window at the panel's lower edge, reaching 6 pixels beyond it. With a panel top
      // of 100, a panel height of 400 and a slim height of 43, the top is 463.
      RememberedTop = panel.top() + panel.height() - height() + 6;
    } else {
      RememberedLeft = main.left() + (main.width() - width()) / 2;
      RememberedTop = main.top() + (main.height() - height()) / 2;
    }
  }
  move(RememberedLeft, RememberedTop);
  mediaPlayer->Wait = true;
  mediaPlayer->Notify = false;
  // A sound left open from an earlier call is closed first, so that Open takes the current
  // FileName.
  if (mediaPlayer->IsOpen()) mediaPlayer->Close();
  mediaPlayer->Open();
  // The bar counts in milliseconds, like the player's positions, so values pass between the two
  // without scaling.
  mtbPosition->setRange(0, static_cast<int>(mediaPlayer->Length()));
  // A tenth of the sound, which the skip buttons and the left and right keys read back as their
  // distance: 3 seconds in a sound of 30.
  mtbPosition->setSingleStep(static_cast<int>(mediaPlayer->Length() / 10));
  mtbPosition->setPageStep(static_cast<int>(mediaPlayer->Length() / 10));
  mtbPosition->setValue(0);
  lbTime->setText(SoundTimeText(0, mediaPlayer->Length()));
  Dragging = false;
  positionTimer.start();
  timeTextTimer.start();
  // Until something else changes it, a stop is treated as wanted: playerNotify rewinds instead of
  // playing on.
  StoppedByUser = true;
  // Lets EndOfViewer do its work again for this showing.
  closing_ = false;
  WatchMixer(true);
}

void SoundPlayerWindow::FormShow() { ShowAgain(); }

// Starts the sound on the first activation when AutoPlay is set. On an activation without
// AutoPlay, a playing or paused sound is stopped.
void SoundPlayerWindow::FormActivate() {
  if (AutoPlay) {
    // Cleared before the wait, because the wait handles events and a second activation during it
    // must not start the sound again.
    AutoPlay = false;
    Wait(2);
    // The window may have been closed during the wait.
    if (mediaPlayer->IsOpen()) mediaPlayer->Play();
    host_.pauseResumeBgm(mediaPlayer->Mode());
  } else if (mediaPlayer->IsOpen() &&
             (mediaPlayer->Mode() == MediaMode::Playing || mediaPlayer->Mode() == MediaMode::Paused)) {
    // Only a sound that plays or waits is stopped: a second stop of a
    // stopped sound would notify once more after the first notification
    // took the user's stop, and that one would start the sound again.
    StoppedByUser = true;
    // The stop is to be reported to playerNotify, which finds StoppedByUser set, rewinds the sound
    // and the bar, and tells the host.
    mediaPlayer->Notify = true;
    mediaPlayer->Stop();
  }
  AutoPlay = false;
}

void SoundPlayerWindow::changeEvent(QEvent* event) {
  KeyPreviewDialog::changeEvent(event);
  // This event comes when the window loses activation as well as when it gains it; only the gain
  // counts.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible()) FormActivate();
}

// Carries out a transport button; the left and right keys come here too. It then passes the new
// mode to the host and marks the state as the user's doing, so a stop reported later rewinds
// instead of replaying.
void SoundPlayerWindow::playerButtonClick(Button button) {
  if (!mediaPlayer->IsOpen()) return;
  const std::int64_t line = mtbPosition->singleStep();
  switch (button) {
    case Button::Play:
      mediaPlayer->Play();
      positionTimer.start();
      break;
    case Button::Pause:
      // Pause on a paused sound plays it on.
      if (mediaPlayer->Mode() == MediaMode::Paused)
        mediaPlayer->Play();
      else
        mediaPlayer->Pause();
      break;
    case Button::Stop:
      mediaPlayer->Stop();
      // No need to poll a stopped sound. Play, the skips, the space bar and a seek on the bar
      // start the timer again.
      positionTimer.stop();
      mediaPlayer->SetPosition(0);
      mtbPosition->setValue(0);
      break;
    case Button::Back:
    case Button::Step: {
      mediaPlayer->Pause();
      const std::int64_t at = mediaPlayer->Position() + (button == Button::Step ? line : -line);
      // Skips end at the edges of the sound. With a length of 30000 and a step of 3000, a skip
      // forward from 28500 would reach 31500 and is held at 30000; one back from 2000 goes to 0.
      mediaPlayer->SetPosition(qBound<std::int64_t>(0, at, mediaPlayer->Length()));
      // A skip goes on playing from the new place, even if the sound was paused or stopped before.
      mediaPlayer->Play();
      positionTimer.start();
      break;
    }
  }
  host_.pauseResumeBgm(mediaPlayer->Mode());
  StoppedByUser = true;
}

// Sorts a notification into three cases: the sound reached its end (rewind, and repeat if asked),
// it stopped earlier (rewind if the user wanted it, otherwise play on), or it is not stopped at
// all (ignored).
void SoundPlayerWindow::playerNotify() {
  if (!mediaPlayer->IsOpen()) return;
  const MediaMode mode = mediaPlayer->Mode();
  // A length of 0 never counts as the end; otherwise position 0 of such a sound would pass for it.
  const bool atEnd = mediaPlayer->Length() > 0 && mediaPlayer->Position() >= mediaPlayer->Length();
  if (mode == MediaMode::Stopped && atEnd) {
    // The sound played to its end.
    mtbPosition->setValue(mtbPosition->maximum());
    mediaPlayer->Stop();
    mediaPlayer->SetPosition(0);
    mtbPosition->setValue(0);
    // Set before the wait below, so that another stop notification arriving meanwhile rewinds and
    // does not start the sound a second time.
    StoppedByUser = true;
    // In the main mode, repeating is held back while the automatic progress runs, even with the
    // box checked.
    const bool heldBack = MainModeCall && host_.autoProgressRunning();
    if (cbRep->isChecked() && !heldBack) {
      Wait(10);
      // During the wait the user may have closed the window or started the sound by hand, so it is
      // started only if it is still open and stopped.
      if (mediaPlayer->IsOpen() && mediaPlayer->Mode() == MediaMode::Stopped) mediaPlayer->Play();
    }
  } else if (mode == MediaMode::Stopped) {
    if (StoppedByUser) {
      mediaPlayer->SetPosition(0);
      mtbPosition->setValue(0);
    } else {
      // Nobody asked for this stop: after the wait the sound is played on without a rewind.
      Wait(10);
      if (mediaPlayer->IsOpen()) mediaPlayer->Play();
    }
    // One wanted stop covers one notification. The next early stop counts as unwanted unless an
    // action sets the flag again.
    StoppedByUser = false;
  } else {
    return;
  }
  host_.pauseResumeBgm(mediaPlayer->Mode());
}

void SoundPlayerWindow::positionTimerTick() {
  // While the user holds the bar, the player's position must not pull the thumb away.
  if (mediaPlayer->IsOpen() && !Dragging) mtbPosition->setValue(static_cast<int>(mediaPlayer->Position()));
}

void SoundPlayerWindow::timeTextTimerTick() {
  // Reads the bar rather than the player, so the text agrees with the thumb, also while the
  // position timer is stopped.
  if (mediaPlayer->IsOpen()) lbTime->setText(SoundTimeText(mtbPosition->value(), mtbPosition->maximum()));
}

void SoundPlayerWindow::mtbPositionMouseDown() {
  Dragging = true;
  positionTimer.stop();
}

// Seeks to the place where the button was released and plays from there, even if the sound was
// stopped. Since the position is worked out from x, a plain click on the bar jumps straight to
// that spot.
void SoundPlayerWindow::mtbPositionMouseUp(int x) {
  // Cleared before the check below, so that a release without an open sound does not leave the bar
  // held.
  Dragging = false;
  if (!mediaPlayer->IsOpen()) return;
  const std::int64_t at = BarPositionAt(x, thumbLength_, mtbPosition->maximum(), mtbPosition->width());
  mtbPosition->setValue(static_cast<int>(at));
  mediaPlayer->SetPosition(at);
  positionTimer.start();
  mediaPlayer->Play();
  host_.pauseResumeBgm(mediaPlayer->Mode());
  StoppedByUser = true;
}

void SoundPlayerWindow::cbSlimClick() {
  ArrangeLayout();
  adjustSize();
}

void SoundPlayerWindow::udVolumeClick(int position) {
  // While MixerControlChange is copying the mixer's value into the box, nothing is written back,
  // which would set off another change report.
  if (MixerUpdating || !host_.mixer) return;
  try {
    host_.mixer->SetMasterVolume(position);
  } catch (const EMixerError&) {
    // A mixer that refuses leaves the PC's volume as it was.
  }
}

void SoundPlayerWindow::MixerControlChange() {
  if (!host_.mixer) return;
  MixerUpdating = true;
  try {
    udVolume->SetPosition(host_.mixer->GetMasterVolume());
  } catch (const EMixerError&) {
  }
  // Reached after an EMixerError too, since the catch above swallows it; a flag left set would
  // block the user's volume changes from then on.
  MixerUpdating = false;
  // SetPosition emits nothing when the value is unchanged, so the label is set here in any case.
  lbVolume->setText(QString::number(udVolume->Position()));
}

void SoundPlayerWindow::WatchMixer(bool on) {
  // The mixer has one change handler, the main window's: ours runs after it
  // while the player shows.
  if (!host_.mixer || on == watchingMixer_) return;
  // Together with the check above, this makes repeated calls harmless. Switching on twice would
  // save our own handler as the previous one, and switching off would then leave it in the mixer.
  watchingMixer_ = on;
  if (on) {
    previousMixerHandler_ = host_.mixer->OnControlChange;
    // The previous handler is copied into the lambda, so clearing previousMixerHandler_ later does
    // not affect a call that is still running.
    host_.mixer->OnControlChange = [this, previous = previousMixerHandler_](AudioMixer& m, MixerDevice* d,
                                                                            MixerItem* i, MixerControl* c) {
      if (previous) previous(m, d, i, c);
      if (c && c->Type == MixerControlType::ctVolume) MixerControlChange();
    };
  } else {
    host_.mixer->OnControlChange = previousMixerHandler_;
    previousMixerHandler_ = nullptr;
  }
}

void SoundPlayerWindow::bbToolClick() {
  // The T key comes here as well; with the button hidden because ToolAllowed is false, the key
  // does nothing either.
  if (!bbTool->isVisible()) return;
  ToolChooser->HandOver(mediaPlayer->FileName);
}

// Common end for the close button, the keys, the title bar and hiding. Closing also hides the
// window, so this is reached more than once; closing_ lets only the first call through until
// ShowAgain resets it.
void SoundPlayerWindow::EndOfViewer() {
  if (closing_) return;
  closing_ = true;
  // Kept for the next showing, where any value other than -999 skips the first placement.
  RememberedLeft = x();
  RememberedTop = y();
  if (MainModeCall) host_.focusAnswerBox();
  positionTimer.stop();
  timeTextTimer.stop();
  WatchMixer(false);
  if (mediaPlayer->IsOpen()) {
    // The sound stops with the window, and music it paused plays on.
    mediaPlayer->Notify = false;
    mediaPlayer->Stop();
    host_.pauseResumeBgm(MediaMode::Stopped);
    mediaPlayer->Close();
  }
}

void SoundPlayerWindow::CloseViewer() {
  // Runs before done() so that the position is stored and the sound stopped while the window still
  // shows; the hide that follows finds closing_ set.
  EndOfViewer();
  done(kModalCancel);
}

void SoundPlayerWindow::closeEvent(QCloseEvent* event) {
  EndOfViewer();
  KeyPreviewDialog::closeEvent(event);
}

void SoundPlayerWindow::hideEvent(QHideEvent* event) {
  EndOfViewer();
  KeyPreviewDialog::hideEvent(event);
}

bool SoundPlayerWindow::FormKey(QKeyEvent* event, QObject* /*target*/) {
  // Joins the modifiers held right now with those in the event, so that Alt+Ctrl is recognised
  // whichever of the two is pressed first.
  const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers() | event->modifiers();
  switch (event->key()) {
    case Qt::Key_Space:
      if (mediaPlayer->IsOpen()) {
        // The Stop button halts this timer, so the bar would stand still if the space bar started
        // the sound again without it.
        positionTimer.start();
        if (mediaPlayer->Mode() == MediaMode::Playing)
          mediaPlayer->Pause();
        else
          mediaPlayer->Play();
        host_.pauseResumeBgm(mediaPlayer->Mode());
      }
      return true;
    // Alone, Alt stops the sound; with Ctrl held in the main mode, it moves the focus to the
    // answer box and leaves the sound as it is.
    case Qt::Key_Alt:
      if (MainModeCall && (held & Qt::ControlModifier)) {
        host_.focusAnswerBox();
      } else if (mediaPlayer->IsOpen() &&
                 (mediaPlayer->Mode() == MediaMode::Playing || mediaPlayer->Mode() == MediaMode::Paused)) {
        // As on activation: a stopped sound is not stopped again.
        StoppedByUser = true;
        mediaPlayer->Notify = true;
        mediaPlayer->Stop();
      }
      return true;
    // Alone, Ctrl closes the viewer; with Alt held in the main mode, it only moves the focus to
    // the answer box.
    case Qt::Key_Control:
      if (MainModeCall && (held & Qt::AltModifier))
        host_.focusAnswerBox();
      else
        CloseViewer();
      return true;
    case Qt::Key_Escape:
      CloseViewer();
      return true;
    case Qt::Key_R:
      cbRep->setChecked(!cbRep->isChecked());
      return true;
    case Qt::Key_S:
      cbSlim->setChecked(!cbSlim->isChecked());
      return true;
    case Qt::Key_T:
      bbToolClick();
      return false;
    case Qt::Key_Left:
      playerButtonClick(Button::Back);
      return true;
    case Qt::Key_Right:
      playerButtonClick(Button::Step);
      return true;
    case Qt::Key_Up:
      // Passed as a user change, so it takes the same way to the mixer as a click on the box; the
      // range is kept by SetPosition.
      udVolume->SetPosition(udVolume->Position() + 1, true);
      return true;
    case Qt::Key_Down:
      udVolume->SetPosition(udVolume->Position() - 1, true);
      return true;
    default:
      return false;
  }
}

// Only listens to the bar's mouse events and then hands them on to the base class, which decides
// whether the bar gets them. The x of the release is in the bar's own coordinates, as
// BarPositionAt needs it.
bool SoundPlayerWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mtbPosition) {
    if (event->type() == QEvent::MouseButtonPress) {
      mtbPositionMouseDown();
    } else if (event->type() == QEvent::MouseButtonRelease) {
      mtbPositionMouseUp(static_cast<QMouseEvent*>(event)->position().toPoint().x());
    }
  }
  return KeyPreviewDialog::eventFilter(watched, event);
}

}  // namespace pm
