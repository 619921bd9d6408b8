// The test feedback window driven as a player would, against the stand-in
// service on loopback.
#include "contest/feedback/FeedbackWindow.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "ContestFixture.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Cp932.h"

using namespace pm;
using pm::test::ContestFixture;
using pm::test::RunUntil;

namespace {

// Twelve coloured children frames (two per child).
std::vector<QImage> ChildFrames() {
  // Hues lie 30 degrees apart, so every frame has a colour of its own and a drawn pixel tells
  // which child and which frame it came from.
  std::vector<QImage> frames;
  for (int i = 0; i < 12; ++i) {
    QImage image(48, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor::fromHsv(i * 30, 200, 230));
    frames.push_back(image);
  }
  return frames;
}

// Types text character by character, as an input method delivers it.
void TypeText(QWidget* widget, const QString& text) {
  // Kana have no key code, so each character travels as the text of an unknown key.
  for (const QChar c : text)
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Builds the window on a contest whose host is the fixture's, with two hooks replaced. The window
// refers to the contest, so it is declared last and destroyed first. The hooks must be in place
// before the host is moved into the contest.
struct Setup {
  ContestFixture f;
  std::vector<WebPageRequest> pages;
  std::unique_ptr<NationalContest> contest;
  std::unique_ptr<FeedbackWindow> window;
  Setup() {
    ContestHost host = f.Host();
    host.characterFrames = [] { return ChildFrames(); };
    // Page requests are recorded rather than opened; the lambda captures this, so a Setup must not
    // move.
    host.openWebPage = [this](const WebPageRequest& r) { pages.push_back(r); };
    contest = std::make_unique<NationalContest>(std::move(host));
    window = std::make_unique<FeedbackWindow>(*contest);
    window->Prepare(QStringLiteral("Sans"), QStringLiteral("九九.txt"));
    window->show();
    QApplication::setActiveWindow(window.get());
  }
  // Sends with <F4> and waits for the box that ends the request.
  void Send(MessageTestHook& boxes, std::size_t boxesBefore = 1) {
    // The first box is the question asked before sending, so with the default of 1 the wait ends
    // at the second box, which reports the outcome.
    QTest::keyClick(window.get(), Qt::Key_F4);
    QVERIFY(RunUntil([&] { return boxes.records().size() > boxesBefore; }));
  }
};

}  // namespace

// Each test declares its message hook before the Setup, so boxes are recorded for the whole life
// of the window.
class FeedbackWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void fourStarsAndACommentAreSentAndAnswered() {
    MessageTestHook boxes;
    Setup s;
    QCOMPARE(s.window->lbTestName->text(), QStringLiteral("九九.txt"));
    QVERIFY(s.window->noRatingRadio->isChecked());
    QVERIFY(s.window->commentMemo->toPlainText().isEmpty());
    // A click on the stars' label picks the radio button that belongs to it, and Stars() follows.
    QTest::mouseClick(s.window->fourStarsLabel, Qt::LeftButton);
    QVERIFY(s.window->fourStarsRadio->isChecked());
    QCOMPARE(s.window->Stars(), 4);
    s.window->commentMemo->setFocus();
    TypeText(s.window->commentMemo, QStringLiteral("よい テスト?"));
    s.Send(boxes);
    // Box 0 is the question and box 1 the service's answer; code 00 makes it an information box.
    QCOMPARE(boxes.records()[0].text, std::string("テストの感想を送信します。いいですか。"));
    QCOMPARE(boxes.records()[1].kind, MsgKind::Information);
    QCOMPARE(boxes.records()[1].text, std::string("00 感想を受け付けました。\r\nありがとうございました。"));
    // The progress box must be gone by the time the answer is shown.
    QVERIFY(!s.window->ProgressBox());
    const auto log = s.f.Log();
    QCOMPARE(log.back().path, std::string("/room2/enqdreamuete.php"));
    std::vector<std::string> names;
    for (const auto& field : log.back().fields) names.push_back(field.first);
    const std::vector<std::string> order = {
        "kansou",        "hosi",          "testcode",       "fn",
        "playername",    "playercode",    "playerteamcode", "playerteamname",
        "playerschcode", "playerschname", "passdreamword",  "version"};
    QCOMPARE(names, order);
    // The comment arrives with its escapes still in place, while the file name below arrives as
    // plain text.
    QCOMPARE(log.back().Field("kansou"), std::string("よい%20テスト%3F"));
    QCOMPARE(log.back().Field("hosi"), std::string("4"));
    QCOMPARE(log.back().Field("fn"), std::string("九九.txt"));
    QCOMPARE(log.back().Field("testcode"), s.f.test.code);
  }

  void aRefusalOfTheServiceIsAWarning() {
    MessageTestHook boxes;
    Setup s;
    QDir(s.f.serviceDir.path()).mkpath("replies");
    QFile canned(s.f.serviceDir.filePath("replies/enqdreamuete.php"));
    QVERIFY(canned.open(QIODevice::WriteOnly));
    canned.write(QByteArray::fromStdString(Utf8ToCp932("10\t受け付けられません。\t理由\t")));
    // Closing flushes the text to disk before the request makes the service read it.
    canned.close();
    // Stars alone are enough to send; the comment may stay empty.
    s.window->twoStarsRadio->setChecked(true);
    s.Send(boxes);
    QCOMPARE(boxes.records().back().kind, MsgKind::Warning);
    QCOMPARE(boxes.records().back().text, std::string("10 受け付けられません。\r\n\r\n理由"));
  }

