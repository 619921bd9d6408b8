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
    Page().btNewsHyoujiClick();
    QCOMPARE(Rows().size(), 4);
    QVERIFY(Rows()[0].endsWith(QStringLiteral("じろうさんが，リーグD")));
    QVERIFY(Rows()[0].startsWith(QStringLiteral(" 6/ 5(金)午前09:05")));
    // Each box alone shows its own kind only.
    const char* const want[] = {"テストA", "ルーレットB", nullptr, "宝C", nullptr, "リーグD"};
    for (int b = 0; b < 6; ++b) {
      QTest::mouseClick(Page().btNewsClearAll, Qt::LeftButton);
      Page().cbNews[static_cast<std::size_t>(b)]->setChecked(true);
      QTest::mouseClick(Page().btNewsHyouji, Qt::LeftButton);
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
    Page().btNewsHyoujiClick();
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
    Page().btNewsHyoujiClick();
    QCOMPARE(Rows().size(), 1);
    QTest::mouseClick(Page().btNewsClearAll, Qt::LeftButton);
    for (QCheckBox* box : Page().cbNews) QVERIFY(!box->isChecked());
    QCOMPARE(Rows().size(), 1);
    QTest::mouseClick(Page().btNewsHyouji, Qt::LeftButton);
    QVERIFY(Rows().isEmpty());
    QTest::mouseClick(Page().btNewsSelectAll, Qt::LeftButton);
    for (QCheckBox* box : Page().cbNews) QVERIFY(box->isChecked());
    QTest::mouseClick(Page().btNewsHyouji, Qt::LeftButton);
    QCOMPARE(Rows().size(), 1);
  }

  // After "更新" the page stands on the player's newest line; the title
  // then goes to the top, and back to that line.
  void titleClickAlternates() {
    for (int i = 0; i < 30; ++i) Event(NewsTestRecord, "たろう", "テスト" + std::to_string(i));
    Event(NewsTestRecord, "はなこ", "わたしの記録");
    for (int i = 0; i < 40; ++i) Event(NewsTestRecord, "じろう", "テスト" + std::to_string(i));
    QTest::mouseClick(Page().btNewsHyouji, Qt::LeftButton);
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
    QTest::mouseClick(Page().btNewsHyouji, Qt::LeftButton);
    QCOMPARE(Rows().size(), 1);
    QVERIFY(Rows()[0].endsWith(QStringLiteral("古いニュース")));
  }
};

