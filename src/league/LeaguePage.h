#pragma once
// The league half of the bonus-games page (`tsLg`): the rules picture
// `imLgTitle`, the standings' header and body (`memoLgT`, `memoLg`), their
// page button `spbtnLg` and own-row label `lbLg`, the season texts
// `seasonEndLabel`-`3`, the duel button `bbLgGame` and the table button
// `bbLgGameData`. The tournament's half sits on the left of the same page.
#include <QObject>
#include <functional>
#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace pm {

struct LeagueTexts;

class LeaguePage : public QObject {
 public:
  // Builds the controls on `tsLg` around the screen's `memoLg`.
  LeaguePage(QWidget* tsLg, QPlainTextEdit* memoLg);

  QWidget* tsLg;
  QLabel* imLgTitle;
  QLabel* imLg;
  QPlainTextEdit* memoLgT;
  QPlainTextEdit* memoLg;
  QLabel* lbLg;
  QWidget* spbtnLg;  // the page spin button: up the previous page, down the next
  QToolButton* spbtnLgUp;
  QToolButton* spbtnLgDown;
  QLabel* seasonEndLabel;
  QLabel* bonusLabel;
  QLabel* specialPrizeLabel;
  QPushButton* bbLgGame;
  QPushButton* bbLgGameData;

  // The rules over the table (true) or the table itself.
  void ShowRules(bool shown);
  // The three season texts.
  void ShowTexts(const LeagueTexts& texts);
  // DrawLeagueRules on imLgTitle with the main font and the minimum games.
  void DrawRules(const std::string& fontName, int minimumGames);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace pm
