#pragma once
// The viewers on the main window: start-up window 25, the main mode's sound
// player SoundPlayerWindow, and window 48, its picture viewer PictureViewerWindow (both
// handed to the question media in place of their stand-ins); window 24, the
// text viewer TextViewerWindow, made with the editor's material-file command and
// test search, which join the editor's command seam and show the furigana
// file of the marks. The main window's viewer keys (<Esc>, <Alt>, the media
// cycle) close and focus the two main-mode viewers.
#include <QWidget>

#include "editor/viewers/ViewerHost.h"

namespace pm {

class MainWindowHost;
class PrintPreviewWindow;

// What the viewers need of the main window.
ViewerHost MakeViewerHost(MainWindowHost& form);

QWidget* CreateRefSoundWindow(MainWindowHost& form);
QWidget* CreateRefPicWindow(MainWindowHost& form);
QWidget* CreateRefTextWindow(MainWindowHost& form);

// Runs the print preview with the main window's picture viewer as its
// "拡大": the page in the viewer with the page buttons, which step through
// the preview's pages.
void ShowPreviewWithViewer(MainWindowHost& form, PrintPreviewWindow& preview);

}  // namespace pm
