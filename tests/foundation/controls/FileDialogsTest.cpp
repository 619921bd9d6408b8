// The program's own file dialogs driven on the offscreen platform: the
// switches, the refusal of paths outside the start folder, the placement,
// the sound dialog and the folder browser.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>

#include "foundation/controls/FileDialogs.h"
#include "foundation/controls/FolderBrowser.h"
#include "foundation/controls/SmallControls.h"
#include "foundation/controls/SoundOpenDialog.h"
#include "foundation/platform/Messages.h"
#include "foundation/sound/MediaPlayer.h"
#include "support/TestSupport.h"

namespace pm {
namespace {

using test::MakeWave;

// A start folder "start" with two levels of folders below it and a file
// beside it, outside.
struct DialogFixture : ::testing::Test {
  // Deleted with everything in it when the fixture goes, so each test starts from freshly written
  // files.
  QTemporaryDir dir;
  QString start;
  void SetUp() override {
    // The canonical form matters because the temporary folder may be reached through a symbolic
    // link, and the tests compare paths as plain text.
    start = QDir(dir.path()).canonicalPath() + QStringLiteral("/start");
    QDir().mkpath(start + QStringLiteral("/a/b"));
    test::WriteBytes((start + QStringLiteral("/one.txt")).toStdString(), "1");
    test::WriteBytes((start + QStringLiteral("/a/two.txt")).toStdString(), "2");
    test::WriteBytes((QDir(dir.path()).canonicalPath() + QStringLiteral("/talk.txt")).toStdString(), "t");
  }
  // Shows the dialog without entering a modal loop, so the test keeps control and can type, click
  // and close it itself. Switches are set before this call or in OnShow.
  void Open(FileDialog& d) {
    d.InitialDir = start.toStdString();
    d.PrepareExecute();
    d.show();
    QCoreApplication::processEvents();
  }
  // Several passes, because handling one event can post another. This does not wait for background
  // loading; Select polls for that.
  void Wait() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
  // Selects a file of the list (the model loads the folder in the background).
  bool Select(FileDialog& d, const QString& name) {
    // The view may show a proxy model instead of the file system model. An index belongs to one
    // model, so it has to be mapped before the view can use it. False means the file did not turn
    // up in the model before the wait ran out.
    auto* model = d.findChild<QFileSystemModel*>();
    const QString path = d.directory().absoluteFilePath(name);
    if (!QTest::qWaitFor([&] { return model->index(path).isValid(); })) return false;
    d.selectFile(name);
    d.ListView()->setFocus();
    d.ListView()->setCurrentIndex(
        qobject_cast<QAbstractProxyModel*>(d.ListView()->model())
            ? qobject_cast<QAbstractProxyModel*>(d.ListView()->model())->mapFromSource(model->index(path))
            : model->index(path));
    return true;
  }
};

TEST_F(DialogFixture, CleanedFileNameBox) {
  OpenFileDialog d;
  d.OnShow = [](FileDialog& me) { me.DirEditPath = false; };
  Open(d);
  // Keys arrive one at a time, so the cleaning is tested during typing. Of the 12 characters 8
  // remain: the backslash, the colon, the star and one of the two leading dots are dropped.
  QTest::keyClicks(d.FileNameBox(), QStringLiteral("..\\a:b*c.txt"));
  EXPECT_EQ(d.FileNameText(), QStringLiteral(".abc.txt"));
  // Enter in the box does nothing.
  QTest::keyClick(d.FileNameBox(), Qt::Key_Return);
  EXPECT_TRUE(d.isVisible());
  d.reject();
  // Switched on again, the box takes the text as it is.
  OpenFileDialog plain;
  Open(plain);
  QTest::keyClicks(plain.FileNameBox(), QStringLiteral("a:b"));
  EXPECT_EQ(plain.FileNameText(), QStringLiteral("a:b"));
  plain.reject();
}

TEST_F(DialogFixture, NameBoxTakesNoTypingWithoutDirEditBox) {
  OpenFileDialog d;
  // Besides refusing keys, the box must lose its context menu, since a line edit's standard menu
  // offers Paste and would be another way to put text in.
  d.DirEditBox = false;
  Open(d);
  QTest::keyClicks(d.FileNameBox(), QStringLiteral("abc"));
  EXPECT_TRUE(d.FileNameText().isEmpty());
  EXPECT_EQ(d.FileNameBox()->contextMenuPolicy(), Qt::NoContextMenu);
  d.reject();
  EXPECT_FALSE(d.FileNameBox()->isReadOnly());  // undone at close
}

TEST_F(DialogFixture, ListMenuIsANoticeAndDeleteKeysDoNothing) {
  OpenFileDialog d;
  d.ListMenu = false;
  Open(d);
  ASSERT_TRUE(Select(d, QStringLiteral("one.txt")));
  // Collects the message boxes raised from here on. The count of one is checked twice: first for
  // the menu notice, then after the keys to show that deleting did not even ask.
  MessageTestHook boxes;
  QWidget* viewport = d.ListView()->viewport();
  // The event is built by hand and sent to the viewport, where an item view receives its mouse and
  // menu events. It carries the same point twice, in local and in global coordinates.
  QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), viewport->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(viewport, &menu);
  ASSERT_EQ(boxes.texts().size(), 1u);
  EXPECT_EQ(boxes.texts()[0], kListMenuNotice);
  EXPECT_EQ(boxes.records()[0].beep, Beep::Information);
  // In a plain file dialog Delete offers to remove the selected file and Backspace goes to the
  // parent folder, so both effects are checked below.
  for (Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace}) {
    QTest::keyClick(d.ListView(), key);
    Wait();
  }
  EXPECT_TRUE(QFile::exists(start + QStringLiteral("/one.txt")));
  EXPECT_EQ(QDir(d.directory()).canonicalPath(), start);  // Backspace did not go up
  EXPECT_EQ(boxes.texts().size(), 1u);                    // no confirmation asked
  d.reject();
}

