/*
 * Brings the main screen in line with the current settings: fonts, status hints, pictures,
 * palettes, gauge, layout and clock fonts. ApplySettingsToScreen drives the whole pass and can run
 * again on a live screen, so it replaces or resets what an earlier pass left. It sets the screen's
 * font first, since the controls are compared with it, then has LoadScreenPictures fill the
 * picture fields, and deals with the view title near the end. The host's optional later hook
 * postpones the banners and the first title; without it both are made at once.
 */
#include "app/ScreenSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <algorithm>

#include "app/MainFormLayout.h"
#include "app/MainScreen.h"
#include "app/QuestionDisplay.h"
#include "app/ScreenPictures.h"
#include "foundation/controls/ValueGauge.h"
#include "foundation/random/SimpleRandom.h"
#include "foundation/sound/PicturesAndSounds.h"
#include "settings/DataPaths.h"
#include "settings/SettingsColors.h"
#include "settings/SettingsValues.h"

namespace pm {
namespace {

constexpr int kFrameSize = 70;

QString MainFontName(const SettingsValues& s) {
  return s.MainFontName.empty() ? QStringLiteral("ＭＳ Ｐゴシック") : QString::fromStdString(s.MainFontName);
}

}  // namespace

std::vector<QImage> MakeCharacterFrames(const QImage& picture, const QImage& fallback,
                                        const std::function<int(int)>& randomBelow) {
  // A picture without two whole frames cannot be divided into poses: the
  // built-in character stands in for it.
  const QImage& source = (picture.isNull() || picture.width() / kFrameSize / 2 < 1) ? fallback : picture;
  // Counts whole pairs of 70-pixel frames: 280 wide gives 280 / 70 / 2 = 2 poses, and 210 gives 1,
  // its odd third frame being ignored. The lower bound of 1 holds even for a narrow fallback, so
  // that the remainder by n below never divides by zero.
  const int n = std::max(1, source.width() / kFrameSize / 2);
  // Six entries are needed at least, because six are drawn. With n = 2 the list starts as 0, 1, 0,
  // 1, 0, 1; with n = 8 it is 0 to 7, and two poses stay unused.
  std::vector<int> list(static_cast<std::size_t>(std::max(n, 6)));
  for (std::size_t i = 0; i < list.size(); ++i) list[i] = static_cast<int>(i) % n;
  // Swapping only reorders the list: with six poses or fewer each one still appears, with more the
  // six drawn are all different. randomBelow must return 0 to size - 1, since its result is used
  // directly as an index.
  for (std::size_t i = 0; i < list.size(); ++i)
    std::swap(list[i], list[static_cast<std::size_t>(randomBelow(static_cast<int>(list.size())))]);
  // A pose drawn by several characters is cut out once: its frames share
  // the picture (a change to one copies it first).
  std::vector<QImage> cut(static_cast<std::size_t>(2 * n));
  std::vector<QImage> frames;
  for (int i = 0; i < 6; ++i) {
    const int k = list[static_cast<std::size_t>(i)];
    for (int f : {2 * k, 2 * k + 1}) {
      QImage& frame = cut[static_cast<std::size_t>(f)];
      // A null entry marks a frame not cut yet; writing through the reference keeps the result in
      // cut for the next draw of the same pose.
      if (frame.isNull())
        frame = WhiteMadeTransparent(source.copy(f * kFrameSize, 0, kFrameSize, kFrameSize));
      frames.push_back(frame);
    }
  }
  return frames;
}

QImage MakeResultBanner(const std::string& text, const std::string& colourText,
                        const std::string& picturesFolder, const std::string& resource,
                        const std::string& defaultText, const std::string& fontName) {
  // Here text is a file name, joined to the folder without a separator, so the folder must end
  // with its own. An empty text passes an empty path, which leads straight to the built-in
  // picture; fontName and defaultText play no part.
  if (colourText.empty()) {
    return LoadPictureOrResource(text.empty() ? std::string() : picturesFolder + text, resource);
  }
  const QString shown = QString::fromStdString(text.empty() ? defaultText : text);
  const QColor windowText = QApplication::palette().color(QPalette::WindowText);
  const QColor colour = SettingTextToColor(colourText, windowText);
  QFont font(QString::fromStdString(fontName));
  font.setPointSize(80);
  const QFontMetrics metrics(font);
  // The image is sized to the text, so its width varies, unlike the built-in banners. The lower
  // bound of 1 matters because a QImage with a zero side is null and cannot be painted on.
  QImage banner(std::max(1, metrics.horizontalAdvance(shown)), std::max(1, metrics.height()),
                QImage::Format_ARGB32);
  banner.fill(Qt::transparent);
  QPainter p(&banner);
  p.setFont(font);
  p.setPen(colour);
  // drawText takes the baseline, not the top edge: starting at the ascent puts the line's top at y
  // 0 and leaves the descent below it.
  p.drawText(0, metrics.ascent(), shown);
  return banner;
}

QImage MakePlainBackground(const std::function<int(int)>& randomBelow) {
  QImage image(850, 290, QImage::Format_RGB32);
  image.fill(randomBelow(2) == 0 ? QColor(0xEE, 0xFF, 0xEE) : QColor(0xFF, 0xFF, 0x90));
  return image;
}

namespace {

// Hints that carry settings values.
void SetHintsWithValues(MainScreen& screen, const SettingsValues& s) {
  auto hint = [&](QWidget* w, const std::string& text) { w->setStatusTip(QString::fromStdString(text)); };
  hint(screen.tsNews, "ニュース … テスト，宝探し，トーナメント戦，リーグ戦，アイテムなどについて，最近" +
                          std::to_string(s.NewsCount) + "件のニュースを表示します。");
  hint(screen.testRecordsPanel,
       "【個人成績】個人成績のグラフです。　【みんなの成績】すべてのプレイヤーのテスト成績です。（最大" +
           std::to_string(s.AllRecordsKept) +
           "件分を保存。） 【ｷｰﾎﾞｰﾄﾞ】移動<矢印>ｷｰ，グラフ-全体順位表切替<Ctrl>，表示切替<Alt>");
  hint(screen.personalRecordsText,
       "テストの個人記録です。日時順に，上位から最大" + std::to_string(s.PersonalRecordsKept) +
           "回分を表示。　【ｷｰﾎﾞｰﾄﾞ】移動<矢印>ｷｰ，個人成績-みんなの成績切替<Ctrl>，表示切替<Alt>");
  hint(screen.pnSelectGraph,
       "【通常】テスト記録を30回分表示します。　【すべて】今までのテスト記録をすべて表示します。（最大" +
           std::to_string(s.PersonalRecordsKept) + "回分）　【ｷｰﾎﾞｰﾄﾞ】<Alt>");
  hint(screen.rankingGradeCombo, "表示する学年を絞り込みます。　【ｷｰﾎﾞｰﾄﾞ】選択枠の開閉<→><←>");
  hint(screen.rankingClassCombo, "表示する組を絞り込みます。　【ｷｰﾎﾞｰﾄﾞ】選択枠の開閉<→><←>");
  hint(screen.cbIncludeMyName, "学年や組の絞り込み表示に，現在のプレイヤーを含めて表示します。");
  hint(screen.spbtnTest,
       "みんなの成績のページを切り替えます。 （１ページの表示数" + std::to_string(s.RankingRows) + "件）");
}

// The background, title, roulette, character and item pictures, and the
// result banners, each from its file or the built-in one.
void LoadScreenPictures(MainScreen& screen, const SettingsValues& s, const QString& mainFont) {
  // Without paths the folder stays empty, and the roulette, background and title names are then
  // left empty too, so that those files are not looked for in the current directory.
  const std::string pictures =
      screen.Host().paths ? screen.Host().paths->PicturesSoundsFolder : std::string();
  const auto randomBelow = [](int n) { return n <= 1 ? 0 : Random(n); };
  // Pictures.
  screen.rouletteBitmap =
      LoadPictureOrResource(pictures.empty() ? "" : pictures + "ぺるもら_ルーレット.bmp", "MAIN_RURET");
  const std::string backgroundFile = pictures.empty() ? "" : pictures + "ぺるもら_背景.bmp";
  // BuiltinPicture has no background, so a null image here means that the file is absent or cannot
  // be decoded. The plain one made instead picks its colour anew on each pass.
  QImage background = LoadPictureOrResource(backgroundFile, "");
  screen.backgroundPicture = background.isNull() ? MakePlainBackground(randomBelow) : background;
  screen.imTitlePicture =
      LoadPictureOrResource(pictures.empty() ? "" : pictures + "ぺるもら_タイトル.bmp", "MAIN_TITLE");
  screen.imTitle->setPixmap(QPixmap::fromImage(screen.imTitlePicture));

  // Character frames and item pictures.
  const QImage character =
      s.CharacterPicture.empty() ? QImage() : QImage(QString::fromStdString(s.CharacterPicture));
  // An unset or unreadable character file arrives as a null image, which MakeCharacterFrames
  // replaces with the built-in one.
  screen.imlAnime = MakeCharacterFrames(character, BuiltinPicture("MAIN_CHARA"), randomBelow);
  const QImage items = LoadPictureOrResource(s.ItemPicture, "MAIN_FRUIT");
  screen.imlFruit.clear();
  // Only whole 30-pixel cells are cut, 22 at most: the built-in picture, 660 wide, gives all 22,
  // one 100 wide gives 3. The size of imlFruit therefore depends on the file.
  for (int i = 0; i < 22 && (i + 1) * 30 <= items.width(); ++i)
    screen.imlFruit.push_back(WhiteMadeTransparent(items.copy(i * 30, 0, 30, 30)));
  if (!screen.imlAnime.empty()) {
    // Frames 0 and 2 open the first and second pairs, so the columns show two separate draws,
    // which look alike when both drew the same pose.
    screen.leftCharacterColumn->setPixmap(QPixmap::fromImage(screen.imlAnime[0]));
    screen.rightCharacterColumn->setPixmap(
        QPixmap::fromImage(screen.imlAnime[screen.imlAnime.size() > 2 ? 2 : 0]));
  }
  screen.leftCharacterColumn->setVisible(s.ShowCharacter);
  screen.rightCharacterColumn->setVisible(s.ShowCharacter);

  // The result banners (shown at a run's end) with the settings of now.
  screen.heldBackBanners = [&screen, mainFontName = mainFont.toStdString(), pictures,
                            normal = s.BannerNormalText, normalColour = s.BannerNormalColour,
                            best = s.BannerBestText, bestColour = s.BannerBestColour,
                            record = s.BannerRecordText, recordColour = s.BannerRecordColour] {
    screen.finishBanner =
        MakeResultBanner(normal, normalColour, pictures, "MAIN_FINISH", "Finish", mainFontName);
    screen.personalBestBanner =
        MakeResultBanner(best, bestColour, pictures, "MAIN_JIKOBEST", "自己ベスト更新", mainFontName);
    screen.newRecordBanner =
        MakeResultBanner(record, recordColour, pictures, "MAIN_SINKIROKU", "新記録達成", mainFontName);
  };
  if (screen.Host().later)
    screen.Host().later([&screen] { screen.MakeHeldBackBanners(); });
  else
    screen.MakeHeldBackBanners();
}

}  // namespace

void ApplySettingsToScreen(MainScreen& screen) {
  static const SettingsValues defaults;
  const SettingsValues& s = screen.Host().settings ? *screen.Host().settings : defaults;

  // The main font.
  const QString mainFont = MainFontName(s);
  QFont font = screen.font();
  font.setFamily(mainFont);
  // QFont needs a point size above zero, so a zero or negative setting becomes 18.
  font.setPointSize(s.MainFontSize > 0 ? s.MainFontSize : 18);
  screen.setFont(font);
  SetHintsWithValues(screen, s);

  // Animation counters and the character animation.
  screen.AnimationCounter = screen.AnimationCounter2 = 0;
  // Any one of the three is enough: turning off ShowCharacter leaves the animation on while
  // ShowCharacterLines or TreasureHunt is set.
  screen.CharacterAnimationOn = s.ShowCharacter || s.ShowCharacterLines || s.TreasureHunt;

  // Controls that take the main font's name.
  for (QWidget* w : std::initializer_list<QWidget*>{screen.recordsPanel,
                                                    screen.restTimeButton,
                                                    screen.allResultsButton,
                                                    screen.edTitle,
                                                    screen.recordCombo,
                                                    screen.recordGradeCombo,
                                                    screen.recordClassCombo,
                                                    screen.questionCountEdit,
                                                    screen.askCountCombo,
                                                    screen.askInOrderCheck,
                                                    screen.showAnswerButton,
                                                    screen.memoFruit,
                                                    screen.memoSpRule,
                                                    screen.memoLg,
                                                    screen.memoWinnerTre,
                                                    screen.memoWinnerT,
                                                    screen.memoWinnerL,
                                                    screen.pcFruit,
                                                    screen.pcTest,
                                                    screen.pnSelectGraph,
                                                    screen.rankingFilterPanel,
                                                    screen.cbIncludeMyName,
                                                    screen.tournamentPointsEdit,
                                                    screen.contestButton,
                                                    screen.testFeedbackButton,
                                                    screen.bbTalk}) {
    QFont f = w->font();
    f.setFamily(mainFont);
    // A control that has the face already (from the screen, which has just
    // taken it) keeps taking it from there: giving it the same font would
    // only have it handle a change of font that changes nothing.
    if (f == w->font()) continue;
    w->setFont(f);
  }
  LoadScreenPictures(screen, s, mainFont);

  // The time strip.
  const QString timeFont = s.TimeFontName.empty() ? mainFont : QString::fromStdString(s.TimeFontName);
  // A fresh QFont drops whatever an earlier pass set. timeFont falls back to the main font and
  // also serves the big clock below.
  screen.timeStripFont = QFont(timeFont);
  screen.timeStripFont.setPointSize(72);
  screen.timeStripFont.setBold(true);

  // Title and record boxes in white.
  for (QWidget* w : std::initializer_list<QWidget*>{screen.edTitle, screen.questionCountEdit,
                                                    screen.askCountCombo, screen.recordCombo,
                                                    screen.recordGradeCombo, screen.recordClassCombo}) {
    // Starting from the control's own palette keeps its other colours. setColor without a group
    // writes active, inactive and disabled alike, and both roles are set because a style may draw
    // a combo box's text with ButtonText.
    QPalette palette = w->palette();
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::ButtonText, Qt::white);
    w->setPalette(palette);
  }
  screen.recordCombo->setMaxVisibleItems(25);
  // Each pass puts the grade choice back to the first entry; the class choice is left as it is.
  if (screen.recordGradeCombo->count() > 0) screen.recordGradeCombo->setCurrentIndex(0);

