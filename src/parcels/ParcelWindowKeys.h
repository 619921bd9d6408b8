#pragma once
// The keys the parcel windows of the web service (download and upload) share.
#include <functional>

class QDialog;
class QKeyEvent;
class QPushButton;

namespace pm {

// <Esc> presses `close`, <F1> opens the help page, <F4> presses `ok` and
// swallows the key; any other key is swallowed once the window was cancelled
// and closed. True when the key was taken; else the window handles it as
// usual.
bool ParcelWindowKeyPress(QDialog& window, QKeyEvent* event, QPushButton* ok, QPushButton* close,
                          const std::function<void()>& showHelp);

}  // namespace pm
