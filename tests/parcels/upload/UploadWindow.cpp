// The parcel upload window driven as a teacher would, against the stand-in
// service on loopback: the refusals in order, the replacement check written
// into the parcel, and the round trip of an upload back to the download.
#include "parcels/upload/UploadWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "StandInServer.h"
#include "StandInService.h"
#include "exchange/parcels/ParcelFile.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Cp932.h"
#include "materials/MaterialManagerWindow.h"
#include "materials/MaterialsTestSupport.h"
#include "parcels/ParcelCommands.h"
#include "parcels/download/DownloadWindow.h"
#include "parcels/download/ParcelCatalogue.h"
#include "parcels/upload/UploadCommand.h"
#include "players/UserRegistry.h"
#include "settings/SettingsFile.h"

using namespace pm;

namespace {

// The round trips compare the first 40 characters of an imported test with kCodeB, so these codes
// must keep that length.
const std::string kCodeA = "2AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
const std::string kCodeB = "2BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB";

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

// Waits by running this thread's event loop, so that windows, timers and sockets living here go on
// working meanwhile. The condition is tested before the deadline, so one that already holds
// returns true at once; false means the cap ran out first.
bool RunUntil(const std::function<bool()>& done, int capMs = 20000) {
  const QDeadlineTimer cap(capMs);
  while (!done()) {
    if (cap.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  }
  return true;
}

// Runs pelmora-dev with the steps on standard input while this process's
// stand-in answers it; the output lines.
std::vector<std::string> RunDev(const QStringList& arguments, const std::string& steps) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The child opens its windows on the offscreen platform, so it needs no display.
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  p.setProcessEnvironment(env);
  p.start(QStringLiteral(PELMORA_BINARY_DIR "/tools/pelmora-dev/pelmora-dev"), arguments);
  p.waitForStarted();
  p.write(steps.data(), static_cast<qint64>(steps.size()));
  // Closing the channel gives the child an end of input after the last step; a reader waiting for
  // more lines would otherwise not finish.
  p.closeWriteChannel();
  RunUntil([&p] { return p.state() == QProcess::NotRunning; }, 120000);
  std::vector<std::string> lines;
  for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
    if (!line.isEmpty()) lines.push_back(line.toStdString());
  // A failing exit is just a warning here; the callers judge the run by the lines it printed.
  if (p.exitCode() != 0) qWarning("pelmora-dev: %s", p.readAllStandardError().constData());
  return lines;
}

// The settings of a program folder that takes part in the contest through
// the stand-in.
void WriteContestSettings(const test::MaterialFolder& folder, quint16 port) {
  WriteSettingsFile(
      folder.file("設定/環境設定/ぺるもら環境設定.now"),
      IniText::FromBytes(Utf8ToCp932(
          "[その他]\r\n広告表示=0\r\n全国大会参加=1\r\nホームページ=http://127.0.0.1:" +
          std::to_string(port) +
          "/\r\n参加コード=ZEN123456\r\nメールアドレス=school@example.jp\r\n"
          "[編集モード]\r\n先生用編集パスワード=\r\n[ぺるもら情報]\r\nコード=251201123000ABCDEFGH\r\nバージョン=200\r\nＭＡＣ=0011AABBCCDD\r\n")));
}

struct Logged {
  std::string path;
  std::vector<std::pair<std::string, std::string>> fields;
  std::string file;
};

struct Setup {
  test::MaterialFolder program;
  QTemporaryDir serviceDir;
  pmws::StandInService service{serviceDir.path()};
  pmws::StandInServer server{service, pmws::StandInMode::Normal};
  int contestState = 0;
  int fetches = 0;
  bool serviceHasList = true;
  bool reachable = true;
  int helps = 0;
  User user;
  std::string parcel;
  std::unique_ptr<UploadWindow> window;

  Setup() {
    // Port 0 lets the system pick a free port. Listening has to come before Host() is called,
    // because the port is read there once and copied into the service function.
    server.Listen(0);
    // The data store is shared by the whole process, so every new Setup points it at its own
    // program folder.
    DataStore().DataMarkerPath = program.file("設定/環境設定/ぺるもら環境設定.now");
    // The first line of a test is code, name, a colon, then question count, answerable count and
    // status in hexadecimal. StatusOf() reads this layout back.
    program.WriteTest("テスト/算数/九九.txt", kCodeA + ",九九:20,18,0000\r\n1×1=[1]\r\n");
    program.WriteTest("テスト/算数/わり算.txt", kCodeB + ",わり算:10,10,0000\r\n6÷2=[3]\r\n");
    ParcelCollection c;
    c.Kind = kParcelTests;
    for (const auto& [code, path] :
         {std::pair{kCodeA, "テスト\\算数\\九九.txt"}, std::pair{kCodeB, "テスト\\算数\\わり算.txt"}}) {
      ParcelEntry e;
      e.Code = code;
      e.Path = path;
      e.Questions = 20;
      e.Answerable = 18;
      c.Entries.push_back(e);
      c.Files.push_back(path);
    }
    ParcelPlace place;
    place.ProgramFolder = program.path();
    parcel = program.file("小包ファイル/算数.clz");
    // Without the parcel none of the tests means anything, so the program ends here instead of
    // reporting failures that follow from it.
    if (!WriteParcelFile(parcel, {}, c, place)) qFatal("no parcel");
    user.Name = "せんせい";
    user.PlayerCode = "26121400000000ABCDEF";
    user.PassWord = "pw1";
    user.TeamCode = "T0001";
    user.TeamName = "ひまわり";
    user.SchCode = "S0001";
    user.SchName = "みなみ小";
    user.ContestCode = "";
    // The window can be built only now that the server listens, and Prepare() must follow because
    // it writes the parcel's data into the window.
    window = std::make_unique<UploadWindow>(Host());
    Prepare();
  }

