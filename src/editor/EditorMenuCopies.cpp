// The menus filled with copies of the editor's pop-ups (function marks,
// outside tools, the file menu's re-open lists), the outside tools, the
// settings command, the material manager and the browser picture of the
// web-page item.
#include <QAction>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QToolButton>
#include <QUrl>

#include "editor/EditorWindow.h"
#include "editor/ReferencePageWindow.h"
#include "foundation/platform/Messages.h"
#include "markup/QuestionConverter.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsValues.h"

namespace pm {

namespace {

// How many settings items at the end of a popup are left out of its copies
// outside teacher edit mode.
int SettingsItemsAtEnd(const QString& popup) {
  // The count covers separators as well as items. For tbpKakomi the 2 stands for the separator and
  // the settings item after it, so 4 of its 6 entries remain. An entry added at the end of one of
  // these popups has to be matched here.
  if (popup == QStringLiteral("tbpFuri")) return 4;
  if (popup == QStringLiteral("tbpFunc") || popup == QStringLiteral("tbpSpeMoji")) return 0;
  return 2;
}

// Frees a menu's items with their submenus.
void ClearSubmenu(QMenu* menu) {
  // Copies made by CopyItem have the menu as their parent and are deleted here. Actions merely
  // shown in the menu belong to another object, so they are detached and live on. actions()
  // returns a list of its own, so removing entries does not disturb the loop.
  for (QAction* a : menu->actions()) {
    menu->removeAction(a);
    if (a->parent() == menu) {
      if (QMenu* sub = a->menu(); sub && sub->parent() == menu) {
        ClearSubmenu(sub);
        sub->deleteLater();
      }
      a->deleteLater();
    }
  }
}

// A copy of one item: its look and state, and its command (the copy
// triggers the item itself).
QAction* CopyItem(QMenu* target, QAction* source, bool toolHintToFileName, bool withVisibility) {
  // Separators take the short way: they have no command, and their visibility is carried over only
  // when the caller asks for it.
  if (source->isSeparator()) {
    QAction* s = target->addSeparator();
    if (withVisibility) s->setVisible(source->isVisible());
    return s;
  }
  // The target becomes the parent, which is the mark by which ClearSubmenu and CopyMenuTree later
  // recognise the copy as theirs to delete.
  auto* a = new QAction(source->icon(), source->text(), target);
  a->setObjectName(source->objectName());
  a->setCheckable(source->isCheckable());
  // The check mark and the enabled state are a snapshot. A later change of the source shows only
  // after the menu is copied again.
  a->setChecked(source->isChecked());
  a->setEnabled(source->isEnabled());
  a->setData(source->data());
  QString hint = source->statusTip();
  // Only the copy's hint is shortened to the file name. The source keeps the full command, which
  // RunOutsideTool reads from it.
  if (toolHintToFileName) hint = QFileInfo(hint).fileName();
  a->setStatusTip(hint);
  a->setToolTip(source->toolTip());
  if (!source->shortcut().isEmpty()) {
    a->setShortcut(source->shortcut());
    // With the widget context the copy displays its key without competing for it across the window
    // with the source item.
    a->setShortcutContext(Qt::WidgetShortcut);
  }
  if (withVisibility) a->setVisible(source->isVisible());
  if (QMenu* sub = source->menu()) {
    auto* copy = new QMenu(source->text(), target);
    copy->setObjectName(sub->objectName());
    // Submenus are copied to any depth with the same two switches. An item that opens a submenu
    // gets no trigger connection of its own.
    for (QAction* item : sub->actions()) CopyItem(copy, item, toolHintToFileName, withVisibility);
    a->setMenu(copy);
  } else {
    // The source is also the context object of the connection, so a copy that outlives its source
    // triggers nothing instead of calling a deleted action.
    QObject::connect(a, &QAction::triggered, source, [source] { source->trigger(); });
  }
  target->addAction(a);
  return a;
}

// The desktop file of the default web browser named in the mimeapps lists.
QString DefaultBrowserDesktopFile() {
  // The configuration folders come in order of priority, the user's own first, and the first entry
  // found wins. Within one list the default applications go before the added associations.
  for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::ConfigLocation)) {
    QSettings list(dir + QStringLiteral("/mimeapps.list"), QSettings::IniFormat);
    for (const char* group : {"Default Applications", "Added Associations"}) {
      const QString value =
          list.value(QStringLiteral("%1/x-scheme-handler/http").arg(QString::fromUtf8(group))).toString();
      // The value may name several desktop files: "a.desktop;b.desktop;" gives "a.desktop".
      if (!value.isEmpty()) return value.split(QLatin1Char(';')).first();
    }
  }
  return {};
}

}  // namespace

