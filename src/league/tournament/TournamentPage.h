#pragma once
// The tournament half of the bonus-games page (`tsLg`, left of the league):
// the bracket picture `imTm`, the prize label `prizeLabel`, the entry edit
// `entryPointsEdit` with `entryPointsCaption` and its spin button `entryPointsSpin`, the
// start button `entryButton` and the duel button `bbTmGame`, and the result
// animation's timer `tmTm`.
#include <QImage>
#include <QObject>
#include <functional>

#include "league/tournament/TournamentPicture.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;
class QWidget;

namespace pm {

struct TournamentHost {
  // A fresh context: the player's points, the settings, DuelsToday, the
  // news, the draws, the connected PCs and OwnLineShown of the history.
  std::function<TournamentContext()> context;
  // DuelsToday after a duel.
  std::function<void(int)> setDuelsToday;
  // The hub for the player's round (caption and fields as the round asks);
  // the result code, 2 when no game was played.
  std::function<int(int round)> playDuel;
  // The rest-time panel refreshed after the tournament.
  std::function<void()> refreshPanel;
  std::function<void()> playChangeSound;
  std::function<void()> playBestSound;
  std::function<void()> stopSound;
  std::function<BracketStyle()> style;
  // The font colour of the main window (entryButton's caption at rest).
  std::function<QColor()> textColour;
};

class TournamentPage : public QObject {
 public:
  TournamentPage(QWidget* tsLg, QLineEdit* entryPointsEdit, TournamentHost host);

  TournamentState& State() { return state_; }
  // The picture shown in imTm and the off-screen bracket.
  const QImage& Shown() const { return shown_; }
  const QImage& Bitmap() const { return bitmap_; }

  void EnterTournament();
  void bbTmGameClick();
  void tmTmTimer();
  void RaiseEntryPoints();
  void LowerEntryPoints();
  // DrawTournamentRules while no tournament ran since the start.
  void ShowRulesWhenIdle();

  QWidget* tsLg;
  QLabel* imTm;
  QLabel* prizeLabel;
  QLabel* entryPointsCaption;
  QLineEdit* entryPointsEdit;
  QWidget* entryPointsSpin;
  QToolButton* entryPointsUp;
  QToolButton* entryPointsDown;
  QPushButton* entryButton;
  QPushButton* bbTmGame;
  QTimer* tmTm;
  int imTmTag = 0;  // the animation's step

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowPicture();
  // The prize line, its lines broken where a reader breaks them.
  void SetPrizeText(const QString& text);
  void SetEntryEnabled(bool enabled);
  void PlayTournamentRound(int resultCode);

  TournamentHost host_;
  TournamentState state_;
  QImage bitmap_;
  QImage shown_;
};

}  // namespace pm
