#pragma once
// What the picture viewer and the sound player need of the main window.
// Every member has a harmless default, so the viewers run on their own
// (the editor's viewers, pelmora-dev, tests).
#include <QRect>
#include <functional>
#include <string>
#include <vector>

#include "foundation/sound/MediaPlayer.h"

class QKeyEvent;
class QWidget;

namespace pm {

class AudioMixer;

struct ViewerHost {
  std::string programFolder;
  bool serverFlag = false;  // for the help's message
  // The settings window's outside tools ("name｜use｜program").
  std::function<std::vector<std::string>()> outsideTools = [] { return std::vector<std::string>(); };
  // The main window's answer box takes the focus.
  std::function<void()> focusAnswerBox = [] {};
  std::function<void(QKeyEvent*)> mainKeyUp;
  std::function<bool(QWidget*)> dialogShown;
  // The print preview's page steps ("拡大" of the preview).
  std::function<void()> showPrevPreviewPage = [] {};
  std::function<void()> showNextPreviewPage = [] {};
  // The main window's background music (PauseResumeBgm with the player's mode).
  std::function<void(MediaMode)> pauseResumeBgm = [](MediaMode) {};
  // Waits (n + 1) × 100 ms while messages run.
  std::function<void(int)> waitTenths;
  // The check-practice automatic progress timer `autoProgressTimer` runs.
  std::function<bool()> autoProgressRunning = [] { return false; };
  // The main window and its question-picture panel (in the main window's
  // coordinates), for the sound player's first placement.
  std::function<QRect()> mainWindowGeometry = [] { return QRect(0, 0, 1024, 738); };
  std::function<QRect()> questionPicturePanel = [] { return QRect(8, 120, 400, 300); };
  // The PC's master volume; without a mixer the volume box only shows 50.
  AudioMixer* mixer = nullptr;
};

}  // namespace pm
