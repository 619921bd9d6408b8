// The parcel download window driven as a teacher would, against the stand-in
// service on loopback: the catalogue, descriptions, the search, downloads with
// numbering and the downloaded mark, the test mode with its import, and the
// material manager's undo of a download.
#include "parcels/download/DownloadWindow.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "StandInServer.h"
#include "StandInService.h"
#include "exchange/parcels/ParcelFile.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Cp932.h"
#include "materials/MaterialManagerWindow.h"
#include "materials/MaterialsTestSupport.h"
#include "parcels/ParcelCommands.h"
#include "parcels/download/DownloadCommand.h"

using namespace pm;

namespace {

// The five codes down to kFakeCode belong to published files and stand before the ";" in their
// names; the search looks for them. kEntryCode is of another sort: the code of the test packed
// inside the parcel.
const std::string kTestCode = "261214-0001-1001";
const std::string kMapCode = "261214-0002-2002";
const std::string kRootCode = "261214-0003-1003";
const std::string kReadmeCode = "261214-0004-1004";
const std::string kFakeCode = "261214-0006-1006";
const std::string kEntryCode = "2KUKUKUKUKUKUKUKUKUKUKUKUKUKUKUKUKUKUKUK";

// Runs the event loop in short turns until the condition holds, because the window's replies
// arrive through that loop and a plain sleep would hold them up. The condition is tested before
// the deadline, so one already true returns true at once; false means the time ran out.
bool RunUntil(const std::function<bool()>& done, int capMs = 20000) {
  const QDeadlineTimer cap(capMs);
  while (!done()) {
    if (cap.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  }
  return true;
}

// Creates the missing folders first, as opening a file does not. An existing file is emptied
// before writing, which lets a test swap a prepared reply between two requests.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
}

QByteArray ReadFile(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

// The order of the members matters: the server takes the service, which takes the folder's path,
// and the window comes last so that it is destroyed first. The host's functions capture `this`, so
// a Setup must stay where it was built.
struct Setup {
  test::MaterialFolder source;   // where the published parcel was made
  test::MaterialFolder program;  // the installation that downloads
  QTemporaryDir serviceDir;
  pmws::StandInService service{serviceDir.path()};
  pmws::StandInServer server{service, pmws::StandInMode::Normal};
  std::vector<WebPageRequest> pages;
  std::vector<std::pair<int, std::string>> shownInPanes;
  // Read through the host at the time of the call, so a test can still change it after the window
  // exists.
  bool teacher = false;
  std::unique_ptr<DownloadWindow> window;

  Setup() {
    // Port 0 lets the system pick a free port. Listening has to come before Host(), which copies
    // the port number into the service's address.
    server.Listen(0);
    DataStore().DataMarkerPath = program.file("設定/環境設定/ぺるもら環境設定.now");
    // The published test parcel, made from a test of the source folder.
    source.WriteTest("テスト/算数/九九.txt", kEntryCode + ",九九:20,18,0000\r\n1×1=[1]\r\n");
    ParcelCollection collection;
    collection.Kind = kParcelTests;
    ParcelEntry entry;
    entry.Code = kEntryCode;
    entry.Path = "テスト\\算数\\九九.txt";
    // These two numbers repeat the 20 and 18 of the test's header line above, and the description
    // later shows them as 全20,回答18.
    entry.Questions = 20;
    entry.Answerable = 18;
    collection.Entries.push_back(entry);
    collection.Files = {"テスト\\算数\\九九.txt"};
    ParcelPlace place;
    // Entries describe the tests, while Files names what gets packed, looked up below this folder.
    // Packing from `source` leaves the program folder without the test until an import brings it.
    place.ProgramFolder = source.path();
    const QString parcel = QString::fromStdString(source.file("made.clz"));
    if (!WriteParcelFile(parcel.toStdString(), {}, collection, place)) qFatal("no parcel");
    const QByteArray bytes = ReadFile(parcel);
    // The same bytes go out under three codes. 日本地図.clz is thus a map by name and place only; its
    // content is the test parcel.
    Publish("小学校/算数/" + kTestCode + ";九九.clz", bytes);
    Publish("中学校/算数/" + kMapCode + ";日本地図.clz", bytes);
    Publish(kRootCode + ";ばらばら.clz", bytes);
    Publish("小学校/算数/" + kReadmeCode + ";readme.txt", "read me");
    // Has the right ending but no parcel inside, so it is listed like the others and fails only
    // once it is downloaded.
    Publish("小学校/算数/" + kFakeCode + ";偽物.clz", "this is no parcel at all");
    window = std::make_unique<DownloadWindow>(Host());
  }

  void Publish(const std::string& relative, const QByteArray& bytes) {
    WriteFile(serviceDir.filePath(QString::fromStdString("parcels/" + relative)), bytes);
  }

  // Stands in for the program around the window. Pages and folder panes are recorded instead of
  // opened, and the timeouts of 3000 ms end a dead connection well within the 20000 ms that
  // RunUntil allows.
  DownloadHost Host() {
    DownloadHost h;
    const quint16 port = server.Port();
    h.service = [port] {
      WebServiceConfig service;
      service.homePage = "http://127.0.0.1:" + std::to_string(port) + "/";
      service.connectTimeoutMs = 3000;
      service.idleTimeoutMs = 3000;
      return service;
    };
    h.macKey = [] { return std::string("0011AABBCCDD"); };
    h.teacherEditMode = [this] { return teacher; };
    h.downloadFolder = program.file("小包ファイル/ダウンロード");
    h.openWebPage = [this](const WebPageRequest& r) { pages.push_back(r); };
    h.showInFolderPanes = [this](int kind, const std::string& path) { shownInPanes.push_back({kind, path}); };
    return h;
  }

  std::string Downloads(const std::string& name) const {
    return program.file("小包ファイル/ダウンロード/" + name);
  }

  // The tree as "level dashes + text" lines, and the rows of the list.
  QStringList Tree() const {
    // Walks depth first, parents before children, so a line's index is also the number SelectNode
    // takes: in 小学校, -算数, 中学校, -算数 the second 算数 is node 3.
    QStringList lines;
    std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int level) {
      lines << QString(level, QLatin1Char('-')) + item->text(0);
      for (int i = 0; i < item->childCount(); ++i) walk(item->child(i), level + 1);
    };
    for (int i = 0; i < window->folderTree->topLevelItemCount(); ++i)
      walk(window->folderTree->topLevelItem(i), 0);
    return lines;
  }
  QStringList Rows() const {
    QStringList rows;
    for (int i = 0; i < window->parcelList->count(); ++i) rows << window->parcelList->item(i)->text();
    return rows;
  }
  // Relies on the click itself starting the request: were Kind() still None afterwards, the wait
  // would end at once. QVERIFY in a helper returns from the helper alone, so after a failure here
  // the calling test runs on.
  void Fetch() {
    QTest::mouseClick(window->bbGetList, Qt::LeftButton);
    QVERIFY(RunUntil([this] { return window->Kind() == DownloadWindow::RequestKind::None; }));
  }
  // Clicks the row of the name in the folder and waits for its description.
  void ClickRow(int node, const QString& name) {
    window->SelectNode(node);
    const auto found = window->parcelList->findItems(name, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    // The rectangle is in the viewport's coordinates, so the click has to go to the viewport and
    // not to the list widget. The row must be in the selected folder, since findItems sees only
    // what the list shows.
    const QRect rect = window->parcelList->visualItemRect(found.front());
    QTest::mouseClick(window->parcelList->viewport(), Qt::LeftButton, {}, rect.center());
    QVERIFY(RunUntil([this] { return window->Kind() == DownloadWindow::RequestKind::None; }));
  }
  // <F4> on the window and the download's end.
  void Download(MessageTestHook& boxes) {
    // A download shows two boxes, the question and the result, and a failed one reports in the
    // second as well. Counting from `before` lets a test download repeatedly without clearing the
    // records.
    const std::size_t before = boxes.records().size();
    QTest::keyClick(window.get(), Qt::Key_F4);
    QVERIFY(RunUntil([&] {
      return window->Kind() == DownloadWindow::RequestKind::None && boxes.records().size() >= before + 2;
    }));
  }
};

std::int32_t FlagsOf(const std::string& parcel) {
  std::vector<std::string> list;
  bool password = false;
  // If the listing leaves the flags untouched, -1 has every bit set: & 0x01 would still give 1,
  // but & 0xF0 gives 0xF0 and not the expected 0x10, so the pair of checks fails.
  std::int32_t flags = -1;
  ListParcelContents(1, parcel, list, password, flags);
  return flags;
}

}  // namespace

// Qt Test runs each private slot as a test of its own. The slots create the message hook before
// the Setup, so the hook outlives the window and still catches boxes while it closes.
class DownloadWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void theCatalogueIsListedDescribedAndSearched() {
    MessageTestHook boxes;
    Setup s;
    s.window->show();
    // The search before any list asks for one.
    s.window->edCodeSearch->setText(QString::fromStdString(kTestCode));
    QTest::mouseClick(s.window->btCodeSearch, Qt::LeftButton);
    QCOMPARE(boxes.texts(), std::vector<std::string>{"［最新情報を取得］して下さい。"});
    boxes.clear();

