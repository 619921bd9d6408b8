// The contest's windows driven as a player would: the registration dialog
// and the contest window against the stand-in service.
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include "ContestFixture.h"
#include "contest/ContestInfoChangeDialog.h"
#include "contest/ContestPicture.h"
#include "contest/ContestWindow.h"
#include "contest/RankingPages.h"
#include "foundation/controls/SmallControls.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Fields.h"
#include "players/UserRegistry.h"

using namespace pm;
using pm::test::ContestFixture;
using pm::test::RunUntil;

namespace {

// Builds one queue line of eight fields in the order the window reads them, with the fixture's
// player in front. The line break is left to the caller, which lets a test compare the result
// directly with QueueLines.
std::string QueueLine(const ContestFixture& f, const std::string& code, const std::string& title,
                      const std::string& time, const std::string& detail, int kind,
                      const std::string& request) {
  return MakeCommaText(
      {f.user.Name, f.user.PlayerCode, code, title, time, detail, std::to_string(kind), request});
}

}  // namespace

// Qt Test runs each private slot as a test of its own. The slots share no members: each builds its
// own fixture, contest and window, so their order does not matter.
class ContestWindows : public QObject {
  Q_OBJECT
 private slots:
  // The guidance line that points to the operation guide keeps a gap for the
  // guide's mark; in every font the mark sits in it, no letter under it.
  void theGuideMarkSitsBetweenTheWordsOfItsLine() {
    for (const QString& font : {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("ＭＳ Ｐゴシック"),
                                QStringLiteral("Noto Sans CJK JP")}) {
      ContestScene scene;
      scene.mode = 0;
      GuidanceFacts facts;
      facts.participation = true;
      facts.contestState = 1;
      const auto lines = MakeGuidanceLines(facts);
      scene.lines.assign(lines.begin(), lines.end());
      const ContestArt art = MakeContestArt({}, {});
      // The picker always returns 0, so the picture does not vary between runs.
      const QImage picture = DrawContestPicture(scene, {}, art, {true, font}, [](int) { return 0; });
      // The mark's green body, and the purple letters of the marked lines.
      auto green = [](QRgb c) { return qGreen(c) > 130 && qRed(c) < 90 && qBlue(c) < 120; };
      // Purple means red and blue both more than 50 above green: (128, 0, 128) counts, while black
      // and grey, with equal parts, do not.
      auto letter = [](QRgb c) { return qRed(c) > qGreen(c) + 50 && qBlue(c) > qGreen(c) + 50; };
      // Starts as a null rectangle and grows by each green pixel. QRect's right() and bottom() are
      // the last pixels inside it, which is why the loops and comparisons below treat them as
      // inclusive.
      QRect mark;  // searched left of the judges' board
      for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < 450; ++x)
          if (green(picture.pixel(x, y))) mark |= QRect(x, y, 1, 1);
      // Must come before the letter scan: with an empty rectangle that loop would look at no row
      // at all.
      QVERIFY2(!mark.isEmpty(), qPrintable(font));

      int before = 0, after = 0;
      for (int y = mark.top(); y <= mark.bottom(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
          if (!letter(picture.pixel(x, y))) continue;
          QVERIFY2(x < mark.left() || x > mark.right(), qPrintable(font + QStringLiteral(" x=%1").arg(x)));
          (x < mark.left() ? before : after)++;
        }
      // Letters are required on both sides, otherwise a line that was not drawn, or that ended
      // before the mark, would pass the overlap check above.
      QVERIFY2(before > 0 && after > 0,
               qPrintable(font));  // 「操作案内」 left of it, 「をご覧下さい。」 right
    }
  }

