// The test-text control on a 2,000-line test: the mark-up scan alone, the
// whole recolouring pass and the caret-line pass of a key, each beside the
// plain work on the same text it cannot beat (one walk over the characters;
// the document taking the text without any format). Then the editor's test
// page opening whole tests of hostile shapes and a large valid test, shown
// and laid out, beside a plain text control showing the same text unwrapped.
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <map>
#include <memory>

#include "BenchPairs.h"
#include "foundation/services/TestTextFindings.h"
#include "foundation/testtext/TestTextEdit.h"

namespace {

const QString& GeneratedTest() {
  static const QString text = [] {
    QString t;
    const QString lines[] = {
        QStringLiteral("日本の首都は[東京|とうきょう]です。{ヒント,関東地方}"),
        QStringLiteral("{PIC,map%1.jpg}{解説}{PIC,city.jpg}[答え]"),
        QStringLiteral("{RND,1,10}たす{RND,1,9}は[{CAL,@1+@2}]{必答}"),
        QStringLiteral("//メモ %1 行目"),
        QStringLiteral("{*見本の注釈*}[[[深すぎる]]]{abc,def}{SND,bell.wav}"),
    };
    for (int i = 0; i < 2000; ++i) {
      t += lines[i % 5].contains(QStringLiteral("%1")) ? lines[i % 5].arg(i) : lines[i % 5];
      t += QStringLiteral("\r\n");
    }
    return t;
  }();
  return text;
}

void BM_ScanMarkupColors(benchmark::State& state) {
  const std::u32string text = GeneratedTest().toStdU32String();
  for (auto _ : state) benchmark::DoNotOptimize(pm::ScanMarkupColors(text, 2));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ScanMarkupColors);

void BM_TestTextOneWalk(benchmark::State& state) {
  const std::u32string text = GeneratedTest().toStdU32String();
  for (auto _ : state)
    benchmark::DoNotOptimize(std::count_if(text.begin(), text.end(),
                                           [](char32_t c) { return c == U'{' || c == U'[' || c == U'\r'; }));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_TestTextOneWalk);
// The scan goes straight from one mark-up character to the next, but a
// quarter of the characters of a test are mark-up, each a step of the
// marks' and the brackets' states (and every "}" a judgement of its mark).
PELMORA_BENCH_PAIR("BM_ScanMarkupColors", "BM_TestTextOneWalk", 4.0);

std::unique_ptr<pm::TestTextEdit> LoadedControl() {
  auto edit = std::make_unique<pm::TestTextEdit>();
  edit->resize(800, 600);
  edit->StrColor.Color2 = Qt::blue;
  edit->StrColor.Color3 = Qt::red;
  edit->StrColor.Color4 = Qt::darkGreen;
  edit->TestVersion = 2;
  edit->SetText(GeneratedTest());
  edit->ShowStrColor = true;
  return edit;
}

void BM_RecolorAll(benchmark::State& state) {
  auto edit = LoadedControl();
  for (auto _ : state) edit->RecolorAll();
}
BENCHMARK(BM_RecolorAll)->Unit(benchmark::kMillisecond);

void BM_RecolorCaretLine(benchmark::State& state) {
  auto edit = LoadedControl();
  edit->SetSel(edit->LineIndex(1000) + 3);
  for (auto _ : state) edit->RecolorCaretLine();
}
BENCHMARK(BM_RecolorCaretLine)->Unit(benchmark::kMillisecond);

void BM_TestTextSetPlainText(benchmark::State& state) {
  QTextDocument document;
  for (auto _ : state) document.setPlainText(GeneratedTest());
}
BENCHMARK(BM_TestTextSetPlainText)->Unit(benchmark::kMillisecond);
// A pass finds the marks of the whole text but formats only what changed
// colour: over a coloured text, about twice the cost of taking the text
// (reading it out, the scan and a walk over the document's format runs).
PELMORA_BENCH_PAIR("BM_RecolorAll", "BM_TestTextSetPlainText", 3.0);
PELMORA_BENCH_PAIR("BM_RecolorCaretLine", "BM_TestTextSetPlainText", 0.2);

// The first colouring, as a test is opened: the text and every mark's format
// (the document made from its stretches of one format), and the first lines
// laid out as the control takes its document back.
void BM_SetTextColoured(benchmark::State& state) {
  auto edit = LoadedControl();
  for (auto _ : state) edit->SetText(GeneratedTest());
}
BENCHMARK(BM_SetTextColoured)->Unit(benchmark::kMillisecond);
PELMORA_BENCH_PAIR("BM_SetTextColoured", "BM_TestTextSetPlainText", 8.0);

// Test bodies as the editor's test page opens them.
QString Repeated(const QString& piece, int times) {
  QString s;
  s.reserve(piece.size() * times);
  for (int i = 0; i < times; ++i) s += piece;
  return s;
}

const QString& OpenedText(int shape) {
  static std::map<int, QString> texts;
  QString& t = texts[shape];
  if (!t.isEmpty()) return t;
  switch (shape) {
    case 0:  // 100,000 braces inside one another
      t = Repeated(QStringLiteral("{"), 100000) + Repeated(QStringLiteral("}"), 100000);
      break;
    case 1:  // 20,000 fractions inside one another
      t = QStringLiteral("[") + Repeated(QStringLiteral("{1/"), 20000) + QStringLiteral("2") +
          Repeated(QStringLiteral("}"), 20000) + QStringLiteral("]");
      break;
    case 2:  // one line of 5 MB (in the file's two-byte characters)
      t = Repeated(QStringLiteral("日本の首都は[東京]です。{B}x{/B}"), 200000);
      break;
    case 3:  // 100,000 roots
      t = QStringLiteral("[") + Repeated(QStringLiteral("@"), 100000) + QStringLiteral("2]");
      break;
    case 4:  // 20,000 powers and 20,000 subscripts inside one another
      t = Repeated(QStringLiteral("2^{"), 20000) + QStringLiteral("1") +
          Repeated(QStringLiteral("}"), 20000) + QStringLiteral("\r\n") +
          Repeated(QStringLiteral("H_{"), 20000) + QStringLiteral("2") + Repeated(QStringLiteral("}"), 20000);
      break;
    case 5:  // 50,000 lines with a calculation mark
      t = Repeated(QStringLiteral("{RND,1,9}たす2は[{CAL}]\r\n"), 50000);
      break;
    case 6:  // a date format of 100,000 letters
      t = QStringLiteral("{現在,") + Repeated(QStringLiteral("y"), 100000) + QStringLiteral("}[x]");
      break;
    default:  // a valid test of 200,000 questions (6.5 MB)
      for (int i = 0; i < 200000; ++i)
        t += QStringLiteral("首都は[東京|とうきょう]。%1\r\n").arg(i, 5, 10, QLatin1Char('0'));
      break;
  }
  return t;
}

// Every line laid out, as showing the whole text needs.
void LayOut(QTextEdit& edit) { (void)edit.document()->documentLayout()->documentSize(); }

// The control as the editor's test page shows it: colours on, shown.
void ShowAsTestPage(pm::TestTextEdit& edit) {
  edit.resize(800, 600);
  edit.StrColor.Color2 = Qt::blue;
  edit.StrColor.Color3 = Qt::red;
  edit.StrColor.Color4 = Qt::darkGreen;
  edit.TestVersion = 2;
  edit.ShowStrColor = true;
  edit.show();
}

void BM_OpenInTestPage(benchmark::State& state) {
  const QString& text = OpenedText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    pm::TestTextEdit edit;
    ShowAsTestPage(edit);
    edit.SetText(text);
    LayOut(edit);
  }
}

