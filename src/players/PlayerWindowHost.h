#pragma once
// What the player window needs of the main window, passed in so that the
// players library does not depend on the application shell.
#include <QKeyEvent>
#include <functional>
#include <string>
#include <vector>

#include "players/User.h"

namespace pm {

// The registration settings of section "その他" and the computer players.
struct RegistrationSettings {
  bool newRegistrationForbidden = false;     // "新規登録禁止"
  bool changeForbidden = false;              // "学年変更禁止"
  bool passwordRequired = false;             // "パスワード登録必須"
  std::vector<std::string> computerPlayers;  // "自動プレイヤー名"
};

struct PlayerWindowHost {
  bool serverFlag = false;
  std::function<std::string()> fontName;  // the main window's font name
  std::function<User()> currentPlayer;    // the main window's current player
  std::function<bool()> teacherEditMode;
  std::function<RegistrationSettings()> settings;
  std::function<void(QKeyEvent*)> mainKeyDown;  // the main window's key handler
  std::function<void(QKeyEvent*)> mainKeyUp;
  std::function<void()> showHelp;  // <F1>
  // After a change of name: the player's lines in the other data files follow.
  std::function<void(const std::string& oldName, const std::string& newName)> renamePlayer;
  // After a change that can alter today's birthdays.
  std::function<void()> birthdaysChanged;
};

}  // namespace pm