  void registrationDialogRefusals() {
    MessageTestHook boxes;
    ContestInfoChangeDialog dialog;
    dialog.SetUpChoices(0, 2, true);  // nothing enabled by the flag: no choice made
    dialog.show();
    // A widget has the keyboard focus only in the active window, so the hasFocus checks below
    // depend on this activation and the wait for it.
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QVERIFY(dialog.Chosen() == ContestInfoChangeDialog::Choice::None);
    QTest::mouseClick(dialog.btOK, Qt::LeftButton);
    QCOMPARE(boxes.texts(), std::vector<std::string>{"処理する内容を選択して下さい。"});
    QVERIFY(dialog.isVisible());

    // The unification with a blank keyword: refused, the focus back in the field.
    dialog.SetUpChoices(0, 0, true);
    QVERIFY(dialog.updateRadio->isChecked());
    QVERIFY(!dialog.ununifyRadio->isEnabled());
    QVERIFY(!dialog.registrationExplanation->isVisible());
    dialog.edCode->setFocus();
    QVERIFY(dialog.unifyRadio->isChecked());  // entering the field chooses the unification
    QTest::keyClicks(dialog.edCode, "   ");
    // Drops the box from the first refusal, so that the count below covers this click alone.
    boxes.clear();
    QTest::mouseClick(dialog.btOK, Qt::LeftButton);
    QCOMPARE(boxes.records().size(), std::size_t(1));
    QVERIFY(boxes.records()[0].text.starts_with("一元化のキーワードを入力して下さい。"));
    QVERIFY(dialog.edCode->hasFocus());
    // The three blanks count as no keyword and are also removed from the field.
    QVERIFY(dialog.edCode->text().isEmpty());
    // <Down> in the field goes to rb4 while rb2 is disabled, <Up> to rb3.
    QTest::keyClick(dialog.edCode, Qt::Key_Down);
    QVERIFY(dialog.updateRadio->hasFocus());
    dialog.edCode->setFocus();
    QTest::keyClick(dialog.edCode, Qt::Key_Up);
    QVERIFY(dialog.unifyRadio->hasFocus());
    // A keyword with blanks around it is trimmed and accepted.
    dialog.edCode->setText("  key  ");
    // The spy has to exist before the click, since it records only signals sent after its
    // creation.
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    QTest::mouseClick(dialog.btOK, Qt::LeftButton);
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(dialog.Keyword(), std::string("key"));

    // The first registration shows its own explanation.
    dialog.SetUpChoices(0, 1, true);
    QVERIFY(dialog.registerRadio->isChecked());
    QVERIFY(!dialog.unifyRadio->isEnabled());
    // The accepted dialog is hidden by now, so isVisible would be false for every child.
    // isVisibleTo tells whether the label would show if the dialog did.
    QVERIFY(dialog.registrationExplanation->isVisibleTo(&dialog));
    QVERIFY(!dialog.updateExplanation->isVisibleTo(&dialog));
  }