  // The window's view of the program around it. contestState, user, reachable and serviceHasList
  // are read through this object at the time of the call, so a test can change them after the
  // window exists and the next call sees the new value.
  UploadHost Host() {
    UploadHost h;
    const quint16 port = server.Port();
    h.service = [port] {
      WebServiceConfig s;
      s.homePage = "http://127.0.0.1:" + std::to_string(port) + "/";
      // Three seconds for both timeouts keeps a connection that hangs well below the 20 second cap
      // of RunUntil().
      s.connectTimeoutMs = s.idleTimeoutMs = 3000;
      return s;
    };
    h.mailSetting = [] { return std::string("school@example.jp"); };
    h.participationCode = [] { return std::string("ZEN123456"); };
    h.installContestCode = [] { return std::string("INST0001"); };
    h.macAddress = [] { return std::string("0011AABBCCDD"); };
    h.contestState = [this] { return contestState; };
    h.currentUser = [this] { return user; };
    h.contestReachable = [this] { return reachable; };
    h.showHelp = [this] { ++helps; };
    h.fetchCategoryList = [this](const std::string& local) {
      // Counted before the outcome is decided, so a failed fetch counts too; the fallback test
      // relies on this to tell "tried and failed" (1) from "not tried" (0).
      ++fetches;
      if (!serviceHasList) return false;
      QFile f(QString::fromStdString(local));
      f.open(QIODevice::WriteOnly);
      // The list ends with a contest line, 全国大会, so that its absence from the main categories can
      // be checked.
      f.write(QByteArray::fromStdString(Utf8ToCp932(
          "(指定なし);(指定なし);国語,算数\r\n小学校;１年,２年;国語,算数\r\n全国大会;(指定なし);(指定なし)\r\n")));
      return true;
    };
    h.settingsFolder = program.file("設定/");
    h.programFolder = program.path();
    return h;
  }

  // What the upload command prepares.
  void Prepare() {
    // ListParcelContents gives one tab-separated line for each entry. The upload sends these lines
    // with the categories, the replacement and the description appended, which is why the tests
    // read them again to build their expected values.
    std::vector<std::string> raw;
    bool password = false;
    std::int32_t flags = 0;
    ListParcelContents(1, parcel, raw, password, flags);
    window->ParcelPath = parcel;
    window->RawLines = raw;
    window->Kind = 1;
    window->PasswordRequired = password;
    window->Player = user;
    window->PlayerFlag = true;
  }

  // Chooses the categories of the shown entry by their texts.
  void Category(const QString& main, const QString& mid, const QString& sub) {
    // The texts must be set from main to middle to sub, with the change handlers called in
    // between: what the middle and sub lists offer depends on the choice before them, and findText
    // looks in the list as it stands. A text that is not there gives -1 and leaves the combo box
    // without a selection.
    window->mainCategoryCombo->setCurrentIndex(window->mainCategoryCombo->findText(main));
    window->mainCategoryComboChange();
    window->middleCategoryCombo->setCurrentIndex(window->middleCategoryCombo->findText(mid));
    window->middleCategoryComboChange();
    window->subCategoryCombo->setCurrentIndex(window->subCategoryCombo->findText(sub));
  }
  void Entry(int row) {
    // Rows count from 0 here, while the messages and the pelmora-dev steps count entries from 1.
    // The click handler is called directly, as if the teacher had clicked the row.
    window->lboxTest->setCurrentRow(row);
    window->lboxTestClick();
  }