    s.Fetch();
    QVERIFY(boxes.records().empty());
    QCOMPARE(s.Tree(), (QStringList{"小学校", "-算数", "中学校", "-算数"}));
    // The first node is selected: the file outside any folder shows there.
    QCOMPARE(s.window->SelectedNode(), 0);
    QCOMPARE(s.Rows(), QStringList{"ばらばら.clz"});
    s.window->SelectNode(1);
    // The readme shares this folder but is no .clz and gets no row. 偽物.clz does get one, since
    // listing goes by the name and does not look at the content.
    QCOMPARE(s.Rows(), (QStringList{"九九.clz", "偽物.clz"}));
    s.window->SelectNode(3);
    QCOMPARE(s.Rows(), QStringList{"日本地図.clz"});

    // A click describes the parcel from its own header.
    s.ClickRow(1, QStringLiteral("九九.clz"));
    QCOMPARE(s.window->lbInfo->text(), QStringLiteral("\"九九.clz\" の内容　（小包ｺｰﾄﾞ:261214-0001-1001）"));
    const QString memo = s.window->descriptionMemo->toPlainText();
    QVERIFY2(memo.startsWith(QStringLiteral("【小包ファイル情報】\n〔テスト数〕 1 　〔登録日時〕 ")),
             qPrintable(memo));
    QVERIFY(memo.contains(QStringLiteral("〔パスワード〕なし 　〔登録者〕 ぺるもら")));
    QVERIFY(memo.contains(QStringLiteral("●小包ファイルです。")));
    QVERIFY(memo.contains(QStringLiteral("【展開先フォルダ】\n\"テスト\\算数\"\n\n【取り込まれるテスト】")));
    QVERIFY2(
        memo.contains(QStringLiteral(
            "〓1〓 \"九九.txt\"  ●問題数=全20,回答18　●素材ファイル（画像=0個，音声=0個，ふりがな=0個） ●Status=")),
        qPrintable(memo));
    QVERIFY(!s.window->ProgressBox());
    QVERIFY(boxes.records().empty());

