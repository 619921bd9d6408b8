#pragma once
// ReferencePageWindow: a reference page ("ちょい置き"), a test or a plain text kept at
// hand while writing. It is docked into the editor's page control as a tab
// or floats as a stay-on-top tool window with its own menu bar. Its
// commands are the editor's: they act on the page because the page is then
// the editor's active page.
#include <QHash>
#include <QMainWindow>
#include <QTimer>

#include "editor/EditPage.h"

class QAction;
class QMenu;

namespace pm {

class EditorWindow;

class ReferencePageWindow : public QMainWindow {
  Q_OBJECT
 public:
  ReferencePageWindow(EditorWindow& editor, int number);

  EditPage* Page() const { return page_; }
  TestTextEdit* RichEdit() const { return page_->Edit(); }
  // The page number N; -1 once the page has been closed.
  int Tag = 0;
  std::string RefFileName;
  bool RefIsTestFile = false;
  bool RefFreshPage = true;
  bool Floating() const { return floating_; }
  QString Caption() const { return RefPageCaption(number_); }
  int Number() const { return number_; }

  QAction* Action(const QString& name) const { return actions_.value(name); }
  const QHash<QString, QAction*>& Actions() const { return actions_; }
  QMenu* Menu(const QString& name) const { return menus_.value(name); }
  QMenu* tbpEdit = nullptr;
  QMenu* bookmarkMenu = nullptr;

  // Docked into the page control (the menu bar hidden) or floating.
  void SetFloating(bool floating);
  // The colours, font, switches and gutter taken from the editor
  // (`ApplyEditorSettings`).
  void ApplyEditorSettings();
  // The first showing: caret to the start, bookmarks and undo reset.
  void FirstShow();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void changeEvent(QEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  bool event(QEvent* e) override;

 private:
  void BuildMenus();

  EditorWindow& editor_;
  int number_;
  EditPage* page_;
  bool floating_ = false;
  QHash<QString, QAction*> actions_;
  QHash<QString, QMenu*> menus_;
  QTimer dockCheck_;
};

}  // namespace pm