  // Reads the logged requests back in the order of their file names. Tests take back() as the
  // latest request, which holds as long as the names sort by arrival.
  std::vector<Logged> Log() const {
    std::vector<Logged> all;
    QDir dir(serviceDir.filePath("log"));
    for (const QString& name : dir.entryList({"*.raw"}, QDir::Files, QDir::Name)) {
      QFile f(dir.filePath(name));
      f.open(QIODevice::ReadOnly);
      const std::string raw = f.readAll().toStdString();
      pmws::HttpRequest request;
      std::size_t consumed = 0;
      pmws::ParseHttpRequest(raw, request, consumed);
      Logged one;
      one.path = request.path;
      for (const auto& part : request.parts) {
        // The closing line of the form is parsed as a part of its own. Leaving it out keeps the
        // positions in fields equal to those of the sent fields.
        if (part.isClosingLine) continue;
        if (part.isFile)
          one.file = part.value;
        else
          one.fields.emplace_back(part.name, Cp932ToUtf8(part.value));
      }
      all.push_back(std::move(one));
    }
    return all;
  }
  // Takes the first line up to the carriage return and splits what follows the first colon:
  // "九九:20,18,0008" gives "20", "18", "0008", and the third value read as hexadecimal is 8. A
  // missing field reads as 0.
  std::uint32_t StatusOf(const std::string& relative) const {
    const std::string line = program.ReadTest(relative).substr(0, program.ReadTest(relative).find('\r'));
    const QStringList fields = QString::fromStdString(line.substr(line.find(':') + 1)).split(u',');
    return fields.value(2).toUInt(nullptr, 16);
  }
};

}  // namespace

// Qt Test runs the private slots one after another, and each builds its own Setup, so no folder,
// port or window is carried over. MessageTestHook records the message boxes instead of leaving
// them open; it is created before the Setup so that it is still there when the window goes away.
class UploadWindowTest : public QObject {
  Q_OBJECT
 private slots:
  // The service's list is read at the first showing, its contest lines
  // skipped and the local copy removed again. Without the contest or without
  // the list the built-in line stands, and no box is shown.
  void theCategoryListIsFetchedAtTheFirstShowing() {
    MessageTestHook boxes;
    {
      Setup s;
      // Building the window does not fetch yet; show() does.
      QCOMPARE(s.fetches, 0);
      s.window->show();
      QCOMPARE(s.fetches, 1);
      // The two items are (指定なし) and 小学校. The third line of the list, the contest's, is left out.
      QCOMPARE(s.window->mainCategoryCombo->count(), 2);
      QCOMPARE(s.window->mainCategoryCombo->itemText(1), QStringLiteral("小学校"));
      QVERIFY(!QFile::exists(QString::fromStdString(s.program.file("設定/upload_bunrui.txt"))));
      // A second showing must keep the list already read instead of asking the service again.
      s.window->hide();
      s.window->show();
      QCOMPARE(s.fetches, 1);
    }
    // Two ways to the same fallback: with the contest out of reach no fetch is tried, and with it
    // in reach the one fetch fails. Both leave the built-in line with its single main category and
    // thirteen sub-categories.
    for (const bool reachable : {false, true}) {
      Setup s;
      s.reachable = reachable;
      s.serviceHasList = false;
      s.window->show();
      QCOMPARE(s.fetches, reachable ? 1 : 0);
      QCOMPARE(s.window->mainCategoryCombo->count(), 1);
      QCOMPARE(s.window->subCategoryCombo->count(), 13);
      QCOMPARE(s.window->subCategoryCombo->itemText(12), QStringLiteral("保健体育"));
    }
    QVERIFY(boxes.records().empty());
  }

  // The entry frame's hint names what the parcel holds; F1 opens the help
  // page and Esc closes the window.
  void theKindHintAndTheKeys() {
    MessageTestHook boxes;
    Setup s;
    s.window->show();
    QCOMPARE(s.window->entryFrame->toolTip(),
             QStringLiteral("現在選択しているテストの説明を入力して下さい。"));
    s.window->Kind = 3;
    // The kind was changed after the window had been shown, so the showing handler is run again to
    // renew the hints.
    s.window->FormShow();
    QCOMPARE(
        s.window->entryFrame->toolTip(),
        QStringLiteral("現在選択しているファイルの説明を入力して下さい。 ※「紹介文」のみ入力できます。"));
    QCOMPARE(
        s.window->lboxTest->toolTip(),
        QStringLiteral(
            "小包ファイルに入っているファイルです。 ※選択したファイルごとに，説明をつけることができます。"));
    QTest::keyClick(s.window.get(), Qt::Key_F1);
    QCOMPARE(s.helps, 1);
    QTest::keyClick(s.window.get(), Qt::Key_Escape);
    QVERIFY(!s.window->isVisible());
    // Esc ends the dialog as rejected, not merely hidden, so a caller can tell that nothing was
    // uploaded.
    QCOMPARE(s.window->result(), int(QDialog::Rejected));
    QVERIFY(boxes.records().empty());
  }