    // The search selects the folder and the row, and describes it.
    s.window->SelectNode(0);
    // The blanks around the code must not spoil the search. Return in the field has to do the same
    // as the button.
    s.window->edCodeSearch->setText(QString::fromStdString("  " + kMapCode + " "));
    QTest::keyClick(s.window->edCodeSearch, Qt::Key_Return);
    QVERIFY(RunUntil([&] { return s.window->Kind() == DownloadWindow::RequestKind::None; }));
    QCOMPARE(s.window->SelectedNode(), 3);
    QCOMPARE(s.window->parcelList->currentItem()->text(), QStringLiteral("日本地図.clz"));
    QVERIFY(s.window->descriptionMemo->toPlainText().contains(QStringLiteral("【小包ファイル情報】")));
    // A code whose file is no parcel: its folder, no row, nothing fetched.
    const std::size_t requests = QDir(s.serviceDir.filePath("log")).entryList({"*.txt"}).size();
    s.window->edCodeSearch->setText(QString::fromStdString(kReadmeCode));
    QTest::mouseClick(s.window->btCodeSearch, Qt::LeftButton);
    QCOMPARE(s.window->SelectedNode(), 1);
    QCOMPARE(s.window->parcelList->currentRow(), -1);
    QCOMPARE(s.window->Kind(), DownloadWindow::RequestKind::None);
    // The service logs one .txt per request, so an unchanged count proves that the search asked
    // for nothing.
    QCOMPARE(QDir(s.serviceDir.filePath("log")).entryList({"*.txt"}).size(), requests);
    s.window->edCodeSearch->setText(QStringLiteral("999999-9999-9999"));
    QTest::mouseClick(s.window->btCodeSearch, Qt::LeftButton);
    QCOMPARE(boxes.texts(), std::vector<std::string>{"見つかりませんでした。"});
    QCOMPARE(boxes.records().back().kind, MsgKind::Information);

