// The editor and the print preview on the largest tests they take (beyond
// those they refuse at once): the editor opening a test of 40,000 questions
// (the most lines it takes), and one line of 300,000 characters (the longest
// it takes), each beside
// the same text set into a plain text control; the editor left on answer
// brackets nested 50,000 deep and readings nested 25,000 deep, beside the
// misuse scan of the same text; the test sheet of 2,000 questions, the most
// one print job takes, beside plain word-wrapped drawing of the same texts.
// The shapes are made here, never stored.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPicture>
#include <QTemporaryDir>
#include <QTextEdit>
#include <memory>

#include "BenchPairs.h"
#include "PlainPages.h"
#include "editor/EditorText.h"
#include "editor/EditorWindow.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/services/TestTextFindings.h"
#include "foundation/testtext/TestTextEdit.h"
#include "foundation/text/Cp932.h"
#include "testrun/worksheet/WorksheetPages.h"

namespace {

// The first line of each test file written here. It carries no line break, so whoever uses it adds
// one before the questions.
const std::string kProperty = "20026CE910005JL42FA5J3177DYRB4A6B1Y3DC7K,0,0,0,0,0,0,1,0,0,0:1,1,0000";

// 0: 40,000 short questions; 1: one line of 300,000 kana.
std::string Shape(int kind) {
  std::string body;
  if (kind == 0) {
    // One question fewer than the limit, so that with the property line in front the file has
    // exactly kEditorMostLines lines. Question 12 reads 00012+00012=[000024].
    for (int i = 0; i < static_cast<int>(pm::kEditorMostLines) - 1; ++i) {
      char line[40];
      std::snprintf(line, sizeof line, "%05d+%05d=[%06d]\r\n", i, i, 2 * i);
      body += line;
    }
  } else {
    // The limit is counted in characters here, not bytes: each kana takes three bytes in this
    // UTF-8 string and two once the file is written in CP932.
    for (std::size_t i = 0; i < pm::kEditorLongestLine; ++i) body += "あ";
    body += "\r\n";
  }
  return body;
}

// An editor window over empty test folders. The directory is declared before the window, so the
// window is destroyed first, while its folders still exist.
struct EditorBench {
  QTemporaryDir dir;
  std::unique_ptr<pm::EditorWindow> editor;
  EditorBench() {
    pm::DataStore().MarkerCheckOff = true;
    pm::EditorHost host;
    host.paths.ProgramFolder = dir.path().toStdString();
    host.paths.TestsFolder = dir.path().toStdString() + "/テスト";
    host.paths.WorkInProgressFolder = dir.path().toStdString() + "/作りかけテスト";
    host.paths.ScratchFolder = dir.path().toStdString() + "/ちょい置き";
    host.paths.MaterialsFolder = dir.path().toStdString() + "/テスト素材";
    for (const std::string* folder :
         {&host.paths.TestsFolder, &host.paths.WorkInProgressFolder, &host.paths.ScratchFolder})
      QDir().mkpath(QString::fromStdString(*folder));
    host.teacherEditMode = [] { return true; };
    editor = std::make_unique<pm::EditorWindow>(host);
    editor->resize(1000, 700);
    editor->show();
  }
  // The body runs before the members are destroyed, so the handler that answers true is already in
  // place when the window goes.
  ~EditorBench() {
    editor->leaveHandler = [] { return true; };
  }
};

// The file is written once, before the timed loop, and each pass opens the same path again.
// Repainting and running the event queue inside the loop puts the drawing and the queued work into
// the measured time.
void BM_EditorOpensLargest(benchmark::State& state) {
  EditorBench bench;
  const std::string path = bench.dir.filePath("largest.txt").toStdString();
  pm::WriteRawBytes(path, pm::Utf8ToCp932(kProperty + "\r\n" + Shape(static_cast<int>(state.range(0)))));
  pm::MessageTestHook boxes;
  for (auto _ : state) {
    bench.editor->OpenTestIntoEditor(path);
    bench.editor->repaint();
    QApplication::processEvents();
  }
  // A message box means the opening did not go through quietly, and its time would say nothing.
  // The run is marked as failed, and RatioReporter keeps no time for such a run, so its pair drops
  // out of the table.
  if (!boxes.texts().empty()) state.SkipWithError(boxes.texts().front().c_str());
}
// The arguments 0 and 1 choose the shape and, like the fixed iteration count, become part of the
// benchmark's name.
BENCHMARK(BM_EditorOpensLargest)->DenseRange(0, 1)->Iterations(3)->Unit(benchmark::kMillisecond);

// The text goes in without the property line, already decoded before the loop, so only setting and
// showing it is timed.
void BM_PlainTextControlSet(benchmark::State& state) {
  const QString text = QString::fromStdString(Shape(static_cast<int>(state.range(0))));
  QTextEdit edit;
  edit.setLineWrapMode(QTextEdit::NoWrap);
  edit.resize(1000, 700);
  edit.show();
  for (auto _ : state) {
    edit.setPlainText(text);
    edit.repaint();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_PlainTextControlSet)->DenseRange(0, 1)->Iterations(3)->Unit(benchmark::kMillisecond);

// The names must carry the argument and iteration suffixes exactly as registered; a pair with a
// name that did not run is left out of the table.
PELMORA_BENCH_PAIR("BM_EditorOpensLargest/0/iterations:3", "BM_PlainTextControlSet/0/iterations:3", 6.0);
PELMORA_BENCH_PAIR("BM_EditorOpensLargest/1/iterations:3", "BM_PlainTextControlSet/1/iterations:3", 4.0);

QString DeeplyNested() {
  const int depth = 50000;
  QString text = QStringLiteral("1+1=[2]\r\n");
  // With a depth of 2 this line would be [[あ]] and the next one {漢,かん}, since the readings nest
  // half as deep as the brackets.
  text += QString(depth, QLatin1Char('[')) + QStringLiteral("あ") + QString(depth, QLatin1Char(']'));
  text += QStringLiteral("\r\n") + QString(depth / 2, QLatin1Char('{')) + QStringLiteral("漢") +
          QStringLiteral(",かん}").repeated(depth / 2) + QStringLiteral("\r\n");
  return text;
}

void BM_EditorLeavesDeepNesting(benchmark::State& state) {
  EditorBench bench;
  const QString text = DeeplyNested();
  pm::MessageTestHook boxes;
  // Nobody is there to press a button, so boxes without a prepared answer get Ignore.
  boxes.answerUnansweredWith(pm::MsgResult::Ignore);
  for (auto _ : state) {
    // The text is set again before each leaving, so that every pass starts from the same state.
    // The clock stands still meanwhile, and only LeaveEditor is measured.
    state.PauseTiming();
    bench.editor->SetTestText(text, 2);
    state.ResumeTiming();
    benchmark::DoNotOptimize(bench.editor->LeaveEditor());
  }
}
BENCHMARK(BM_EditorLeavesDeepNesting)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_MisuseScanDeepNesting(benchmark::State& state) {
  // Converted once, ahead of the loop, so that the baseline holds the scan alone.
  const std::u32string text = DeeplyNested().toStdU32String();
  for (auto _ : state) benchmark::DoNotOptimize(pm::ScanMarkupMisuse(text, 2).ranges.size());
}
BENCHMARK(BM_MisuseScanDeepNesting)->Iterations(3)->Unit(benchmark::kMillisecond);

PELMORA_BENCH_PAIR("BM_EditorLeavesDeepNesting/iterations:3", "BM_MisuseScanDeepNesting/iterations:3", 20.0);

// Question 5 reads 5+12=[17]. The preview and the plain drawing both take their texts from here,
// so they handle the same questions.
std::vector<std::string> PrintedQuestions() {
  std::vector<std::string> body;
  for (int i = 0; i < pm::kMostPrintedQuestions; ++i)
    body.push_back(std::to_string(i) + "+" + std::to_string(i + 7) + "=[" + std::to_string(2 * i + 7) + "]");
  return body;
}

// An A4 page at 300 dots per inch, about 2,480 by 3,508 dots.
pm::PrinterPage Page300() {
  pm::PrinterPage p;
  p.dpiX = p.dpiY = 300;
  p.pageDots = QPageSize(QPageSize::A4).sizePixels(300);
  return p;
}

void BM_PreviewMostQuestions(benchmark::State& state) {
  pm::DataStore().MarkerCheckOff = true;
  QTemporaryDir dir;
  const std::string path = dir.filePath("most.txt").toStdString();
  std::string text = kProperty + "\r\n";
  for (const auto& q : PrintedQuestions()) text += q + "\r\n";
  pm::WriteRawBytes(path, pm::Utf8ToCp932(text));
  pm::PrintOptions options;
  options.last = pm::kMostPrintedQuestions;
  options.testCopies = 1;
  pm::WorksheetSource source;
  source.testPath = path;
  for (auto _ : state) {
    // Test, context and page images are new in each pass, so no pass can reuse what an earlier one
    // loaded or drew. The context points to the test, which is declared first and so outlives it.
    pm::LoadedTest test;
    pm::WorksheetContext context;
    context.converted.test = &test;
    // An empty wait keeps pauses out of the measured time.
    context.wait = [](int) {};
    pm::PageImages pages;
    std::vector<std::string> items;
    const pm::PageResult r = pm::MakePrintPages(options, Page300(), source, context, pages, items);
    benchmark::DoNotOptimize(r.testPages);
  }
}
BENCHMARK(BM_PreviewMostQuestions)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_DrawTextMostQuestions(benchmark::State& state) {
  std::vector<QString> plain;
  for (const auto& q : PrintedQuestions()) plain.push_back(QString::fromStdString(q));
  // Doubled because the margins, gap and font size in DrawPlainPages are fixed for 600 dots per
  // inch, while Page300 gives 300.
  const QSize size = Page300().PageSize() * 2;  // in page dots (600 a inch)
  for (auto _ : state) benchmark::DoNotOptimize(pmbench::DrawPlainPages(plain, size));
}
BENCHMARK(BM_DrawTextMostQuestions)->Iterations(3)->Unit(benchmark::kMillisecond);

// The preview is over its target only beyond twenty times the plain drawing: 2,000 ms against 100
// ms is exactly 20.0 and still within it.
PELMORA_BENCH_PAIR("BM_PreviewMostQuestions/iterations:3", "BM_DrawTextMostQuestions/iterations:3", 20.0);

}  // namespace
