/*
 * Builds the working state of the main window and connects its controls to it: mixer and volume,
 * edit modes, player switch and BGM. AttachWorkState fills one WorkingState whose parts reach the
 * window through callbacks, and the event handlers further down fetch that state from the form
 * when they run. Saving gathers the control values into the state's Values and writes them;
 * loading goes the other way, through hooks that set the controls. The system mixer opens after
 * the first paint, so a volume or mute loaded earlier is remembered and applied then.
 */
#include "app/WorkStateLink.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <optional>
#include <utility>

#include "app/MainScreen.h"
#include "app/MainState.h"
#include "app/MainWindowHost.h"
#include "app/PrintLink.h"
#include "app/QuestionMedia.h"
#include "app/RunCourse.h"
#include "app/TestChoice.h"
#include "bgm/BgmFolderDialog.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/services/HelpContext.h"
#include "neighbours/Neighbours.h"
#include "players/ClassNames.h"
#include "players/PlayerWindow.h"
#include "testrun/RunState.h"
#include "workstate/PasswordDialog.h"
#include "workstate/PlayerFiles.h"
#include "workstate/WorkState.h"

namespace pm {

namespace {

// Compared as text with the current player's code; when they are equal, the edit modes take it
// that no player is chosen.
constexpr const char* kNoPlayerCode = "00000000000000000000";

// Turns a list of guide task numbers into the bit mask WelcomeGuideStep takes: {1, 3} gives 2 | 8
// = 10, and an empty list gives 0. A repeated number changes nothing. The numbers must be valid
// shift counts for an int, so not negative and below its width.
int TaskBits(const std::vector<int>& tasks) {
  int bits = 0;
  for (int t : tasks) bits |= 1 << t;
  return bits;
}

void ConnectPlayerDelete(MainWindowHost& form, PlayerWindow& window) {
  // The window is looked up many times, and each connect would add another handler. The property
  // on the window marks it as connected, so one click asks for one deletion.
  if (window.property("deleteConnected").toBool()) return;
  window.setProperty("deleteConnected", true);
  QObject::connect(window.deleteButton, &QPushButton::clicked, &window,
                   [&form, &window] { btPlayerDeleteClick(form, window); });
}

// Unlike a plain search this returns a window in every case, making one if needed. Callers use the
// result without a null check.
PlayerWindow* FindPlayerWindow(MainWindowHost& form) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* window = qobject_cast<PlayerWindow*>(w)) {
      ConnectPlayerDelete(form, *window);
      return window;
    }
  for (PlayerWindow* window : form.Window().findChildren<PlayerWindow*>()) return window;
  // Without the start-up windows (tests, drivers) the window is made here
  // and lives as long as the main window.
  auto* window = new PlayerWindow(form.State().Paths.ProgramFolder, form.PlayerHost(), &form.Window());
  window->setWindowFlag(Qt::Window);
  ConnectPlayerDelete(form, *window);
  return window;
}

// A playing BGM file is stopped, its player closed and its name forgotten.
void StopBgm(MainWindowHost& form) {
  QuestionMedia& media = form.Media();
  // A paused or merely opened file is left alone: its player stays open and its name is kept.
  if (media.mpBGM && media.mpBGM->Mode() == MediaMode::Playing) {
    media.mpBGM->Stop();
    media.mpBGM->Close();
    media.BgmFile.clear();
  }
}

// Collects a snapshot for one load or save. The paths, flags and date are those at the moment of
// the call, so it is built anew each time and not stored.
OperationStateContext ContextOf(const MainWindowHost& form) {
  const MainState& s = form.State();
  OperationStateContext ctx;
  ctx.settingsPrefix = s.Paths.SettingsPrefix;
  ctx.testsFolder = s.Paths.TestsFolder;
  ctx.serverFlag = s.ServerFlag;
  ctx.teacherEditMode = s.TeacherEditMode;
  ctx.replayOperation = s.Settings.ReplayOperation;
  ctx.bgmStandardFolder = s.Settings.BgmStandardFolder;
  ctx.today = QDate::currentDate();
  return ctx;
}

// The values the window holds in its controls, gathered for a save.
void GatherValues(MainWindowHost& form) {
  WorkingState& w = form.WorkState();
  MainScreen& screen = *form.Screen();
  OperationStateValues& v = w.Values;
  // The box holds the PC's volume only where the mixer has one. Elsewhere it
  // shows a position nobody chose (or heard), which the player's next start
  // on a PC with a mixer would set as the master volume: the player's stored
  // volume, or none, stays.
  try {
    // A negative volume means there is no master volume to read. Both reads share one try block,
    // so when the volume read throws, the mute is not read either and both stored values stay.
    if (w.Mixer->GetMasterVolume() >= 0) v.Volume = screen.udVolume->value();
    if (w.Mixer->GetSpeakersLine()) v.MasterMute = w.Mixer->GetMasterMute();
  } catch (const EMixerError&) {
  }
  v.NumLock = screen.cbNumLock->isChecked();
  v.PicLock = screen.cbPicLock->isChecked();
  v.BgmOn = screen.cbBGM->isChecked();
  v.BgmPath = form.State().BgmPath;
  v.BgmRandom = form.Media().BgmOrder.BgmRandom;
  // With no test open, the path from the last load or save stays, so closing a test doesn't erase
  // the player's last one.
  if (!form.State().OpenTestPath.empty()) v.LastTestPath = form.State().OpenTestPath;
  // Until the watch list window has set its hook, the loaded list stays in the values and is saved
  // back unchanged.
  if (w.watchEntries) v.WatchList = w.watchEntries();
}

