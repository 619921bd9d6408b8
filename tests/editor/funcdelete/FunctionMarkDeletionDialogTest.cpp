// The deletion settings dialog driven with clicks: the rules between a row's
// boxes, the page-wide buttons, the named settings, OK and Cancel, and the
// file at program end.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "editor/funcdelete/FunctionMarkDeletionDialog.h"
#include "foundation/platform/Messages.h"

namespace pm {
namespace {

struct DialogFixture : ::testing::Test {
  QTemporaryDir dir;
  std::string path = dir.filePath(QStringLiteral("ぺるもら機能文字削除設定.txt")).toStdString();
  FunctionMarkEraseFlags current{};
  FunctionMarkDeletionDialog dialog;
  MessageTestHook boxes;

  void SetUp() override {
    dialog.Start(path, current);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  }
  bool Checked(const char* name) { return dialog.Box(QString::fromLatin1(name))->isChecked(); }
  void Click(const char* name) {
    QTest::mouseClick(dialog.Box(QString::fromLatin1(name)), Qt::LeftButton, {}, QPoint(6, 10));
  }
  std::string FileText() {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
  }
};

TEST_F(DialogFixture, ClearingTheMarkSideOfPageOneKeepsTheRowsWithTheirBracketSet) {
  EXPECT_EQ(EncodeDeleteSettings(current), "32965608,33291696,191,2");  // no file: the factory settings
  QTest::mouseClick(dialog.btClearAllMarks, Qt::LeftButton);
  for (const char* kept : {"cb010", "cb020", "cb030", "cb040", "cb060", "cb000"})
    EXPECT_TRUE(Checked(kept)) << kept;
  for (const char* cleared :
       {"cb200", "cb001", "cb050", "cb090", "cb091", "cb150", "cb151", "cb300", "cb310"})
    EXPECT_FALSE(Checked(cleared)) << cleared;
  ASSERT_EQ(boxes.records().size(), 2u);  // the question, then the message once
  EXPECT_EQ(boxes.records()[0].text, "「その１」のすべての項目の★側を未選択にします。いいですか。");
  EXPECT_NE(boxes.records()[1].text.find("必答，順不同，ヒント，並べ替え，選択問題 の「消去」"),
            std::string::npos);
  EXPECT_EQ(dialog.BulkClearState, 0);
}

TEST_F(DialogFixture, RowRulesByHand) {
  // 必答 stays while its bracket box is set.
  Click("cb010");
  EXPECT_TRUE(Checked("cb010"));
  ASSERT_EQ(boxes.records().size(), 1u);
  EXPECT_EQ(boxes.records()[0].text,
            "ここを未選択にするには，解答カッコの「消去」（☆側）も未選択でなければなりません。");
  // 別解 with its bracket box: exactly one of 消去 and (　)に入れて残す.
  EXPECT_FALSE(Checked("cb000"));
  Click("cb000");
  EXPECT_TRUE(Checked("cb000"));
  EXPECT_FALSE(Checked("cb001"));
  // Without it at most one.
  Click("cb002");
  Click("cb000");
  EXPECT_FALSE(Checked("cb000"));
  EXPECT_FALSE(Checked("cb001"));
  Click("cb002");  // set again with neither: the keeping box
  EXPECT_TRUE(Checked("cb001"));
  // Removing and keeping a value exclude each other.
  dialog.pcMarkPages->setCurrentIndex(1);
  Click("cb110");
  EXPECT_TRUE(Checked("cb110"));
  EXPECT_FALSE(Checked("cb111"));
}

TEST_F(DialogFixture, NamedSettingsAddUpdateAndLoad) {
  dialog.edAdd->setText(QStringLiteral(" 理科用 "));
  QTest::mouseClick(dialog.btAdd, Qt::LeftButton);
  dialog.edAdd->setText(QStringLiteral("社会用"));
  QTest::mouseClick(dialog.btAdd, Qt::LeftButton);
  ASSERT_EQ(dialog.lboxAdd->count(), 2);
  EXPECT_EQ(dialog.edAdd->text(), QStringLiteral("社会用"));
  EXPECT_EQ(dialog.lboxAdd->item(0)->text(), QStringLiteral("理科用,32965608,33291696,191,2"));
  // An existing name updates its own line while another is selected.
  EXPECT_EQ(dialog.lboxAdd->currentRow(), 1);
  dialog.rbWholeText->setChecked(true);
  dialog.edAdd->setText(QStringLiteral("理科用"));
  QTest::mouseClick(dialog.btAdd, Qt::LeftButton);
  EXPECT_EQ(boxes.records().back().text, "選択している項目を更新します。いいですか。");
  EXPECT_EQ(dialog.lboxAdd->item(0)->text(), QStringLiteral("理科用,32965608,33291696,191,3"));
  EXPECT_EQ(dialog.lboxAdd->currentRow(), 1);
  // A comma in a name is refused.
  dialog.edAdd->setText(QStringLiteral("a,b"));
  QTest::mouseClick(dialog.btAdd, Qt::LeftButton);
  EXPECT_EQ(boxes.records().back().text, "設定名に \",\" は使用できません。");
  EXPECT_EQ(dialog.lboxAdd->count(), 2);

  // Loading a line on page 2 asks once and shows no rule message.
  dialog.pcMarkPages->setCurrentIndex(1);
  dialog.rbAtCaret->setChecked(true);
  const std::size_t before = boxes.records().size();
  const QRect first = dialog.lboxAdd->visualItemRect(dialog.lboxAdd->item(0));
  QTest::mouseClick(dialog.lboxAdd->viewport(), Qt::LeftButton, {}, first.center());
  ASSERT_EQ(boxes.records().size(), before + 1);
  EXPECT_EQ(boxes.records().back().text, "現在の設定内容を変更します。いいですか。");
  EXPECT_TRUE(dialog.rbWholeText->isChecked());
  EXPECT_EQ(dialog.edAdd->text(), QStringLiteral("理科用"));
}

TEST_F(DialogFixture, CancelKeepsTheSettingsInForceAndTheFileFollowsOk) {
  dialog.hide();
  QTimer::singleShot(0, [this] {
    dialog.rbWholeText->setChecked(true);
    QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  EXPECT_EQ(dialog.Edit(), FunctionMarkDeletionDialog::kModalCancel);
  EXPECT_FALSE(current[dfWholeText]);
  ASSERT_TRUE(dialog.End());
  EXPECT_EQ(FileText(), "-1,32965608,33291696,191,2\r\n");

  QTimer::singleShot(0, [this] {
    EXPECT_TRUE(dialog.rbAtCaret->isChecked());  // the cancelled change is gone
    dialog.rbWholeText->setChecked(true);
    QTest::keyClick(&dialog, Qt::Key_F4);
  });
  EXPECT_EQ(dialog.Edit(), FunctionMarkDeletionDialog::kModalOk);
  EXPECT_TRUE(current[dfWholeText]);
  ASSERT_TRUE(dialog.End());
  EXPECT_EQ(FileText(), "-1,32965608,33291696,191,3\r\n");

  // The next start takes it up again.
  FunctionMarkEraseFlags next{};
  FunctionMarkDeletionDialog again;
  again.Start(path, next);
  EXPECT_EQ(EncodeDeleteSettings(next), "32965608,33291696,191,3");
  EXPECT_TRUE(again.rbWholeText->isChecked());
}

}  // namespace
}  // namespace pm
