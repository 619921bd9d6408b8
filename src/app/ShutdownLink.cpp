#include "app/ShutdownLink.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QThread>

#include "app/EditorLink.h"
#include "app/MainScreen.h"
#include "app/MainState.h"
#include "app/MainWindowHost.h"
#include "app/QuestionMedia.h"
#include "app/SplashScreen.h"
#include "app/WorkStateLink.h"
#include "editor/EditorWindow.h"
#include "editor/ReferencePageWindow.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/services/FileNameRules.h"
#include "foundation/services/SystemFacts.h"
#include "foundation/sound/EffectSound.h"
#include "foundation/sound/MediaPlayer.h"
#include "foundation/sound/SoundDevice.h"
#include "foundation/testtext/TestTextEdit.h"
#include "neighbours/Neighbours.h"
#include "workstate/HistoryFiles.h"
#include "workstate/WorkState.h"

namespace pm {

namespace {

std::uint32_t NowTick() {
  auto& seams = ShutdownTestSeams();
  return seams.tickCount ? seams.tickCount() : TickCount();
}

// Lets the user interface breathe for a moment; the events that arrive are
// run once.
void Pause(int ms) {
  auto& seams = ShutdownTestSeams();
  if (seams.pause) return seams.pause(ms);
  QThread::msleep(static_cast<unsigned long>(ms));
}

void ReportFailedSave(const std::string& what) {
  ShowMessage(MsgKind::Warning, "次のデータを，保存できませんでした。\r\n\r\n" + what, MsgButtons::Ok,
              Beep::Error);
  Pause(100);
  QCoreApplication::processEvents();
}

bool IsUndoable(ReferencePageWindow* page) { return page->RichEdit() && page->RichEdit()->CanUndo(); }

// Step 6: the editor's reference pages that were changed. False on Cancel.
bool SaveReferencePages(MainWindowHost& form) {
  EditorWindow* editor = FindEditorWindow();
  if (!editor) return true;
  int changed = 0;
  for (ReferencePageWindow* page : editor->RefPageForms())
    if (page->isVisible() && IsUndoable(page)) ++changed;
  if (changed == 0) return true;
  char text[160];
  std::snprintf(text, sizeof text, "ちょい置きが変更されています。（%dページ）\r\n\r\n保存しますか。",
                changed);
  const MsgResult answer = ShowMessage(MsgKind::Confirmation, text, MsgButtons::YesNoCancel, Beep::Warning);
  if (answer == MsgResult::Cancel) return false;
  if (answer != MsgResult::Yes) return true;
  const DataPaths& paths = form.State().Paths;
  for (ReferencePageWindow* page : editor->RefPageForms()) {
    std::string path = page->RefFileName;
    if (path.empty()) continue;
    // A page taken from the tests is kept in the scratch folder: the
    // tests themselves are changed only through the editor's saves.
    if (IsPathInFolder(paths.TestsFolder, path, true) ||
        IsPathInFolder(paths.WorkInProgressFolder, path, true))
      path = paths.ScratchFolder + "/" + QFileInfo(QString::fromStdString(path)).fileName().toStdString();
    WriteRawFile(path, page->RichEdit()->toPlainText().toStdString());
    if (form.State().Settings.HistoryCount > 0) editor->AddReferHistory(path);
  }
  return true;
}

}  // namespace

std::string RunTimeSummary(std::uint32_t elapsedMs) {
  const std::uint32_t s = elapsedMs / 1000;
  const std::uint32_t m = s / 60;
  const std::uint32_t h = m / 60;
  std::string text = "【今回のぺるもっと】";
  if (h > 0) text += " " + std::to_string(h) + " 時間";
  if (m % 60 > 0) text += " " + std::to_string(m % 60) + " 分";
  if (s % 60 > 0) text += " " + std::to_string(s % 60) + " 秒";
  return text;
}

std::function<void()>& ContestSenderEnd() {
  static std::function<void()> end;
  return end;
}

ShutdownSeams& ShutdownTestSeams() {
  static ShutdownSeams seams;
  return seams;
}

bool FormClose(MainWindowHost& form) {
  MainState& state = form.State();
  Neighbours& n = form.Services();
  // The question sound stops; the question with the time used.
  form.StopQuestionSound();
  const std::string summary = RunTimeSummary(NowTick() - state.StartTick);
  if (ShowMessage(MsgKind::Confirmation, "ぺるもらを終了します。いいですか。\r\n\r\n" + summary,
                  MsgButtons::YesNo) != MsgResult::Yes)
    return false;
  // The contest sender stops waiting.
  if (ContestSenderEnd()) ContestSenderEnd()();
  // The editor's test and its reference pages; the test's question is
  // left out when the data folder has gone (nothing could be saved there).
  if (!DataStore().QuitRequested) {
    if (EditorWindow* editor = FindEditorWindow()) {
      if (editor->ConfirmSaveIfModified(true, "編集中のテストが変更されています。テストを保存しますか。",
                                        false) == 2)
        return false;
    }
  }
  if (!SaveReferencePages(form)) return false;
  // The rest-time pages settle what is in progress.
  MainScreen* screen = form.Screen();
  if (screen && screen->recordsPanel->isVisible() && screen->restTimePanel->isVisible()) {
    if (screen->pcFruit->currentWidget() == screen->tsMap && n.treasure->MapState() == 3)
      n.treasure->FindTreasure();
    screen->recordsCloseButton->click();
  }
  // The player's state, the recent-file lists, the trip.
  bool saved = false;
  try {
    saved = SaveOperationStateOf(form, state.CurrentUser.Name);
  } catch (...) {
  }
  if (!saved) ReportFailedSave("\"操作保存.txt\"");
  if (state.TeacherEditMode) {
    bool ok = true;
    try {
      WorkingState& w = form.WorkState();
      if (w.recentFileMenus) ok = SaveHistoryFiles(state.Paths.SettingsPrefix, w.recentFileMenus());
    } catch (...) {
      ok = false;
    }
    if (!ok) ReportFailedSave("\"ファイル履歴.txt, 作りかけ履歴.txt, ちょい置き履歴.txt, 注目リスト.txt\"");
  }
  if (n.treasure->TripRecordLoaded()) {
    try {
      n.treasure->SaveTreasureData();
    } catch (...) {
      ReportFailedSave("\"宝探し.txt\"");
    }
  }
  // Automatic writes kept because another PC held their files are made now;
  // what still cannot be written is named.
  if (!WriteKeptChanges()) {
    std::string names;
    for (const std::string& path : KeptChangePaths()) {
      if (!names.empty()) names += ", ";
      names += QFileInfo(QString::fromStdString(path)).fileName().toStdString();
    }
    ReportFailedSave("\"" + names + "\"");
  }
  // Every sound stops; the master volume is given back.
  StopEffectSound();
  AudioMixer* mixer = form.WorkState().Mixer.get();
  auto hasVolume = [mixer] {
    try {
      return mixer && mixer->GetSpeakersLine() && mixer->GetSpeakersLine()->HasVolumeControl();
    } catch (...) {
      return false;
    }
  };
  if (hasVolume()) {
    try {
      mixer->SetMasterMute(false);
      mixer->SetMasterVolume(0);
    } catch (...) {
    }
  }
  for (MediaPlayer* p : {form.Media().mpBGM.get(), form.Media().mpSnd.get(), form.Media().mpBestBM.get()})
    if (p && p->IsOpen()) p->Close();
  n.treasure->CloseRadar();
  if (hasVolume() && state.MasterVolumeAtStart >= 0) {
    try {
      mixer->SetMasterVolume(state.MasterVolumeAtStart);
    } catch (...) {
    }
  }
  // The start directory again; the closing splash.
  QDir::setCurrent(QString::fromStdString(state.StartDirectory));
  QCoreApplication::processEvents();
  if (ShutdownTestSeams().showClosingSplash) {
    ShutdownTestSeams().showClosingSplash();
  } else {
    SplashScreen splash(SplashScreen::Kind::Closing);
    splash.show();
    splash.repaint();
    Pause(1600);
  }
  return true;
}

void FormDestroy(MainWindowHost& form) {
  QuestionMedia& media = form.Media();
  if (media.mpBestBM && media.mpBestBM->IsOpen()) media.mpBestBM->Close();
  // Only the copy made in the private temporary folder goes.
  const std::string& path = media.BestSoundPath;
  if (!path.empty() && IsPathInFolder(PrivateTempFolder(), path, false))
    QFile::remove(QString::fromStdString(path));
  // The sound objects go while the toolkit and the sound server's connection
  // are still whole; torn down later they crash or hang the end.
  ReleaseSoundObjects();
}

void bbCloseClick(MainWindowHost& form) { form.Window().close(); }

namespace {
// The main window's close command, whoever gives it (the close button, the
// window frame, the key map, the data store): the close handler decides.
class CloseFilter : public QObject {
 public:
  explicit CloseFilter(MainWindowHost& form) : QObject(&form.Window()), form_(form) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &form_.Window() || event->type() != QEvent::Close) return false;
    if (closing_) return false;
    closing_ = true;
    const bool goOn = FormClose(form_);
    closing_ = false;
    if (!goOn) {
      event->ignore();
      return true;
    }
    return false;
  }

 private:
  MainWindowHost& form_;
  bool closing_ = false;
};
}  // namespace

void LinkShutdown(MainWindowHost& form) {
  if (form.Screen() && form.Screen()->bbClose)
    QObject::connect(form.Screen()->bbClose, &QPushButton::clicked, &form.Window(),
                     [&form] { bbCloseClick(form); });
  form.Window().installEventFilter(new CloseFilter(form));
  QObject::connect(qApp, &QCoreApplication::aboutToQuit, &form.Window(), [&form] { FormDestroy(form); });
}

}  // namespace pm