TEST_F(DialogFixture, UpOnlyBelowTheStartFolderAndOtherButtonsStayOff) {
  OpenFileDialog d;
  d.OnShow = [](FileDialog& me) { me.DirUpBtn = me.DirPrevBtn = me.DirCreateBtn = me.DirChangeBox = false; };
  Open(d);
  Wait();
  EXPECT_FALSE(d.UpButton()->isEnabled());
  EXPECT_TRUE(d.SideBar()->isHidden());
  // Two steps down give the dialog a history to go back through. Otherwise the Back button would
  // be off for want of history, and the check would say nothing about the switch.
  d.setDirectory(start + QStringLiteral("/a"));
  d.setDirectory(start + QStringLiteral("/a/b"));
  Wait();
  EXPECT_TRUE(d.UpButton()->isEnabled());
  EXPECT_FALSE(d.BackButton()->isEnabled());
  EXPECT_FALSE(d.NewFolderButton()->isEnabled());
  EXPECT_FALSE(d.LookInBox()->isEnabled());
  // From a/b the first click leads to a, still below the start folder, so Up stays on. The second
  // reaches the start folder and must turn it off.
  QTest::mouseClick(d.UpButton(), Qt::LeftButton);
  Wait();
  EXPECT_TRUE(d.UpButton()->isEnabled());
  QTest::mouseClick(d.UpButton(), Qt::LeftButton);
  Wait();
  EXPECT_EQ(QDir(d.directory()).canonicalPath(), start);
  EXPECT_FALSE(d.UpButton()->isEnabled());
  EXPECT_FALSE(d.BackButton()->isEnabled());
  // A folder outside, reached another way, takes the dialog back inside.
  d.setDirectory(dir.path());
  Wait();
  EXPECT_EQ(QDir(d.directory()).canonicalPath(), start);
  d.reject();
}

TEST_F(DialogFixture, WithEverySwitchOnTheDialogIsTheToolkits) {
  // Counterpart to the confined dialogs: no switch is touched, so the defaults apply and a file
  // beside the start folder is accepted.
  OpenFileDialog d;
  Open(d);
  Wait();
  EXPECT_TRUE(d.UpButton()->isEnabled());
  EXPECT_TRUE(d.LookInBox()->isEnabled());
  EXPECT_FALSE(d.SideBar()->isHidden());
  d.FileNameBox()->setText(QStringLiteral("../talk.txt"));
  d.accept();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  // Both sides are made canonical because the typed name went in with a ".." that may still be
  // part of FileName.
  EXPECT_EQ(QFileInfo(QString::fromStdString(d.FileName)).canonicalFilePath(),
            QDir(dir.path()).canonicalPath() + QStringLiteral("/talk.txt"));
}