void EditorWindow::CopyMenuTree(QMenu* target, QMenu* popup) {
  // The former entries are noted before copying, because the copies are appended to the same menu
  // and must not be removed with them.
  const QList<QAction*> before = target->actions();
  const bool tools = popup == Menu(QStringLiteral("tbpTools")) && !host_.teacherEditMode();
  for (QAction* a : popup->actions()) CopyItem(target, a, tools, false);
  // An empty popup leaves the target as it was, with its former entries.
  if (popup->actions().isEmpty()) return;
  for (QAction* a : before) {
    target->removeAction(a);
    if (a->parent() == target) {
      if (QMenu* sub = a->menu(); sub && sub->parent() == target) {
        ClearSubmenu(sub);
        sub->deleteLater();
      }
      a->deleteLater();
    }
  }
}

void EditorWindow::CopyMenuTreeForMode(QMenu* target, QMenu* popup) {
  // The target is emptied before the popup's items are read, so the two must be different menus;
  // mmFileClick sees to that for the history lists.
  ClearSubmenu(target);
  const QList<QAction*> items = popup->actions();
  // When CanEditTest(1) holds, nothing is left out. Otherwise the tail given by SettingsItemsAtEnd
  // is dropped, and a popup shorter than that tail yields no copies at all.
  const int leaveOut = CanEditTest(1) ? 0 : SettingsItemsAtEnd(popup->objectName());
  const bool tools = popup == Menu(QStringLiteral("tbpTools")) && !host_.teacherEditMode();
  for (int i = 0; i < items.size() - leaveOut; ++i) CopyItem(target, items[i], tools, true);
}

void EditorWindow::FillFuncMenu(QMenu* target) {
  // This first pass copies every submenu in full. The loop below then refills five of them by the
  // rules of CopyMenuTreeForMode, which leaves out settings items and respects hidden ones.
  CopyMenuTree(target, Menu(QStringLiteral("tbpFunc")));
  const QList<QAction*> items = target->actions();
  // The numbers are 0-based positions in kFuncPopup, separators included: pmCheckSub is 2 and
  // pmKakomi is 14. Inserting or moving an entry in that table means changing them here.
  const std::pair<int, const char*> subs[] = {
      {2, "tbpCheck"}, {4, "tbpTeikei"}, {11, "tbpFuri"}, {12, "tbpSpeMoji"}, {14, "tbpKakomi"}};
  for (const auto& [index, popup] : subs)
    if (index < items.size())
      if (QMenu* sub = items[index]->menu()) CopyMenuTreeForMode(sub, Menu(QString::fromUtf8(popup)));
}

void EditorWindow::mmFileClick() {
  const std::pair<const char*, RecentKind> lists[] = {{"mmReOpen", RecentKind::Tests},
                                                      {"mmReTukuOpen", RecentKind::WorkInProgress},
                                                      {"mmReRefer", RecentKind::Reference}};
  for (const auto& [item, kind] : lists) {
    QAction* a = Action(QString::fromUtf8(item));
    if (!a) continue;
    // As long as the item opens the history popup itself, or nothing, it is given a menu of its
    // own. Otherwise CopyMenuTreeForMode would clear its own source before copying.
    if (!a->menu() || a->menu() == HistoryMenu(kind)) {
      auto* copy = new QMenu(this);
      copy->setObjectName(QString::fromUtf8(item) + QStringLiteral("Menu"));
      a->setMenu(copy);
    }
    // Every item visible again before the copy (the tool button hides the
    // clear item outside teacher edit mode).
    for (QAction* entry : HistoryMenu(kind)->actions()) entry->setVisible(true);
    CopyMenuTreeForMode(a->menu(), HistoryMenu(kind));
  }
  // No active reference page means that the test page is in front; the three save commands below
  // apply to the test alone.
  const bool test = activeRef_ == nullptr;
  for (const char* name : {"mmSave", "mmSaveAs", "mmTukuSave"})
    Action(QString::fromUtf8(name))->setEnabled(test);
  // "ちょい置きを保存する" stays enabled on the test page: it saves the test
  // page as a reference file (its tool button is the one disabled there).
}

