#pragma once
// The title animation of the main window: the two narrow title pictures
// (`imAnime0`, `imAnime1`) with the mascots, the six message lines of the
// mode and, during and after a test-mode run, the item towers; the question
// picture `Image1` with the opening screen, the finish picture with the
// tally of the items, and the three-stage new-record banner. Everything is
// drawn on off-screen pictures that the host shows once per frame.
//
// The frames of a finished run (modes 4-6) also make the award: the slot
// count, the draw of the empty slots, the roulette when it is due and, once
// no spin is left, the tally and the award, exactly once per run.
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "rewards/ItemAward.h"

namespace pm {

struct SettingsValues;
class TestRunState;

// The pictures the animation draws with (the main screen's).
struct TitlePictures {
  std::vector<QImage> mascots;  // imlAnime: pairs of frames
  std::vector<QImage> items;    // imlFruit: kind x 2 + phase
  QImage background;            // the opening background
  QImage title;                 // imTitle's picture
  QImage finish, personalBest, newRecord;
  QImage roulette;
  QImage beginnerButton;  // the guide button's picture for the welcome box
};

struct TitleHost {
  // 0 opening, 1-3 test run, 4 finished, 5 personal best, 6 new record,
  // 7 check, 8 practice, 9 clock.
  std::function<int()> mode;
  std::function<const SettingsValues&()> settings;
  std::function<TestRunState*()> run;
  std::function<int()> askedCount;           // questions asked in the run
  std::function<bool()> testHasTarget;       // the test names a target school year or players
  std::function<bool()> testModeRunning;     // a test-mode run goes on (practice off)
  std::function<bool()> testClockRunning;    // `tmTest` enabled
  std::function<std::string()> playerName;   // the player button's caption
  std::function<std::string()> playerBirth;  // "yyyy/mm/dd" or empty
  std::function<std::string()> testTitle;
  std::function<std::vector<std::pair<std::string, int>>()> birthdays;  // name, age
  // The opening's notice boxes: a chosen player and test, the test-mode
  // refusal of the chosen test (0 none, 1 another school year or player,
  // 2 unsaved edits, 3 the help folder) with the test's target, and the
  // operation guide's welcome state.
  std::function<bool()> playerChosen;
  std::function<bool()> testChosen;
  std::function<int()> testModeRefusal;
  std::function<std::string()> testTarget;
  std::function<bool()> welcomeState;
  std::function<QDateTime()> now;
  std::function<TitlePictures()> pictures;
  // Makes the result banners (finish, personal best, new record) of
  // `pictures` when they were left for their first use; called before the
  // drawings that show them.
  std::function<void()> makeResultBanners;
  std::function<QSize()> titleSize;  // of imAnime0 (and imAnime1)
  std::function<QSize()> imageSize;  // of Image1
  std::function<std::string()> fontName;
  std::function<QColor()> windowColour;  // the main window's colour
  std::function<std::string()> siteText;
  std::function<QColor()> siteColour;
  // Results: the two title pictures and the question picture.
  std::function<void(const QImage&, const QImage&)> showTitles;
  std::function<void(const QImage&)> showPicture;
  // The award of the run (items, straights, points); the roulette; the
  // contest's run record; a computer player's trip step; the big clock.
  std::function<void(const ItemBoard&)> award;
  std::function<void()> startRoulette;
  std::function<bool()> rouletteWindowShown;
  std::function<bool()> finishKeyDown;
  std::function<void()> sendContestRecord;
  std::function<void()> stepComTeamTrip;
  std::function<void()> clockStrip;           // tmAnimeTimer step 2
  std::function<void()> drawSelectPrompt;     // step 5, mode 0
  std::function<void(QImage&)> drawBigClock;  // mode 9
  // The simple generator.
  RandomBelow random;
};

class TitleAnimation {
 public:
  explicit TitleAnimation(TitleHost host);

  // One event of `tmAnime` (600 ms).
  void tmAnimeTimer();
  void UpdateTitleAnimation();
  // What the animation asks of the main window; features that join the
  // window later (the clock view) set their hooks here.
  TitleHost& Host() { return host_; }
  void RestoreTitleImages();
  void ClearQuestionItems(bool blank, TestRunState& run);
  // The banner: started by the run's end, stepped by `tmNewRecord` (60 ms).
  void ShowNewRecordBanner(const std::string& rankText);
  // One `tmNewRecord` event; false once the timer is to stop.
  bool tmNewRecordTimer();
  void AnimateNewRecordBanner();

  // The roulette's share set by the run's end (and cleared by the start
  // screen): the spins left; the tally marker is cleared with it.
  void SetRouletteChance(int spins, int extraChances);
  // Ends the chance at once (a host without a roulette).
  void EndRouletteChance();

  void DrawQuestionItems();
  void DrawItemTally();
  // The roulette's tick: the previous slot repainted with its kind on the
  // button face, the marker picture at the marker slot (-1 none), both
  // title pictures shown.
  void PaintRouletteSlots(int previous, int marker);

  ItemBoard Board;
  ItemTables Tables;
  int Tick = 0;  // 0-399
  // -1 once the award of the run is made, and before any run has ended, so
  // that no award is due without a finished run.
  int SpinCounter = -1;
  int ExtraChances = 0;
  bool TallyBuilt = false;
  bool RoulettePending = false;
  bool ContestRecordPending = false;
  int BannerStage = 0;  // 0-3
  int BannerStep = 0;   // 0-20
  int BirthdayIndex = 0;
  bool FirstBannerMessage = true;
  QImage Title0, Title1, Work, BannerBase, TallyStrip;
  QImage BannerHeadline, BannerTestName, BannerRank;
  struct Scattered {
    int x, y;
    std::string text;
  };
  std::vector<Scattered> BannerMessages;
  std::string BannerMessage;

  // What the last frame drew, for tests: the message lines (empty when
  // none were drawn), the mascots, whether the birthday message showed.
  std::vector<std::string> LastLines;
  int MascotsDrawn = 0;
  bool BirthdayShown = false;
  bool LinesShown = false;
  // The notice box of the last opening frame: 0 none, 1-3 the refusal
  // reason, 4 the welcome box; its lines.
  int NoticeBox = 0;
  std::vector<std::string> NoticeLines;
  // The notice box of the opening frame for the window's state as it stands,
  // painted with `p` (a device of the opening picture's size).
  void PaintNoticeBox(QPainter& p);

  // The six lines of a mode with the placeholders filled.
  std::vector<std::string> ModeLines(int mode) const;
  std::string FillPlaceholders(std::string text, int mode, const std::string& name,
                               const std::string& birth) const;

 private:
  bool RestTimeSwitchOn() const;
  void ItemSteps(int mode);
  void PaintSlots(int phase);
  void DrawMascotsInTitles(int phase);
  void DrawLinesInTitles(const std::vector<std::string>& lines, int phase);
  void DrawMascotsOnWork(int y, int phase);
  void DrawLinesOnWork(const std::vector<std::string>& lines, int y, const QColor& colour, bool columns);
  void DrawNoticeBox(QPainter& p, const TitlePictures& pics);
  void ShowWork();
  void DrawStartScene(const std::vector<std::string>& lines, const TitlePictures& pics, int phase);
  void DrawFinishScene(const std::vector<std::string>& lines, const TitlePictures& pics, int phase);
  void DrawBannerScene(int mode, const std::vector<std::string>& lines, const TitlePictures& pics, int phase);
  QImage Picture(const QImage& p, QSize fallback, const char* label, QColor colour) const;
  QFont Font(int size) const;
  TitleHost host_;
};

}  // namespace pm
