// The participation-code request against the stand-in web service on
// loopback, through the page's real controls and the message hook.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "exchange/ExchangeTestSupport.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Cp932.h"
#include "settings/contestcode/ContestEntryRequest.h"

namespace pm {
namespace {

// The controls of the page " その他 " that the request reads.
struct OtherPage {
  // The window owns the controls as their parent, so nothing here deletes them. The starting state
  // passes the request's conditions: box checked, mail address filled in, no code shown.
  OtherPage() {
    window.setWindowTitle(QStringLiteral("環境設定"));
    contestTakingPartBox = new QCheckBox(QStringLiteral("全国大会に参加する"), &window);
    contestItemNumberLabel = new QLabel(QStringLiteral("11."), &window);
    mailCaption = new QLabel(QStringLiteral("12.メールアドレス"), &window);
    mailEdit = new QLineEdit(&window);
    contestCodeEdit = new QLineEdit(&window);
    contestEntryButton = new QPushButton(QStringLiteral("全国大会の参加コードを取得"), &window);
    contestTakingPartBox->setChecked(true);
    mailEdit->setText(QStringLiteral("sensei@school.example"));
  }
  // The values are matched by position, not by name. Two are labels and two are line edits, so
  // swapping a pair would still compile and only show up as wrong behaviour.
  MousikomiControls Controls() {
    return {&window,     contestEntryButton, contestTakingPartBox, contestItemNumberLabel,
            mailCaption, mailEdit,           contestCodeEdit};
  }
  QWidget window;
  QCheckBox* contestTakingPartBox;
  QLabel* contestItemNumberLabel;
  QLabel* mailCaption;
  QLineEdit* mailEdit;
  QLineEdit* contestCodeEdit;
  QPushButton* contestEntryButton;
};

// Gives each test its own web service, page and message hook, so logged requests and recorded
// boxes start at none.
class Mousikomi : public ::testing::Test {
 protected:
  // Derived fixtures pass another mode here, because the service gets its mode when it is
  // constructed, before a test body runs.
  explicit Mousikomi(pmws::StandInMode mode = pmws::StandInMode::Normal) : standIn(mode) {}

  // Values that let a request go out without a question. The port is asked from the running
  // service, and version and install code come back in the logged fields.
  MousikomiValues Values() const {
    MousikomiValues v;
    v.service.homePage = "http://127.0.0.1:" + std::to_string(standIn.server.Port()) + "/";
    v.version = 200;
    v.installCode = "PC2026A7Q3";
    v.contestState = 2;
    return v;
  }
  // Presses the button and waits until the request has ended.
  void Press(ContestEntryRequest& request, const MousikomiValues& values) {
    // The click returns while the request is still under way, so results may only be checked after
    // Wait().
    request.btMousikomiClick(values);
    request.Wait();
  }
  // The service writes one text file per request, so the number of files is the number of requests
  // that reached it.
  int LoggedRequests() const {
    return static_cast<int>(QDir(standIn.dir.filePath("log")).entryList({"*.txt"}, QDir::Files).size());
  }
  // Counts from 1, with the number padded to six digits: Log(1) reads log/000001.txt.
  std::string Log(int n) const {
    QFile f(standIn.dir.filePath(QString::asprintf("log/%06d.txt", n)));
    f.open(QIODevice::ReadOnly);
    return f.readAll().toStdString();
  }
  // Stores the reply under the name of the page the request posts to, in CP932. Opening for
  // writing empties the file, so each call replaces the reply before it.
  void CannedReply(const std::string& utf8) {
    QDir().mkpath(standIn.dir.filePath("replies"));
    QFile f(standIn.dir.filePath("replies/sankarelaxedzencode.php"));
    f.open(QIODevice::WriteOnly);
    f.write(QByteArray::fromStdString(Utf8ToCp932(utf8)));
  }

