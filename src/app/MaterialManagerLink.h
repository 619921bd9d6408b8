#pragma once
// Start-up window 6, the material manager "素材ファイルの整理": made once
// on the main window's data paths and the player's operation state, and
// opened modally by the editor's command "素材ファイルの整理" (F9).
#include <QWidget>

namespace pm {

class MainWindowHost;

// Made with the editor (whose F9 opens it), at its first use.
inline constexpr int kMaterialManagerOrder = 6;
QWidget* CreateMaterialManagerWindow(MainWindowHost& form);
// Start-up windows 51, 52 and 27: the serial renaming, the result list and
// the test choice (the manager shows its own for each use, so the start
// leaves them for a first use of their own).
QWidget* CreateSerialRenameWindow(MainWindowHost& form);
QWidget* CreateShowResWindow(MainWindowHost& form);
QWidget* CreateChooseTestWindow(MainWindowHost& form);
// Start-up window 53, "テスト素材の記述を修正" (the manager shows its own for
// each use; left for a first use of its own too).
QWidget* CreateCorrectTestWindow(MainWindowHost& form);
// Start-up window 44, "テスト素材確認" (made at its first showing), and its
// showing from the editor's property dialog with the live text of the test page.
inline constexpr int kMaterialInfoOrder = 44;
QWidget* CreateMaterialInfoWindow(MainWindowHost& form);
void ShowEditorMaterialInfo(MainWindowHost& form);

}  // namespace pm