  void nothingToSendAndUnregisteredPlayersAreRefused() {
    MessageTestHook boxes;
    Setup s;
    // White space of either width counts as no comment. With no stars chosen there is nothing to
    // send, and the memo has been tidied to empty even though the request was refused.
    s.window->commentMemo->setPlainText(QStringLiteral(" \n　　\n\n"));
    QTest::mouseClick(s.window->bbSendRating, Qt::LeftButton);
    QCOMPARE(boxes.texts(),
             std::vector<std::string>{"［おすすめ度］を選択するか，［感想コメント］を入力して下さい。"});
    QVERIFY(s.window->commentMemo->toPlainText().isEmpty());

    boxes.clear();
    // Flag 1 stands for a player who is not registered and 0 for one who is. The refusal replaces
    // the question, hence a single box.
    s.f.playerFlag = 1;
    s.window->fiveStarsRadio->setChecked(true);
    QTest::mouseClick(s.window->bbSendRating, Qt::LeftButton);
    QCOMPARE(boxes.records().size(), std::size_t(1));
    QVERIFY(boxes.saw("プレイヤーが，全国大会に登録されていません。"));
    QVERIFY(s.f.Log().empty());

    // A "No" to the question sends nothing either.
    boxes.clear();
    s.f.playerFlag = 0;
    // The five stars from the step above are still chosen, so it is the answer "No" alone that
    // stops the request.
    boxes.answer(MsgResult::No);
    QTest::mouseClick(s.window->bbSendRating, Qt::LeftButton);
    QCOMPARE(boxes.records().size(), std::size_t(1));
    QVERIFY(!s.window->Sending());
    QVERIFY(s.f.Log().empty());
  }

  void anHttpErrorKeepsTheComment() {
    MessageTestHook boxes;
    Setup s;
    s.f.server.SetMode(pmws::StandInMode::NotFound);
    s.window->commentMemo->setPlainText(QStringLiteral("おもしろい\n\n"));
    s.Send(boxes);
    QVERIFY(boxes.records().back().text.starts_with("テストの感想を登録できませんでした。"));
    QCOMPARE(boxes.records().back().kind, MsgKind::Warning);
    // Sending has removed the blank lines from the memo itself; the rest of the comment survives
    // the failure, so the player can try again.
    QCOMPARE(s.window->commentMemo->toPlainText(), QStringLiteral("おもしろい"));
  }

  void aDroppedConnectionIsASocketError() {
    MessageTestHook boxes;
    Setup s;
    s.f.server.SetMode(pmws::StandInMode::CloseEarly);
    s.window->threeStarsRadio->setChecked(true);
    s.Send(boxes);
    // Only the start is compared, because the detail after it comes from the socket error.
    QVERIFY2(boxes.records().back().text.starts_with("91 テストの感想を送信できません。\r\n\r\nTCPエラー："),
             boxes.records().back().text.c_str());
    QVERIFY(!s.window->ProgressBox());
    // A failed request must also end the sending state.
    QVERIFY(!s.window->Sending());
  }

  void introductionPageAndKeys() {
    MessageTestHook boxes;
    Setup s;
    // The label is changed after Prepare, which shows that the page takes the file name from the
    // label. The "&", space and "#" check its encoding.
    s.window->lbTestName->setText(QStringLiteral("a&b #1.txt"));
    QTest::mouseClick(s.window->bbShowWebInfo, Qt::LeftButton);
    QCOMPARE(s.pages.size(), std::size_t(1));
    QCOMPARE(s.pages[0].title, std::string("ぺるもらランド｜テスト紹介"));
    QCOMPARE(s.pages[0].address, "http://127.0.0.1:" + std::to_string(s.f.server.Port()) +
                                     "/room2/showinfo.php?code=" + s.f.test.code + "&fn=a%26b%20%231.txt");

    // Offline: neither the page nor a request.
    s.f.online = false;
    QTest::mouseClick(s.window->bbShowWebInfo, Qt::LeftButton);
    QCOMPARE(s.pages.size(), std::size_t(1));
    QVERIFY(!boxes.records().empty());

    QTest::keyClick(s.window.get(), Qt::Key_Escape);
    QCOMPARE(s.window->result(), int(QDialog::Rejected));
    QVERIFY(!s.window->isVisible());
  }

  void theChildrenAndTheirStarsAreDrawn() {
    Setup s;
    const QImage background = FeedbackBackground();
    // The tick is called directly, so the test need not wait for the 400 ms timer.
    s.window->cheerTimerTick();
    const QImage frame = s.window->Frame();
    QCOMPARE(frame.size(), background.size());
    // Each child stands at 73i + 100, 28 in one of its two frames.
    for (int i = 0; i < 6; ++i) {
      // The sample lies 24, 40 inside the 48 x 60 frame, well away from its edges: child 0 is read
      // at 124, 68 and child 5 at 489, 68.
      const QColor pixel = frame.pixelColor(73 * i + 100 + 24, 28 + 40);
      // Child i owns frames 2i and 2i + 1, so child 2 shows hue 120 or 150. Either is accepted.
      const QColor a = QColor::fromHsv(2 * i * 30, 200, 230), b = QColor::fromHsv((2 * i + 1) * 30, 200, 230);
      auto near = [&pixel](const QColor& c) {
        // A difference of up to 2 per channel is allowed for rounding while drawing.
        return std::abs(pixel.red() - c.red()) < 3 && std::abs(pixel.green() - c.green()) < 3 &&
               std::abs(pixel.blue() - c.blue()) < 3;
      };
      QVERIFY2(near(a) || near(b), qPrintable(QString::number(i) + " " + pixel.name()));
    }
    QCOMPARE(s.window->cheerTimer->interval(), 400);
  }
};

QTEST_MAIN(FeedbackWindowTest)
#include "FeedbackWindow.moc"