  // Follows one record from the queue file to the list, through the sending, and out of the file
  // again. A line with the wrong number of fields stays unlisted but must survive the rewriting of
  // the file.
  void pagesListOnlyEightFieldLinesAndASendLeavesTheQueue() {
    ContestFixture f;
    NationalContest contest(f.Host());
    const std::string request = contest.RecordQuery(f.user, "nikuudon") + "&testcode=" + f.test.code +
                                "&testkiroku=0012345000000000020";
    const std::string text =
        QueueLine(f, f.test.code, "「九九」(出題数 20)", "26/12/14 07:05PM", "0012345", 2, request) + "\r\n" +
        "too,few,fields\r\n";
    QVERIFY(WriteCryptFile(f.QueuePath("テスト"), text));
    // A record that was already sent keeps the reply in its last field, parted by TABs: the detail
    // code, the result code 92, then the messages. The result code is what the list shows in
    // brackets.
    QVERIFY(WriteCryptFile(
        f.QueuePath("宝探し"),
        QueueLine(
            f, "TRESURE", "宝探し", "26/12/14 07:05PM", "旅行地7番目 到着", 5,
            "000000107\t92\tデータを更新できません。\tHTTPエラー：404 Not Found\tサイトが見つかりません。") +
            "\r\n"));
    ContestWindow window(contest);
    // Replaces the sound output, so the test plays nothing.
    window.playSound = [](const std::string&) {};
    window.show();
    QCOMPARE(window.lbox[0]->count(), 1);
    QCOMPARE(window.lbox[0]->item(0)->text(),
             QStringLiteral("26/12/14 07:05PM > 0012345 「九九」(出題数 20)"));
    QCOMPARE(window.lbox[2]->item(0)->text(),
             QStringLiteral("26/12/14 07:05PM > 宝探し 旅行地7番目 到着 [92]"));

    // A sent record whose send failed keeps the error style.
    window.divisionTabs->setCurrentIndex(2);
    // The index was set by code, so the handler is called directly; the test of the list rows
    // below reaches the page change by a real click on the tab.
    window.divisionTabsChange(true);
    window.lbox[2]->setCurrentRow(0);
    window.sentRecordClick();
    // The heading and the first two messages are shown; the third one, after the last TAB, is not
    // among the lines.
    QCOMPARE(window.Scene.lines,
             (std::vector<std::string>{"■「宝探し」送信された記録 ■", "データを更新できません。",
                                       "HTTPエラー：404 Not Found"}));
    // Set by merely showing the stored failure, before this test has sent anything.
    QVERIFY(contest.Sender().SendFailed);

    window.divisionTabs->setCurrentIndex(0);
    window.divisionTabsChange(true);
    MessageTestHook boxes;
    QTest::mouseClick(window.bbEntry, Qt::LeftButton);
    QCOMPARE(boxes.texts(), std::vector<std::string>{"\"全国大会に送信できる記録\" を選択して下さい。"});
    window.lbox[0]->setCurrentRow(0);
    QTest::mouseClick(window.bbEntry, Qt::LeftButton);
    // Checked right after the click, before the event loop has run for the reply: the button is
    // locked, the judging scene is on and the row has already left the list.
    QVERIFY(!window.bbEntry->isEnabled());
    QCOMPARE(window.Scene.mode, 2);
    QCOMPARE(window.lbox[0]->count(), 0);
    // RunUntil keeps events running while it waits, which the exchange with the service in this
    // process needs.
    QVERIFY(RunUntil([&] { return contest.Sender().ReplyDone; }));
    const auto log = f.Log();
    QCOMPARE(log.size(), std::size_t(1));
    QCOMPARE(log[0].path, std::string("/room3/savenikuudonkiroku.php"));
    QCOMPARE(log[0].Field("testkiroku"), std::string("0012345000000000020"));
    QCOMPARE(log[0].Field("playername"), std::string("たろう"));
    // The queue keeps only the line that was never listed.
    QCOMPARE(f.QueueLines("テスト"), std::vector<std::string>{"too,few,fields"});
    // The address is put together as scheme, "//", host and path. Scheme and host are empty in
    // this fixture, which leaves the bare slashes in front.
    QCOMPARE(window.rankingAddress,
             std::string("//") + "/room3/ranking_1.cgi?testcode=" + f.test.code + "&e=20");
    // The scene ends and gives the button back.
    QVERIFY(RunUntil([&] { return window.bbEntry->isEnabled(); }));
    // Either title is accepted, because this test does not fix which result the service gives.
    QVERIFY(window.Scene.lines[0] == kRankedIn || window.Scene.lines[0] == kNotRankedIn);
  }