    // A double click opens the introduction page of the row.
    s.window->SelectNode(1);
    const QRect rect = s.window->parcelList->visualItemRect(s.window->parcelList->item(0));
    QTest::mousePress(s.window->parcelList->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(s.window->parcelList->viewport(), Qt::LeftButton, {}, rect.center());
    RunUntil([&] { return s.window->Kind() == DownloadWindow::RequestKind::None; });
    QCOMPARE(s.pages.size(), std::size_t(1));
    QCOMPARE(s.pages[0].title, std::string("ぺるもらランド｜小包ファイルの紹介"));
    // The code comes from the published name, the part before the ";". The file name is
    // percent-encoded as UTF-8: 九 is %E4%B9%9D and stands there twice.
    QCOMPARE(s.pages[0].address, "http://127.0.0.1:" + std::to_string(s.server.Port()) +
                                     "/room2/showinfo.php?code=261214-0001-1001&fn=%E4%B9%9D%E4%B9%9D.clz");
  }

  void theRequestsCarryTheirFieldsInOrder() {
    MessageTestHook boxes;
    Setup s;
    s.teacher = true;
    s.window->show();
    // The Ctrl key fetches the list.
    QTest::keyClick(s.window->folderTree, Qt::Key_Control);
    QVERIFY(RunUntil([&] { return s.window->folderTree->topLevelItemCount() > 0; }));
    s.window->SelectNode(3);
    // Chooses the row without a click, because a click would request the description and add a
    // third entry to the log.
    s.window->parcelList->setCurrentRow(0);
    s.Download(boxes);
    QStringList names;
    QStringList log;
    QDir dir(s.serviceDir.filePath("log"));
    // Sorted by name, so the list request comes first and the download second; the checks below
    // index the log by that order.
    for (const QString& f : dir.entryList({"*.txt"}, QDir::Files, QDir::Name))
      log << QString::fromUtf8(ReadFile(dir.filePath(f)));
    QCOMPARE(log.size(), 2);
    QVERIFY(
        log[0].contains(QStringLiteral("path: /room2/getlist.php\nfield: pw=7k42m8Pz\nfield: ver=200\n")));
    // The fields are compared as one unbroken block, so their order counts as well as their
    // values. mac and sensei come from the host's macKey and teacherEditMode, and src is the
    // folder path with the code and the name.
    QVERIFY2(log[1].contains(
                 QStringLiteral("path: /room2/downdrumload.php\nfield: mac=0011AABBCCDD\nfield: kanzen=1\n"
                                "field: sensei=1\nfield: src=中学校/算数/261214-0002-2002;日本地図.clz\n"
                                "field: pw=7k42m8Pz\nfield: ver=200\n")),
             qPrintable(log[1]));
  }

