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
QWidget* CreateEditorWindow(MainWindowHost& form);

// The editor window made at start-up; nullptr before.
EditorWindow* FindEditorWindow();

}  // namespace pm
