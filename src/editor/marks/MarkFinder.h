#pragma once
// Recognising the mark written at a position of the editor's text: the
// backward and forward bracket scanners, and the finder that weighs
// operators, special calculations, brackets, the user's enclosure marks and
// fixed phrases against each other. Positions are the edit control's
// (characters of the text, a line break counting as its two characters).
#include <QString>
#include <array>
#include <vector>

namespace pm {

struct FoundMark {
  int start = 0;
  int length = 0;  // 0: nothing found
  QString prefix;  // "^", "_", a special calculation's name or empty
  QString mark;
  int special = -1;    // the special calculation before the bracket (0-8)
  int source = 0;      // 0 bracket, 1 user enclosure mark, 2 fixed phrase
  int menuIndex = -1;  // the menu item of a user mark or phrase
  int kind = -1;       // -1, a special index 0-8 or an operator kind 9-13
};

// The line of the text holding pos: [start, end) without its line break.
std::pair<int, int> LineAround(const QString& text, int pos);

// The backward scanner on the line holding startPos. mode 0: every bracket
// and the pattern groups; 1 and 2: the pattern groups only. An open pattern
// without a close pattern is a group of its own.
FoundMark FindEnclosingMark(const QString& text, int mode, const QString& open, const QString& close,
                            int startPos);

// The forward scanner: the top-level brace group of the line that closes
// right of the character before startPos.
FoundMark FindBraceGroup(const QString& text, int mode, const QString& open, const QString& close,
                         int startPos);

struct UserEnclosure {
  QString left, right;
  int menuIndex = -1;
};
struct UserPhrase {
  QString text;
  int menuIndex = -1;
};

// The mark at the position; position may move into a special calculation's
// parentheses (the click position of the page follows it).
FoundMark FindMarkAtCaret(const QString& text, int& position,
                          const std::vector<UserEnclosure>& enclosures = {},
                          const std::vector<UserPhrase>& phrases = {});

// The fields of a found mark for its assist: fields 0-3 as the re-assist
// reads them, and the head (the mark's first character and field 0).
struct MarkFields {
  std::array<QString, 4> fields;
  QString head;
};
MarkFields ReadMarkFields(const FoundMark& found);

// The assist kind of the re-assist: 0-26 for the function-mark assist, 100
// (special calculation) or 101 (operator) for the special-calculation
// assist; -2 when the head is a word of the furigana file.
constexpr int kReAssistFurigana = -2;
int ReAssistKind(const FoundMark& found, const MarkFields& fields, const QString& pictureExtensions,
                 bool headIsFuriganaWord = false);

}  // namespace pm
