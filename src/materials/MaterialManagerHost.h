#pragma once
// What the material manager needs of the windows around it: the main
// window's data paths, settings and hooks, and the test editor's state. Each
// is a narrow interface with a harmless stand-in, so the window runs before
// its neighbours exist and they replace the stand-ins without touching it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor/files/ViewerHandOver.h"
#include "settings/DataPaths.h"

class QKeyEvent;
class QWidget;

namespace pm {

// The test editor as the material manager sees it.
class MaterialEditorLink {
 public:
  struct ReferencePage {
    std::string file;
    bool inUse = false;
    bool modified = false;
  };
  virtual ~MaterialEditorLink() = default;
  // The test being edited ("/" form; empty when none) and whether its test
  // page has changes not saved yet.
  virtual std::string TestFilePath() { return testFile; }
  virtual bool TestPageModified() { return testModified; }
  virtual std::vector<ReferencePage> ReferencePages() { return referencePages; }
  // Line 1 before and after ":" and the text of the test page.
  virtual std::string PropertyText() { return propertyText; }
  virtual std::string CountsText() { return countsText; }
  virtual std::string TestPageText() { return pageText; }
  virtual void SetTestPageText(const std::string& text) { pageText = text; }
  // The test version of the page (0-9).
  virtual int TestVersion() { return testVersion; }
  // Appends text to the test page as one change of the editor's own undo:
  // the page's text loses its trailing blanks and line ends and gets one
  // line end when it has lines, the text goes at its end and the caret
  // after it.
  virtual void AppendToTestPage(const std::string& text);
  // Opens a file in the editor: way 0 as the test, 1 as the
  // work-in-progress test, 2 as a new reference page.
  virtual void OpenFileInEditor(const std::string& path, int way) { opened.push_back({path, way}); }

  // The stand-in's state.
  std::string testFile;
  bool testModified = false;
  std::vector<ReferencePage> referencePages;
  std::string propertyText;
  std::string countsText;
  std::string pageText;
  int testVersion = 2;
  struct OpenedFile {
    std::string path;
    int way = 0;
  };
  std::vector<OpenedFile> opened;
};

// The main window's share.
struct MaterialManagerHost {
  DataPaths paths;
  // The settings "画像ファイル拡張子" and "音声ファイル拡張子".
  std::string pictureExtensions = "jpg,bmp";
  std::string soundExtensions = "mp3,wav";
  // MaterialManagerFlags of the operation state (default 0x31).
  std::function<std::uint8_t()> loadFlags;
  std::function<void(std::uint8_t)> storeFlags;
  // The operation guide, the dialog hook, the key-up handler and the help.
  std::function<void(int eventBits, int step)> welcomeGuideStep;
  std::function<bool(QWidget*)> dialogShown;
  std::function<void(QKeyEvent*)> mainKeyUp;
  std::function<void(int contextId)> showHelp;
  // The main window, over which the manager opens (may be null).
  QWidget* mainWindow = nullptr;
  // Outside the program: a folder in the desktop's file manager (false when
  // it did not open), a page of the web service under a title. Unset: the
  // desktop's file manager, nothing for the page.
  std::function<bool(const std::string& folder)> openFolder;
  std::function<void(const std::string& address, const std::string& title)> openWebPage;
  std::string homePage;  // the setting "ホームページ"
  // The viewers a file is shown in ("ファイルを表示"): the editor's own when
  // openWithViewer is set, else OpenWithViewerTool with viewerContext.
  std::function<bool(const std::string& displayName, const std::string& file, bool toolsAllowed,
                     const std::string& caption)>
      openWithViewer;
  std::function<ViewerToolContext()> viewerContext;
};

}  // namespace pm
