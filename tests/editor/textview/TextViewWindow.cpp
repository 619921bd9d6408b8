// The editor's file windows as a teacher uses them: the text viewer's find,
// web search, tool and colouring; the test search opening a test at its
// first hit; "素材ファイル表示" at a picture mark, at a word and at a missing
// picture, which is imported and renamed across the page.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include "editor/EditorWindow.h"
#include "editor/files/OutsideTools.h"
#include "editor/textview/MaterialFileCommands.h"
#include "editor/textview/TestSearchWindow.h"
#include "editor/textview/TextViewerWindow.h"
#include "editor/viewers/PictureViewerWindow.h"
#include "foundation/controls/FileDialogs.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/testtext/TestTextEdit.h"
#include "settings/DataPaths.h"
#include "support/TestSupport.h"

using namespace pm;

namespace {

// The line Test() puts before each body. The viewer must not show it, which the test search checks
// by looking for a piece of it.
const std::string kProperty =
    "200" + std::string("26CD90507") + std::string(28, 'H') + ",0,0,0,0,0,0,0,0,0,0";

// Records the launches of outside tools instead of starting them.
struct RecordedLaunches {
  // The launcher is shared, so the old one is copied before its two functions are replaced. The
  // new functions hold this, so the object must stay where it is for as long as they are
  // installed.
  RecordedLaunches() : saved(ToolLauncher()) {
    ToolLauncher().start = [this](const std::string& p, const std::vector<std::string>& a, bool) {
      programs.push_back(p);
      arguments.push_back(a);
      // Reporting success lets the calling code carry on as if the tool had started.
      return true;
    };
    ToolLauncher().openUrl = [this](const std::string& url) {
      urls.push_back(url);
      return true;
    };
  }
  // Puts the old functions back, so that none is left pointing to a dead object.
  ~RecordedLaunches() { ToolLauncher() = saved; }
  OutsideToolLauncher saved;
  std::vector<std::string> programs, urls;
  std::vector<std::vector<std::string>> arguments;
};

}  // namespace