TEST_F(DialogFixture, PathsOutsideTheStartFolderAreRefused) {
  const QString outside = QDir(dir.path()).canonicalPath() + QStringLiteral("/talk.txt");
  // The same outside file is given once relative to the start folder and once as an absolute path,
  // so a check for ".." alone would not pass.
  for (const QString& typed : {QStringLiteral("../talk.txt"), outside}) {
    OpenFileDialog d;
    // Turning off the Up button also confines typed paths: with the defaults the same
    // "../talk.txt" is accepted.
    d.DirUpBtn = false;
    Open(d);
    // Created anew in each pass, so a notice from the first path cannot satisfy the check for the
    // second.
    MessageTestHook boxes;
    d.FileNameBox()->setText(typed);
    d.accept();
    EXPECT_TRUE(d.isVisible()) << typed.toStdString();
    EXPECT_TRUE(boxes.saw(kOutsideFolderNotice)) << typed.toStdString();
    // A refusal must leave the dialog usable: the same instance then takes a name inside the start
    // folder and closes.
    d.FileNameBox()->setText(QStringLiteral("one.txt"));
    d.accept();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.FileName, (start + QStringLiteral("/one.txt")).toStdString());
  }
}

TEST_F(DialogFixture, SeveralFilesChosenWhereAllowed) {
  test::WriteBytes((start + QStringLiteral("/three.txt")).toStdString(), "3");
  OpenFileDialog d;
  d.AllowMultiSelect = true;
  Open(d);
  // Several names in one box are written in double quotes with a space between, the form
  // QFileDialog itself reads.
  d.FileNameBox()->setText(QStringLiteral("\"one.txt\" \"three.txt\""));
  d.accept();
  EXPECT_FALSE(d.isVisible());
  // The order of the chosen files is not part of the check, so a copy is sorted. FileName is
  // compared below with the unsorted list, whose first entry it must equal.
  std::vector<std::string> files = d.Files;
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{(start + QStringLiteral("/one.txt")).toStdString(),
                                             (start + QStringLiteral("/three.txt")).toStdString()}));
  EXPECT_EQ(d.FileName, d.Files.front());

  // Scripted: a dialog that takes one file gets the first of several.
  FileDialogTestHook hook;
  // Each Execute uses up one scripted answer, so the same pair is queued twice: once for the
  // dialog that allows several files and once for the one that does not.
  hook.answerFiles({"/x/a.txt", "/x/b.txt"});
  hook.answerFiles({"/x/a.txt", "/x/b.txt"});
  OpenFileDialog many;
  many.AllowMultiSelect = true;
  EXPECT_TRUE(many.Execute());
  EXPECT_EQ(many.Files, (std::vector<std::string>{"/x/a.txt", "/x/b.txt"}));
  OpenFileDialog one;
  EXPECT_TRUE(one.Execute());
  EXPECT_EQ(one.Files, std::vector<std::string>{"/x/a.txt"});
  EXPECT_EQ(one.FileName, "/x/a.txt");
}

TEST_F(DialogFixture, SaveKeepsATypedNameAcrossFoldersOpenEmptiesIt) {
  SaveFileDialog save;
  Open(save);
  // Both halves take the same steps: type a name, change folder, read the box. Only the class
  // differs, so a different outcome comes from the kind of dialog.
  QTest::keyClicks(save.FileNameBox(), QStringLiteral("mine.txt"));
  save.setDirectory(start + QStringLiteral("/a"));
  Wait();
  EXPECT_EQ(save.GetFileNameText(), "mine.txt");
  save.reject();

  OpenFileDialog open;
  Open(open);
  QTest::keyClicks(open.FileNameBox(), QStringLiteral("mine.txt"));
  open.setDirectory(start + QStringLiteral("/a"));
  Wait();
  EXPECT_TRUE(open.FileNameText().isEmpty());
  open.reject();
}

