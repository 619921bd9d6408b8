#pragma once
// The player window "プレイヤー選択": choosing a registered player with the
// password, filtered by school year, class and reading row; its registration
// page registers new players and changes registrations. Other windows open it
// as a plain chooser (SetChooserMode) and take PickedUser.
#include <QDialog>
#include <array>
#include <string>
#include <vector>

#include "players/ClassNames.h"
#include "players/PlayerWindowHost.h"
#include "players/RegistrationCheck.h"
#include "players/User.h"
#include "players/UserRegistry.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabBar;
class QWidget;

namespace pm {

class KeyComboBox;
class RichEditMargin;

class PlayerWindow : public QDialog {
  Q_OBJECT
 public:
  // Modal results.
  enum Result { Chosen = 1, Cancelled = 2, ChosenJustRegistered = 6, Left = 7 };

  // programFolder: the folder holding "設定".
  PlayerWindow(const std::string& programFolder, PlayerWindowHost host, QWidget* parent = nullptr);
  ~PlayerWindow() override;

  // Full window (the main window's player button: registration, running-player
  // check) or a plain chooser for another window.
  void SetChooserMode(bool chooser);
  void EnableRegistration(bool enabled);

  UserRegistry& Registry() { return registry_; }
  User ChosenUser;      // the main window's player as chosen here
  User PickedUser;      // the player picked in the last OK, in either mode
  User LastRegistered;  // registered last during this showing
  std::vector<std::string> UserLines;
  std::array<int, 3> SavedFilter{0, 0, 0};
  std::string SelectedText;
  bool CheckRunning = false;
  std::vector<BirthdayEntry> BirthdayPlayers;

  // The list text of a player: MakeClassLabel + " " + name.
  static std::string ListText(const User& user);

  // Rebuilds the player list; `fromFilter` is true when a filter changed.
  void RebuildPlayerList(bool fromFilter);
  // The school combo box from the lines of the class-name list.
  void LoadSchoolList(const std::vector<std::string>& listLines);
  void LoadClassTables(const std::string& school);
  void BuildBirthdayList();

  // Actions (the buttons and keys call these; tests may call them too).
  void OkClicked();
  void LeaveClicked();
  void RegisterClicked();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void BuildChooserSide();
  void BuildRegistrationPage();
  void ConnectControls();
  // The lines of the class-name list file; `exists` tells whether there is one.
  std::vector<std::string> ReadClassList(bool& exists) const;
  void SetHints();
  void SetRegistrationHints();
  void FillYearCombos();
  void FillRegistrationClassCombo();
  void ClearRegistrationFields();
  void FillChangePage(const User& user);
  bool TabChangingToChange();
  void TabChanged(int index);
  void RegisterNew();
  void ChangeRegistration();
  RegistrationInput PageInput() const;
  RegistrationRules Rules() const;
  void FocusField(RegistrationField field);
  bool HandleKey(QKeyEvent* event);
  void MoveFocusRing();
  std::string SelectedCode() const;

  PlayerWindowHost host_;
  std::string programFolder_;
  std::string settingsFolder_;
  std::string classListPath_;
  UserRegistry registry_;
  ClassTables classTables_;
  std::vector<std::string> schoolCodes_;
  bool chooser_ = false;
  int previousTab_ = 0;
  bool resultSet_ = false;
  int focusRing_ = 0;

 public:
  // Controls, named for what they hold; their object names (the layout's
  // names, which the help lines, the guide and the tests use) are listed in
  // docs/GLOSSARY.md.
  KeyComboBox* yearFilterCombo = nullptr;
  KeyComboBox* classFilterCombo = nullptr;
  KeyComboBox* readingRowFilterCombo = nullptr;
  QListWidget* playerList = nullptr;
  QLabel* passwordCaption = nullptr;  // "パスワード" under the list (object name "Label9")
  QLineEdit* passwordEdit = nullptr;
  QCheckBox* showPasswordCheck = nullptr;
  QPushButton* btOK = nullptr;
  QPushButton* btCancel = nullptr;
  QPushButton* leaveButton = nullptr;
  QPushButton* deleteButton = nullptr;
  QTabBar* registrationTabs = nullptr;
  QWidget* registrationPanel = nullptr;
  QLabel* registrationTitle = nullptr;
  QLabel* instructionsFirstLine = nullptr;
  QLabel* instructionsSecondLine = nullptr;
  QLineEdit* newNameEdit = nullptr;
  KeyComboBox* newReadingRowCombo = nullptr;
  QLabel* newPasswordCaption = nullptr;
  QLineEdit* newPasswordEdit = nullptr;
  QCheckBox* showNewPasswordCheck = nullptr;
  KeyComboBox* newYearCombo = nullptr;
  KeyComboBox* newClassCombo = nullptr;
  KeyComboBox* newSchoolCombo = nullptr;
  KeyComboBox* newPrefectureCombo = nullptr;
  QLineEdit* newBirthdayEdit = nullptr;
  RichEditMargin* registrationHelpText = nullptr;
  QPushButton* registerButton = nullptr;
  QLabel* schoolCaption = nullptr;
  QLabel* schoolNote = nullptr;
};

}  // namespace pm