  // The view state.
  screen.BoardPositions.assign(10, -1);
  screen.pcFruit->setCurrentWidget(screen.tsFruit);
  screen.pcTest->setCurrentWidget(screen.tsGraph);
  screen.progressGauge->ValueMin = 0;
  screen.progressGauge->ValueMax = 0;
  screen.progressGauge->SetValueRangeMin(0);
  screen.progressGauge->SetValueRangeMax(0);
  screen.progressGauge->SetValuePos(0);
  // The layout runs after the fonts, column visibility and current tabs are set, but before the
  // clock fonts below, so it must not rely on their new values.
  LayoutMainForm(screen);

  // The clock fonts.
  screen.clockFontBig = QFont(timeFont);
  screen.clockFontBig.setPointSize(45);
  screen.clockFontBig.setBold(true);
  screen.clockFontSmall = QFont(mainFont);
  screen.clockFontSmall.setPointSize(40);

  // The ranking's place limit.
  screen.KeptPlaceLimit = s.PlaceLimitTests;
  screen.BannerStep = 3;

  // Until a question is shown the view holds the background with the title.
  // Before a start's first showing the showing draws it if it is still due.
  if (screen.Host().later && !screen.isVisible()) {
    screen.LeaveViewTitleToShowing();
    screen.Host().later([&screen] { screen.DrawViewTitleIfStillDue(); });
  } else {
    screen.DrawViewTitle();
  }
  // update() only schedules a repaint, which follows when control returns to the event loop.
  screen.update();
}

}  // namespace pm