TEST_F(DialogFixture, KeepSizeStandsCentredAcrossAndAThirdDown) {
  OpenFileDialog d;
  // The size is set before Open to show that preparing and showing the dialog does not replace it.
  d.resize(600, 420);
  Open(d);
  const QRect area = QGuiApplication::primaryScreen()->geometry();
  const QRect frame = d.frameGeometry();
  // The bracket is the size of the window frame, whatever the platform adds, so this amounts to
  // the inner size still being 600 by 420.
  EXPECT_EQ(frame.size(), QSize(600, 420) + (frame.size() - d.size()));
  EXPECT_EQ(frame.left(), area.left() + (area.width() - frame.width()) / 2);
  // A third of the spare height goes above the dialog. On a screen 800 high with a frame of 420
  // the top would be at (800 - 420) / 3 = 126.
  EXPECT_EQ(frame.top(), area.top() + (area.height() - frame.height()) / 3);
  d.reject();
}

TEST_F(DialogFixture, PicturePreviewShowsTheSelectedPicture) {
  // At 400 pixels across, the picture has to be shrunk wherever the preview label is narrower than
  // that; the check on the width relies on this.
  QImage red(400, 100, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(start + QStringLiteral("/red.bmp")));
  OpenPictureDialog d;
  Open(d);
  ASSERT_TRUE(Select(d, QStringLiteral("red.bmp")));
  Wait();
  ASSERT_FALSE(d.Preview()->pixmap().isNull());
  EXPECT_LE(d.Preview()->pixmap().width(), d.Preview()->width());
  d.reject();
}

TEST(FileDialogTestHook, ScriptsTheResultOfEveryDialog) {
  // One queue serves all the dialog classes and is used in order of execution: the first answer
  // goes to the save dialog, the cancel to the sound dialog and the second answer to the folder
  // browser.
  FileDialogTestHook hook;
  hook.answer("/x/a.txt");
  hook.cancel();
  hook.answer("/x/folder");
  SaveFileDialog save;
  save.Title = "保存";
  EXPECT_TRUE(save.Execute());
  EXPECT_EQ(save.FileName, "/x/a.txt");
  OpenSoundDialog sound;
  EXPECT_FALSE(sound.Execute());
  TplBrowseFolderEx browse;
  EXPECT_TRUE(browse.Execute());
  EXPECT_EQ(browse.Folder, "/x/folder");
  OpenFileDialog open;
  EXPECT_FALSE(open.Execute());  // nothing scripted: cancelled
  // Four records for three scripted results: a dialog that finds the queue empty is cancelled but
  // still recorded.
  ASSERT_EQ(hook.records().size(), 4u);
  EXPECT_EQ(hook.records()[0].className, "TMySaveDialog");
  EXPECT_EQ(hook.records()[0].title, "保存");
  EXPECT_EQ(hook.records()[1].className, "TOpenSoundDialog");
  EXPECT_EQ(hook.records()[2].className, "TplBrowseFolderEx");
}

// --- The sound dialog.

TEST(SoundOpenDialog, FilterEntryExtensionsAndNameRule) {
  // Texts and patterns alternate between the bars, and entries count from 1. Entry 2 has two
  // patterns and yields the first, ".mp3". Entry 4 is a bare star without a dot and yields
  // nothing, as do entry 5, past the end, and entry 0.
  const std::string filter =
      "音声ファイル (*.wav)|*.wav|MP3 (*.mp3;*.MP3)|*.mp3;*.MP3|全種類 (*.*)|*.*|なし|*";
  const char* expected[] = {".wav", ".mp3", ".*", "", ""};
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(FilterEntryExtension(filter, n), expected[n - 1]) << n;
  EXPECT_EQ(FilterEntryExtension(filter, 0), "");
  // A name that ends in the letters wav without a dot gets the dot put in and the extension in
  // lower case, so "soundWAV" becomes "sound.wav". A name with a proper extension comes back as it
  // was.
  EXPECT_EQ(OpenSoundDialog::NormalizeSoundName("/m/soundwav"), "/m/sound.wav");
  EXPECT_EQ(OpenSoundDialog::NormalizeSoundName("/m/soundWAV"), "/m/sound.wav");
  EXPECT_EQ(OpenSoundDialog::NormalizeSoundName("/m/a.mp3"), "/m/a.mp3");
}

