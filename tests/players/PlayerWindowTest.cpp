// The player window driven with keys and clicks on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include "foundation/controls/SmallControls.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "players/PlayerWindow.h"
#include "players/PlayersTestSupport.h"
#include "players/UserRegistry.h"

using namespace pm;

namespace {
// The callbacks keep the pointers, not copies, so both objects must outlive the window, and a
// later assignment to the player is seen by it. Without a teacher flag the edit mode is off.
PlayerWindowHost Host(User* current, bool* teacher = nullptr) {
  PlayerWindowHost host;
  host.currentPlayer = [current] { return *current; };
  host.teacherEditMode = [teacher] { return teacher && *teacher; };
  host.settings = [] { return RegistrationSettings{}; };
  return host;
}

// Types text (any characters) into a widget as key presses carrying it.
void Type(QWidget* widget, const QString& text) {
  // The key code is 0 and only the text counts, which lets kana and kanji through without an input
  // method. A character outside the basic plane would arrive as two events.
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
  }
}

void Choose(QComboBox* box, int index) {
  box->setFocus();
  // Home gives a known start, so the index equals the number of Down presses. A failed assertion
  // here ends only this helper, not the calling test.
  QTest::keyClick(box, Qt::Key_Home);
  for (int i = 0; i < index; ++i) QTest::keyClick(box, Qt::Key_Down);
  ASSERT_EQ(box->currentIndex(), index);
}

void Register(PlayerWindow& form, MessageTestHook& hook, const QString& name, int year, int cls,
              const QString& pw) {
  // The window may still hold the entries of an earlier registration, so the name is cleared
  // before typing.
  form.newNameEdit->clear();
  Type(form.newNameEdit, name);
  Choose(form.newReadingRowCombo, 2);
  // Row and stored value agree in these combos: year row 3 is stored as Year 3 and class row 2 as
  // ClassNumber 2.
  Choose(form.newYearCombo, year);
  Choose(form.newClassCombo, cls);
  form.newPrefectureCombo->setCurrentIndex(13);
  form.newPasswordEdit->clear();
  QTest::keyClicks(form.newPasswordEdit, pw);
  // Heisei 27 is 2015 (1988 + 27), so this is stored as "2015/04/01".
  QTest::keyClicks(form.newBirthdayEdit, "H27/4/1");
  // Set before the click, since the question comes up inside it.
  hook.answer(MsgResult::Yes);  // "新しいプレイヤーを登録します。いいですか。"
  QTest::mouseClick(form.registerButton, Qt::LeftButton);
}
}  // namespace

TEST(PlayerWindow, RegisterFindAndChooseWithThePassword) {
  test::TempProgramFolder folder;
  User current = BlankPlayer();
  MessageTestHook hook;
  PlayerWindow form(folder.path(), Host(&current));
  form.SetChooserMode(false);
  form.show();

  Register(form, hook, "かずき", 3, 2, "abc");
  // On failure the last message shown is printed, which usually names the field that was refused.
  ASSERT_TRUE(hook.saw("プレイヤーを登録しました。")) << (hook.texts().empty() ? "" : hook.texts().back());

  std::vector<std::string> lines = form.Registry().AllLines();
  ASSERT_EQ(lines.size(), 1u);
  // 21 commas separate 22 fields.
  EXPECT_EQ(std::count(lines[0].begin(), lines[0].end(), ','), 21);
  User stored;
  UserFromLine(lines[0], stored);
  EXPECT_EQ(stored.Name, "かずき");
  EXPECT_EQ(stored.Year, 3);
  EXPECT_EQ(stored.ClassNumber, 2);
  EXPECT_EQ(stored.ReadingRow, 2);
  EXPECT_EQ(stored.Prefecture, 13);
  EXPECT_EQ(stored.Birth, "2015/04/01");
  EXPECT_EQ(stored.PlayerCode.size(), 20u);

  // A second player in another school year; the filter shows only the first.
  Register(form, hook, "みさき", 5, 1, "xyz");
  ASSERT_EQ(form.Registry().AllLines().size(), 2u);
  // Filter row 3 keeps year 3, so みさき of year 5 disappears from the list.
  Choose(form.yearFilterCombo, 3);
  ASSERT_EQ(form.playerList->count(), 1);
  EXPECT_EQ(form.playerList->item(0)->text(), QStringLiteral("小３-２組 かずき"));

  // Wrong password, then the right one with <F4>.
  form.playerList->setCurrentRow(0);
  QTest::keyClicks(form.passwordEdit, "bad");
  QTest::keyClick(form.passwordEdit, Qt::Key_F4);
  EXPECT_TRUE(hook.saw("プレイヤーパスワードがまちがっています。"));
  // A wrong password empties the box, so the right one can be typed without clearing it first.
  EXPECT_TRUE(form.passwordEdit->text().isEmpty());
  QTest::keyClicks(form.passwordEdit, "abc");
  QTest::keyClick(form.passwordEdit, Qt::Key_F4);
  EXPECT_EQ(form.result(), PlayerWindow::Chosen);
  EXPECT_EQ(form.ChosenUser.Name, "かずき");
  // Choosing a player also enters the player code in the running list.
  EXPECT_EQ(form.Registry().RunningPlayers(), std::vector<std::string>{stored.PlayerCode});
  // Element 0 of the saved filter is the year row chosen above.
  EXPECT_EQ(form.SavedFilter[0], 3);
}

