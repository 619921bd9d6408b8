#pragma once
// The menus of the editor and of a reference page's own window: every item
// with its object name, caption, shortcut and hint. The two kinds of form
// build their menus from the same tables; a reference page differs where
// its own column says (captions, disabled items, shortcuts).
//
// Shortcuts are shown in the menus but never fire through the toolkit's
// shortcut map: the form's key filter looks them up in the focused page's
// form first (see EditorWindow::DispatchKey), so a docked reference page and
// the test page never share a key.
#include <QHash>
#include <QKeySequence>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace pm {

struct EditorMenuSet {
  QHash<QString, QAction*> actions;  // by object name
  QHash<QString, QMenu*> menus;      // the main-menu items and popups by object name
};

// Builds the menu bar and the popups of a form. run is called with the
// item's name when an item is chosen. hintFor gives the hint of an item
// (the hints name other items, so they are made after every item exists).
void BuildEditorMenus(QWidget* owner, QMenuBar* bar, bool refPage, EditorMenuSet& set,
                      const std::function<void(const QString&)>& run);

// The hint of every item and tool button that has one, in the two-part
// form "name … what it does　【ｷｰﾎﾞｰﾄﾞ】keys". webPageCaption is the settings
// window's page " 問題表示 " trimmed.
void ApplyEditorHints(EditorMenuSet& set, bool refPage);

// The key of each item whose shortcut the key filter serves on a form.
QKeySequence ItemShortcut(const QString& name, bool refPage);

}  // namespace pm