struct SoundDialogFixture : DialogFixture {
  // Declared before the dialog, so it is in place when the dialog is constructed and outlives it:
  // members are destroyed in reverse order.
  MediaPlayerTestHook players;
  OpenSoundDialog d;
  void SetUp() override {
    // Has to come first, because it creates the start folder that the wave file is written into
    // and the dialog opens on.
    DialogFixture::SetUp();
    test::WriteBytes((start + QStringLiteral("/sound.wav")).toStdString(), MakeWave(75000));
    d.Filter = "音声ファイル (*.wav)|*.wav|全種類 (*.*)|*.*";
    Open(d);
  }
  // Reports a selection directly instead of clicking in the list, so a name that no list row has,
  // such as "*.wav", can be tried as well.
  void Load(const QString& name) {
    d.FileName = (start + QStringLiteral("/") + name).toStdString();
    d.SelectionChanged();
  }
  // Moves the players' test clock instead of waiting, so a minute of sound passes at once. The
  // events are then processed so that whatever became due can run.
  void Advance(int ms) {
    players.clock().Advance(ms);
    QCoreApplication::processEvents();
  }
};

TEST_F(SoundDialogFixture, LoadsAFileWithoutExtensionAndNothingForAWildcard) {
  ASSERT_NE(d.Panel(), nullptr);
  EXPECT_EQ(d.PlayButton()->geometry(), QRect(76, 11, 42, 23));
  // The wildcard is tried while nothing is loaded yet, so an empty result cannot be confused with
  // an earlier file being kept.
  Load(QStringLiteral("*.wav"));
  EXPECT_TRUE(d.LoadedFile().empty());
  Load(QStringLiteral("soundwav"));
  EXPECT_EQ(d.LoadedFile(), (start + QStringLiteral("/sound.wav")).toStdString());
  // The length comes from the 75000 ms wave written in SetUp: 75 seconds, shown as 01:15.
  EXPECT_EQ(d.TimeLabel()->text(), QStringLiteral("00:00/01:15"));
  EXPECT_EQ(d.PlayButton()->text(), QStringLiteral("PLAY"));
}

TEST_F(SoundDialogFixture, PlaysStopsAndRepeats) {
  Load(QStringLiteral("sound.wav"));
  QTest::mouseClick(d.PlayButton(), Qt::LeftButton);
  EXPECT_EQ(d.PlayButton()->text(), QStringLiteral("STOP"));
  EXPECT_EQ(d.Player()->Mode(), MediaMode::Playing);
  Advance(61000);
  // The two ticks are called by hand, so the label does not depend on real timers firing. At 61000
  // ms it must read 01:01.
  d.PositionTick();
  d.TimeTick();
  EXPECT_EQ(d.TimeLabel()->text(), QStringLiteral("01:01/01:15"));
  QTest::mouseClick(d.PlayButton(), Qt::LeftButton);
  EXPECT_EQ(d.Player()->Mode(), MediaMode::Stopped);
  EXPECT_EQ(d.PlayButton()->text(), QStringLiteral("PLAY"));

  // From the start with repeat: at the end it starts again.
  Load(QStringLiteral("sound.wav"));
  d.RepeatBox()->setChecked(true);
  EXPECT_TRUE(d.RepeatOK);
  QTest::mouseClick(d.PlayButton(), Qt::LeftButton);
  // Exactly the length of the sound, so the player reaches the end. With repeat on it must be
  // playing again from 0; the same step with the box cleared must stop it and bring back the PLAY
  // caption.
  Advance(75000);
  EXPECT_EQ(d.Player()->Mode(), MediaMode::Playing);
  EXPECT_EQ(d.Player()->Position(), 0);
  d.RepeatBox()->setChecked(false);
  Advance(75000);
  EXPECT_EQ(d.Player()->Mode(), MediaMode::Stopped);
  EXPECT_EQ(d.PlayButton()->text(), QStringLiteral("PLAY"));
}

TEST_F(SoundDialogFixture, ReleasingTheBarSeeksByTheFormulaAndPlays) {
  Load(QStringLiteral("sound.wav"));
  d.BarReleasedAt(d.PositionBar()->width() / 2);
  EXPECT_EQ(d.Player()->Mode(), MediaMode::Playing);
  // Half of 75000 ms is 37500. The margin of 3000 allows for a formula that does not map the
  // middle of the bar to the exact middle of the sound.
  EXPECT_NEAR(static_cast<double>(d.Player()->Position()), 37500.0, 3000.0);
  d.reject();
  EXPECT_EQ(d.Panel(), nullptr);  // the strip goes with the dialog
}

