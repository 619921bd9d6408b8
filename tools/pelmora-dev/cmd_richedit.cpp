// richedit: a script on standard input drives one test-text control on the
// offscreen platform; the driver is the window that holds it.
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>
#include <iostream>
#include <sstream>

#include "Command.h"
#include "foundation/testtext/TestTextEdit.h"

namespace {

// The holder: it takes the Ctrl keys the control leaves to it, and after
// every change moves the bookmarks, as the editor window does.
class Holder : public QWidget {
 public:
  // With no options given, the control runs as version 2 with coloured text, wrapping at the
  // widget's width, an undo limit of 20 and numbering off. The layout has no margins, so the
  // control fills the whole 600 by 400 window, which fixes where its lines wrap.
  explicit Holder(const pmdev::Args& args) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    edit = new pm::TestTextEdit(this);
    layout->addWidget(edit);
    resize(600, 400);
    edit->TestVersion = static_cast<int>(args.getInt("version", 2));
    edit->ShowStrColor = args.getInt("color", 1) != 0;
    edit->setLineWrapMode(args.getInt("wrap", 1) ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    edit->setReadOnly(args.has("read-only"));
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, QColor(0x00, 0x00, 0x00));
    edit->setPalette(palette);
    edit->StrColor.Color2 = QColor(0x00, 0x00, 0xff);
    edit->StrColor.Color3 = QColor(0xff, 0x00, 0x00);
    edit->StrColor.Color4 = QColor(0x00, 0x80, 0x00);
    edit->StrColor.ColorCR = edit->StrColor.Color3;
    edit->SetUndoMax(static_cast<int>(args.getInt("undo-max", 20)));
    show();
    edit->setFocus();
    edit->SetNumbering(args.getInt("numbering", 0) != 0);
  }

  void Changed() { edit->UpdateBookmarksAfterChange(); }

  // Follows a redo as well as an undo. The step has replaced the text outside normal typing, so
  // the undo object notes the text anew, and the gutter is redrawn when numbering is on.
  void AfterUndo() {
    edit->Undo().NotePreviousText();
    if (edit->Numbering()) edit->DrawNumbering();
  }

  // Created with the holder as its Qt parent, so the holder deletes it; callers only borrow the
  // pointer.
  pm::TestTextEdit* edit = nullptr;

 protected:
  // Qt hands a key event to the parent widget when the focused control does not accept it, and
  // that is how these keys arrive here. The Ctrl test looks at one bit only, so Ctrl+Shift+Z takes
  // the Key_Z case too.
  void keyPressEvent(QKeyEvent* e) override {
    if (!(e->modifiers() & Qt::ControlModifier)) return QWidget::keyPressEvent(e);
    switch (e->key()) {
      case Qt::Key_A:
        edit->selectAll();
        break;
      case Qt::Key_C:
        edit->copy();
        break;
      case Qt::Key_X:
        // Leaves before PushUndo, so a cut refused by a read-only control adds no undo entry.
        if (edit->isReadOnly()) break;
        // Must come before cut(), while the selected text is still there to be recorded; the paste
        // case keeps the same order.
        edit->PushUndo(pm::UndoChangeKind::HolderChange);
        edit->cut();
        break;
      case Qt::Key_V:
        // With files or an image on the clipboard, Ctrl+V does nothing here: no undo entry and no
        // paste.
        if (edit->PasteKind() != pm::ClipboardContent::Text) break;
        edit->PushUndo(pm::UndoChangeKind::Paste);
        edit->paste();
        break;
      case Qt::Key_Z:
        edit->UndoStep();
        AfterUndo();
        break;
      default:
        QWidget::keyPressEvent(e);
    }
  }
};

// The script has one step per line, so its texts carry control characters in escaped form; they
// are unescaped as UTF-8 bytes before the conversion to QString.
QString Arg(const std::string& utf8) { return QString::fromStdString(pmdev::UnescapeControls(utf8)); }

// The counterpart of Arg for printed text: control characters are escaped so that a text with line
// breaks still prints as one line.
std::string Out(const QString& text) { return pmdev::EscapeControls(text.toStdString()); }