  void listRowsHaveOneHeightAndScrollSidewaysToTheWidestRow() {
    ContestFixture f;
    NationalContest contest(f.Host());
    // Forty wide letters make the second row the widest, and the mix of Latin and Japanese text
    // would show if row heights followed the content.
    const std::string longDetail = std::string(40, 'W') + "のアイテム";
    std::string text;
    for (const std::string& detail : {std::string("みかん"), longDetail})
      text += QueueLine(f, "FRUIT", "アイテム", "26/12/14 07:05PM", detail, 1, "req-" + detail) + "\r\n";
    QVERIFY(WriteCryptFile(f.QueuePath("アイテム"), text));
    ContestWindow window(contest);
    window.playSound = [](const std::string&) {};
    window.show();
    QCOMPARE(window.PageTag(), 1);
    // A real click on the second tab, so the page change runs through the tab bar's own signals;
    // the tag is one more than the tab's index.
    QTest::mouseClick(window.divisionTabs, Qt::LeftButton, {}, window.divisionTabs->tabRect(1).center());
    QCOMPARE(window.PageTag(), 2);
    QListWidget* list = window.lbox[1];
    QCOMPARE(list->count(), 2);
    const QFontMetrics metrics(list->font());
    const int widest = metrics.horizontalAdvance(list->item(1)->text());
    QCOMPARE(window.HorizontalExtent(2), widest + 20);
    // A scroll bar's maximum is the content width less the visible width: a text of 600 in a
    // viewport of 300 gives 620 - 300 = 320.
    QCOMPARE(list->horizontalScrollBar()->maximum(), widest + 20 - list->viewport()->width());
    QCOMPARE(list->visualItemRect(list->item(0)).height(), list->visualItemRect(list->item(1)).height());
    // The wheel over the list never scrolls above the first row.
    QWheelEvent up(QPointF(10, 10), list->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list->viewport(), &up);
    QCOMPARE(list->verticalScrollBar()->value(), 0);
  }

  // A service that answers one byte at a time never lets the idle time-out
  // run out: the exchange's deadline ends the check, with the time-out in its
  // box, and 再確認 can be pressed again.
  void checkAgainIsUsableAgainAfterATrickle() {
    ContestFixture f;
    f.server.SetMode(pmws::StandInMode::Trickle);
    f.server.SetTrickleInterval(20);
    f.server.SetHostileCaps(1 << 20, 5000);  // the service gives up by itself after 5 s
    // Far below the 5 s after which the service stops, so the deadline is what ends the exchange.
    // With a byte every 20 ms, about ten arrive before it.
    f.settings.WebService.exchangeDeadlineMs = 200;
    MessageTestHook boxes;
    NationalContest contest(f.Host());
    ContestWindow window(contest);
    window.playSound = [](const std::string&) {};
    window.show();
    bool greyWhileWaiting = false;
    // Has to be started before the click: the click returns only when the check is over, and this
    // timer fires at 50 ms from the event loop that runs during the wait.
    QTimer::singleShot(50, &window, [&] { greyWhileWaiting = !window.btCheckCode->isEnabled(); });
    QTest::mouseClick(window.btCheckCode, Qt::LeftButton);
    QVERIFY(greyWhileWaiting);
    QVERIFY(window.btCheckCode->isEnabled());
    // 10060 is the Winsock number of WSAETIMEDOUT, the name the box must contain.
    QCOMPARE(contest.Sender().Exchange().SocketErrorCode(), 10060);
    QCOMPARE(boxes.records().size(), std::size_t(1));
    QVERIFY2(boxes.records()[0].text.find("WSAETIMEDOUT") != std::string::npos,
             boxes.records()[0].text.c_str());
    QCOMPARE(f.contestState, std::uint8_t(2));
  }

  void aSendThatFailsPutsTheRecordBack() {
    ContestFixture f;
    f.server.SetMode(pmws::StandInMode::NotFound);
    NationalContest contest(f.Host());
    const std::string line = QueueLine(f, "FRUIT", "獲得アイテム", "26/12/14 07:05PM", "9番=1個", 1, "req=1");
    QVERIFY(WriteCryptFile(f.QueuePath("アイテム"), line + "\r\n"));
    // Makes the window open on the items page: kind 1 belongs to page tag 2, since tags count from
    // 1 and kinds here from 0.
    contest.LastKindSent = 1;
    ContestWindow window(contest);
    window.playSound = [](const std::string&) {};
    window.show();
    QCOMPARE(window.PageTag(), 2);
    window.lbox[1]->setCurrentRow(0);
    QTest::mouseClick(window.bbEntry, Qt::LeftButton);
    // The failure arrives with the reply, so the state below can be checked only after this wait.
    QVERIFY(RunUntil([&] { return contest.Sender().SendFailed; }));
    QVERIFY(window.bbEntry->isEnabled());
    QVERIFY(!window.sceneTimer->isActive());
    // The whole line is back in the file, and the list row and its request are back together; the
    // two must stay in step, as a row's request is what gets sent.
    QCOMPARE(f.QueueLines("アイテム"), std::vector<std::string>{line});
    QCOMPARE(window.lbox[1]->count(), 1);
    QCOMPARE(window.Requests(2), std::vector<std::string>{"req=1"});
  }