void BM_OpenPlainUnwrapped(benchmark::State& state) {
  const QString& text = OpenedText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    QTextEdit edit;
    edit.resize(800, 600);
    edit.setLineWrapMode(QTextEdit::NoWrap);
    edit.show();
    edit.document()->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    LayOut(edit);
  }
}

// The marks' format runs cut the layout into pieces, each shaped on its
// own: a line is coloured up to 500 of them (the marks that begin
// later in the line are not coloured), so that thousands of marks inside
// one another lay out near the plain line; a test of ordinary questions
// stays near the plain control.
#define PELMORA_OPEN_SHAPES(bm) BENCHMARK(bm)->DenseRange(0, 7)->Iterations(1)->Unit(benchmark::kMillisecond)
PELMORA_OPEN_SHAPES(BM_OpenInTestPage);
PELMORA_OPEN_SHAPES(BM_OpenPlainUnwrapped);
PELMORA_BENCH_PAIR("BM_OpenInTestPage/0/iterations:1", "BM_OpenPlainUnwrapped/0/iterations:1", 15.0);
PELMORA_BENCH_PAIR("BM_OpenInTestPage/1/iterations:1", "BM_OpenPlainUnwrapped/1/iterations:1", 6.0);
PELMORA_BENCH_PAIR("BM_OpenInTestPage/2/iterations:1", "BM_OpenPlainUnwrapped/2/iterations:1", 3.0);
PELMORA_BENCH_PAIR("BM_OpenInTestPage/3/iterations:1", "BM_OpenPlainUnwrapped/3/iterations:1", 3.0);
PELMORA_BENCH_PAIR("BM_OpenInTestPage/4/iterations:1", "BM_OpenPlainUnwrapped/4/iterations:1", 15.0);
PELMORA_BENCH_PAIR("BM_OpenInTestPage/5/iterations:1", "BM_OpenPlainUnwrapped/5/iterations:1", 3.0);
PELMORA_BENCH_PAIR("BM_OpenInTestPage/6/iterations:1", "BM_OpenPlainUnwrapped/6/iterations:1", 8.0);
PELMORA_BENCH_PAIR("BM_OpenInTestPage/7/iterations:1", "BM_OpenPlainUnwrapped/7/iterations:1", 3.0);

