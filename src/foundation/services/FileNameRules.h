#pragma once
// Rules for file and folder names typed by the user, and the test whether a
// path lies inside a folder.
#include <string>
#include <string_view>

namespace pm {

// The characters a file name may not hold, in the order the message lists them.
inline constexpr const char* kForbiddenFileNameChars = "\\/:*?\"<>|";

// False when a part of the path between separators begins with "00".
bool CheckNoDoubleZeroFolder(std::string_view path);

// True when the name holds none of the forbidden characters ("*" and "?"
// pass when wildcards are allowed); else false after the information beep and
// a warning box naming the first forbidden character found.
bool CheckFileNameChars(std::string_view name, bool wildcardsAllowed);

// The text with every ".." replaced by "." (one pass from the left) and the
// forbidden characters removed.
std::string CleanFileNameText(std::string_view text);

// Cleans the text of an edit box (QLineEdit or the like) in place, keeping
// its selection where it was.
template <class Edit>
void CleanFileNameEdit(Edit& edit) {
  const int start = edit.selectionStart();
  const int length = static_cast<int>(edit.selectedText().size());
  const int cursor = edit.cursorPosition();
  edit.setText(decltype(edit.text())::fromStdString(CleanFileNameText(edit.text().toStdString())));
  if (start >= 0)
    edit.setSelection(start, length);
  else
    edit.setCursorPosition(cursor);
}

// True when the path lies inside the folder. Both are made absolute and
// canonical (symbolic links and "." / ".." resolved, also for parts that do
// not exist yet) and compared part by part, so "F/../x" is not inside F and
// "F2" is not inside "F". The folder itself gives resultForFolder. An empty
// or relative path gives false.
bool IsPathInFolder(const std::string& folder, const std::string& path, bool resultForFolder);

// The path relative to the folder ("sub/a.jpg", "../x/a.jpg" outside it),
// written with `separator`; a path on another mounted volume, where no
// relative name reaches, is given back unchanged.
std::string RelativeToFolder(const std::string& folder, const std::string& path, char separator = '/');

}  // namespace pm
