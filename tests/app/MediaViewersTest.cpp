// The picture viewer and the sound player on a real main window, driven
// with the main window's keys: <Ctrl> in the answer box opens, closes and
// (with <Alt>) focuses the viewer of the media cycle's position, <Alt>
// focuses the picture viewer before the sound player, <Esc> closes both and
// gives paused background music back. Also the furigana file of the marks
// shown in the editor's own text viewer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "app/EditorAssistLink.h"
#include "app/EditorLink.h"
#include "app/MediaViewersLink.h"
#include "app/QuestionDisplay.h"
#include "app/QuestionMedia.h"
#include "app/RunWindowSupport.h"
#include "editor/EditorWindow.h"
#include "editor/textview/MaterialFileCommands.h"
#include "editor/textview/TextViewerWindow.h"
#include "editor/viewers/PictureViewerWindow.h"
#include "editor/viewers/SoundPlayerWindow.h"
#include "foundation/sound/MediaPlayer.h"
#include "foundation/testtext/TestTextEdit.h"
#include "support/TestSupport.h"
#include "testrun/worksheet/print/PrintPreviewWindow.h"

namespace pm {
namespace {

using runtest::RunWindow;

// A main window in check mode on a question with a picture and a sound
// for the sound player, with the two main-mode viewers of the program's
// start. The players run on a test clock.
struct ViewersOnMainWindow {
  MediaPlayerTestHook players;
  RunWindow w;
  std::unique_ptr<QWidget> pictureWindow, soundWindow;

  ViewersOnMainWindow() {
    QDir root(w.dir.path());
    root.mkpath(QStringLiteral("テスト素材/画像"));
    root.mkpath(QStringLiteral("テスト素材/音声"));
    QImage cat(320, 200, QImage::Format_RGB32);
    cat.fill(QColor(0xe0, 0x90, 0x30));
    EXPECT_TRUE(cat.save(root.filePath(QStringLiteral("テスト素材/画像/cat.bmp")), "BMP"));
    test::WriteBytes(Material("音声/cat.wav"), test::MakeWave(5000));
    test::WriteBytes(w.testPath, Utf8ToCp932(std::string(runtest::kKey) +
                                             ",0,0,0,0,0,0,1,0,0,0:2,2,0000\r\n"
                                             "{PIC,cat.bmp}ねこは[にゃあ]となく。{SND,cat.wav,0,1}\r\n"
                                             "2+3=[5]\r\n"));
    TestLoadSettings load;
    EXPECT_TRUE(LoadTest(w.form->Test(), load));
    pictureWindow.reset(CreateRefPicWindow(*w.form));
    soundWindow.reset(CreateRefSoundWindow(*w.form));
    w.Screen().checkModeButton->click();
  }

  std::string Material(const std::string& relative) const { return w.Path() + "/テスト素材/" + relative; }
  PictureViewerWindow& Picture() { return *static_cast<PictureViewerWindow*>(pictureWindow.get()); }
  SoundPlayerWindow& Sound() { return *static_cast<SoundPlayerWindow*>(soundWindow.get()); }
  // A key typed into the answer box, which has the focus as a pupil's would.
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    w.form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w.form.get()));
    w.Box()->setFocus();
    QTest::keyClick(w.Box(), key, modifiers);
  }
  // <Alt> alone, as the answer box's key handler receives it (the test
  // platform's key simulation turns a lone Alt into a modifier press).
  void Alt() {
    w.form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w.form.get()));
    w.Box()->setFocus();
    w.Screen().MemoAnsKeyDown(Qt::Key_Alt, Qt::AltModifier);
  }
  bool Active(QWidget* window) { return QTest::qWaitForWindowActive(window); }
};