// Opening as the editor's test page does it and showing the first lines:
// the text, its colours, the gutter's question map and one paint, the rest
// of the lines left to be laid out while the window idles. Beside a plain
// text control taking and showing the same text (it lays out lazily too).
void BM_OpenShownInTestPage(benchmark::State& state) {
  const QString& text = OpenedText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    pm::TestTextEdit edit;
    ShowAsTestPage(edit);
    edit.SetText(text);
    edit.RecolorAll();
    edit.SetNumbering(true);
    QApplication::processEvents();
  }
}

void BM_OpenShownPlain(benchmark::State& state) {
  const QString& text = OpenedText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    QTextEdit edit;
    edit.resize(800, 600);
    edit.show();
    edit.document()->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QApplication::processEvents();
  }
}

// The one line of 5 MB, the 50,000 lines with a calculation mark and the
// 200,000 questions.
#define PELMORA_SHOWN_SHAPES(bm) \
  BENCHMARK(bm)->Arg(2)->Arg(5)->Arg(7)->Iterations(1)->Unit(benchmark::kMillisecond)
PELMORA_SHOWN_SHAPES(BM_OpenShownInTestPage);
PELMORA_SHOWN_SHAPES(BM_OpenShownPlain);
PELMORA_BENCH_PAIR("BM_OpenShownInTestPage/2/iterations:1", "BM_OpenShownPlain/2/iterations:1", 3.0);
PELMORA_BENCH_PAIR("BM_OpenShownInTestPage/5/iterations:1", "BM_OpenShownPlain/5/iterations:1", 3.0);
PELMORA_BENCH_PAIR("BM_OpenShownInTestPage/7/iterations:1", "BM_OpenShownPlain/7/iterations:1", 3.0);

// One line of 2,500,000 kana (5 MB in the file) opened as the editor's test
// page opens it, painted, the caret taken to the line's end and painted
// again; beside a plain unwrapped text control doing the same. The line is
// shaped once in both: neither a paint nor a caret position shapes it again.
const QString& OneKanaLine() {
  static const QString text = QString(2500000, QChar(0x3042)) + QStringLiteral("=[あ]");
  return text;
}

void BM_OneLineShownInTestPage(benchmark::State& state) {
  for (auto _ : state) {
    pm::TestTextEdit edit;
    ShowAsTestPage(edit);
    edit.SetText(OneKanaLine());
    edit.RecolorAll();
    edit.SetNumbering(true);
    edit.repaint();
    edit.SetSel(edit.TextLength());
    edit.repaint();
  }
}

void BM_OneLineShownPlain(benchmark::State& state) {
  for (auto _ : state) {
    QTextEdit edit;
    edit.resize(800, 600);
    edit.setLineWrapMode(QTextEdit::NoWrap);
    edit.show();
    edit.document()->setPlainText(OneKanaLine());
    edit.repaint();
    edit.moveCursor(QTextCursor::End);
    edit.repaint();
  }
}

BENCHMARK(BM_OneLineShownInTestPage)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneLineShownPlain)->Iterations(1)->Unit(benchmark::kMillisecond);
PELMORA_BENCH_PAIR("BM_OneLineShownInTestPage/iterations:1", "BM_OneLineShownPlain/iterations:1", 3.0);

}  // namespace
