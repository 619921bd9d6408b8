// The material manager window in the test process: the selection rules of a
// single-select list, the guide reports of the page switch and the masked
// parcel password.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "foundation/controls/TextInputDialog.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "materials/FolderPanes.h"
#include "materials/MaterialManagerWindow.h"
#include "materials/MaterialsTestSupport.h"
#include "parcels/ParcelCommands.h"
#include "parcels/ParcelsTestSupport.h"

namespace pm {
namespace {

// Runs the material manager window on a temporary data folder inside the test process and works it
// through its own lists, pages and buttons. The folder and the host with its paths come first,
// then the window; where the window is opened, FormShow runs before show. Message boxes are caught
// by a hook and the guide reports by a callback of the host, so the checks compare what the window
// said with what its lists, labels and files show.
TEST(MaterialManagerWindow, SingleSelectListPassesWithAFocusedItemSilently) {
  test::MaterialFolder f;
  MaterialManagerHost host;
  host.paths = DataPaths::ForProgramFolder(f.path());
  // Declared before the window and so destroyed after it, because the callback keeps a reference
  // to this list.
  std::vector<std::pair<int, int>> guide;
  host.welcomeGuideStep = [&guide](int bits, int step) { guide.push_back({bits, step}); };
  MaterialManagerWindow form(host, nullptr);
  form.FormShow();
  form.show();
  // Installed once the window is open, so that boxes shown while opening are not among the records
  // checked below.
  MessageTestHook hook;
  form.otherNameTwinsList->SetItems({"a.txt === b.txt", "c.txt === d.txt"});
  EXPECT_FALSE(
      form.CheckFileSelection(form.otherNameTwinsList, true, true, true));  // no focused item: silent
  form.otherNameTwinsList->setCurrentRow(1);
  EXPECT_TRUE(form.CheckFileSelection(form.otherNameTwinsList, true, true, true));
  EXPECT_TRUE(hook.records().empty());
  form.SetPage(form.duplicateCodesPage);
  form.SetPage(form.operationsPage);
  // Opening the window may already have reported steps, so only the last two entries are compared,
  // one for each page switch.
  ASSERT_GE(guide.size(), 2u);
  EXPECT_EQ(guide[guide.size() - 2], std::make_pair(0xA0200, 4));
  EXPECT_EQ(guide.back(), std::make_pair(0xA0200, 5));
}

// At creation list B gets its mode texts without a scan; the page's first
// showing scans.
TEST(MaterialManagerWindow, ListBTextsAtCreationWithoutAScan) {
  test::MaterialFolder f;
  // The file exists before the window is made. A scan at creation would find it and the list would
  // not be empty below.
  f.Touch("テスト素材/画像/unused.jpg");
  MaterialManagerHost host;
  host.paths = DataPaths::ForProgramFolder(f.path());
  MaterialManagerWindow form(host, nullptr);
  EXPECT_EQ(form.unusedMaterialsRadio->text(), QStringLiteral("Ｂ.どのテストでも使われていない素材ファイル"));
  EXPECT_TRUE(form.unusedMaterialsList->toolTip().startsWith(
      QStringLiteral("保存されている素材ファイルのうち，どのテストでも使われていない素材ファイル")));
  EXPECT_EQ(form.unusedMaterialsList->count(), 0);
  // The tag is still 0 because the page has not been shown yet.
  EXPECT_EQ(form.PageTag(form.unmatchedPage), 0);
  EXPECT_TRUE(form.missingTestsRadio->isChecked());
  form.FormShow();
  form.show();
  // The first showing of the page starts the scan that fills the list. The found file is named
  // relative to the material folder, with a backslash.
  form.SetPage(form.unmatchedPage);
  EXPECT_EQ(form.unusedMaterialsList->Items(), std::vector<std::string>{"画像\\unused.jpg"});
  // The button must be at least as wide as its caption needs, or the text would be cut off.
  EXPECT_GE(form.unusedMaterialsRadio->minimumWidth(),
            MaterialManagerWindow::RadioCaptionWidth(form.unusedMaterialsRadio));
}

// The parcel password is typed into a masked box; No to the question that
// follows imports nothing.
TEST(MaterialManagerWindow, ParcelPasswordTypedMasked) {
  // The packed test lives in a folder of its own, so a new.txt in the other folder could only come
  // from an import.
  test::MaterialFolder source, f;
  source.WriteTest("テスト/new.txt", "2DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD,t:1,1,0\r\nq[a]\r\n");
  test::WriteParcel(
      source, f.file("小包ファイル/p.clz"), 1,
      test::EntryLine("2DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD", "テスト\\new.txt", "1\t1\t0\t0\t0\t0") +
          test::FileLine("テスト\\new.txt"));
  ASSERT_TRUE(f.Exists("小包ファイル/p.clz"));
  MaterialManagerHost host;
  host.paths = DataPaths::ForProgramFolder(f.path());
  // The data store is shared by the whole process and must point into this test's folder before
  // the window uses it.
  DataStore().DataMarkerPath = host.paths.StandardSettingsFile;
  MaterialManagerWindow form(host, nullptr);
  // The import command is attached from outside the window and has to be in place before the
  // button is clicked.
  AttachParcelCommands(form);
  form.FormShow();
  form.show();
  form.ShowFolderInPane(form.folderListA, f.file("小包ファイル"), f.file("小包ファイル/p.clz"));
  form.fileListA->setFocus();
  form.fileListAEnter();
  MessageTestHook boxes;
  boxes.answerQuestionsOnly(true);
  // Any question without a prepared answer gets No, so the import stops at its confirmation.
  boxes.answerUnansweredWith(MsgResult::No);
  bool seen = false, masked = false;
  // The click below does not return while the password box is open. A timer running in the box's
  // own event loop is what lets the test reach into it.
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<TextInputDialog*>(QApplication::activeModalWidget());
    // No modal box is open yet, or it is one of another kind; the next tick looks again.
    if (!dialog) return;
    // Stopped before anything is typed, so that events handled meanwhile cannot start this code a
    // second time.
    watch.stop();
    seen = true;
    masked = dialog->inputEdit->echoMode() == QLineEdit::Password;
    QTest::keyClicks(dialog->inputEdit, QStringLiteral("abc"));
    dialog->btOK->click();
  });
  watch.start(5);
  form.btTestImport->click();
  EXPECT_TRUE(seen);
  EXPECT_TRUE(masked);
  // Shows that the question was really reached. Otherwise the missing file below could just mean
  // that the import had ended earlier.
  EXPECT_TRUE(boxes.saw(
      "小包ファイルの中に入っているファイルを，適切なフォルダに取り込みます。\r\nいいですか。\r\n\r\n※テストについては，取り込み先フォルダに，名前もテストコードも同じテストが\r\n"
      "すでに存在する場合は，ナンバリング保存ではなく，上書き保存します。"));
  EXPECT_FALSE(f.Exists("テスト/new.txt"));
}