  // F4 starts the upload, and the checks stop at the first thing that is wrong. After each refusal
  // the test repairs just that point and presses F4 again, so the next message proves the order:
  // category, player, missing password, wrong password, participation code, unconfirmed
  // replacement.
  void theRefusalsComeInOrder() {
    MessageTestHook boxes;
    Setup s;
    s.window->show();
    QCOMPARE(s.window->mainCategoryCombo->count(), 2);  // the contest line is skipped
    QCOMPARE(s.window->lboxTest->count(), 2);
    QCOMPARE(s.window->edTestDir->text(), QStringLiteral("テスト/算数"));  // shown with "/"
    // The first entry is already shown after the window opens, so no Entry(0) is needed before its
    // categories are chosen.
    s.Category("小学校", "２年", "算数");
    s.Entry(1);
    // (指定なし) counts as no choice for the sub-category. The message names the entry counted from 1,
    // hence MissingCategoryMessage(2, 2) for row 1.
    s.Category("小学校", "２年", "(指定なし)");
    QTest::keyClick(s.window.get(), Qt::Key_F4);
    QCOMPARE(boxes.texts().back(), MissingCategoryMessage(2, 2));
    // A freely typed sub-category passes.
    s.window->subCategoryCombo->setEditText(QStringLiteral("九九"));
    // Both the stored player and the shown name are emptied, as they are before anyone has been
    // selected.
    s.window->Player = User{};
    s.window->edPlayer->clear();
    QTest::keyClick(s.window.get(), Qt::Key_F4);
    QCOMPARE(
        boxes.texts().back(),
        std::string("［プレイヤー名］を選択して下さい。\r\n\r\n※［プレイヤー選択］ボタンで選択できます。"));
    s.window->Player = s.user;
    s.window->edPlayer->setText(QStringLiteral("せんせい"));
    QTest::keyClick(s.window.get(), Qt::Key_F4);
    QCOMPARE(boxes.texts().back(), std::string("［パスワード］を入力して下さい。"));
    s.window->edPW->setText(QStringLiteral("pw2"));
    QTest::keyClick(s.window.get(), Qt::Key_F4);
    QCOMPARE(boxes.texts().back(), std::string("プレイヤーパスワードがまちがっています。"));
    // A wrong password is wiped from the field, so the right one has to be entered afresh below.
    QVERIFY(s.window->edPW->text().isEmpty());
    s.window->edPW->setText(QStringLiteral("pw1"));
    // The state is asked for again at each attempt, so setting it to 1 for one F4 and back to 0 is
    // enough to see this refusal and get past it.
    s.contestState = 1;
    QTest::keyClick(s.window.get(), Qt::Key_F4);
    QVERIFY(boxes.texts().back().starts_with("参加コードがまちがっています。"));
    s.contestState = 0;
    s.window->cbReplace->click();
    // The code is well formed, but the check button has not been pressed. A replacement without a
    // confirmation from the service stops the upload.
    s.window->edReplaceCode->setText(QStringLiteral("220721-0008-1714"));
    QTest::keyClick(s.window.get(), Qt::Key_F4);
    QVERIFY(boxes.texts().back().starts_with("2 番目のテストの差し替え確認ができていません。"));
    // Nothing was sent.
    QVERIFY(s.Log().empty());
  }

  // Confirms a replacement, withdraws it, confirms it again and uploads. It then looks at both
  // ends: the parcel on disk must carry the confirmation, and the request must name the replaced
  // parcel and file number.
  void aConfirmedReplacementIsWrittenIntoTheParcelAndSent() {
    MessageTestHook boxes;
    Setup s;
    // A published parcel the replacement refers to.
    const QString published = s.serviceDir.filePath("parcels/小学校/261201-0001-1001;古い.clz");
    // QFile::copy does not create folders, so the path comes first. The published file is named
    // code;name like the service's other parcels, and being a copy of this parcel it has two
    // entries to refer to.
    QDir().mkpath(QFileInfo(published).absolutePath());
    QFile::copy(QString::fromStdString(s.parcel), published);
    s.window->show();
    s.Category("小学校", "２年", "算数");
    s.Entry(1);
    s.Category("小学校", "１年", "国語");
    s.window->cbReplace->click();
    s.window->edReplaceCode->setText(QStringLiteral("261201-0001-1001"));
    // File numbers count from 1, so 2 is the second and last entry of the published parcel.
    s.window->udReplaceIndex->setValue(2);
    s.window->btReplaceCheck->click();
    // The wait needs both conditions: the request must be over, and a box must have been recorded
    // before texts().back() may be read.
    QVERIFY(RunUntil(
        [&] { return s.window->Request() == UploadWindow::RequestKind::None && !boxes.records().empty(); }));
    QVERIFY(boxes.texts().back().starts_with("差し替えの確認ができました。"));
    QCOMPARE(s.window->lbReplaceOK->text(), QStringLiteral(" OK "));
    const std::string confirmation = s.window->Infos()[1].ReplaceConfirmation;
    // The confirmation has the length of a test code, and after the upload it stands in the place
    // of the entry's code, as checked on raw[1] below.
    QCOMPARE(confirmation.size(), std::size_t(40));
    // Clearing the box forgets it; ticking and checking again confirms it.
    s.window->cbReplace->click();
    QVERIFY(s.window->Infos()[1].ReplaceConfirmation.empty());
    QCOMPARE(s.window->lbReplaceOK->text(), QStringLiteral(" NG "));
    s.window->cbReplace->click();
    s.window->btReplaceCheck->click();
    QVERIFY(RunUntil([&] {
      // The second box is the second confirmation; the first is still in the records, because they
      // are not cleared in between.
      return s.window->Request() == UploadWindow::RequestKind::None && boxes.records().size() == 2;
    }));

    s.window->edPW->setText(QStringLiteral("pw1"));
    QTest::keyClick(s.window.get(), Qt::Key_F4);
    QVERIFY(RunUntil([&] {
      // Four boxes in total: the two confirmations, the question before the upload and the result.
      return s.window->Request() == UploadWindow::RequestKind::None && boxes.records().size() == 4;
    }));
    QVERIFY2(boxes.records().back().text.starts_with("小包ファイルをアップロードしました。"),
             boxes.records().back().text.c_str());
    std::vector<std::string> raw;
    bool password = false;
    std::int32_t flags = 0;
    QVERIFY(ListParcelContents(1, s.parcel, raw, password, flags));
    // The confirmed replacement leaves its mark twice: 0x02 in the flags of the parcel, and "0002"
    // in the status field of the entry concerned. The other entry keeps "0000".
    QCOMPARE(flags & 0x02, 0x02);
    QCOMPARE(QString::fromStdString(raw[1]).section(u'\t', 0, 0).toStdString(), confirmation);
    QCOMPARE(QString::fromStdString(raw[1]).section(u'\t', 7, 7), QStringLiteral("0002"));
    QCOMPARE(QString::fromStdString(raw[0]).section(u'\t', 7, 7), QStringLiteral("0000"));
    const Logged upload = s.Log().back();
    QCOMPARE(upload.path, std::string("/room2/upguitarload.php"));
    // The fields after the categories are replaced code, file number and description. The second
    // entry sends its code and 2 with no description; the first, which replaces nothing, sends an
    // empty code and 0.
    QVERIFY(upload.fields[1].second.ends_with("\t261201-0001-1001\t2\t"));
    QVERIFY(upload.fields[0].second.ends_with("\t\t0\t"));
  }

