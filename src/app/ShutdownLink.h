#pragma once
// The end of the program: the close handler of the main window with its
// question, the editor's saves, the player's state, the sounds and the
// master volume, and the closing splash; the destroy handler's clean-up.
#include <cstdint>
#include <functional>
#include <string>

namespace pm {

class MainWindowHost;

// "【今回のぺるもっと】" with " h 時間", " m 分", " s 秒" for the parts above 0.
std::string RunTimeSummary(std::uint32_t elapsedMs);

// What tests replace: the tick count, the pauses (100 ms after a failed
// save, 1600 ms for the closing splash) and the splash itself.
struct ShutdownSeams {
  std::function<std::uint32_t()> tickCount;
  std::function<void(int ms)> pause;
  std::function<void()> showClosingSplash;
};
ShutdownSeams& ShutdownTestSeams();

// The contest sender window's end: it takes its reply as complete (a wait
// for it ends, later data is ignored) and closes its client. Set by the
// contest sender when it is made; nothing until then.
std::function<void()>& ContestSenderEnd();

// MainWindow.FormClose: false when the user kept the program running (the
// question, the editor's Cancel, the reference pages' Cancel).
bool FormClose(MainWindowHost& form);
// MainWindow.FormDestroy: the personal-best player closed and its temporary
// sound file deleted; the sound objects released (ReleaseSoundObjects).
void FormDestroy(MainWindowHost& form);
// The close button "終 了" asks the main window to close.
void bbCloseClick(MainWindowHost& form);
// Wires the close button.
void LinkShutdown(MainWindowHost& form);

}  // namespace pm
