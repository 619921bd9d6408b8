#pragma once
// The editor's furigana commands' shared pieces: the file named by the test,
// the mark put at the caret, and the two options of "ふり" (the underlined
// caption, bits 6 and 7 of the player's editor options).
#include <QString>
#include <string>

namespace pm {

class EditPage;
class EditorWindow;

// True when the test names a furigana file; else the warning
// "ふりがなファイルが指定されていません。…".
bool RequireFuriganaFile(const EditorWindow& editor);

// The mark's inside for a word and its readings (each part quoted when it
// holds a comma): the word; word "," reading; word ",," lower; or all three.
QString FuriganaMarkText(const QString& word, const QString& reading, const QString& lower);

// Puts "{" text "}" at the caret in place of the selection, or the text
// alone when the caret stands between "{" and "}".
void InsertFuriganaMark(EditPage* page, const QString& text);

// The two option items' check marks, the caption of "ふり" (underlined
// while words are registered) and bits 6 and 7 of the editor option bits.
void SetFuriganaOptions(EditorWindow& editor, bool addClear, bool autoAdd);
// The caption of "ふり" from the options: "かな" or "カナ", underlined while
// the assist registers words.
void ShowFuriganaCaption(EditorWindow& editor);

// A read-only window with a text file (CP932) in it: the stand-in of the
// viewer tools.
void ShowTextFileStandIn(EditorWindow& editor, const std::string& path, const QString& caption);

// Katakana to hiragana (the characters without a hiragana form stay).
QString KatakanaToHiragana(const QString& text);

}  // namespace pm