// QTest runs the private slots as tests, with initTestCase once at the start and init before each.
// The temporary folder serves the whole run, so files written by one test are still there for the
// next; the message hook and the list of modal windows are renewed each time.
class TextViewTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  DataPaths paths_;
  std::unique_ptr<MessageTestHook> boxes_;
  // Not owned: the pointers are good only while the test that caused them still has its windows.
  std::vector<QWidget*> modal_;  // the windows the command showed modally

  std::string Path(const std::string& relative) { return paths_.ProgramFolder + "/" + relative; }
  // Makes the parent folders first, since QImage::save does not. The extension picks the format.
  void Picture(const std::string& relative) {
    QDir().mkpath(QFileInfo(QString::fromStdString(Path(relative))).absolutePath());
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.save(QString::fromStdString(Path(relative)));
  }
  // Writes a test file in its stored form: the property line, CR LF, then the body.
  void Test(const std::string& relative, const std::string& body) {
    QDir().mkpath(QFileInfo(QString::fromStdString(Path(relative))).absolutePath());
    QVERIFY(WriteCryptFile(Path(relative), kProperty + "\r\n" + body, CryptForm::Test, 0));
  }

 private slots:
  void initTestCase() {
    DataStore().MarkerCheckOff = true;
    paths_ = DataPaths::ForProgramFolder(dir_.path().toStdString());
    // The hook receives the window, so the command returns and the test can inspect it without
    // anyone closing a dialog.
    MaterialFileCommands::ModalHook() = [this](QWidget* w) { modal_.push_back(w); };
  }
  void init() {
    boxes_.reset();  // the old hook goes first, the new one is then the active one
    boxes_ = std::make_unique<MessageTestHook>();
    modal_.clear();
  }

  void twoDownwardFindsGiveTwoHitsAndABackwardFindUsesThePreviousText() {
    TextViewerWindow viewer;
    // CR and LF count as one position each, so "ねこ" stands at 0, 9 and 13, and the text ends at
    // 15.
    viewer.Open(QStringLiteral("ねこ\r\nいぬ と ねこ\r\nねこ"), QStringLiteral("テストの参照"), "", false);
    viewer.show();
    TestTextEdit* e = viewer.textEdit;
    e->SetSel(0, 2);  // "ねこ"
    // The selected word becomes the search text, and the search starts behind it: the hit is 9,
    // not 0.
    QTest::keyClick(&viewer, Qt::Key_F6);
    QCOMPARE(e->SelStart(), 9);
    QCOMPARE(e->SelLength(), 2);
    // The hit is selected, so the next search starts after it.
    QTest::keyClick(&viewer, Qt::Key_F6);
    QCOMPARE(e->SelStart(), 13);
    // Backward with nothing selected: before the caret, the previous text.
    e->SetSel(13, 0);
    QTest::keyClick(&viewer, Qt::Key_F5);
    QCOMPARE(e->SelStart(), 9);
    QCOMPARE(viewer.FindHitSelected, 2);
    // Nothing further down: the not-found box.
    e->SetSel(15, 0);
    viewer.FindText = QStringLiteral("とり");
    // The caret is at the end of the text, so the downward search has nothing left to look at.
    viewer.FindInDirection(true);
    QVERIFY(boxes_->saw("\"とり\" は見つかりませんでした。"));
  }

  void webSearchNeedsASelectionAndEncodesTheWords() {
    std::vector<std::string> opened;
    RefTextHost host;
    host.settings = [] {
      SettingsValues s;
      s.WebLinkedWords = "https://example.org/search?q=";
      return s;
    };
    host.openWebPage = [&](const std::string& address, const std::string&) { opened.push_back(address); };
    TextViewerWindow viewer(host);
    viewer.Open(QStringLiteral("a&b ねこ"), QStringLiteral("x"), "", false);
    viewer.show();
    // Without a selection the command only shows a message; no address may be opened.
    QTest::keyClick(&viewer, Qt::Key_W, Qt::ControlModifier);
    QVERIFY(boxes_->saw("検索語句を範囲選択して下さい。"));
    QVERIFY(opened.empty());
    viewer.textEdit->SetSel(0, 6);
    viewer.mmWebClick();
    QCOMPARE(opened.size(), size_t(1));
    // The "&" must become %26, or it would end the q parameter after "a". The blank becomes %20,
    // and each kana becomes its three UTF-8 bytes.
    QCOMPARE(opened[0], std::string("https://example.org/search?q=a%26b%20%E3%81%AD%E3%81%93"));
  }

  void oneOutsideToolStartsDirectlyWithTheFile() {
    // Has to stand before the tool is triggered, or a real program would be started.
    RecordedLaunches launches;
    const std::string tool = Path("bin/メモ");
    QDir().mkpath(QString::fromStdString(Path("bin")));
    test::WriteBytes(tool, "x");
    RefTextHost host;
    // A tool entry has three parts divided by full-width bars, the last being the program's path.
    host.outsideTools = [&] { return std::vector<std::string>{"メモ｜テキスト編集｜" + tool}; };
    TextViewerWindow viewer(host);
    // The blank, ";" and "$(x)" would be split or expanded by a shell. The name has to arrive
    // unchanged as a single argument.
    const std::string file = Path("テスト素材/ふりがな/a b;$(x).fri");
    viewer.Open(QStringLiteral("あ,い"), QStringLiteral("x"), file, true);
    viewer.show();
    QVERIFY(viewer.Action(QStringLiteral("Tool1"))->isVisible());
    viewer.Action(QStringLiteral("Tool1"))->trigger();
    QCOMPARE(launches.programs, std::vector<std::string>{tool});
    QCOMPARE(launches.arguments[0], std::vector<std::string>{file});
  }

  void bothHighlightSwitchesOffStillColourMisuseAndLineEnds() {
    TextViewerWindow viewer;
    // The answer bracket covers 0 to 3 and {RND} covers 4 to 8, so the colour checks below look at
    // both of its braces.
    viewer.Open(QStringLiteral("[ab]{RND}x\r\nつぎ"), QStringLiteral("x"), "", false);
    viewer.show();
    viewer.Action(QStringLiteral("mmCheckKaitou"))->setChecked(false);
    viewer.Action(QStringLiteral("mmCheckKinou"))->setChecked(false);
    // setChecked does not emit triggered, so the test applies the settings itself.
    viewer.ApplyViewSettings();
    TestTextEdit* e = viewer.textEdit;
    QVERIFY(!e->StrColor.Color2Enabled);
    QVERIFY(!e->StrColor.Color3Enabled);
    QVERIFY(e->StrColor.Color4Enabled);
    QVERIFY(e->StrColor.ColorCREnabled);
    QVERIFY(!e->IsBoldAt(0));  // the answer bracket is not marked
    QVERIFY(e->ColorAt(0) != e->StrColor.Color2);
    QCOMPARE(e->ColorAt(4), e->StrColor.Color4);  // "{RND}" without its arguments is
    QCOMPARE(e->ColorAt(8), e->StrColor.Color4);
    QVERIFY(e->isReadOnly());
  }

  void aListedTestOpensInTheViewerAtItsFirstHit() {
    // The first line takes three characters plus CR LF, so the first hit is at 5, counted without
    // the property line.
    Test("テスト/30 こくご/ことば.txt", "はじめ\r\nきつねと　たぬき\r\nきつね\r\n");
    Test("テスト/30 こくご/ほか.txt", "うさぎ\r\n");
    TextViewerWindow viewer;
    TestFindHost host;
    host.programFolder = paths_.ProgramFolder;
    host.testsFolder = paths_.TestsFolder;
    host.wipFolder = paths_.WorkInProgressFolder;
    // The search asks for its viewer through this function and here gets the one on the stack.
    host.viewer = [&] { return &viewer; };
    TestSearchWindow find(host);
    find.edSearchText->setText(QStringLiteral("きつね"));
    find.show();
    QTest::keyClick(&find, Qt::Key_F, Qt::ControlModifier);
    // Only the file holding the word is listed, by its path below the program folder.
    QCOMPARE(find.lboxFound->count(), 1);
    QCOMPARE(find.lboxFound->item(0)->text(), QStringLiteral("テスト/30 こくご/ことば.txt"));
    find.lboxFound->setCurrentRow(0);
    QTest::keyClick(&find, Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(viewer.isVisible());
    QVERIFY(viewer.windowTitle().startsWith(QStringLiteral("テストの参照 ～ ことば.txt 【作成日時】")));
    QCOMPARE(viewer.textEdit->SelStart(), 5);
    QCOMPARE(viewer.textEdit->SelText(), QStringLiteral("きつね"));
    QVERIFY(!viewer.textEdit->Text().contains(QStringLiteral("26CD90507")));
    // The viewer opened from the search is the search's child window; this
    // one lives on the stack and leaves it before the search goes.
    QCOMPARE(viewer.parentWidget(), static_cast<QWidget*>(&find));
    // A Qt parent deletes its children, and find is destroyed before viewer. Without this line it
    // would delete an object that lives on the stack.
    viewer.setParent(nullptr);
  }

  void theMaterialFileCommandAtMarks() {
    Picture("テスト素材/画像/cat.jpg");
    EditorHost host;
    host.paths = paths_;
    EditorWindow editor(host);
    editor.show();
    MaterialFileCommands commands(editor, {});
    TestTextEdit* e = editor.TestRichEdit();
    e->TestVersion = 1;
    e->SetText(QStringLiteral("ねこ{PIC,cat.jpg,80}です\r\n{RET}つぎ"));
    // Position 8 lies within "cat.jpg", which starts at 7, so the caret is inside the {PIC} mark.
    e->SetSel(8);
    QVERIFY(commands.Run(QStringLiteral("pmSozaiOpen")));
    QCOMPARE(modal_.size(), size_t(1));
    // The cast gives null for any other kind of window, so the next check also proves that the
    // picture viewer was chosen.
    auto* viewer = qobject_cast<PictureViewerWindow*>(modal_[0]);
    QVERIFY(viewer);
    QCOMPARE(QFileInfo(QString::fromStdString(viewer->PictureFile)).fileName(), QStringLiteral("cat.jpg"));
    // 60 is the width Picture() draws, which shows that the file was really loaded.
    QCOMPARE(viewer->PictureBitmap.width(), 60);
    viewer->close();

    e->SetSel(24);  // inside {RET}
    commands.pmMaterialOpenClick(MaterialFileCommands::Sender::Editor);
    // Still one window from the first command: {RET} names no file, so there is a message quoting
    // the mark instead.
    QCOMPARE(modal_.size(), size_t(1));
    QVERIFY(boxes_->saw("次の素材ファイルは，開くことができませんでした。\r\n\r\n\"RET\""));
  }

  void aMissingPictureIsImportedAndRenamedAcrossThePage() {
    Picture("outside/new dog.jpg");
    EditorHost host;
    host.paths = paths_;
    EditorWindow editor(host);
    editor.show();
    MaterialFileCommands commands(editor, {});
    TestTextEdit* e = editor.TestRichEdit();
    e->TestVersion = 1;
    // The second mark writes the name in full-width letters. It has to count as the same picture
    // and keep its ",50".
    e->SetText(QStringLiteral("{PIC,dog.jpg}いぬ\r\n{PIC,ｄｏｇ.jpg,50}\r\n{PIC,dog.jpg}"));
    e->SetSel(7);
    FileDialogTestHook dialogs;
    // Dialogs and boxes have separate queues, so only the order within each kind matters. The save
    // path must lie in the picture folder, because the import refuses others.
    dialogs.answer(Path("outside/new dog.jpg"));          // the open dialog
    dialogs.answer(Path("テスト素材/画像/new dog.jpg"));  // the import's save dialog
    boxes_->answer(MsgResult::Yes);                       // add the missing file
    boxes_->answer(MsgResult::Yes);                       // the import's confirmation
    commands.pmMaterialOpenClick(MaterialFileCommands::Sender::Editor);
    QVERIFY(boxes_->saw("「テスト素材」フォルダに，ファイルが見つかりません。"));
    QVERIFY(QFileInfo::exists(QString::fromStdString(Path("テスト素材/画像/new dog.jpg"))));
    // All three marks change, not just the one under the caret.
    QCOMPARE(e->Text(), QStringLiteral("{PIC,new dog.jpg}いぬ\r\n{PIC,new dog.jpg,50}\r\n{PIC,new dog.jpg}"));
    // The caret keeps its position although the text around it has grown longer.
    QCOMPARE(e->SelStart(), 7);
    QVERIFY(e->CanUndo());
  }

  void aBackupOpensInTheTextViewer() {
    Test("テスト/ことば.bak", "ふるい[答え]\r\n");
    EditorHost host;
    host.paths = paths_;
    EditorWindow editor(host);
    MaterialFileCommands commands(editor, {});
    const std::string file = Path("テスト/ことば.bak");
    // The viewer belongs to commands, so the window caught by the hook must be the very object
    // RefText() returns.
    QVERIFY(commands.OpenWithViewerTool(file, file, false, "素材ファイルの参照 ～ ことば.bak"));
    QCOMPARE(modal_.size(), size_t(1));
    QCOMPARE(modal_[0], static_cast<QWidget*>(&commands.RefText()));
    QVERIFY(commands.RefText().windowTitle().startsWith(QStringLiteral("素材ファイルの参照 ～ ことば.bak")));
    QCOMPARE(commands.RefText().ViewedFilePath, file);
    // The tool menu is for furigana files in teacher edit mode only.
    QVERIFY(!commands.RefText().Action(QStringLiteral("Tool1"))->isVisible());
    commands.RefText().close();
  }
};

// Supplies main with an application object. The moc include after it is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TextViewTest)
#include "TextViewWindow.moc"
