#include "app/MediaViewersLink.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>

#include "app/EditorLink.h"
#include "app/MainKeyMap.h"
#include "app/MainScreen.h"
#include "app/MainState.h"
#include "app/MainWindowHost.h"
#include "app/QuestionMedia.h"
#include "editor/EditorWindow.h"
#include "editor/assist/FunctionMarkAssistDialog.h"
#include "editor/textview/MaterialFileCommands.h"
#include "editor/viewers/PictureViewerWindow.h"
#include "editor/viewers/SoundPlayerWindow.h"
#include "foundation/services/SystemFacts.h"
#include "foundation/services/WebPages.h"
#include "settings/SettingsFile.h"
#include "testrun/worksheet/print/PrintPreviewWindow.h"
#include "workstate/WorkState.h"

namespace pm {

namespace {

// The question media's windows: the real picture viewer and sound player.
// A viewer destroyed before the main window is simply gone from here.
class ViewerMediaWindows : public MediaWindows {
 public:
  QPointer<PictureViewerWindow> picture;
  QPointer<SoundPlayerWindow> sound;
  std::function<std::vector<std::string>()> tools;
  std::function<void()> repaintQuestion;
  // The page buttons of the viewer while the print preview shows it.
  std::function<void()> previewPrev, previewNext;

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

  // The main window's keys on the viewers: <Esc> closes both, <Alt> in the
  // answer box focuses the picture viewer before the sound player, and the
  // media cycle (<Ctrl>, <Ctrl>+<Alt>) closes or focuses the viewer of its
  // position. False for the other actions.
  bool RunKey(KeyAction action) {
    switch (action) {
      case KeyAction::CloseViewers:
        if (PictureViewerVisible()) ClosePictureViewer();
        CloseSoundViewer();
        return true;
      case KeyAction::FocusViewer:
        if (picture && picture->isVisible())
          Focus(picture);
        else if (SoundViewerVisible())
          Focus(sound);
        return true;
      case KeyAction::FocusPictureViewer:
        if (picture && picture->isVisible()) Focus(picture);
        return true;
      case KeyAction::ClosePictureViewer:
        if (PictureViewerVisible()) ClosePictureViewer();
        return true;
      case KeyAction::FocusSoundViewer:
        if (SoundViewerVisible()) Focus(sound);
        return true;
      case KeyAction::CloseSoundViewer:
        CloseSoundViewer();
        return true;
      default:
        return false;
    }
  }

 private:
  static void Focus(QWidget* viewer) {
    viewer->raise();
    viewer->activateWindow();
  }
};

// Keeps the main window's key state told whether a viewer shows, so that
// its keys focus or close the viewer instead of opening it again.
class VisibilityWatch : public QObject {
 public:
  VisibilityWatch(QWidget* viewer, MainWindowHost& form, bool ScreenModeState::*flag)
      : QObject(viewer), form_(form), window_(&form.Window()), flag_(flag) {
    viewer->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && window_)
      form_.Mode().*flag_ = static_cast<QWidget*>(watched)->isVisible();
    return false;
  }

 private:
  MainWindowHost& form_;
  QPointer<QMainWindow> window_;  // the main window while it lives
  bool ScreenModeState::*flag_;
};

// The viewers joined to one main window: made with the first viewer, it
// hands the question media the real windows and takes the viewers' keys.
class ViewersJoint : public QObject {
 public:
  explicit ViewersJoint(MainWindowHost& form)
      : QObject(&form.Window()), windows(std::make_shared<ViewerMediaWindows>()) {
    setObjectName(QStringLiteral("MediaViewersJoint"));
    windows->tools = [&form] {
      std::vector<std::string> tools;
      const std::string& file = form.State().CurrentSettingsFile.empty()
                                    ? form.State().Paths.StandardSettingsFile
                                    : form.State().CurrentSettingsFile;
      if (const auto ini = ReadSettingsFile(file))
        for (const auto& [key, value] : ini->KeyLines(section::kTools)) tools.push_back(value);
      return tools;
    };
    windows->repaintQuestion = [&form] {
      if (form.Screen()) form.Screen()->RepaintQuestionView();
    };
    form.Media().SetWindows(windows);
    auto previous = form.FeatureKeyActions();
    std::weak_ptr<ViewerMediaWindows> weak = windows;
    form.FeatureKeyActions() = [weak, previous](KeyAction action, Qt::KeyboardModifiers shift) {
      if (const auto w = weak.lock(); w && w->RunKey(action)) return true;
      return previous && previous(action, shift);
    };
  }
  std::shared_ptr<ViewerMediaWindows> windows;
};

ViewerMediaWindows& JoinedWindows(MainWindowHost& form) {
  auto* joint =
      form.Window().findChild<ViewersJoint*>(QStringLiteral("MediaViewersJoint"), Qt::FindDirectChildrenOnly);
  if (!joint) joint = new ViewersJoint(form);
  return *joint->windows;
}

}  // namespace