// Fills the hooks for ResetPlayerView, each clearing one area of the window for the new player.
// The main state's current and previous users must both be set before this runs, since the
// rest-time hook copies the two of them.
void ResetPlayerViewOf(MainWindowHost& form) {
  WorkingState& w = form.WorkState();
  ResetPlayerViewHost h;
  h.resetRights = [&form, &w] {
    w.EditModes->ResetForNewPlayer();
    SetEditorButtonGlyph(form, 0);
  };
  // Only a flag is set here; cbBGMMouseDown uses it up the next time the chooser opens.
  h.resetBgmChooser = [&w] { w.ChooserDrivesReset = true; };
  h.resetRecords = [&form] {
    // TODO(pelmora): the record graph is emptied once the records page has it.
    // A panel left open (on its rest-time page, too) is closed, and the
    // window takes its normal caption back.
    if (!form.Screen()->recordsPanel->isHidden()) {
      // isHidden() asks whether the panel itself was hidden, so a panel left open counts even
      // while the main window is not on screen.
      form.Screen()->recordsPanel->hide();
      form.SetCaption();
    }
  };
  h.resetRun = [&form] {
    // TODO(pelmora): the run list is rebuilt over all questions once the
    // mode handling offers BuildRunQuestionList to the main window.
    form.Run().RunIndex = 0;
    // A new player's clock view starts as the stopwatch.
    form.State().StopwatchMode = true;
    QPlainTextEdit* box = form.Screen()->memoAns;
    box->clear();
    box->document()->setModified(false);
    box->setPalette(QPalette());
    // The course keeps its own copy of the answer text and cursor position. It is emptied together
    // with the box, or the last player's answer could come back from it.
    form.Course().AnswerBoxState.Text.clear();
    form.Course().AnswerBoxState.SelStart = 0;
  };
  h.resetRestTime = [&form, &w] {
    const MainState& s = form.State();
    RestTimeState& r = w.RestTime;
    r.restTimeFolder = s.Paths.RestTimeFolder;
    r.contestState = s.PlayerContestState;
    r.previousCode = s.PreviousUser.PlayerCode;
    r.previousName = s.PreviousUser.Name;
    r.previousYear = s.PreviousUser.Year;
    r.previousClass = s.PreviousUser.ClassNumber;
    r.playerCode = s.CurrentUser.PlayerCode;
    r.playerName = s.CurrentUser.Name;
    r.schoolYear = s.CurrentUser.Year;
    r.classIndex = s.CurrentUser.ClassNumber;
    // The reset comes after the fields above are filled, because it works on this same state and
    // needs the folder and the codes of both players.
    ResetRewardsForPlayer(r);
    // The rewards keep a state of their own (news cache, file ages, slots).
    form.Services().rewards->ResetForPlayer();
    form.Services().treasure->ResetPlayerState();
    form.Services().runRewards->ClearQuestionItems(true, form.Run());
  };
  ResetPlayerView(h);
}

BgmFolderDialog* Chooser(MainWindowHost& form) {
  WorkingState& w = form.WorkState();
  // The chooser is remembered after the first lookup, so later calls return the same window. One
  // made here gets the main window as its parent, which then destroys it, and setParent is given
  // Qt::Dialog again because changing the parent resets the window flags.
  if (w.Chooser) return w.Chooser;
  // Made at start-up as window 32; without the start-up windows, here.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* c = qobject_cast<BgmFolderDialog*>(top)) return w.Chooser = c;
  w.Chooser = CreateBgmChooserWindow(form);
  w.Chooser->setParent(&form.Window(), Qt::Dialog);
  return w.Chooser;
}

// "ＢＧＭ" and the next-file button work only with a play method.
void EnableBgmControls(MainWindowHost& form) {
  // Play method 0 means no BGM, so both controls are greyed out. This runs at the start and again
  // before each load of an operation state.
  const bool on = form.State().Settings.BgmPlayMode != 0;
  form.Screen()->cbBGM->setEnabled(on);
  form.Screen()->bbBGM->setEnabled(on);
}

// Opening the ranking list reads the current test's records again.
class RankingDropDownFilter : public QObject {
 public:
  explicit RankingDropDownFilter(MainWindowHost& form) : QObject(&form.Window()), form_(form) {}
  // An event filter sees the press before the combo box does, so the records are read before the
  // list drops down. Alt with the up or down key opens the list as well. It returns false so that
  // the box still handles the event itself.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress) {
      form_.Course().LoadRecordRanking();  // cobKirokuDropDown
    } else if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      if ((key->modifiers() & Qt::AltModifier) && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up))
        form_.Course().LoadRecordRanking();
    }
    return false;
  }

 private:
  MainWindowHost& form_;
};

// The position bar's mouse and keys go to the BGM controls.
class BgmBarFilter : public QObject {
 public:
  explicit BgmBarFilter(BgmControls& bgm, QObject* parent) : QObject(parent), bgm_(bgm) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() == Qt::LeftButton) {
          const int width = static_cast<QWidget*>(watched)->width();
          // The release of the left button is answered here and kept from the slider by returning
          // true. Other buttons fall through to the slider's own handling.
          bgm_.mtbBGMPosMouseUp(static_cast<int>(m->position().x()), kThumb, width);
          return true;
        }
        break;
      }
      case QEvent::KeyPress:
        // The BGM controls decide whether the key was used; when they return true, the slider
        // doesn't move by it.
        return bgm_.mtbBGMPosKeyDown(static_cast<QKeyEvent*>(event)->key());
      case QEvent::KeyRelease:
        bgm_.mtbBGMPosKeyUp();
        break;
      default:
        break;
    }
    return false;
  }
  static constexpr int kThumb = 20;

 private:
  BgmControls& bgm_;
};

