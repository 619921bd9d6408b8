#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QToolButton>
#include <functional>

#include "app/MainFormLayout.h"
#include "app/MainScreenTestSupport.h"
#include "app/ScreenPictures.h"
#include "app/ScreenSettings.h"

namespace pm {
namespace {

using screentest::ScreenFixture;

QImage Striped(int width) {
  QImage image(width, 70, QImage::Format_RGB32);
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < 70; ++y) image.setPixel(x, y, qRgb(x / 70 * 10, 0, 0));  // frame f has red 10 f
  return image;
}

TEST(ScreenSettings, CharacterFramesComeInPairsFromThePicture) {
  const QImage fallback = BuiltinPicture("MAIN_CHARA");
  ASSERT_EQ(fallback.size(), QSize(140, 70));
  // Two poses (four frames): six entries 0,1,0,1,0,1 left in order by the draw.
  const auto frames = MakeCharacterFrames(Striped(280), fallback, [](int n) { return n - 1; });
  ASSERT_EQ(frames.size(), 12u);
  for (const QImage& frame : frames) EXPECT_EQ(frame.size(), QSize(70, 70));
  for (std::size_t i = 0; i < frames.size(); i += 2) {
    const int pose = qRed(frames[i].pixel(5, 5)) / 10;
    EXPECT_EQ(pose % 2, 0) << i;                                // the first frame of a pair is even
    EXPECT_EQ(qRed(frames[i + 1].pixel(5, 5)) / 10, pose + 1);  // and its partner follows
  }
}

TEST(ScreenSettings, UnusableCharacterPictureFallsBackToTheBuiltIn) {
  const QImage fallback = BuiltinPicture("MAIN_CHARA");
  const auto expected = MakeCharacterFrames(fallback, fallback, [](int) { return 0; });
  for (const QImage& picture : {QImage(), Striped(100), Striped(139)}) {
    const auto frames = MakeCharacterFrames(picture, fallback, [](int) { return 0; });
    ASSERT_EQ(frames.size(), 12u) << picture.width();
    EXPECT_EQ(frames[0], expected[0]) << picture.width();
    EXPECT_EQ(frames[1], expected[1]) << picture.width();
  }
}

TEST(ScreenSettings, ResultBanners) {
  const QString folder = QStringLiteral("/nonexistent/");
  // A colour draws the text in it.
  const QImage red =
      MakeResultBanner("おわり", "FF0000", folder.toStdString(), "MAIN_FINISH", "Finish", "Sans");
  bool hasRed = false;
  for (int y = 0; y < red.height() && !hasRed; ++y)
    for (int x = 0; x < red.width() && !hasRed; ++x) hasRed = red.pixel(x, y) == qRgb(255, 0, 0);
  EXPECT_TRUE(hasRed);
  // No colour: a picture file, here missing, so the built-in banner.
  const QImage builtIn =
      MakeResultBanner("ない.bmp", "", folder.toStdString(), "MAIN_SINKIROKU", "新記録達成", "Sans");
  EXPECT_EQ(builtIn, BuiltinPicture("MAIN_SINKIROKU"));
  // An empty string with a colour draws the default text, sized to it.
  const QImage text =
      MakeResultBanner("", "00FF00", folder.toStdString(), "MAIN_SINKIROKU", "新記録達成", "Sans");
  EXPECT_NE(text.size(), QSize(630, 110));
  EXPECT_GT(text.width(), text.height());
}

TEST(ScreenSettings, PlainBackgroundIsOneOfTwoColours) {
  EXPECT_EQ(MakePlainBackground([](int) { return 0; }).pixel(0, 0), qRgb(0xEE, 0xFF, 0xEE));
  EXPECT_EQ(MakePlainBackground([](int) { return 1; }).pixel(5, 5), qRgb(0xFF, 0xFF, 0x90));
  EXPECT_EQ(MakePlainBackground([](int) { return 1; }).size(), QSize(850, 290));
}

// A program folder whose own title (12×8, green) and background (40×30,
// cyan) pictures replace the built-in ones.
bool WriteOverridePictures(const QTemporaryDir& dir) {
  if (!QDir(dir.path()).mkpath(QStringLiteral("画像と音声"))) return false;
  QImage title(12, 8, QImage::Format_RGB32);
  title.fill(Qt::green);
  QImage background(40, 30, QImage::Format_RGB32);
  background.fill(Qt::cyan);
  return title.save(dir.path() + QStringLiteral("/画像と音声/ぺるもら_タイトル.bmp"), "BMP") &&
         background.save(dir.path() + QStringLiteral("/画像と音声/ぺるもら_背景.bmp"), "BMP");
}

TEST(ScreenSettings, OverrideFilesReplaceTheBuiltInPictures) {
  QTemporaryDir dir;
  ASSERT_TRUE(WriteOverridePictures(dir));

  ScreenFixture f(dir.path().toStdString());
  f.settings.ShowCharacter = true;
  ApplySettingsToScreen(*f.screen);
  EXPECT_EQ(f.screen->imTitlePicture.size(), QSize(12, 8));
  EXPECT_EQ(f.screen->backgroundPicture.size(), QSize(40, 30));
  EXPECT_EQ(f.screen->StretchedBackground().size(), f.screen->questionView->size());
  EXPECT_EQ(f.screen->imlAnime.size(), 12u);
  EXPECT_EQ(f.screen->imlFruit.size(), 22u);
  // Both image lists take white as their transparent colour: the corners of
  // an item and of a character frame let through what they are drawn on.
  EXPECT_EQ(qAlpha(f.screen->imlFruit[0].pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(f.screen->imlFruit[0].pixel(15, 17)), 255);
  EXPECT_EQ(qAlpha(f.screen->imlAnime[0].pixel(0, 0)), 0);
  EXPECT_EQ(f.screen->BannerStep, 3);

  // Without the files the built-in title and a plain background.
  ScreenFixture g;
  ApplySettingsToScreen(*g.screen);
  EXPECT_EQ(g.screen->imTitlePicture.size(), QSize(790, 130));
  EXPECT_EQ(g.screen->backgroundPicture.size(), QSize(850, 290));
}

// The stretched background is the background stretched to the view; a
// layout that keeps both keeps it, another picture or another view size
// stretches it again when it is next asked for.
TEST(ScreenSettings, StretchedBackgroundFollowsThePictureAndTheView) {
  ScreenFixture f;
  ApplySettingsToScreen(*f.screen);
  MainScreen& s = *f.screen;
  const qint64 first = s.StretchedBackground().cacheKey();
  ASSERT_EQ(s.StretchedBackground().size(), s.questionView->size());
  ResizeQuestionArea(s);
  EXPECT_EQ(s.StretchedBackground().cacheKey(), first);

  QImage cyan(40, 30, QImage::Format_RGB32);
  cyan.fill(Qt::cyan);
  s.backgroundPicture = cyan;
  ResizeQuestionArea(s);
  const QImage& stretched = s.StretchedBackground();
  EXPECT_EQ(stretched.size(), s.questionView->size());
  EXPECT_EQ(stretched.pixel(stretched.width() / 2, stretched.height() / 2), qRgb(0, 255, 255));

  // The same picture changed in place is a new picture.
  s.backgroundPicture.fill(Qt::red);
  EXPECT_EQ(s.StretchedBackground().pixel(3, 3), qRgb(255, 0, 0));

  // A taller window: the view and the stretched background grow.
  const QSize before = s.questionView->size();
  s.Metrics.WindowHeight += 40;
  ResizeQuestionArea(s);
  EXPECT_EQ(s.questionView->height(), before.height() + 40);
  EXPECT_EQ(s.StretchedBackground().size(), s.questionView->size());
  EXPECT_EQ(s.StretchedBackground().pixel(3, s.questionView->height() - 1), qRgb(255, 0, 0));

  // A picture of two colours (the one-colour pictures above are filled, this
  // one is smoothed): each half keeps its colour at the view's size.
  QImage halves(40, 30, QImage::Format_RGB32);
  halves.fill(Qt::red);
  for (int y = 0; y < 30; ++y)
    for (int x = 20; x < 40; ++x) halves.setPixel(x, y, qRgb(0, 0, 255));
  s.backgroundPicture = halves;
  const QImage& smoothed = s.StretchedBackground();
  EXPECT_EQ(smoothed.size(), s.questionView->size());
  EXPECT_EQ(smoothed.pixel(2, smoothed.height() / 2), qRgb(255, 0, 0));
  EXPECT_EQ(smoothed.pixel(smoothed.width() - 3, smoothed.height() / 2), qRgb(0, 0, 255));

  // No picture, nothing.
  s.backgroundPicture = QImage();
  EXPECT_TRUE(s.StretchedBackground().isNull());
}

// Until a question is shown the view holds the background with the title. A
// start that paints first leaves that picture, made by a settings load before
// the window is shown, to the showing: there it is drawn as a load draws it at
// once, unless the view was drawn on in between (the title animation draws
// it anew); a load while the window is shown draws it at once.
TEST(ScreenSettings, ViewTitleLeftToTheShowingIsDrawnThereUnlessTheViewWasDrawnOn) {
  QTemporaryDir dir;
  ASSERT_TRUE(WriteOverridePictures(dir));
  const auto leaves = [](MainScreen& s) { s.Host().later = [](std::function<void()>) {}; };

  ScreenFixture atOnce(dir.path().toStdString());
  ApplySettingsToScreen(*atOnce.screen);
  const QImage drawn = atOnce.screen->QuestionViewPicture();
  const QSize view = atOnce.screen->questionView->size();
  ASSERT_EQ(drawn.size(), view);
  EXPECT_EQ(drawn.pixel(2, 2), qRgb(0, 255, 255));
  EXPECT_EQ(drawn.pixel(view.width() / 2, view.height() / 2), qRgb(0, 255, 0));

  // Left, then drawn at the showing.
  ScreenFixture held(dir.path().toStdString());
  leaves(*held.screen);
  ApplySettingsToScreen(*held.screen);
  EXPECT_NE(held.screen->QuestionViewPicture(), drawn);
  held.screen->DrawViewTitleIfStillDue();
  EXPECT_EQ(held.screen->QuestionViewPicture(), drawn);
  EXPECT_EQ(held.screen->questionView->pixmap().toImage().convertToFormat(QImage::Format_RGB32), drawn);
  // Once only: a later drawing of the view stays.
  QImage red(view, QImage::Format_RGB32);
  red.fill(Qt::red);
  held.screen->QuestionViewPicture() = red;
  held.screen->DrawViewTitleIfStillDue();
  EXPECT_EQ(held.screen->QuestionViewPicture(), red);

  // Left, and the view drawn before the showing: the showing keeps that.
  ScreenFixture drawnOver(dir.path().toStdString());
  leaves(*drawnOver.screen);
  ApplySettingsToScreen(*drawnOver.screen);
  drawnOver.screen->QuestionViewPicture() = red;
  drawnOver.screen->DrawViewTitleIfStillDue();
  EXPECT_EQ(drawnOver.screen->QuestionViewPicture(), red);

  // A load while the screen is shown draws at once.
  ScreenFixture shown(dir.path().toStdString());
  leaves(*shown.screen);
  shown.screen->show();
  ApplySettingsToScreen(*shown.screen);
  EXPECT_EQ(shown.screen->QuestionViewPicture().pixel(2, 2), qRgb(0, 255, 255));
}

TEST(ScreenSettings, FontsAndViewStateFollowTheSettings) {
  ScreenFixture f;
  f.settings.MainFontName = "IPAGothic";
  f.settings.MainFontSize = 14;
  f.settings.ShowCharacter = false;
  f.settings.ShowCharacterLines = false;
  f.settings.TreasureHunt = false;
  f.screen->progressGauge->ValueMax = 9;
  ApplySettingsToScreen(*f.screen);
  EXPECT_EQ(f.screen->font().family(), QStringLiteral("IPAGothic"));
  EXPECT_EQ(f.screen->font().pointSize(), 14);
  EXPECT_FALSE(f.screen->CharacterAnimationOn);
  EXPECT_TRUE(f.screen->leftCharacterColumn->isHidden());
  EXPECT_EQ(f.screen->progressGauge->ValueMax, 0);
  EXPECT_EQ(f.screen->progressGauge->y(), 738 - 171);
}

// The records and rest-time page take only the main font's name: its buttons,
// tabs and switches keep the size they were laid out for, so their captions
// stay readable with the default main font size of 18 points.
TEST(ScreenSettings, RecordsPageKeepsItsOwnFontSize) {
  ScreenFixture f;
  f.settings.MainFontName = "IPAGothic";
  f.settings.MainFontSize = 18;
  ApplySettingsToScreen(*f.screen);
  MainScreen& s = *f.screen;
  EXPECT_EQ(s.font().pointSize(), 18);
  EXPECT_EQ(s.recordsPanel->font().family(), QStringLiteral("IPAGothic"));
  EXPECT_LT(s.recordsPanel->font().pointSize(), 18);
  const std::vector<QAbstractButton*> buttons{
      s.testFeedbackButton, s.bbTalk,           s.restTimeButton, s.contestRankingButton,
      s.recordsCloseButton, s.normalGraphRadio, s.allGraphRadio};
  for (QAbstractButton* b : buttons) {
    const int text = QFontMetrics(b->font()).horizontalAdvance(b->text());
    EXPECT_LT(text, b->width()) << b->objectName().toStdString();
    EXPECT_LT(QFontMetrics(b->font()).height(), b->height()) << b->objectName().toStdString();
  }
}

// The records' year and class boxes are in 12 points whatever the main font's
// size; their drop-down lists, made when they first drop down, show the
// items in the boxes' own font, also after a load that names another face.
TEST(ScreenSettings, YearAndClassListsDropDownInTheBoxesFont) {
  for (const char* face : {"", "IPAGothic"}) {
    SCOPED_TRACE(face);
    ScreenFixture f;
    f.settings.MainFontName = face;
    f.settings.MainFontSize = 18;
    ApplySettingsToScreen(*f.screen);
    f.screen->show();
    for (QComboBox* box : {f.screen->recordGradeCombo, f.screen->recordClassCombo}) {
      EXPECT_EQ(box->font().pointSize(), 12) << box->objectName().toStdString();
      box->showPopup();
      EXPECT_EQ(box->view()->font(), box->font()) << box->objectName().toStdString();
      box->hidePopup();
    }
  }
}

// The volume label shows its design text until a mixer reports the volume,
// then "音量　" and the number: whole up to 100, beside the sound button
// (shown with a question's sound) without reaching it.
TEST(ScreenSettings, VolumeLabelShowsTheWholeVolume) {
  ScreenFixture f;
  ApplySettingsToScreen(*f.screen);
  const QLabel* label = f.screen->lbVolume;
  EXPECT_EQ(label->text(), QStringLiteral("音量　***"));
  for (const QString& text : {QStringLiteral("音量　***"), QStringLiteral("音量　100")})
    EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(text), label->contentsRect().width())
        << text.toStdString();
  EXPECT_FALSE(label->geometry().intersects(f.screen->bbSnd->geometry()));
}

// Every control of the records and rest-time page, down to the tabs' pages
// and the lists on them, is in the page's own 12 points of the main font,
// as the screen is made and after a load that names another face at 18.
TEST(ScreenSettings, EveryControlOfTheRecordsPageIsInThePageSize) {
  ScreenFixture f;
  MainScreen& s = *f.screen;
  auto expectPageSize = [&s](const QString& family, const char* when) {
    const QList<QWidget*> controls = s.recordsPanel->findChildren<QWidget*>();
    ASSERT_GT(controls.size(), 40) << when;
    for (QWidget* w : controls) {
      EXPECT_EQ(w->font().pointSize(), 12) << when << " " << w->objectName().toStdString();
      EXPECT_EQ(w->font().family(), family) << when << " " << w->objectName().toStdString();
    }
  };
  expectPageSize(s.font().family(), "as made");
  EXPECT_EQ(s.font().pointSize(), 18);
  f.settings.MainFontName = "IPAGothic";
  f.settings.MainFontSize = 18;
  ApplySettingsToScreen(s);
  expectPageSize(QStringLiteral("IPAGothic"), "after a load");
  // And back: a load naming the face the screen was made in.
  const QString madeIn = ScreenFixture().screen->font().family();
  f.settings.MainFontName = madeIn.toStdString();
  ApplySettingsToScreen(s);
  expectPageSize(madeIn, "after a load back");
  for (QWidget* w :
       std::initializer_list<QWidget*>{s.edTitle, s.recordCombo, s.showAnswerButton, s.contestButton})
    EXPECT_EQ(w->font().family(), madeIn) << w->objectName().toStdString();
}

// The time strip shows the strip's picture where it has one that covers it;
// without one (hidden, or a picture with transparency) the screen's own
// clock face shows through.
TEST(ScreenSettings, TimeStripShowsItsPictureOrTheClockFace) {
  ScreenFixture f;
  MainScreen& s = *f.screen;
  s.show();
  const QRect strip = s.imTime->geometry();
  const auto stripShown = [&s, strip] {
    return s.grab(strip).toImage().convertToFormat(QImage::Format_RGB32);
  };
  // Pixels of the clock face's digits (its pen) in what the strip shows.
  const auto digitPixels = [](const QImage& shown) {
    int n = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) n += shown.pixel(x, y) == qRgb(0x30, 0x50, 0xA0);
    return n;
  };
  QImage red(strip.size(), QImage::Format_RGB32);
  red.fill(Qt::red);
  s.imTime->setPixmap(QPixmap::fromImage(red));
  EXPECT_EQ(stripShown(), red);

