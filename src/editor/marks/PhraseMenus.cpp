// The menus of the fixed phrases (tbpTeikei) and the enclosure marks
// (tbpKakomi) built from their list files, and their commands.
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QToolButton>

#include "editor/EditPage.h"
#include "editor/EditorWindow.h"
#include "editor/marks/EncloseSelection.h"
#include "editor/marks/MarkCommands.h"
#include "editor/marks/PhraseLists.h"
#include "editor/marks/SetPhraseSettingsWindow.h"
#include "foundation/testtext/TestTextEdit.h"

namespace pm {

namespace {

// The built-in enclosure items: the four pairs and the separator after them.
constexpr int kBuiltInEnclosureItems = 5;

// The group is a child of the menu, so each rebuild finds the same one again and it is deleted
// with the menu.
QActionGroup* GroupOf(QMenu* menu) {
  auto* group = menu->findChild<QActionGroup*>();
  if (!group) {
    group = new QActionGroup(menu);
    // At most one item is checked, and clicking the checked one clears it. The click handlers
    // therefore check it again themselves.
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  }
  return group;
}

// A user enclosure line as the menu shows it.
QString ShownEnclosure(const std::string& line) {
  QString s = QString::fromStdString(line);
  s.replace(QString(3, QChar(0x07)), QStringLiteral(" ～ "));
  return s;
}

}  // namespace

// Reads the list, lets the window edit it if asked, rebuilds the menu and writes the list back.
// Cancelling the window returns before the menu or the file is touched.
void MarkCommands::LoadFixedPhrases(bool withWindow) {
  const std::string path = PhraseListFile(settingsPrefix, PhraseListKind::FixedPhrases);
  std::vector<std::string> entries = ReadPhraseList(path);
  if (withWindow && listWindow) {
    listWindow->Prepare(PhraseListKind::FixedPhrases, entries);
    listWindow->exec();
    if (listWindow->ModalResult() != KeyPreviewDialog::kModalOk) return;
    entries = listWindow->Entries();
  }
  QMenu* menu = editor_.Menu(QStringLiteral("tbpTeikei"));
  if (!menu) return;
  // Every item but the last ("定型文の設定(&T)") goes.
  QList<QAction*> actions = menu->actions();
  for (int i = 0; i + 1 < actions.size(); ++i) {
    menu->removeAction(actions[i]);
    // Actions owned by something else are only taken out of the menu, not deleted.
    if (actions[i]->parent() == menu) actions[i]->deleteLater();
  }
  // The settings item is the only one left, and new items go in front of it. In an empty menu this
  // is null, and insertAction then appends.
  QAction* settings = menu->actions().value(0);
  QActionGroup* group = GroupOf(menu);
  // Counts separators as well, because PhraseItemClick uses it as a position in the menu's full
  // list of actions.
  int index = 0;
  for (const PhraseMenuItem& item : PhraseMenuItems(entries, PhraseListKind::FixedPhrases)) {
    auto* a = new QAction(menu);
    if (item.separator) {
      a->setSeparator(true);
    } else {
      a->setText(QString::fromStdString(item.caption));
      a->setStatusTip(QString::fromStdString(item.hint));
      a->setData(QString::fromStdString(item.hint));
      a->setCheckable(true);
      group->addAction(a);
      QObject::connect(a, &QAction::triggered, menu, [this, index] { PhraseItemClick(index); });
    }
    menu->insertAction(settings, a);
    ++index;
  }
  // Written on a plain load too, which creates a missing file and drops trailing blank lines.
  WritePhraseList(path, entries);
}

// Works like LoadFixedPhrases, except that the built-in items at the front stay as they are.
void MarkCommands::LoadEnclosureMarks(bool withWindow) {
  const std::string path = PhraseListFile(settingsPrefix, PhraseListKind::EnclosureMarks);
  std::vector<std::string> entries = ReadPhraseList(path);
  if (withWindow && listWindow) {
    listWindow->Prepare(PhraseListKind::EnclosureMarks, entries);
    listWindow->exec();
    if (listWindow->ModalResult() != KeyPreviewDialog::kModalOk) return;
    entries = listWindow->Entries();
  }
  QMenu* menu = editor_.Menu(QStringLiteral("tbpKakomi"));
  if (!menu) return;
  // The items from the sixth up to the one before the last go.
  QList<QAction*> actions = menu->actions();
  for (int i = kBuiltInEnclosureItems; i + 1 < actions.size(); ++i) {
    menu->removeAction(actions[i]);
    if (actions[i]->parent() == menu) actions[i]->deleteLater();
  }
  // With the old user marks gone, the settings item directly follows the five built-in ones.
  QAction* settings = menu->actions().value(kBuiltInEnclosureItems);
  QActionGroup* group = GroupOf(menu);
  // Starts after the built-in items, so the first line of the list gets index 5.
  int index = kBuiltInEnclosureItems;
  for (const PhraseMenuItem& item : PhraseMenuItems(entries, PhraseListKind::EnclosureMarks)) {
    auto* a = new QAction(menu);
    if (item.separator) {
      a->setSeparator(true);
    } else {
      a->setText(ShownEnclosure(item.caption));
      a->setStatusTip(ShownEnclosure(item.hint));
      a->setData(QString::fromStdString(item.caption));
      a->setCheckable(true);
      group->addAction(a);
      QObject::connect(a, &QAction::triggered, menu, [this, index] { UserMarkClick(index); });
    }
    menu->insertAction(settings, a);
    ++index;
  }
  WritePhraseList(path, entries);
}

void MarkCommands::PhraseItemClick(int menuIndex) {
  if (!editor_.CanEditTest(0)) return;
  QMenu* menu = editor_.Menu(QStringLiteral("tbpTeikei"));
  QAction* a = menu ? menu->actions().value(menuIndex) : nullptr;
  if (!a) return;
  // The check is the memory of the last phrase: tbtFixedPhraseClick looks for it to insert the
  // same text again.
  a->setChecked(true);
  if (QToolButton* b = editor_.ToolButton(QStringLiteral("tbtTeikei")))
    b->setText(QStringLiteral("定型\n%1").arg(menuIndex + 1, 2, 10, QLatin1Char('0')));
  InsertText(editor_.ActivePage(), a->data().toString());
}

void MarkCommands::tbtFixedPhraseClick() {
  if (!editor_.CanEditTest(0)) return;
  QMenu* menu = editor_.Menu(QStringLiteral("tbpTeikei"));
  if (!menu) return;
  for (QAction* a : menu->actions())
    if (a->isChecked()) {
      InsertText(editor_.ActivePage(), a->data().toString());
      return;
    }
}

// Only marks the choice and passes on to tbtEnclosureClick, which finds the mark by its check. The
// check must therefore be set first.
void MarkCommands::UserMarkClick(int menuIndex) {
  QMenu* menu = editor_.Menu(QStringLiteral("tbpKakomi"));
  QAction* a = menu ? menu->actions().value(menuIndex) : nullptr;
  if (!a) return;
  a->setChecked(true);
  if (QToolButton* b = editor_.ToolButton(QStringLiteral("tbtKakomi"))) b->setText(QStringLiteral("囲"));
  tbtEnclosureClick();
}

void MarkCommands::tbtEnclosureClick() {
  QMenu* menu = editor_.Menu(QStringLiteral("tbpKakomi"));
  if (!menu) return;
  const QList<QAction*> actions = menu->actions();
  // The last two actions are a separator and the settings item, whether or not there are user
  // marks, so they are left out.
  for (int i = 0; i + 2 < actions.size(); ++i) {
    QAction* a = actions[i];
    if (!a->isChecked()) continue;
    // The four built-in pairs run as commands under their object names; user marks start at index
    // 5.
    if (i < 4) {
      Run(a->objectName());
      return;
    }
    // A user mark: its two parts, put in without the assist.
    const bool shift = shiftHeld && shiftHeld();
    if (!editor_.CanEditTest(0)) return;
    const auto [left, right] = SplitEntry(a->data().toString().toStdString(), PhraseListKind::EnclosureMarks);
    EnclosePage(QString::fromStdString(left), QString::fromStdString(right), shift);
    return;
  }
}

void MarkCommands::tbpEnclosureSettingsClick() {
  QMenu* menu = editor_.Menu(QStringLiteral("tbpKakomi"));
  if (!menu) return;
  // A rebuild replaces the user actions and loses their check, so the position is remembered
  // instead of the action.
  int checked = -1;
  QList<QAction*> actions = menu->actions();
  for (int i = 0; i + 2 < actions.size(); ++i)
    if (actions[i]->isChecked()) {
      checked = i;
      break;
    }
  LoadEnclosureMarks(true);
  // Fetched again because the old pointers may refer to actions due for deletion. The position may
  // now be past the end or hold a separator, and then nothing is checked.
  actions = menu->actions();
  if (checked >= 0 && checked < actions.size() && actions[checked]->isCheckable())
    actions[checked]->setChecked(true);
}

}  // namespace pm