  void registrationRetriesWithNewCodesAndRewritesTheUser() {
    ContestFixture f;
    // The player in the user file; its code is held by another installation.
    UserRegistry registry(f.programDir.filePath("設定").toStdString());
    QVERIFY(registry.WriteUser(f.user.PlayerCode, f.user, UserFieldMask::Add) >= 0);
    // The first two requests are told that the code is taken; the third gets the service's normal
    // reply and ends the retries.
    f.Reply("checkyakinikuzencode.php", 1, "10\ttaken\t\t");
    f.Reply("checkyakinikuzencode.php", 2, "10\ttaken\t\t");
    f.playerFlag = 1;
    NationalContest contest([&] {
      ContestHost h = f.Host();
      // These functions hold a reference to the fixture, which therefore has to be declared before
      // the contest and outlive it.
      h.settingsFolder = [&f] { return f.programDir.filePath("設定").toStdString(); };
      h.switchCurrentUser = [&f](const User& u) { f.user = u; };
      return h;
    }());
    ContestWindow window(contest);
    window.playSound = [](const std::string&) {};
    // Answers in place of the player. With any other choice than the first registration it returns
    // false without pressing OK.
    window.registrationAnswer = [](ContestInfoChangeDialog& d) {
      return d.registerRadio->isChecked() && d.btOKClick();
    };
    MessageTestHook boxes;
    const std::string oldCode = f.user.PlayerCode;
    window.btCodeClick();
    QCOMPARE(f.playerFlag, std::uint8_t(0));
    QVERIFY(f.user.PlayerCode != oldCode);
    // A new code keeps the first twelve characters of the old one and differs only after them.
    QCOMPARE(f.user.PlayerCode.substr(0, 12), oldCode.substr(0, 12));
    QCOMPARE(f.user.HomeCode, f.user.PlayerCode);
    // Only the code is filled in before the search; FindUser completes the rest from the file, so
    // HomeCode below is the stored value.
    User stored;
    stored.PlayerCode = f.user.PlayerCode;
    QVERIFY(registry.FindUser(stored) >= 0);
    QCOMPARE(stored.HomeCode, f.user.PlayerCode);
    QCOMPARE(f.Log().size(), std::size_t(3));  // two taken codes, then the new one registered

    // A service that always answers 10 gives up after ten new codes.
    for (int n = 3; n <= 14; ++n) f.Reply("checkyakinikuzencode.php", n, "10\ttaken\t\t");
    f.playerFlag = 1;
    boxes.clear();
    window.btCodeClick();
    QCOMPARE(f.Log().size(), std::size_t(3 + 11));
    // The flag stays 1 after giving up, so the registration is still open.
    QCOMPARE(f.playerFlag, std::uint8_t(1));
    QVERIFY(boxes.saw("taken (10)"));
  }