TEST(PlayerWindow, TheJustRegisteredPlayerGivesResultSixAndLeaveEmptiesTheChoice) {
  test::TempProgramFolder folder;
  User current = BlankPlayer();
  MessageTestHook hook;
  PlayerWindow form(folder.path(), Host(&current));
  form.SetChooserMode(false);
  form.show();
  Register(form, hook, "ゆい", 1, 1, "p1");
  // Registering selects the new player, so the password can follow without a click in the list.
  ASSERT_GE(form.playerList->currentRow(), 0);  // the new player is selected
  QTest::keyClicks(form.passwordEdit, "p1");
  // Return confirms just as F4 does.
  QTest::keyClick(form.passwordEdit, Qt::Key_Return);
  // A player chosen right after being registered gives a result of its own; the same choice made
  // later gives plain Chosen.
  EXPECT_EQ(form.result(), PlayerWindow::ChosenJustRegistered);
  const std::string code = form.ChosenUser.PlayerCode;

  // Shown again: choosing the player this PC already runs is accepted.
  current = form.ChosenUser;
  form.show();
  form.playerList->setCurrentRow(0);
  QTest::keyClicks(form.passwordEdit, "p1");
  QTest::keyClick(form.passwordEdit, Qt::Key_F4);
  EXPECT_EQ(form.result(), PlayerWindow::Chosen);
  // Choosing the same player again leaves one entry, not two.
  EXPECT_EQ(form.Registry().RunningPlayers(), std::vector<std::string>{code});

  form.show();
  hook.answer(MsgResult::Yes);  // "退出します。いいですか。"
  QTest::keyClick(form.playerList, Qt::Key_F5);
  EXPECT_EQ(form.result(), PlayerWindow::Left);
  // Leaving puts a placeholder name in ChosenUser and takes the player off the running list.
  EXPECT_EQ(form.ChosenUser.Name, "プレイヤー選択");
  EXPECT_TRUE(form.Registry().RunningPlayers().empty());
}

TEST(PlayerWindow, AsAChooserItLeavesTheRunningListAndTheMainPlayerAlone) {
  test::TempProgramFolder folder;
  // This registry works on the same folder as the window, so it can prepare the player beforehand
  // and check the running list afterwards.
  UserRegistry registry(folder.settings());
  User other;
  other.Year = 2;
  other.ClassNumber = 1;
  other.ReadingRow = 1;
  other.Name = "そら";
  other.PlayerCode = "CODE-SORA";
  registry.WriteUser({}, other, UserFieldMask::Add);

  User current = BlankPlayer();
  MessageTestHook hook;
  PlayerWindow form(folder.path(), Host(&current));
  form.SetChooserMode(true);
  form.show();
  EXPECT_FALSE(form.registrationTabs->isEnabled());
  ASSERT_EQ(form.playerList->count(), 1);
  form.playerList->setCurrentRow(0);
  // F4 is pressed with the password box left empty.
  QTest::keyClick(form.passwordEdit, Qt::Key_F4);
  EXPECT_EQ(form.result(), PlayerWindow::Chosen);
  // In chooser mode the pick goes to PickedUser, while ChosenUser and the running list stay
  // untouched.
  EXPECT_EQ(form.PickedUser.Name, "そら");
  EXPECT_TRUE(form.ChosenUser.Name.empty());
  EXPECT_TRUE(registry.RunningPlayers().empty());
}