void EditorWindow::BuildToolsMenu() {
  QMenu* menu = Menu(QStringLiteral("tbpTools"));
  for (QAction* a : menu->actions()) {
    menu->removeAction(a);
    a->deleteLater();
  }
  std::vector<std::string> tools;
  // A supplied outsideTools function takes precedence over the settings file. If there is neither,
  // or the file cannot be read, the menu stays empty.
  if (outsideTools) {
    tools = outsideTools();
  } else if (const auto ini = ReadSettingsFile(host_.paths.StandardSettingsFile)) {
    for (const auto& [key, value] : ini->KeyLines(section::kTools)) tools.push_back(value);
  }
  QFileIconProvider icons;
  int n = 0;
  for (const std::string& entry : tools) {
    // An entry is name｜description｜command. With fewer than three parts or an empty name it is
    // skipped, and it uses up neither a letter nor a number.
    const QStringList parts = QString::fromStdString(entry).split(QStringLiteral("｜"));
    if (parts.size() < 3 || parts[0].isEmpty()) continue;
    // The first tool gets A and the 26th Z; all later ones share Z.
    const QChar accel = n < 26 ? QChar(u'A' + n) : QChar(u'Z');
    ++n;
    auto* item =
        new QAction(parts[0] + QStringLiteral("｜") + parts[1] + QStringLiteral(" (&%1)").arg(accel), menu);
    item->setObjectName(QStringLiteral("tbpTool%1").arg(n));
    // The command is rejoined from the third part on, so a ｜ inside it survives. The status tip is
    // where it is stored: RunOutsideTool takes the program from there.
    item->setStatusTip(parts.mid(2).join(QStringLiteral("｜")));
    const QString program = QString::fromStdString(
        ConvertProgramRelativePath(host_.paths.ProgramFolder, item->statusTip().toStdString(), false));
    const QFileInfo info(program);
    item->setIcon(info.exists() ? icons.icon(info) : icons.icon(QFileIconProvider::File));
    connect(item, &QAction::triggered, this, [this, item] { RunOutsideTool(item); });
    menu->addAction(item);
  }
}

void EditorWindow::RunOutsideTool(QAction* item) {
  const SettingsValues s = host_.settings();
  // The material written at the caret, in its folder by its kind.
  const std::string name = materialNameAtCaret ? materialNameAtCaret(ActivePage()) : std::string();
  std::string file;
  // A name that is neither a picture nor a sound by its extension leaves the file empty, and the
  // tool then starts without an argument.
  if (!name.empty()) {
    if (IsPictureFile(name, s.ImageExtensions))
      file = host_.paths.MaterialsFolder + "/画像/" + name;
    else if (IsSoundFile(name, s.SoundExtensions))
      file = host_.paths.MaterialsFolder + "/音声/" + name;
  }
  const QString program = QString::fromStdString(
      ConvertProgramRelativePath(host_.paths.ProgramFolder, item->statusTip().toStdString(), false));
  const QFileInfo info(program);
  // The path is resolved again at the click, because the program may have gone since the menu was
  // built.
  if (program.isEmpty() || !info.exists()) {
    ShowMessage(MsgKind::Warning, "外部ツールを実行できません。", MsgButtons::Ok, Beep::Information);
    return;
  }
  // A program gets the material as its one argument, never through a shell,
  // so no name written in a test can change the command; anything else is
  // opened by the desktop with its associated program.
  bool started = false;
  // isFile is needed beside isExecutable, since a folder can carry the executable permission too.
  if (info.isFile() && info.isExecutable()) {
    QStringList arguments;
    if (!file.empty()) arguments << QString::fromStdString(file);
    // Started detached, the tool keeps running when the editor closes, and the result tells only
    // whether it could be started.
    started = QProcess::startDetached(info.absoluteFilePath(), arguments);
  } else {
    started = QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
  }
  if (!started)
    ShowMessage(MsgKind::Warning, "外部ツールを実行できません。", MsgButtons::Ok, Beep::Information);
}