// Joins the BGM controls to the question media and the screen. The file name, run mode and play
// order are passed as pointers, so the controls and cbBGMMouseDown work on the same values. The
// media and the screen's controls must exist by now.
void AttachBgm(MainWindowHost& form, WorkingState& w) {
  MainState& s = form.State();
  MainScreen& screen = *form.Screen();
  QuestionMedia& media = form.Media();
  BgmControlsHost b;
  b.player = media.mpBGM.get();
  b.bgmFile = &media.BgmFile;
  b.runMode = &media.BgmRunMode;
  b.order = &media.BgmOrder;
  b.playMethod = [&s] { return s.Settings.BgmPlayMode; };
  // The player's own BGM folder comes first; while it is empty, the standard folder of the
  // settings is used.
  b.bgmPath = [&s] { return s.BgmPath.empty() ? s.Settings.BgmStandardFolder : s.BgmPath; };
  b.picturesSoundsFolder = [&s] { return s.Paths.PicturesSoundsFolder; };
  b.soundExtensions = [&s] { return s.Settings.SoundExtensions; };
  b.loadingAtStart = [&s] { return s.LoadingAtStart; };
  b.cbBGM = screen.cbBGM;
  b.bar = screen.mtbBGMPos;
  b.showBgmNotFound = [&media](bool quiet) { return media.ShowBgmNotFound(quiet); };
  b.repaint = [&form] { form.Window().update(); };
  w.Bgm = std::make_unique<BgmControls>(b);
  // The connections below hold this reference, so the object in w.Bgm must not be replaced while
  // the window's signals can still fire.
  BgmControls& bgm = *w.Bgm;
  media.BgmOrder.shuffle = [&form](std::vector<int>& list) {
    form.Services().testRun->ShuffleDataList(list);
  };
  EnableBgmControls(form);
  QObject::connect(screen.cbBGM, &QCheckBox::toggled, &form.Window(), [&bgm] { bgm.cbBGMClick(); });
  QObject::connect(screen.bbBGM, &QPushButton::clicked, &form.Window(), [&bgm] { bgm.bbBGMClick(); });
  // The right button: the click's step forward plays the previous file.
  screen.bbBGM->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(screen.bbBGM, &QWidget::customContextMenuRequested, &form.Window(),
                   [&bgm, &screen](const QPoint& p) {
                     // A right click doesn't press a Qt button by itself. It is drawn down, the
                     // pending events are processed so that this shows, and it is released before
                     // the previous file plays. Other waiting events can run in that call too.
                     screen.bbBGM->setDown(true);
                     QCoreApplication::processEvents();
                     screen.bbBGM->setDown(false);
                     bgm.bbBGMRightClick(screen.bbBGM->rect().contains(p));
                   });
  screen.mtbBGMPos->installEventFilter(new BgmBarFilter(bgm, &form.Window()));
  screen.recordCombo->installEventFilter(new RankingDropDownFilter(form));
  // A right click on "ＢＧＭ" opens the BGM folder chooser.
  screen.cbBGM->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(screen.cbBGM, &QWidget::customContextMenuRequested, &form.Window(),
                   [&form] { cbBGMMouseDown(form); });
  QObject::connect(screen.mtbBGMPos, &QSlider::valueChanged, &form.Window(),
                   [&bgm] { bgm.mtbBGMPosChange(); });
}

// The volume label beside the box: "音量　" and the box's volume.
void ShowVolumeInLabel(MainScreen& screen) {
  screen.lbVolume->setText(QStringLiteral("音量　%1").arg(screen.udVolume->value()));
}

// The master mute an operation state gives: kept for the mixer while it is
// not open yet.
void ApplyMasterMute(WorkingState& w, bool mute) {
  if (!w.MixerOpen) {
    w.MuteBeforeMixer = mute;
    return;
  }
  // A mixer error is swallowed so that the load of an operation state carries on; the mute then
  // stays as the mixer has it.
  try {
    w.Mixer->SetMasterMute(mute);
  } catch (const EMixerError&) {
  }
}

// Opens the system's mixer (or the one MainWindowMixerDevices makes) as the
// main window's mixer: the master volume is taken into the volume box,
// unless an operation state has set the box meanwhile, which the mixer then
// takes.
void OpenMainMixer(MainWindowHost& form, WorkingState& w) {
  MainState& s = form.State();
  MainScreen& screen = *form.Screen();
  // The making remembers the master volume to give it back at exit.
  auto& maker = MainWindowMixerDevices();
  w.Mixer = std::make_unique<AudioMixer>(maker ? maker() : nullptr);
  // Set before the remembered values are applied below, because ApplyMasterMute would otherwise
  // just store the mute again.
  w.MixerOpen = true;
  try {
    s.MasterVolumeAtStart = w.Mixer->GetMasterVolume();
  } catch (const EMixerError&) {
    // -1 marks that there is no master volume, and the volume box is then left as it is.
    s.MasterVolumeAtStart = -1;
  }
  w.Mixer->OnControlChange = [&form](AudioMixer&, MixerDevice*, MixerItem* item, MixerControl* ctrl) {
    Mixer1ControlChange(form, item, ctrl);
  };
  if (s.MasterVolumeAtStart >= 0) {
    // Example: a load before the first paint set the box to 30 and the system is at 70. With the
    // flag set, the mixer is changed to 30. Without it, the box takes 70, and its signal is
    // blocked so that the value just read isn't written back to the mixer.
    if (w.VolumeBeforeMixer) {
      // An operation state has set the volume box meanwhile: the mixer
      // takes the box's volume, as it would have at that load.
      ApplyVolumeToMixer(*w.Mixer, screen.udVolume->value());
    } else {
      const QSignalBlocker block(screen.udVolume);
      screen.udVolume->setValue(s.MasterVolumeAtStart);
    }
    ShowVolumeInLabel(screen);
  }
  w.VolumeBeforeMixer = false;
  // The remembered mute is taken out and emptied in one step, so it is applied once. No value
  // means that no load has asked for a mute.
  if (const std::optional<bool> mute = std::exchange(w.MuteBeforeMixer, std::nullopt))
    ApplyMasterMute(w, *mute);
}

}  // namespace

QWidget* CreateBgmChooser(MainWindowHost& form) { return CreateBgmChooserWindow(form); }