  void downloadingTwiceNumbersTheSecondAndMarksBoth() {
    MessageTestHook boxes;
    Setup s;
    s.window->show();
    s.Fetch();
    s.window->SelectNode(1);
    // Without a chosen row.
    QTest::mouseClick(s.window->btOK, Qt::LeftButton);
    QCOMPARE(boxes.texts(), std::vector<std::string>{"［小包ファイル一覧］でファイルを選択して下さい。"});
    boxes.clear();

    s.ClickRow(1, QStringLiteral("九九.clz"));
    s.Download(boxes);
    QCOMPARE(
        boxes.records()[0].text,
        std::string(
            "小包ファイルをダウンロードします。いいですか。\r\n\r\n※ダウンロードの途中でキャンセルすることはできません。"));
    QCOMPARE(boxes.records()[1].kind, MsgKind::Information);
    QCOMPARE(
        boxes.records()[1].text,
        std::string(
            "ダウンロードが完了しました。\r\n\r\n【小包ファイル名】 九九.clz\r\n\r\n ※ダウンロードした小包ファイルは，「小包ファイル/ダウンロード」フォルダに保存されています。"));
    QVERIFY(s.window->Downloaded);
    QVERIFY(s.window->isVisible());
    // The first download left records 0 and 1, so this one's question is record 2 and its result
    // record 3.
    s.Download(boxes);
    QVERIFY(
        boxes.records()[3].text.find(
            "【小包ファイル名】 九九_001.clz\r\n（同名の小包ファイルが存在したため，ナンバリングしました。）") !=
        std::string::npos);
    for (const char* name : {"九九.clz", "九九_001.clz"}) {
      QCOMPARE(FlagsOf(s.Downloads(name)) & 0x01, 1);
      QCOMPARE(FlagsOf(s.Downloads(name)) & 0xF0, 0x10);
    }
    QCOMPARE(s.shownInPanes.size(), std::size_t(2));
    // 12 is also the value the material manager keeps as UndoKind after a download, as the undo
    // test below expects.
    QCOMPARE(s.shownInPanes[1], std::make_pair(12, s.Downloads("九九_001.clz")));

    // A reply that is no parcel stays as it came, unmarked.
    boxes.clear();
    s.window->parcelList->setCurrentRow(1);
    s.Download(boxes);
    QCOMPARE(boxes.records().back().text, std::string("内部コードが不正です。"));
    QCOMPARE(ReadFile(QString::fromStdString(s.Downloads("偽物.clz"))),
             QByteArray("this is no parcel at all"));
    // Still the two from before: a file that turned out to be no parcel is kept on disk but not
    // shown in the panes.
    QCOMPARE(s.shownInPanes.size(), std::size_t(2));
  }

  void serviceErrorsAndBadNamesFromTheService() {
    MessageTestHook boxes;
    Setup s;
    // A list whose names would be no plain local file are left out.
    QDir(s.serviceDir.path()).mkpath("replies");
    // A file under replies/ is sent in place of the computed list. Of the six lines, c1, c3 and c4
    // hold a colon, a star and a control character, c5 is a bare "..", and c6 tries to climb; c2
    // alone is a usable name.
    WriteFile(
        s.serviceDir.filePath("replies/getlist.php"),
        QByteArray::fromStdString(Utf8ToCp932("./download/f/c1;a:b.clz\r\n./download/f/c2;ok.clz\r\n"
                                              "./download/f/c3;x*.clz\r\n./download/f/c4;ctl\x01.clz\r\n"
                                              "./download/f/c5;..\r\n./download/f/c6;../../x.clz\r\n")));
    s.window->show();
    s.Fetch();
    // The slashes in c6 split it into folders, so "c6;.." and ".." appear as mere tree texts below
    // f. The x.clz at its end has no code before it.
    QCOMPARE(s.Tree(), (QStringList{"f", "-c6;..", "--.."}));
    QCOMPARE(s.Rows(), QStringList{"ok.clz"});
    QVERIFY(boxes.records().empty());
    // An empty list says so and keeps what the window showed.
    WriteFile(s.serviceDir.filePath("replies/getlist.php"), "./download/\r\n");
    // The reply has one line, but it names no file, and that counts as an empty list.
    s.Fetch();
    QCOMPARE(boxes.texts(), std::vector<std::string>{"ダウンロードできる小包ファイルはありません。"});
    QCOMPARE(s.Rows(), QStringList{"ok.clz"});
  }