  // Follows one parcel all the way: upload with categories and descriptions, the fields the
  // service received, the description it offers, the download into a second program folder and the
  // import there.
  void theRoundTripReachesTheDownloadCatalogue() {
    MessageTestHook boxes;
    Setup s;
    s.window->show();
    // The blank lines, one of them with a full-width blank, are to disappear before sending, so
    // the field checked below is a single line without a line end.
    s.window->parcelDescriptionMemo->setPlainText(QStringLiteral("かけ算と わり算?\n\n　\n"));
    s.Category("小学校", "２年", "算数");
    s.window->entryDescriptionMemo->setPlainText(QStringLiteral(" \n九九の 練習\n"));
    s.Entry(1);
    // These three texts are in no list. Typed categories are sent as they are, so the service and
    // the download must show them unchanged.
    s.window->mainCategoryCombo->setEditText(QStringLiteral("特別"));
    s.window->middleCategoryCombo->setEditText(QStringLiteral("まとめ"));
    s.window->subCategoryCombo->setEditText(QStringLiteral("計算"));
    s.window->edPW->setText(QStringLiteral("pw1"));
    QTest::keyClick(s.window.get(), Qt::Key_F4);
    QVERIFY(RunUntil([&] {
      // The first box is the question before the upload and the second the result, so two boxes
      // with no request running mean the upload is finished.
      return s.window->Request() == UploadWindow::RequestKind::None && boxes.records().size() >= 2;
    }));
    QCOMPARE(
        boxes.records()[0].text,
        std::string(
            "小包ファイルをアップロードします。いいですか。\r\n\r\n※アップロードの途中でキャンセルすることはできません。"));
    QCOMPARE(boxes.records()[1].kind, MsgKind::Information);

    const Logged upload = s.Log().back();
    std::vector<std::string> names;
    for (const auto& f : upload.fields) names.push_back(f.first);
    const std::vector<std::string> order = {"testinfo0",
                                            "testinfo1",
                                            "clzsyoukai",
                                            "wuxa",
                                            "clzname",
                                            "testcount",
                                            "playername",
                                            "playerpw",
                                            "playercode",
                                            "playerteamcode",
                                            "playerteamname",
                                            "playerschcode",
                                            "playerschname",
                                            "mail",
                                            "pelmocode",
                                            "mac",
                                            "zencode",
                                            "pw",
                                            "ver",
                                            "uploadkind",
                                            "uploadinfo1",
                                            "uploadinfo2",
                                            "uploadinfo3",
                                            "clzsize",
                                            "ispw"};
    // The order is fixed as well as the names, and the checks below use it to reach fields by
    // position: 13 is mail, 16 is zencode, and 20 to 22 are uploadinfo1 to uploadinfo3.
    QCOMPARE(names, order);
    std::vector<std::string> raw;
    bool password = false;
    std::int32_t flags = 0;
    ListParcelContents(1, s.parcel, raw, password, flags);
    // The parcel line comes first, then main, middle and sub-category, the empty replacement code,
    // its number 0 and the description with the blank escaped and the empty line gone.
    QCOMPARE(upload.fields[0].second, raw[0] + "\t小学校\t２年\t算数\t\t0\t九九の%20練習");
    QCOMPARE(upload.fields[1].second, raw[1] + "\t特別\tまとめ\t計算\t\t0\t");
    QCOMPARE(upload.fields[2].second, std::string("かけ算と%20わり算%3F"));
    QCOMPARE(upload.fields[13].second, std::string("school@example.jp"));
    QCOMPARE(upload.fields[16].second, std::string("ZEN123456"));
    // The digits are list positions: 小学校 is item 1 of the main categories, ２年 item 2 of its middle
    // items and 算数 item 2 of the sub-categories, as chosen for the first entry.
    QCOMPARE(upload.fields[20].second + upload.fields[21].second + upload.fields[22].second,
             std::string("122"));
    QFile parcelFile(QString::fromStdString(s.parcel));
    parcelFile.open(QIODevice::ReadOnly);
    QCOMPARE(upload.file, parcelFile.readAll().toStdString());
    // An accepted upload sets the bit 0x08 in the status of both tests in the program folder; the
    // refused upload further down must leave it clear.
    QCOMPARE(s.StatusOf("テスト/算数/九九.txt") & 0x08, 0x08u);
    QCOMPARE(s.StatusOf("テスト/算数/わり算.txt") & 0x08, 0x08u);

    // The service offers it with its descriptions.
    QStringList info = QDir(s.serviceDir.filePath("parcels/アップロード")).entryList({"*.info"});
    QCOMPARE(info.size(), 1);
    QFile f(s.serviceDir.filePath("parcels/アップロード/" + info[0]));
    f.open(QIODevice::ReadOnly);
    const std::vector<std::string> memo = ParcelInfoMemoLines(Cp932ToUtf8(f.readAll().toStdString()));
    // Heading, parcel description, target folder and one line for each of the two entries.
    QCOMPARE(memo.size(), std::size_t(5));
    QCOMPARE(memo[1], std::string("●かけ算と わり算?\r\n"));
    QVERIFY(memo[3].ends_with("●分類（小学校・２年・算数）　●九九の 練習"));
    // The second entry has no description, so its line ends right after the categories.
    QVERIFY(memo[4].ends_with("●分類（特別・まとめ・計算）"));

    // Another installation downloads it and imports the test as it was.
    test::MaterialFolder other;
    DownloadHost dh;
    const quint16 port = s.server.Port();
    dh.service = [port] {
      WebServiceConfig c;
      c.homePage = "http://127.0.0.1:" + std::to_string(port) + "/";
      return c;
    };
    dh.downloadFolder = other.file("小包ファイル/ダウンロード");
    DownloadWindow download(dh);
    download.show();
    download.bbGetList->click();
    QVERIFY(RunUntil([&] { return download.Kind() == DownloadWindow::RequestKind::None; }));
    // The uploaded parcel is the only one the service has, so the first node of the tree lists
    // exactly one row.
    download.SelectNode(0);
    QCOMPARE(download.parcelList->count(), 1);
    download.parcelList->setCurrentRow(0);
    download.bbShowInfoClick();
    QVERIFY(RunUntil([&] { return download.Kind() == DownloadWindow::RequestKind::None; }));
    QVERIFY(download.descriptionMemo->toPlainText().contains(QStringLiteral("●九九の 練習")));
    download.btOKClick();
    // No running request alone would also describe a download that failed, so the Downloaded flag
    // is awaited too.
    QVERIFY(RunUntil(
        [&] { return download.Kind() == DownloadWindow::RequestKind::None && download.Downloaded; }));
    MaterialManagerHost mh;
    mh.paths = DataPaths::ForProgramFolder(other.path());
    MaterialManagerWindow manager(mh, nullptr);
    // The hooks stand in for the result window and the password prompt, so the import runs without
    // anyone at the screen. The parcel has no password, and the prompt is answered with an empty
    // one.
    manager.ShowResultHook = [](const std::string&, const std::string&, const std::vector<std::string>&) {};
    manager.InputHook = [](std::string& password) {
      password.clear();
      return true;
    };
    manager.FormShow();
    AttachParcelCommands(manager)->ImportParcel(download.TargetPath);
    // The same test: its code and body (the status bits are the installation's own).
    const std::string mine = s.program.ReadTest("テスト/算数/わり算.txt");
    const std::string theirs = other.ReadTest("テスト/算数/わり算.txt");
    QCOMPARE(theirs.substr(0, 40), kCodeB);
    // The comparison starts at the first line end, which leaves out the heading line with its
    // status: the uploaded test has 0x08 set there.
    QCOMPARE(theirs.substr(theirs.find("\r\n")), mine.substr(mine.find("\r\n")));
    QVERIFY(other.ReadTest("テスト/算数/九九.txt").ends_with("1×1=[1]\r\n"));
  }