// Every folder the panes show is written with the platform's "/": the
// program folder at the root of each folder list, and the opened folder
// above each file list with its whole path as the hint.
TEST(MaterialManagerWindow, FoldersShowWithTheSlashOfThePlatform) {
  test::MaterialFolder f;
  MaterialManagerHost host;
  host.paths = DataPaths::ForProgramFolder(f.path());
  MaterialManagerWindow form(host, nullptr);
  form.FormShow();
  form.resize(1200, 720);
  form.show();
  const QString root = QString::fromStdString(f.path());
  const QString name = QFileInfo(root).fileName();
  // Opening a folder also fills the label above the file list of that pane.
  form.folderListA->OpenFolder(f.file("テスト素材/画像"));
  form.folderListB->OpenFolder(f.file("テスト"));
  struct Case {
    const char* what;
    QString shown;
    QString expected;
  };
  // With a program folder /tmp/x, the root row reads "▼ /tmp/x", the label for the test folder
  // starts at the last name, as in x/テスト, and its hint gives the whole path, /tmp/x/テスト.
  for (const Case& c :
       {Case{"pane A's root", form.folderListA->item(0)->text(), QStringLiteral("▼ ") + root},
        Case{"pane B's root", form.folderListB->item(0)->text(), QStringLiteral("▼ ") + root},
        Case{"pane A's folder", form.lbMoveFrom->text(), name + QStringLiteral("/テスト素材/画像")},
        Case{"pane A's hint", form.lbMoveFrom->toolTip(), root + QStringLiteral("/テスト素材/画像")},
        Case{"pane B's folder", form.lbMoveDest->text(), name + QStringLiteral("/テスト")},
        Case{"pane B's hint", form.lbMoveDest->toolTip(), root + QStringLiteral("/テスト")}})
    EXPECT_EQ(c.shown, c.expected) << c.what;
}

}  // namespace
}  // namespace pm