// Makes the chooser on the main window's own BGM player and play order, so what is played inside
// it changes the main BGM. cbBGMMouseDown therefore saves the state before showing it. The sound
// extensions and the hints are copied here once; the other settings are asked for when needed.
BgmFolderDialog* CreateBgmChooserWindow(MainWindowHost& form) {
  MainState& s = form.State();
  SelectDirHost h;
  h.player = form.Media().mpBGM.get();
  h.order = &form.Media().BgmOrder;
  h.teacherEditMode = [&s] { return s.TeacherEditMode; };
  h.askEditPassword = [&form] {
    PasswordResult r;
    form.WorkState().EditModes->AskEditPassword(r, PasswordMode::TeacherOnly);
    return static_cast<int>(r);
  };
  // Setting the main box with its signal active sends the volume on to the mixer through
  // udVolumeClick.
  h.setMainVolume = [&form](int v) { form.Screen()->udVolume->setValue(v); };
  h.mainBgmPath = [&s] { return s.BgmPath; };
  h.mainNotify = [&form] { form.Media().mpBGMNotify(); };
  h.showHelp = [&s] {
    ShowHelpContext(s.Paths.ProgramFolder, HelpContextId({.activeWindow = "TFormSelectDir"}), s.ServerFlag);
  };
  h.mainKeyUp = [&form](QKeyEvent* key) { form.Screen()->FormKeyUp(nullptr, key->key(), key->modifiers()); };
  h.soundExtensions = s.Settings.SoundExtensions;
  h.volumeHint = form.Screen()->udVolume->toolTip().toStdString();
  h.volumeLabelHint = form.Screen()->lbVolume->toolTip().toStdString();
  return new BgmFolderDialog(h);
}

void cbBGMMouseDown(MainWindowHost& form) {
  MainState& s = form.State();
  WorkingState& w = form.WorkState();
  QuestionMedia& media = form.Media();
  MediaPlayer& player = *media.mpBGM;
  // Where the settings say so, only a teacher changes the BGM folder.
  form.StopQuestionSound();
  if (s.Settings.BgmFolderChangeAllowed) {
    PasswordResult r;
    w.EditModes->AskEditPassword(r, PasswordMode::TeacherOnly);
    // A cancelled password ends quietly. A wrong one, or an answer that didn't lead to teacher
    // mode, gets the notice below.
    if (r == PasswordResult::Cancelled) return;
    SetEditorButtonGlyph(form, s.TeacherEditMode ? 1 : 0);
    if (!s.TeacherEditMode || r == PasswordResult::Wrong) {
      ShowNotice("先生用編集パスワードが正しくありません。");
      return;
    }
  }
  // The chooser starts from the standard folder and the file playing.
  BgmFolderDialog* chooser = Chooser(form);
  // The flag from the player reset is used once: the first opening after a player change counts as
  // a first show, later ones don't.
  if (w.ChooserDrivesReset) {
    chooser->FirstShow = true;
    w.ChooserDrivesReset = false;
  }
  chooser->StandardFolder = s.Settings.BgmStandardFolder;
  chooser->StandardCaption = "BGM標準フォルダ";
  chooser->DriveChangeFree = !s.Settings.BgmDriveChangeAllowed || s.TeacherEditMode;
  // The chooser's file comes from one of three places: the file already open, the one PlayBgm
  // starts from the player's folder, or none when no usable folder is set.
  if (player.IsOpen()) {
    chooser->CurrentFile = player.FileName;
  } else if (!s.BgmPath.empty() && QFileInfo(QString::fromStdString(s.BgmPath)).isDir()) {
    w.Bgm->PlayBgm(false);
    chooser->CurrentFile = media.BgmFile;
  } else {
    chooser->CurrentFile.clear();
  }
  // The BGM as it is now, to go back to on a cancel.
  const bool remembered = player.IsOpen();
  // The state is saved after the possible PlayBgm above and before the dialog. A file started just
  // now is therefore also what a cancel goes back to.
  media.SaveBgmState();
  chooser->cbRandomPlay->setChecked(media.BgmOrder.BgmRandom);
  {
    // Copying the main volume into the chooser must not look like a change by the user, which
    // would be sent back to the main window.
    const QSignalBlocker block(chooser->udVolume);
    chooser->udVolume->setValue(form.Screen()->udVolume->value());
  }
  const int result = chooser->exec();
  if (result == 1) {
    // The chosen folder plays from the chosen file.
    s.BgmPath = chooser->ChosenFolder;
    if (!form.Screen()->cbBGM->isChecked()) {
      // Ticking the box with signals on would run cbBGMClick as well; the playing is started below
      // instead.
      const QSignalBlocker block(form.Screen()->cbBGM);
      form.Screen()->cbBGM->setChecked(true);
    }
    if (player.IsOpen()) player.Close();
    media.BgmOrder.BgmRandom = chooser->cbRandomPlay->isChecked();
    // The new folder is started first, and only then is the chosen file put in its place. The file
    // list and order searched below are thus read after PlayBgm has run for that folder.
    w.Bgm->PlayBgm(false);
    if (!chooser->CurrentFile.empty()) {
      if (player.IsOpen()) player.Close();
      player.FileName = StripBgmPlayMark(chooser->CurrentFile);
      player.Wait = true;
      if (player.Open()) player.Play();
      media.BgmFile = player.FileName;
      const auto& list = media.BgmOrder.BgmFileList;
      // The play position is moved to the chosen file in two lookups. With the list {a, b, c}, the
      // order {2, 0, 1} and c chosen, the index is 2 and the position becomes 0. If either lookup
      // finds nothing, the position stays as PlayBgm left it.
      const auto at = std::find(list.begin(), list.end(), player.FileName);
      if (at != list.end()) {
        const int index = static_cast<int>(at - list.begin());
        const auto& order = media.BgmOrder.BgmOrder;
        const auto pos = std::find(order.begin(), order.end(), index);
        if (pos != order.end()) media.BgmOrder.BgmOrderPos = static_cast<int>(pos - order.begin());
      }
    }
  } else if (remembered) {
    // Cancelled: what was played inside the chooser gives way to what played before.
    if (chooser->PlaybackChanged) {
      // The position is set before playing, so the file goes on from where it was. If it was
      // paused, it is just opened at that position and stays silent.
      if (player.IsOpen()) player.Close();
      player.FileName = media.RememberedBgmFile;
      if (player.Open()) {
        player.SetPosition(media.RememberedBgmPosition);
        if (media.RememberedBgmMode == MediaMode::Playing) player.Play();
      }
    }
  } else if (player.IsOpen()) {
    // No file was open before the dialog, so one that the chooser left open is closed on a cancel.
    player.Close();
  }
}

