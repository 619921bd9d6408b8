// The news page driven with clicks on the offscreen platform, over a
// temporary rest-time folder.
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

class NewsPageTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  std::unique_ptr<QWidget> page_;
  std::shared_ptr<MainRewards> rewards_;
  RewardsFacts facts_;

  NewsPage& Page() { return *rewards_->NewsTab(); }
  QStringList Rows() { return Page().reNews->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
  // The line where the caret (or the selection) starts.
  int CaretLine() {
    const QTextCursor c = Page().reNews->textCursor();
    return Page().reNews->document()->findBlock(c.selectionStart()).blockNumber();
  }
  // An event of another player at a fixed time.
  void Event(int kind, const std::string& name, const std::string& text) {
    NewsEvent e;
    e.kind = kind;
    e.name = name;
    e.text = text;
    NewsSettings cfg = rewards_->News();
    cfg.now = QDateTime(QDate(2026, 6, 5), QTime(9, 5));
    QVERIFY(AddNews(rewards_->State(), cfg, e));
  }

 private slots:
  void init() {
    DataStore().MarkerCheckOff = true;
    facts_ = {};
    facts_.restTimeFolder = dir_.path().toStdString() + "/";
    facts_.current.Name = "はなこ";
    facts_.current.PlayerCode = "ABCDEFGHIJ0123456789";
    facts_.current.Year = 3;
    facts_.current.ClassNumber = 1;
    QFile::remove(dir_.filePath(QString::fromUtf8(kNewsFileName)));
    QFile::remove(dir_.filePath(QString::fromUtf8(kNewsTalkFileName)));
    rewards_ = std::make_shared<MainRewards>(RandomBelow{}, [this] { return facts_; });
    page_ = std::make_unique<QWidget>();
    page_->resize(650, 380);
    auto* edit = new QTextEdit(page_.get());
    rewards_->AttachNewsPage(page_.get(), edit, {});
    page_->show();
  }

  // A run's test record reaches both files with the player's school year.
  void runNewsReachesTheFiles() {
    rewards_->AddNews(NewsTestRecord, "算数で新記録！");
    rewards_->AddNewsTalk(NewsTestRecord, "算数で新記録！");
    const std::string who = std::string("はなこさん(") + YearNames[3] + ")";
    const std::string news = ReadRawFile(facts_.restTimeFolder + kNewsFileName);
    QVERIFY(news.rfind(who + "が，算数で新記録！\t", 0) == 0);
    QVERIFY(news.find("\t1\r\n") != std::string::npos);
    QCOMPARE(ReadRawFile(facts_.restTimeFolder + kNewsTalkFileName), who + "が，\r\n算数で新記録！\r\n");
  }

  void boxesFilterByKind() {
    Event(NewsTestRecord, "たろう", "テストA");
    Event(NewsRoulette, "たろう", "ルーレットB");
    Event(NewsTreasure, "じろう", "宝C");
    Event(NewsLeague, "じろう", "リーグD");
    Page().btShowNewsClick();
    QCOMPARE(Rows().size(), 4);
    QVERIFY(Rows()[0].endsWith(QStringLiteral("じろうさんが，リーグD")));
    QVERIFY(Rows()[0].startsWith(QStringLiteral(" 6/ 5(金)午前09:05")));
    // Each box alone shows its own kind only.
    const char* const want[] = {"テストA", "ルーレットB", nullptr, "宝C", nullptr, "リーグD"};
    for (int b = 0; b < 6; ++b) {
      QTest::mouseClick(Page().btNewsClearAll, Qt::LeftButton);
      Page().cbNews[static_cast<std::size_t>(b)]->setChecked(true);
      QTest::mouseClick(Page().btShowNews, Qt::LeftButton);
      if (want[b]) {
        QCOMPARE(Rows().size(), 1);
        QVERIFY2(Rows()[0].endsWith(QString::fromUtf8(want[b])), qPrintable(Rows()[0]));
      } else {
        QVERIFY(Rows().isEmpty());
      }
    }
  }

  // The news stand over the page's whole width, and a line longer than it
  // goes on below: nothing is cut at the edge behind a scroll bar.
  void theNewsTakeThePagesWidthAndWrap() {
    page_->resize(900, 380);
    Event(NewsTreasure, "じゅげむじゅげむごこうのすりきれかいじゃり",
          "世界一周★宝探しで，ついに６１か所すべてを回り，めずらしい宝物をたくさん見つけて帰ってきました");
    Page().btShowNewsClick();
    QCOMPARE(Rows().size(), 1);
    QCOMPARE(Page().reNews->width(), 900 - 16);
    QVERIFY(!Page().reNews->horizontalScrollBar()->isVisible());
    QVERIFY(Page().reNews->document()->idealWidth() <= Page().reNews->viewport()->width());
    page_->resize(650, 380);
    QCOMPARE(Page().reNews->width(), 650 - 16);
    QVERIFY(Page().reNews->document()->idealWidth() <= Page().reNews->viewport()->width());
  }

  void clearAllWaitsForUpdate() {
    Event(NewsTestRecord, "たろう", "テストA");
    Page().btShowNewsClick();
    QCOMPARE(Rows().size(), 1);
    QTest::mouseClick(Page().btNewsClearAll, Qt::LeftButton);
    for (QCheckBox* box : Page().cbNews) QVERIFY(!box->isChecked());
    QCOMPARE(Rows().size(), 1);
    QTest::mouseClick(Page().btShowNews, Qt::LeftButton);
    QVERIFY(Rows().isEmpty());
    QTest::mouseClick(Page().btNewsSelectAll, Qt::LeftButton);
    for (QCheckBox* box : Page().cbNews) QVERIFY(box->isChecked());
    QTest::mouseClick(Page().btShowNews, Qt::LeftButton);
    QCOMPARE(Rows().size(), 1);
  }

  // After "更新" the page stands on the player's newest line; the title
  // then goes to the top, and back to that line.
  void titleClickAlternates() {
    for (int i = 0; i < 30; ++i) Event(NewsTestRecord, "たろう", "テスト" + std::to_string(i));
    Event(NewsTestRecord, "はなこ", "わたしの記録");
    for (int i = 0; i < 40; ++i) Event(NewsTestRecord, "じろう", "テスト" + std::to_string(i));
    QTest::mouseClick(Page().btShowNews, Qt::LeftButton);
    QCOMPARE(rewards_->State().newsPlayerLine, 40);
    QCOMPARE(CaretLine(), 40);
    QVERIFY(Page().reNews->textCursor().selectedText().contains(QStringLiteral("わたしの記録")));
    QTest::mouseClick(Page().imNewsTitle, Qt::LeftButton);
    QCOMPARE(CaretLine(), 0);
    QVERIFY(!Page().reNews->textCursor().hasSelection());
    QTest::mouseClick(Page().imNewsTitle, Qt::LeftButton);
    QCOMPARE(CaretLine(), 40);
    // Showing the page again without a change of the file keeps the rows
    // and goes on with the title click.
    Page().ShowNews();
    QCOMPARE(CaretLine(), 0);
    // A player change forgets the cache and the tag.
    rewards_->ResetForPlayer();
    QCOMPARE(rewards_->State().newsAge, std::int64_t{-1});
    QCOMPARE(rewards_->State().newsTitleTag, 0);
  }

  // A line without a kind shows under "テスト"; no news file keeps the page.
  void lineWithoutKindAndMissingFile() {
    Page().ShowNews();
    QVERIFY(Rows().isEmpty());
    QVERIFY(WriteRawFile(facts_.restTimeFolder + kNewsFileName, "古いニュース\t 1/ 2(月)午後01:00\r\n"));
    for (int b = 1; b < 6; ++b) Page().cbNews[static_cast<std::size_t>(b)]->setChecked(false);
    QTest::mouseClick(Page().btShowNews, Qt::LeftButton);
    QCOMPARE(Rows().size(), 1);
    QVERIFY(Rows()[0].endsWith(QStringLiteral("古いニュース")));
  }
};

}  // namespace

int RunNewsPageTests(int argc, char** argv) {
  NewsPageTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "NewsPageWindow.moc"
