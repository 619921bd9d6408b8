#include "app/MediaViewersLink.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "app/EditorLink.h"
#include "app/MainScreen.h"
#include "app/QuestionMedia.h"
#include "app/TForm1.h"
#include "editor/TFormEditor.h"
#include "editor/assist/TFormFuncAssist.h"
#include "editor/textview/MaterialFileCommands.h"
#include "editor/viewers/TFormRefPic.h"
#include "editor/viewers/TFormRefSound.h"
#include "settings/SettingsFile.h"
#include "workstate/WorkState.h"

namespace pm {

namespace {

// The question media's windows: the real picture viewer and sound player.
class ViewerMediaWindows : public MediaWindows {
 public:
  TFormRefPic* picture = nullptr;
  TFormRefSound* sound = nullptr;
  std::function<std::vector<std::string>()> tools;
  std::function<void()> repaintQuestion;

  void ShowPictureViewer(const PictureViewerRequest& r) override {
    if (!picture) return MediaWindows::ShowPictureViewer(r);
    picture->ToolAllowed = r.ToolAllowed;
    picture->CaptionSize = r.CaptionSize;
    picture->CaptionFileName = r.CaptionFileName;
    picture->PageButtons = r.PageButtons;
    picture->MainModeCall = r.MainModeCall;
    picture->PictureFile = r.PictureFile;
    picture->FocusPoint = r.FocusPoint;
    picture->FocusRect = r.FocusRect;
    const bool onTop = r.MainModeCall;
    if (picture->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != onTop)
      picture->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (picture->isVisible()) {
      picture->ShowAgain();
    } else {
      picture->show();
    }
    picture->raise();
    picture->activateWindow();
  }
  bool PictureViewerVisible() override {
    return picture ? picture->isVisible() : MediaWindows::PictureViewerVisible();
  }
  void ClosePictureViewer() override {
    if (!picture) return MediaWindows::ClosePictureViewer();
    picture->hide();
  }
  bool ShowSoundViewer(const SoundViewerRequest& r) override {
    if (!sound) return false;
    sound->cbRep->setChecked(r.Repeat);
    sound->CaptionFileName = false;
    sound->MainModeCall = r.MainModeCall;
    if (!sound->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
      sound->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    sound->AutoPlay = r.AutoPlay;
    sound->SetFileName(r.FileName);
    if (sound->isVisible()) {
      sound->ShowAgain();
      sound->activateWindow();
    } else {
      if (repaintQuestion) repaintQuestion();
      sound->show();
    }
    return true;
  }
  bool SoundViewerVisible() override { return sound && sound->isVisible(); }
  void CloseSoundViewer() override {
    // Closing forgets the file and keeps the place for the next showing.
    if (sound && sound->isVisible()) sound->CloseViewer();
  }
  std::vector<std::string> OutsideTools() override { return tools ? tools() : std::vector<std::string>(); }
};

// Keeps the main window's key state told whether a viewer shows, so that
// its keys focus or close the viewer instead of opening it again.
class VisibilityWatch : public QObject {
 public:
  VisibilityWatch(QWidget* viewer, bool& flag) : QObject(viewer), flag_(flag) {
    viewer->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
      flag_ = static_cast<QWidget*>(watched)->isVisible();
    return false;
  }

