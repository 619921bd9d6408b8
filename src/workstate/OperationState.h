#pragma once
// The per-player operation state: each player finds the program as he or
// she left it. One line per player in "ぺるもら操作保存.txt" (volume, check
// boxes, editor options, last test, BGM, talk settings, team pictures, the
// watch list...) and one in "ぺるもら操作保存2.txt" (the day's game duels and
// the item counts last sent to the contest). Both files are scrambled data
// files of the settings folder shared by every PC; lines are comma text
// keyed by the player's name.
//
// The values live in OperationStateValues, which the main window owns;
// loading sets them and hands what concerns windows to OperationStateHooks
// in the order the program applies them.
#include <QDate>
#include <functional>
#include <string>
#include <vector>

#include "players/User.h"  // kBlankPlayerName

namespace pm {

inline constexpr const char* kWatchListLastTest = "▼最後に選択したテスト";
inline constexpr const char* kWatchListAllTests = "▼すべて表示（テストフォルダ）";
// Fields 0 to 41; the watch list follows.
inline constexpr int kOperationStateFixedFields = 42;

// The main character's talk balloon.
struct MainTalkSettings {
  bool answerColour = false;
  bool shown = true;
  int lines = 100;
  int speed = 3;
  int fontSize = 12;
  int maxWidth = 300;
  bool insideFrame = false;
};

// The mascot's talk (the same values go to all six balloons).
struct MascotTalkSettings {
  bool answerColour = false;
  int frequency = 3;
  int lines = 100;
  int displaySeconds = 5;
  int fontSize = 12;
  int maxWidth = 300;
};

struct OperationStateValues {
  // First file.
  // udVolume's position where it holds the PC's master volume; -1 where no
  // volume is known (a PC without a mixer, a player without a stored one),
  // stored as an empty field that sets nothing.
  int Volume = -1;
  bool MasterMute = false;
  bool NumLock = false;        // cbNumLock
  bool PicLock = false;        // cbPicLock
  bool MaterialCheck = false;  // the test selection's materialCheck
  int EditorHighlightBits = 15;
  int ResultFilterYear = 0, ResultFilterClass = 0, ResultFilterRow = 0;
  int EditorInputBits = 61;
  std::string AnswerSplitSymbols = " ,.!?\":";
  std::string AnswerHalfWidthChars = "，、；";
  std::string LastTestPath;  // a full path ("/" form); empty: none
  std::string BgmPath;
  bool BgmRandom = false;
  bool BgmOn = false;  // cbBGM
  int MaterialManagerBits = 0x31;
  std::string MainTalkFileText;  // as typed in the talk settings window
  std::string MascotTalkFileText;
  std::string MainTalkFile;  // the talk files in effect
  std::string MascotTalkFile;
  MainTalkSettings MainTalk;
  MascotTalkSettings MascotTalk;
  std::string WidthKeepChars;
  int WidthConvertBits = 15;
  std::string ReservedText;
  int ReservedBits = 0x05;
  std::string TeamPictureOwn = "サンプル選手画像11.bmp";
  std::string TeamPictureOther = "サンプル選手画像12.bmp";
  int GameHubBits = 0;
  // The watch list's own entries (without its two fixed last entries).
  std::vector<std::string> WatchList;
  // Loaded before the test selection window exists; it takes them over.
  std::vector<std::string> PendingWatchList;
  bool PendingWatchListSet = false;

  // Second file.
  int DuelsToday = 0;
  std::string LastSentItemCounts;
};

// Where the files are and who is saving.
struct OperationStateContext {
  std::string settingsPrefix;  // ".../設定/ぺるもら"
  std::string testsFolder;     // ".../テスト" ("/" form, no trailing "/")
  bool serverFlag = false;
  bool teacherEditMode = false;
  bool replayOperation = true;    // "操作を再現する"
  std::string bgmStandardFolder;  // BgmPath of a player without a line
  QDate today = QDate::currentDate();

