/*
 * Runs the sound, background music and mouse handling around a displayed question. Three media
 * players report through their notify handlers, which decide whether to repeat, close or go on to
 * the next file; while the question sound or the best sound plays, the background music is paused,
 * and PauseResumeBgm brings it back. Mouse events reach the click handlers through an event
 * filter, and a press is matched in turn against the answer frames, link words, pictures and
 * scroll corners that QuestionDisplay and its typesetter have laid out. Windows, waiting and other
 * outside services come from the host, with a built-in fallback for some of them.
 */
#include "app/QuestionMedia.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSlider>
#include <QToolButton>
#include <QUrl>

#include "app/MainScreen.h"
#include "app/QuestionDisplay.h"
#include "foundation/platform/Messages.h"
#include "markup/ResolvePath.h"
#include "markup/calc/StripFunctionMarks.h"
#include "markup/typeset/AnswerText.h"
#include "settings/DataPaths.h"
#include "settings/SettingsValues.h"
#include "testrun/RunState.h"

namespace pm {

// ---------------------------------------------------------------------------
// Small routines.

std::string StripPlayMark(const std::string& entry) {
  // The mark counts only at the very start; an entry without it comes back unchanged, so stripping
  // twice does no harm.
  static const std::string mark = "★ ";
  return entry.rfind(mark, 0) == 0 ? entry.substr(mark.size()) : entry;
}

// Quotes are doubled only when a comma forces quoting: a,"b" becomes "a,""b""", while "b" without
// a comma stays as it is.
std::string QuoteIfComma(const std::string& text) {
  if (text.find(',') == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// Takes at most one quote from each end, independently of the other. The second emptiness test
// matters for a text of one single quote, which is already empty after the first step. Doubled
// quotes inside stay doubled.
std::string StripQuotes(const std::string& text) {
  std::string s = text;
  if (!s.empty() && s.front() == '"') s.erase(0, 1);
  if (!s.empty() && s.back() == '"') s.pop_back();
  return s;
}

// Returns the index of the answer frame under the point, or -1. The first frameCount entries are
// frames with a left and a right piece; the entries after them are middle segments that carry
// their frame's index in RightStartX. With frameCount 2, a hit on entry 2 whose RightStartX is 1
// returns 1. A negative left edge makes a piece unhittable, and the borders belong to the piece.
int FrameAtPoint(const std::vector<AnswerFrame>& frames, int frameCount, QPoint p) {
  auto inside = [&](int left, int top, int right, int bottom) {
    return left >= 0 && p.x() >= left && p.x() <= right && p.y() >= top && p.y() <= bottom;
  };
  for (int i = 0; i < static_cast<int>(frames.size()); ++i) {
    const AnswerFrame& f = frames[i];
    if (i < frameCount) {
      if (inside(f.LeftX, f.LeftTop, f.LeftEndX, f.LeftBottom) ||
          inside(f.RightStartX, f.RightTop, f.RightX, f.RightBottom))
        return i;
    } else if (inside(f.LeftX, f.LeftTop, f.LeftEndX, f.LeftBottom)) {
      return f.RightStartX;  // a middle segment names its frame
    }
  }
  return -1;
}

namespace {

// The sound button's pictures, drawn here: a speaker with a play triangle
// (idle), with sound waves (playing), and with two pause bars (paused).
QIcon SoundButtonIcon(SoundButtonPicture picture) {
  QImage image(22, 18, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x30, 0x30, 0x60), 1.2));
  p.setBrush(QColor(0x50, 0x70, 0xC0));
  QPainterPath speaker;
  speaker.moveTo(2, 6);
  speaker.lineTo(5, 6);
  speaker.lineTo(10, 2);
  speaker.lineTo(10, 16);
  speaker.lineTo(5, 12);
  speaker.lineTo(2, 12);
  speaker.closeSubpath();
  p.drawPath(speaker);
  switch (picture) {
    case SoundButtonPicture::Idle: {
      p.setBrush(QColor(0x20, 0xA0, 0x40));
      p.setPen(Qt::NoPen);
      const QPointF tri[3] = {{13, 4}, {21, 9}, {13, 14}};
      p.drawPolygon(tri, 3);
      break;
    }
    case SoundButtonPicture::Playing:
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(QColor(0xE0, 0x60, 0x20), 1.6));
      // Qt counts arc angles in sixteenths of a degree from three o'clock, so this runs from -60
      // to +60 degrees and bulges to the right, away from the speaker.
      p.drawArc(QRectF(8, 5, 6, 8), -60 * 16, 120 * 16);
      p.drawArc(QRectF(8, 2, 11, 14), -60 * 16, 120 * 16);
      p.drawArc(QRectF(8, -1, 15, 20), -55 * 16, 110 * 16);
      break;
    case SoundButtonPicture::Paused:
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0xD0, 0x40, 0x40));
      p.drawRect(QRectF(13, 4, 3, 10));
      p.drawRect(QRectF(18, 4, 3, 10));
      break;
  }
  p.end();
  return QIcon(QPixmap::fromImage(image));
}

