#pragma once
// The chatter balloons of the world-trip map. The main character's chatter
// ("メインキャラ") is one balloon that rises slowly from below the map to
// above it, line after line of its chatter file, with one of the six
// children beside it. The mascot chatter ("vu") puts short balloons above
// the six flying mascots (balloon i belongs to map character i + 2), at
// random or when a mascot is clicked.
//
// Both read a chatter file: a test file of the tests folder, by default
// "99 ヘルプ/02 おしゃべり/メインキャラ_01.txt" and ".../vu_01.txt", or the
// test now open. A line is read as converted question text and painted
// once into its balloon picture by the worksheet's line painter; every tick
// only the rounded frame and that picture go onto the map picture.
//
// The records keep the program's own names (BalloonPicture, MainTalk, MascotTalk);
// BalloonPicture is the line painter's balloon record, its Flag the answer-colour
// switch ("解答色で表示").
#include <QColor>
#include <QImage>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "markup/LoadedTest.h"
#include "markup/TestLoader.h"
#include "markup/typeset/QuestionTypesetter.h"
#include "testrun/worksheet/TestLineDrawing.h"
#include "trip/MapData.h"

namespace pm {

// The fills of the balloons (0xBBGGRR): pale yellow, pale green, pale cyan,
// cream; one drawn by Random(4) for every line.
inline constexpr std::array<std::uint32_t, 4> ChatterBalloonColors{0x90FFFF, 0xEEFFEE, 0xFFFFE0, 0xC8FFFF};
// A colour of the program's 0xBBGGRR form.
QColor ChatterColour(std::uint32_t bgr);

// The main character's chatter.
struct MainTalk {
  BalloonPicture Balloon;
  bool Show = true;      // "おしゃべりを表示する"
  std::string FileName;  // the chatter file (full path)
  std::vector<std::string> Lines;
  int LineIndex = 0;     // the line shown
  int LineCount = 0;     // the lines loaded
  int LinesToLoad = 20;  // "読み込み行数"
  int X = 0, Y = 0;      // the balloon picture's top-left on the map picture
  int Step = -2;         // vertical move a map tick: minus the speed "速さ"
  int AreaWidth = kMapWidth;
  int EndY = 0;  // a top above this has left the map
  int AreaHeight = kMapHeight;
  bool AnswerFrames = false;  // "解答枠で表示"
};

// The mascot chatter: six balloons, one per flying mascot.
struct MascotTalk {
  std::array<BalloonPicture, 6> Balloons;
  std::array<int, 6> Timers{};  // 0 not shown, else map ticks since it started
  std::string FileName;
  std::vector<std::string> Lines;
  int LineIndex = 0;
  int LineCount = 0;
  int LinesToLoad = 20;
  int ShowSeconds = 3;  // "表示時間(秒)"
  int Frequency = 20;   // "表示頻度": chance out of 200 a tick; 0 only on a click
};

// The settings' chatter files (section "メイン画面"), all full paths.
struct ChatterPlaces {
  std::string testsFolder;    // the data folder "テスト"
  std::string chatterFolder;  // ChatterFolder: where the open dialog starts
  std::string standardMain;   // StandardMainChatterFile
  std::string standardRuma;   // StandardRumaChatterFile
  bool fixedMain = false;     // FixedMainChatter
  bool fixedRuma = false;     // FixedRumaChatter
};

struct SettingsValues;
// The chatter files of the settings; where a value is empty (no settings
// file), the tests folder and the standard names.
ChatterPlaces ChatterPlacesOf(const SettingsValues& settings, const std::string& testsFolder);

// The two file edits of the talk settings (edFN, edFNR).
enum class ChatterEdit { Main, Ruma };

// What a typed chatter file is resolved against.
struct ChatterPathContext {
  ChatterPlaces places;
  std::string testChoiceCaption;  // the caption of the test-choice button btMondaiSentaku
  std::string openTest;           // the open test's path, empty when none
  bool teacherEditMode = false;
};

// The path rule of ResolveChatterFilePath: blank gives the standard file,
// the test-choice button's caption the open test (the standard file when
// none is open), anything else that file of the tests folder. Outside
// teacher edit mode a file that lies outside the tests folder is not read:
// the standard file stands in.
std::string ChatterFilePath(ChatterEdit edit, const std::string& text, const ChatterPathContext& context);

// What the chatter needs of the main window.
struct ChatterHost {
  std::function<int(int n)> random;                // the simple generator; none: the program's
  std::function<ChatterPlaces()> places;           // the settings' chatter files
  std::function<std::string()> fontName;           // the main window's font name
  std::function<TestLoadSettings()> loadSettings;  // display settings the line painter reads
  std::function<int()> textFontSize;               // "文章フォントサイズ"
  std::function<QImage(int index)> anime;          // imlAnime image (the six children, two frames each)
  std::function<std::string()> testChoiceCaption;
  std::function<std::string()> openTest;
  std::function<bool()> teacherEditMode;
};

class ChatterBalloons {
 public:
  // The start values of the main window's creation.
  ChatterBalloons();

  // DrawChatterBalloon: the main balloon on the map's working picture, then
  // moved by Step; once it has left the map the next line starts below it.
  void DrawChatterBalloon(QImage& work, int mapTick);
  // NextMainChatterLine: the main balloon's next line and start position.
  void NextMainChatterLine();
  // ShowChatterLine: mascot balloon i with its top at y, centred on x.
  void ShowChatterLine(QImage& work, int i, int x, int y);
  // NextChatterLine: the mascot chatter's next line painted into balloon i.
  void NextChatterLine(int i);
  // ResolveChatterFilePath: the chatter file a file edit's text names; the
  // chatter reloads at its next line, and for the main edit the balloon on
  // the map ends at the next tick and the mascots' talk stops.
  std::string ResolveChatterFilePath(ChatterEdit edit, const std::string& text);
  ChatterPathContext PathContext() const;

  // ChatterFile: up to `maximum` lines of a chatter file, taken cyclically
  // from `first` (-1 a random line), converted for display. Returns the
  // count; a missing file gives none.
  int ChatterFile(const std::string& path, std::vector<std::string>& lines, int first, int maximum);

  MainTalk Main;
  MascotTalk Ruma;
  // The texts of the talk settings' file edits (edFN, edFNR), kept with the
  // player's operation state.
  std::string MainEditText, RumaEditText;
  ChatterHost host;

 private:
  int Draw(int n);
  bool LoadLines(std::vector<std::string>& lines, int& index, int& count, int toLoad, const std::string& file,
                 const std::string& standard, bool fixed);
  void PaintLine(BalloonPicture& balloon, const std::string& line, bool answerFrames);
  void DrawFrame(QImage& work, const BalloonPicture& balloon, int x, int y);

  LoadedTest test_;
  QuestionTypesetter typesetter_;
};

}  // namespace pm
