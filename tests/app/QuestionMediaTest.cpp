// Question pictures on the view, clicks on the view, and the question sound
// and BGM players of the main window on a test clock.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "MainScreenTestSupport.h"
#include "app/QuestionMedia.h"
#include "foundation/sound/BuiltinMedia.h"
#include "markup/InternalMarkers.h"
#include "support/TestSupport.h"

namespace pm {
namespace {

using screentest::ScreenFixture;
using namespace marker;

using test::MakeWave;

// A program folder with the material folders, a screen on it and the
// question media on a test clock.
struct MediaFixture : ::testing::Test {
  // Members are destroyed in reverse order, so media goes before the screen it was built on, and
  // the player hook and the folder outlast both. Keep this order when adding members.
  QTemporaryDir dir;
  MediaPlayerTestHook players;
  std::unique_ptr<ScreenFixture> f;
  std::unique_ptr<QuestionMedia> media;
  std::vector<WebPageRequest> opened;
  std::vector<PictureViewerRequest> viewed;
  // Counts the calls of waitTenths, which tells how often a sound's end led to a wait before a
  // repeat.
  int waits = 0;

  struct Windows : MediaWindows {
    // Set in SetUp before the media is made; ShowPictureViewer uses it without a null check.
    MediaFixture* owner;
    BgmChooserState chooser;
    void ShowPictureViewer(const PictureViewerRequest& r) override { owner->viewed.push_back(r); }
    BgmChooserState* Chooser() override { return &chooser; }
  };
  std::shared_ptr<Windows> windows = std::make_shared<Windows>();

  void SetUp() override {
    QDir(dir.path()).mkpath(QStringLiteral("テスト素材/画像"));
    QDir(dir.path()).mkpath(QStringLiteral("テスト素材/音声"));
    QDir(dir.path()).mkpath(QStringLiteral("BGM"));
    f = std::make_unique<ScreenFixture>(dir.path().toStdString());
    // Only the path matters, as SetUp writes no such file. The material folder テスト素材 is found
    // beside the test folder テスト, under the same root.
    f->test.testPath = dir.path().toStdString() + "/テスト/a.txt";
    windows->owner = this;
    QuestionMediaHost host;
    host.answerList = [this] { return &f->answers; };
    host.openWebPage = [this](const WebPageRequest& r) { opened.push_back(r); };
    host.bgmFolder = [this] { return dir.filePath("BGM").toStdString(); };
    host.soundExtensions = [] { return std::string("mp3,wav"); };
    // The wait lets the clock run on instead of the real time.
    host.waitTenths = [this](int n) {
      ++waits;
      // One tenth more than asked is let pass: n = 10 moves the clock 1100 ms. This runs inside
      // the handler that asked for the wait, so an outer Advance can move the clock further than
      // its own argument.
      players.clock().Advance((n + 1) * 100);
      QCoreApplication::processEvents();
    };
    host.windows = windows;
    media = std::make_unique<QuestionMedia>(*f->screen, host);
  }