  void theServiceErrorIsShownFromUtf8() {
    MessageTestHook boxes;
    QTemporaryDir dir;
    pmws::StandInService service(dir.path());
    pmws::StandInServer server(service, pmws::StandInMode::ServiceError);
    server.Listen(0);
    Setup s;
    // Borrows the usual host and swaps its service for the failing server. The window in `s` stays
    // unused, since its service address was fixed when it was built.
    DownloadHost host = s.Host();
    const quint16 port = server.Port();
    host.service = [port] {
      WebServiceConfig c;
      c.homePage = "http://127.0.0.1:" + std::to_string(port) + "/";
      return c;
    };
    DownloadWindow window(host);
    window.show();
    QTest::mouseClick(window.bbGetList, Qt::LeftButton);
    QVERIFY(RunUntil([&] { return !boxes.records().empty(); }));
    QCOMPARE(boxes.texts(), std::vector<std::string>{"サービスエラー\r\n\r\nただいまメンテナンス中です。"});
    QCOMPARE(window.Kind(), DownloadWindow::RequestKind::None);
    QVERIFY(!window.ProgressBox());
  }

  void theTestModeTakesTestParcelsOnlyAndImportsThem() {
    MessageTestHook boxes;
    Setup s;
    s.window->ImportAfterwards = true;
    s.window->show();
    s.Fetch();
    // This file has the same bytes as the test parcel, so the refusal rests on how it is published
    // and not on what it contains.
    s.ClickRow(3, QStringLiteral("日本地図.clz"));
    QTest::keyClick(s.window.get(), Qt::Key_F4);
    // A refusal shows a single box. The Download helper waits for two and would run into its time
    // limit, which is why the key is pressed directly.
    QCOMPARE(boxes.records().size(), std::size_t(1));
    QVERIFY(boxes.records()[0].text.starts_with(
        "［フォルダ一覧］で「テスト」を選択して下さい。\r\n\r\n※ここでダウンロード"));
    s.window->hide();
    boxes.clear();

    // The test parcel: the window closes with OK and the import follows.
    std::optional<std::string> parcel;
    // DownloadTestParcel does not return until the window closes, so the clicks are queued
    // beforehand and run inside its event loop. The same holds for the other zero timers in this
    // class.
    QTimer::singleShot(0, s.window.get(), [&] {
      s.window->SelectNode(1);
      s.window->parcelList->setCurrentRow(0);
      s.window->btOK->click();
    });
    parcel = DownloadTestParcel(*s.window);
    QVERIFY(parcel.has_value());
    QCOMPARE(*parcel, s.Downloads("九九.clz"));
    QVERIFY(boxes.records().back().text.starts_with(
        "ダウンロードが完了しました。　この後，小包ファイルを取り込みます。\r\n\r\n【小包ファイル名】 九九.clz"));
    QVERIFY(!s.window->ImportAfterwards);

    MaterialManagerHost host;
    // The manager works on the very folder the window downloaded into, so the import reads the
    // file just fetched.
    host.paths = DataPaths::ForProgramFolder(s.program.path());
    MaterialManagerWindow manager(host, nullptr);
    manager.ShowResultHook = [](const std::string&, const std::string&, const std::vector<std::string>&) {};
    manager.InputHook = [](std::string& password) {  // no password
      // Returning true with an empty text confirms the dialog without a password; the published
      // parcel has none.
      password.clear();
      return true;
    };
    ParcelCommands* commands = AttachParcelCommands(manager);
    manager.FormShow();
    const std::string first = commands->ImportParcel(*parcel);
    QCOMPARE(first, s.program.file("テスト/算数/九九.txt"));
    QVERIFY(s.program.ReadTest("テスト/算数/九九.txt").find("1×1=[1]") != std::string::npos);

    // Closed without a download: nothing to import.
    QTimer::singleShot(0, s.window.get(), [&] { QTest::keyClick(s.window.get(), Qt::Key_Escape); });
    QVERIFY(!DownloadTestParcel(*s.window).has_value());
  }

