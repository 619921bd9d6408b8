#pragma once
// The test editor on the main window: what it needs of the main window
// (EditorHost) and start-up window 4, the editor itself, whose operations
// it hands to the editor's neighbour interface.
#include <QWidget>

#include "editor/EditorHost.h"

namespace pm {

class MainWindowHost;
class EditorWindow;

// The main window's side of the editor.
EditorHost MakeEditorHost(MainWindowHost& form);

// Start-up window 4: the editor, made once; the edit button opens it
// modally through EditorServices::OpenEditor.
inline constexpr int kEditorOrder = 4;
QWidget* CreateEditorWindow(MainWindowHost& form);
// What the start does in its place: the edit button and the loading of the
// open test into the editor make it at their first use.
void JoinEditorWindow(MainWindowHost& form);

// The editor window once made; nullptr before (nothing has been edited).
EditorWindow* FindEditorWindow();

}  // namespace pm