  std::string Material(const std::string& relative) {
    return dir.filePath(QStringLiteral("テスト素材/") + QString::fromStdString(relative)).toStdString();
  }
  // An ASSERT leaves only this helper, not the calling test, so a failed save is reported here and
  // the test still goes on.
  void Picture(const std::string& name, int w, int h, const char* format = "JPG") {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(0x20, 0x80, 0x20));
    ASSERT_TRUE(image.save(QString::fromStdString(Material("画像/" + name)), format));
  }
  // Makes a new run, so values a test puts into the run itself, such as QuestionStates, have to be
  // set after this call.
  void Questions(std::vector<std::string> questions) {
    f->test.questionTable = pm::QuestionTable(questions);
    f->test.noAnswerFlags.assign(f->test.questionTable.size(), 0);
    f->MakeRun();
  }
  bool Show(int index, bool hide) {
    // The run's index is set along with the one handed to the display, so that both speak of the
    // same question.
    f->run.RunIndex = index;
    return f->screen->Display().ShowQuestion(f->answers, index, true, hide);
  }
  // Delivers notifications, as the message loop would.
  void Events() { QCoreApplication::processEvents(); }
  // Moving the clock is not enough: notifications are delivered through the event loop, and
  // without Events the handlers might not have run when the test looks.
  void Advance(int ms) {
    players.clock().Advance(ms);
    Events();
  }
  const QuestionDisplay& D() { return f->screen->Display(); }
  // The green of the test pictures has a grey value of about 80, so a picture counts as dark as
  // well. Searches for text must therefore stay outside the picture's rectangle.
  bool Dark(int x, int y) { return qGray(f->screen->Display().typesetter.QuestionBitmap.pixel(x, y)) < 128; }
};

// --- Pictures on the view.

TEST_F(MediaFixture, WidePictureIsScaledToTheWidthLimit) {
  Picture("wide.jpg", 800, 300);
  Questions({"{PIC,wide.jpg,400}横長の絵は[何]か。"});
  f->mode.practiceMode = true;
  ASSERT_TRUE(Show(0, true));
  // (10, 20)-(390, 162): the limit less the side margin, 380 × 142.5 rounded to the even 142.
  EXPECT_EQ(D().PictureRects[0], QRect(QPoint(10, 20), QSize(380, 142)));
  const QImage& bitmap = D().typesetter.QuestionBitmap;
  EXPECT_NEAR(bitmap.pixelColor(200, 90).green(), 0x80, 4);  // JPEG colours are near
  // Row 161 is the picture's last, 20 + 142 - 1, so this and the check on row 163 hold the lower
  // edge from both sides.
  EXPECT_NEAR(bitmap.pixelColor(200, 161).green(), 0x80, 4);
  EXPECT_GT(bitmap.pixelColor(200, 163).green(), 0xC0);  // the background below
}

TEST_F(MediaFixture, PictureLockFitsATallPictureIntoTheView) {
  Picture("tall.jpg", 100, 1000);
  Questions({"{PIC,tall.jpg}縦長の絵。[あ]"});
  f->mode.practiceMode = true;
  // The expected height is worked out from the widgets' places, less 3 and less the 20 at which a
  // picture starts, so it follows the layout instead of a fixed number.
  const int room = f->screen->progressGauge->y() - f->screen->questionViewPanel->y() - 3 - 20;
  f->screen->cbPicLock->setChecked(false);
  ASSERT_TRUE(Show(0, true));
  // Without the lock the full height is kept, even where it runs past the view.
  EXPECT_EQ(D().PictureRects[0].height(), 1000);
  f->screen->cbPicLock->setChecked(true);
  ASSERT_TRUE(Show(0, true));
  EXPECT_EQ(D().PictureRects[0].height(), room);
  // The width follows the height in proportion: a room of 400 would give 40. nearbyint takes
  // halves to the even number in the default rounding mode, as with 142.5 above.
  EXPECT_EQ(D().PictureRects[0].width(), static_cast<int>(std::nearbyint(100.0 * room / 1000)));
}

TEST_F(MediaFixture, PlacementTwoCentresAndZeroContinuesBelowAtFullWidth) {
  Picture("p.jpg", 200, 100);
  std::string longText;
  for (int i = 0; i < 12; ++i) longText += "長い文章が絵の横から下へ続きます。";
  // The last field of the mark is the placement: 2 centres the picture with the text under it, 0
  // lets the text run beside it. The long text has to be taller than the picture to reach below
  // it.
  Questions({"{PIC,p.jpg,400,2}下の文[A]", "{PIC,p.jpg,400,0}" + longText + "[B]"});
  f->mode.practiceMode = true;
  ASSERT_TRUE(Show(0, true));
  const QRect centred = D().PictureRects[0];
  const int width = D().typesetter.QuestionBitmap.width();
  // The picture is 200 wide, under the limit of 400, so it keeps its size and the free width is
  // halved on both sides.
  EXPECT_EQ(centred.left(), (width - 200) / 2);
  EXPECT_EQ(centred.top(), 20);
  // The text stands below the picture: nothing beside it.
  for (int y = centred.top(); y <= centred.bottom(); ++y)
    for (int x = 0; x < centred.left() - 2; ++x) ASSERT_FALSE(Dark(x, y)) << x << "," << y;

  ASSERT_TRUE(Show(1, true));
  const QRect side = D().PictureRects[0];
  EXPECT_EQ(side.topLeft(), QPoint(10, 20));
  // Text beside the picture is searched from 10 pixels right of it, because the picture itself is
  // dark. Below it, only columns under the picture are searched, which text kept in the side
  // column would never reach.
  bool besideText = false, belowText = false;
  for (int y = side.top(); y < side.bottom(); ++y)
    for (int x = side.right() + 10; x < side.right() + 60; ++x) besideText |= Dark(x, y);
  for (int y = side.bottom() + 10; y < D().typesetter.QuestionBitmap.height(); ++y)
    for (int x = 15; x < side.right() - 20; ++x) belowText |= Dark(x, y);
  EXPECT_TRUE(besideText);
  EXPECT_TRUE(belowText);  // at full width below the picture
}

TEST_F(MediaFixture, ExplanationPictureHasTheGreyFrame) {
  Picture("q.jpg", 60, 40);
  Picture("e.jpg", 60, 40);
  Questions({"{PIC,q.jpg}問い[答]{解説}{RET}{PIC,e.jpg}解説の文"});
  f->mode.checkMode = true;
  ASSERT_TRUE(Show(0, false));
  const QImage& b = D().typesetter.QuestionBitmap;
  // Index 0 is the question's picture and index 1 the explanation's. The second is valid here
  // because check mode shows the explanation.
  const QRect q = D().PictureRects[0], e = D().PictureRects[1];
  ASSERT_TRUE(e.isValid());
  EXPECT_GT(e.top(), q.bottom());
  // One pixel left of the picture at half height lies on the frame. The same spot beside the
  // question's picture must not be grey, so the frame belongs to the explanation alone.
  EXPECT_EQ(b.pixelColor(e.left() - 1, e.center().y()), QColor(Qt::gray));
  EXPECT_NE(b.pixelColor(q.left() - 1, q.center().y()), QColor(Qt::gray));
}

TEST_F(MediaFixture, BadPlacementAndMissingFileShowTheirTexts) {
  Picture("p.jpg", 50, 50);
  // The first file exists but has the placement x, the second has a good mark but no file. Both
  // questions are still shown; only the picture is dropped.
  Questions({"{PIC,p.jpg,400,x}[あ]", "{PIC,nothere.jpg}[い]"});
  f->mode.practiceMode = true;
  ASSERT_TRUE(Show(0, true));
  EXPECT_EQ(D().MediaErrorText, "<Pic Error>");
  EXPECT_TRUE(D().PictureNames[0].empty());
  ASSERT_TRUE(Show(1, true));
  EXPECT_TRUE(D().PictureNames[0].empty());
  // The rectangle must be invalid, so that no picture area is left over for this question.
  EXPECT_FALSE(D().PictureRects[0].isValid());
  bool drawn = false;  // "<No Picture>" at the top left
  for (int y = 20; y < 40; ++y)
    for (int x = 20; x < 80; ++x) drawn |= Dark(x, y);
  EXPECT_TRUE(drawn);
}

// --- Clicks on the view.

TEST_F(MediaFixture, ClickOnAFrameInPracticeModeShowsItsAnswer) {
  Questions({"日本の首都は[東京]です。"});
  f->mode.practiceMode = true;
  ASSERT_TRUE(Show(0, true));
  const AnswerFrame frame = D().typesetter.AnswerFrames.at(0);
  // Starts the state at 0 after the run was made, so the value checked below can only come from
  // the click.
  f->run.QuestionStates.assign(1, 0);
  // Three pixels in from the frame's corner is inside the frame and off its edge. Nothing is
  // scrolled, so the frame's coordinates serve directly as view coordinates.
  QTest::mouseClick(f->screen->questionView, Qt::LeftButton, Qt::KeyboardModifiers(),
                    QPoint(frame.LeftX + 3, frame.LeftTop + 3));
  EXPECT_EQ(f->screen->memoAns->toPlainText(), QStringLiteral("東京"));
  EXPECT_EQ(f->run.QuestionStates[0], 0x0B);
  // A click elsewhere takes the shown answer away again.
  QTest::mouseClick(f->screen->questionView, Qt::LeftButton, Qt::KeyboardModifiers(), QPoint(400, 280));
  EXPECT_TRUE(f->screen->memoAns->toPlainText().isEmpty());
}

TEST_F(MediaFixture, WebLinkedWordOpensTheEncodedAddressOrIsRefused) {
  const std::string word =
      std::string{kRangeOpen, kRangeWebLink} + "日本" + std::string{kRangeClose, kRangeWebLink};
  Questions({word + "の首都は[東京]。"});
  // The mode and the link settings come before Show, because the spans that can be clicked are
  // recorded while the question is laid out.
  f->mode.checkMode = true;
  f->settings.WebLinkedDisplay = true;
  f->settings.WebLinkedWords = "https://example.org/?q=";
  ASSERT_TRUE(Show(0, false));
  const AnswerFrame span = D().typesetter.WebLinkSpans.at(0);
  const QPoint at(span.LeftX + 3, span.LeftTop + 3);
  QTest::mouseClick(f->screen->questionView, Qt::LeftButton, Qt::KeyboardModifiers(), at);
  ASSERT_EQ(opened.size(), 1u);
  // The word is encoded as its UTF-8 bytes, three per character: 日 is E6 97 A5 and 本 is E6 9C AC.
  EXPECT_EQ(opened[0].address, "https://example.org/?q=%E6%97%A5%E6%9C%AC");
  EXPECT_EQ(opened[0].title, "ウェブ連動語句の表示");

  for (const char* prefix : {"", "file:///etc/passwd?", "javascript:alert("}) {
    MessageTestHook boxes;
    // The question is not shown again, so the prefix has to be read at the moment of the click.
    // The count of 1 comes from the first click and must not grow.
    f->settings.WebLinkedWords = prefix;
    QTest::mouseClick(f->screen->questionView, Qt::LeftButton, Qt::KeyboardModifiers(), at);
    EXPECT_EQ(opened.size(), 1u) << prefix;
    EXPECT_TRUE(boxes.saw("ウェブブラウザを起動できません。")) << prefix;
  }
}

TEST_F(MediaFixture, ClickOnThePictureOpensTheViewerAndNothingBeforeTheTestClock) {
  Picture("p.jpg", 100, 80);
  Questions({"{PIC,p.jpg}絵[あ]"});
  f->mode.checkMode = true;
  ASSERT_TRUE(Show(0, false));
  const QRect r = D().PictureRects[0];
  QTest::mouseClick(f->screen->questionView, Qt::LeftButton, Qt::KeyboardModifiers(), r.center());
  ASSERT_EQ(viewed.size(), 1u);
  EXPECT_EQ(viewed[0].PictureFile, Material("画像/p.jpg"));
  // The viewer gets the rectangle and the clicked point in the coordinates of the view.
  EXPECT_EQ(viewed[0].FocusRect, r);
  EXPECT_EQ(viewed[0].FocusPoint, r.center());
  EXPECT_TRUE(viewed[0].MainModeCall);
  // Test mode before its clock runs: the view takes no clicks.
  f->mode.checkMode = false;
  QTest::mouseClick(f->screen->questionView, Qt::LeftButton, Qt::KeyboardModifiers(), r.center());
  EXPECT_EQ(viewed.size(), 1u);
}

TEST_F(MediaFixture, AutomaticProgressPausesOnPressAndRestartsFromItsPicture) {
  Questions({"[あ]"});
  f->mode.practiceMode = true;
  ASSERT_TRUE(Show(0, true));
  f->mode.autoProgressRunning = true;
  // Press and release are sent separately to see the state between them: the pause mark shows
  // while the button is down, and only after the release is the restart mark in its place.
  QTest::mousePress(f->screen->questionView, Qt::LeftButton, Qt::KeyboardModifiers(), QPoint(100, 100));
  EXPECT_FALSE(f->screen->autoProgressPauseMark->isHidden());
  QTest::mouseRelease(f->screen->questionView, Qt::LeftButton, Qt::KeyboardModifiers(), QPoint(100, 100));
  EXPECT_FALSE(f->mode.autoProgressRunning);
  EXPECT_TRUE(f->screen->autoProgressPauseMark->isHidden());
  EXPECT_FALSE(f->screen->autoProgressRestartMark->isHidden());
  QTest::mousePress(f->screen->autoProgressRestartMark, Qt::LeftButton, Qt::KeyboardModifiers(),
                    QPoint(5, 5));
  EXPECT_TRUE(f->mode.autoProgressRunning);
  EXPECT_TRUE(f->screen->autoProgressRestartMark->isHidden());
}

// --- The question sound and the BGM.

struct SoundFixture : MediaFixture {
  void SetUp() override {
    // The base comes first, since it makes the folders these files are written to. The sound lasts
    // 500 ms and the BGM 10000 ms, and the tests move the clock by these lengths.
    MediaFixture::SetUp();
    test::WriteBytes(Material("音声/s.wav"), MakeWave(500));
    test::WriteBytes(dir.filePath("BGM/bgm.wav").toStdString(), MakeWave(10000));
  }
  void ShowWithSound(const std::string& method, bool hide) {
    // The second question has no sound, so a test can move on to it and see whether the first
    // one's sound stops.
    Questions({"{SND,s.wav," + method + "}聞いて[答]", "次の[問題]"});
    ASSERT_TRUE(Show(0, hide));
    // The display hands the sound over when it starts by itself.
    if (D().SoundStarted) media->OpenMedia(3, D().QuestionSoundPath);
  }
  void PlayBgm() {
    media->BgmFile = dir.filePath("BGM/bgm.wav").toStdString();
    media->mpBGM->FileName = media->BgmFile;
    ASSERT_TRUE(media->mpBGM->Open());
    media->mpBGM->Play();
  }
  // Hides the base helper of the same name that saves an image; in this fixture the plain name
  // reads the sound button's picture.
  int Picture() { return f->screen->bbSnd->property("soundPicture").toInt(); }
};

TEST_F(SoundFixture, ReplayElevenRepeatsAfterEachEndUntilTheQuestionChanges) {
  f->mode.practiceMode = true;
  ShowWithSound("11", true);
  MediaPlayer& snd = *media->mpSnd;
  EXPECT_EQ(snd.Mode(), MediaMode::Playing);
  EXPECT_EQ(Picture(), int(SoundButtonPicture::Playing));
  for (int round = 0; round < 3; ++round) {
    // Within this one call the clock runs 500 ms to the end and 1100 ms more in the wait. The
    // sound then starts anew, so its position is 0.
    Advance(500);  // the end; the handler waits 1.1 s and plays again
    EXPECT_EQ(snd.Mode(), MediaMode::Playing) << round;
    EXPECT_EQ(snd.Position(), 0) << round;
  }
  EXPECT_EQ(waits, 3);
  // Another question: the sound stops and stays stopped.
  media->StopQuestionSound();
  ASSERT_TRUE(Show(1, true));
  // Well past the 500 ms of sound and the 1100 ms of waiting, so a repeat still pending would show
  // up as a fourth wait.
  Advance(5000);
  EXPECT_FALSE(snd.IsOpen());
  EXPECT_EQ(waits, 3);
  EXPECT_EQ(Picture(), int(SoundButtonPicture::Idle));
}

TEST_F(SoundFixture, ReplayTenInCheckModeWaitsForTheButtonThenPausesAndGoesOn) {
  f->mode.checkMode = true;
  ShowWithSound("10", false);
  EXPECT_FALSE(media->mpSnd->IsOpen());
  QTest::mouseClick(f->screen->bbSnd, Qt::LeftButton);
  EXPECT_EQ(media->mpSnd->Mode(), MediaMode::Playing);
  Advance(200);
  QTest::mouseClick(f->screen->bbSnd, Qt::LeftButton);
  EXPECT_EQ(media->mpSnd->Mode(), MediaMode::Paused);
  EXPECT_EQ(Picture(), int(SoundButtonPicture::Paused));
  Advance(3000);
  // The clock ran 3000 ms, but a paused sound keeps its place.
  EXPECT_EQ(media->mpSnd->Position(), 200);
  QTest::mouseClick(f->screen->bbSnd, Qt::LeftButton);
  EXPECT_EQ(media->mpSnd->Mode(), MediaMode::Playing);
  // 200 ms were played before the pause, so 300 more reach the end at 500. That gives the single
  // wait counted below.
  Advance(300);  // the rest of the sound, then it repeats
  EXPECT_EQ(media->mpSnd->Mode(), MediaMode::Playing);
  EXPECT_EQ(waits, 1);
}

TEST_F(SoundFixture, BgmPausesWhileTheSoundPlaysAndGoesOnAfterIt) {
  PlayBgm();
  Advance(1000);
  f->mode.practiceMode = true;
  ShowWithSound("1", true);
  EXPECT_EQ(media->mpBGM->Mode(), MediaMode::Paused);
  Advance(500);
  EXPECT_FALSE(media->mpSnd->IsOpen());
  EXPECT_EQ(media->mpBGM->Mode(), MediaMode::Playing);
  // The BGM was paused at 1000 and goes on from there; had it run under the sound it would stand
  // at 1500.
  EXPECT_EQ(media->mpBGM->Position(), 1000);
}

TEST_F(SoundFixture, BgmPlayMethodsAtTheEndOfAFile) {
  test::WriteBytes(dir.filePath("BGM/next.wav").toStdString(), MakeWave(4000));
  struct Case {
    int method;
    bool open;
    std::string file;  // the file playing afterwards
    int runMode;
  };
  const std::string first = dir.filePath("BGM/bgm.wav").toStdString();
  const std::string next = dir.filePath("BGM/next.wav").toStdString();
  // Methods 1 and 4 stop and set the run mode back to 0, method 2 plays the same file again, and 3
  // and 6 move on to the next file. The modes that go on keep their number.
  for (const Case& c : {Case{1, false, "", 0}, Case{4, false, "", 0}, Case{2, true, first, 2},
                        Case{3, true, next, 3}, Case{6, true, next, 6}}) {
    media->BgmOrder = BgmPlayOrder{};
    // Takes bgm.wav out of a fresh order, so the step made at the end of the file has next.wav as
    // its turn. Without the reset above, a round would depend on the one before.
    PlayNextBgm(media->BgmOrder, dir.filePath("BGM").toStdString(), "wav", nullptr);  // bgm.wav first
    PlayBgm();
    media->BgmRunMode = c.method;
    Advance(10000);
    EXPECT_EQ(media->mpBGM->IsOpen(), c.open) << c.method;
    EXPECT_EQ(media->BgmRunMode, c.runMode) << c.method;
    if (c.open) {
      EXPECT_EQ(media->mpBGM->FileName, c.file) << c.method;
      EXPECT_EQ(media->mpBGM->Mode(), MediaMode::Playing) << c.method;
    }
    // The slider's range must follow the new file: 4000 ms instead of the 10000 of the first.
    if (c.file == next) EXPECT_EQ(f->screen->mtbBGMPos->maximum(), 4000);
    // Closed and followed by Events, so that notifications still waiting are delivered before the
    // next round sets its own method.
    media->mpBGM->Close();
    Events();
  }
}

TEST_F(SoundFixture, BgmWithTheChooserShownGoesToItsNextEntry) {
  test::WriteBytes(dir.filePath("BGM/next.wav").toStdString(), MakeWave(3000));
  BgmChooserState& c = windows->chooser;
  c.visible = true;
  c.folder = dir.filePath("BGM").toStdString();
  // The mark stands in front of the entry being played. It has to leave the first entry, and the
  // next file's path is made from the folder and the entry's bare name.
  c.entries = {"★ bgm.wav", "next.wav"};
  c.itemIndex = 0;
  PlayBgm();
  media->BgmRunMode = 3;
  Advance(10000);
  EXPECT_EQ(c.entries[0], "bgm.wav");
  EXPECT_EQ(c.itemIndex, 1);
  EXPECT_EQ(media->mpBGM->FileName, c.folder + "/next.wav");
  // The chooser's bar takes the length of the new file as well, 3000 ms.
  EXPECT_EQ(c.barMax, 3000);
  EXPECT_EQ(media->mpBGM->Mode(), MediaMode::Playing);
}

TEST_F(SoundFixture, BgmStateIsSavedAndRestoredWhenTheChooserAsks) {
  PlayBgm();
  Advance(2500);
  media->SaveBgmState();
  media->mpBGM->Close();
  media->RestoreBgmState();  // the chooser does not ask
  EXPECT_FALSE(media->mpBGM->IsOpen());
  // Saving alone does not bring the music back: the same call did nothing above and acts only once
  // this flag is set, going on at the saved 2500 ms.
  windows->chooser.restoreRemembered = true;
  media->RestoreBgmState();
  EXPECT_EQ(media->mpBGM->Position(), 2500);
  EXPECT_EQ(media->mpBGM->Mode(), MediaMode::Playing);
}

TEST_F(SoundFixture, PersonalBestSoundPausesTheBgmAndCopiesTheBuiltinTune) {
  // This setting is reached through a function and outlives the fixture, so it is cleared at the
  // end; otherwise later tests would point at a folder already removed.
  MediaFolders().temporary = dir.path().toStdString();
  PlayBgm();
  media->PlayBestSound("テスト自己記録.wav");
  EXPECT_EQ(media->BestSoundPath, dir.filePath("TempBest.wav").toStdString());
  // Compares the bytes, not just the name: the file played is a copy of the built-in tune written
  // to the temporary folder.
  EXPECT_EQ(test::ReadBytes(media->BestSoundPath), BuiltinWave("111"));
  EXPECT_EQ(media->mpBGM->Mode(), MediaMode::Paused);
  // Moves the clock exactly to the tune's end, which is what lets the paused BGM go on.
  Advance(static_cast<int>(media->mpBestBM->Length()));
  EXPECT_EQ(media->mpBGM->Mode(), MediaMode::Playing);
  MediaFolders().temporary.clear();
}

TEST_F(SoundFixture, BgmNotFoundMessages) {
  MessageTestHook boxes;
  media->BgmFile.clear();
  // True is returned when no BGM file is set, false when one is named but not found.
  EXPECT_TRUE(media->ShowBgmNotFound(true));
  media->BgmFile = "/music/a.mp3";
  EXPECT_FALSE(media->ShowBgmNotFound(true));
  EXPECT_FALSE(media->ShowBgmNotFound(false));
  // Three calls but two boxes: the last one passes false, which keeps the result and leaves out
  // the message.
  ASSERT_EQ(boxes.texts().size(), 2u);
  EXPECT_EQ(boxes.records()[0].beep, Beep::Information);
  EXPECT_TRUE(boxes.saw("［BGM］を右クリック"));
  // Only the file name is shown, without its folder, and the lines are parted by CR LF.
  EXPECT_EQ(boxes.texts()[1],
            "a.mp3\r\nBGMファイルが見つかりません。\r\n指定したファイル名が正しいかどうか確認して下さい。");
}

TEST(QuestionMediaText, QuoteIfCommaAndStripQuotes) {
  struct Case {
    const char* in;
    const char* quoted;
    const char* stripped;
  };
  // Quotes are added only for a comma, and inner quotes are then doubled; a lone quote without a
  // comma stays as it is. Stripping takes one quote from each end and leaves inner ones, so a lone
  // quote becomes empty.
  for (const Case& c : {Case{"bell.wav", "bell.wav", "bell.wav"}, Case{"a,b.wav", "\"a,b.wav\"", "a,b.wav"},
                        Case{"say \"hi\", ok", "\"say \"\"hi\"\", ok\"", "say \"hi\", ok"},
                        Case{"\"", "\"", ""}, Case{"\"x\"", "\"x\"", "x"}, Case{"", "", ""}}) {
    EXPECT_EQ(QuoteIfComma(c.in), c.quoted) << c.in;
    EXPECT_EQ(StripQuotes(c.in), c.stripped) << c.in;
  }
  EXPECT_EQ(StripPlayMark("★ song.mp3"), "song.mp3");
  // A name without the mark must come back unchanged, so the call can be made on entries that are
  // not playing.
  EXPECT_EQ(StripPlayMark("song.mp3"), "song.mp3");
}

}  // namespace
}  // namespace pm