  // The whole way through pelmora-dev: the teacher uploads the parcel with
  // categories and descriptions, another installation finds it in the
  // catalogue with its descriptions, downloads and imports it.
  void theRoundTripThroughPelmoraDev() {
    MessageTestHook boxes;
    Setup s;
    // The tool is a separate process and cannot use the functions of Host(), so the service
    // address, the codes and the player must be in the files of the program folder before it
    // starts.
    WriteContestSettings(s.program, s.server.Port());
    UserRegistry(s.program.file("設定")).WriteUser({}, s.user, UserFieldMask::Add);
    QDir(s.serviceDir.path()).mkpath(QStringLiteral("contest"));
    QFile players(s.serviceDir.filePath("contest/players.txt"));
    QVERIFY(players.open(QIODevice::WriteOnly));
    players.write(QByteArray::fromStdString(s.user.PlayerCode + "\r\n"));
    players.close();
    // One step per line, with entries counted from 1. The categories of an entry are given as
    // main|middle|sub, and "upload" comes last, after "print" has shown what was entered.
    const std::vector<std::string> up = RunDev(
        {"upload", "--data", QString::fromStdString(s.program.path()), QString::fromStdString(s.parcel)},
        "check\nplayer せんせい pw1\nintro かけ算と わり算\nentry 1\ncategory 小学校|２年|算数\n"
        "describe 九九の 練習\nentry 2\ncategory 特別|まとめ|計算\nprint\nupload\n");
    QVERIFY2(test::Has(up, "state=0"), Joined(up).c_str());
    // Neither entry replaces anything: the code before the slash is empty, the number stands at 1
    // and ok=0 means not confirmed. The request nevertheless carries 0 as the number, as the field
    // checks below show.
    QVERIFY(test::Has(up, "entry=1 小学校|２年|算数 replace=/1 ok=0"));
    QVERIFY(test::Has(up, "entry=2 特別|まとめ|計算 replace=/1 ok=0"));
    QVERIFY2(test::HasPrefix(up, "box=小包ファイルをアップロードしました。"), Joined(up).c_str());

    // What the service received: the entries with their categories and
    // escaped descriptions, the fields in order and the parcel as it is.
    const std::vector<Logged> log = s.Log();
    // Checked before back() is used, since an empty log has no last request.
    QVERIFY(!log.empty());
    const Logged& upload = log.back();
    QCOMPARE(upload.path, std::string("/room2/upguitarload.php"));
    std::vector<std::string> raw;
    bool password = false;
    std::int32_t flags = 0;
    QVERIFY(ListParcelContents(1, s.parcel, raw, password, flags));
    QCOMPARE(upload.fields[0].first, std::string("testinfo0"));
    QCOMPARE(upload.fields[0].second, raw[0] + "\t小学校\t２年\t算数\t\t0\t九九の%20練習");
    QCOMPARE(upload.fields[1].second, raw[1] + "\t特別\tまとめ\t計算\t\t0\t");
    QCOMPARE(upload.fields[2], (std::pair<std::string, std::string>("clzsyoukai", "かけ算と%20わり算")));
    // The same 25 fields as from the window driven directly, with ispw as the last at position 24.
    QCOMPARE(upload.fields.size(), std::size_t(25));
    QCOMPARE(upload.fields[15], (std::pair<std::string, std::string>("mac", "0011AABBCCDD")));
    QCOMPARE(upload.fields[24].first, std::string("ispw"));
    // The parcel as the upload left it (with its replacement data written).
    QFile patched(QString::fromStdString(s.parcel));
    QVERIFY(patched.open(QIODevice::ReadOnly));
    QCOMPARE(upload.file, patched.readAll().toStdString());
    QCOMPARE(s.StatusOf("テスト/算数/九九.txt") & 0x08, 0x08u);
    QCOMPARE(s.StatusOf("テスト/算数/わり算.txt") & 0x08, 0x08u);

    // Another installation: the catalogue lists it with its descriptions.
    test::MaterialFolder other;
    WriteContestSettings(other, s.server.Port());
    const QStringList download = {"download", "--data", QString::fromStdString(other.path())};
    // A first run just finds out the row of the parcel. The second run is a new process that
    // remembers nothing, so it fetches the list and opens the folder again before using that row.
    const std::vector<std::string> listed = RunDev(download, "getlist\nfolder アップロード\nlist\n");
    std::string row;
    for (const std::string& line : listed)
      if (line.starts_with("row=")) row = line.substr(4);
    QVERIFY2(!row.empty(), Joined(listed).c_str());
    const std::vector<std::string> got =
        RunDev(download, "getlist\nfolder アップロード\nrow " + row + "\ninfo\ndownload\nclose\n");
    QVERIFY2(test::HasPrefix(got, "memo=●かけ算と わり算"), Joined(got).c_str());
    QVERIFY(std::any_of(got.begin(), got.end(), [](const std::string& l) {
      return l.ends_with("●分類（小学校・２年・算数）　●九九の 練習");
    }));
    QVERIFY(test::Has(got, "downloaded=1"));
    // The tool prints where it saved the parcel, and that path is what this process imports.
    std::string target;
    for (const std::string& line : got)
      if (line.starts_with("target=")) target = line.substr(7);
    QVERIFY(QFileInfo::exists(QString::fromStdString(target)));

    // Imported there, the tests are the ones uploaded.
    MaterialManagerHost mh;
    mh.paths = DataPaths::ForProgramFolder(other.path());
    // Setup had pointed the shared data store at the uploading folder; it must be moved to the
    // other installation before the material manager works there.
    DataStore().DataMarkerPath = other.file("設定/環境設定/ぺるもら環境設定.now");
    MaterialManagerWindow manager(mh, nullptr);
    manager.ShowResultHook = [](const std::string&, const std::string&, const std::vector<std::string>&) {};
    manager.InputHook = [](std::string& pw) {
      pw.clear();
      return true;
    };
    manager.FormShow();
    AttachParcelCommands(manager)->ImportParcel(target);
    const std::string mine = s.program.ReadTest("テスト/算数/わり算.txt");
    const std::string theirs = other.ReadTest("テスト/算数/わり算.txt");
    QCOMPARE(theirs.substr(0, 40), kCodeB);
    QCOMPARE(theirs.substr(theirs.find("\r\n")), mine.substr(mine.find("\r\n")));
    QVERIFY(other.ReadTest("テスト/算数/九九.txt").ends_with("1×1=[1]\r\n"));
  }

