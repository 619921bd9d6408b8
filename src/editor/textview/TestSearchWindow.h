#pragma once
// "他のテストを検索": the tests of the test folder and the work-in-progress
// folder (with their sub-folders) that hold a text; a listed test opens in
// the text viewer at its first hit, or in teacher edit mode with an outside
// text tool in that tool. Made once; the editor shows it modally with the
// page's selection in the search box.
#include <functional>
#include <string>

#include "editor/files/TestSearch.h"
#include "foundation/controls/KeyPreviewDialog.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace pm {

class TextViewerWindow;

struct TestFindHost {
  std::string programFolder, testsFolder, wipFolder, materialsFolder;
  bool serverFlag = false;
  std::function<bool()> teacherEditMode = [] { return false; };
  // The settings' text tool (empty when off).
  std::function<std::string()> textTool = [] { return std::string(); };
  // The settings window's caption of the text tool's label.
  std::string textToolLabel = "テキストファイル表示用ツール";
  // The viewer the listed tests open in (without modality).
  std::function<TextViewerWindow*()> viewer = [] { return nullptr; };
  // A body copy opened with the text tool (OpenWithViewerTool).
  std::function<void(const std::string& file, const std::string& caption)> openWithTool;
  // The main window's key-up handler and dialog-shown hook.
  std::function<void(QKeyEvent*)> mainKeyUp;
  std::function<bool(QWidget*)> dialogShown;
  // The progress message over the list; an empty text closes it, "n/total"
  // updates go to update.
  std::function<void(QWidget* over, const std::string& text)> progress;
  std::function<void(const std::string& text)> progressUpdate;
};

class TestSearchWindow : public KeyPreviewDialog {
  Q_OBJECT
 public:
  explicit TestSearchWindow(TestFindHost host = {}, QWidget* owner = nullptr);

  QGroupBox* gbFolders = nullptr;
  QCheckBox* cbTestFolder = nullptr;  // 「テスト」
  QCheckBox* cbWipFolder = nullptr;   // 「作りかけテスト」
  QGroupBox* gbFiles = nullptr;
  QCheckBox* cbSavedFiles = nullptr;   // .txt
  QCheckBox* cbBackupFiles = nullptr;  // .bak
  QLineEdit* edSearchText = nullptr;
  QPushButton* btFind = nullptr;
  QListWidget* lboxFound = nullptr;
  QPushButton* btRef = nullptr;
  QPushButton* btClose = nullptr;

  void btFindClick();
  void btRefClick();
  TestSearchRequest Request() const;
  void FitListScrollWidth();

 protected:
  bool FormKey(QKeyEvent* event, QObject* target) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TestFindHost host_;
};

}  // namespace pm
