#pragma once
// "画像作成": asks whether the picture the tool has just saved becomes the own
// team's picture, the opponent's, or neither. Created once, so its choice
// stays from one use to the next.
#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

namespace pm::games {

class GameHubHost;

class TeamPictureChoiceDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TeamPictureChoiceDialog(GameHubHost& host, QWidget* parent = nullptr);

  enum class Choice { Own, Opponent, None };
  Choice Chosen() const;

  QLabel* toolIcon = nullptr;
  QLabel* question = nullptr;
  QRadioButton* ownChoice = nullptr;
  QRadioButton* opponentChoice = nullptr;
  QRadioButton* neitherChoice = nullptr;
  QPushButton* btOK = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  GameHubHost& host_;
};

}  // namespace pm::games
