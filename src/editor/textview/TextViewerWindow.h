#pragma once
// "テストの参照": the read-only viewer of a text file of the test world (a
// test, a backup, a work-in-progress test, a furigana file) in the editor's
// text control with the mark-up coloured, question numbers, find, web
// search of a selected word, the material-file check, font and background
// choice and the hand-over to an outside tool. Made once; the material-file
// command shows it modally, the test search without modality.
#include <QColor>
#include <QFont>
#include <functional>
#include <string>

#include "foundation/controls/KeyPreviewDialog.h"
#include "settings/SettingsValues.h"

class QAction;
class QMenu;
class QMenuBar;

namespace pm {

class EditPage;
class FindDialog;
class OutsideToolChoiceDialog;
class TestTextEdit;

struct RefTextHost {
  std::string programFolder;
  bool serverFlag = false;
  std::function<SettingsValues()> settings = [] { return SettingsValues(); };
  // The settings window's outside tools ("name｜use｜program").
  std::function<std::vector<std::string>()> outsideTools = [] { return std::vector<std::string>(); };
  // The caption of the settings window's page for question display.
  std::string questionDisplayPageCaption = "問題表示";
  // Opens a web page (only http and https addresses reach it).
  std::function<void(const std::string& address, const std::string& title)> openWebPage;
  // The editor's material-file command with the viewer as sender.
  std::function<void()> materialCheck = [] {};
  // The main window's key-up handler and dialog-shown hook.
  std::function<void(QKeyEvent*)> mainKeyUp;
  std::function<bool(QWidget*)> dialogShown;
  // The progress message over the viewer; an empty text closes it.
  std::function<void(QWidget* over, const std::string& text)> progress;
};

class TextViewerWindow : public KeyPreviewDialog {
  Q_OBJECT
 public:
  explicit TextViewerWindow(RefTextHost host = {}, QWidget* owner = nullptr);
  ~TextViewerWindow() override;

  // Set by the opener.
  std::string ViewedFilePath;
  bool NeedsRecolor = true;
  int FindHitSelected = 0;  // 0 none, 1 found forward (or taken as the search text), 2 found backward
  OutsideToolChoiceDialog* ToolChooser = nullptr;
  QString FindText;
  bool MatchCase = true;

  // The opener's part: the text, the caption and the tool menu.
  void Open(const QString& text, const QString& caption, const std::string& viewedFilePath, bool toolMenu);

  EditPage* Page() const { return page_; }
  TestTextEdit* textEdit = nullptr;
  QMenuBar* mainMenu = nullptr;
  QMenu* contextMenu = nullptr;
  QAction* Action(const QString& name) const;

  // The commands.
  void mmCopyClick();
  void mmSelectAllClick();
  void mmFindClick();
  bool FindInDirection(bool forward);
  void mmPrevClick();
  void mmNextClick();
  void mmWebClick();
  void mmWrapClick();
  void mmFontClick();
  void mmBackColorClick();
  void mmNumberingClick();
  void ApplyViewSettings();
  void ToolClick();
  FindDialog* Finder() const { return find_; }
  QFont ViewFont;
  QColor BackColor;

 protected:
  void FormShow() override;
  bool FormKey(QKeyEvent* event, QObject* target) override;
  void changeEvent(QEvent* event) override;

 private:
  QAction* AddItem(QMenu* menu, const char* name, const QString& caption, const QString& key);
  void SelectionChanged();
  void NotFound();

  RefTextHost host_;
  EditPage* page_ = nullptr;
  FindDialog* find_ = nullptr;
  QString caption_;
};

}  // namespace pm
