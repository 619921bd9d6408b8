#pragma once
#include <string>
#include <string_view>
// The editor's small routines apart from the window: shortcut texts, the
// window caption, the status line, file-name repairs, program-relative paths
// and the order rules of the page tabs.
#include <QKeySequence>
#include <QString>
#include <string>

namespace pm {

// The shortcut as the key texts of the hints: the toolkit's text ("Shift"
// before "Ctrl" before "Alt", then the key) split at "+" into at most three
// parts, each between "<" and ">", joined by "+": Ctrl+N gives
// "<Ctrl>+<N>". Empty for no shortcut.
QString ShortCutKeyText(const QKeySequence& shortcut);
// The toolkit's text of a shortcut ("Shift+Ctrl+S", "Alt+Del", "F4").
QString ShortCutText(const QKeySequence& shortcut);
// Every "&" removed.
QString RemoveAmpersands(const QString& text);

// A file name whose extension lost its dot ("picjpg") gets it back when the
// last three characters, lower-cased, are one of the picture or sound
// extensions (comma lists such as "jpg,bmp"); any other name is returned as
// it is.
std::string RestoreExtensionDot(const std::string& name, const std::string& pictureExtensions,
                                const std::string& soundExtensions);

// The name in a save dialog after its file type changed: type 1 and 2 give
// the name the first or second extension (".bmp" or ".jpg" in the picture
// dialog, ".mp3" or ".wav" in the sound dialog); other types leave it.
std::string NameForFileType(const std::string& name, int type, const char* first, const char* second);

// toRelative: the path relative to the program folder ("/" separators;
// "../" for a path beside it). Otherwise an absolute path stays as it is
// and a relative one is joined to the program folder.
std::string ConvertProgramRelativePath(const std::string& programFolder, const std::string& path,
                                       bool toRelative);

// The window caption. refPage: the number of the active reference page, 0
// on the test page. relativePath: the test's or page's file relative to the
// program folder, empty when there is no existing file.
QString EditorCaption(bool teacher, int refPage, const QString& relativePath);

// " ちょい置き-N ", the caption of reference page N.
QString RefPageCaption(int n);
// The caption of a page's tab: right-trimmed with "*" when the text differs
// from its saved copy.
QString TabCaption(const QString& caption, bool changed);

// What the status line shows of a page.
struct StatusFacts {
  bool readOnly = false;
  bool testPage = true;
  bool changed = false;  // test page: the text differs from its saved copy; reference page: CanUndo
  QString undoIndex;     // the undo ring's index text (test page)
  int line = 1;          // caret line and column, from 1
  int column = 1;
  bool counted = false;  // the caret line is a counted question line
  int question = 1;      // the caret's question, from 1
  int version = 2;       // the format version
  int role = 0;          // version 0: 0 問題, 1 解答, 2 画像, 3 音声, 4 予備
};
QString StatusPrefix(const StatusFacts& facts);
QString StatusText(const StatusFacts& facts);
// The long keyboard hint that follows the status text in the page's hint.
extern const char* const kPageKeyboardHint;

// --- the order of the tabs (index 0 is the test page) ---------------------
// Where a new reference page goes: right after the active tab.
int NewPageIndex(int activeIndex);
// The index the active page moves to, or -1 when the move does nothing.
int MoveLeftIndex(int activeIndex, int tabCount);
int MoveRightIndex(int activeIndex, int tabCount);
// The tab made active after a close: the page control selects the tab that
// took the closed one's place (forward, wrapping to the test tab); when that
// is the test tab while reference tabs remain, the last of them.
int ActiveIndexAfterClose(int closedIndex, int tabCountAfter);
// The tab shown after Ctrl+Left or Ctrl+Right, wrapping.
int NeighbourPageIndex(int activeIndex, int tabCount, bool forward);
// A floating page docks only with the pointer inside the tab row: the
// pointer's y in the page control at most the first tab's bottom.
bool CanDockAt(int pointerY, int firstTabBottom);

// --- the bounds of what the editor opens ------------------------------------
// Far above any test a teacher writes: the text control would take seconds
// and hundreds of megabytes to take more, so a text beyond them is refused
// at once, with a box that says why, as the typesetter refuses what is
// beyond its bounds. A NUL character is no text (a file of binary data).
inline constexpr std::size_t kEditorLargestText = 1200000;  // characters
inline constexpr std::size_t kEditorMostLines = 40000;      // line ends
inline constexpr std::size_t kEditorLongestLine = 300000;   // characters, between line ends
enum class EditorTextFault { None, TooLarge, LineTooLong, NulCharacter };
// One walk over the UTF-8 text.
EditorTextFault CheckEditorTextBounds(std::string_view utf8);
// The box of a refused file.
std::string EditorTextFaultMessage(const std::string& fileName, EditorTextFault fault);

}  // namespace pm
