#pragma once
// The league table window "リーグ戦　順位表" (`LeagueStandingsWindow`): one game kind
// and setting of the local game record files, ranked by any column, filtered
// by school year, class and the way the games were played, page by page,
// with the player's row, a selected row, deletion in teacher edit mode and
// the contest's ranking page of the game.
#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "rewards/leaguetable/GameTable.h"

class QComboBox;
class QLabel;
class QPushButton;
class QScrollBar;

namespace pm {

class SpinButton;

// The table `gameGrid`: drawn by the window, two fixed columns (rank and name)
// and one fixed title row, no scroll bars of its own.
class GameGrid : public QWidget {
 public:
  explicit GameGrid(QWidget* parent);
  std::vector<std::vector<QString>> cells;  // rows x columns, row 0 the titles
  std::vector<int> colWidths;
  std::vector<int> rowHeights;
  int leftCol = 2;  // the first scrolled column shown
  int topRow = 1;   // the first data row shown
  int currentRow = 0;
  bool highlight = false;
  std::vector<int> markedColumns;  // drawn in the summary's colour
  QColor markColour = QColor(170, 0, 0);
  QColor gridColour = QColor(0xFF, 0xFF, 0xF0);
  // The cell under a point (row, column); -1 outside.
  std::pair<int, int> CellAt(QPoint p) const;
  QRect CellRect(int row, int col) const;
  int VisibleColumns() const;
  int VisibleRows() const;
  std::function<void(int row, int col)> mouseDown;
  std::function<void(int delta)> wheel;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
};

struct GameDataHost {
  std::function<std::string()> leagueFolder;  // ".../休み時間/リーグ戦/"
  std::function<std::string()> fontName;
  std::function<std::string()> playerName;
  std::function<std::vector<std::string>()> gradeItems;           // the player window's school years
  std::function<std::vector<std::string>(int grade)> classItems;  // `FillClassCombo`
  std::function<int()> linesPerPage;                              // "ニュース表示数"
  std::function<std::int64_t()> rankLimit;                        // `RankLimit`
  std::function<int()> qualifyAdjust;                             // "規定試合数"
  std::function<bool()> teacherEditMode;
  std::function<void()> toggleTeacherEditMode;                      // <F3>
  std::function<bool()> takingPartInContest;                        // the caption's "全国大会参加中"
  std::function<void(QPushButton*)> updateContestButton;            // `UpdateContestButton`
  std::function<std::string()> contestSite;                         // scheme + "//" + host
  std::function<void(const std::string& address)> openContestPage;  // `ContestWindow.bbShowRankingClick`
  std::function<int()> lastResultCode;                              // the hub's last result code
  std::function<void(int key, Qt::KeyboardModifiers)> mainKeyUp;    // `MainWindow.FormKeyUp`
  std::function<void()> showHelp;
  std::function<QColor()> gridColour;  // `memoLg`'s colour
  std::function<std::int64_t(const std::string& path)> fileAge;
  std::function<int(const std::vector<std::string>&, int column)> columnStats;
};

class LeagueStandingsWindow : public QDialog {
 public:
  LeagueStandingsWindow(QWidget* mainWindow, GameDataHost host);
  ~LeagueStandingsWindow() override;

  int GetSelectedOption();
  void cobGameKindChange(bool byUser);
  void cobGameAChange();
  void cobGameEChange();
  void bbRefreshClick();
  void btDeleteClick();
  void lbWinnerClick();
  void gameGridMouseDown(int row);
  void spbtnPageUpClick();
  void spbtnPageDownClick();
  void bbContestRankingLgClick();
  // The contest page's address of the shown kind and setting.
  std::string ContestPageAddress() const;
  void FormShow();

  QComboBox* cobGameKind;
  QComboBox* cobGameE;
  QComboBox* cobGameD;
  QComboBox* cobGameC;
  QComboBox* cobGameA;
  QComboBox* cobGameB;
  QPushButton* bbRefresh;
  QPushButton* btDelete;
  QPushButton* btClose;
  QPushButton* bbContestRankingLg;
  QLabel* lbWinner;
  GameGrid* gameGrid;
  QScrollBar* scrH;
  QScrollBar* scrV;
  SpinButton* spbtnPage;

  // Set by the record keeper when it saved a game: the next showing opens
  // on the hub's last game.
  bool ShowAfterGame = false;
  // The grid's Tag (a selected row is highlighted) and the summary's Tag
  // (own-row mode).
  int GridTag = 0;
  int WinnerTag = 0;
  // Whether the last setting list drop-down was asked (tests read it).
  int DropDowns = 0;
  GameTableState& Table() { return table_; }
  const std::string& ShownPath() const { return shownPath_; }

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildRows(int step);
  void ClearRows(bool titlesToo);
  void SetTitles();
  void DropDownSettings();
  void UpdateMarks();
  GameDataHost host_;
  GameTableState table_;
  std::array<std::vector<std::string>, kGameKindCount> texts_;
  std::array<std::int64_t, kGameKindCount> ages_{};
  std::string shownPath_;
  bool kindChanged_ = false;
  int sortTag_ = 0;
  int lastParticipants_ = 0;
  int lastQualifying_ = 0;
};

}  // namespace pm