ViewerHost MakeViewerHost(MainWindowHost& form) {
  ViewerHost h;
  h.programFolder = form.State().Paths.ProgramFolder;
  h.outsideTools = [&form] { return JoinedWindows(form).OutsideTools(); };
  h.focusAnswerBox = [&form] {
    if (form.Screen() && form.Screen()->memoAns) {
      form.Window().activateWindow();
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
  h.mainWindowGeometry = [&form] { return form.Window().frameGeometry(); };
  h.questionPicturePanel = [&form] {
    QWidget* panel = form.Screen() ? form.Screen()->questionViewPanel : nullptr;
    if (!panel) return QRect(form.Window().pos() + QPoint(8, 120), QSize(400, 300));
    return QRect(panel->mapToGlobal(QPoint(0, 0)), panel->size());
  };
  h.mixer = form.WorkState().Mixer.get();
  return h;
}

QWidget* CreateRefSoundWindow(MainWindowHost& form) {
  auto* player = new SoundPlayerWindow(MakeViewerHost(form));
  JoinedWindows(form).sound = player;
  new VisibilityWatch(player, form, &ScreenModeState::soundViewerVisible);
  return player;
}

QWidget* CreateRefPicWindow(MainWindowHost& form) {
  ViewerHost host = MakeViewerHost(form);
  ViewerMediaWindows& windows = JoinedWindows(form);
  host.showPrevPreviewPage = [&windows] {
    if (windows.previewPrev) windows.previewPrev();
  };
  host.showNextPreviewPage = [&windows] {
    if (windows.previewNext) windows.previewNext();
  };
  auto* viewer = new PictureViewerWindow(host);
  windows.picture = viewer;
  new VisibilityWatch(viewer, form, &ScreenModeState::pictureViewerVisible);
  return viewer;
}

void ShowPreviewWithViewer(MainWindowHost& form, PrintPreviewWindow& preview) {
  ViewerMediaWindows& windows = JoinedWindows(form);
  QPointer<PictureViewerWindow> viewer = windows.picture;
  const Qt::WindowFlags flags = viewer ? viewer->windowFlags() : Qt::WindowFlags();
  // The viewer's caption names the page: its picture is copied under the
  // page's own name into a private folder that goes with the preview.
  auto folder = std::make_shared<QTemporaryDir>(QString::fromStdString(PrivateTempFolder()) +
                                                QStringLiteral("/preview-XXXXXX"));
  if (viewer) {
    preview.ShowPictureViewer = [&form, &preview, viewer, flags, folder](const std::string& path) {
      if (!viewer) return;
      // The viewer belongs to the modal preview while it shows its pages,
      // so that both take input.
      if (viewer->parentWidget() != &preview) {
        viewer->hide();
        viewer->setParent(&preview, flags);
      }
      std::string shown = path;
      const QListWidgetItem* item = preview.pageList->currentItem();
      if (folder->isValid() && item) {
        QString name = item->text() + QStringLiteral(".png");
        name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
        const QString copy = folder->filePath(name);
        QFile::remove(copy);
        if (QFile::copy(QString::fromStdString(path), copy)) shown = copy.toStdString();
      }
      form.Media().ShowPictureViewer(shown, QRect(-1, -1, -1, -1), true, false, QPoint(-1, -1));
    };
    windows.previewPrev = [&preview] { preview.ShowPrevPreviewPage(); };
    windows.previewNext = [&preview] { preview.ShowNextPreviewPage(); };
  }
  preview.exec();
  preview.ShowPictureViewer = nullptr;
  windows.previewPrev = windows.previewNext = nullptr;
  if (viewer && viewer->parentWidget() == &preview) {
    // Back to the main window's own viewer before the preview goes.
    viewer->hide();
    viewer->setParent(nullptr, flags);
  }
}

QWidget* CreateRefTextWindow(MainWindowHost& form) {
  EditorWindow* editor = FindEditorWindow();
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
      if (auto* assist = qobject_cast<FunctionMarkAssistDialog*>(w)) return assist->edArgumentA;
    return nullptr;
  };
  auto commands = std::make_shared<MaterialFileCommands>(*editor, host);
  auto previous = editor->commandSeam;
  editor->commandSeam = [commands, previous](const QString& name) {
    if (commands->Run(name)) return;
    if (previous) previous(name);
  };
  // The marks' "ふりがなファイルを表示" shows the furigana file in the same
  // viewers as the material files.
  std::weak_ptr<MaterialFileCommands> viewers = commands;
  editor->showFileInViewer = [viewers](const std::string& file, bool toolsAllowed,
                                       const std::string& caption) {
    if (const auto c = viewers.lock()) c->OpenWithViewerTool(file, file, toolsAllowed, caption);
  };
  // The viewers are closed and freed when the editor closes. The commands
  // live as long as the editor's seam holds them (they go before the
  // editor's child windows).
  std::weak_ptr<MaterialFileCommands> weak = commands;
  QObject::connect(editor, &QDialog::finished, editor, [weak] {
    if (const auto c = weak.lock()) c->CloseViewers();
  });
  return nullptr;
}

}  // namespace pm
