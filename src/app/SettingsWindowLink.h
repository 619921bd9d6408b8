#pragma once
// The settings window "環境設定" on the main window: what it needs of the
// main window and the neighbours, and the two start-up windows it brings
// (the settings window and its chooser of named settings files).
#include <QWidget>

#include "settings/window/SettingsWindowHost.h"

namespace pm {

class ShellHost;
class SettingsWindow;

// The main window's side of the settings window.
SettingsWindowHost MakeSettingsWindowHost(ShellHost& form);

// Start-up windows 3 and 50. The chooser joins the settings window made
// before it; opening the settings window is handed to the editor's
// neighbour interface. The start only joins that opening
// (JoinSettingsWindow): both windows are made at the first showing.
inline constexpr int kSettingsWindowOrder = 3;
inline constexpr int kSettingsChooserOrder = 50;
void JoinSettingsWindow(ShellHost& form);
QWidget* CreateSettingsWindow(ShellHost& form);
QWidget* CreateSettingsChooser(ShellHost& form);

}  // namespace pm