PlayerFilePaths PlayerFilePathsOf(const MainWindowHost& form) {
  const DataPaths& p = form.State().Paths;
  // The three paths are given by position, so their order must match the members of
  // PlayerFilePaths.
  return {p.RestTimeFolder, p.SettingsPrefix, p.RecordsFolder};
}

void RenamePlayerFiles(MainWindowHost& form, const std::string& oldName, const std::string& newName) {
  RenamePlayerInFiles(PlayerFilePathsOf(form), oldName, newName);
}

// Deletes the selected player from the registry, the data files and the list. All checks come
// before the question, and nothing is changed until it is answered with yes.
void btPlayerDeleteClick(MainWindowHost& form, PlayerWindow& window) {
  const MainState& s = form.State();
  if (!s.TeacherEditMode) {
    ShowNotice("先生用編集モードで実行して下さい。\r\n\r\n※<F3>ｷｰで先生用編集モードにできます。");
    return;
  }
  const int row = window.playerList->currentRow();
  // The row serves as an index into both the list and UserLines, so it is checked against the
  // lines. A current item can also be unselected in Qt, and that doesn't count as a choice.
  if (row < 0 || row >= static_cast<int>(window.UserLines.size()) || !window.playerList->currentItem() ||
      !window.playerList->currentItem()->isSelected()) {
    ShowNotice("プレイヤーを選択して下さい。");
    return;
  }
  User user;
  user.PlayerCode = GetUserField(window.UserLines[static_cast<std::size_t>(row)], 5);
  if (window.Registry().FindUser(user) < 0) {
    ShowNotice("プレイヤーのデータが見つかりません。");
    return;
  }
  // The main window's player stays, even for a teacher.
  if (user.PlayerCode == s.CurrentUser.PlayerCode) {
    ShowNotice(
        "メインモードで現在選択されている\r\nプレイヤーを削除することはできません。\r\n\r\n一度［退出］して，再度実行して下さい。");
    return;
  }
  const std::string text = window.playerList->currentItem()->text().toStdString();
  if (!AskYesNo("\"" + text +
                "\" を削除します。いいですか。\r\n\r\n※ここで操作が確定します。キャンセルはできません。"))
    return;
  // The registry goes first. If it fails, the function returns before the player's files are
  // touched, so a registered player doesn't lose them.
  if (window.Registry().WriteUser(user.PlayerCode, user, UserFieldMask::Delete) < 0) {
    ShowNotice("プレイヤーのデータが見つかりません。");
    return;
  }
  DeletePlayerFromFiles(PlayerFilePathsOf(form), user.Name);
  // takeItem only removes the item from the list and hands it over, so it is deleted here. The
  // same row is erased from UserLines, which keeps the two in step for the next click.
  delete window.playerList->takeItem(row);
  window.UserLines.erase(window.UserLines.begin() + row);
  // With no row current, another click on delete ends in the notice to choose a player and doesn't
  // hit the one that moved up.
  window.playerList->setCurrentRow(-1);
  // TODO(pelmora): the registration page is emptied once the player window offers it.
  window.BuildBirthdayList();
}

// Returned by reference, so a caller can set the function that ChoosePlayerName runs in place of
// the dialog. While it is empty, the real window is shown.
std::function<int(PlayerWindow&)>& PlayerChooserShowHook() {
  static std::function<int(PlayerWindow&)> hook;
  return hook;
}

// Lets the user pick a player without switching to them and returns the name, or an empty string
// when none was picked. The pick is cleared first, and chooser mode is turned off again for the
// player switch, which shares the window.
std::string ChoosePlayerName(MainWindowHost& form) {
  PlayerWindow* window = FindPlayerWindow(form);
  window->SetChooserMode(true);
  window->PickedUser = User{};
  auto& hook = PlayerChooserShowHook();
  const int result = hook ? hook(*window) : window->exec();
  window->SetChooserMode(false);
  if (result != PlayerWindow::Chosen && result != PlayerWindow::ChosenJustRegistered) return {};
  return window->PickedUser.Name;
}

// Replaces the whole of RunPlayerWindow while it is set; the replacement fills in the player and
// the filter itself.
PlayerWindowHook& PlayerWindowTestHook() {
  static PlayerWindowHook hook;
  return hook;
}