  void aRefusedUploadLeavesTheTestsUnmarked() {
    MessageTestHook boxes;
    Setup s;
    QDir(s.serviceDir.path()).mkpath("replies");
    QFile canned(s.serviceDir.filePath("replies/upguitarload.php"));
    canned.open(QIODevice::WriteOnly);
    canned.write(QByteArray::fromStdString(Utf8ToCp932("1受け付けられません。")));
    canned.close();
    s.window->show();
    s.Category("小学校", "２年", "算数");
    s.Entry(1);
    s.Category("小学校", "１年", "国語");
    s.window->edPW->setText(QStringLiteral("pw1"));
    QTest::keyClick(s.window.get(), Qt::Key_F4);
    QVERIFY(RunUntil([&] {
      return s.window->Request() == UploadWindow::RequestKind::None && boxes.records().size() >= 2;
    }));
    QCOMPARE(boxes.records().back().kind, MsgKind::Warning);
    // The reply begins with 1, which marks the refusal and is not part of the message, so the box
    // shows the text after it.
    QCOMPARE(boxes.records().back().text, std::string("受け付けられません。"));
    // The bit stays clear because it is set only once the service has accepted the parcel.
    QCOMPARE(s.StatusOf("テスト/算数/九九.txt") & 0x08, 0u);
  }

