#pragma once
// The main window's screen as a pupil sees it: every control that the main
// window's layout places, under the names the rest of the program uses for
// them (object names equal the member names), the question view `questionView`
// with its question display, and the key handlers of the main keyboard map.
//
// The main window `MainWindow` hosts one MainScreen as its central widget and
// hands it what it needs through MainScreenHost: the settings values, the
// data paths, the loaded test and the run state, the mode switches and the
// status bar, and the actions of features that live elsewhere
// (MainScreenActions, every one harmless until its feature exists).
#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/MainFormLayout.h"
#include "app/MainKeyMap.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSlider;
class QSpinBox;
class QTabWidget;
class QTextEdit;
class QToolButton;

namespace pm {

struct DataPaths;
struct LoadedTest;
struct SettingsValues;
class TestRunState;
class ValueGauge;
class QuestionDisplay;

// The mode and run facts of the main window that the screen reads.
struct ScreenModeState {
  bool checkMode = false;
  bool practiceMode = false;
  // The answer box state `AnswerBoxStatus` Mode: 0 no run, 1 answering, 2 the
  // test-mode start screen, 3 finished.
  int answerMode = 0;
  bool testClockRunning = false;  // `tmTest` enabled
  bool bannerRunning = false;     // `tmNewRecord` enabled
  bool editorActive = false;      // the test editor is the active window
  bool editorVisible = false;     // the test editor window is shown
  bool endOfTestKeyUp = false;    // set by the Enter that ended a test
  int mapState = 0;               // world trip: 0 walking, 1 at a place, 2 ready, 3 excavation
  bool radarVisible = false;      // `RadarWindow` shown
  bool pictureViewerVisible = false;
  bool soundViewerVisible = false;
  int itemRankingKind = -1;          // 0..16, -1 none
  bool autoProgressRunning = false;  // `autoProgressTimer` enabled
  bool autoProgressWaiting = false;  // its interval is 999
};

// What the screen needs of the main window. Every pointer may be null in a
// stand-alone screen (tests, `pelmora-dev shot`); defaults then apply.
struct MainScreenHost {
  const SettingsValues* settings = nullptr;
  const DataPaths* paths = nullptr;
  LoadedTest* test = nullptr;
  TestRunState* run = nullptr;
  ScreenModeState* mode = nullptr;
  // The top-level window that ReadTaskbarMetrics sizes and centres; none:
  // the screen itself.
  QWidget* window = nullptr;
  // Height of the status bar `HintBar` while it is shown, 0 while hidden.
  std::function<int()> statusBarHeight;
  // The actions of other features (records, rest time, editor, ...).
  std::shared_ptr<MainScreenActions> actions;
  // Leaves work to the first use of what it makes when the window paints
  // first (MainWindowHost::AtFirstUse); none: the work is done at once.
  std::function<void(std::function<void()>)> later;
};

// (No Q_OBJECT: the screen has no signals or slots of its own, and the
// program's link then takes its code only where it is used.)
class MainScreen : public QWidget {
 public:
  explicit MainScreen(MainScreenHost host = {}, QWidget* parent = nullptr);
  ~MainScreen() override;

  MainScreenHost& Host() { return host_; }
  ScreenModeState& Mode();
  MainScreenActions& Actions();

  // --- Layout (MainFormLayout.h); the values the layout keeps.
  MainFormMetrics Metrics;
  // The operation guide's share of the layout: the layout placed `control`,
  // which moved by delta (ShiftGuideHops); empty without the guide.
  std::function<void(QWidget* control, int delta)> ShiftGuideHops;
  // Width and height of the window the layout works with (W and H): the
  // host window's frame size, the screen's own size without one.
  int WindowWidth() const;
  int WindowHeight() const;
  int ClientWidth() const;
  int ClientHeight() const;
  int StatusBarHeight() const;