TEST(MediaViewers, CtrlOpensTheSoundThenThePictureCtrlAltFocusesAndCtrlCloses) {
  ViewersOnMainWindow v;
  ASSERT_TRUE(v.w.form->Mode().checkMode);
  ASSERT_EQ(v.w.Screen().Display().PictureNames[0], "cat.bmp");
  // A new question starts the cycle at the sound.
  v.Press(Qt::Key_Control);
  ASSERT_TRUE(v.Sound().isVisible());
  EXPECT_FALSE(v.Picture().isVisible());
  EXPECT_TRUE(v.w.form->Mode().soundViewerVisible);
  EXPECT_TRUE(v.Sound().mediaPlayer->IsOpen());
  EXPECT_TRUE(v.Sound().MainModeCall);
  v.Press(Qt::Key_Control, Qt::AltModifier);
  EXPECT_TRUE(v.Active(&v.Sound()));
  // Taking the keys does not start the sound.
  QCoreApplication::processEvents();
  EXPECT_EQ(v.Sound().mediaPlayer->Mode(), MediaMode::Stopped);
  v.Press(Qt::Key_Control);
  EXPECT_FALSE(v.Sound().isVisible());
  EXPECT_FALSE(v.w.form->Mode().soundViewerVisible);
  EXPECT_FALSE(v.Sound().mediaPlayer->IsOpen());

  // The next <Ctrl> goes on to the picture.
  v.Press(Qt::Key_Control);
  ASSERT_TRUE(v.Picture().isVisible());
  EXPECT_FALSE(v.Sound().isVisible());
  EXPECT_EQ(v.Picture().PictureFile, v.Material("画像/cat.bmp"));
  EXPECT_EQ(v.Picture().PictureBitmap.size(), QSize(320, 200));
  EXPECT_TRUE(v.Picture().MainModeCall);
  EXPECT_TRUE(v.w.form->Mode().pictureViewerVisible);

  // <Ctrl>+<Alt>: the viewer takes the keys; its own <Ctrl>+<Alt> gives
  // them back to the answer box.
  v.Press(Qt::Key_Control, Qt::AltModifier);
  ASSERT_TRUE(v.Active(&v.Picture()));
  EXPECT_TRUE(v.Picture().isVisible());
  QTest::keyClick(&v.Picture(), Qt::Key_Control, Qt::AltModifier);
  ASSERT_TRUE(v.Active(v.w.form.get()));
  EXPECT_EQ(QApplication::focusWidget(), v.w.Box());
  EXPECT_TRUE(v.Picture().isVisible());

  // <Alt> in the answer box focuses the shown viewer too.
  v.Alt();
  EXPECT_TRUE(v.Active(&v.Picture()));

  // <Ctrl> alone closes it.
  v.Press(Qt::Key_Control);
  EXPECT_FALSE(v.Picture().isVisible());
  EXPECT_FALSE(v.w.form->Mode().pictureViewerVisible);
}

TEST(MediaViewers, TheCycleClosesOnlyTheViewerOfItsPositionAndAltPrefersThePicture) {
  ViewersOnMainWindow v;
  v.Press(Qt::Key_Control);  // the sound player
  ASSERT_TRUE(v.Sound().isVisible());
  // A click on the question's picture opens the viewer beside the player.
  v.w.form->Media().OpenMedia(0, "cat.bmp");
  ASSERT_TRUE(v.Picture().isVisible());

  // <Alt> in the answer box: the picture viewer before the sound player.
  v.Alt();
  EXPECT_TRUE(v.Active(&v.Picture()));
  // <Ctrl>+<Alt> at the sound's position focuses the sound player.
  v.Press(Qt::Key_Control, Qt::AltModifier);
  EXPECT_TRUE(v.Active(&v.Sound()));
  // <Ctrl> at the sound's position closes the player alone.
  v.Press(Qt::Key_Control);
  EXPECT_FALSE(v.Sound().isVisible());
  EXPECT_FALSE(v.Sound().mediaPlayer->IsOpen());
  EXPECT_TRUE(v.Picture().isVisible());
  // With only the picture viewer left, <Alt> still finds it.
  v.Alt();
  EXPECT_TRUE(v.Active(&v.Picture()));
}

TEST(MediaViewers, EscClosesBothViewersAndThePausedMusicPlaysAgain) {
  ViewersOnMainWindow v;
  // Background music plays in the main window.
  const std::string bgm = v.w.Path() + "/bgm.wav";
  test::WriteBytes(bgm, test::MakeWave(60000));
  MediaPlayer& music = *v.w.form->Media().mpBGM;
  music.FileName = bgm;
  ASSERT_TRUE(music.Open());
  music.Play();
  ASSERT_EQ(music.Mode(), MediaMode::Playing);

  v.Press(Qt::Key_Control);
  ASSERT_TRUE(v.Sound().isVisible());
  v.w.form->Media().OpenMedia(0, "cat.bmp");
  ASSERT_TRUE(v.Picture().isVisible());
  // The player's sound plays; the music waits.
  QTest::keyClick(&v.Sound(), Qt::Key_Space);
  ASSERT_EQ(v.Sound().mediaPlayer->Mode(), MediaMode::Playing);
  EXPECT_EQ(music.Mode(), MediaMode::Paused);

  v.Press(Qt::Key_Escape);
  EXPECT_FALSE(v.Picture().isVisible());
  EXPECT_FALSE(v.Sound().isVisible());
  EXPECT_FALSE(v.w.form->Mode().pictureViewerVisible);
  EXPECT_FALSE(v.w.form->Mode().soundViewerVisible);
  EXPECT_FALSE(v.Sound().mediaPlayer->IsOpen());
  EXPECT_EQ(music.Mode(), MediaMode::Playing);
  // Nothing shown: <Esc> does no harm.
  v.Press(Qt::Key_Escape);
  EXPECT_EQ(music.Mode(), MediaMode::Playing);
}