  // The command refuses two selections, a file outside 小包ファイル and a parcel marked as downloaded.
  // Even then it disarms the manager's undo, while the upload window stays closed and the welcome
  // guide gets no step.
  void theMaterialManagerRefusesADownloadedParcelAndDisarmsTheUndo() {
    MessageTestHook boxes;
    Setup s;
    MaterialManagerHost host;
    host.paths = DataPaths::ForProgramFolder(s.program.path());
    std::vector<std::pair<int, int>> guide;
    host.welcomeGuideStep = [&guide](int bits, int step) { guide.push_back({bits, step}); };
    MaterialManagerWindow manager(host, nullptr);
    manager.FormShow();
    manager.show();
    UploadCommandContext context;
    context.available = [] { return true; };
    context.playerState = [] { return 0; };
    context.currentUser = [&s] { return s.user; };

    // Not in 小包ファイル.
    manager.ShowInFolderPanes(12, s.program.file("テスト/算数/九九.txt"));
    // A value other than 0 is planted first, so the 0 found afterwards must come from the command.
    manager.UndoKind = 4;
    UploadFromMaterialManager(manager, *s.window, context);
    QVERIFY(boxes.texts().back().ends_with("で，「小包ファイル」フォルダを選択して下さい。"));
    QCOMPARE(manager.UndoKind, 0);

    // A downloaded parcel.
    QVERIFY(MarkParcelDownloaded(s.parcel));
    manager.ShowInFolderPanes(12, s.parcel);
    manager.UndoKind = 4;
    manager.btUndo->setEnabled(true);
    // Steps reported while the manager was opened or the folder changed are dropped, so the list
    // shows what this one call adds.
    guide.clear();
    UploadFromMaterialManager(manager, *s.window, context);
    QCOMPARE(boxes.texts().back(),
             std::string("ダウンロードした小包ファイルをアップロードすることはできません。"));
    QCOMPARE(manager.UndoKind, 0);
    QVERIFY(!manager.btUndo->isEnabled());
    QVERIFY(guide.empty());
    QVERIFY(!s.window->isVisible());
  }
};

// Provides main() with the application object the windows need. The class with Q_OBJECT is defined
// in this source file, so its generated code is included right after.
QTEST_MAIN(UploadWindowTest)
#include "UploadWindow.moc"