  // --- The question display.
  QuestionDisplay& Display() { return *display_; }
  // The picture behind `questionView` (what the question display draws); made
  // white at the view's size at its first use.
  QImage& QuestionViewPicture();
  // Gives the view a picture of `size` filled with `fill`, unless its
  // picture has that size already.
  void FitQuestionViewPicture(QSize size, const QColor& fill);
  void RepaintQuestionView();
  // The background `backgroundPicture` stretched to the view, null without one. It is
  // stretched when asked for, and again only for another view size or
  // another picture (the start lays the window out three times over, at
  // sizes nothing draws).
  const QImage& StretchedBackground();
  // The view's picture until a question is shown: the background with the
  // title, drawn on a fresh picture (ApplySettingsToScreen).
  void DrawViewTitle();
  // A settings load before the window is shown, at a start that paints
  // first, leaves that picture to the showing (the showing's title
  // animation mostly draws the view anew): DrawViewTitleIfStillDue, called
  // at each showing, draws it unless the view was drawn on since.
  void LeaveViewTitleToShowing();
  void DrawViewTitleIfStillDue();
  QImage TimeStripBitmap;

  // --- Pictures the settings gave (ScreenSettings.h).
  QImage backgroundPicture;      // background
  QImage imTitlePicture;         // title
  QImage rouletteBitmap;         // roulette picture, 30 x 30
  std::vector<QImage> imlAnime;  // six pairs of character frames, 70 x 70 each
  std::vector<QImage> imlFruit;  // item pictures, at most 22
  // The result banners; with the host's `later` they may be left for their
  // first use, which makes them (MakeHeldBackBanners).
  QImage finishBanner, personalBestBanner, newRecordBanner;
  std::function<void()> heldBackBanners;
  void MakeHeldBackBanners() {
    if (!heldBackBanners) return;
    const std::function<void()> make = std::move(heldBackBanners);
    heldBackBanners = nullptr;
    make();
  }
  QFont clockFontBig, clockFontSmall;
  QFont timeStripFont;
  int BannerStep = 0;
  int AnimationCounter = 0, AnimationCounter2 = 0;
  bool CharacterAnimationOn = false;
  int KeptPlaceLimit = -1;
  std::vector<int> BoardPositions;

  // --- Key handlers (MainKeyMap.h): the keyboard map of the main window and
  // the forwarded keys of other windows. `key` is a Qt key code; `consumed`
  // tells whether the key was taken.
  bool FormKeyDown(QObject* sender, int key, Qt::KeyboardModifiers shift);
  void FormKeyUp(QObject* sender, int key, Qt::KeyboardModifiers shift);
  bool MemoAnsKeyDown(int key, Qt::KeyboardModifiers shift);
  // Mouse wheel over the main window: true when something scrolled.
  bool MouseWheel(int delta, const QPoint& globalPos);
  // The key state the map reads from the screen and the host.
  KeyMapState CurrentKeyState() const;
  // Runs what the map decided.
  void RunKeyDecision(const KeyDecision& decision, int key, Qt::KeyboardModifiers shift);
  // Where the Tab rule puts the mouse pointer for a focused control.
  static QPoint CursorTargetFor(QWidget* focused);
  void CenterCursorOnFocus();
  // The media cycle of Ctrl in the answer box, from the display's
  // MediaCycleItem (the item it reached).
  void RunMediaCycle(bool ctrlAlt);
  // The answer box shows the wrong-answer colour.
  bool AnswerShowsWrongColour() const;

