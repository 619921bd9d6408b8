#pragma once
// The two forms of the test-text control's text: the control's own (lines
// ended by CR LF, a lone LF kept in its line) and its document's (a CR LF a
// paragraph break, a lone LF a stand-in character), and the text that
// enters the control. Shared by the parts of TestTextEdit.
#include <QChar>
#include <QString>

class QMimeData;

namespace pm::documentform {

// In the document a CR LF is a paragraph break and a lone LF this character
// (one that CP932 has not, so no typed character is ever taken for it).
inline constexpr QChar kParagraph(0x2029);
inline constexpr QChar kLoneLf(0x2003);

// The control's text (CR LF, lone LF) in the document's form, for inserting:
// a CR LF or a lone CR is a paragraph break ('\n' as inserted), a lone LF
// the stand-in character. One walk, as a large text is set.
QString ToDocument(const QString& text);
// The document's raw text in the control's form.
QString FromDocument(QString raw);
// Text as it enters the control: CP932 characters only, a lone CR as CR LF.
QString Entering(const QString& text);
// Dropped or copied files (their names also come as text).
bool HoldsFiles(const QMimeData* data);

}  // namespace pm::documentform