// --- The folder browser.

TEST_F(DialogFixture, BrowserStaysBelowItsRootAndOpensOnTheInitialFolder) {
  TplBrowseFolderEx browse;
  browse.RootPath = start.toStdString();
  browse.InitialFolder = (start + QStringLiteral("/a")).toStdString();
  // Begin returns with the browser open, so the test can select folders; Confirm or Cancel then
  // ends it. Folder receives the choice only through Confirm.
  browse.Begin();
  EXPECT_EQ(browse.SelectedFolder(), browse.InitialFolder);
  // A refused folder returns false and leaves the selection where it was, which the check after
  // the second refusal confirms.
  EXPECT_FALSE(browse.SelectFolder(dir.path().toStdString()));
  EXPECT_FALSE(browse.SelectFolder("/"));
  EXPECT_EQ(browse.SelectedFolder(), browse.InitialFolder);
  EXPECT_TRUE(browse.SelectFolder((start + QStringLiteral("/a/b")).toStdString()));
  EXPECT_TRUE(browse.Confirm());
  EXPECT_EQ(browse.Folder, (start + QStringLiteral("/a/b")).toStdString());

  TplBrowseFolderEx oneChar;
  oneChar.RootPath = start.toStdString();
  // A folder "a" does exist below the root, yet an initial folder of a single character selects
  // nothing.
  oneChar.InitialFolder = "a";
  oneChar.Begin();
  EXPECT_EQ(oneChar.SelectedFolder(), "");
  oneChar.Cancel();
  EXPECT_EQ(oneChar.Folder, "");
}

// The folders beside the root (the program's other folders) are never
// listed, also once the file system model has read them, and the keys do not
// lead above the root.
TEST_F(DialogFixture, BrowserTreeCannotBeLeftAboveItsRoot) {
  const QString program = QDir(dir.path()).canonicalPath();
  for (const char* name : {"/設定", "/テスト成績", "/休み時間"})
    QDir().mkpath(program + QString::fromUtf8(name));
  TplBrowseFolderEx browse;
  browse.RootPath = start.toStdString();
  QDialog* d = browse.Begin();
  auto* fs = d->findChild<QFileSystemModel*>();
  auto* tree = d->findChild<QTreeView*>(QStringLiteral("folderTree"));
  ASSERT_NE(tree, nullptr);
  // Makes the model read the folder above the root. Without this the neighbouring folders might be
  // missing just because they were not loaded, and the test would prove nothing. Four rows are
  // expected: the three made above and "start".
  fs->fetchMore(fs->index(program));
  ASSERT_TRUE(QTest::qWaitFor([&] { return fs->rowCount(fs->index(program)) >= 4; }));
  // Counts only rows the tree really shows, since the neighbours may be in the model and merely
  // hidden in the view.
  auto shown = [&](const QModelIndex& parent) {
    QStringList names;
    for (int r = 0; r < tree->model()->rowCount(parent); ++r)
      if (!tree->isRowHidden(r, parent)) names << tree->model()->index(r, 0, parent).data().toString();
    return names;
  };
  EXPECT_EQ(shown(tree->rootIndex()), QStringList{QStringLiteral("start")});
  EXPECT_FALSE(browse.SelectFolder((program + QStringLiteral("/設定")).toStdString()));
  // The root itself can be selected. Starting from this topmost row, each of the keys below would
  // move out of the root if anything above it could be reached.
  ASSERT_TRUE(browse.SelectFolder(start.toStdString()));
  tree->setFocus();
  for (Qt::Key key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Home, Qt::Key_PageUp}) QTest::keyClick(tree, key);
  EXPECT_EQ(browse.SelectedFolder(), start.toStdString());
  EXPECT_TRUE(browse.Confirm());
  EXPECT_EQ(browse.Folder, start.toStdString());
}