 private:
  bool& flag_;
};

std::shared_ptr<ViewerMediaWindows>& Windows() {
  static std::shared_ptr<ViewerMediaWindows> windows;
  return windows;
}

ViewerMediaWindows& JoinedWindows(TForm1& form) {
  if (!Windows()) {
    Windows() = std::make_shared<ViewerMediaWindows>();
    Windows()->tools = [&form] {
      std::vector<std::string> tools;
      const std::string& file = form.State().CurrentSettingsFile.empty()
                                    ? form.State().Paths.StandardSettingsFile
                                    : form.State().CurrentSettingsFile;
      if (const auto ini = ReadSettingsFile(file))
        for (const auto& [key, value] : ini->KeyLines(section::kTools)) tools.push_back(value);
      return tools;
    };
    Windows()->repaintQuestion = [&form] {
      if (form.Screen()) form.Screen()->RepaintImage1();
    };
    form.Media().SetWindows(Windows());
  }
  return *Windows();
}

}  // namespace

ViewerHost MakeViewerHost(TForm1& form) {
  ViewerHost h;
  h.programFolder = form.State().Paths.ProgramFolder;
  h.outsideTools = [&form] { return JoinedWindows(form).OutsideTools(); };
  h.focusAnswerBox = [&form] {
    if (form.Screen() && form.Screen()->memoAns) {
      form.activateWindow();
      form.Screen()->memoAns->setFocus();
    }
  };
  h.mainKeyUp = [&form](QKeyEvent* key) {
    if (form.Screen()) form.Screen()->FormKeyUp(nullptr, key->key(), key->modifiers());
  };
  h.dialogShown = [&form](QWidget* w) { return form.DialogShown(w); };
  h.pauseResumeBgm = [&form](MediaMode mode) { form.Media().PauseResumeBgm(mode); };
  h.waitTenths = [&form](int n) { form.Media().WaitTenths(n); };
  h.autoProgressRunning = [&form] { return form.Mode().autoProgressRunning; };
  h.mainWindowGeometry = [&form] { return form.frameGeometry(); };
  h.questionPicturePanel = [&form] {
    QWidget* panel = form.Screen() ? form.Screen()->pnImage1 : nullptr;
    if (!panel) return QRect(form.pos() + QPoint(8, 120), QSize(400, 300));
    return QRect(panel->mapToGlobal(QPoint(0, 0)), panel->size());
  };
  h.mixer = form.WorkState().Mixer1.get();
  return h;
}

QWidget* CreateRefSoundWindow(TForm1& form) {
  auto* player = new TFormRefSound(MakeViewerHost(form));
  JoinedWindows(form).sound = player;
  new VisibilityWatch(player, form.Mode().soundViewerVisible);
  return player;
}

QWidget* CreateRefPicWindow(TForm1& form) {
  auto* viewer = new TFormRefPic(MakeViewerHost(form));
  JoinedWindows(form).picture = viewer;
  new VisibilityWatch(viewer, form.Mode().pictureViewerVisible);
  return viewer;
}

QWidget* CreateRefTextWindow(TForm1& form) {
  TFormEditor* editor = EditorWindow();
  if (!editor) return nullptr;
  MaterialFileHost host;
  host.pauseBgm = [&form] {
    MediaPlayer* bgm = form.Media().mpBGM.get();
    if (!bgm->IsOpen() || bgm->Mode() != MediaMode::Playing) return false;
    form.Media().PauseResumeBgm(MediaMode::Playing);
    return true;
  };
  host.resumeBgm = [&form] { form.Media().PauseResumeBgm(MediaMode::Stopped); };
  host.viewers = MakeViewerHost(form);
  host.text.programFolder = form.State().Paths.ProgramFolder;
  host.text.outsideTools = host.viewers.outsideTools;
  host.text.openWebPage = [&form](const std::string& address, const std::string& title) {
    WebPageRequest request;
    request.address = address;
    request.title = title;
    form.OpenWebPage(request);
  };
  // "表示" of the function-mark assist reads its first box.
  host.assistBox = []() -> QLineEdit* {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* assist = qobject_cast<TFormFuncAssist*>(w)) return assist->ed1;
    return nullptr;
  };
  auto commands = std::make_shared<TMaterialFileCommands>(*editor, host);
  auto previous = editor->commandSeam;
  editor->commandSeam = [commands, previous](const QString& name) {
    if (commands->Run(name)) return;
    if (previous) previous(name);
  };
  // The viewers are closed and freed when the editor closes. The commands
  // live as long as the editor's seam holds them (they go before the
  // editor's child windows).
  std::weak_ptr<TMaterialFileCommands> weak = commands;
  QObject::connect(editor, &QDialog::finished, editor, [weak] {
    if (const auto c = weak.lock()) c->CloseViewers();
  });
  return nullptr;
}

}  // namespace pm
