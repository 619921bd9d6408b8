#pragma once
// The user file "登録ユーザー.txt" and the running-player list "players.txt"
// of the settings folder, both in the scrambled data form.
//
// Every change of the user file is a locked read-modify-write, so that
// several PCs sharing the program folder never overwrite each other's
// registrations; reads take the file as it is. The running-player list is
// updated the same way.
#include <QDate>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "players/User.h"

namespace pm {

inline constexpr const char* kUserFileName = "登録ユーザー.txt";
inline constexpr const char* kRunningPlayersFileName = "players.txt";

// One entry of the main window's list of today's birthdays.
struct BirthdayEntry {
  std::string Name;
  std::string Address;    // prefecture name, or the typed number
  std::string YearName;   // from YearNames
  std::string BirthText;  // "m月d日" (+ "(本当は2月29日)")
  int Age = 0;
};

class UserRegistry {
 public:
  // settingsFolder: the program folder's "設定" folder.
  explicit UserRegistry(std::string settingsFolder);

  const std::string& UserFilePath() const { return userFile_; }
  const std::string& RunningPlayersPath() const { return runningFile_; }

  // The line index of user.PlayerCode (then every field of `user` is set from
  // it) or -1. `lines` receives every line of the file when the file exists.
  int FindUser(User& user, std::vector<std::string>* lines = nullptr) const;
  // Every line of the user file (empty when there is none).
  std::vector<std::string> AllLines() const;

  // Adds (mask Add), deletes (mask Delete) or rewrites the fields of `mask` of
  // the line that holds `key`. Returns the line index, -1 (not found, refused
  // or the file could not be written) or -2 (add refused: the name exists).
  int WriteUser(const std::string& key, const User& user, std::uint32_t mask);

  // A player code (12 characters of the prefix or of the time now, then 8
  // random ones) that no line of the user file holds.
  std::string NewPlayerCode(const std::string& prefix = {}) const;

  // Adds `code` to the running-player list. With checkRunning off nothing is
  // done. A code already in the list is refused with the box "選択したプレイヤ
  // ーは，すでにぺるもらを実行中です。" unless it is `ownCode`, the player this
  // PC runs already.
  bool AddRunningPlayer(const std::string& code, bool checkRunning, const std::string& ownCode = {});
  // Removes `code` from the list; false when the list could not be written
  // (then `message`, when not empty, is shown).
  bool RemoveRunningPlayer(const std::string& code, const std::string& message = {});
  // Deletes the list (the server does it at start and exit).
  void DeleteRunningPlayers();
  std::vector<std::string> RunningPlayers() const;

  // Today's birthdays among the registered players.
  std::vector<BirthdayEntry> BuildBirthdayList(QDate today = QDate::currentDate()) const;

  // Called when an add is refused for a duplicate name (the registration page
  // moves the focus to its name box).
  std::function<void()> OnDuplicateName;

 private:
  std::string settingsFolder_;
  std::string userFile_;
  std::string runningFile_;
};

// Lines of a file text (CR LF, LF or CR); a last empty line is not a line.
std::vector<std::string> SplitFileLines(const std::string& text);
// Lines joined with CR LF after each line.
std::string JoinFileLines(const std::vector<std::string>& lines);

}  // namespace pm
