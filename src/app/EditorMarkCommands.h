#pragma once
// The editor's width conversion and deletion-settings commands, joined to
// the editor through its command seam: 全角→半角変換 (Ctrl+H), 半角→全角変換
// (Shift+Ctrl+H), 全角・半角変換の設定 and 機能文字削除の設定 (&Y). The
// deletion settings dialog is made once after the editor, reads its file at
// start and writes it when the program ends.
#include <QWidget>

#include "markup/FuncDeleteFlags.h"

namespace pm {

class ShellHost;

// The start-up window "FunctionMarkDeletionDialog"; also joins the commands to the
// editor made before it.
QWidget* CreateFuncDeleteWindow(ShellHost& form);

// The deletion settings in force (the editor's FuncDeleteFlags).
FunctionMarkEraseFlags& EditorFuncDeleteFlags();

}  // namespace pm
