#include "editor/widthconv/WidthConvCommand.h"

#include "foundation/platform/Messages.h"
#include "foundation/testtext/TestTextEdit.h"

namespace pm {

namespace {

// Marks the caret while the whole text is converted, so that it moves with
// the text before it; no test text and no placeholder holds it.
constexpr char32_t kCaretMark = 0xF00FF;

std::string WithCaretMark(const QString& text, int caret) {
  QString marked = text;
  marked.insert(caret, QString::fromUcs4(&kCaretMark, 1));
  return marked.toStdString();
}

// The text without the mark, and where the mark stood.
QString TakeCaretMark(const std::string& converted, int& caret) {
  QString text = QString::fromStdString(converted);
  const QString mark = QString::fromUcs4(&kCaretMark, 1);
  caret = text.indexOf(mark);
  if (caret < 0) caret = 0;
  text.remove(mark);
  return text;
}

void Recolour(WidthConvPage& page, const std::function<void()>& work) {
  if (page.edit->ShowStrColor && page.withCheckingMessage)
    page.withCheckingMessage(work);
  else
    work();
}

}  // namespace

bool RunWidthConversion(WidthConvPage& page, WidthDirection direction, std::uint8_t bits,
                        const std::string& noConvert) {
  TestTextEdit* e = page.edit;
  if (!e || (page.canEdit && !page.canEdit()) || page.jumpedByNumber) return false;
  const bool toFull = direction == WidthDirection::ToFull;
  const int scroll = e->GetVScrollPos();

  if (e->SelLength() == 0) {
    const std::string question =
        toFull ? "範囲選択されていないので，本文中のすべての半角文字を変換します。\r\nいいですか。"
               : "範囲選択されていないので，本文中のすべての全角文字を変換します。\r\nいいですか。";
    if (!AskYesNo(question)) return false;
    if (page.saveUndoStep) page.saveUndoStep();
    int caret = 0;
    const QString text = TakeCaretMark(
        ConvertWidthKeepingMarks(WithCaretMark(e->Text(), e->SelStart()), direction, bits, noConvert), caret);
    Recolour(page, [&] { e->SetText(text); });
    e->SetSel(caret);
    e->SetVScrollPos(scroll);
    if (page.refreshGutter) page.refreshGutter();
    return true;
  }

  const QString selected = e->SelText();
  const QString converted =
      QString::fromStdString(ConvertWidthKeepingMarks(selected.toStdString(), direction, bits, noConvert));
  if (page.saveUndoStep) page.saveUndoStep();
  int start = e->SelStart();
  e->ReplaceSel(converted);
  if ((bits & widthbits::kAllCopies) && selected != converted) {
    // Every other copy outside the kept parts, the caret moving with the
    // text before it.
    const std::string replaced = ReplaceCopiesOutsideMarks(
        WithCaretMark(e->Text(), start), selected.toStdString(), converted.toStdString(), bits, noConvert);
    const QString text = TakeCaretMark(replaced, start);
    Recolour(page, [&] { e->SetText(text); });
  } else if (e->ShowStrColor) {
    Recolour(page, [&] { e->RecolorAll(); });
  }
  e->SetSel(start, static_cast<int>(converted.size()));
  e->SetVScrollPos(scroll);
  if (page.refreshGutter) page.refreshGutter();
  return true;
}

}  // namespace pm
