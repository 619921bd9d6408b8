#pragma once
// The editor's commands on files: "素材ファイル表示" (pmMaterialOpenClick) from
// the editor's page, the text viewer or the function-mark assist, the viewer
// hand-over with the editor's own picture viewers and sound players, and
// "他のテストを検索". The editor hands the names it does not know to Run()
// through its command seam.
#include <QPoint>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/files/ViewerHandOver.h"
#include "editor/textview/TestSearchWindow.h"
#include "editor/textview/TextViewerWindow.h"
#include "editor/viewers/ViewerHost.h"
#include "foundation/controls/DialogAtFirstUse.h"

class QLineEdit;

namespace pm {

class EditorWindow;
class PictureViewerWindow;
class SoundPlayerWindow;
class OpenPictureDialog;
class OpenSoundDialog;
class TestTextEdit;
struct MaterialImportSide;

struct MaterialFileHost {
  // The main window's background music: pauseBgm pauses playing music and
  // says whether it did; resumeBgm plays it on.
  std::function<bool()> pauseBgm = [] { return false; };
  std::function<void()> resumeBgm = [] {};
  // What the editor's viewers need of the main window.
  ViewerHost viewers;
  // The text viewer's needs (its material check is set here).
  RefTextHost text;
  // The function-mark assist's first box ("表示" of the assist).
  std::function<QLineEdit*()> assistBox = [] { return nullptr; };
  // The material import of the mark commands (save dialogs, clipboard).
  std::function<MaterialImportSide*()> importSide = [] { return nullptr; };
};

class MaterialFileCommands {
 public:
  MaterialFileCommands(EditorWindow& editor, MaterialFileHost host);
  ~MaterialFileCommands();

  // "pmSozaiOpen" (the editor's page), "bbOpenFN" (the assist's "表示") and
  // "mmTestFind"; false for other names.
  bool Run(const QString& name);

  enum class Sender { Editor, TextViewer, Assist };
  void pmMaterialOpenClick(Sender sender);
  // OpenWithViewerTool with the editor's settings and viewers.
  bool OpenWithViewerTool(const std::string& displayName, const std::string& file, bool toolsAllowed,
                          const std::string& caption);
  void OpenPictureViewer(const std::string& file, bool toolAllowed);
  void OpenSoundPlayer(const std::string& file, bool toolAllowed);
  // "他のテストを検索 (&G)" with the page's selection in the search box.
  void mmTestFindClick();
  // The editor's viewers are freed and the text viewer closed.
  void CloseViewers();

  TextViewerWindow& RefText();
  TestSearchWindow& TestFind();
  std::vector<std::unique_ptr<PictureViewerWindow>> PictureViewerForms;
  std::vector<std::unique_ptr<SoundPlayerWindow>> SoundPlayerForms;
  QPoint PictureViewerPos{-999, -999};
  QPoint SoundPlayerPos{-999, -999};
  // Tests look at the editor's viewers without their modal loop.
  static std::function<void(QWidget*)>& ModalHook();

 private:
  ViewerToolContext Context();
  void ShowModal(QWidget* window);
  std::string AskForMissingFile(const std::string& missing, bool picture, bool assist);

  EditorWindow& editor_;
  MaterialFileHost host_;
  // The test search may hold the text viewer as its child window: the
  // viewer goes first.
  std::unique_ptr<TestSearchWindow> testFind_;
  std::unique_ptr<TextViewerWindow> refText_;
  DialogAtFirstUse<OpenPictureDialog> pictureOpen_;
  DialogAtFirstUse<OpenSoundDialog> soundOpen_;
};

}  // namespace pm