namespace {

void AttachMixer(MainWindowHost& form, WorkingState& w) {
  MainScreen& screen = *form.Screen();
  // The volume box runs over the mixer's range, 0 to 100.
  {
    // setRange can move the current value into the new range and signal that; blocked, it isn't
    // taken for a volume somebody chose.
    const QSignalBlocker block(screen.udVolume);
    screen.udVolume->setRange(0, 100);
  }
  // The mixer. Opening the system's (reading the sound library's
  // configuration, reaching the sound server) waits until the window has
  // been painted; a mixer without devices stands in until then.
  w.Mixer = std::make_unique<AudioMixer>(MixerWithoutDevices());
  form.AfterFirstPaint([&form, &w] { OpenMainMixer(form, w); });
  QObject::connect(screen.udVolume, &QSpinBox::valueChanged, &form.Window(),
                   [&form] { udVolumeClick(form); });
}

// The edit modes: the passwords, the kept-password box and the edit
// button.
void AttachEditModes(MainWindowHost& form, WorkingState& w) {
  MainState& s = form.State();
  MainScreen& screen = *form.Screen();
  EditModeHost e;
  // The switch gets pointers to the main state's own flag and kept password, so a change of mode
  // is seen at once wherever the state is read. The two passwords are fetched from the settings at
  // each request.
  e.teacherEditMode = &s.TeacherEditMode;
  e.keptEditPassword = &s.KeptEditPassword;
  e.teacherPassword = [&s] { return s.Settings.TeacherEditPassword; };
  e.studentPassword = [&s] { return s.Settings.StudentEditPassword; };
  e.keepBoxTicked = [&screen] { return screen.cbPassword->isChecked(); };
  e.setKeepBox = [&screen](bool on) { screen.cbPassword->setChecked(on); };
  e.runPasswordWindow = [&form, &s](const std::string& caption, const std::string& prompt,
                                    std::string& password, bool& keep) {
    return PasswordDialog::Run(
        &form.Window(), caption, prompt, password, keep,
        [&s] {
          ShowHelpContext(s.Paths.ProgramFolder, HelpContextId({.activeWindow = "TFormPW"}), s.ServerFlag);
        },
        [&form](QKeyEvent* key) { form.Screen()->FormKeyUp(nullptr, key->key(), key->modifiers()); });
  };
  e.guideStep = [&form](const std::vector<int>& tasks, int step) {
    form.Services().guide->WelcomeGuideStep(TaskBits(tasks), step);
  };
  e.noPlayerChosen = [&s] { return s.CurrentUser.PlayerCode == kNoPlayerCode; };
  e.saveBlankPlayerState = [&form] { SaveOperationStateOf(form, kBlankPlayerName); };
  // TODO(pelmora): the editor's release of teacher edit mode and its
  // re-evaluation join here with the editor; until then the flag alone.
  w.EditModes = std::make_unique<EditModeSwitch>(e);
  // The kept password is handed over before the box is connected, so a first click on the box
  // already finds it.
  w.EditModes->SetForgottenPassword(s.KeptEditPassword);
  QObject::connect(screen.cbPassword, &QCheckBox::toggled, &form.Window(),
                   [&w](bool on) { w.EditModes->cbPasswordClick(on); });
  QObject::connect(screen.btEditor, &QPushButton::clicked, &form.Window(), [&form] { btEditorClick(form); });
  screen.btEditor->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(screen.btEditor, &QWidget::customContextMenuRequested, &form.Window(),
                   [&form] { ToggleTeacherEditMode(form, 1); });
}

// The player window as the player switch shows it (or a test's stand-in).
PlayerWindowResult RunPlayerWindow(MainWindowHost& form, User& chosen, std::array<int, 3>& filter) {
  // Shows the player window for the switch and translates its result code. The player and the
  // filter are copied out after a cancel too, so the caller must go by the result before using
  // them.
  if (PlayerWindowTestHook()) return PlayerWindowTestHook()(chosen, filter);
  PlayerWindow* window = FindPlayerWindow(form);
  window->SetChooserMode(false);
  // Registration is allowed here and chooser mode is off, since ChoosePlayerName may have used the
  // same window before.
  window->EnableRegistration(true);
  window->CheckRunning = true;
  const int result = window->exec();
  chosen = window->ChosenUser;
  filter = window->SavedFilter;
  switch (result) {
    case PlayerWindow::Chosen:
      return PlayerWindowResult::Chosen;
    case PlayerWindow::ChosenJustRegistered:
      return PlayerWindowResult::ChosenJustRegistered;
    case PlayerWindow::Left:
      return PlayerWindowResult::Left;
    // Any other dialog result, such as closing the window, counts as a cancel.
    default:
      return PlayerWindowResult::Cancelled;
  }
}

// The player switch: what it reads and asks of the main window when the
// player changes.
PlayerSwitchHost PlayerSwitchHostOf(MainWindowHost& form, WorkingState& w) {
  MainState& s = form.State();
  PlayerSwitchHost p;
  p.currentUser = &s.CurrentUser;
  p.previousUser = &s.PreviousUser;
  p.playerContestState = &s.PlayerContestState;
  p.guideTask = &s.GuideTask;
  p.filter = &w.PlayerFilter;
  p.stopQuestionSound = [&form] { form.StopQuestionSound(); };
  p.dataPathAlive = [] { return CheckDataPathAlive(); };
  p.checkModeWithoutSender = [&form] {
    if (form.TestChoice().modeButtonClick) form.TestChoice().modeButtonClick(0);
  };
  p.confirmSaveEditorTest = [&form] {
    TestChooser& c = form.TestChoice();
    // True lets the switch go on. An unchanged text asks nothing; otherwise every answer but 2
    // continues. Whether the test has a file name decides both the wording and how it is saved.
    if (!c.editorTextModified()) return true;
    const bool named = c.editorHasFileName();
    const std::string question = std::string("編集中のテストが変更されています。") +
                                 (named ? "テストを上書き保存しますか。" : "テストを保存しますか。");
    return c.confirmSaveIfModified(question, named) != 2;
  };
  p.showPlayerWindow = [&form](User& chosen, std::array<int, 3>& filter) {
    return RunPlayerWindow(form, chosen, filter);
  };
  p.guideStep = [&form](const std::vector<int>& tasks, int step) {
    form.Services().guide->WelcomeGuideStep(TaskBits(tasks), step);
  };
  p.cancelled = [&form] {
    // In answer box modes 1 and 2 the cursor goes back into the box, and memoAnsEnter is called so
    // that the course takes up the input again. The player button is enabled in every mode.
    const int mode = form.Course().AnswerBoxState.Mode;
    if (mode == 1 || mode == 2) {
      form.Screen()->memoAns->setFocus();
      form.Course().memoAnsEnter();
    }
    form.Screen()->btPlayer->setEnabled(true);
  };
  p.leaveClockView = [&form] {
    if (form.State().OpenTestPath.empty()) form.Screen()->testChoiceButton->setFocus();
  };
  p.setPlayerCaption = [&form](const std::string& name) {
    form.Screen()->btPlayer->setText(QString::fromStdString(name));
  };
  p.schoolYearNameOf = [](const User& u) {
    // The year is an index into YearNames; one outside 0 to kYearCount - 1 gives an empty name and
    // reads nothing beyond the table.
    return u.Year >= 0 && u.Year < kYearCount ? std::string(YearNames[static_cast<std::size_t>(u.Year)])
                                              : std::string();
  };
  p.setSchoolYearName = [&w](const std::string& name) { w.SchoolYearName = name; };
  p.guideOnRegistration = [&s] { return s.Settings.GuideAtRegistration; };
  p.stopBgm = [&form] { StopBgm(form); };
  p.saveOperationState = [&form](const std::string& name) { SaveOperationStateOf(form, name); };
  p.teacherEditMode = [&s] { return s.TeacherEditMode; };
  p.saveHistoryFiles = [&form, &w] {
    if (w.recentFileMenus) SaveHistoryFiles(form.State().Paths.SettingsPrefix, w.recentFileMenus());
  };
  p.loadOperationState = [&form](const std::string& name) { LoadOperationStateOf(form, name); };
  p.registerPlayerForContest = [&form](const User& user) {
    return form.Services().exchange->RegisterContestPlayer(user, 2).first;
  };
  p.updateContestButton = [&form] { form.Services().exchange->UpdateContestButton(); };
  p.repaint = [&form] { form.Window().update(); };
  p.saveTreasureData = [&form] {
    TreasureHuntServices& trip = *form.Services().treasure;
    // A trip record that was not loaded is skipped, because saving it would write values that
    // didn't come from the player's data.
    if (trip.TripRecordLoaded()) trip.SaveTreasureData();
  };
  p.resetPlayerView = [&form] { ResetPlayerViewOf(form); };
  p.testOpen = [&form] { return !form.State().OpenTestPath.empty(); };
  // TODO(pelmora): the test selection's special-training folder joins here.
  p.closeTestWithMessage = [&form](const std::string& message) {
    form.TestChoice().CloseTest(message, false);
  };
  p.focusAnswerBox = [&form] { form.Screen()->memoAns->setFocus(); };
  p.setUpModeAgain = [&form] {
    TestChooser& c = form.TestChoice();
    if (c.modeButtonClick) {
      // The main state and the mode object each hold this flag. Both are flipped before the click
      // handler runs, so it sees them agree.
      form.State().CheckMode = !form.State().CheckMode;
      form.Mode().checkMode = form.State().CheckMode;
      c.modeButtonClick(1);
    } else {
      c.ApplyCurrentMode();
    }
  };
  p.closeTestAndReturn = [&form] { form.TestChoice().CloseTest({}, true); };
  p.checkOrPracticeMode = [&form] { return form.Mode().checkMode || form.Mode().practiceMode; };
  p.drawSelectPrompt = [&form] { form.Course().DrawSelectPrompt(); };
  p.updateTitleAnimation = [&form] { form.Services().rewards->UpdateTitleAnimation(); };
  p.setChosenUser = [&form](const User& user) { FindPlayerWindow(form)->ChosenUser = user; };
  return p;
}

}  // namespace