TEST_F(DialogFixture, BrowserOpensCentredThenWhereItWasConfirmed) {
  TplBrowseFolderEx browse;
  browse.RootPath = start.toStdString();
  QDialog* first = browse.Begin();
  const QRect area = QGuiApplication::primaryScreen()->geometry();
  const QRect frame = first->frameGeometry();
  EXPECT_EQ(frame.left(), area.left() + (area.width() - frame.width()) / 2);
  // Centred downwards as well, unlike the file dialogs, which leave only a third of the spare
  // height above.
  EXPECT_EQ(frame.top(), area.top() + (area.height() - frame.height()) / 2);
  first->move(40, 50);
  ASSERT_TRUE(browse.SelectFolder((start + QStringLiteral("/a")).toStdString()));
  ASSERT_TRUE(browse.Confirm());
  // Confirming stores the window's position in the browser object, and the next Begin on the same
  // object opens there instead of centring.
  EXPECT_EQ(browse.LastLeft, 40);
  EXPECT_EQ(browse.LastTop, 50);
  QDialog* second = browse.Begin();
  EXPECT_EQ(second->frameGeometry().topLeft(), QPoint(40, 50));
  second->move(300, 300);
  browse.Cancel();  // a cancel remembers nothing
  EXPECT_EQ(browse.LastLeft, 40);
}

TEST(TplBrowseOps, FlagsOfTheMembers) {
  TplBrowseOps ops{TplBrowseOp::bifReturnOnlyFSDirs, TplBrowseOp::bifNewDialogStyle,
                   TplBrowseOp::bifShareable};
  EXPECT_EQ(ops.Flags(), 0x1u | 0x40u | 0x8000u);
  EXPECT_EQ(TplBrowseFolderEx().Options, TplBrowseOps{TplBrowseOp::bifReturnOnlyFSDirs});
  // Not a single bit: 0x50 is 0x40 and 0x10 together, as in the Windows shell constant of that
  // name.
  EXPECT_EQ(BrowseFlagValue(TplBrowseOp::bifUseNewUI), 0x50u);
  EXPECT_EQ(BrowseFlagValue(TplBrowseOp::bifStatusText), 0x4u);
}

}  // namespace
}  // namespace pm

namespace pm {
namespace {

// The dialog's own words are Japanese: the folder label as the system's file
// dialogs name it, everything else (buttons, labels, list headings, tool tips)
// from the toolkit's translation.
TEST(FileDialogWords, OpenAndSaveSpeakJapanese) {
  OpenFileDialog open;
  EXPECT_EQ(open.labelText(QFileDialog::LookIn), QStringLiteral("ファイルの場所(I):"));
  EXPECT_EQ(open.labelText(QFileDialog::FileName), QStringLiteral("ファイル名(&N):"));
  EXPECT_EQ(open.labelText(QFileDialog::FileType), QStringLiteral("ファイルの種類:"));
  EXPECT_EQ(open.labelText(QFileDialog::Accept), QStringLiteral("開く(&O)"));
  EXPECT_EQ(open.labelText(QFileDialog::Reject), QStringLiteral("キャンセル"));
  SaveFileDialog save;
  EXPECT_EQ(save.labelText(QFileDialog::LookIn), QStringLiteral("保存する場所(I):"));
  EXPECT_EQ(save.labelText(QFileDialog::Accept), QStringLiteral("保存(&S)"));

  // A word counts as untranslated when a Latin letter is left after its shortcut mark is removed.
  // The mark is one character in brackets with an optional ampersand, so "開く(&O)" becomes "開く" and
  // passes.
  const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
  const QRegularExpression accelerator(QStringLiteral("\\(&?.\\)"));
  QStringList english;
  auto check = [&](QString text) {
    // Kept because remove() changes the text in place, and a failure should show the full original
    // wording.
    const QString seen = text;
    if (text.remove(accelerator).contains(latin)) english << seen;
  };
  // Goes through the child widgets the toolkit made itself, and collects the offending words in a
  // list so that one failure names them all.
  for (QWidget* w : open.findChildren<QWidget*>()) {
    if (auto* label = qobject_cast<QLabel*>(w)) check(label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      check(button->text());
      check(button->toolTip());
    }
  }
  auto* model = open.findChild<QFileSystemModel*>();
  ASSERT_NE(model, nullptr);
  for (int c = 0; c < model->columnCount(); ++c) check(model->headerData(c, Qt::Horizontal).toString());
  EXPECT_EQ(english, QStringList());
}

}  // namespace
}  // namespace pm
