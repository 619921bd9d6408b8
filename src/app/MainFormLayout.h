#pragma once
// The main window's layout: the window fills the desktop's work area and
// keeps that size; its controls are placed in code from the window's width
// and height, so that one layout serves every screen.
//
// The measures come from ScreenFacts (the screen's size and where the
// taskbar or panel takes part of it), so that tests inject any screen.
#include <QRect>

class QScreen;

namespace pm {

class MainScreen;

// The screen and its taskbar (the desktop panel on this platform).
struct ScreenFacts {
  int screenWidth = 1024;
  int screenHeight = 768;
  bool taskbarAutoHide = false;
  int taskbarWidth = 0;
  int taskbarHeight = 0;
  int taskbarEdge = 3;  // 0 left, 1 top, 2 right, 3 bottom
};

// The facts of a real screen: the part of the full geometry that the
// available geometry leaves out is taken as the taskbar (the widest strip
// at one edge); none: an auto-hidden taskbar of no size at the bottom.
ScreenFacts ScreenFactsOf(const QScreen* screen);
ScreenFacts ScreenFactsFromGeometry(const QRect& full, const QRect& available);

// What ReadTaskbarMetrics keeps in the main window (the game windows place
// themselves by the taskbar values).
struct MainFormMetrics {
  bool TaskbarAutoHide = false;
  int TaskbarWidth = 0;
  int TaskbarHeight = 0;
  int TaskbarEdge = 3;
  int WorkWidth = 1024;
  int WorkHeight = 738;
  int WindowLeft = 0;
  int WindowTop = 0;
  int WindowWidth = 1024;
  int WindowHeight = 738;
  // The window frame's share of the width and height (0 without a frame).
  int FrameWidth = 0;
  int FrameHeight = 0;
  int Compression = 0;   // e
  int CompressionD = 0;  // D = e / 3 + 2e
  int StripTop = 142;    // top of the time strip `imTime`
  int PictureTop = 248;  // normal top of the question panel `questionViewPanel`
};

// The smallest height of the main window.
inline constexpr int kMainWindowMinHeight = 734;

// Steps 1-4 and 7 of the metrics as numbers: work area, window size and
// place, compression.
MainFormMetrics ComputeMainFormMetrics(const ScreenFacts& facts);
// e of the vertical compression for a work height.
int VerticalCompression(int workHeight);

// Measures the screen, sizes and centres the window (the host window, or
// the screen itself when it has none) and places the controls of the upper
// area, the records panel and the advertisement frames.
void ReadTaskbarMetrics(MainScreen& screen, const ScreenFacts& facts);
// Places the lower controls relative to the question gauge after
// ResizeQuestionArea.
void LayoutMainForm(MainScreen& screen);
// The gauge, the question panel and the view pictures for the window height.
void ResizeQuestionArea(MainScreen& screen);

}  // namespace pm
