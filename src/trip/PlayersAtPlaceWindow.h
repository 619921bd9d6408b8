#pragma once
// The players standing at one place of the world trip: a small modal window
// with the list ListPlayersAtPlace made.
#include <QDialog>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>

#include "trip/PlayersPerPlace.h"

namespace pm {

class PlayersAtPlaceWindow : public QDialog {
 public:
  explicit PlayersAtPlaceWindow(QWidget* parent = nullptr);

  // Fills the memo and the caption; the font of the main window's lists.
  void Fill(const PlaceListing& listing, const QString& fontName, int pointSize);

  QPlainTextEdit* Memo1;
  QPushButton* btClose;
  // Key-up goes to the main window.
  std::function<void(QKeyEvent*)> MainKeyUp;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
};

// ListPlayersAtPlace's window: filled and shown modally (a test may set
// the hook to look at the window instead of showing it).
void ShowPlayersAtPlace(const PlaceListing& listing, const QString& fontName, int pointSize,
                        QWidget* parent = nullptr);
std::function<void(PlayersAtPlaceWindow&)>& MapPlayerShowHook();

}  // namespace pm