std::unique_ptr<WorkingState> AttachWorkState(MainWindowHost& form) {
  // The object stays at the same address when the pointer is returned, so the references to w in
  // the callbacks remain valid. The steps are given w directly, because the form can hold this
  // state only after the return; the handlers that call form.WorkState() run later.
  auto work = std::make_unique<WorkingState>();
  WorkingState& w = *work;
  MainState& s = form.State();
  MainScreen& screen = *form.Screen();
  AttachMixer(form, w);
  AttachEditModes(form, w);
  w.PlayerSwitch = std::make_unique<PlayerSwitcher>(PlayerSwitchHostOf(form, w));
  QObject::connect(screen.btPlayer, &QPushButton::clicked, &form.Window(), [&form] { btPlayerClick(form); });

  w.RestTime.restTimeFolder = s.Paths.RestTimeFolder;
  AttachBgm(form, w);
  return work;
}

bool SaveOperationStateOf(MainWindowHost& form, const std::string& name) {
  // The controls are read into Values first; without this, changes since the last load or save
  // would be lost. The result is that of the writing.
  GatherValues(form);
  return SaveOperationState(ContextOf(form), form.WorkState().Values, name);
}

// Reads a player's operation state into Values and lets the hooks put it into the window. During
// the creation, the music isn't started and the talk window counts as missing.
void LoadOperationStateOf(MainWindowHost& form, const std::string& name, bool creating) {
  WorkingState& w = form.WorkState();
  MainScreen& screen = *form.Screen();
  OperationStateHooks h;
  h.applyVolume = [&form, &screen](int volume) {
    {
      // The signal is blocked and udVolumeClick is called by hand. The box doesn't signal when its
      // value stays the same, so a stored 50 with the box already at 50 would otherwise not reach
      // the mixer; this way it is passed on exactly once.
      const QSignalBlocker block(screen.udVolume);
      screen.udVolume->setValue(volume);
    }
    udVolumeClick(form);
  };
  h.applyMasterMute = [&w](bool mute) { ApplyMasterMute(w, mute); };
  h.applyCheckBoxes = [&form, &screen](bool numLock, bool picLock) {
    screen.cbNumLock->setChecked(numLock);
    screen.cbPicLock->setChecked(picLock);
    form.Media().cbPicLockClick();
  };
  h.stopBgm = [&form] { StopBgm(form); };
  h.applyBgmBox = [&form, &screen, &w, creating](bool on) {
    // Folder and random order are set before PlayBgm below, which asks the main state for the
    // folder.
    form.State().BgmPath = w.Values.BgmPath;
    form.Media().BgmOrder.BgmRandom = w.Values.BgmRandom;
    {
      const QSignalBlocker block(screen.cbBGM);
      screen.cbBGM->setChecked(on);
    }
    // The creation does not start the music (the settings' start rule).
    if (on && !creating && !form.State().LoadingAtStart) w.Bgm->PlayBgm(false);
  };
  h.setSelectedTest = [&w](const std::string& path) {
    w.SelectedTest = path;
    if (w.setSelectionTest) w.setSelectionTest(path);
  };
  h.watchListWindowExists = [&w] { return static_cast<bool>(w.setWatchEntries); };
  h.setWatchList = [&w](const std::vector<std::string>& entries) {
    if (w.setWatchEntries) w.setWatchEntries(entries);
  };
  h.loadPrintSettings = [&form](const std::string& player) { LoadPrintSettingsOf(form, player); };
  // The talk settings exist once the world trip's chatter does, except
  // during the main window's creation.
  h.talkWindowExists = [&w, creating] { return !creating && static_cast<bool>(w.resolveTalkFile); };
  h.resolveTalkFile = [&w](const std::string& text, bool mascot) { return w.resolveTalkFile(text, mascot); };
  h.talkStandardMain = form.State().Settings.ChatterStandardMain;
  h.talkStandardMascot = form.State().Settings.ChatterStandardVu;
  h.openTestPath = form.State().OpenTestPath;
  // The caption of the player button tells whether a player is chosen, so the caption must be up
  // to date before the load.
  h.playerChosen = screen.btPlayer->text() != QString::fromUtf8(kBlankPlayerName);
  h.creating = creating;
  h.repaint = [&form] { form.Window().update(); };
  EnableBgmControls(form);
  LoadOperationState(ContextOf(form), w.Values, name, h);
  form.State().BgmPath = w.Values.BgmPath;
  // Called last, because the chatter takes its talk settings from the values just loaded.
  if (w.talkValuesLoaded) w.talkValuesLoaded(creating);
}