  s.imTime->hide();
  EXPECT_GT(digitPixels(stripShown()), 50);

  QImage clear(strip.size(), QImage::Format_ARGB32_Premultiplied);
  clear.fill(Qt::transparent);
  s.imTime->setPixmap(QPixmap::fromImage(clear));
  s.imTime->show();
  EXPECT_GT(digitPixels(stripShown()), 50);

  // A picture smaller than the strip leaves the face showing beside it.
  s.imTime->setPixmap(QPixmap::fromImage(red.copy(0, 0, strip.width() / 4, strip.height())));
  EXPECT_GT(digitPixels(stripShown()), 50);
}

// The page's buttons along the bottom stay clickable over the rest-time panel,
// whose lower edge reaches down to their tops.
TEST(ScreenSettings, RestTimePanelLeavesTheBottomButtonsOnTop) {
  ScreenFixture f;
  ApplySettingsToScreen(*f.screen);
  MainScreen& s = *f.screen;
  s.recordsPanel->setVisible(true);
  s.restTimePanel->setVisible(true);
  s.bbTalk->setVisible(true);
  for (QWidget* b : std::vector<QWidget*>{s.bbTalk, s.contestRankingButton, s.restTimeButton}) {
    const QPoint top(b->x() + b->width() / 2, b->y() + 2);
    EXPECT_EQ(s.recordsPanel->childAt(top), b) << b->objectName().toStdString();
  }
}

