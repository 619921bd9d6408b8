/*
 * Tests the league standings window through its own widgets, with game record files written to a
 * temporary folder. Qt Test calls init() before each test slot and cleanup() after it, so each
 * test starts with an empty folder, a new window and the two host values reset. A typical test
 * writes a record file, sets the game and its setting with Choose(), clicks refresh and reads the
 * grid through Cell(). The host callbacks read the fixture's fields when called, so a test can
 * change the teacher mode or the last result while the window exists.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "players/ClassNames.h"
#include "rewards/MainRewards.h"
#include "rewards/RewardsWindowTests.h"
#include "rewards/TextLines.h"
#include "rewards/leaguetable/LeagueStandingsWindow.h"
#include "rewards/panel/ItemsPage.h"
#include "rewards/panel/NewsPage.h"
#include "rewards/panel/RestTimePanel.h"
#include "rewards/roulette/RouletteChance.h"
#include "settings/SettingsValues.h"
#include "testrun/RunState.h"

using namespace pm;

namespace {

// The league table window over a temporary league folder, boxes answered by
// the hook.
class GameDataWindowTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  std::unique_ptr<LeagueStandingsWindow> w_;
  bool teacher_ = false;
  int lastCode_ = 0;

  std::string Folder() { return dir_.path().toStdString() + "/"; }
  // A record line of `name` with `games` games by hand, half of them won.
  static std::string Line(const std::string& name, int games, int year = 3) {
    // For 4 games the block holds 2 wins and 99999999 - 2 = 99999997, since losses are stored as a
    // distance from 99999999. The rate is fixed at 0.5, so the number of games should be even.
    char block[160];
    std::snprintf(
        block, sizeof block, "%1.3f,%.8d,%.8d,0002,0001,%.8d,%s", 0.5, games, games / 2,
        99999999 - (games - games / 2),
        "000000050000000100000002000000030000000400000005000000060000000700000008000000000000000000000000");
    char tail[96];
    std::snprintf(tail, sizeof tail, ",\"2026/06/05 10:00\",た,%s,%.2d,01,0", name.c_str(), year);
    // Three blocks: all games, games by hand, and an empty one for automatic games, so the first
    // two are equal.
    return std::string(block) + "," + block + ",0.000,00000000,00000000,0000,0000,99999999,\"\"" + tail;
  }
  void Write(const std::string& file, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    // A failing QVERIFY returns from this helper alone; the calling test goes on after the failure
    // is recorded.
    QVERIFY(WriteRawFile(Folder() + file, text));
  }
  void Choose(int kind, int setting) {
    w_->cobGameKind->setCurrentIndex(kind);
    // The handler fills the setting box for the new game, so it has to run before a setting is
    // chosen. Entry 0 is the prompt: for kind 3, index 3 means setting 2, the file GAME04_2.txt.
    w_->cobGameKindChange(false);
    if (setting >= 0) w_->cobGameE->setCurrentIndex(setting);
  }
  QString Cell(int row, int col) {
    // The row must exist, as it is not checked; a column past the row's end reads as empty text.
    const auto& cells = w_->gameGrid->cells[static_cast<std::size_t>(row)];
    return static_cast<std::size_t>(col) < cells.size() ? cells[static_cast<std::size_t>(col)] : QString();
  }

 private slots:
  void init() {
    DataStore().MarkerCheckOff = true;
    // This removes the temporary folder itself along with its files, so it is made again at the
    // same path.
    QDir(dir_.path()).removeRecursively();
    QDir().mkpath(dir_.path());
    teacher_ = false;
    lastCode_ = 0;
    GameDataHost h;
    h.leagueFolder = [this] { return Folder(); };
    h.playerName = [] { return std::string("はなこ"); };
    h.teacherEditMode = [this] { return teacher_; };
    h.lastResultCode = [this] { return lastCode_; };
    h.contestSite = [] { return std::string("http://www.pelmora.example"); };
    h.gradeItems = [] { return std::vector<std::string>(YearNames.begin(), YearNames.end()); };
    w_ = std::make_unique<LeagueStandingsWindow>(nullptr, h);
    w_->show();
  }
  void cleanup() { w_.reset(); }

  void footRaceAsksForItsSetting() {
    MessageTestHook hook;
    w_->cobGameKind->setCurrentIndex(2);
    w_->cobGameKindChange(true);
    w_->cobGameE->hidePopup();
    QCOMPARE(w_->DropDowns, 1);
    QCOMPARE(w_->cobGameE->itemText(0), QStringLiteral("▼走る距離"));
    // The prompt still stands in the setting box, so the refresh shows the message and opens the
    // box a second time.
    QTest::mouseClick(w_->bbRefresh, Qt::LeftButton);
    w_->cobGameE->hidePopup();
    QCOMPARE(w_->DropDowns, 2);
    QCOMPARE(hook.texts(), std::vector<std::string>{"「試合の設定」を選択して下さい。"});
  }

  void kindsWithoutSettingsReadSettingZero() {
    MessageTestHook hook;
    for (int kind : {0, 1, 8}) {
      Write(GameRecordFileName(kind, 0), {Line("はなこ", 4), Line("たろう", 6)});
      Choose(kind, -1);
      QCOMPARE(w_->cobGameE->count(), 0);
      QTest::mouseClick(w_->bbRefresh, Qt::LeftButton);
      QVERIFY(QString::fromStdString(w_->ShownPath())
                  .endsWith(QString::fromStdString(GameRecordFileName(kind, 0))));
      QVERIFY(w_->lbWinner->text().contains(QStringLiteral("(参加人数:2, 規定試合数:")));
      QCOMPARE(Cell(1, 0), QStringLiteral("   1位"));
      // Column 11 is the first of the statistics columns, after the blank column 10.
      QVERIFY(!Cell(1, 11).isEmpty());
    }
    QVERIFY(hook.texts().empty());
  }

  void noLineLeftAndADeletedFile() {
    MessageTestHook hook;
    Write(GameRecordFileName(0, 0), {Line("はなこ", 4)});
    Choose(0, -1);
    w_->cobGameA->setCurrentIndex(5);  // a year without players
    QTest::mouseClick(w_->bbRefresh, Qt::LeftButton);
    QVERIFY(w_->lbWinner->text().endsWith(QStringLiteral("※記録なし")));
    QCOMPARE(hook.texts().back(), std::string("データがありません。"));
    QVERIFY(Cell(1, 1).isEmpty());
    w_->cobGameA->setCurrentIndex(0);
    QTest::mouseClick(w_->bbRefresh, Qt::LeftButton);
    QCOMPARE(Cell(1, 1), QStringLiteral("はなこ"));
    QVERIFY(QFile::remove(QString::fromStdString(Folder() + GameRecordFileName(0, 0))));
    QTest::mouseClick(w_->bbRefresh, Qt::LeftButton);
    // Still two messages: the refresh in between, which found はなこ, showed none.
    QCOMPARE(hook.texts().size(), std::size_t{2});
    QCOMPARE(hook.texts().back(), std::string("データがありません。"));
    QVERIFY(Cell(1, 1).isEmpty());
  }

  void deletionOnlyInTeacherEditMode() {
    MessageTestHook hook;
    Write(GameRecordFileName(3, 2), {Line("はなこ", 4)});
    Choose(3, 3);
    QTest::mouseClick(w_->bbRefresh, Qt::LeftButton);
    QTest::mouseClick(w_->btDelete, Qt::LeftButton);
    QCOMPARE(hook.texts().back(),
             std::string("先生用編集モードではないため，［データ消去］はできません。\r\n\r\n"
                         "※［F3］キーで，先生用編集モードにすることができます。"));
    QVERIFY(QFile::exists(QString::fromStdString(Folder() + "GAME04_2.txt")));
    teacher_ = true;
    // The answer is set before the click because the question is asked while the click is being
    // handled.
    hook.answer(MsgResult::Yes);
    QTest::mouseClick(w_->btDelete, Qt::LeftButton);
    const auto texts = hook.texts();
    QCOMPARE(texts[texts.size() - 2], std::string("現在表示している試合のデータを消去します。いいですか。"));
    QCOMPARE(texts.back(), std::string("消去しました。"));
    QVERIFY(!QFile::exists(QString::fromStdString(Folder() + "GAME04_2.txt")));
    QVERIFY(Cell(0, 1).isEmpty());
  }

  void opensOnTheLastGameAfterAGame() {
    Write(GameRecordFileName(3, 2), {Line("はなこ", 4), Line("たろう", 2)});
    // The window is already shown by init(), so it is hidden first to make the later show() a real
    // opening, on which the flag takes effect.
    w_->hide();
    lastCode_ = 0x2204;
    w_->ShowAfterGame = true;
    w_->show();
    QCOMPARE(w_->cobGameKind->currentText(), QStringLiteral("ゴルフ"));
    QCOMPARE(w_->cobGameE->currentText(), QStringLiteral("９ホール"));
    QCOMPARE(Cell(1, 1), QStringLiteral("はなこ"));
    QVERIFY(!w_->ShowAfterGame);
  }

  void contestAddressAndRowSelection() {
    Choose(3, 3);
    QVERIFY(QString::fromStdString(w_->ContestPageAddress()).endsWith(QStringLiteral("testcode=GAME04&e=2")));
    // The address carries the box index less one: 3 gave 2 above, and an empty box, whose index is
    // -1, gives -2.
    Choose(0, -1);
    QVERIFY(
        QString::fromStdString(w_->ContestPageAddress()).endsWith(QStringLiteral("testcode=GAME01&e=-2")));
    // The own row by the summary; a row clicked twice loses its highlight.
    Write(GameRecordFileName(0, 0), {Line("はなこ", 4), Line("たろう", 6)});
    QTest::mouseClick(w_->bbRefresh, Qt::LeftButton);
    QTest::mouseClick(w_->lbWinner, Qt::LeftButton);
    QVERIFY(w_->gameGrid->highlight);
    QCOMPARE(Cell(w_->gameGrid->currentRow, 1), QStringLiteral("はなこ"));
    // The two players stand on rows 1 and 2, so this picks the one not selected.
    const int other = w_->gameGrid->currentRow == 1 ? 2 : 1;
    const QPoint at = w_->gameGrid->CellRect(other, 1).center();
    QTest::mouseClick(w_->gameGrid, Qt::LeftButton, {}, at);
    QVERIFY(w_->gameGrid->highlight);
    QCOMPARE(w_->Table().selected.name, Cell(other, 1).toStdString());
    QTest::mouseClick(w_->gameGrid, Qt::LeftButton, {}, at);
    QVERIFY(!w_->gameGrid->highlight);
  }
};

}  // namespace

// Returns the number of failed tests, 0 when none failed. The tests create widgets, so a
// QApplication has to exist before the call.
int RunGameDataWindowTests(int argc, char** argv) {
  GameDataWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "GameDataWindow.moc"
