#pragma once
// The test editor on the main window: what it needs of the main window
// (EditorHost) and start-up window 4, the editor itself, whose operations
// it hands to the editor's neighbour interface.
#include <QWidget>

#include "editor/EditorHost.h"

namespace pm {

class TForm1;
class TFormEditor;

// The main window's side of the editor.
EditorHost MakeEditorHost(TForm1& form);

// Start-up window 4: the editor, made once; the edit button opens it
// modally through EditorServices::OpenEditor.
QWidget* CreateEditorWindow(TForm1& form);

// The editor window made at start-up; nullptr before.
TFormEditor* EditorWindow();

}  // namespace pm
