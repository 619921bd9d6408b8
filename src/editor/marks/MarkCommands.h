#pragma once
// The editor's mark commands on the active page: each toolbar button and
// item of "機能文字(&M)" puts its mark at the caret, through the input
// assist when the options ask for it, or encloses the selection; the
// special calculations come by <Shift> or a right click on "計算", and a
// copied formula is pasted as its result. The editor hands the commands it
// does not know to Run() through its command seam.
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "editor/marks/MarkFinder.h"
#include "editor/marks/MaterialImport.h"
#include "markup/FuncDeleteFlags.h"

namespace pm {

class EditorWindow;
class FunctionMarkAssistDialog;
class SpecialCalculationAssistDialog;
class EditPage;
class SetPhraseSettingsWindow;
class FuriganaInputDialog;
class OpenPictureDialog;
class OpenSoundDialog;
class SaveFileDialog;

// One row of the command table.
struct MarkCommand {
  const char* item;   // the menu item (the toolbar button runs it too)
  int kind;           // the assist kind
  const char* text;   // the default text; for enclosures the left mark
  const char* right;  // the right mark of an enclosure; nullptr for an insertion
};

// The row of an item; nullptr for other names.
const MarkCommand* FindMarkCommand(const QString& item);

class MarkCommands {
 public:
  MarkCommands(EditorWindow& editor, FunctionMarkAssistDialog& funcAssist,
               SpecialCalculationAssistDialog& specialAssist);
  ~MarkCommands();

  // Runs a mark command of that name; false when the name is not one.
  bool Run(const QString& name);

  // The text to insert for a new mark of a kind: the assist's result when
  // the options show it (empty when cancelled), else the default text.
  QString RunFunctionAssist(int kind, const QString& defaultText, const QString& argument = {});
  QString RunSpecialCalcAssist(const QString& defaultText);
  // "計算": a special calculation with <Shift> or after a right click.
  void tbtCALClick();
  // "計算貼り付け (&W)".
  void pmCalcPasteClick();
  // Encloses the active page's selection (the page command around
  // EncloseSelection).
  void EnclosePage(const QString& left, const QString& right, bool shift);

  // --- pictures and sounds -------------------------------------------------
  // What the material import needs (the material folder, the clipboard).
  MaterialImportSide material;
  // Background music of the main window: paused while the sound dialog and
  // the assist are open, resumed on every way out.
  std::function<bool()> pauseBgm = [] { return false; };  // true when music was paused
  std::function<void()> resumeBgm = [] {};
  // "問題画像" (pictureCharacter false) and "画像文字".
  void tbtPICClick(bool pictureCharacter);
  // "問題音声".
  void tbtSNDClick();
  // A picture pasted from the clipboard: imported, then its mark.
  void PasteClipboardPicture();

  // --- marks already written (ReAssist.cpp) --------------------------------
  // The mark at the page's click position, with the user's enclosure marks
  // and fixed phrases of the menus.
  FoundMark FindMarkAtCaret(EditPage* page);
  // "入力アシストで再設定" (Alt+Enter, a double click in the test page).
  void tbpReAssistClick();
  // "機能文字を削除" (Alt+Delete): by the deletion settings.
  void pmDelFuncClick();
  // The deletion settings in force (the editor's FuncDeleteFlags).
  std::function<FunctionMarkEraseFlags()> deleteFlags = [] { return FactoryDeleteFlags(); };
  // The test's furigana file (empty: none named); the editor's by default.
  std::function<std::string()> furiganaFilePath;
  // Double clicks of the test page run the re-assist; keys that move the
  // caret in a page set its click position too.
  void WatchPages();

  // --- furigana (FuriganaCommands.cpp) -------------------------------------
  // "ふりがな" (Alt+F): the mark at the caret or the selection in the
  // furigana assist; the re-assist runs it on a word of the furigana file.
  void tbtFuriganaClick();
  // The assist at the caret with its boxes filled; OK puts the mark in
  // (registering the word first when the options say so).
  void RunFuriganaAssist(const QString& word, const QString& reading, const QString& lower);
  // "選択範囲をふりがなファイルに登録する": "本文，ふりがな" of the selection.
  void pmRegisterSelectionClick();
  // The two options (the item's check mark already switched by its click).
  void pmRegisterTypedWordsClick();
  void pmBlankRegisteredReadingClick();
  // "ふりがなファイルを表示".
  void pmShowFuriganaFileClick();
  // Readings in hiragana ("かな") or katakana ("カナ").
  void pmHiraganaReadingsClick();
  void pmKatakanaReadingsClick();
  // The furigana assist (made at its first use).
  FuriganaInputDialog& FuriganaAssist();
  // Shows a file with its caption (the viewer tools' part; a read-only
  // text window until they exist).
  std::function<void(const std::string& path, const QString& caption)> openWithViewerTool;

  // --- fixed phrases and enclosure marks (PhraseMenus.cpp) ----------------
  // The list files' folder prefix (settings prefix, e.g. ".../設定/ぺるもら")
  // and the list window; set before the first load.
  std::string settingsPrefix;
  SetPhraseSettingsWindow* listWindow = nullptr;
  // Reads a list file and rebuilds its menu (withWindow: edited in the list
  // window first; anything but OK changes nothing). The file is written
  // back at every rebuild.
  void LoadFixedPhrases(bool withWindow);
  void LoadEnclosureMarks(bool withWindow);
  // A phrase item of tbpTeikei at that menu index.
  void PhraseItemClick(int menuIndex);
  // "定型" (the main button): the checked phrase.
  void tbtFixedPhraseClick();
  // A user mark of tbpKakomi at that menu index.
  void UserMarkClick(int menuIndex);
  // "囲み記号の設定 (&T)", the checked position kept.
  void tbpEnclosureSettingsClick();
  // The enclosure button: the first checked variant, built-in or the user's.
  void tbtEnclosureClick();

  // Set by a right click on the calculation button; cleared after each
  // insertion. The flag used is the one rightClickFlag gives (the editor's
  // button sets its own), this one by default.
  bool RightClickCal = false;
  std::function<bool&()> rightClickFlag;
  // Whether <Shift> is held now (the keyboard's present state).
  std::function<bool()> shiftHeld;
  // The player's symbol texts of the answer bracket.
  std::function<QString()> halfWidthSymbols;
  std::function<QString()> splitSymbols;

 private:
  bool Checked(const char* item) const;
  // The furigana commands of Run; false for other names.
  bool RunFurigana(const QString& name);
  void InsertText(EditPage* page, const QString& text);
  void AfterChange(EditPage* page);

  // The mark of an imported file, relative to its kind folder.
  std::string RelativeMaterialPath(const std::string& path, const char* kind) const;
  void InsertMaterialMark(const QString& text);

  EditorWindow& editor_;
  DialogAtFirstUse<OpenPictureDialog> pictureOpen_;
  DialogAtFirstUse<OpenSoundDialog> soundOpen_;
  DialogAtFirstUse<SaveFileDialog> pictureSave_;
  DialogAtFirstUse<SaveFileDialog> soundSave_;
  FunctionMarkAssistDialog& func_;
  SpecialCalculationAssistDialog& special_;
  FuriganaInputDialog* furiganaAssist_ = nullptr;
};

}  // namespace pm