TEST(PlayerWindow, TheChangePageNeedsThePasswordAndWritesOnlyTheChangedFields) {
  test::TempProgramFolder folder;
  User current = BlankPlayer();
  MessageTestHook hook;
  PlayerWindow form(folder.path(), Host(&current));
  form.SetChooserMode(false);
  form.show();
  Register(form, hook, "はると", 4, 1, "pw");
  form.playerList->setCurrentRow(0);

  form.registrationTabs->setCurrentIndex(1);  // without the password: refused
  // The refused page change puts the tab back to the first page.
  EXPECT_EQ(form.registrationTabs->currentIndex(), 0);
  EXPECT_TRUE(hook.saw("正しいパスワードを入力して下さい。"));
  QTest::keyClicks(form.passwordEdit, "pw");
  form.registrationTabs->setCurrentIndex(1);
  ASSERT_EQ(form.registrationTabs->currentIndex(), 1);
  // The change page reuses the boxes and the button of the registration page, filled with the
  // selected player.
  EXPECT_EQ(form.newNameEdit->text(), QStringLiteral("はると"));
  EXPECT_EQ(form.registerButton->text(), QStringLiteral("変 更"));

  // Name and password together are refused.
  form.newNameEdit->setText(QStringLiteral("はると２"));
  form.newPasswordEdit->setText(QStringLiteral("new"));
  QTest::mouseClick(form.registerButton, Qt::LeftButton);
  EXPECT_TRUE(hook.saw("名前とパスワードを同時に変更することはできません。"));

  // Typing the stored password again doesn't count as a change, so only the name differs and the
  // save is accepted.
  form.newPasswordEdit->setText(QStringLiteral("pw"));
  hook.answer(MsgResult::Yes);
  QTest::mouseClick(form.registerButton, Qt::LeftButton);
  ASSERT_TRUE(hook.saw("登録情報を変更しました。"));
  User stored;
  UserFromLine(form.Registry().AllLines()[0], stored);
  EXPECT_EQ(stored.Name, "はると２");
  // The previous name is kept in OldName.
  EXPECT_EQ(stored.OldName, "はると");
  EXPECT_EQ(stored.PassWord, "pw");
  EXPECT_EQ(form.playerList->item(0)->text(), QStringLiteral("小４-１組 はると２"));
}

// The name box holds at most 20 bytes of Shift-JIS: 10 full-width or 20
// half-width characters, mixed as they come; typing or pasting more stops at
// the limit, and the name registered is the name shown.
TEST(PlayerWindow, TheNameBoxStopsAtTwentyBytes) {
  struct Case {
    const char* typed;
    const char* kept;
  };
  // The mixed case adds up as ab 2, 太郎 6, cd 8, 花子 12, efgh 16, 一二 20; 三 would make 22 and is
  // dropped. Half-width kana take one byte each, so 20 of them fit.
  const Case cases[] = {
      {"あいうえおかきくけこさしすせそ", "あいうえおかきくけこ"},
      {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst"},
      {"ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇ", "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄ"},
      {"ab太郎cd花子efgh一二三", "ab太郎cd花子efgh一二"},
  };
  test::TempProgramFolder folder;
  User current = BlankPlayer();
  MessageTestHook hook;
  PlayerWindow form(folder.path(), Host(&current));
  form.SetChooserMode(false);
  form.show();
  for (const Case& c : cases) {
    // Names the failing case in the output, since all cases share the same checks.
    SCOPED_TRACE(c.typed);
    form.newNameEdit->clear();
    Type(form.newNameEdit, QString::fromUtf8(c.typed));
    EXPECT_EQ(form.newNameEdit->text(), QString::fromUtf8(c.kept));
    // A paste of the whole name keeps what fits.
    form.newNameEdit->clear();
    QApplication::clipboard()->setText(QString::fromUtf8(c.typed));
    // The paste key acts on the name box, so it gets the focus first.
    form.newNameEdit->setFocus();
    QTest::keyClick(form.newNameEdit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form.newNameEdit->text(), QString::fromUtf8(c.kept));
  }
  // Fifteen full-width characters are typed, and the stored name must be the ten the box kept.
  Register(form, hook, QString::fromUtf8("あいうえおかきくけこさしすせそ"), 3, 2, "abc");
  ASSERT_TRUE(hook.saw("プレイヤーを登録しました。")) << (hook.texts().empty() ? "" : hook.texts().back());
  User stored;
  UserFromLine(form.Registry().AllLines().at(0), stored);
  EXPECT_EQ(stored.Name, "あいうえおかきくけこ");
}