// The title animation and the award of a finished run, with an injected
// generator and frames stepped by hand.
class TitleAnimationTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  std::shared_ptr<MainRewards> rewards_;
  RewardsFacts facts_;
  SettingsValues settings_;
  TestRunState run_;
  int mode_ = 0;
  int asked_ = 0;
  int roulettes_ = 0;
  int images_ = 0;
  std::vector<std::pair<std::string, int>> birthdays_;
  bool testChosen_ = false;
  int refusal_ = 0;
  std::string target_;
  bool welcome_ = false;
  bool paintedMascots_ = false;  // mascots of one plain colour, to be found on the picture
  QImage shown_;

  TitleAnimation& Anim() { return *rewards_->Animation(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Anim().tmAnimeTimer();
  }
  // A finished test-mode run: `right` first-try answers of `asked`.
  void Finish(int right, int wrong, int asked, int mode) {
    run_.ItemHitCount = right;
    run_.FirstTryCount = right;
    run_.MistakeCount = wrong;
    asked_ = asked;
    rewards_->SetRouletteChance(0, 0);
    mode_ = mode;
  }

 private slots:
  void init() {
    DataStore().MarkerCheckOff = true;
    QDir(dir_.path()).removeRecursively();
    QDir().mkpath(dir_.path());
    facts_ = {};
    facts_.restTimeFolder = dir_.path().toStdString() + "/";
    facts_.current.Name = "はなこ";
    facts_.current.PlayerCode = "ABCDEFGHIJ0123456789";
    facts_.current.Year = 3;
    facts_.current.ClassNumber = 1;
    facts_.current.Birth = "2015/04/01";
    settings_ = SettingsValues{};
    settings_.CharacterLines[SettingsValues::kOpening] = {
        "ようこそ{プレイヤー名}さん", "{年齢}才", "", "", "", ""};
    settings_.CharacterLines[SettingsValues::kTestEnd] = {
        "{プレイヤー名}さん", "正解率{正解率}", "", "", "", ""};
    settings_.BirthdayBackground = "{プレイヤー名}さん{年齢}才のお誕生日おめでとう！";
    settings_.RecordBackgrounds = {"すごい！", "やったね！"};
    run_ = TestRunState{};
    mode_ = 0;
    roulettes_ = 0;
    images_ = 0;
    birthdays_.clear();
    testChosen_ = false;
    refusal_ = 0;
    target_.clear();
    welcome_ = false;
    auto seed = std::make_shared<std::uint32_t>(12345);
    // A small generator of our own, so the draws repeat from run to run.
    RandomBelow random = [seed](int n) {
      *seed = *seed * 1103515245u + 12345u;
      return n > 0 ? static_cast<int>((*seed >> 8) % static_cast<std::uint32_t>(n)) : 0;
    };
    rewards_ = std::make_shared<MainRewards>(random, [this] { return facts_; });
    TitleHost host;
    host.mode = [this] { return mode_; };
    host.settings = [this]() -> const SettingsValues& { return settings_; };
    host.run = [this] { return &run_; };
    host.askedCount = [this] { return asked_; };
    host.testHasTarget = [] { return false; };
    host.testModeRunning = [this] { return mode_ >= 1 && mode_ <= 3; };
    host.playerName = [] { return std::string("はなこ"); };
    host.playerBirth = [this] { return facts_.current.Birth; };
    host.testTitle = [] { return std::string("九九の表"); };
    host.birthdays = [this] { return birthdays_; };
    host.playerChosen = [] { return true; };
    host.testChosen = [this] { return testChosen_; };
    host.testModeRefusal = [this] { return refusal_; };
    host.testTarget = [this] { return target_; };
    host.welcomeState = [this] { return welcome_; };
    host.now = [] { return QDateTime(QDate(2026, 6, 5), QTime(9, 5)); };
    host.showImage1 = [this](const QImage& image) {
      ++images_;
      shown_ = image;
    };
    paintedMascots_ = false;
    host.pictures = [this] {
      TitlePictures p;
      p.mascots.assign(12, QImage(70, 70, QImage::Format_ARGB32_Premultiplied));
      if (paintedMascots_)
        for (QImage& m : p.mascots) m.fill(QColor(0xFF, 0x00, 0xFF));
      p.items.assign(22, QImage(30, 30, QImage::Format_ARGB32_Premultiplied));
      return p;
    };
    host.startRoulette = [this] {
      ++roulettes_;
      Anim().EndRouletteChance();
    };
    rewards_->AttachTitleAnimation(host, false);
    rewards_->ResetForPlayer();
  }

  void finishedRunAwardsOnce() {
    // Frames of mode 4 before any run has ended award nothing.
    run_.ItemHitCount = 4;
    asked_ = 4;
    mode_ = 4;
    Frames(3);
    QCOMPARE(rewards_->Awards, 0);
    Finish(4, 0, 4, 4);
    Frames(30);
    QCOMPARE(rewards_->Awards, 1);
    QCOMPARE(Anim().SpinCounter, -1);
    QVERIFY(Anim().TallyBuilt);
    QCOMPARE(Anim().Board.SlotsInUse, 8);
    QVERIFY(QFile::exists(dir_.filePath(QString::fromUtf8(kItemFileName))));
    QVERIFY(QFile::exists(dir_.filePath(QString::fromUtf8(kItemTotalFileName))));
    std::int64_t items = 0;
    for (int k = 0; k < 10; ++k) items += rewards_->State().fruits[static_cast<std::size_t>(k)].Count;
    QCOMPARE(items, std::int64_t{8});
  }

  void switchesOffDrawAndAwardNothing() {
    settings_.RouletteChance = settings_.TreasureHunt = settings_.BonusGames = false;
    Finish(4, 0, 4, 4);
    Frames(30);
    QCOMPARE(rewards_->Awards, 0);
    QCOMPARE(Anim().Board.SlotsInUse, 0);
    QVERIFY(!QFile::exists(dir_.filePath(QString::fromUtf8(kItemFileName))));
  }

  void placeholdersByMode() {
    Finish(3, 1, 4, 4);
    Frames(1);
    QCOMPARE(Anim().LastLines[0], std::string("はなこさん"));
    QCOMPARE(Anim().LastLines[1], std::string("正解率75%"));
    mode_ = 0;
    Frames(1);
    QCOMPARE(Anim().LastLines[0], std::string("ようこそはなこさん"));
    QCOMPARE(Anim().LastLines[1], std::string("才"));
    // Outside mode 0 the age is today's age.
    QCOMPARE(Anim().FillPlaceholders("{年齢}/{日付}/{曜日}/{時刻}", 1, "x", "11"),
             std::string("11/6月5日/金曜日/午前9:05"));
  }

  // A line wider than the mascots' column is drawn smaller, whole: no
  // stroke of it touches the column's edges.
  void aLongLineStaysWholeInTheColumn() {
    settings_.CharacterLines[SettingsValues::kCheckMode] = {"かくにんスタート！", "", "", "", "", ""};
    mode_ = 7;
    Frames(1);
    const QImage& title = Anim().Title0;
    int inked = 0;
    for (int y = 0; y < 25 && y < title.height(); ++y)  // the mascots start at 25
      for (int x = 0; x < title.width(); ++x) {
        const QColor c = title.pixelColor(x, y);
        if (!(c.alpha() > 100 && c.blue() > 120 && c.red() < 90 && c.green() < 90)) continue;
        ++inked;
        QVERIFY2(x > 0 && x < title.width() - 1, qPrintable(QStringLiteral("ink at x=%1").arg(x)));
      }
    QVERIFY(inked > 20);
  }

  void characterSwitches() {
    settings_.CharacterLines[SettingsValues::kCheckMode] = {"かくにん", "", "", "", "", ""};
    mode_ = 7;
    Frames(1);
    QCOMPARE(Anim().MascotsDrawn, 6);
    QVERIFY(Anim().LinesShown);
    settings_.ShowCharacterLines = false;
    settings_.ShowCharacter = false;
    for (int m : {0, 4, 7, 1}) {
      mode_ = m;
      Frames(1);
      QVERIFY(Anim().LastLines.empty());
      QVERIFY(!Anim().LinesShown);
      QCOMPARE(Anim().MascotsDrawn, 0);
    }
  }

  void bannerStagesBeforeTheRoulette() {
    Finish(4, 0, 4, 6);
    rewards_->SetRouletteChance(1, 0);
    rewards_->ShowNewRecordBanner("1");
    std::array<int, 3> steps{};
    while (Anim().BannerStage < 3) {
      const int stage = Anim().BannerStage;
      const int before = Anim().BannerStep;
      rewards_->tmSinkirokuTimer();
      if (Anim().BannerStep == before + 1) ++steps[static_cast<std::size_t>(stage)];
      Frames(1);
      if (Anim().BannerStage < 3) QCOMPARE(roulettes_, 0);
    }
    QCOMPARE(steps, (std::array<int, 3>{21, 21, 21}));
    QVERIFY(!rewards_->BannerRunning());
    Frames(2);
    QCOMPARE(roulettes_, 1);
    QCOMPARE(rewards_->Awards, 1);
  }

  // The banner's row of mascots stands whole on a picture as low as a
  // 1024 x 768 screen gives (316 px here): none is cut at the bottom.
  void theBannersMascotsStandWholeOnALowPicture() {
    paintedMascots_ = true;
    Finish(4, 0, 4, 6);
    rewards_->ShowNewRecordBanner("1");
    while (Anim().BannerStage < 3) {
      rewards_->tmSinkirokuTimer();
      Frames(1);
    }
    Frames(1);
    QVERIFY(Anim().MascotsDrawn > 0);
    QVERIFY(!shown_.isNull());
    int rows = 0;
    for (int y = 0; y < shown_.height(); ++y) {
      bool mascot = false;
      for (int x = 0; x < shown_.width() && !mascot; ++x)
        mascot = shown_.pixelColor(x, y) == QColor(0xFF, 0x00, 0xFF);
      rows += mascot;
    }
    QCOMPARE(rows, 70);
  }

  void openingLinesBlinkOnlyForABirthday() {
    mode_ = 0;
    for (int i = 0; i < 60; ++i) {
      Frames(1);
      QVERIFY(Anim().LinesShown);
      QVERIFY(!Anim().BirthdayShown);
    }
    birthdays_ = {{"たろう", 9}};
    int birthday = 0;
    for (int i = 0; i < 60; ++i) {
      Frames(1);
      birthday += Anim().BirthdayShown;
    }
    QVERIFY(birthday > 0 && birthday < 60);
  }

  // The opening's notice: a refused test names its reason, a player as
  // "さん"; the welcome box only without a test.
  void openingNoticeBoxes() {
    mode_ = 0;
    Frames(1);
    QCOMPARE(Anim().NoticeBox, 0);
    welcome_ = true;
    Frames(1);
    QCOMPARE(Anim().NoticeBox, 4);
    QCOMPARE(Anim().NoticeLines[0], std::string("ようこそ、いらっしゃいませ～！"));
    testChosen_ = true;
    Frames(1);
    QCOMPARE(Anim().NoticeBox, 0);
    const struct {
      int reason;
      std::string target, first;
    } cases[] = {
        {1, "小５", "このテストは小５専用なので，"},
        {1, "たろう", "このテストはたろうさん専用なので，"},
        {2, "", "このテストは編集中なので，"},
        {3, "", "このテストは「ヘルプ」の中にあるので，"},
    };
    for (const auto& c : cases) {
      refusal_ = c.reason;
      target_ = c.target;
      Frames(1);
      QCOMPARE(Anim().NoticeBox, c.reason);
      QCOMPARE(Anim().NoticeLines[0], c.first);
      QCOMPARE(Anim().NoticeLines[1], std::string("テストモードでは実施できませーん！"));
      QCOMPARE(Anim().NoticeLines.size(), std::size_t{5});
    }
  }
};