  void rankingPagesAfterASession() {
    ContestFixture f;
    f.settings.ContestPageUrl = "http://127.0.0.1/room3/index.php";
    std::vector<WebPageRequest> opened;
    NationalContest contest([&] {
      ContestHost h = f.Host();
      // Collects the requests instead of opening a browser.
      h.openWebPage = [&opened](const WebPageRequest& r) { opened.push_back(r); };
      return h;
    }());
    ContestWindow window(contest);
    // Called while the window is hidden, with a ranking address put first.
    window.rankingAddress = "http://127.0.0.1/room3/ranking_1.cgi?testcode=X&e=20";
    window.bbShowRankingClick();
    // The page opens only after the session request has been answered, so the result has to be
    // waited for.
    QVERIFY(RunUntil([&] { return opened.size() == 1; }));
    QCOMPARE(opened[0].address, window.rankingAddress);
    QCOMPARE(opened[0].h, 0);
    QCOMPARE(opened[0].idText.size(), std::size_t(20));
    QCOMPARE(opened[0].title, std::string("ぺるもらランド｜全国大会"));
    const auto log = f.Log();
    QCOMPARE(log.size(), std::size_t(1));
    QCOMPARE(log[0].path, std::string("/room3/sessionpotetostart.php"));
    // Compared as a list and not as a set, so the order of the fields in the request is checked
    // too.
    std::vector<std::string> names;
    for (const auto& [n, v] : log[0].fields) names.push_back(n);
    QCOMPARE(names, (std::vector<std::string>{"pw", "ver", "playercode", "playername", "teamcode", "teamname",
                                              "schcode", "schname"}));
    // "h=4" in the address passes page 4; without an address the page's tag.
    window.rankingAddress = "http://127.0.0.1/index.php?h=4";
    window.bbShowRankingClick();
    QVERIFY(RunUntil([&] { return opened.size() == 2; }));
    QCOMPARE(opened[1].h, 4);
    window.show();  // the showing clears the address
    QVERIFY(window.rankingAddress.empty());
    window.divisionTabs->setCurrentIndex(2);
    window.divisionTabsChange(true);
    window.bbShowRankingClick();
    QVERIFY(RunUntil([&] { return opened.size() == 3; }));
    QCOMPARE(opened[2].address, f.settings.ContestPageUrl);
    // The third tab has tag 3, which is passed on because the plain contest page names no page of
    // its own.
    QCOMPARE(opened[2].h, 3);
  }

  void theRecordsPagesRankingsGoThroughTheHiddenWindow() {
    ContestFixture f;
    // The scheme carries its colon and the host its port, because the address is joined from them
    // with only "//" between.
    f.settings.ServiceScheme = "http:";
    f.settings.ServiceHost = "127.0.0.1:" + std::to_string(f.server.Port());
    std::vector<std::string> urls;
    NationalContest contest([&] {
      ContestHost h = f.Host();
      h.openWebPage = [&urls](const WebPageRequest& r) {
        // Builds the final address just as it would be opened, so the cases can check the h and id
        // parameters added at its end.
        urls.push_back(BuildWebPageUrl(r.address, r.h, r.idText).toString().toStdString());
      };
      return h;
    }());
    ContestWindow window(contest);
    const std::string site = "http://" + f.settings.ServiceHost + "/room3/";
    struct Case {
      RankingPage page;
      std::string start;
    };
    // The Games address already holds h=4 and the builder adds its own, hence h twice in that row.
    // The other addresses name no page and get h=0.
    const Case cases[] = {
        {RankingPage::Items, site + "ranking_f1.cgi?testcode=FRUIT&h=0&id="},
        {RankingPage::Games, site + "index.php?h=4&h=4&id="},
        {RankingPage::Trip, site + "ranking_t1.cgi?testcode=TRESURE&h=0&id="},
        {RankingPage::Test, site + "ranking_1.cgi?testcode=" + f.test.code + "&e=20&h=0&id="}};
    for (const Case& c : cases) {
      window.rankingAddress = RankingPageAddress(f.settings, c.page, f.test);
      // Taken before the click, so the wait ends only with the address of this case and not with
      // an earlier one.
      const std::size_t before = urls.size();
      window.bbShowRankingClick();
      QVERIFY(RunUntil([&] { return urls.size() > before; }));
      QVERIFY2(urls.back().starts_with(c.start), urls.back().c_str());
      // Each start ends in "id=", so exactly the 20 characters of the session's id may follow.
      QCOMPARE(urls.back().size(), c.start.size() + 20);  // the session's id
    }
    QVERIFY(!window.isVisible());
  }
};

// Supplies main with a QApplication and runs the slots. The .moc include after it is needed
// because a class with Q_OBJECT is defined in a source file here.
QTEST_MAIN(ContestWindows)
#include "ContestWindows.moc"