// sendEvent delivers at once and does not take ownership, so the events can live on the stack, and
// the key's effect on the text is complete when this returns. RunRichEdit relies on that when it
// compares the text after a step.
void SendKey(QWidget* target, int key, Qt::KeyboardModifiers mods, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QApplication::sendEvent(target, &release);
}

// The key of one typed character, as a keyboard gives it.
int KeyOfChar(QChar c) {
  // Qt has one key code for both cases of a letter: 'c' and 'C' both give Key_A + 2, which is
  // Key_C. The case travels in the event's text and the Shift modifier instead. A character
  // outside ASCII, such as a kana, gives Key_unknown and is carried by the text alone.
  const char16_t u = c.unicode();
  if (u >= 'a' && u <= 'z') return Qt::Key_A + (u - 'a');
  if (u >= 'A' && u <= 'Z') return Qt::Key_A + (u - 'A');
  if (u >= 0x20 && u < 0x7F) return u;  // digits, space and symbols share their codes
  return Qt::Key_unknown;
}

void TypeText(pm::TestTextEdit* edit, const QString& text) {
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // A CR LF pair is one line break: "a\r\nb" sends a, Return, b. A lone LF or a lone CR also
    // sends one Return, and two LFs send two.
    if (c == QLatin1Char('\n') && i > 0 && text[i - 1] == QLatin1Char('\r')) continue;
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
      SendKey(edit, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    else
      SendKey(edit, KeyOfChar(c), c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(c));
  }
}

// Takes Qt's portable key names, such as "Ctrl+Z" or "Shift+Left", and sends each combination of
// the sequence in turn as a press and a release.
void PressKeys(pm::TestTextEdit* edit, const std::string& keys) {
  const QKeySequence sequence = QKeySequence::fromString(QString::fromStdString(keys));
  if (sequence.isEmpty()) throw pmdev::UsageError("unknown key: " + keys);
  for (int i = 0; i < sequence.count(); ++i) {
    const QKeyCombination combination = sequence[i];
    const int key = combination.key();
    const Qt::KeyboardModifiers mods = combination.keyboardModifiers();
    QString text;
    // A key event built by hand has no text unless it is given here. "A" is key 0x41 and gets the
    // text "a", while "Shift+A" gets "A". Shift does not pick the upper symbol of a key: "Shift+1"
    // still carries "1". Ctrl combinations and keys such as the arrows carry no text, except
    // Return and Enter, which carry a CR.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
      text = QStringLiteral("\r");
    else if (!(mods & Qt::ControlModifier) && key >= 0x20 && key < 0x7F)
      text = (mods & Qt::ShiftModifier) ? QString(QChar(key)) : QString(QChar(key)).toLower();
    SendKey(edit, key, mods, text);
  }
}

