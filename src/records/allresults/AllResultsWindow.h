#pragma once
// The all-results window "実施したすべてのテストの成績": the report of one
// player (records/allresults/AllResults.h) beside the player list, which a
// teacher narrows by school year, class and reading row. Made once and shown
// modally from the records page.
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace pm {

// What the window needs of the main window; every function may be empty.
struct AllResultsHost {
  std::string settingsFolder;  // the user file "登録ユーザー.txt" lies there
  std::string testsFolder;
  std::string recordsFolder;
  // The current player (name, school year, class).
  std::function<std::string()> playerName;
  std::function<int()> playerYear;
  std::function<int()> playerClass;
  std::function<bool()> teacherEditMode;
  // `MakeClassLabel` and `FillClassCombo` (items for a school year).
  std::function<std::string(int year, int cls)> classLabel;
  std::function<std::vector<std::string>(int year)> classItems;
  // The main window's key map (<F3>) and its shared key-up handler.
  std::function<void(int key, Qt::KeyboardModifiers)> mainKeyDown;
  std::function<void(int key, Qt::KeyboardModifiers)> mainKeyUp;
  std::function<void()> showHelp;
  // Reads a test (the data store's ReadCryptFile when empty).
  std::function<std::string(const std::string& path)> readTest;
};

class AllResultsWindow : public QDialog {
  Q_OBJECT
 public:
  explicit AllResultsWindow(AllResultsHost host, QWidget* parent = nullptr);

  AllResultsHost& Host() { return host_; }

  std::string LastReportName;
  int LastReportCount = 0;
  std::string RememberedEntry;
  bool MayFilter = false;
  // How often the report was built (for tests).
  int ReportBuilds = 0;

  QLabel* nameTitle;
  QPlainTextEdit* reportText;
  QListWidget* playerList;
  QComboBox* yearCombo;
  QComboBox* classCombo;
  QComboBox* readingRowCombo;
  QComboBox* reportCountCombo;
  QPushButton* closeButton;

  // The opener's steps (the records page's button): filters from the
  // remembered (year, class, row), the list rebuilt, the current player's
  // entry selected, teacher edit mode, caption. Then ShowModal.
  void Prepare(int year, int klass, int row, bool teacher, const std::string& caption);
  int ShowModal();
  // Instead of the modal showing, for tests: the window is shown (not
  // modally) and the hook decides the result.
  static std::function<int(AllResultsWindow&)>& ShowHook();

  // The showing steps.
  void FormShow();
  // The player list; `sender` is the filter box that changed, or null.
  void FilterChanged(QObject* sender);
  void YearChanged();
  // The report of the selected entry (rebuilt only for another player or
  // count).
  void ShowSelectedPlayersReport();
  // The key table; true when the key is swallowed.
  bool FormKeyDown(int key, Qt::KeyboardModifiers shift);
  // The entry of a user-file line: class label, a blank, the name.
  std::string EntryOfUserLine(const std::string& line) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildControls();
  void SetHints();
  // The steps of FilterChanged.
  void RememberEntry(QObject* sender);
  void FillPlayerList();
  void SelectRememberedEntry();
  void FillClassBox(int year);
  void FocusAndPoint(QWidget* w);
  std::string ClassLabel(int year, int cls) const;
  AllResultsHost host_;
  int ctrlCycle_ = 0;
  int altCycle_ = 0;
};

}  // namespace pm
