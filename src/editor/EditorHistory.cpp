// The recent-file pop-ups of the editor: tests, work-in-progress tests and
// reference files opened or saved in teacher edit mode, read from their
// list files when the editor is made and written back by the main window
// at closing.
#include <QAction>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QToolButton>

#include "editor/EditorWindow.h"
#include "editor/ReferencePageWindow.h"
#include "foundation/controls/FileDialogs.h"
#include "foundation/datastore/Crypt.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/services/FileNameRules.h"

namespace pm {

namespace {

const char* const kClearHint = "履歴の消去 … 履歴をすべて消去します。";
const char* const kBlankHint =
    "白紙ページ … 何も記述されていないちょい置きページを表示します。ちょっとメモしたり，データを貼り付けておくときなどに使えます。";

// Gives the object name of the pop-up for a kind. It also serves as a prefix: the clear item of
// "tbpReOpen" is named "tbpReOpenDelete".
const char* MenuName(RecentKind kind) {
  switch (kind) {
    case RecentKind::Tests:
      return "tbpReOpen";
    case RecentKind::WorkInProgress:
      return "tbpReTukuOpen";
    case RecentKind::Reference:
      break;
  }
  return "tbpReRefer";
}

// Backslashes are turned into slashes first, because QFileInfo takes them as separators only on
// Windows. "a\b.txt" gives "b.txt" on either platform.
std::string FileNameOf(const std::string& path) {
  QString p = QString::fromStdString(path);
  p.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return QFileInfo(p).fileName().toStdString();
}

void NotFound(const std::string& path) {
  ShowMessage(MsgKind::Warning,
              FileNameOf(path) +
                  "\r\nファイルが見つかりません。\r\n指定したファイル名が正しいかどうか確認して下さい。",
              MsgButtons::Ok, Beep::Information);
}

}  // namespace

// Callers use the result without a null test, so the pop-ups must exist before the history methods
// run.
QMenu* EditorWindow::HistoryMenu(RecentKind kind) const { return Menu(QString::fromUtf8(MenuName(kind))); }

// Empties the pop-up and fills it again from history_. The click handlers below rely on the
// layout: the last two items are a separator and the clear item, and the reference list starts
// with the blank page and a separator.
void EditorWindow::RebuildHistoryMenu(RecentKind kind) {
  const int k = static_cast<int>(kind);
  QMenu* menu = HistoryMenu(kind);
  for (QAction* a : menu->actions()) {
    menu->removeAction(a);
    // Deletion is deferred because a rebuild can run inside the triggered signal of one of these
    // very actions, as when ClearHistory is called from the clear item.
    a->deleteLater();
  }
  auto addClear = [&] {
    menu->addSeparator();
    auto* clear = new QAction(historyClearCaption_[k], menu);
    clear->setObjectName(QStringLiteral("%1Delete").arg(QString::fromUtf8(MenuName(kind))));
    clear->setStatusTip(QString::fromUtf8(kClearHint));
    if (QAction* picture = Action(QStringLiteral("mmRepHanZenSettei"))) clear->setIcon(picture->icon());
    connect(clear, &QAction::triggered, this, [this, kind] { ClearHistory(kind); });
    menu->addAction(clear);
  };
  auto addEntries = [&] {
    for (const std::string& entry : history_[k]) {
      auto* item = new QAction(QString::fromStdString(FileNameOf(entry)), menu);
      // More than a hint: the open methods read the path back from here, while the caption shows
      // just the file name.
      item->setStatusTip(QString::fromStdString(entry));
      item->setData(0);
      if (kind == RecentKind::Reference)
        connect(item, &QAction::triggered, this, [this, item] { OpenReferHistoryItem(item); });
      else
        connect(item, &QAction::triggered, this, [this, item] { OpenHistoryItem(item); });
      menu->addAction(item);
    }
  };
  if (kind == RecentKind::Reference) {
    auto* blank = new QAction(QStringLiteral("白紙ページ(&W)"), menu);
    blank->setObjectName(QStringLiteral("tbpReReferBlank"));
    blank->setStatusTip(QString::fromUtf8(kBlankHint));
    // Marks the blank page for OpenReferHistoryItem; file entries carry 0.
    blank->setData(1);
    connect(blank, &QAction::triggered, this, [this, blank] { OpenReferHistoryItem(blank); });
    menu->addAction(blank);
    // historyFixed_ keeps the clear item even while the list is empty, for example after a save
    // outside teacher edit mode.
    if (!history_[k].empty() || historyFixed_[k]) {
      menu->addSeparator();
      addEntries();
      addClear();
    }
    return;
  }
  addEntries();
  if (!history_[k].empty() || historyFixed_[k]) addClear();
}

void EditorWindow::LoadHistoryMenus() {
  for (RecentKind kind : {RecentKind::Tests, RecentKind::WorkInProgress, RecentKind::Reference}) {
    const int k = static_cast<int>(kind);
    history_[k] = ReadRecentList(RecentListFile(host_.paths.SettingsPrefix, kind));
    historyFixed_[k] = !history_[k].empty();
    historyClearCaption_[k] = QStringLiteral("履歴の消去(&T)");
    RebuildHistoryMenu(kind);
  }
}

// Returns 0 when there is no path and 1 otherwise, even if nothing was recorded because teacher
// edit mode is off.
int EditorWindow::AddFileHistory() {
  if (EditedTestPath.empty()) return 0;
  const RecentKind kind = SaveTarget == 1 ? RecentKind::Tests : RecentKind::WorkInProgress;
  const int k = static_cast<int>(kind);
  // Has to run before the entry is added, as it looks for a list that is still empty. From then on
  // the caption has no (&T).
  if (history_[k].empty() && !historyFixed_[k]) {
    historyFixed_[k] = true;
    historyClearCaption_[k] = QStringLiteral("履歴の消去");
  }
  if (host_.teacherEditMode())
    AddRecentEntry(history_[k], host_.paths.ProgramFolder, EditedTestPath, host_.settings().HistoryCount,
                   false);
  RebuildHistoryMenu(kind);
  return 1;
}

// Follows the steps of AddFileHistory for the reference list, with the path passed in.
int EditorWindow::AddReferHistory(const std::string& path) {
  if (path.empty()) return 0;
  const int k = static_cast<int>(RecentKind::Reference);
  if (history_[k].empty() && !historyFixed_[k]) {
    historyFixed_[k] = true;
    historyClearCaption_[k] = QStringLiteral("履歴の消去");
  }
  if (host_.teacherEditMode())
    AddRecentEntry(history_[k], host_.paths.ProgramFolder, path, host_.settings().HistoryCount, true);
  RebuildHistoryMenu(RecentKind::Reference);
  return 1;
}

// Any answer but Yes changes nothing. Otherwise the list, its flag and its file go together, so
// the old entries cannot be read back at the next start.
void EditorWindow::ClearHistory(RecentKind kind) {
  PlayBeep(Beep::Warning);
  if (ShowMessage(MsgKind::Confirmation, "履歴をすべて消去します。いいですか。", MsgButtons::YesNo) !=
      MsgResult::Yes)
    return;
  const int k = static_cast<int>(kind);
  history_[k].clear();
  historyFixed_[k] = false;
  QFile::remove(QString::fromStdString(RecentListFile(host_.paths.SettingsPrefix, kind)));
  RebuildHistoryMenu(kind);
}

// Separators are actions too and add an empty string. Two tests give four hints: two paths, an
// empty one and the clear hint.
std::vector<std::vector<std::string>> EditorWindow::HistoryMenuHints() const {
  std::vector<std::vector<std::string>> out;
  for (RecentKind kind : {RecentKind::Tests, RecentKind::WorkInProgress, RecentKind::Reference}) {
    std::vector<std::string> hints;
    for (QAction* a : HistoryMenu(kind)->actions()) hints.push_back(a->statusTip().toStdString());
    out.push_back(std::move(hints));
  }
  return out;
}

// All refusals come before SaveTarget, the dialog or the editor is touched, so a rejected file
// leaves the current test as it was.
void EditorWindow::OpenHistoryItem(QAction* item) {
  const std::string path = AbsoluteRecentPath(host_.paths.ProgramFolder, item->statusTip().toStdString());
  if (!QFileInfo::exists(QString::fromStdString(path))) return NotFound(path);
  if (!host_.teacherEditMode() && !IsPathInFolder(host_.paths.TestsFolder, path, false)) {
    ShowMessage(MsgKind::Warning,
                "生徒用編集モードでは，「テスト」フォルダの中にないテストを読み込むことはできません。",
                MsgButtons::Ok, Beep::Information);
    return;
  }
  if (GetCryptHeaderVersion(ReadCryptFile(path)) < 2) {
    ShowMessage(MsgKind::Warning,
                "以前のバージョンで作成したテストは，読み込むことができません。\r\n\r\n"
                "「素材ファイルの整理」で，［テストをVer2用に変換］を実行して下さい。",
                MsgButtons::Ok, Beep::Information);
    return;
  }
  // A result of 2 abandons the opening.
  if (ConfirmSaveIfModified(true, SaveQuestion(), false) == 2) return;
  const bool workInProgress = HistoryMenu(RecentKind::WorkInProgress)->actions().contains(item) ||
                              item->property("workInProgress").toBool();
  // AddFileHistory reads this later: 1 files the test under tests, other values under work in
  // progress.
  SaveTarget = workInProgress ? 0 : 1;
  (workInProgress ? *wipOpenDialog_ : *testOpenDialog_).FileName = path;
  OpenTestIntoEditor(path);
  RestrictDialogFolders();
}

ReferencePageWindow* EditorWindow::OpenBlankRefPage() {
  const std::string name =
      host_.paths.ScratchFolder + "/" +
      QDateTime::currentDateTime().toString(QStringLiteral("yyMMdd-HHmmss")).toStdString();
  return OpenRefPage(name, true);
}

void EditorWindow::OpenReferHistoryItem(QAction* item) {
  // Must be tested first, because the status tip of the blank page is a description and not a
  // path.
  if (item->data().toInt() == 1) {
    OpenBlankRefPage();
    return;
  }
  const std::string path = AbsoluteRecentPath(host_.paths.ProgramFolder, item->statusTip().toStdString());
  if (!QFileInfo::exists(QString::fromStdString(path))) return NotFound(path);
  OpenRefPage(path);
  // This rebuilds the menu and schedules item for deletion; the lines after it use the copied
  // path.
  if (host_.settings().HistoryCount > 0) AddReferHistory(path);
  refOpenDialog_->FileName = path;
  RestrictDialogFolders();
}

void EditorWindow::tbtReOpenClick() {
  QMenu* menu = HistoryMenu(RecentKind::Tests);
  const QList<QAction*> items = menu->actions();
  const bool show = host_.teacherEditMode() && items.size() > 2;
  // Shows or hides the separator and the clear item. Three entries make five items, so indexes 3
  // and 4 are set; an empty menu skips the loop.
  for (int i = std::max(0, static_cast<int>(items.size()) - 2); i < items.size() && items.size() >= 2; ++i)
    items[i]->setVisible(show);
  QToolButton* b = ToolButton(QStringLiteral("tbtReOpen"));
  menu->popup(b->mapToGlobal(QPoint(0, b->height())));
}

void EditorWindow::tbtReReferClick() {
  QMenu* menu = HistoryMenu(RecentKind::Reference);
  const QList<QAction*> items = menu->actions();
  // Four items are the blank page, two separators and the clear item, so more than four means at
  // least one file entry. With the blank page alone nothing is changed.
  const bool show = host_.teacherEditMode() && items.size() > 4;
  if (items.size() >= 4)
    for (int i = static_cast<int>(items.size()) - 2; i < items.size(); ++i) items[i]->setVisible(show);
  QToolButton* b = ToolButton(QStringLiteral("tbtReRefer"));
  menu->popup(b->mapToGlobal(QPoint(0, b->height())));
}

}  // namespace pm
