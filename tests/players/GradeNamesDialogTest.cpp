/*
 * Drives the class list editor through its widgets and then reads back the encrypted list file it
 * wrote. Class names are collected in a text box, one per line, and OK checks them together with
 * the school name before saving. Message boxes go through the test hook, which supplies the
 * answers and records the texts. Each test works in its own temporary program folder, so dialogs
 * opened one after another in a test share the saved list.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "foundation/controls/SmallControls.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "players/GradeNamesDialog.h"
#include "players/PlayersTestSupport.h"
#include "players/UserRegistry.h"

using namespace pm;

TEST(GradeNamesDialog, AddStepAndSaveASchool) {
  test::TempProgramFolder folder;
  MessageTestHook hook;
  GradeNamesDialog editor(folder.settings());
  editor.show();
  EXPECT_EQ(editor.classNameEdit->text(), QStringLiteral("小１-１組"));
  editor.schoolCombo->setEditText(QStringLiteral("みどり小"));
  QTest::mouseClick(editor.addButton, Qt::LeftButton);
  QTest::mouseClick(editor.addButton, Qt::LeftButton);
  // Each click adds the name shown and steps to the next: 小１-１組 and 小１-２組 are now listed, and
  // 小１-３組 is only proposed.
  EXPECT_EQ(editor.classNameEdit->text(), QStringLiteral("小１-３組"));
  editor.Step(+1, 0);
  EXPECT_EQ(editor.classNameEdit->text(), QStringLiteral("小２-１組"));
  QTest::mouseClick(editor.addButton, Qt::LeftButton);
  // The answer must be set before the click, because the question is asked while the click is
  // being handled.
  hook.answer(MsgResult::Yes);
  QTest::mouseClick(editor.btOK, Qt::LeftButton);
  ASSERT_TRUE(hook.saw("組名リストを保存しました。"));
  auto lines = SplitFileLines(ReadCryptFile(editor.ListPath()));
  // Six lines: the counts, the school, three classes and the closing empty line.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "2,1,0,0,0,0,0,0,0,0,0,0,0");
  EXPECT_EQ(lines[1].rfind("みどり小,", 0), 0u);
  EXPECT_EQ(lines[1].size(), std::string("みどり小,").size() + 9);  // code: 3 + "-" + 5
  EXPECT_EQ(lines[5], "");
}

TEST(GradeNamesDialog, RefusalsAndDeletingTheList) {
  test::TempProgramFolder folder;
  MessageTestHook hook;
  {
    GradeNamesDialog editor(folder.settings());
    // Entries 1 and 3 are equal, but that is reported only after both school name checks pass.
    editor.classListEdit->setPlainText(QStringLiteral("小１-１組\n小１-２組\n小１-１組"));
    editor.OkClicked();
    EXPECT_TRUE(hook.saw("学校名を入力して下さい。"));
    editor.schoolCombo->setEditText(QStringLiteral("A,B"));
    editor.OkClicked();
    EXPECT_TRUE(hook.saw("学校名に \",\"（コンマ） を使うことはできません。"));
    editor.schoolCombo->setEditText(QStringLiteral("AB"));
    editor.OkClicked();
    EXPECT_TRUE(hook.saw("（1）と（3）の学年名が同じです。"));
    // None of the refusals so far has written the list.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(editor.ListPath())));
    editor.classListEdit->setPlainText(QStringLiteral("小１-") + QString(60, QChar(u'長')));
    editor.OkClicked();
    EXPECT_TRUE(hook.saw("（1）の\"組\"の部分が長すぎます。"));
    editor.classListEdit->setPlainText(QStringLiteral("小１-１組"));
    hook.answer(MsgResult::Yes);
    editor.OkClicked();
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(editor.ListPath())));
  }
  // A new dialog has to load the school from the file saved above.
  GradeNamesDialog editor(folder.settings());
  ASSERT_EQ(editor.schoolCombo->count(), 1);
  editor.schoolCombo->setCurrentIndex(0);
  editor.SchoolChosen(0);
  EXPECT_EQ(editor.classListEdit->toPlainText(), QStringLiteral("小１-１組"));
  // A typed name equal to a listed one is refused.
  editor.schoolCombo->setEditText(QStringLiteral("AB"));
  // Index -1 deselects the listed school and also empties the edit text, so the name is set again
  // afterwards.
  editor.schoolCombo->setCurrentIndex(-1);
  editor.schoolCombo->setEditText(QStringLiteral("AB"));
  editor.classListEdit->clear();
  hook.answer(MsgResult::Yes);
  editor.OkClicked();
  EXPECT_TRUE(hook.saw("同じ学校名が登録されています。"));
}

TEST(GradeNamesDialog, EmptyingOneSchoolKeepsTheOtherSchools) {
  test::TempProgramFolder folder;
  MessageTestHook hook;
  // A fresh dialog for each school makes the second save start from a list that already holds the
  // first.
  for (const char* school : {"A", "B"}) {
    GradeNamesDialog editor(folder.settings());
    editor.schoolCombo->setEditText(QString::fromUtf8(school));
    editor.classListEdit->setPlainText(QStringLiteral("小１-１組"));
    hook.answer(MsgResult::Yes);
    editor.OkClicked();
  }
  GradeNamesDialog editor(folder.settings());
  ASSERT_EQ(editor.schoolCombo->count(), 2);
  editor.schoolCombo->setCurrentIndex(0);
  // Calling the handler directly loads the classes without relying on which signal a change of
  // index in code emits.
  editor.SchoolChosen(0);
  // Saving an empty class list removes the chosen school; B must survive it.
  editor.classListEdit->clear();
  hook.answer(MsgResult::Yes);
  editor.OkClicked();
  auto lines = SplitFileLines(ReadCryptFile(editor.ListPath()));
  auto schools = SchoolsOfList(lines);
  ASSERT_EQ(schools.size(), 1u);
  EXPECT_EQ(schools[0].name, "B");
}