void EditorWindow::LoadBrowserMenuIcon() {
  QAction* web = Action(QStringLiteral("Web1"));
  if (!web) return;
  QIcon icon;
  const QString desktop = DefaultBrowserDesktopFile();
  if (!desktop.isEmpty()) {
    const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktop);
    if (!path.isEmpty()) {
      QSettings entry(path, QSettings::IniFormat);
      const QString name = entry.value(QStringLiteral("Desktop Entry/Icon")).toString();
      // The icon entry may be an absolute path or a name to look up in the icon theme.
      if (!name.isEmpty()) icon = QFileInfo(name).isAbsolute() ? QIcon(name) : QIcon::fromTheme(name);
    }
  }
  if (icon.isNull()) icon = QIcon::fromTheme(QStringLiteral("web-browser"));
  // If the theme has no browser picture either, the item keeps the icon it has.
  if (!icon.isNull()) web->setIcon(icon);
}

void EditorWindow::tbtINIClick() {
  host_.welcomeGuideStep(0x4000, 4);
  // Only a completed OK applies the settings again. The guide step, the class names and the focus
  // below follow a cancel as well.
  if (host_.showSettingsWindow() == 1) {
    const SettingsValues s = host_.settings();
    font_ = QFont(QString::fromStdString(s.EditorFontName.empty() ? "IPAGothic" : s.EditorFontName));
    font_.setPointSize(s.EditorFontSize > 0 ? s.EditorFontSize : 12);
    ApplyEditorFontAndColors();
    TestRichEdit()->SetUndoMax(s.UndoCount > 0 ? s.UndoCount : 15);
    BuildToolsMenu();
    ApplyHighlight();
    testPage_->ShowGutter(Action(QStringLiteral("mmNumbering"))->isChecked());
    // Numbering stays on for the status bar even when the gutter is hidden; it goes off only when
    // both are unchecked.
    TestRichEdit()->SetNumbering(Action(QStringLiteral("mmNumbering"))->isChecked() ||
                                 Action(QStringLiteral("mmStatusBar"))->isChecked());
    testPage_->RefreshGutter();
  }
  host_.welcomeGuideStep(0xC000, 3);
  host_.reloadClassNames();
  TestRichEdit()->setFocus();
}

void EditorWindow::tbtMaterialManagerClick() {
  const QString path = QString::fromStdString(EditedTestPath);
  // The time is taken before the manager opens. A different time afterwards shows that the file
  // was rewritten meanwhile.
  const QDateTime age = path.isEmpty() ? QDateTime() : QFileInfo(path).lastModified();
  // Cleared first, so that a true value after the manager closes can only come from this run; it
  // then prevents a second reopening.
  MaterialManagerReopened = false;
  host_.welcomeGuideStep(0xa0200, 4);
  // The manager shows modally through its neighbour interface.
  commandSeam(QStringLiteral("mmFolderSeiri"));
  host_.welcomeGuideStep(0xa0200, 3);
  if (!EditedTestPath.empty()) {
    const QFileInfo info(path);
    if (!info.exists()) {
      host_.checkOpenTestExists();
      // The test is gone: neither mode keeps it.
      if (!QFileInfo::exists(path)) {
        ClearEditedTest(true);
        UpdateStatusBar();
      }
    } else if (info.lastModified() != age && !MaterialManagerReopened) {
      ShowMessage(MsgKind::Information, "現在開いているテストが変更されたので，開き直します。");
      OpenTestIntoEditor(EditedTestPath);
    }
  }
  host_.refreshTestSelection();
  MaterialManagerReopened = false;
}

}  // namespace pm