// The roulette chance with its window, the spins stepped by hand and the
// boxes answered by the hook.
class RouletteWindowTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  std::shared_ptr<MainRewards> rewards_;
  RewardsFacts facts_;
  SettingsValues settings_;
  TestRunState run_;
  int mode_ = 4;
  std::vector<QString> titles_;
  std::function<void(RouletteWindow&)> script_;

  TitleAnimation& Anim() { return *rewards_->Animation(); }
  RouletteChance& Chance() { return *rewards_->Roulette(); }
  // Eight slots in use of the kinds given.
  void Slots(std::initializer_list<int> kinds) {
    int i = 0;
    for (int k : kinds) Anim().Board.ItemSlot[static_cast<std::size_t>(i++)].Item = k;
    Anim().Board.SlotsInUse = i;
  }
  // One whole spin: item `kind`, the challenge, start, two ticks, stop,
  // ticks until it ends.
  static void Spin(RouletteWindow& w, int kind, bool rankup) {
    if (!w.sb[static_cast<std::size_t>(kind)]->isChecked())
      QTest::mouseClick(w.sb[static_cast<std::size_t>(kind)], Qt::LeftButton);
    QToolButton* challenge = rankup ? w.sbCha1 : w.sbCha2;
    if (!challenge->isChecked()) QTest::mouseClick(challenge, Qt::LeftButton);
    QTest::mouseClick(w.btStart, Qt::LeftButton);
    QCOMPARE(w.btStart->text(), QStringLiteral("ストップ"));
    w.tmRuret()->stop();  // the test steps the ticks
    w.tmRuretTimer();
    w.tmRuretTimer();
    QTest::mouseClick(w.btStart, Qt::LeftButton);
    for (int i = 0; i < 100 && w.btStart->text() == QStringLiteral("ストップ") && w.btStart->isEnabled();
         ++i) {
      const QString before = w.lbTitle->text();
      w.tmRuretTimer();
      if (w.lbTitle->text() != before) break;
    }
  }

 private slots:
  void init() {
    DataStore().MarkerCheckOff = true;
    QDir(dir_.path()).removeRecursively();
    QDir().mkpath(dir_.path());
    facts_ = {};
    facts_.restTimeFolder = dir_.path().toStdString() + "/";
    facts_.current.Name = "はなこ";
    facts_.current.PlayerCode = "ABCDEFGHIJ0123456789";
    facts_.current.Year = 3;
    facts_.current.ClassNumber = 1;
    settings_ = SettingsValues{};
    run_ = TestRunState{};
    run_.FirstTryCount = 8;
    run_.TestTextLength = 2000;
    mode_ = 4;
    titles_.clear();
    script_ = [](RouletteWindow& w) { w.close(); };
    auto seed = std::make_shared<std::uint32_t>(777);
    RandomBelow random = [seed](int n) {
      *seed = *seed * 1103515245u + 12345u;
      return n > 0 ? static_cast<int>((*seed >> 8) % static_cast<std::uint32_t>(n)) : 0;
    };
    rewards_ = std::make_shared<MainRewards>(random, [this] { return facts_; });
    TitleHost host;
    host.mode = [this] { return mode_; };
    host.settings = [this]() -> const SettingsValues& { return settings_; };
    host.run = [this] { return &run_; };
    host.askedCount = [] { return 4; };
    host.testHasTarget = [] { return false; };
    host.playerName = [] { return std::string("はなこ"); };
    host.testTitle = [] { return std::string("九九の表"); };
    host.pictures = [] {
      TitlePictures p;
      p.items.assign(22, QImage(30, 30, QImage::Format_ARGB32_Premultiplied));
      p.roulette = QImage(30, 30, QImage::Format_ARGB32_Premultiplied);
      return p;
    };
    rewards_->AttachTitleAnimation(host, false);
    rewards_->ResetForPlayer();
    rewards_->rouletteShowModal = [this](RouletteWindow& w) {
      w.show();
      titles_.push_back(w.lbTitle->text());
      script_(w);
      if (w.isVisible()) QTest::keyClick(&w, Qt::Key_Escape);
      // Esc and the close end the showing.
      QVERIFY(!w.isVisible());
    };
    Slots({0, 1, 2, 3, 0, 1, 2, 3});
  }

  void startAsksForAnItemThenAChallenge() {
    rewards_->SetRouletteChance(1, 0);
    MessageTestHook hook;
    script_ = [](RouletteWindow& w) {
      QTest::mouseClick(w.btStart, Qt::LeftButton);
      QTest::mouseClick(w.sb[1], Qt::LeftButton);
      QTest::mouseClick(w.btStart, Qt::LeftButton);
      QCOMPARE(w.btStart->text(), QStringLiteral("スタート"));
      // Only the kinds drawn in the run can be chosen.
      QVERIFY(w.sb[3]->isEnabled());
      QVERIFY(!w.sb[4]->isEnabled());
      // Ctrl cycles the challenges, a digit toggles an item.
      QTest::keyClick(&w, Qt::Key_Control);
      QVERIFY(w.sbCha1->isChecked());
      QCOMPARE(w.Label1->text(), QStringLiteral("ルーレットの停止した場所が，選んだアイテムと同じなら"));
      QCOMPARE(w.lbBonus->text(), QStringLiteral("《 成功すると，特別ボーナス 2000 pt 》"));
      QTest::keyClick(&w, Qt::Key_Control);
      QVERIFY(w.sbCha2->isChecked());
      QTest::keyClick(&w, Qt::Key_Control);
      QVERIFY(!w.sbCha1->isChecked() && !w.sbCha2->isChecked());
      QVERIFY(w.Label1->text().isEmpty());
      QTest::keyClick(&w, Qt::Key_3);
      QVERIFY(w.sb[2]->isChecked());
      QVERIFY(!w.sb[1]->isChecked());
      QTest::keyClick(&w, Qt::Key_5);  // item 5 was not drawn
      QVERIFY(!w.sb[4]->isChecked());
    };
    Chance().RunRouletteChance();
    QCOMPARE(hook.texts().size(), std::size_t{2});
    QCOMPARE(hook.texts()[0], std::string("アイテムを選んで下さい。"));
    QCOMPARE(hook.texts()[1], std::string("チャレンジを選んで下さい。"));
  }

  // Each challenge's explanation fits the room beside the wheel: no line is
  // cut at the window's edge.
  void theExplanationLinesFitTheirRoom() {
    rewards_->SetRouletteChance(1, 0);
    script_ = [](RouletteWindow& w) {
      for (QToolButton* challenge : {w.sbCha1, w.sbCha2}) {
        QTest::mouseClick(challenge, Qt::LeftButton);
        QVERIFY(challenge->isChecked());
        for (QLabel* line : {w.Label1, w.Label2, w.lbBonus}) {
          QVERIFY(!line->text().isEmpty());
          QVERIFY2(line->fontMetrics().horizontalAdvance(line->text()) <= line->contentsRect().width(),
                   qPrintable(line->text()));
          QVERIFY(w.rect().contains(line->geometry()));
        }
      }
    };
    Chance().RunRouletteChance();
  }

  void threeSpinsTitles() {
    rewards_->SetRouletteChance(3, 0);
    std::vector<QString> after;
    script_ = [&after](RouletteWindow& w) {
      for (int i = 0; i < 3; ++i) {
        Spin(w, 1, true);
        after.push_back(w.lbTitle->text());
      }
    };
    Chance().RunRouletteChance();
    QCOMPARE(titles_.size(), std::size_t{1});
    QCOMPARE(titles_[0], QStringLiteral("ルーレットチャンス　３回！！！"));
    QCOMPARE(after[0], QStringLiteral("ルーレットチャンス　あと２回"));
    QCOMPARE(after[1], QStringLiteral("ルーレットチャンス　あと１回"));
    QCOMPARE(after[2], QStringLiteral("ルーレットチャンス　終了！"));
    QCOMPARE(Anim().SpinCounter, 0);
    QCOMPARE(Anim().ExtraChances, 0);
    // The next frame makes the award.
    Anim().tmAnimeTimer();
    QCOMPARE(rewards_->Awards, 1);
    for (const ItemSlotData& slot : Anim().Board.ItemSlot) QVERIFY(slot.Item != 100);
  }

  void closingBeforeStartForfeitsTheExtraChances() {
    rewards_->SetRouletteChance(1, 2);
    Chance().RunRouletteChance();
    QCOMPARE(titles_.size(), std::size_t{1});
    QCOMPARE(titles_[0], QStringLiteral("ルーレットチャンス！"));
    QCOMPARE(Anim().ExtraChances, 0);
    QCOMPARE(Anim().SpinCounter, 0);
  }

  void closingAfterTheEndKeepsThem() {
    rewards_->SetRouletteChance(1, 1);
    int shown = 0;
    script_ = [&shown](RouletteWindow& w) {
      if (shown++ == 0) Spin(w, 2, true);
    };
    Chance().RunRouletteChance();
    QCOMPARE(titles_.size(), std::size_t{2});
    QCOMPARE(titles_[1], QStringLiteral("ルーレットチャンス　もう１回！"));
    QCOMPARE(Anim().ExtraChances, 0);
  }

  void enterHeldAsTheWindowOpensDoesNotStart() {
    rewards_->SetRouletteChance(1, 0);
    QWidget answerBox;
    answerBox.show();
    QTest::keyPress(&answerBox, Qt::Key_Return);  // the key that ended the run
    script_ = [&answerBox](RouletteWindow& w) {
      QTest::mouseClick(w.sb[0], Qt::LeftButton);
      QTest::mouseClick(w.sbCha1, Qt::LeftButton);
      w.btStart->setFocus();
      // The held key repeats into the window: nothing starts.
      QTest::keyPress(w.btStart, Qt::Key_Return);
      QCOMPARE(w.btStart->text(), QStringLiteral("スタート"));
      QTest::keyRelease(&answerBox, Qt::Key_Return);
      QTest::keyRelease(w.btStart, Qt::Key_Return);
      // A new press starts; holding it does not stop.
      QTest::keyPress(w.btStart, Qt::Key_Return);
      QCOMPARE(w.btStart->text(), QStringLiteral("ストップ"));
      w.tmRuret()->stop();
      QTest::keyPress(w.btStart, Qt::Key_Return);
      QCOMPARE(w.btStart->text(), QStringLiteral("ストップ"));
      QTest::keyRelease(w.btStart, Qt::Key_Return);
    };
    Chance().RunRouletteChance();
    QCOMPARE(titles_.size(), std::size_t{1});
  }

  void straightWithoutFiveGivesNoNewsNorBonus() {
    rewards_->SetRouletteChance(1, 0);
    script_ = [](RouletteWindow& w) { Spin(w, 3, false); };
    Chance().RunRouletteChance();
    QVERIFY(!Anim().Board.StraightWon);
    for (const auto& n : rewards_->news)
      QVERIFY(n.text.find("ストレートチャレンジに成功") == std::string::npos);
    QCOMPARE(Anim().Board.BonusFinalItems, 0);
  }

  void finalItemBox() {
    Slots({9, 9, 9, 9, 9, 9, 9, 9});
    rewards_->SetRouletteChance(1, 0);
    MessageTestHook hook;
    script_ = [](RouletteWindow& w) { Spin(w, 9, true); };
    Chance().RunRouletteChance();
    QCOMPARE(hook.texts().size(), std::size_t{1});
    QCOMPARE(hook.texts()[0],
             std::string("当選したアイテムは最終アイテムなので，これ以上ランクアップできません。\r\n\r\n"
                         "代わりに，最終アイテムの個数を一つ増やします。　v（＾ ＾）v　すごー！"));
    QCOMPARE(Anim().Board.BonusFinalItems, 1);
    QVERIFY(Anim().Board.RankupWon);
    bool news = false;
    for (const auto& n : rewards_->news)
      news |= n.text == "ルーレットチャンスで，ランクアップチャレンジに成功";
    QVERIFY(news);
  }

  void plainRunBelowSixtyPercentOffersNoChance() {
    run_.FirstTryCount = 59;
    run_.MistakeCount = 41;
    rewards_->SetRouletteChance(2, 1);
    Chance().RunRouletteChance();
    QVERIFY(titles_.empty());
    // The chance is over at once, and the frame it runs makes the award.
    QCOMPARE(Anim().ExtraChances, 0);
    QCOMPARE(Anim().SpinCounter, -1);
    QCOMPARE(rewards_->Awards, 1);
  }

  // The window's own modal loop ends with its Esc.
  void execEndsWithEsc() {
    rewards_->rouletteShowModal = nullptr;
    rewards_->SetRouletteChance(1, 0);
    // Esc once the window shows (the chance lets pending events run first).
    QTimer esc;
    esc.setInterval(0);
    QObject::connect(&esc, &QTimer::timeout, [this, &esc] {
      if (!Chance().WindowShown()) return;
      esc.stop();
      QTest::keyClick(&Chance().Window(), Qt::Key_Escape);
    });
    esc.start();
    Chance().RunRouletteChance();
    QVERIFY(!Chance().WindowShown());
    QCOMPARE(Anim().SpinCounter, 0);
  }

  void noMoreRouletteUntilThePlayerChange() {
    rewards_->SetRouletteChance(1, 0);
    script_ = [](RouletteWindow& w) {
      w.cbNoRuret->setChecked(true);
      w.close();
    };
    Chance().RunRouletteChance();
    QVERIFY(rewards_->RouletteSwitchedOff());
    rewards_->ResetForPlayer();
    QVERIFY(!rewards_->RouletteSwitchedOff());
  }
};

