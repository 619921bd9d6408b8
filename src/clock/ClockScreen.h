#pragma once
// The instruction screen of the clock view drawn into the picture area:
// the title and range of the mode, the start-stop-reset key line with its
// yellow key boxes, the alarm or its instruction, and the six figures.
#include <QImage>
#include <string>
#include <vector>

#include "clock/ClockFigures.h"

namespace pm {

struct ClockScreenView {
  bool stopwatchMode = true;
  std::string stopwatchAlarm;                         // "mm:ss" or empty
  std::string clockAlarm;                             // "hh:nn" or empty
  int alarmRings = 0;                                 // from 1 on the background is light pink
  std::string fontName;                               // the main window's font
  bool showFigures = true;                            // "キャラクターを表示する"
  bool running = false;                               // `ClockRunState` 1: the figures step
  int animationCounter = 0;                           // the main window's 400-step counter
  int offset = 0;                                     // (picture width - 858) / 2
  const std::vector<QImage>* figureImages = nullptr;  // imlAnime: frames 2i and 2i + 1 of figure i
};

// The texts of a mode: title, range line, alarm instruction, alarm label.
struct ClockScreenTexts {
  std::string title, range, instruction, label;
};
ClockScreenTexts ClockTexts(bool stopwatchMode);

// Draws the screen into `picture` (its whole size); with the figures shown
// and the clock running they take one step of their pattern first.
void DrawClockScreen(QImage& picture, const ClockScreenView& view, ClockFigureState& figures);

// The light pink of a rung alarm and the white of a quiet one.
QColor ClockScreenBackground(int alarmRings);

}  // namespace pm