void btEditorClick(MainWindowHost& form) {
  WorkingState& w = form.WorkState();
  MainState& s = form.State();
  form.StopQuestionSound();
  PasswordResult result;
  const bool changed = w.EditModes->AskEditPassword(result, PasswordMode::Either);
  (void)changed;
  if (result == PasswordResult::Cancelled) return;
  if (result == PasswordResult::Wrong) {
    // A wrong password also unticks the box for keeping it.
    form.Screen()->cbPassword->setChecked(false);
    ShowNotice("編集パスワードが正しくありません。");
    return;
  }
  EditorServices& editor = *form.Services().editor;
  // The editor keeps its text when it holds the same test for the same player.
  if (!s.OpenTestPath.empty() && EditorNeedsReload(editor.EditedFilePath(), s.OpenTestPath,
                                                   s.EditorLoadedPlayerCode, s.CurrentUser.PlayerCode)) {
    // The player's code is noted with the load, so the next click for the same test and player
    // keeps the text in the editor. The progress message lasts until the end of this block.
    s.EditorLoadedPlayerCode = s.CurrentUser.PlayerCode;
    ProgressMessageScope progress(w.Progress, &form.Window(), "テストを読み込んでいます");
    if (w.loadTestIntoEditor) w.loadTestIntoEditor(s.OpenTestPath);
  }
  SetEditorButtonGlyph(form, s.TeacherEditMode ? 1 : 0);
  form.Services().guide->WelcomeGuideStep(TaskBits(kEditorGuideTasks), 3);
  editor.OpenEditor(s.TeacherEditMode);
  form.Services().guide->WelcomeGuideStep(TaskBits(kEditorGuideTasks), 1);
  // (The editor's own opening sets up the main mode after it closes.)
}

void ToggleTeacherEditMode(MainWindowHost& form, int reportFailure) {
  form.WorkState().EditModes->ToggleTeacherEditMode(reportFailure);
  // The glyph follows the flag as it is after the attempt, so a refused change still shows the
  // mode in effect.
  SetEditorButtonGlyph(form, form.State().TeacherEditMode ? 1 : 0);
}

// Index 1 stands for teacher mode, anything else for the plain button. The index is also kept in
// the working state and as a property of the button.
void SetEditorButtonGlyph(MainWindowHost& form, int index) {
  form.WorkState().EditorButtonGlyph = index;
  QPushButton* button = form.Screen()->btEditor;
  button->setProperty("glyph", index);
  // Teacher rights show on the button: a red pencil mark beside the caption.
  button->setText(index == 1 ? QStringLiteral("✎編 集") : QStringLiteral("編 集"));
}

void btPlayerClick(MainWindowHost& form) { form.WorkState().PlayerSwitch->ChoosePlayer(); }

void SwitchCurrentUser(MainWindowHost& form, const User& user) {
  form.WorkState().PlayerSwitch->SwitchCurrentUser(user);
}

// This and the next two functions work on the one Progress object of the working state, which
// btEditorClick also uses while it loads a test.
void ShowProgressMessage(MainWindowHost& form, QWidget* parent, const std::string& text, int tag) {
  form.WorkState().Progress.Show(parent, text, tag);
}

void UpdateProgressMessage(MainWindowHost& form, const std::string& text) {
  form.WorkState().Progress.Update(text);
}

void CloseProgressMessage(MainWindowHost& form) { form.WorkState().Progress.Close(); }

// Passes the box's volume to the mixer, with two exceptions. A change that came from the mixer
// itself is not sent back, and before the mixer is open only the fact of the change is noted, for
// OpenMainMixer to apply.
void udVolumeClick(MainWindowHost& form) {
  WorkingState& w = form.WorkState();
  if (w.VolumeUpdating) return;
  if (!w.MixerOpen) {
    w.VolumeBeforeMixer = true;
    return;
  }
  ApplyVolumeToMixer(*w.Mixer, form.Screen()->udVolume->value());
}

void Mixer1ControlChange(MainWindowHost& form, MixerItem* /*item*/, MixerControl* ctrl) {
  WorkingState& w = form.WorkState();
  MainScreen& screen = *form.Screen();
  MixerItem* speakers = w.Mixer->GetSpeakersLine();
  // Example: the system volume changes to 40, the box is set to 40 and signals, and udVolumeClick
  // returns at once because of this flag. Without it, the value would go back to the mixer that
  // just reported it.
  w.VolumeUpdating = true;
  try {
    if (speakers && ctrl && ctrl == speakers->FindVolumeControl())
      screen.udVolume->setValue(w.Mixer->GetMasterVolume());
  } catch (const EMixerError&) {
  }
  // Reached after a mixer error in the block above as well, so the flag doesn't stay set and cut
  // the box off from the mixer.
  w.VolumeUpdating = false;
  if (speakers) ShowVolumeInLabel(screen);
}

}  // namespace pm
