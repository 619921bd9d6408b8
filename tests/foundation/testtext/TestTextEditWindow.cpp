// The test-text control driven as a user drives it: keys, clicks, the
// clipboard, on the offscreen platform.
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QShortcut>
#include <QTest>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include "foundation/testtext/TestTextEdit.h"

using pm::TestTextEdit;

namespace {

const QColor kAnswer(0x00, 0x00, 0xff);
const QColor kMark(0xff, 0x00, 0x00);
const QColor kMisuse(0x00, 0x80, 0x00);

// The window that holds the control: it receives the Ctrl keys.
class Holder : public QWidget {
 public:
  Holder() {
    auto* layout = new QVBoxLayout(this);
    edit = new TestTextEdit(this);
    layout->addWidget(edit);
    resize(500, 300);
    edit->StrColor.Color2 = kAnswer;
    edit->StrColor.Color3 = kMark;
    edit->StrColor.Color4 = kMisuse;
    edit->ShowStrColor = true;
    edit->TestVersion = 2;
  }
  TestTextEdit* edit;
  QList<int> keys;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    // (The Ctrl key itself, which the control does not use, comes too.)
    if (e->key() != Qt::Key_Control) keys << (e->key() | int(e->modifiers()));
  }
};

}  // namespace

class TestTextEditTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<Holder> holder_;
  TestTextEdit* edit_ = nullptr;

  void Format(int pos, bool bold, const QColor& color) {
    QVERIFY2(edit_->IsBoldAt(pos) == bold, qPrintable(QStringLiteral("bold at %1").arg(pos)));
    QCOMPARE(edit_->ColorAt(pos), color);
  }

  // The colour of every character as a letter: p plain, a answer, f
  // function mark, m misuse (a CR LF is its CR).
  static QString Inks(const TestTextEdit& e) {
    QString inks;
    const QString text = e.Text();
    for (int i = 0; i < text.size(); ++i) {
      if (text[i] == QLatin1Char('\n') && i > 0 && text[i - 1] == QLatin1Char('\r')) continue;
      const QColor c = e.ColorAt(i);
      inks += c == kAnswer   ? QLatin1Char('a')
              : c == kMark   ? QLatin1Char('f')
              : c == kMisuse ? QLatin1Char('m')
                             : QLatin1Char('p');
    }
    return inks;
  }
  // The colours a fresh colouring of the control's text gives.
  QString FreshInks() const {
    TestTextEdit fresh;
    fresh.StrColor = edit_->StrColor;
    fresh.TestVersion = edit_->TestVersion;
    fresh.ShowStrColor = true;
    fresh.SetText(edit_->Text());
    return Inks(fresh);
  }

 private slots:
  void init() {
    holder_ = std::make_unique<Holder>();
    edit_ = holder_->edit;
    holder_->show();
    QVERIFY(QTest::qWaitForWindowExposed(holder_.get()));
    edit_->setFocus();
  }
  void cleanup() { holder_.reset(); }

  void textKeepsItsLineEndsAndPositions() {
    edit_->SetText(QStringLiteral("ab\r\ncd\nef\rg"));
    // A lone CR becomes a line end; a lone LF stays in its line.
    QCOMPARE(edit_->Text(), QStringLiteral("ab\r\ncd\nef\r\ng"));
    QCOMPARE(edit_->TextLength(), 12);
    QCOMPARE(edit_->LineCount(), 3);
    QCOMPARE(edit_->LineIndex(1), 4);
    QCOMPARE(edit_->LineIndex(2), 11);
    QCOMPARE(edit_->LineIndex(3), -1);
    // A selection never splits a line end: it takes the whole CR LF.
    edit_->SetSel(7, 3);
    QCOMPARE(edit_->SelText(), QStringLiteral("ef\r\n"));
    QCOMPARE(edit_->SelLength(), 4);
    QCOMPARE(edit_->CaretLine(), 1);
    QCOMPARE(edit_->CaretColumn(), 3);
    QCOMPARE(edit_->CaretLineStart(false), 4);
    QCOMPARE(edit_->CaretLineStart(true), 2);
    QCOMPARE(edit_->CaretLineEnd(true), 9);
    QCOMPARE(edit_->CaretLineEnd(false), 11);
    QCOMPARE(edit_->LineEndFrom(11, true), 12);
    edit_->SetSel(edit_->CharFromPos(edit_->PosFromChar(5).x() + 1, edit_->PosFromChar(5).y() + 2));
    QCOMPARE(edit_->SelStart(), 5);
  }

  // The text kept as a text is set, with colours or without, is the one the
  // document holds, whatever its line ends and characters.
  void aSetTextKeepsWhatItsDocumentHolds() {
    const struct {
      const char16_t* given;
      const char16_t* kept;
    } cases[] = {
        {u"", u""},
        {u"\r", u"\r\n"},
        {u"\n", u"\n"},
        {u"a\r\r\nb\n\rc\r", u"a\r\n\r\nb\n\r\nc\r\n"},
        {u"[答え]\n{B}x{/B}\r\n\u2029{RND}\u2003[\U0001F600]", u"[答え]\n{B}x{/B}\r\n?{RND}?[??]"},
    };
    auto held = [this] {
      QString raw = edit_->document()->toRawText();
      raw.replace(QChar(0x2029), QStringLiteral("\r\n"));
      raw.replace(QChar(0x2003), QLatin1Char('\n'));
      return raw;
    };
    for (const bool coloured : {false, true}) {
      edit_->ShowStrColor = coloured;
      for (const auto& c : cases) {
        const QString kept = QString::fromUtf16(c.kept);
        edit_->SetText(QString::fromUtf16(c.given));
        QCOMPARE(edit_->Text(), kept);
        QCOMPARE(held(), kept);
        QCOMPARE(edit_->TextLength(), static_cast<int>(kept.size()));
        // A snapshot takes the text kept: a typed letter undone shows it.
        edit_->ResetUndo();
        edit_->SetSel(edit_->TextLength());
        QTest::keyClicks(edit_, QStringLiteral("x"));
        QCOMPARE(edit_->Text(), kept + QLatin1Char('x'));
        edit_->UndoStep();
        QCOMPARE(edit_->Text(), kept);
        QCOMPARE(held(), kept);
      }
    }
  }

  void textOutsideCp932BecomesQuestionMarks() {
    edit_->SetText(QString::fromUtf8("a한b"));
    QCOMPARE(edit_->Text(), QStringLiteral("a?b"));
    edit_->SetSel(3);
    // Characters of other keyboards: é and € are not in CP932.
    for (const QString& c : {QString::fromUtf8("é"), QString::fromUtf8("€")}) {
      QTest::sendKeyEvent(QTest::Press, edit_, Qt::Key_unknown, c, Qt::NoModifier);
      QTest::sendKeyEvent(QTest::Release, edit_, Qt::Key_unknown, c, Qt::NoModifier);
    }
    QCOMPARE(edit_->Text(), QStringLiteral("a?b??"));
    QGuiApplication::clipboard()->setText(QString::fromUtf8("x\u2003y\r\nz"));
    edit_->paste();
    QCOMPARE(edit_->Text(), QStringLiteral("a?b??x?y\r\nz"));
  }

  void recolorAllGivesEachKindItsFormat() {
    //                            0         1         2         3
    //                            0123456789012345678901234567890123
    edit_->SetText(QStringLiteral("[ab]{RND,1,10}{RND}{abc,d}x\r\n[[[c]]]"));
    Format(0, true, kAnswer);
    Format(3, true, kAnswer);
    Format(4, true, kMark);
    Format(13, true, kMark);
    Format(14, false, kMisuse);
    Format(18, false, kMisuse);
    Format(19, true, kMark);       // "{" of an unknown mark
    Format(20, false, Qt::black);  // its name
    Format(23, true, kMark);       // its comma
    Format(25, true, kMark);
    Format(26, false, Qt::black);
    Format(29, true, kAnswer);
    Format(31, false, kMisuse);  // the innermost of three
    QCOMPARE(edit_->MisuseLines.Values(), (std::vector<int32_t>{0, 1}));
    // Colouring off: a new text stays plain.
    edit_->ShowStrColor = false;
    edit_->SetText(QStringLiteral("[ab]"));
    Format(0, false, Qt::black);
  }

  void aCharacterTypedAfterABracketIsPlain() {
    edit_->SetText(QStringLiteral("[ab]{B}"));
    edit_->SetSel(4);
    QTest::keyClicks(edit_, QStringLiteral("x"));
    QCOMPARE(edit_->Text(), QStringLiteral("[ab]x{B}"));
    Format(4, false, Qt::black);
    edit_->SetSel(8);
    QTest::keyClicks(edit_, QStringLiteral("y1 "));
    Format(8, false, Qt::black);
    Format(9, false, Qt::black);
    // Typing inside a bracket takes its colour at key-up.
    edit_->SetSel(1);
    QTest::keyClick(edit_, Qt::Key_Q);
    Format(1, true, kAnswer);
  }

  void caretLineRecolourReachesAVisibleCommentStart() {
    edit_->SetText(QStringLiteral("{*note\r\n[a]\r\n*}[b]"));
    Format(0, true, kMark);
    Format(8, false, Qt::black);  // inside the comment
    Format(15, true, kAnswer);
    // Closing the comment on its first line: the lines below change colour
    // although the caret line is the first one.
    edit_->SetSel(6);
    QTest::keyClicks(edit_, QStringLiteral("*}"));
    QCOMPARE(edit_->Text(), QStringLiteral("{*note*}\r\n[a]\r\n*}[b]"));
    Format(10, true, kAnswer);
    // Deleting the "{*" recolours once more what the last pass with the
    // comment start in view covered.
    edit_->SetText(QStringLiteral("{*note\r\n[a]\r\n*}[b]"));
    edit_->SetSel(6);
    QTest::keyClicks(edit_, QStringLiteral("x"));
    Format(9, false, Qt::black);
    edit_->SetSel(0, 2);
    QTest::keyClick(edit_, Qt::Key_Delete);
    QCOMPARE(edit_->Text(), QStringLiteral("notex\r\n[a]\r\n*}[b]"));
    Format(7, true, kAnswer);
    Format(13, false, Qt::black);
  }

  // Replace all is one change of many lines: the replaced text never keeps
  // the format of what it replaced, and the colours follow the marks the
  // replacements make or break, also beyond the replaced text.
  void replaceAllColoursFollowTheMarkup() {
    edit_->SetText(QStringLiteral("[ab] cd\r\nx[ab]"));
    QCOMPARE(
        edit_->ReplaceAllLoose(QStringLiteral("ab]"), QStringLiteral("q"), false, 0, edit_->TextLength()),
        2LL);
    QCOMPARE(edit_->Text(), QStringLiteral("[q cd\r\nx[q"));
    Format(1, false, Qt::black);  // no bracket closes: no answer
    Format(9, false, Qt::black);
    QCOMPARE(
        edit_->ReplaceAllLoose(QStringLiteral("cd"), QStringLiteral("{B}"), false, 0, edit_->TextLength()),
        1LL);
    Format(3, true, kMark);
    Format(5, true, kMark);
    QCOMPARE(
        edit_->ReplaceAllLoose(QStringLiteral("x[q"), QStringLiteral("x[q]"), false, 0, edit_->TextLength()),
        1LL);
    QCOMPARE(edit_->Text(), QStringLiteral("[q {B}\r\nx[q]"));
    Format(9, true, kAnswer);
    Format(11, true, kAnswer);
    Format(8, false, Qt::black);
    QCOMPARE(Inks(*edit_), FreshInks());
    // Colouring off: the replacement is plain.
    edit_->ShowStrColor = false;
    edit_->SetText(QStringLiteral("[ab]"));
    edit_->ReplaceAllLoose(QStringLiteral("b"), QStringLiteral("c"), false, 0, edit_->TextLength());
    Format(2, false, Qt::black);
  }

  // Keys change the caret line's colours; a whole pass afterwards corrects
  // what a line alone cannot see (an answer over several lines), and clears
  // the colours of marks that are gone.
  void editsRecolourTheLinesThatChange() {
    const struct {
      const char* name;
      const char* text;
      int caret;         // where the keys go
      const char* keys;  // typed, "<" a backspace
      bool wholePass;    // RecolorAll afterwards
      const char* inks;  // what the caret-line colouring alone gives ("" = a fresh colouring)
    } cases[] = {
        {"typed inside a bracket", "ab\r\n[cd]\r\nef", 5, "x", false, ""},
        {"typed outside", "ab\r\n[cd]\r\nef", 8, "x", false, ""},
        {"a bracket closed", "ab\r\n[cd x\r\nef", 9, "]", false, ""},
        {"a bracket broken", "ab\r\n[cd]\r\nef", 8, "<", false, ""},
        {"a mark typed", "ab\r\nc", 5, "{B}", false, ""},
        {"a mark misused", "{PIC,a.bmp}", 11, "{PIC,b.bmp}", false, ""},
        // The "]" closes a "[" of the line above: the caret line alone is
        // plain; the whole pass colours both lines.
        {"an answer over two lines, by key", "[ab\r\ncd", 7, "]", false, "ppppppp"},
        {"an answer over two lines, whole", "[ab\r\ncd", 7, "]", true, ""},
        {"its end taken away", "[ab\r\ncd]", 8, "<", true, ""},
    };
    for (const auto& c : cases) {
      const QString name = QString::fromUtf8(c.name);
      edit_->SetText(QString::fromUtf8(c.text));
      edit_->ResetUndo();
      edit_->SetSel(c.caret);
      for (const char* k = c.keys; *k; ++k) {
        if (*k == '<')
          QTest::keyClick(edit_, Qt::Key_Backspace);
        else
          QTest::keyClicks(edit_, QString(QLatin1Char(*k)));
      }
      if (c.wholePass) edit_->RecolorAll();
      const QString expected = *c.inks ? QString::fromUtf8(c.inks) : FreshInks();
      QVERIFY2(Inks(*edit_) == expected, qPrintable(name + QStringLiteral(": ") + Inks(*edit_) +
                                                    QStringLiteral(" against ") + expected));
      // Undo brings the text back with its colours.
      edit_->UndoStep();
      QCOMPARE(edit_->Text(), QString::fromUtf8(c.text));
      QVERIFY2(Inks(*edit_) == FreshInks(), qPrintable(name + QStringLiteral(" undone")));
    }
  }

  // The look of an ordinary test, character by character (a CR LF is its
  // CR, which shows the format of the next line's first character): lower
  // case plain, upper case bold; p body text, a answer, f function mark, m
  // misuse. Taken when the test is set, after a whole pass
  // over it, and after a whole pass over the same text set plain.
  void anOrdinaryTestKeepsItsLook() {
    const QStringList lines = {
        QStringLiteral("日本の首都は[東京|とうきょう]です。{ヒント,関東地方}"),
        QStringLiteral("{PIC,map1.jpg}{解説}{PIC,city.jpg}[答え]"),
        QStringLiteral("{RND,1,10}たす{RND,1,9}は[{CAL,@1+@2}]{必答}"),
        QStringLiteral("//メモ 3 行目 [x]{B}"),
        QStringLiteral("{*見本の注釈*}[[[深すぎる]]]{abc,def}{SND,bell.wav}"),
        QStringLiteral("{B}太字{/B}は[a|b]{順不同,2} // 注{RND}"),
        QStringLiteral("x^{2}+H_{2}O=[{1/2}]{現在,yyyy}年"),
        QStringLiteral("[答えが\r\n次の行まで]続く{WEB,http://a.b/c}x{/WEB}"),
        QStringLiteral("{*注釈が\r\n二行*}[後]{文字列,a,b}{年齢,1,2,3,4}"),
        QStringLiteral("{abc,d,e,f}{a.jpg,1}{b.BMP,1,2}[[x]{RND,1}]\n{CAL}"),
    };
    const QString text = lines.join(QStringLiteral("\r\n"));
    const QStringList expected = {
        QStringLiteral("ppppppAAAAAAAAAApppmmmmmmmmmmF"),
        QStringLiteral("FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFAAAAF"),
        QStringLiteral("FFFFFFFFFFppFFFFFFFFFpAFFFFFFFFFFFAmmmmp"),
        QStringLiteral("ppppppppppppppppF"),
        QStringLiteral("FpppppppFAAmmmmmmAAFpppFpppFFFFFFFFFFFFFFFm"),
        QStringLiteral("mmmppmmmmpAAAAAmmmmmmmppppppppppp"),
        QStringLiteral("ppFpFpppFpFppAFAAAFAFFFFFFFFFpA"),
        QStringLiteral("AAAAA"),
        QStringLiteral("AAAAAApppppppppppppppppppppppppppF"),
        QStringLiteral("Fppppp"),
        QStringLiteral("pppFAAAFFFFFFFFFmmmmmmmmmmmmm"),
        QStringLiteral("mmmmmmmmmmmFFFFFFFFFmmmmmmmmmmmAAAAmmmmmmmApFFFFF"),
    };
    // One entry a text line, its line end the last letter.
    auto looks = [&] {
      QStringList s(QString{});
      const QString t = edit_->Text();
      for (int i = 0; i < t.size(); ++i) {
        if (t[i] == QLatin1Char('\n') && i > 0 && t[i - 1] == QLatin1Char('\r')) {
          s += QString();
          continue;
        }
        const QColor c = edit_->ColorAt(i);
        const QChar ink = c == kAnswer             ? QLatin1Char('a')
                          : c == kMark             ? QLatin1Char('f')
                          : c == kMisuse           ? QLatin1Char('m')
                          : c == QColor(Qt::black) ? QLatin1Char('p')
                                                   : QLatin1Char('?');
        s.back() += edit_->IsBoldAt(i) ? ink.toUpper() : ink;
      }
      return s;
    };
    edit_->SetText(text);
    QCOMPARE(looks(), expected);
    // A whole pass finds every format as it would give it (the line ends'
    // too, which the letters do not show).
    int changes = 0;
    const QMetaObject::Connection counting =
        connect(edit_->document(), &QTextDocument::contentsChange, this, [&](int, int, int) { ++changes; });
    edit_->RecolorAll();
    disconnect(counting);
    QCOMPARE(changes, 0);
    QCOMPARE(looks(), expected);
    // Undoing a typed letter shows the runs kept as the coloured text was set.
    edit_->SetText(text);
    edit_->ResetUndo();
    edit_->SetSel(0);
    QTest::keyClicks(edit_, QStringLiteral("x"));
    edit_->UndoStep();
    QCOMPARE(edit_->Text(), text);
    QCOMPARE(looks(), expected);
    // Coloured by a whole pass over the plain text.
    edit_->ShowStrColor = false;
    edit_->SetText(text);
    edit_->ShowStrColor = true;
    edit_->RecolorAll();
    QCOMPARE(looks(), expected);
  }

  // A line of marks inside one another by the thousand (a hostile file)
  // keeps the colours of the marks that begin within its first 500
  // stretches; the marks after are not coloured (the answer bracket around
  // them still is), and the next line is coloured as ever.
  void aLineOfThousandsOfMarksIsColouredUpToItsBound() {
    const QString deep = QStringLiteral("[") + QStringLiteral("{1/").repeated(1000) + QStringLiteral("2") +
                         QStringLiteral("}").repeated(1000) + QStringLiteral("]");
    const QString text = deep + QStringLiteral("\r\n[a{B}]");
    for (const bool whole : {false, true}) {
      edit_->ShowStrColor = !whole;
      edit_->SetText(text);
      edit_->ShowStrColor = true;
      if (whole) edit_->RecolorAll();
      int stretches = 1;
      for (int i = 1; i < deep.size(); ++i)
        if (edit_->ColorAt(i) != edit_->ColorAt(i - 1) || edit_->IsBoldAt(i) != edit_->IsBoldAt(i - 1))
          ++stretches;
      QCOMPARE(stretches, 501);  // 500, then the answer to its end
      Format(0, true, kAnswer);
      Format(1, true, kMark);
      Format(2, true, kAnswer);
      // "[", then "{" and "1/" by turns: the 500th stretch is a "{".
      Format(748, true, kMark);
      Format(751, true, kAnswer);
      Format(static_cast<int>(deep.size()) - 2, true, kAnswer);  // the last "}"
      Format(static_cast<int>(deep.size()) - 1, true, kAnswer);
      const int next = static_cast<int>(deep.size()) + 2;
      Format(next, true, kAnswer);
      Format(next + 2, true, kMark);
    }
  }

  // A pass over text whose colours are right changes nothing in the
  // document (nothing is laid out again); a colour setting changed is
  // given to every mark.
  void aPassOverColouredTextChangesNothing() {
    edit_->SetText(QStringLiteral("[ab]{B}x\r\n{RND}"));
    int changes = 0;
    connect(edit_->document(), &QTextDocument::contentsChange, this, [&](int, int, int) { ++changes; });
    edit_->RecolorAll();
    QCOMPARE(changes, 0);
    const QColor green(0x00, 0xc0, 0x00);
    edit_->StrColor.Color2 = green;
    edit_->RecolorAll();
    QVERIFY(changes >= 1);
    QCOMPARE(edit_->ColorAt(1), green);
    QCOMPARE(edit_->ColorAt(4), kMisuse);  // a bold mark outside brackets
    edit_->StrColor.Color2 = kAnswer;
  }

  void ctrlKeysGoToTheHolder() {
    edit_->SetText(QStringLiteral("abc"));
    edit_->SetSel(1);
    for (int key : {Qt::Key_A, Qt::Key_C, Qt::Key_V, Qt::Key_X, Qt::Key_Z})
      QTest::keyClick(edit_, Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(holder_->keys.size(), 5);
    QCOMPARE(holder_->keys[0], Qt::Key_A | int(Qt::ControlModifier));
    QCOMPARE(edit_->SelLength(), 0);  // nothing selected by the control itself
    QCOMPARE(edit_->Text(), QStringLiteral("abc"));
    // A shortcut of the holder wins over the control.
    int fired = 0;
    QShortcut shortcut(QKeySequence(QStringLiteral("Ctrl+A")), holder_.get());
    connect(&shortcut, &QShortcut::activated, [&] { ++fired; });
    QTest::keyClick(edit_, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(fired, 1);
    QCOMPARE(edit_->SelLength(), 0);
  }

  void replaceAllLooseMatchesWidthAndCase() {
    const QString text = QStringLiteral("ABC abc ＡＢＣ x");
    edit_->SetText(text);
    edit_->SetSel(8);
    QCOMPARE(
        edit_->ReplaceAllLoose(QStringLiteral("ABC"), QStringLiteral("yz"), false, 0, edit_->TextLength()),
        3LL);
    QCOMPARE(edit_->Text(), QStringLiteral("yz yz yz x"));
    // The replacement that stood where the selection started is selected.
    QCOMPARE(edit_->SelStart(), 6);
    QCOMPARE(edit_->SelLength(), 2);
    QVERIFY(edit_->CanUndo());
    edit_->SetText(text);
    QCOMPARE(edit_->ReplaceAllLoose(QStringLiteral("ABC"), QStringLiteral("Q"), true, 0, edit_->TextLength()),
             2LL);
    QCOMPARE(edit_->Text(), QStringLiteral("Q abc Q x"));
    // Only inside the range; nothing found gives 0.
    edit_->SetText(text);
    QCOMPARE(edit_->ReplaceAllLoose(QStringLiteral("abc"), QStringLiteral("-"), false, 1, 7), 1LL);
    QCOMPARE(edit_->Text(), QStringLiteral("ABC - ＡＢＣ x"));
    QCOMPARE(edit_->ReplaceAllLoose(QStringLiteral("none"), QStringLiteral("-"), false, 0, 10), 0LL);
    QCOMPARE(edit_->FindTextBackward(QStringLiteral("abc"), 0, edit_->TextLength(), false), 6);
  }

  void pasteKindTellsTheClipboard() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("text"));
    QCOMPARE(edit_->PasteKind(), pm::ClipboardContent::Text);
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    clipboard->setImage(image);
    QCOMPARE(edit_->PasteKind(), pm::ClipboardContent::Picture);
    auto* files = new QMimeData;
    files->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.jpg"))});
    clipboard->setMimeData(files);
    QCOMPARE(edit_->PasteKind(), pm::ClipboardContent::Files);
    clipboard->clear();
    QCOMPARE(edit_->PasteKind(), pm::ClipboardContent::None);
    clipboard->setText(QStringLiteral("text"));
    edit_->setReadOnly(true);
    QCOMPARE(edit_->PasteKind(), pm::ClipboardContent::None);
  }

  void lineEndMarksAreDrawnInTheirColour() {
    edit_->StrColor.ColorCR = QColor(0xff, 0x80, 0x00);
    edit_->SetText(QStringLiteral("ab\r\ncd\nef"));
    auto marked = [&](int pos) {
      const QImage shot = edit_->viewport()->grab().toImage();
      const QPoint at = edit_->PosFromChar(pos);
      const int side = edit_->fontMetrics().height();
      for (int y = at.y(); y < at.y() + side && y < shot.height(); ++y)
        for (int x = at.x(); x < at.x() + side && x < shot.width(); ++x)
          if (QColor(shot.pixel(x, y)).red() > 200 && QColor(shot.pixel(x, y)).blue() < 120) return true;
      return false;
    };
    QVERIFY(marked(2));  // the CR
    QVERIFY(marked(6));  // the lone LF
    QVERIFY(!marked(0));
    edit_->SetSel(1, 2);  // not inside the selection
    QVERIFY(!marked(2));
    edit_->StrColor.ColorCREnabled = false;
    edit_->SetSel(0);
    QVERIFY(!marked(6));
  }

  void typedUndoStepsGoBackToTheEmptyText() {
    edit_->SetText(QString());
    edit_->ResetUndo();
    QVERIFY(!edit_->CanUndo());
    QTest::keyClicks(edit_, QStringLiteral("a"));
    QVERIFY(edit_->CanUndo());
    QTest::keyClicks(edit_, QStringLiteral("bc"));
    QTest::keyClick(edit_, Qt::Key_Return);
    QTest::keyClicks(edit_, QStringLiteral("de"));
    QCOMPARE(edit_->Text(), QStringLiteral("abc\r\nde"));
    edit_->UndoStep();
    QCOMPARE(edit_->Text(), QStringLiteral("abc\r\n"));
    edit_->UndoStep();
    QCOMPARE(edit_->Text(), QStringLiteral("abc"));
    edit_->UndoStep();
    QCOMPARE(edit_->Text(), QString());
    QVERIFY(!edit_->CanUndo());
    edit_->RedoStep();
    QCOMPARE(edit_->Text(), QStringLiteral("abc"));
    // A snapshot keeps the colours it had.
    edit_->SetText(QStringLiteral("[a]"));
    edit_->ResetUndo();
    edit_->SetSel(3);
    QTest::keyClicks(edit_, QStringLiteral("x"));
    edit_->UndoStep();
    QCOMPARE(edit_->Text(), QStringLiteral("[a]"));
    Format(0, true, kAnswer);
  }

  void aCompositionIsOneUndoStepAndRecoloursWhenItEnds() {
    edit_->SetText(QStringLiteral("ab"));
    edit_->ResetUndo();
    edit_->SetSel(2);
    QTest::keyClicks(edit_, QStringLiteral("c"));
    QInputMethodEvent start(QStringLiteral("か"), {});
    QApplication::sendEvent(edit_, &start);
    QVERIFY(edit_->Composing());
    QCOMPARE(edit_->Undo().UndoNewest(), 1LL);  // "abc" recorded as the composition starts
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("[漢]한"));
    QApplication::sendEvent(edit_, &commit);
    QVERIFY(!edit_->Composing());
    QCOMPARE(edit_->Text(), QString::fromUtf8("abc[漢]?"));
    Format(3, true, kAnswer);
    edit_->UndoStep();
    QCOMPARE(edit_->Text(), QStringLiteral("abc"));
  }

  void aClickWithoutChangeRefreshesTheCurrentSnapshot() {
    edit_->SetText(QStringLiteral("abcdef"));
    edit_->ResetUndo();
    edit_->SetSel(4);
    QTest::mouseClick(edit_->viewport(), Qt::LeftButton, {}, edit_->PosFromChar(2) + QPoint(1, 4));
    QCOMPARE(edit_->SelStart(), 2);
    QCOMPARE(edit_->Undo().UndoNewest(), 0LL);
    QCOMPARE(edit_->Undo().Snapshot(0).selStart, 4);  // the state at the press
  }

  void gutterFollowsWrappedLinesAndWidensWithTheCount() {
    edit_->setLineWrapMode(QTextEdit::FixedPixelWidth);
    edit_->setLineWrapColumnOrWidth(edit_->fontMetrics().horizontalAdvance(QStringLiteral("あ")) * 10 +
                                    2 * edit_->IndentLeft() + 2);
    edit_->SetText(QString(25, QChar(0x3042)) + QStringLiteral("\r\nq2"));
    edit_->SetNumbering(true);
    QCOMPARE(edit_->DisplayLineQuestions(), (std::vector<int>{1, 1, 1, 2}));
    QCOMPARE(edit_->QuestionCount, 2);
    QVERIFY(edit_->QuestionTop(2) > edit_->QuestionTop(1));
    QFont bold = edit_->font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    QCOMPARE(edit_->NumberingWidth(), fm.horizontalAdvance(QStringLiteral("(102)")) + edit_->IndentLeft());
    QStringList lines;
    for (int i = 0; i < 25; ++i) lines << QStringLiteral("q");
    edit_->setLineWrapMode(QTextEdit::WidgetWidth);
    edit_->SetText(QString());
    edit_->DrawNumbering();
    QCOMPARE(edit_->NumberingWidth(), fm.horizontalAdvance(QStringLiteral("(100)")) + edit_->IndentLeft());
    QCOMPARE(edit_->NumberingBmp.width(), edit_->NumberingWidth());
    QVERIFY(!edit_->HasQuestionMap());
    edit_->SetText(lines.join(QStringLiteral("\r\n")));
    edit_->DrawNumbering();
    QCOMPARE(edit_->QuestionCount, 25);
    QCOMPARE(edit_->NumberingWidth(), fm.horizontalAdvance(QStringLiteral("(125)")) + edit_->IndentLeft());
    // The picture is the strip beside the view, and a label stands beside
    // its line: some pixel of the first line's strip is not background.
    QCOMPARE(edit_->NumberingBmp.height(), edit_->viewport()->height());
    auto inkedAt = [&](int top) {
      const QImage strip =
          edit_->NumberingBmp.copy(0, top - edit_->NumberingTop, edit_->NumberingBmp.width(), 8);
      for (int y = 0; y < strip.height(); ++y)
        for (int x = 0; x < strip.width(); ++x)
          if (QColor(strip.pixel(x, y)) != edit_->NumberingColor) return true;
      return false;
    };
    QVERIFY(inkedAt(edit_->QuestionTop(1)));
    // Scrolled to the end, the strip is drawn again beside the last lines.
    edit_->SetVScrollPos(edit_->verticalScrollBar()->maximum());
    QVERIFY(!edit_->NumberingStripCurrent());
    edit_->PaintNumberingStrip();
    QCOMPARE(edit_->NumberingTop, edit_->verticalScrollBar()->maximum());
    QVERIFY(inkedAt(edit_->QuestionTop(25)));
    edit_->SetNumbering(false);
    QCOMPARE(edit_->NumberingWidth(), edit_->IndentLeft());
  }

  void typingBreaksAboveABookmarkMovesIt() {
    edit_->SetText(QStringLiteral("one\r\ntwo\r\nthree"));
    edit_->ResetUndo();
    edit_->Undo().NotePreviousText();
    edit_->SetSel(10);
    edit_->SetBookmark(1);
    edit_->SetSel(1);
    QTest::keyClick(edit_, Qt::Key_Return);
    edit_->UpdateBookmarksAfterChange();  // the holder's part
    QCOMPARE(edit_->Bookmarks()[1].position, 12);
    QCOMPARE(edit_->Bookmarks()[1].line, 3);
  }
};

QTEST_MAIN(TestTextEditTest)
#include "TestTextEditWindow.moc"