void Click(pm::TestTextEdit* edit, int pos) {
  // On the left edge of the character, half a line down.
  const QPointF point = edit->PosFromChar(pos) + QPointF(1, edit->fontMetrics().height() / 2.0);
  // A text edit takes its mouse events on the viewport, and the point is used in the viewport's
  // coordinates, so the events go there and not to the control itself.
  QWidget* view = edit->viewport();
  QMouseEvent press(QEvent::MouseButtonPress, point, view->mapToGlobal(point), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(view, &press);
  // The buttons argument is the state after the event, so the release names the left button as its
  // cause but reports none as held.
  QMouseEvent release(QEvent::MouseButtonRelease, point, view->mapToGlobal(point), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(view, &release);
}

// Gives, for example, "format=bold,#ff0000" for a bold red character.
std::string FormatAt(pm::TestTextEdit* edit, int pos) {
  return std::string("format=") + (edit->IsBoldAt(pos) ? "bold" : "plain") + "," +
         edit->ColorAt(pos).name().toStdString();
}

// Redraws the numbering before reading any value, even when numbering is off. Both lists have one
// entry per display line: question numbers 1, 0, 2 print as map=1,0,2, and the labels are
// separated by '|'.
std::string Gutter(pm::TestTextEdit* edit) {
  edit->DrawNumbering();
  std::string map, labels;
  const std::vector<int> questions = edit->DisplayLineQuestions();
  for (std::size_t i = 0; i < questions.size(); ++i) {
    if (i) map += ',';
    map += std::to_string(questions[i]);
  }
  const std::vector<QString> lineLabels = edit->DisplayLineLabels();
  for (std::size_t i = 0; i < lineLabels.size(); ++i) {
    if (i) labels += '|';
    labels += lineLabels[i].toStdString();
  }
  return "questions=" + std::to_string(edit->QuestionCount) +
         " counted=" + std::to_string(edit->CountedLineCount) + " map=" + map + " labels=" + labels;
}

std::string SioriText(pm::TestTextEdit* edit) {
  std::string out = "siori=";
  const auto& siori = edit->Bookmarks();
  for (std::size_t n = 0; n < siori.size(); ++n) {
    if (n) out += ',';
    out += std::to_string(siori[n].position) + ":" + std::to_string(siori[n].line);
  }
  return out;
}

// The text after the verb and one blank.
std::string Rest(const std::string& line, const std::string& verb) {
  // Counts from the start of the raw line, so further blanks stay in the text: "type  a" with two
  // blanks types " a". A line with nothing after the verb gives an empty text. The verb may be two
  // words, as "clip text" is.
  return line.size() > verb.size() + 1 ? line.substr(verb.size() + 1) : std::string();
}

// Runs before the action word is looked at, so a siori step with no number fails here whatever its
// action.
int SioriNumber(const std::vector<std::string>& w) {
  if (w.size() < 3) throw pmdev::UsageError("siori set|goto|clear N");
  return pmdev::IntArgument(w[2], "bookmark number");
}

// Runs one step per input line. Steps that can edit the text as a user would fall through to the
// comparison at the end of the loop; the others end in continue and skip it. A bad step throws, so
// the rest of the script does not run.
int RunRichEdit(pmdev::Args& args) {
  Holder holder(args);
  pm::TestTextEdit* edit = holder.edit;
  std::string line;
  while (std::getline(std::cin, line)) {
    // Drops the CR of a script with CR LF line ends; otherwise it would become part of the texts
    // Rest returns.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> w = pmdev::Words(line);
    if (w.empty() || w[0][0] == '#') continue;
    const std::string& verb = w[0];
    // Taken before the step runs, so the end of the loop can tell whether the text changed; moving
    // the selection alone does not count.
    const QString before = edit->Text();
    if (verb == "load") {
      // A loaded text is a fresh start: the undo history is reset and the text is marked as saved
      // only after it is in the control. The continue keeps the bookmarks from being moved as if
      // this were an edit.
      edit->SetText(Arg(Rest(line, verb)));
      edit->ResetUndo();
      edit->SavedCheck(0);
      edit->Undo().NotePreviousText();
      if (edit->Numbering()) edit->DrawNumbering();
      continue;
    } else if (verb == "type") {
      TypeText(edit, Arg(Rest(line, verb)));
    } else if (verb == "key") {
      if (w.size() < 2) throw pmdev::UsageError("key KEYS");
      PressKeys(edit, w[1]);
    } else if (verb == "select") {
      if (w.size() < 3) throw pmdev::UsageError("select START LEN");
      edit->SetSel(pmdev::IntArgument(w[1], "start"), pmdev::IntArgument(w[2], "length"));
    } else if (verb == "click") {
      if (w.size() < 2) throw pmdev::UsageError("click POS");
      Click(edit, pmdev::IntArgument(w[1], "position"));
    } else if (verb == "replaceall") {
      if (w.size() < 3) throw pmdev::UsageError("replaceall FIND REPL [case]");
      // FIND and REPL are one word each, and only the exact fourth word "case" turns the case
      // option on. The range runs from 0 to the text's length before the replacement.
      const long long n =
          edit->ReplaceAllLoose(Arg(w[1]), Arg(w[2]), w.size() > 3 && w[3] == "case", 0, edit->TextLength());
      std::cout << "count=" << n << '\n';
    } else if (verb == "clip") {
      auto* data = new QMimeData;
      const std::string kind = w.size() > 1 ? w[1] : "";
      if (kind == "text") {
        data->setText(Arg(Rest(line, "clip text")));
      } else if (kind == "files") {
        QList<QUrl> urls;
        for (std::size_t i = 2; i < w.size(); ++i) urls << QUrl::fromLocalFile(Arg(w[i]));
        data->setUrls(urls);
      } else if (kind == "image") {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::yellow);
        data->setImageData(image);
      } else {
        // The clipboard takes ownership in setMimeData, which this branch never reaches, so the
        // object is deleted before the throw.
        delete data;
        throw pmdev::UsageError("clip text T | clip files P... | clip image");
      }
      QApplication::clipboard()->setMimeData(data);
      continue;
    } else if (verb == "undo") {
      edit->UndoStep();
      holder.AfterUndo();
      continue;
    } else if (verb == "redo") {
      edit->RedoStep();
      holder.AfterUndo();
      continue;
    } else if (verb == "save") {
      // SavedCheck(0) marks the present text as saved; "print modified" asks with SavedCheck(1).
      edit->SavedCheck(0);
      continue;
    } else if (verb == "siori") {
      const std::string what = w.size() > 1 ? w[1] : "";
      const int n = SioriNumber(w);
      if (what == "set")
        edit->SetBookmark(n);
      else if (what == "goto")
        edit->GoToBookmark(n);
      else if (what == "clear")
        edit->ClearBookmark(n);
      else
        throw pmdev::UsageError("siori set|goto|clear N");
      // The gutter is redrawn after a bookmark step too, since such a step does not pass through
      // the change check below.
      if (edit->Numbering()) edit->DrawNumbering();
      continue;
    } else if (verb == "print") {
      const std::string what = w.size() > 1 ? w[1] : "";
      if (what == "text") {
        std::cout << Out(edit->Text()) << '\n';
      } else if (what == "selection") {
        std::cout << "start=" << edit->SelStart() << " length=" << edit->SelLength()
                  << " text=" << Out(edit->SelText()) << '\n';
      } else if (what == "pastekind") {
        std::cout << "pastekind=" << static_cast<int>(edit->PasteKind()) << '\n';
      } else if (what == "format") {
        if (w.size() < 3) throw pmdev::UsageError("print format POS");
        std::cout << FormatAt(edit, pmdev::IntArgument(w[2], "position")) << '\n';
      } else if (what == "undo") {
        std::cout << "canundo=" << edit->CanUndo() << " canredo=" << edit->CanRedo() << '\n';
      } else if (what == "modified") {
        std::cout << "modified=" << edit->SavedCheck(1) << '\n';
      } else if (what == "siori") {
        std::cout << SioriText(edit) << '\n';
      } else if (what == "gutter") {
        std::cout << Gutter(edit) << '\n';
      } else if (what == "numbering") {
        std::cout << "numbering=" << (edit->Numbering() ? 1 : 0) << '\n';
      } else {
        throw pmdev::UnknownWord(
            "print", what,
            {"text", "selection", "pastekind", "format", "undo", "modified", "siori", "gutter", "numbering"});
      }
      continue;
    } else {
      throw pmdev::UnknownWord("step", verb,
                               {"load", "type", "key", "select", "click", "replaceall", "clip", "undo",
                                "redo", "save", "siori", "print"});
    }
    // The holder's part after a change of the text.
    if (edit->Text() != before) holder.Changed();
  }
  return 0;
}

}  // namespace

// Registered as a Gui command because the script needs widgets, a clipboard and key events;
// "read-only" is listed as the option that takes no value.
PELMORA_DEV_COMMAND(
    "richedit",
    "richedit [--version N] [--color 0|1] [--wrap 0|1] [--read-only] [--undo-max N] [--numbering 0|1]",
    "a script on stdin drives one test-text control (load, type, key, select, click, replaceall, "
    "clip, undo, redo, save, siori, print)",
    pmdev::AppKind::Gui, {"read-only"}, RunRichEdit);