// An answer typed in the question's text size (24 points) stands whole in the
// answer box, without a scroll bar of its own.
TEST(ScreenSettings, AnswerBoxHoldsOneLineOfTheTextSize) {
  ScreenFixture f;
  ApplySettingsToScreen(*f.screen);
  QPlainTextEdit* box = f.screen->memoAns;
  QFont font = box->font();
  font.setPixelSize(32);
  box->setFont(font);
  box->setPlainText(QStringLiteral("7"));
  f.screen->show();
  QApplication::processEvents();
  EXPECT_FALSE(box->verticalScrollBar()->isVisible());
  const QRectF line = box->document()->documentLayout()->blockBoundingRect(box->document()->firstBlock());
  EXPECT_LE(line.bottom() + box->document()->documentMargin(), box->viewport()->height());
}

// The two title pictures beside the question are tall strips: the item towers
// grow in them from the lowest slot (y 370, 30 high) upwards.
TEST(ScreenSettings, TitlePicturesHoldTheItemTowers) {
  ScreenFixture f;
  ApplySettingsToScreen(*f.screen);
  for (QLabel* title : {f.screen->leftCharacterColumn, f.screen->rightCharacterColumn}) {
    EXPECT_EQ(title->width(), 73) << title->objectName().toStdString();
    EXPECT_GE(title->height(), 370 + 30) << title->objectName().toStdString();
  }
}

}  // namespace
}  // namespace pm