// The loop bound is inclusive, so n = 10 makes eleven rounds of 100 ms, about 1.1 seconds. Events
// keep running meanwhile: the user may change the question or close a player, so callers must look
// at the state again afterwards.
void DefaultWaitTenths(int n) {
  for (int i = 0; i <= n; ++i) {
    QEventLoop loop;
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    loop.exec();
    QCoreApplication::processEvents();
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// The stand-in picture viewer: the picture in a plain window of its own.

MediaWindows::MediaWindows() = default;
MediaWindows::~MediaWindows() = default;

void MediaWindows::ShowPictureViewer(const PictureViewerRequest& request) {
  QImage picture(QString::fromStdString(request.PictureFile));
  // A file that cannot be read as a picture leaves the viewer as it was, open or closed.
  if (picture.isNull()) return;
  if (!viewer_) {
    viewer_ = std::make_unique<QLabel>();
    viewer_->setObjectName(QStringLiteral("FormRefPic"));
    viewer_->setAlignment(Qt::AlignCenter);
    viewer_->setStyleSheet(QStringLiteral("background: #202020;"));
  }
  viewer_->setWindowTitle(QFileInfo(QString::fromStdString(request.PictureFile)).fileName());
  // Changing a window flag makes Qt hide the window, so the show() at the end is needed even when
  // the viewer was already open.
  viewer_->setWindowFlag(Qt::WindowStaysOnTopHint, request.MainModeCall);
  QSize room(800, 600);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) room = screen->availableSize() * 0.8;
  const QPixmap pixmap = QPixmap::fromImage(picture);
  // Pictures are only ever reduced, never enlarged. With room for 1536 x 824, a 3000 x 1000
  // picture becomes 1536 x 512.
  viewer_->setPixmap(picture.width() > room.width() || picture.height() > room.height()
                         ? pixmap.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                         : pixmap);
  viewer_->adjustSize();
  viewer_->show();
  viewer_->raise();
}

bool MediaWindows::PictureViewerVisible() { return viewer_ && viewer_->isVisible(); }

void MediaWindows::ClosePictureViewer() {
  // The window is hidden and kept, so the next picture reuses it.
  if (viewer_) viewer_->hide();
}

// ---------------------------------------------------------------------------

QuestionMedia::QuestionMedia(MainScreen& screen, QuestionMediaHost host)
    : screen_(screen), host_(std::move(host)) {
  // Windows() dereferences this pointer without a test, so it must be set before anything else can
  // call it.
  if (!host_.windows) host_.windows = std::make_shared<MediaWindows>();
  mpSnd = CreateMediaPlayer();
  mpBGM = CreateMediaPlayer();
  mpBestBM = CreateMediaPlayer();
  mpSnd->OnNotify = [this](MediaPlayer&, MediaNotifyValue) { mpSndNotify(); };
  mpBGM->OnNotify = [this](MediaPlayer&, MediaNotifyValue) { mpBGMNotify(); };
  mpBestBM->OnNotify = [this](MediaPlayer&, MediaNotifyValue) { mpBestBMNotify(); };

  SetSoundPicture(SoundButtonPicture::Idle);
  QObject::connect(screen_.bbSnd, &QToolButton::clicked, this, [this] { bbSndClick(); });
  // The filter is needed for presses and releases, which the clicked signal does not tell apart;
  // eventFilter sorts them by the watched widget.
  screen_.bbSnd->installEventFilter(this);
  screen_.questionView->installEventFilter(this);
  screen_.autoProgressRestartMark->installEventFilter(this);
  QObject::connect(screen_.cbPicLock, &QCheckBox::clicked, this, [this] { cbPicLockClick(); });
  scrollRepeat_.setSingleShot(false);
  QObject::connect(&scrollRepeat_, &QTimer::timeout, this, [this] {
    // The timer starts with a 400 ms delay; from the first timeout on it repeats every 50 ms.
    // ScrollRepeat sets the long delay anew for the next press.
    scrollRepeat_.setInterval(50);
    screen_.Display().ScrollQuestion(scrollStep_);
  });
}

QuestionMedia::~QuestionMedia() {
  for (auto* player : {mpSnd.get(), mpBGM.get(), mpBestBM.get()}) {
    // The handler goes first, so that closing the player cannot call back into an object being
    // destroyed.
    player->OnNotify = nullptr;
    if (player->IsOpen()) player->Close();
  }
  // The built-in tune was copied for the player; an override is never deleted.
  if (!BestSoundPath.empty() &&
      BestSoundPath !=
          OverridePath(QFileInfo(QString::fromStdString(BestSoundPath)).fileName().toStdString()))
    QFile::remove(QString::fromStdString(BestSoundPath));
}

MediaWindows& QuestionMedia::Windows() { return *host_.windows; }

void QuestionMedia::SetSoundPicture(SoundButtonPicture picture) {
  soundPicture_ = picture;
  screen_.bbSnd->setIcon(SoundButtonIcon(picture));
  screen_.bbSnd->setProperty("soundPicture", static_cast<int>(picture));
}

bool QuestionMedia::AutoProgressRunning() const {
  return screen_.Host().mode && screen_.Host().mode->autoProgressRunning;
}

void QuestionMedia::SetAutoProgress(bool on) {
  // The host's callback takes precedence and the flag is then not written here; without a callback
  // the flag is set directly, and without a mode state nothing happens.
  if (host_.setAutoProgress)
    host_.setAutoProgress(on);
  else if (screen_.Host().mode)
    screen_.Host().mode->autoProgressRunning = on;
}

void QuestionMedia::WaitTenths(int n) {
  if (host_.waitTenths)
    host_.waitTenths(n);
  else
    DefaultWaitTenths(n);
}

// ---------------------------------------------------------------------------
// The question sound.

void QuestionMedia::OpenMedia(int kind, const std::string& path) {
  const QuestionDisplay& d = screen_.Display();
  // Kinds 0 and 2 are pictures and end here. Kind 1 is offered to the sound viewer first; if that
  // declines, or for other kinds, the sound plays in the main window.
  if (kind == 0 || kind == 2) {
    // The conditional yields a temporary copy in either case; binding it to a const reference
    // keeps it alive to the end of the block.
    const std::string& materials =
        screen_.Host().paths ? screen_.Host().paths->MaterialsFolderSlash : std::string();
    const std::string file = ResolvePath(materials + "画像/", path);
    if (!path.empty()) ShowPictureViewer(file, QRect(-1, -1, -1, -1), false, true, QPoint(-1, -1));
    return;
  }
  if (kind == 1) {
    SoundViewerRequest request;
    request.FileName = path;
    request.Repeat = d.SoundRepeat == 1;
    request.AutoPlay = d.SoundStarted;
    if (Windows().ShowSoundViewer(request)) return;
  }
  // In the main window: the BGM pauses, the sound opens and plays.
  if (Windows().SoundViewerVisible()) Windows().CloseSoundViewer();
  if (path.empty()) return;
  // Only music that is playing is paused here; mpSndNotify and StopQuestionSound let it go on once
  // the question sound is over.
  if (mpBGM->IsOpen() && mpBGM->Mode() == MediaMode::Playing) mpBGM->Pause();
  mpSnd->FileName = path;
  if (!mpSnd->Open()) {
    SetSoundPicture(SoundButtonPicture::Idle);
    return;
  }
  mpSnd->Play();
  SetSoundPicture(SoundButtonPicture::Playing);
}

void QuestionMedia::bbSndClick() {
  // The button goes through three states: a playing sound is paused, a paused one goes on from
  // where it stood, and otherwise the question's file is opened first. Pausing here does not bring
  // the music back.
  if (mpSnd->IsOpen() && mpSnd->Mode() == MediaMode::Playing) {
    mpSnd->Pause();
    SetSoundPicture(SoundButtonPicture::Paused);
    return;
  }
  // A paused player skips the opening, since opening the file again would lose its place.
  if (!(mpSnd->IsOpen() && mpSnd->Mode() == MediaMode::Paused)) {
    const std::string& path = screen_.Display().QuestionSoundPath;
    if (path.empty()) return;
    if (mpBGM->IsOpen() && mpBGM->Mode() == MediaMode::Playing) mpBGM->Pause();
    mpSnd->FileName = path;
    mpSnd->Wait = true;
    if (!mpSnd->Open()) return;
  }
  mpSnd->Play();
  SetSoundPicture(SoundButtonPicture::Playing);
}

void QuestionMedia::bbSndMouseUp() { screen_.memoAns->setFocus(); }

void QuestionMedia::mpSndNotify() {
  // Two reports count as the end of the sound: the player has stopped, or it still says it plays
  // but its position has reached the length. With SoundRepeat 1 the sound is played again after a
  // rest, except during automatic progress, which must not be held up by it.
  const int repeat = screen_.Display().SoundRepeat;
  if (mpSnd->Mode() == MediaMode::Stopped) {
    if (repeat == 1) {
      mpSnd->Rewind();
      SetSoundPicture(SoundButtonPicture::Idle);
      // The sound comes back after a short rest; another question closes the
      // player meanwhile, and then nothing plays.
      if (!AutoProgressRunning()) {
        WaitTenths(10);
        if (mpSnd->IsOpen() && mpSnd->Mode() == MediaMode::Stopped) {
          mpSnd->Play();
          PauseResumeBgm(mpSnd->Mode());
          SetSoundPicture(SoundButtonPicture::Playing);
        }
      }
    } else {
      // The mode is passed as a constant because the player is about to be closed.
      PauseResumeBgm(MediaMode::Stopped);
      mpSnd->Close();
      SetSoundPicture(SoundButtonPicture::Idle);
    }
  } else if (mpSnd->Mode() == MediaMode::Playing && mpSnd->Position() >= mpSnd->Length()) {
    mpSnd->Rewind();
    SetSoundPicture(SoundButtonPicture::Idle);
    mpSnd->Stop();
    if (repeat == 1 && !AutoProgressRunning()) {
      WaitTenths(10);
      // The wait lets events through, so the player may have been closed in the meantime and must
      // be tested again.
      if (mpSnd->IsOpen()) {
        mpSnd->Play();
        SetSoundPicture(SoundButtonPicture::Playing);
      }
    }
    // Judged by the mode the sound has now: if it was restarted the music stays paused, if it
    // rests the music goes on.
    PauseResumeBgm(mpSnd->Mode());
  }
}

void QuestionMedia::StopQuestionSound() {
  // The music is resumed only if a question sound was really open; the button picture and the
  // viewers are reset in either case.
  if (mpSnd->IsOpen()) {
    mpSnd->Stop();
    mpSnd->Close();
    PauseResumeBgm(MediaMode::Stopped);
  }
  SetSoundPicture(SoundButtonPicture::Idle);
  if (Windows().SoundViewerVisible()) Windows().CloseSoundViewer();
  if (Windows().PictureViewerVisible()) Windows().ClosePictureViewer();
}

void QuestionMedia::PauseResumeBgm(MediaMode mode) {
  // Acts only on two pairs: playing music pauses when the other sound plays, and paused music
  // resumes when the other sound is stopped or paused. Other combinations change nothing, so
  // repeated calls do not toggle it. The reason for the pause is not recorded, so any paused music
  // resumes.
  if (!mpBGM->IsOpen()) return;
  if (mpBGM->Mode() == MediaMode::Playing && mode == MediaMode::Playing) {
    mpBGM->Wait = true;
    mpBGM->Pause();
  } else if (mpBGM->Mode() == MediaMode::Paused &&
             (mode == MediaMode::Stopped || mode == MediaMode::Paused)) {
    mpBGM->Play();
  }
}

// ---------------------------------------------------------------------------
// BGM.

bool QuestionMedia::ShowBgmNotFound(bool quiet) {
  // The result tells whether no file is set at all, not whether the file exists: a set name gives
  // false, with a warning unless quiet, and an empty name warns even when quiet and gives true.
  // mpBGMNotify therefore opens the file on false.
  if (!BgmFile.empty()) {
    if (!quiet) {
      const std::string name = QFileInfo(QString::fromStdString(BgmFile)).fileName().toStdString();
      ShowMessage(
          MsgKind::Warning,
          name + "\r\nBGMファイルが見つかりません。\r\n指定したファイル名が正しいかどうか確認して下さい。",
          MsgButtons::Ok, Beep::Information);
    }
    return false;
  }
  ShowMessage(MsgKind::Warning,
              "BGMファイルが見つかりません。\r\n\r\n［BGM］を右クリック（または<Shift>+<F2>）して，\r\n"
              "BGMファイルを指定して下さい。",
              MsgButtons::Ok, Beep::Information);
  return true;
}

void QuestionMedia::OpenBgmWithBar(const std::string& file, bool chooser) {
  mpBGM->FileName = file;
  mpBGM->Wait = true;
  // The bar is set up even when opening fails; only playing and marking the entry depend on
  // success.
  const bool opened = mpBGM->Open();
  const int length = static_cast<int>(mpBGM->Length());
  if (chooser) {
    if (BgmChooserState* c = Windows().Chooser()) {
      c->barMax = length;
      c->barLine = length / 10;
      c->barPos = 0;
    }
  } else {
    QSignalBlocker block(screen_.mtbBGMPos);  // a position set by the program never seeks
    screen_.mtbBGMPos->setMaximum(length);
    // One step is a tenth of the length; the lower limit of 1 keeps the bar movable when the
    // length is below 10.
    screen_.mtbBGMPos->setSingleStep(std::max(1, length / 10));
    screen_.mtbBGMPos->setPageStep(std::max(1, length / 10));
    screen_.mtbBGMPos->setValue(0);
  }
  if (!opened) return;
  mpBGM->Play();
  if (chooser) Windows().MarkPlayingBgmFile(file, true);
}

void QuestionMedia::mpBGMNotify() {
  if (!mpBGM->IsOpen() || BgmFile.empty()) return;
  // Mode 0 or less lets the current file run out and closes it. At the end of a file, 1 and 4
  // close it and fall back to mode 0, 2 and 5 play it again, and 3 and 6 move on to the next file.
  if (BgmRunMode <= 0) {
    if (mpBGM->Mode() == MediaMode::Stopped) mpBGM->Close();
    return;
  }
  // Reports that come before the end of the file are ignored, as the steps below would cut the
  // music short.
  if (mpBGM->Position() < mpBGM->Length()) return;
  switch (BgmRunMode) {
    case 1:
    case 4:
      BgmRunMode = 0;
      mpBGM->Close();
      return;
    case 2:
    case 5:
      mpBGM->Play();
      return;
    case 3:
    case 6:
      break;
    default:
      return;
  }
  BgmChooserState* chooser = Windows().Chooser();
  if (chooser && chooser->visible) {
    mpBGM->Close();
    const int count = static_cast<int>(chooser->entries.size());
    if (count == 0) return;
    // The play mark is taken off the old entry before the index moves, or two entries would carry
    // it.
    if (chooser->itemIndex >= 0 && chooser->itemIndex < count)
      chooser->entries[chooser->itemIndex] = StripPlayMark(chooser->entries[chooser->itemIndex]);
    // The shuffled order is used only if it fits the list, since its values serve as indexes into
    // the entries. The tag is the place in the order: with order 2, 0, 1 and tag 2, the tag wraps
    // to 0 and entry 2 plays.
    if (chooser->random && static_cast<int>(BgmOrder.BgmOrder.size()) == count) {
      chooser->tag = (chooser->tag + 1) % count;
      chooser->itemIndex = BgmOrder.BgmOrder[chooser->tag];
    } else {
      // The last entry is followed by the first, and an index of -1 (nothing chosen) leads to
      // entry 0.
      chooser->itemIndex = (chooser->itemIndex + 1) % count;
    }
    chooser->playingIndex = chooser->itemIndex;
    std::string folder = chooser->folder;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    OpenBgmWithBar(folder + StripPlayMark(chooser->entries[chooser->itemIndex]), true);
    return;
  }
  mpBGM->Close();
  // With no visible chooser the next file comes from the host's folder and extensions. The result
  // replaces BgmFile, and an empty one ends in the warning instead of an attempt to open it.
  BgmFile =
      PlayNextBgm(BgmOrder, host_.bgmFolder ? host_.bgmFolder() : std::string(),
                  host_.soundExtensions ? host_.soundExtensions() : std::string("mp3,wav"), mpBGM.get());
  if (!ShowBgmNotFound(true)) OpenBgmWithBar(BgmFile, false);
}

void QuestionMedia::SaveBgmState() {
  // With the player closed, the values remembered earlier stay in force.
  if (!mpBGM->IsOpen()) return;
  RememberedBgmFile = mpBGM->FileName;
  RememberedBgmPosition = mpBGM->Position();
  RememberedBgmMode = mpBGM->Mode();
}

void QuestionMedia::RestoreBgmState() {
  BgmChooserState* chooser = Windows().Chooser();
  // Nothing is restored unless the chooser asks for it, and the current music is then left alone.
  if (!chooser || !chooser->restoreRemembered) return;
  if (mpBGM->IsOpen()) {
    mpBGM->Close();
    mpBGM->FileName.clear();
  }
  mpBGM->FileName = RememberedBgmFile;
  if (!mpBGM->Open()) return;
  // The position can be set only on an opened file, and before Play, so that the music does not
  // start audibly from the beginning. Music that was not playing is opened and positioned but
  // stays silent.
  mpBGM->SetPosition(RememberedBgmPosition);
  if (RememberedBgmMode == MediaMode::Playing) mpBGM->Play();
}

void QuestionMedia::mpBestBMNotify() {
  // Stopping first means the mode passed on is no longer Playing, which lets the paused music
  // resume.
  if (mpBestBM->Mode() == MediaMode::Playing) mpBestBM->Stop();
  PauseResumeBgm(mpBestBM->Mode());
}

void QuestionMedia::PlayBestSound(const std::string& fileName) {
  const std::string path = PlaySoundOrResource(fileName, "TempBest.wav", mpBestBM.get());
  if (path.empty()) return;
  // Kept for the destructor, which deletes the file unless it is an override. If nothing could be
  // played, the earlier path stays.
  BestSoundPath = path;
  PauseResumeBgm(mpBestBM->Mode());
}

// ---------------------------------------------------------------------------
// The question view.

void QuestionMedia::Image1MouseDown(Qt::MouseButton /*button*/, QPoint point) {
  QuestionDisplay& d = screen_.Display();
  const ScreenModeState* mode = screen_.Host().mode;
  // During automatic progress a press merely shows the pause mark; the release is what halts the
  // progress.
  if (AutoProgressRunning()) {
    screen_.autoProgressPauseMark->show();
    return;
  }
  const bool check = mode && mode->checkMode, practice = mode && mode->practiceMode;
  if (!check && !practice && !(mode && mode->testClockRunning)) return;
  // Frames and pictures are placed on the laid-out bitmap, which may be taller than the view.
  // Scrolled down by 40, a click at y 100 means y 140 there.
  const QPoint p(point.x(), point.y() + d.QuestionScrollTop);
  const SettingsValues* s = screen_.Host().settings;
  QuestionTypesetter& t = d.typesetter;

  if (practice) {
    if (s && s->AnswerBoxColour.isValid()) {
      QPalette palette = screen_.memoAns->palette();
      palette.setColor(QPalette::Base, s->AnswerBoxColour);
      screen_.memoAns->setPalette(palette);
    }
    // In practice a click on a frame puts its answer into the answer box. A click outside the
    // frames goes on to the tests below.
    const int frame = FrameAtPoint(t.AnswerFrames, t.AnswerFrameCount, p);
    std::vector<std::string>* answers = host_.answerList ? host_.answerList() : nullptr;
    if (frame >= 0 && answers && frame < static_cast<int>(answers->size())) {
      screen_.memoAns->setPlainText(
          QString::fromStdString(MakePlainAnswer((*answers)[frame], false, true, false)));
      // Marks the text as not typed by the user, so that a later click on an empty spot may clear
      // it.
      screen_.memoAns->document()->setModified(false);
      if (TestRunState* run = screen_.Host().run)
        if (run->RunIndex >= 0 && run->RunIndex < static_cast<int>(run->QuestionStates.size()))
          run->QuestionStates[run->RunIndex] |= 0x0B;
      return;
    }
  }
  if (s && s->WebLinkedDisplay) {
    const int link = FrameAtPoint(t.WebLinkSpans, t.WebLinkCount, p);
    if (link >= 0 && link < static_cast<int>(d.WebLinkWords.size())) {
      // The function marks must go before the word is percent-encoded, or they would become part
      // of the address.
      const std::string word = StripFunctionMarks(d.WebLinkWords[link], false);
      const std::string address =
          s->WebLinkedWords + QUrl::toPercentEncoding(QString::fromStdString(word)).toStdString();
      const QUrl url(QString::fromStdString(address));
      // Only http and https addresses go on to the host; an empty setting or another scheme ends
      // in the warning.
      if (s->WebLinkedWords.empty() || !url.isValid() ||
          (url.scheme() != QStringLiteral("http") && url.scheme() != QStringLiteral("https"))) {
        ShowMessage(MsgKind::Warning, "ウェブブラウザを起動できません。", MsgButtons::Ok, Beep::Information);
        return;
      }
      WebPageRequest request;
      request.address = address;
      request.title = "ウェブ連動語句の表示";
      if (host_.openWebPage) host_.openWebPage(request);
      return;
    }
  }
  const std::string materials =
      screen_.Host().paths ? screen_.Host().paths->MaterialsFolderSlash : std::string();
  for (int i = 0; i < 2; ++i) {
    if (!d.PictureNames[i].empty() && d.PictureRects[i].contains(p)) {
      ShowPictureViewer(ResolvePath(materials + "画像/", d.PictureNames[i]), d.PictureRects[i], false, true,
                        p);
      return;
    }
  }
  for (const PictureChar& pic : t.PictureChars) {
    if (!pic.name.empty() && pic.area.contains(p)) {
      ShowPictureViewer(ResolvePath(materials + "画像/", pic.name), QRect(-1, -1, -1, -1), false, true,
                        QPoint(-1, -1));
      return;
    }
  }
  const int w = screen_.questionView->width(), h = screen_.questionView->height();
  // The scroll corners, 15 pixels square at the right edge, are tested with the view's own
  // coordinates, because they stay in place while the text scrolls. They come after the pictures,
  // so a picture lying under a corner wins.
  if (point.x() >= w - 15 && point.y() < 15) {
    ScrollRepeat(-20);
    return;
  }
  if (point.x() >= w - 15 && point.y() >= h - 15) {
    ScrollRepeat(20);
    return;
  }
  // Clears an answer that was put there by a click, but never text the user has typed.
  if (!screen_.memoAns->document()->isModified() && !screen_.memoAns->toPlainText().isEmpty())
    screen_.memoAns->clear();
}

void QuestionMedia::ScrollRepeat(int step) {
  scrollStep_ = step;
  // The press itself does not scroll; a short click gets its single step from Image1MouseUp.
  scrollRepeat_.start(400);
}

void QuestionMedia::Image1MouseUp(Qt::MouseButton /*button*/, QPoint point) {
  if (AutoProgressRunning()) {
    // Releasing the button halts the progress and swaps the pause mark for the restart mark, whose
    // press starts it again.
    SetAutoProgress(false);
    screen_.autoProgressPauseMark->hide();
    screen_.autoProgressRestartMark->show();
    return;
  }
  // Must be read before stop(), which would make it false. It tells whether the press began in a
  // scroll corner.
  const bool repeating = scrollRepeat_.isActive();
  scrollRepeat_.stop();
  if (!repeating) return;
  const int w = screen_.questionView->width(), h = screen_.questionView->height();
  // The release adds one step only if the pointer is still in a corner; moved away, it just ends
  // the repeating.
  if (point.x() >= w - 15 && point.y() < 15)
    screen_.Display().ScrollQuestion(-20);
  else if (point.x() >= w - 15 && point.y() >= h - 15)
    screen_.Display().ScrollQuestion(20);
}

void QuestionMedia::AutoProgressRestartPressed() {
  SetAutoProgress(true);
  screen_.autoProgressRestartMark->hide();
}

void QuestionMedia::ShowPictureViewer(const std::string& path, QRect rect, bool preview, bool captionSize,
                                      QPoint click) {
  PictureViewerRequest request;
  request.ToolChooser = Windows().OutsideTools();
  request.ToolAllowed = false;
  request.CaptionSize = captionSize;
  // A preview gets page buttons and the file name in the caption; a call from the main mode gets
  // neither, but its window stays on top in the built-in viewer.
  request.PageButtons = request.CaptionFileName = preview;
  request.MainModeCall = !preview;
  request.PictureFile = path;
  request.FocusPoint = click;
  request.FocusRect = rect;
  Windows().ShowPictureViewer(request);
}

void QuestionMedia::cbPicLockClick() {
  if (host_.showQuestionAgain) host_.showQuestionAgain();
}

bool QuestionMedia::eventFilter(QObject* watched, QEvent* event) {
  const auto type = event->type();
  // Lets through only the two types that are sure to be QMouseEvent objects, which the cast below
  // relies on.
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease) return false;
  auto* mouse = static_cast<QMouseEvent*>(event);
  const QPoint at = mouse->position().toPoint();
  if (watched == screen_.questionView) {
    if (type == QEvent::MouseButtonPress)
      Image1MouseDown(mouse->button(), at);
    else
      Image1MouseUp(mouse->button(), at);
  } else if (watched == screen_.autoProgressRestartMark && type == QEvent::MouseButtonPress) {
    AutoProgressRestartPressed();
  } else if (watched == screen_.bbSnd && type == QEvent::MouseButtonRelease) {
    // Delayed until the event loop runs again, so that the button handles its own release first
    // and the focus moves afterwards.
    QTimer::singleShot(0, this, [this] { bbSndMouseUp(); });
  }
  // The event is never swallowed; the watched widget still gets it, and the sound button needs
  // that for its clicked signal.
  return false;
}

}  // namespace pm