  test::StandIn standIn;
  OtherPage page;
  MessageTestHook hook;
};

TEST_F(Mousikomi, SendsTheFourFieldsAndTheSuccessRefusesCancelUntilOk) {
  ContestEntryRequest request(page.Controls());
  EXPECT_EQ(request.CancelRefusal(), "");
  // Called without Press(), which would wait for the end and miss the state in between.
  request.btMousikomiClick(Values());
  // While the request runs: the progress window is up and the button off.
  ASSERT_TRUE(request.Running());
  ASSERT_NE(request.ProgressBox(), nullptr);
  EXPECT_TRUE(request.ProgressBox()->isVisible());
  EXPECT_EQ(request.ProgressBox()->windowTitle(), QStringLiteral("環境設定"));
  EXPECT_EQ(request.ProgressBox()->lbTitle->text(), QStringLiteral("ぺるもら情報を送信中"));
  EXPECT_FALSE(page.contestEntryButton->isEnabled());
  request.Wait();

  EXPECT_EQ(request.ProgressBox(), nullptr);
  ASSERT_EQ(LoggedRequests(), 1);
  // The whole log is compared, so an extra field or a changed field order fails as well.
  EXPECT_EQ(Log(1),
            "method: POST\npath: /room3/sankarelaxedzencode.php\n"
            "field: passrelaxedword=" +
                WebServiceConfig{}.contestAccessValue +
                "\nfield: version=200\nfield: mail=sensei@school.example\nfield: pelmocode=PC2026A7Q3\n"
                "closing line\n");
  ASSERT_EQ(hook.records().size(), 1u);
  EXPECT_EQ(hook.records()[0].kind, MsgKind::Information);
  EXPECT_EQ(hook.records()[0].beep, Beep::Information);
  // The reply's code is put in brackets after the first line of its text.
  EXPECT_EQ(hook.records()[0].text,
            "参加コードを，メールで送信しました。 (00)\r\n\r\nメールを確認して下さい。");
  EXPECT_TRUE(page.contestEntryButton->isEnabled());
  // The tag records the success. From here on cancelling is refused and another press sends
  // nothing, until ResetForShowing().
  EXPECT_EQ(request.Tag(), 1);
  EXPECT_EQ(request.CancelRefusal(),
            "［全国大会の参加コードを取得］が実行されたので，\r\n［OK］ボタンで閉じて下さい。");

  // A second press only gives the redo message.
  hook.clear();
  Press(request, Values());
  EXPECT_EQ(hook.texts(), std::vector<std::string>{"［全国大会の参加コードを取得］をやり直すときは，\r\n"
                                                   "環境設定フォームをいったん閉じた後，再度開いて下さい。"});
  // Still the one request from before: the redo message comes instead of sending.
  EXPECT_EQ(LoggedRequests(), 1);

  // Showing the window again makes the button work again.
  request.ResetForShowing();
  EXPECT_EQ(request.CancelRefusal(), "");
  hook.clear();
  Press(request, Values());
  EXPECT_EQ(LoggedRequests(), 2);
}

// The checks run in a fixed order, taking part first and then the mail address. With both missing,
// only the first message appears.
TEST_F(Mousikomi, TheConditionsRefuseBeforeAnythingIsSent) {
  struct Case {
    bool participation;
    const char* mail;
    const char* text;
  } cases[] = {
      {false, "sensei@school.example", "「11.全国大会に参加する」\r\nを選択して下さい。"},
      {false, "", "「11.全国大会に参加する」\r\nを選択して下さい。"},  // the first finding wins
      {true, "", "「12.メールアドレス」\r\nを入力して下さい。"},
  };
  // One request serves all cases, since a refusal does not use it up as a success does.
  ContestEntryRequest request(page.Controls());
  for (const Case& c : cases) {
    hook.clear();
    page.contestTakingPartBox->setChecked(c.participation);
    page.mailEdit->setText(QString::fromUtf8(c.mail));
    Press(request, Values());
    ASSERT_EQ(hook.records().size(), 1u) << c.text;
    EXPECT_EQ(hook.records()[0].text, c.text);
    EXPECT_EQ(hook.records()[0].kind, MsgKind::Warning);
    // The sound is set apart from the kind of box: a warning here comes with the information beep.
    EXPECT_EQ(hook.records()[0].beep, Beep::Information);
    // Unlike after a failed request, the button stays usable, so the entry can be corrected and
    // sent at once.
    EXPECT_TRUE(page.contestEntryButton->isEnabled());
    EXPECT_EQ(request.ProgressBox(), nullptr);
  }
  EXPECT_EQ(LoggedRequests(), 0);
}

// The question depends on comparing the shown text with the code in effect, character by
// character. "ABCD-EFGH" differs from "ABCDEFGH" by its hyphen and asks, while "ABCD" equals
// "ABCD" and does not.
TEST_F(Mousikomi, ACodeInEffectIsConfirmedByTheShownTextAsItStands) {
  const std::string confirmation =
      "現在の参加コードは無効になります。いいですか。\r\n\r\n※ここで操作が確定します。キャンセルはできません。";
  struct Case {
    int state;
    const char* shown;
    const char* inEffect;
    bool asks;
  } cases[] = {
      {0, "ABCD-EFGH", "ABCDEFGH", true},   // the separators make it differ
      {2, "", "", false},                   // no code in effect, nothing shown
      {1, "ABCD-EFGH", "ABCDEFGH", false},  // contest state error: never asked
      {0, "ABCD", "ABCD", false},           // four characters carry no separator
  };
  ContestEntryRequest request(page.Controls());
  for (const Case& c : cases) {
    hook.clear();
    page.contestCodeEdit->setText(QString::fromUtf8(c.shown));
    MousikomiValues values = Values();
    values.contestState = c.state;
    values.zenCode = c.inEffect;
    // Set in every case, even where no question is expected, so an unexpected one is answered with
    // No and shows up as a missing request.
    hook.answer(MsgResult::No);
    // The log grows over all cases, so only the increase belongs to this one.
    const int before = LoggedRequests();
    Press(request, values);
    // A request that went out leaves a box too, so the text has to be compared, not just the
    // number of boxes.
    const bool asked = !hook.records().empty() && hook.records()[0].text == confirmation;
    EXPECT_EQ(asked, c.asks) << c.shown;
    // No ends there; without the question the request goes out.
    EXPECT_EQ(LoggedRequests(), before + (c.asks ? 0 : 1)) << c.shown;
    // Without this, the press after a successful case would only give the redo message and its
    // request would be missing.
    request.ResetForShowing();
  }
}

// A reply is a code and three texts, separated by tabs. Code 00 gives an information box, the
// other codes a warning. Empty texts at the end are dropped, but an empty one in the middle keeps
// its place: "一", "", "三" are joined with two blank-line breaks in a row. A written \n inside a
// text becomes CR LF.
TEST_F(Mousikomi, CannedRepliesGiveTheirBoxes) {
  struct Case {
    const char* reply;
    MsgKind kind;
    const char* text;
    bool accepted;
  } cases[] = {
      {"00\t送信しました。\t\t", MsgKind::Information, "送信しました。 (00)", true},
      {"00\t送信しました。\t二行目\t", MsgKind::Information, "送信しました。 (00)\r\n\r\n二行目", true},
      {"00\t一\t二\t三", MsgKind::Information, "一 (00)\r\n\r\n二\r\n\r\n三", true},
      {"00\t一\t\t三", MsgKind::Information, "一 (00)\r\n\r\n\r\n\r\n三", true},
      {"12\tメールアドレスが\\n正しくありません。\t\t", MsgKind::Warning,
       "メールアドレスが\r\n正しくありません。 (12)", false},
      {"19\tアクセスが拒否されました。\tもう一度\\nどうぞ\t", MsgKind::Warning,
       "アクセスが拒否されました。 (19)\r\n\r\nもう一度\r\nどうぞ", false},
  };
  for (const Case& c : cases) {
    CannedReply(c.reply);
    // A new page for each case, because a rejected reply leaves the button switched off.
    OtherPage fresh;
    ContestEntryRequest request(fresh.Controls());
    hook.clear();
    Press(request, Values());
    ASSERT_EQ(hook.records().size(), 1u) << c.reply;
    EXPECT_EQ(hook.records()[0].text, c.text);
    EXPECT_EQ(hook.records()[0].kind, c.kind);
    // Only an accepted reply gives the button back, and only then is cancelling refused.
    EXPECT_EQ(fresh.contestEntryButton->isEnabled(), c.accepted) << c.reply;
    EXPECT_EQ(request.CancelRefusal().empty(), !c.accepted) << c.reply;
  }
}

class MousikomiNotFound : public Mousikomi {
 protected:
  MousikomiNotFound() : Mousikomi(pmws::StandInMode::NotFound) {}
};

TEST_F(MousikomiNotFound, TheStatusLineIsShownAndTheButtonStaysOff) {
  ContestEntryRequest request(page.Controls());
  Press(request, Values());
  ASSERT_EQ(hook.records().size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix check.
  // What follows the 404 is left open.
  EXPECT_EQ(hook.records()[0].text.rfind("ぺるもら情報を登録できませんでした。\r\n\r\nHTTP/1.1 404", 0), 0u)
      << hook.records()[0].text;
  EXPECT_EQ(hook.records()[0].kind, MsgKind::Warning);
  EXPECT_EQ(request.ProgressBox(), nullptr);
  EXPECT_FALSE(page.contestEntryButton->isEnabled());
  // No code was sent, so the settings window may still be cancelled.
  EXPECT_EQ(request.CancelRefusal(), "");
}

class MousikomiCloseEarly : public Mousikomi {
 protected:
  MousikomiCloseEarly() : Mousikomi(pmws::StandInMode::CloseEarly) {}
};

// A connection closed before the reply is reported as a reset, with the same 91 message as a
// failed connection.
TEST_F(MousikomiCloseEarly, EndsLikeASocketError) {
  ContestEntryRequest request(page.Controls());
  Press(request, Values());
  ASSERT_EQ(hook.records().size(), 1u);
  EXPECT_EQ(hook.records()[0].text.rfind(
                "91 ぺるもら情報を送信できません。\r\n\r\nTCPエラー：WSAECONNRESET\r\n", 0),
            0u)
      << hook.records()[0].text;
  EXPECT_EQ(request.ProgressBox(), nullptr);
  EXPECT_FALSE(page.contestEntryButton->isEnabled());
}

TEST_F(Mousikomi, AServiceThatIsNotThereIsASocketError) {
  // Only the address differs from the usual values, so the failure can come from nothing but the
  // connection.
  MousikomiValues values = Values();
  values.service.homePage = "http://127.0.0.1:1/";  // nothing listens there
  ContestEntryRequest request(page.Controls());
  Press(request, values);
  ASSERT_EQ(hook.records().size(), 1u);
  // The error name after the colon is not checked, only that the socket error message is the one
  // shown.
  EXPECT_EQ(hook.records()[0].text.rfind("91 ぺるもら情報を送信できません。\r\n\r\nTCPエラー：", 0), 0u);
  EXPECT_FALSE(page.contestEntryButton->isEnabled());
}

}  // namespace
}  // namespace pm
