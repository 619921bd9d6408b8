#pragma once
// A host that records what the hub asks of the main window, stub games and a
// helper that acts on a modal window once it shows.
#include <QApplication>
#include <QTimer>
#include <functional>
#include <memory>

#include "games/GameBooking.h"
#include "games/GameSounds.h"
#include "games/hub/GameHubHost.h"

namespace pm::games::test {

class RecordingHost : public GameHubHost {
 public:
  GameRecordServices& Records() override { return records; }
  GameSoundOutput& Sounds() override { return sounds; }
  bool TeacherEditMode() const override { return teacher; }
  void MainFormKeyDown(QKeyEvent&) override { ++volumeKeys; }
  void MainFormKeyUp(QKeyEvent&) override { ++keyUps; }
  void ShowHelpContext() override { ++helps; }
  BgmPlayerState BgmState() const override { return bgm; }
  int BgmRunMode() const override { return bgmRunMode; }
  void StopBgm() override { bgm = BgmPlayerState::Stopped; }
  void PauseBgm() override { bgm = BgmPlayerState::Paused; }
  void ResumeBgm() override { bgm = BgmPlayerState::Playing; }

  StandInGameRecords records;
  RecordingSoundOutput sounds;
  bool teacher = false;
  int volumeKeys = 0;
  int keyUps = 0;
  int helps = 0;
  BgmPlayerState bgm = BgmPlayerState::Closed;
  int bgmRunMode = 0;
};

// Runs `action` in the event loop once `ready` holds (inside the nested loop
// of a modal window); gives up after many turns so a test cannot hang, and
// when `context` goes.
inline void WhenReady(QObject* context, std::function<bool()> ready, std::function<void()> action) {
  auto* timer = new QTimer(context);
  auto turns = std::make_shared<int>(0);
  timer->setInterval(0);
  QObject::connect(timer, &QTimer::timeout, [timer, turns, ready, action] {
    if (ready()) {
      timer->stop();
      timer->deleteLater();
      action();
    } else if (++*turns > 100000) {
      timer->stop();
      timer->deleteLater();
    }
  });
  timer->start();
}

}  // namespace pm::games::test