  void theMaterialManagerCanTakeADownloadBack() {
    MessageTestHook boxes;
    Setup s;
    MaterialManagerHost host;
    host.paths = DataPaths::ForProgramFolder(s.program.path());
    std::vector<std::pair<int, int>> guide;
    host.welcomeGuideStep = [&guide](int bits, int step) { guide.push_back({bits, step}); };
    MaterialManagerWindow manager(host, nullptr);
    manager.FormShow();
    manager.show();
    QTimer::singleShot(0, s.window.get(), [&] {
      s.Fetch();
      s.window->SelectNode(1);
      s.window->parcelList->setCurrentRow(0);
      s.Download(boxes);
      // Without ImportAfterwards the window stays open after a download, so it has to be closed
      // here for the call below to return.
      s.window->btClose->click();
    });
    // Drops whatever steps were reported while the manager was opening, so that front() and back()
    // below belong to the download.
    guide.clear();
    DownloadIntoMaterialManager(manager, *s.window, [] { return true; });
    QVERIFY(QFile::exists(QString::fromStdString(s.Downloads("九九.clz"))));
    // Kind and file together are what the undo needs: the button must delete exactly this file and
    // then switch itself off.
    QCOMPARE(manager.UndoKind, 12);
    QCOMPARE(manager.UndoFile, s.Downloads("九九.clz"));
    QVERIFY(manager.btUndo->isEnabled());
    QCOMPARE(guide.front(), std::make_pair(0x20000, 6));
    QCOMPARE(guide.back(), std::make_pair(0x20000, 7));
    boxes.clear();
    QTest::mouseClick(manager.btUndo, Qt::LeftButton);
    QVERIFY(boxes.records().front().text.starts_with(
        "最後に実行した操作［小包ファイルをﾀﾞｳﾝﾛｰﾄﾞ］を取り消します。"));
    QVERIFY(!QFile::exists(QString::fromStdString(s.Downloads("九九.clz"))));
    QVERIFY(!manager.btUndo->isEnabled());

    // Closed without a download: the undo is disarmed; unavailable: no window.
    manager.UndoKind = 4;
    // Pretends that an earlier operation can still be undone. Opening the download window has to
    // disarm it even if nothing is fetched.
    manager.btUndo->setEnabled(true);
    QTimer::singleShot(0, s.window.get(), [&] { QTest::keyClick(s.window->parcelList, Qt::Key_Escape); });
    DownloadIntoMaterialManager(manager, *s.window, [] { return true; });
    QCOMPARE(manager.UndoKind, 0);
    QVERIFY(!manager.btUndo->isEnabled());
    QCOMPARE(guide.back(), std::make_pair(0x20000, 5));
    const std::size_t reports = guide.size();
    // No key press is queued this time. If the window opened in spite of the false, nothing would
    // close it and the test would hang.
    DownloadIntoMaterialManager(manager, *s.window, [] { return false; });
    QCOMPARE(guide.size(), reports);
  }
};

// Supplies main() with an application object and runs the class above. The .moc file has to
// follow, since a Q_OBJECT class defined in a .cpp gets its meta-object code from there.
QTEST_MAIN(DownloadWindowTest)
#include "DownloadWindow.moc"