  std::string FirstFile() const { return settingsPrefix + "操作保存.txt"; }
  std::string SecondFile() const { return settingsPrefix + "操作保存2.txt"; }
};

// What loading hands to the windows, in the program's order. Every hook may
// be empty (nothing to do there yet).
struct OperationStateHooks {
  // udVolume takes the position and the mixer follows as a click on it
  // does (0 mutes); then the master mute is set.
  std::function<void(int volume)> applyVolume;
  std::function<void(bool mute)> applyMasterMute;
  // cbNumLock and cbPicLock take the values; the picture lock is shown again.
  std::function<void(bool numLock, bool picLock)> applyCheckBoxes;
  // Outside the main window's creation: the editor counts as set up.
  std::function<void()> markEditorSetUp;
  // A BGM file that plays is stopped, its player closed, its name cleared.
  std::function<void()> stopBgm;
  // cbBGM takes the state; when on, the BGM starts.
  std::function<void(bool on)> applyBgmBox;
  // The talk settings window exists: its edits take the texts and the
  // talk files are the paths they name.
  std::function<bool()> talkWindowExists;
  std::function<std::string(const std::string& editText, bool mascot)> resolveTalkFile;
  std::string talkStandardMain, talkStandardMascot;
  // The test selection window exists: its watch list takes the entries
  // (the two fixed entries are appended by it).
  std::function<bool()> watchListWindowExists;
  std::function<void(const std::vector<std::string>& entries)> setWatchList;
  // The test selection's SelectedTest (the open test, or empty).
  std::function<void(const std::string& path)> setSelectedTest;
  std::string openTestPath;
  // A player is chosen (the player button does not show "プレイヤー選択").
  bool playerChosen = false;
  bool creating = false;
  // The print settings window loads the player's print settings.
  std::function<void(const std::string& name)> loadPrintSettings;
  std::function<void()> repaint;
};

// The first file's line of a player: fields 0 to 41, then the watch list.
std::vector<std::string> FirstFileFields(const std::string& name, const OperationStateValues& v,
                                         const std::string& testsFolder);
// The second file's line of a player.
std::vector<std::string> SecondFileFields(const std::string& name, const OperationStateValues& v,
                                          QDate today);

// "yyyy/mm/dd" whatever the machine's locale.
std::string SlashDate(QDate date);
// The last test's path as stored: relative to the tests folder with "\"
// between the parts; empty for a test directly in the tests folder, none,
// or one outside the folder.
std::string StoredTestPath(const std::string& testsFolder, const std::string& path);
// And back: the tests folder joined with the stored path ("\" read as "/").
std::string LoadedTestPath(const std::string& testsFolder, const std::string& stored);

// Replaces the line whose first comma-text field equals `name` (parsed the
// same way the loader parses it) or appends the line; returns the new text.
std::string ReplaceOrAppendLine(const std::string& text, const std::string& name, const std::string& line);
// The first line whose first comma-text field equals `name`, split; empty
// when none.
std::vector<std::string> FindPlayerLine(const std::string& text, const std::string& name, bool& found);

// Writes the state of player `name` (nothing on a client with no player and
// no teacher edit mode). The first file only with "操作を再現する" on. File
// access failures are reported by the data store and end the save; true
// when every file meant to be written was written.
bool SaveOperationState(const OperationStateContext& ctx, const OperationStateValues& v,
                        const std::string& name);

// Sets the values of player `name` from the files and hands them to the
// windows through the hooks. A field that is missing takes its value for a
// missing line (or stays as it is where that is "kept"); a field that is not
// a number keeps the current value.
void LoadOperationState(const OperationStateContext& ctx, OperationStateValues& v, const std::string& name,
                        const OperationStateHooks& hooks);

// Fields 0 to 41 applied to the values (used by the loader; exposed for tests).
void ApplyFirstFileFields(const std::vector<std::string>& fields, OperationStateValues& v,
                          const std::string& testsFolder);
// The values of a missing line.
void ApplyMissingFirstLine(OperationStateValues& v, const std::string& bgmStandardFolder);
// The second file's fields applied (DuelsToday 0 unless written today).
void ApplySecondFileFields(const std::vector<std::string>& fields, bool found, OperationStateValues& v,
                           QDate today);

}  // namespace pm
