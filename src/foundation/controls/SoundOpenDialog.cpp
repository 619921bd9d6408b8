/*
 * Adds file type handling, an extra strip and sound preview to the file dialog. AfterShow builds
 * the strip and then the player and its controls inside it; BeforeClose takes them down in
 * reverse, so the player and control pointers are valid only between the two. Selecting a file
 * opens it in the player, and the button, the bar and the player's notifications then drive
 * playback. One timer copies the player's position to the bar and the other writes the time label
 * from the bar, so the bar is the common source for what is shown.
 */
#include "foundation/controls/SoundOpenDialog.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionSlider>

#include "foundation/controls/SmallControls.h"
#include "foundation/sound/MediaPlayer.h"

namespace pm {

// Patterns follow the odd-numbered bars, so entry n starts after bar 2n - 1. In
// "Wave|*.wav;*.snd|MIDI|*.mid", entry 1 yields ".wav" and entry 2 skips three bars and yields
// ".mid".
std::string FilterEntryExtension(const std::string& filter, int n) {
  if (n < 1) return {};
  std::size_t at = 0;
  for (int bars = 0; bars < 2 * n - 1; ++bars) {
    at = filter.find('|', at);
    if (at == std::string::npos) return {};
    ++at;
  }
  std::string entry = filter.substr(
      at, filter.find('|', at) == std::string::npos ? std::string::npos : filter.find('|', at) - at);
  entry = entry.substr(0, entry.find(';'));
  const auto dot = entry.find('.');
  return dot == std::string::npos ? std::string() : entry.substr(dot);
}

// ---------------------------------------------------------------------------

OpenExtChangeDialog::OpenExtChangeDialog(QWidget* parent) : FileDialog(parent, QFileDialog::AcceptOpen) {
  // The index is 1-based. A filter text that is not in the list gives -1 + 1 = 0, for which
  // FilterEntryExtension returns an empty string, and TypeChanged then does nothing.
  connect(this, &QFileDialog::filterSelected, this,
          [this](const QString& f) { TypeChanged(static_cast<int>(nameFilters().indexOf(f)) + 1); });
}

bool OpenExtChangeDialog::Execute() {
  const std::string ext = FilterEntryExtension(Filter, FilterIndex);
  // The extension comes with its dot, while DefaultExt is kept without one.
  if (AutoExtChange && !ext.empty()) DefaultExt = ext.substr(1);
  return FileDialog::Execute();
}

void OpenExtChangeDialog::TypeChanged(int index) {
  const std::string ext = FilterEntryExtension(Filter, index);
  if (!AutoExtChange || ext.empty()) return;
  if (QLineEdit* box = FileNameBox()) {
    const QString text = box->text();
    const QString wanted = QString::fromStdString(ext);
    if (text.isEmpty()) {
      box->setText(QStringLiteral("*") + wanted);
    } else {
      // Only the part after the last dot is replaced: with ".wav" chosen, "a.b.mid" becomes
      // "a.b.wav" and "song" becomes "song.wav".
      const int dot = static_cast<int>(text.lastIndexOf(QLatin1Char('.')));
      box->setText((dot < 0 ? text : text.left(dot)) + wanted);
    }
  }
  DefaultExt = ext.substr(1);
  setDefaultSuffix(QString::fromStdString(DefaultExt));
}

// ---------------------------------------------------------------------------

EnhancedOpenDialog::EnhancedOpenDialog(QWidget* parent) : OpenExtChangeDialog(parent) {}

void EnhancedOpenDialog::AfterShow() {
  // The panel is built once per showing; BeforeClose sets the pointer back to null so that the
  // next showing builds a new one.
  if (panel_) return;
  // The template's child is 200 × 100 (or 200 × 40) dialog units with the
  // 20-unit placeholder of the dialog's own part at its top; the panel
  // starts 10 pixels above the placeholder's bottom.
  const int childHeight = DialogUnitsToPixelsY(ShortTemplate ? 40 : 100);
  // With integer division 20 units are 32 pixels, so top is 22. The short strip is 65 - 22 = 43
  // pixels high and the tall one 162 - 22 = 140.
  const int top = DialogUnitsToPixelsY(20) - 10;
  panel_ = new QFrame(this);
  panel_->setObjectName(QStringLiteral("enhPanel"));
  static_cast<QFrame*>(panel_)->setFrameShape(QFrame::StyledPanel);
  panel_->setFixedHeight(childHeight - top);
  if (auto* grid = qobject_cast<QGridLayout*>(layout())) grid->addWidget(panel_, grid->rowCount(), 0, 1, -1);
  // The dialog grows by the strip's height, so the strip does not take room from the file list.
  resize(width(), height() + panel_->height());
}

void EnhancedOpenDialog::BeforeClose() {
  delete panel_;
  panel_ = nullptr;
}

// ---------------------------------------------------------------------------

OpenSoundDialog::OpenSoundDialog(QWidget* parent) : EnhancedOpenDialog(parent) {
  // AfterShow reads this flag when it builds the strip, so it must be set before the dialog is
  // shown.
  ShortTemplate = true;
  positionTimer_.setInterval(60);
  timeTimer_.setInterval(60);
  connect(&positionTimer_, &QTimer::timeout, this, [this] { PositionTick(); });
  connect(&timeTimer_, &QTimer::timeout, this, [this] { TimeTick(); });
  OnSelectionChange = [this](FileDialog&) { SelectionChanged(); };
}

// Defined here because the unique_ptr needs the complete MediaPlayer type to destroy it, and the
// header only declares that class.
OpenSoundDialog::~OpenSoundDialog() = default;

std::string OpenSoundDialog::NormalizeSoundName(const std::string& name) {
  const QFileInfo info(QString::fromStdString(name));
  // The length test looks at the file name without its folder. Otherwise "dir/wav" would turn into
  // "dir/.wav".
  if (!info.suffix().isEmpty() || info.fileName().size() <= 3) return name;
  const QString full = QString::fromStdString(name);
  return (full.left(full.size() - 3) + QStringLiteral(".") + full.right(3).toLower()).toStdString();
}

void OpenSoundDialog::AfterShow() {
  // The base class creates the panel that becomes the parent of the controls below, so it has to
  // run first.
  EnhancedOpenDialog::AfterShow();
  QWidget* panel = Panel();
  player_ = CreateMediaPlayer();
  player_->OnNotify = [this](MediaPlayer&, MediaNotifyValue) { PlayerNotify(); };
  repeat_ = new QCheckBox(QStringLiteral("ﾘﾋﾟｰﾄ"), panel);
  repeat_->setObjectName(QStringLiteral("cbRepeat"));
  repeat_->setGeometry(12, 11, 58, 23);
  repeat_->setChecked(RepeatOK);
  connect(repeat_, &QCheckBox::toggled, this, [this](bool on) { RepeatOK = on; });
  button_ = new QPushButton(QStringLiteral("STOP"), panel);
  button_->setObjectName(QStringLiteral("btPlay"));
  button_->setGeometry(76, 11, 42, 23);
  connect(button_, &QPushButton::clicked, this, [this] { PlayStopClick(); });
  bar_ = new TrackBar(panel);
  bar_->setObjectName(QStringLiteral("tbPosition"));
  bar_->setGeometry(120, 12, 260, 22);
  bar_->setTickPosition(QSlider::NoTicks);
  bar_->setValue(0);
  bar_->installEventFilter(this);
  time_ = new QLabel(QStringLiteral("00:00/00:00"), panel);
  time_->setObjectName(QStringLiteral("lbTime"));
  QFont font(QStringLiteral("ＭＳ ゴシック"));
  font.setPixelSize(12);
  time_->setFont(font);
  time_->move(390, 18);
  time_->adjustSize();
  thumbHeld_ = false;
  loaded_.clear();
  // Qt does not show children by itself when they are added to a parent that is already visible.
  for (QWidget* w : std::initializer_list<QWidget*>{repeat_, button_, bar_, time_}) w->show();
}

void OpenSoundDialog::BeforeClose() {
  positionTimer_.stop();
  timeTimer_.stop();
  if (player_) {
    // The callback is detached before Close, so no notification can reach the dialog while its
    // controls are being taken down.
    player_->OnNotify = nullptr;
    if (player_->IsOpen()) player_->Close();
    player_.reset();
  }
  bar_ = nullptr;
  repeat_ = nullptr;
  button_ = nullptr;
  time_ = nullptr;  // the panel, their parent, goes next
  loaded_.clear();
  EnhancedOpenDialog::BeforeClose();
}

void OpenSoundDialog::SelectionChanged() {
  if (!player_) return;
  const std::string name = NormalizeSoundName(FileName);
  if (name.find_first_of("*?") != std::string::npos) return;
  // Up to here nothing has been touched: selecting a folder or typing a wildcard leaves the
  // previous sound loaded.
  if (!QFileInfo(QString::fromStdString(name)).isFile()) return;
  positionTimer_.stop();
  timeTimer_.stop();
  if (player_->IsOpen()) {
    player_->Wait = true;
    player_->Close();
  }
  // Cleared before the new file is opened, so a failed Open leaves no file marked as loaded.
  loaded_.clear();
  player_->FileName = name;
  if (!player_->Open()) return;
  loaded_ = name;
  player_->Seek(0);
  const int length = static_cast<int>(player_->Length());
  bar_->setMaximum(length);
  bar_->setValue(0);
  // An arrow key moves the bar by a tenth of the sound, 3000 for a length of 30000, and by at
  // least 1 for very short ones.
  bar_->setSingleStep(std::max(1, length / 10));
  // The label is computed from the bar, so this must follow the new maximum and value.
  TimeTick();
  button_->setText(QStringLiteral("PLAY"));
  thumbHeld_ = false;
}

void OpenSoundDialog::PlayStopClick() {
  if (!player_ || !player_->IsOpen()) return;
  // A loaded sound stays playable even when the name box no longer names an existing file.
  if (!QFileInfo(QString::fromStdString(NormalizeSoundName(FileName))).isFile() && loaded_.empty()) return;
  if (player_->Mode() == MediaMode::Playing) {
    positionTimer_.stop();
    timeTimer_.stop();
    player_->Wait = true;
    player_->Stop();
    button_->setText(QStringLiteral("PLAY"));
  } else if (player_->Position() == 0) {
    // Playback starts only from position 0; PlayerNotify seeks a sound stopped before its end back
    // there.
    positionTimer_.start();
    timeTimer_.start();
    player_->Play();
    button_->setText(QStringLiteral("STOP"));
  }
}

void OpenSoundDialog::PositionTick() {
  if (player_ && player_->IsOpen() && !thumbHeld_) bar_->setValue(static_cast<int>(player_->Position()));
}

void OpenSoundDialog::TimeTick() {
  if (!player_ || !player_->IsOpen()) return;
  // Values are milliseconds: 83000 of 125000 shows as 01:23/02:05. Because the bar is read and not
  // the player, the label follows the thumb while it is dragged.
  const int pos = bar_->value(), max = bar_->maximum();
  time_->setText(
      QString::asprintf("%02d:%02d/%02d:%02d", pos / 60000, pos / 1000 % 60, max / 60000, max / 1000 % 60));
  time_->adjustSize();
}

void OpenSoundDialog::PlayerNotify() {
  if (!player_ || !bar_) return;
  // Two cases arrive here: a stop before the end, which only rewinds, and the end itself. A
  // notification in any other state changes nothing.
  if (player_->Mode() == MediaMode::Stopped && player_->Position() < player_->Length()) {
    player_->Seek(0);
    bar_->setValue(0);
    button_->setText(QStringLiteral("PLAY"));
  } else if (player_->Position() >= player_->Length()) {
    // The end: back to the start, and again with repeat.
    bar_->setValue(bar_->maximum());
    player_->Notify = false;
    player_->Stop();
    player_->Seek(0);
    bar_->setValue(0);
    if (RepeatOK) {
      // The timers are left running on repeat, so the bar and the label carry on with the new
      // pass.
      player_->Play();
    } else {
      positionTimer_.stop();
      timeTimer_.stop();
      // The timer is stopped by now, so the label needs this last call to return to 00:00.
      TimeTick();
      button_->setText(QStringLiteral("PLAY"));
    }
  }
}

void OpenSoundDialog::BarReleasedAt(int x) {
  thumbHeld_ = false;
  if (!player_ || !player_->IsOpen()) return;
  QStyleOptionSlider option;
  option.initFrom(bar_);
  option.orientation = bar_->orientation();
  const int thumb = bar_->style()->pixelMetric(QStyle::PM_SliderLength, &option, bar_);
  const double span = std::max(1, bar_->width() - thumb);
  // Measures from the thumb's centre, which can travel only the bar's width less one thumb. With
  // width 260, thumb 10 and maximum 30000, x = 130 gives 125 * 30000 / 250 = 15000, while x = 2
  // gives -360 and is clamped to 0.
  const int position = static_cast<int>((x - thumb / 2.0) * bar_->maximum() / span);
  const int at = std::clamp(position, 0, bar_->maximum());
  bar_->setValue(at);
  player_->Seek(at);
  positionTimer_.start();
  player_->Play();
  if (!timeTimer_.isActive()) timeTimer_.start();
  button_->setText(QStringLiteral("STOP"));
}

bool OpenSoundDialog::eventFilter(QObject* watched, QEvent* event) {
  if (bar_ && watched == bar_) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::KeyPress:
        // While the thumb is held, the position timer must not pull it back to the playing
        // position.
        thumbHeld_ = true;
        positionTimer_.stop();
        break;
      case QEvent::MouseButtonRelease:
        BarReleasedAt(static_cast<int>(static_cast<QMouseEvent*>(event)->position().x()));
        break;
      case QEvent::KeyRelease: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        thumbHeld_ = false;
        if ((key == Qt::Key_Left || key == Qt::Key_Right) && player_ && player_->IsOpen()) {
          positionTimer_.start();
          timeTimer_.start();
          // The slider has already moved on the key press, so its value is the place to play from.
          player_->Seek(bar_->value());
          player_->Play();
        }
        break;
      }
      default:
        break;
    }
    // The bar's events are only observed; the slider still has to handle them to move its thumb.
    return false;
  }
  return EnhancedOpenDialog::eventFilter(watched, event);
}

}  // namespace pm