TEST(MediaViewers, ThePreviewsEnlargementStepsThroughThePagesInTheViewer) {
  RunWindow w;
  std::unique_ptr<QWidget> pictureWindow(CreateRefPicWindow(*w.form));
  auto& viewer = *static_cast<PictureViewerWindow*>(pictureWindow.get());
  // Two pages: red, then blue.
  PageImages pages;
  pages.SetPageSize(QSize(400, 560));
  for (int i = 0; i < 2; ++i) {
    QPicture page;
    QPainter painter(&page);
    painter.fillRect(QRect(0, 0, 400, 560), i == 0 ? Qt::red : Qt::blue);
    painter.end();
    pages.Store(i, page);
  }
  std::vector<std::string> items{"テスト1", "テスト2"};
  PrintPreviewWindow preview(pages, items);
  std::vector<QColor> shown;
  bool pageButtons = false, ownedByPreview = false, onTop = true, keptAfterReset = false;
  QStringList captions;
  auto centre = [&] {
    const QImage& p = viewer.PictureBitmap;
    return p.isNull() ? QColor() : p.pixelColor(p.width() / 2, p.height() / 2);
  };
  QTimer::singleShot(0, &preview, [&] {
    preview.bbEnlarge->click();
    shown.push_back(centre());
    captions << viewer.windowTitle();
    pageButtons = viewer.isVisible() && viewer.bbUp->isVisible() && viewer.bbDown->isVisible();
    ownedByPreview = viewer.parentWidget() == &preview;
    onTop = viewer.windowFlags().testFlag(Qt::WindowStaysOnTopHint) || viewer.MainModeCall;
    viewer.bbDown->click();
    shown.push_back(centre());
    captions << viewer.windowTitle();
    viewer.bbDown->click();  // no page after the last
    shown.push_back(centre());
    viewer.bbReset->click();
    keptAfterReset = centre() == QColor(Qt::blue);
    viewer.bbUp->click();
    shown.push_back(centre());
    preview.reject();
  });
  ShowPreviewWithViewer(*w.form, preview);
  EXPECT_TRUE(pageButtons);
  EXPECT_TRUE(ownedByPreview);
  EXPECT_FALSE(onTop);
  EXPECT_TRUE(keptAfterReset);
  const std::vector<QColor> expected{Qt::red, Qt::blue, Qt::blue, Qt::red};
  EXPECT_EQ(shown, expected);
  // The caption names the page, not a temporary file.
  EXPECT_EQ(captions, QStringList({QStringLiteral(" テスト1.png"), QStringLiteral(" テスト2.png")}));
  // Afterwards the viewer is the main window's own again, hidden.
  EXPECT_FALSE(viewer.isVisible());
  EXPECT_EQ(viewer.parentWidget(), nullptr);
  // The question pictures open it again on its own.
  const std::string picture = w.Path() + "/p.bmp";
  ASSERT_TRUE(QImage(60, 40, QImage::Format_RGB32).save(QString::fromStdString(picture), "BMP"));
  w.form->Media().OpenMedia(0, picture);
  EXPECT_TRUE(viewer.isVisible());
  EXPECT_TRUE(viewer.MainModeCall);
  EXPECT_FALSE(viewer.bbUp->isVisible());
}

TEST(MediaViewers, TheFuriganaFileShowsInTheEditorsTextViewer) {
  RunWindow w;
  std::unique_ptr<QWidget> editorWindow(CreateEditorWindow(*w.form));
  EditorWindow* editor = FindEditorWindow();
  ASSERT_NE(editor, nullptr);
  std::unique_ptr<QWidget> textWindow(CreateRefTextWindow(*w.form));
  std::unique_ptr<QWidget> funcAssist(CreateFuncAssistWindow(*w.form));
  std::unique_ptr<QWidget> specialAssist(CreateSpeCalAssistWindow(*w.form));
  ASSERT_TRUE(editor->showFileInViewer);

  const std::string furigana = w.Path() + "/テスト/10 さんすう/よみ.fri";
  test::WriteBytes(furigana, Utf8ToCp932("おおさか,大阪\r\nとうきょう,東京\r\n"));
  editor->FuriganaFile = furigana;
  QString caption, text;
  MaterialFileCommands::ModalHook() = [&](QWidget* window) {
    caption = window->windowTitle();
    if (auto* viewer = qobject_cast<TextViewerWindow*>(window)) text = viewer->textEdit->Text();
    window->close();
  };
  editor->commandSeam(QStringLiteral("pmFuriFileOpen"));
  MaterialFileCommands::ModalHook() = nullptr;
  // The viewer's caption, then the file's date.
  EXPECT_TRUE(caption.startsWith(QStringLiteral("ふりがなファイルの表示 "))) << caption.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("とうきょう,東京")));
  // Not the plain read-only stand-in.
  EXPECT_EQ(editor->findChild<QPlainTextEdit*>(QStringLiteral("TextView")), nullptr);
}

}  // namespace
}  // namespace pm