  // --- Controls of the upper area.
  QWidget* topStripPanel;
  QPushButton* btPlayer;
  QPushButton* testChoiceButton;
  QPushButton* personalRecordsButton;
  QPushButton* contestButton;
  QLabel* leftCharacterColumn;
  QLabel* rightCharacterColumn;
  QLabel* imTitle;
  QLabel* testNameCaption;
  QLabel* questionCountCaption;
  QLabel* recordCaption;
  QLabel* askCountCaption;
  QLineEdit* edTitle;
  QLineEdit* questionCountEdit;
  QComboBox* recordCombo;
  QComboBox* recordGradeCombo;
  QComboBox* recordClassCombo;
  QComboBox* askCountCombo;
  QCheckBox* askInOrderCheck;
  QPushButton* bbSW;
  // The time strip and the question view.
  QLabel* imTime;
  QWidget* questionViewPanel;
  QLabel* questionView;
  QLabel* autoProgressPauseMark;
  QLabel* autoProgressRestartMark;
  ValueGauge* progressGauge;
  // The lower area.
  QToolButton* bbUp;
  QToolButton* bbDown;
  QLabel* questionNumberLabel;
  QLabel* roundLabel;
  QCheckBox* cbPicLock;
  QCheckBox* cbNumLock;
  QCheckBox* cbBGM;
  QPushButton* bbBGM;
  QSpinBox* udVolume;
  QLabel* lbVolume;
  QToolButton* bbSnd;
  QPlainTextEdit* memoAns;
  QPushButton* showAnswerButton;
  QPushButton* checkModeButton;
  QPushButton* practiceModeButton;
  QSlider* mtbBGMPos;
  QCheckBox* cbPassword;
  QPushButton* bbBeginner;
  QPushButton* bbHint;
  QPushButton* bbKB;
  QWidget* checkRangePanel;
  QSpinBox* checkRangeStartSpin;
  QSpinBox* checkRangeEndSpin;
  QToolButton* bbPrev;
  QToolButton* bbNext;
  QPushButton* btEditor;
  QPushButton* bbClose;
  QPushButton* bbPrint;
  // The records panel and what lies on it.
  QWidget* recordsPanel;
  QLabel* personalRecordsCaption;
  QTextEdit* personalRecordsText;
  QPushButton* allResultsButton;
  QWidget* testRecordsPanel;
  QTabWidget* pcTest;
  QWidget* tsGraph;
  QWidget* everyonesRankingPage;
  QLabel* recordsMessageLabel;
  QWidget* pnSelectGraph;
  QRadioButton* normalGraphRadio;
  QRadioButton* allGraphRadio;
  QWidget* rankingFilterPanel;
  QCheckBox* cbIncludeMyName;
  QComboBox* rankingGradeCombo;
  QComboBox* rankingClassCombo;
  QSpinBox* spbtnTest;
  QTextEdit* everyonesRankingText;
  QScrollBar* graphScrollBar;
  QWidget* graphView;
  QPushButton* restTimeButton;
  QPushButton* contestRankingButton;
  QPushButton* testFeedbackButton;
  QPushButton* bbTalk;
  QPushButton* recordsCloseButton;
  QWidget* restTimePanel;
  QTabWidget* pcFruit;
  QWidget* tsFruit;
  QWidget* tsLg;
  QWidget* tsMap;
  QWidget* tsWinner;
  QWidget* tsNews;
  QPlainTextEdit* memoFruit;
  QPlainTextEdit* memoSpRule;
  QLineEdit* tournamentPointsEdit;
  QPlainTextEdit* memoLg;
  QPlainTextEdit* memoWinnerTre;
  QPlainTextEdit* memoWinnerT;
  QPlainTextEdit* memoWinnerL;
  QTextEdit* reNews;
  QLabel* adFrameTopLeft;
  QLabel* adFrameBottomLeft;
  QLabel* adFrameTopRight;
  QLabel* adFrameBottomRight;
  // Controls are the screen's children; this lists every one by name.
  QWidget* Control(const QString& name) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // While the records or rest-time page is up, the character columns show
  // nothing above it: their rows above the page are left out.
  void ClipCharacterColumns();
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void BuildControls();
  void BuildUpperArea();
  void BuildQuestionArea();
  void BuildLowerArea();
  void BuildRecordsPanel();
  void BuildRestTimePanel();
  void SetFixedCaptionSizes();
  void SetHints();
  void PreviewKeysOf(QWidget* widget);

  MainScreenHost host_;
  ScreenModeState ownMode_;
  std::unique_ptr<QuestionDisplay> display_;
  QImage questionViewPicture_;
  QImage stretchedBackground_;
  qint64 stretchedBackgroundSource_ = 0;  // the cacheKey of the backgroundPicture stretched
  bool viewTitleDue_ = false;
  qint64 viewTitleLeftOn_ = 0;  // the cacheKey of the view's picture then
};

}  // namespace pm
