#pragma once
// The main keyboard map: which key does what on the main window, by the page
// in front and the state of the run, as a decision (DecideFormKey) that the
// main screen then carries out. Other windows forward keys into the same map.
//
// Keys are Qt key codes; <Ctrl> and <Alt> pressed alone arrive as
// Qt::Key_Control and Qt::Key_Alt. The numeric-pad plus is Qt::Key_Plus with
// the keypad modifier, the ";"/"+" key Qt::Key_Semicolon or Qt::Key_Plus.
#include <Qt>
#include <string>
#include <vector>

class QPoint;
class QString;
class QWidget;

namespace pm {

// Pages of the rest-time panel `pcFruit`.
enum class FruitPage { Items = 0, Bonus = 1, Map = 2, Winners = 3, News = 4 };

// Everything the map reads.
struct KeyMapState {
  bool recordsOpen = false;    // `recordsPanel` shown
  bool restTimeShown = false;  // `restTimePanel` shown
  FruitPage fruitPage = FruitPage::Items;
  int testPage = 0;         // `pcTest`: 0 graph, 1 everyone's ranking
  int selectGraphTag = 0;   // `pnSelectGraph.Tag`
  int rankingFocusTag = 0;  // `rankingFilterPanel.Tag`
  bool memoFruitFocused = false;
  bool memoSpRuleVisible = false;
  bool tournamentPointsEnabled = true;
  bool tournamentPointsFocused = false;
  int mapState = 0;
  bool radarVisible = false;
  bool memoAnsFocused = false;
  bool checkMode = false;
  bool practiceMode = false;
  int bbSWTag = 0;                // 1 while the big clock shows
  bool testClockRunning = false;  // `tmTest`
  bool bannerRunning = false;     // `tmNewRecord`
  bool editorActive = false;
  bool endOfTestKeyUp = false;
  bool testOpen = false;
  bool playerChosen = false;  // the player button does not read "プレイヤー選択"
  int answerMode = 0;
  bool showAnswerVisible = false;
  bool askInOrderEnabled = true;
};

// What a key does. Actions the screen carries out itself and actions of
// other features (run through MainScreenActions) share one list.
enum class KeyAction {
  // Records and rest-time pages.
  PersonalRecords,      // OpenOrClosePage
  RestTime,             // bbRestTimeClick
  ItemRankingPrevious,  // ShowItemRanking((kind - 1 + 17) mod 17, 0), marked as chosen
  ItemRankingNext,      // ShowItemRanking((kind + 1) mod 17, 0), marked as chosen
  ItemRate,             // lbFruRateClick
  FocusMemoFruit,
  FocusMemoSpRule,
  TournamentPointsUp,    // TournamentPage::RaiseEntryPoints
  TournamentPointsDown,  // TournamentPage::LowerEntryPoints
  LeagueView,            // lbLgClick
  LeagueGameAsk,         // confirmation, then bbLgGameClick
  LeagueGame,            // bbLgGameClick
  TournamentEntryAsk,    // confirmation, then TournamentPage::EnterTournament
  TournamentEntry,       // TournamentPage::EnterTournament
  FocusTournamentPoints,
  TournamentGame,  // bbTmGameClick
  FocusRadar,
  CloseRadar,
  TripStory,           // ShowTripStory
  MapClick,            // imMapMouseDown, left button at 0,0
  ClickAtPointer,      // injected left click at the pointer
  WinnerTreasureSort,  // btWinnerTreClick
  WinnerTitle,         // imWinnerTitleClick
  WinnerLists,         // lbWinnerTClick, lbWinnerLClick, lbWinnerTreClick
  NewsTitle,           // imNewsTitleClick
  // Records pages.
  TeacherEditMode,    // ToggleTeacherEditMode with the failure message
  AllResults,         // AllResultsClicked
  SwitchTestPage,     // pcTest page 0 <-> 1, then pcTestChange
  GraphViewToggle,    // normalGraphRadio/allGraphRadio and SetGraphView, focus personalRecordsText
  RankingFocusNext,   // focus by rankingFilterPanel.Tag, Tag + 1, CenterCursorOnFocus
  RankingFocusFirst,  // focus personalRecordsText, Tag 0, CenterCursorOnFocus
  // Main page.
  FocusAnswerBox,
  MediaCycle,
  ClockStopwatchSwitch,
  BackToTestStart,  // ShowTestModeStart(0), tmTest off, ClearQuestionItems, ...
  AlarmReset,
  CloseViewers,
  CloseMainWindow,
  DropDownQuestionCount,  // focus askCountCombo and toggle its list
  Contest,                // ContestClicked
  ToggleContentOrder,     // askInOrderCheck
  ToggleCheckMode,        // memoAnsExit, ModeButtonClicked(checkModeButton), memoAnsEnter
  TogglePicLock,
  TogglePracticeMode,  // memoAnsExit, focus showAnswerButton, ModeButtonClicked(practiceModeButton),
                       // memoAnsEnter
  ToggleNumLockBox,
  Editor,              // btEditorClick
  TogglePasswordKeep,  // cbPassword
  Print,               // bbPrintClick
  BigClock,            // bbSWClick
  ClockViewReset,      // bbSWClick without a sender
  // F1-F6.
  Help,
  About,
  Hints,  // bbHintClick
  BgmFolder,
  ToggleBgm,
  NextBgm,
  TestChoice,  // TestChoiceClicked
  VolumeDown,
  VolumeUp,
  PlayerChoice,  // btPlayerClick
  // The answer box.
  ShowAnswer,   // AnswerButtonClicked
  FocusViewer,  // the picture viewer, else the sound viewer
  AnswerColourNormal,
  PreviousQuestion,
  NextQuestion,
  ScrollQuestionUp,
  ScrollQuestionDown,
  RangeStartDown,  // PageDown: checkRangeStartSpin + 1, RangeStartStepped
  RangeStartUp,
  RangeEndDown,
  RangeEndUp,
  NumLockOn,
  // The media cycle's own viewer (<Ctrl>+<Alt> focuses it, <Ctrl> closes it).
  FocusPictureViewer,
  ClosePictureViewer,
  FocusSoundViewer,
  CloseSoundViewer,
};

std::string KeyActionName(KeyAction action);

struct KeyDecision {
  std::vector<KeyAction> actions;
  bool consumed = false;
};

// The keyboard map proper (MainWindow.FormKeyDown).
KeyDecision DecideFormKey(const KeyMapState& state, int key, Qt::KeyboardModifiers shift);
// The answer box's own keys (MainWindow.memoAnsKeyDown), for keys the map left.
// `answerEmpty`: the box holds no text; `wrongColour`: it shows the
// wrong-answer colour; `viewerVisible`: a picture or sound viewer is shown.
KeyDecision DecideAnswerBoxKey(const KeyMapState& state, int key, Qt::KeyboardModifiers shift,
                               bool answerEmpty, bool wrongColour, bool viewerVisible);

// The actions of features outside the screen. Each default does nothing, so
// a key whose feature is not built yet is harmless.
class MainScreenActions {
 public:
  virtual ~MainScreenActions() = default;
  // One action of the map; `shift` is the key's shift state.
  virtual void Run(KeyAction /*action*/, Qt::KeyboardModifiers /*shift*/) {}
  // Opens the question's picture or sound (the media cycle): `kind` 0
  // picture, 1 sound in the sound viewer, 2 second picture; `path` the file.
  virtual void OpenMedia(int /*kind*/, const std::string& /*path*/) {}
  // Plays or pauses the question's sound of the main window (bbSndClick).
  virtual void PlayQuestionSound() {}
  // Before a question is shown: the question sound stops and closes, an open
  // sound player and picture viewer close.
  virtual void StopQuestionMedia() {}
  // After the layout: the test-mode start screen is drawn again
  // (ShowTestModeStart), or the answer box's leave handling runs (memoAnsExit).
  virtual void ShowTestModeStart() {}
  virtual void AnswerBoxLeft() {}
  // The answer box's own events (the course of a run): a typed key that the
  // map left (true when it was swallowed), its key-up, the focus coming and
  // going (`to`: the control taking the focus), a click.
  virtual bool AnswerBoxKeyPress(int /*key*/, const QString& /*text*/) { return false; }
  virtual void AnswerBoxKeyUp(int /*key*/) {}
  virtual void AnswerBoxFocusIn() {}
  virtual void AnswerBoxFocusOut(QWidget* /*to*/) {}
  virtual void AnswerBoxClicked() {}
};

}  // namespace pm