// The rest-time panel switch, its pages and the items page.
class RestTimePanelTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  std::unique_ptr<QWidget> window_;
  std::shared_ptr<MainRewards> rewards_;
  RewardsFacts facts_;
  RestTimePanelControls c_;
  QPlainTextEdit* memo_ = nullptr;
  std::string caption_;

  ItemsPage& Items() { return *rewards_->ItemsTab(); }
  RestTimePanel& Panel() { return *rewards_->Panel(); }
  // A click on line n of the memo.
  void ClickLine(int n) {
    const QTextBlock block = memo_->document()->findBlockByNumber(n);
    const QRect r = memo_->cursorRect(QTextCursor(block));
    QTest::mouseClick(memo_->viewport(), Qt::LeftButton, {}, r.center());
  }

 private slots:
  void init() {
    DataStore().MarkerCheckOff = true;
    QDir(dir_.path()).removeRecursively();
    QDir().mkpath(dir_.path());
    facts_ = {};
    facts_.restTimeFolder = dir_.path().toStdString() + "/";
    facts_.current.Name = "はなこ";
    facts_.current.PlayerCode = "ABCDEFGHIJ0123456789";
    facts_.current.Year = 3;
    facts_.current.ClassNumber = 1;
    std::vector<std::string> lines;
    for (int i = 0; i < 5; ++i) {
      std::string l;
      for (int k = 0; k < 17; ++k)
        l += (k == 16 || (k == 2 && i == 1) ? "000000" + std::to_string(1000 + i) : "0000000000") + ",";
      l += i == 2 ? "0,01,ABCDEFGHIJ0123456789,03,01,小３-１組,はなこ"
                  : "0,00,********************,**,**,****-****,p" + std::to_string(i);
      lines.push_back(l);
    }
    QVERIFY(WriteCryptFile(facts_.restTimeFolder + kItemFileName, JoinRestTimeLines(lines)));
    QVERIFY(WriteCryptFile(facts_.restTimeFolder + kItemTotalFileName, JoinRestTimeLines(lines)));
    window_ = std::make_unique<QWidget>();
    window_->resize(1024, 600);
    c_ = {};
    c_.bbYasumijikan = new QPushButton(QStringLiteral("休み時間"), window_.get());
    c_.pnKojinKiroku = window_.get();
    c_.pnKirokuTest = new QWidget(window_.get());
    c_.reKojinKiroku = new QTextEdit(window_.get());
    c_.bbTalk = new QPushButton(window_.get());
    c_.bbZenkokuJuni = new QPushButton(window_.get());
    c_.pnKirokuFruit = new QWidget(window_.get());
    c_.pnKirokuFruit->setGeometry(0, 40, 680, 420);
    c_.pnKirokuFruit->hide();
    c_.pcFruit = new QTabWidget(c_.pnKirokuFruit);
    c_.pcFruit->setGeometry(0, 0, 650, 410);
    QWidget** pages[] = {&c_.tsFruit, &c_.tsLg, &c_.tsMap, &c_.tsWinner, &c_.tsNews};
    for (QWidget** page : pages) {
      *page = new QWidget;
      c_.pcFruit->addTab(*page, QStringLiteral("x"));
    }
    memo_ = new QPlainTextEdit(c_.tsFruit);
    auto* news = new QTextEdit(c_.tsNews);
    rewards_ = std::make_shared<MainRewards>(RandomBelow{}, [this] { return facts_; });
    rewards_->AttachNewsPage(c_.tsNews, news, {});
    RestTimePanelHost host;
    host.setCaption = [this](const std::string& t) { caption_ = t; };
    host.restoreCaption = [this] { caption_ = "ぺるもら"; };
    rewards_->AttachRestTimePanel(c_, memo_, host, {});
    window_->show();
  }

  void switchTogglesCaptionsAndTheMapTimer() {
    QCOMPARE(c_.pcFruit->tabText(0), QStringLiteral(" アイテム談話室 "));
    QCOMPARE(c_.pcFruit->tabText(4), QStringLiteral(" ニュース "));
    Panel().bbYasumijikanClick(true);
    QVERIFY(Panel().RestTimeShown());
    QCOMPARE(c_.bbYasumijikan->text(), QStringLiteral("勉強時間"));
    QCOMPARE(caption_, std::string("休み時間モード"));
    QVERIFY(Panel().tmMap()->isActive());
    QVERIFY(c_.pnKirokuTest->isHidden());
    Panel().bbYasumijikanClick(true);
    QVERIFY(!Panel().RestTimeShown());
    QCOMPARE(c_.bbYasumijikan->text(), QStringLiteral("休み時間"));
    QCOMPARE(caption_, std::string("ぺるもら"));
    QVERIFY(!Panel().tmMap()->isActive());
    QVERIFY(!c_.pnKirokuTest->isHidden());
  }

  void eachPageSetsItsInterval() {
    Panel().bbYasumijikanClick(true);
    const std::pair<QWidget*, int> pages[] = {
        {c_.tsMap, 100}, {c_.tsWinner, 500}, {c_.tsNews, 500}, {c_.tsLg, 1000}, {c_.tsFruit, 100}};
    for (auto [page, interval] : pages) {
      c_.pcFruit->setCurrentWidget(page);
      QCOMPARE(Panel().tmMap()->interval(), interval);
      QCOMPARE(Panel().tmMap()->isActive(), page != c_.tsLg);
    }
  }

  void cellClickRanksByThatKind() {
    Panel().bbYasumijikanClick(true);
    QCOMPARE(memo_->toPlainText().split(QLatin1Char('\n')).size(), 5);
    QVERIFY(memo_->toPlainText().startsWith(QStringLiteral("1004pt p4")));
    QTest::mouseClick(Items().imFruitBack, Qt::LeftButton, {}, Items().CellRects[2].center());
    QCOMPARE(rewards_->Ranking().shownKind, 2);
    QCOMPARE(memo_->toPlainText(), QStringLiteral("1001個 p1"));
    QCOMPARE(Items().lbFruit->text(), QStringLiteral("3番ｱｲﾃﾑ (10pt)"));
    QCOMPARE(Items().CellCaptions[2], std::string("0個"));  // the player holds none
    QCOMPARE(Items().CellCaptions[16], std::string("休み時間ポイント 1,002 pt"));
  }

  // The rest-time points' name is wider than the label at the page's font:
  // it is shown on one line, not broken inside the word.
  void theItemNameFitsItsLabel() {
    Panel().bbYasumijikanClick(true);
    QFont pageFont = Items().lbFruit->parentWidget()->font();
    pageFont.setPointSize(12);  // the name is then wider than the label
    Items().lbFruit->parentWidget()->setFont(pageFont);
    QVERIFY(QFontMetrics(pageFont).horizontalAdvance(QStringLiteral("休み時間ポイント")) >
            Items().lbFruit->width());
    QTest::mouseClick(Items().imFruitBack, Qt::LeftButton, {}, Items().CellRects[16].center());
    QCOMPARE(Items().lbFruit->text(), QStringLiteral("休み時間ポイント"));
    QVERIFY(QFontMetrics(Items().lbFruit->font()).horizontalAdvance(Items().lbFruit->text()) <=
            Items().lbFruit->width());
  }

  void lineClicksToggleTheSelection() {
    Panel().bbYasumijikanClick(true);
    ClickLine(1);
    QVERIFY(memo_->textCursor().hasSelection());
    QCOMPARE(rewards_->Ranking().views[0].selectedName, std::string("p3"));
    ClickLine(1);
    QVERIFY(!memo_->textCursor().hasSelection());
    ClickLine(1);
    QVERIFY(memo_->textCursor().hasSelection());
    // "積算" keeps the selected name selected.
    QTest::mouseClick(Items().rbFruitSeki, Qt::LeftButton);
    QCOMPARE(rewards_->Ranking().views[1].selectedName, std::string("p3"));
    QVERIFY(memo_->textCursor().hasSelection());
    QVERIFY(memo_->textCursor().selectedText().contains(QStringLiteral("p3")));
  }
};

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
    char block[160];
    std::snprintf(
        block, sizeof block, "%1.3f,%.8d,%.8d,0002,0001,%.8d,%s", 0.5, games, games / 2,
        99999999 - (games - games / 2),
        "000000050000000100000002000000030000000400000005000000060000000700000008000000000000000000000000");
    char tail[96];
    std::snprintf(tail, sizeof tail, ",\"2026/06/05 10:00\",た,%s,%.2d,01,0", name.c_str(), year);
    return std::string(block) + "," + block + ",0.000,00000000,00000000,0000,0000,99999999,\"\"" + tail;
  }
  void Write(const std::string& file, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    QVERIFY(WriteRawFile(Folder() + file, text));
  }
  void Choose(int kind, int setting) {
    w_->cobGameKind->setCurrentIndex(kind);
    w_->cobGameKindChange(false);
    if (setting >= 0) w_->cobGameE->setCurrentIndex(setting);
  }
  QString Cell(int row, int col) {
    const auto& cells = w_->sg1->cells[static_cast<std::size_t>(row)];
    return static_cast<std::size_t>(col) < cells.size() ? cells[static_cast<std::size_t>(col)] : QString();
  }

 private slots:
  void init() {
    DataStore().MarkerCheckOff = true;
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
    QTest::mouseClick(w_->bbHyouji, Qt::LeftButton);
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
      QTest::mouseClick(w_->bbHyouji, Qt::LeftButton);
      QVERIFY(QString::fromStdString(w_->ShownPath())
                  .endsWith(QString::fromStdString(GameRecordFileName(kind, 0))));
      QVERIFY(w_->lbWinner->text().contains(QStringLiteral("(参加人数:2, 規定試合数:")));
      QCOMPARE(Cell(1, 0), QStringLiteral("   1位"));
      QVERIFY(!Cell(1, 11).isEmpty());
    }
    QVERIFY(hook.texts().empty());
  }

  void noLineLeftAndADeletedFile() {
    MessageTestHook hook;
    Write(GameRecordFileName(0, 0), {Line("はなこ", 4)});
    Choose(0, -1);
    w_->cobGameA->setCurrentIndex(5);  // a year without players
    QTest::mouseClick(w_->bbHyouji, Qt::LeftButton);
    QVERIFY(w_->lbWinner->text().endsWith(QStringLiteral("※記録なし")));
    QCOMPARE(hook.texts().back(), std::string("データがありません。"));
    QVERIFY(Cell(1, 1).isEmpty());
    w_->cobGameA->setCurrentIndex(0);
    QTest::mouseClick(w_->bbHyouji, Qt::LeftButton);
    QCOMPARE(Cell(1, 1), QStringLiteral("はなこ"));
    QVERIFY(QFile::remove(QString::fromStdString(Folder() + GameRecordFileName(0, 0))));
    QTest::mouseClick(w_->bbHyouji, Qt::LeftButton);
    QCOMPARE(hook.texts().size(), std::size_t{2});
    QCOMPARE(hook.texts().back(), std::string("データがありません。"));
    QVERIFY(Cell(1, 1).isEmpty());
  }

  void deletionOnlyInTeacherEditMode() {
    MessageTestHook hook;
    Write(GameRecordFileName(3, 2), {Line("はなこ", 4)});
    Choose(3, 3);
    QTest::mouseClick(w_->bbHyouji, Qt::LeftButton);
    QTest::mouseClick(w_->btDelete, Qt::LeftButton);
    QCOMPARE(hook.texts().back(),
             std::string("先生用編集モードではないため，［データ消去］はできません。\r\n\r\n"
                         "※［F3］キーで，先生用編集モードにすることができます。"));
    QVERIFY(QFile::exists(QString::fromStdString(Folder() + "GAME04_2.txt")));
    teacher_ = true;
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
    Choose(0, -1);
    QVERIFY(
        QString::fromStdString(w_->ContestPageAddress()).endsWith(QStringLiteral("testcode=GAME01&e=-2")));
    // The own row by the summary; a row clicked twice loses its highlight.
    Write(GameRecordFileName(0, 0), {Line("はなこ", 4), Line("たろう", 6)});
    QTest::mouseClick(w_->bbHyouji, Qt::LeftButton);
    QTest::mouseClick(w_->lbWinner, Qt::LeftButton);
    QVERIFY(w_->sg1->highlight);
    QCOMPARE(Cell(w_->sg1->currentRow, 1), QStringLiteral("はなこ"));
    const int other = w_->sg1->currentRow == 1 ? 2 : 1;
    const QPoint at = w_->sg1->CellRect(other, 1).center();
    QTest::mouseClick(w_->sg1, Qt::LeftButton, {}, at);
    QVERIFY(w_->sg1->highlight);
    QCOMPARE(w_->Table().selected.name, Cell(other, 1).toStdString());
    QTest::mouseClick(w_->sg1, Qt::LeftButton, {}, at);
    QVERIFY(!w_->sg1->highlight);
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  int failed = 0;
  NewsPageTest news;
  failed += QTest::qExec(&news, argc, argv);
  TitleAnimationTest title;
  failed += QTest::qExec(&title, argc, argv);
  RestTimePanelTest panel;
  failed += QTest::qExec(&panel, argc, argv);
  RouletteWindowTest roulette;
  failed += QTest::qExec(&roulette, argc, argv);
  GameDataWindowTest gameData;
  failed += QTest::qExec(&gameData, argc, argv);
  return failed;
}
#include "RewardsWindows.moc"
