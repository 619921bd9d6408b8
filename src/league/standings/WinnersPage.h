#pragma once
// The winners page "３.みんなの成績 " of the rest-time panel (`tsWinner`) and
// the league standings of the bonus-games page: three lists side by side
// (treasure hunt, tournament, league), each a one-line header memo over its
// body memo, with a caption label (a click shows the player's own row), a
// mode button and a page spin button. Rows are selected by click or
// <Enter>; the header and the body of a pair scroll together, also while an
// arrow key repeats (`tmKeyDownH`); the title picture widens the treasure
// list. The treasure ranking itself is drawn by the treasure hunt.
#include <QObject>
#include <functional>

#include "league/standings/Standings.h"

class QFont;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTimer;
class QToolButton;
class QWidget;

namespace pm {

struct StandingsHost {
  std::function<StandingsSource()> source;
  std::function<StandingsSettings()> settings;
  // ShowTreasureRanking (step) and the sort button of the treasure hunt.
  std::function<void(int step)> showTreasureRanking;
  std::function<void()> treasureSortClick;
};

// The league list of the bonus-games page (made by the league page).
struct LeagueListControls {
  QPlainTextEdit* memoLgT = nullptr;
  QPlainTextEdit* memoLg = nullptr;
  QLabel* lbLg = nullptr;
  QToolButton* spbtnLgUp = nullptr;
  QToolButton* spbtnLgDown = nullptr;
};

// A header memo over a body memo (`ScrollReportingPane` of the body): the memo
// that had the focus last is the scroll source, the other its partner.
struct MemoPair {
  QPlainTextEdit* header = nullptr;
  QPlainTextEdit* body = nullptr;
  QPlainTextEdit* ScrollSource = nullptr;
  QPlainTextEdit* ScrollPartner = nullptr;
  bool ArrowKeyHeld = false;
};

// The fixed-pitch Japanese font of the lists: a full-width character is
// exactly two half-width ones wide, so the columns line up.
QFont StandingsFont(int pointSize);

class WinnersPage : public QObject {
 public:
  WinnersPage(QWidget* tsWinner, QPlainTextEdit* memoWinnerTre, QPlainTextEdit* memoWinnerT,
              QPlainTextEdit* memoWinnerL, LeagueListControls league, StandingsHost host);

  StandingsState& State() { return state_; }

  // The handlers.
  void btWinnerTClick();
  void btWinnerLClick();
  void RefreshTournamentWinners(int step);
  void RefreshLeagueWinners(int step);
  // ShowLeagueStandings kind 0 on the bonus-games page; the result (also
  // kept as OwnLineShown of the league file).
  bool ShowLeagueTable(int step);
  // The standings of kind 0-3 on their list; the result.
  bool ShowStandings(int kind, int step);
  void lbLgClick();
  void lbWinnerTClick();
  void lbWinnerLClick();
  void lbWinnerTreClick();
  // Row selection at the caret line of a body memo.
  void memoClick(QPlainTextEdit* memo);
  void memoWinnerTreTClick();
  void imWinnerTitleClick();
  void rbTreClick();
  void ShowAllTimeTreasures();
  void tmKeyDownHTimer();
  // RememberWinnerSelection of a list's memo (0, 1 or 2).
  void RememberWinnerSelection(int list);
  // UpdateWinnerFocus of the treasure list.
  void UpdateWinnerFocus();
  // Every list drawn again.
  void RefreshAll();
  // The mode buttons back at their first view (tag 0).
  void ResetModeButtons();
  // The cached texts read again at the next redraw.
  void ForgetCaches();
  // The rewards' share of a player change: caches, tags, selections and
  // every OwnLineShown (the pages stay).
  void ResetForPlayer();
  // The treasure list's focus records (3 trips in progress, 4 past trips)
  // for the treasure ranking.
  StandingRow& TreasureSelectedRow(bool pastTrips);
  StandingRow& TreasureOwnRow(bool pastTrips);

  QWidget* tsWinner;
  QLabel* imWinnerTitle;
  QSplitter* spWinner;
  QSplitter* tournamentLeagueSplitter;
  QWidget* pnWinnerTre;  // the treasure panel (Panel5)
  QWidget* pnWinnerT;
  QWidget* pnWinnerL;
  QLabel* lbWinnerTre;
  QLabel* lbWinnerT;
  QLabel* lbWinnerL;
  QPlainTextEdit* memoWinnerTreT;
  QPlainTextEdit* memoWinnerTre;
  QPlainTextEdit* memoWinnerTT;
  QPlainTextEdit* memoWinnerT;
  QPlainTextEdit* memoWinnerLT;
  QPlainTextEdit* memoWinnerL;
  QPushButton* btWinnerTre;
  QPushButton* btWinnerT;
  QPushButton* btWinnerL;
  QToolButton* spbtnTreUp;
  QToolButton* spbtnTreDown;
  QToolButton* spbtnTUp;
  QToolButton* spbtnTDown;
  QToolButton* spbtnLUp;
  QToolButton* spbtnLDown;
  QWidget* pnTre;
  QRadioButton* rbTre;
  QRadioButton* allTimeTreasuresRadio;
  QTimer* tmKeyDownH;
  LeagueListControls league;
  MemoPair pairTre, pairT, pairL;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Apply(const StandingsView& v);
  void OwnRowToggle(int list);
  void Synchronise(MemoPair& pair, QPlainTextEdit* sender);
  MemoPair* PairOf(QObject* memo);
  int ListOf(QPlainTextEdit* body) const;

  StandingsState state_;
  StandingsHost host_;
  bool treasureWide_ = false;
};

}  // namespace pm
