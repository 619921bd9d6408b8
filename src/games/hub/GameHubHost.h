#pragma once
// What the game hub needs of the main window: the master-volume keys and the
// key-ups, teacher edit mode, the font, the window's place, the help, the
// BGM player, the records and the sound output. Every default is a harmless
// stand-in, so the hub runs without the main window (tests, pelmora-dev).
#include <QRect>
#include <QString>

class QKeyEvent;

namespace pm::games {

class GameRecordServices;
class GameSoundOutput;

// The main window's BGM player as the hub sees it.
enum class BgmPlayerState { Closed, Playing, Paused, Stopped };

class GameHubHost {
 public:
  virtual ~GameHubHost() = default;
  // Shift+F5 and Shift+F6: the main window lowers or raises the master volume.
  virtual void MainFormKeyDown(QKeyEvent&) {}
  // Every key-up of the hub and its dialogs.
  virtual void MainFormKeyUp(QKeyEvent&) {}
  virtual bool TeacherEditMode() const { return false; }
  // The main window's font face ("ＭＳ ゴシック" until one is set).
  virtual QString MainFontFace() const { return QStringLiteral("ＭＳ ゴシック"); }
  // The main window's frame on the screen; empty: centre on the screen.
  virtual QRect MainWindowGeometry() const { return {}; }
  // The help of the active window and page.
  virtual void ShowHelpContext() {}
  // The program's folder, where "画像と音声" and the picture tool lie.
  virtual QString ProgramFolder() const;

  // The BGM: its state, and the BGM state value (1: stop with notification
  // rather than pause).
  virtual BgmPlayerState BgmState() const { return BgmPlayerState::Closed; }
  virtual int BgmRunMode() const { return 0; }
  virtual void StopBgm() {}
  virtual void PauseBgm() {}
  virtual void ResumeBgm() {}

  // The records of the results and the sound output of the games.
  virtual GameRecordServices& Records();
  virtual GameSoundOutput& Sounds();
};

}  // namespace pm::games
