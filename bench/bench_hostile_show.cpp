// Hostile tests shown and printed: each shape's first question drawn as the
// question view and a printed sheet draw a converted line (preparation,
// answers, layout and painting), beside a plain drawText of as many bytes
// on a picture of the view's size. A shape beyond the typesetter's bounds
// is refused before its token list is built and drawn as the mark-up error,
// so its time stands near the baseline's however large the file; the
// counter peak_MB is the process's peak resident memory while the shape is
// drawn (the peak is reset before each shape where the system allows it).
//
// The main window's own path (test choice, OK, check mode) is timed on the
// program itself by bench/hostile/measure-hostile-show.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <fstream>
#include <string>
#include <vector>

#include "BenchPairs.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Cp932.h"
#include "markup/TestLoader.h"
#include "markup/typeset/QuestionTypesetter.h"
#include "markup/typeset/TypesetCanvas.h"
#include "markup/typeset/TypesetLimits.h"
#include "testrun/worksheet/TestLineDrawing.h"

namespace {

std::string Nested(const std::string& opener, const std::string& closer, int depth,
                   const std::string& inner) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += opener;
  s += inner;
  for (int i = 0; i < depth; ++i) s += closer;
  return s;
}

std::string Times(const std::string& piece, int n) {
  std::string s;
  s.reserve(piece.size() * static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) s += piece;
  return s;
}

struct Shape {
  const char* name;
  std::string body;
};

const std::vector<Shape>& Shapes() {
  static const std::vector<Shape> shapes = {
      {"braces_100000", Nested("{", "}", 100000, "")},
      {"fractions_1000", Nested("{1/", "}", 1000, "1")},
      {"fractions_3000", Nested("{1/", "}", 3000, "1")},
      {"fractions_10000", Nested("{1/", "}", 10000, "1")},
      {"fractions_20000", Nested("{1/", "}", 20000, "1")},
      {"line_5MB", Times("あ", 2500000) + "=[あ]"},
      {"roots_100000", Times("@", 100000) + "2"},
      {"powers_20000", Nested("2^{", "}", 20000, "2")},
      {"subscripts_20000", Nested("H_{", "}", 20000, "2")},
      {"now_y_100000", "{現在," + Times("y", 100000) + "}"},
      {"cal_lines_50000", Times("1+2=[{CAL}]\r\n", 49999) + "1+2=[{CAL}]"},
      // A real question and a real passage, for scale.
      {"fraction_question", "1/2+1/3=[5/6]"},
      {"passage_5000", Times("あいうえお", 1000) + "[か]"},
      // The worst a text within the bounds may hold: as many characters, as
      // many formula marks, as many answer brackets as the length allows.
      {"passage_at_bound", Times("あいうえお", static_cast<int>(pm::kMaxTypesetCharacters) / 5 - 1) + "[か]"},
      {"fractions_at_bound", Times("1/2+", static_cast<int>(pm::kMaxTypesetFormulaMarks) - 1) + "1=[x]"},
      // (Each "[a]b" is drawn as five characters, a frame of two blanks and the "b".)
      {"answers_at_bound", Times("[a]b", static_cast<int>(pm::kMaxTypesetCharacters) / 5 - 1)},
  };
  return shapes;
}

// The process's peak resident memory in MB, and its reset (Linux: writing
// 5 to clear_refs starts the peak again from the current size).
double PeakMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}
void ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

struct LoadedShape {
  QTemporaryDir dir;
  pm::LoadedTest test;
  std::string bytes;  // the body as stored
};

std::unique_ptr<LoadedShape> Load(const Shape& shape) {
  pm::DataStore().MarkerCheckOff = true;
  auto loaded = std::make_unique<LoadedShape>();
  const std::string path = loaded->dir.filePath("hostile.txt").toStdString();
  loaded->bytes = pm::Utf8ToCp932(shape.body);
  std::ofstream(path, std::ios::binary)
      << pm::Utf8ToCp932("20026CE910005JL42FA5J3177DYRB4A6B1Y3DC7K,0,0,0,0,0,0,1,0,0,0:1,1,0000\r\n")
      << loaded->bytes << "\r\n";
  pm::MessageTestHook quiet;
  pm::TestLoadSettings settings;
  settings.materialFolder = loaded->dir.path().toStdString();
  loaded->test.testPath = path;
  if (!pm::LoadTest(loaded->test, settings)) return nullptr;
  return loaded;
}

// The first question drawn as the view draws it (answers hidden) and as a
// sheet prints it; a refused line is drawn as the mark-up error.
void BM_ShowHostile(benchmark::State& state) {
  const Shape& shape = Shapes()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(shape.name);
  const auto loaded = Load(shape);
  if (!loaded || loaded->test.questionTable.empty()) {
    state.SkipWithError("the shape did not load");
    return;
  }
  const std::string line(loaded->test.questionTable.front());
  pm::QuestionTypesetter t;
  pm::TestLineEnvironment env;
  env.typesetter = &t;
  env.test = &loaded->test;
  env.random = [](int) { return 0; };
  double peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ResetPeak();
    state.ResumeTiming();
    for (const bool printing : {false, true}) {
      pm::BalloonPicture view;
      view.Width = 760;
      view.Height = 400;
      view.FontSize = 24;
      try {
        pm::DrawTestLine(view, line, true, false, printing, env, pm::PrinterScale{600, 600, 100});
      } catch (const pm::TypesetLimitError&) {
        pm::DrawTestLine(view, pm::kMarkupErrorText, false, false, printing, env,
                         pm::PrinterScale{600, 600, 100});
      }
      benchmark::DoNotOptimize(view.Bitmap.constBits());
    }
    peak = std::max(peak, PeakMegabytes());
  }
  state.counters["peak_MB"] = peak;
  state.counters["bytes"] = static_cast<double>(loaded->bytes.size());
}

// The bound: as many bytes drawn as plain text, once on a picture of the
// view's size and once more on one of a page's width.
void BM_DrawTextSameBytes(benchmark::State& state) {
  const Shape& shape = Shapes()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(shape.name);
  const QString text = QString::fromUtf8(shape.body.data(), static_cast<int>(shape.body.size()));
  double peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ResetPeak();
    state.ResumeTiming();
    for (const int width : {760, 4960}) {
      QImage image(width, 400, QImage::Format_RGB32);
      image.fill(Qt::white);
      QPainter painter(&image);
      QFont font(QStringLiteral("ＭＳ ゴシック"));
      font.setPixelSize(pm::PointSizeToPixels(24));
      painter.setFont(font);
      painter.setPen(Qt::black);
      painter.drawText(QRect(8, 8, width - 16, 384), Qt::TextWordWrap, text);
      painter.end();
      benchmark::DoNotOptimize(image.constBits());
    }
    peak = std::max(peak, PeakMegabytes());
  }
  state.counters["peak_MB"] = peak;
}

void AllShapes(benchmark::internal::Benchmark* b) {
  for (std::size_t k = 0; k < Shapes().size(); ++k) b->Arg(static_cast<int>(k));
}
BENCHMARK(BM_ShowHostile)->Apply(AllShapes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DrawTextSameBytes)->Apply(AllShapes)->Unit(benchmark::kMillisecond)->Iterations(3);

// A refused shape is drawn as the short mark-up error: far below drawing
// all its bytes. The shapes within the bounds (12 to 15) are typeset whole
// and printed: every character is measured with its font, placed as a
// token of its own (breaks, forbidden line starts, answer frames, and for
// fractions the token list rebuilt around each mark) and drawn alone, on a
// picture as tall as the whole text (about 20,000 pixels for a passage at
// the bound), then laid out again for the printed sheet; the bound draws
// one string, clipped to a 400-pixel picture, twice. Their targets are about
// one and a half times what a quiet run measures: the real question (11)
// keeps its bound near drawText; a passage of 5,000 characters 40 times it;
// the texts at the bounds, the worst a test may hold, 60 to 80 times.
PELMORA_BENCH_PAIR("BM_ShowHostile/0/iterations:3", "BM_DrawTextSameBytes/0/iterations:3", 0.5);
PELMORA_BENCH_PAIR("BM_ShowHostile/1/iterations:3", "BM_DrawTextSameBytes/1/iterations:3", 0.5);
PELMORA_BENCH_PAIR("BM_ShowHostile/2/iterations:3", "BM_DrawTextSameBytes/2/iterations:3", 0.5);
PELMORA_BENCH_PAIR("BM_ShowHostile/3/iterations:3", "BM_DrawTextSameBytes/3/iterations:3", 0.5);
PELMORA_BENCH_PAIR("BM_ShowHostile/4/iterations:3", "BM_DrawTextSameBytes/4/iterations:3", 0.5);
PELMORA_BENCH_PAIR("BM_ShowHostile/5/iterations:3", "BM_DrawTextSameBytes/5/iterations:3", 0.5);
PELMORA_BENCH_PAIR("BM_ShowHostile/6/iterations:3", "BM_DrawTextSameBytes/6/iterations:3", 0.5);
PELMORA_BENCH_PAIR("BM_ShowHostile/7/iterations:3", "BM_DrawTextSameBytes/7/iterations:3", 0.5);
PELMORA_BENCH_PAIR("BM_ShowHostile/8/iterations:3", "BM_DrawTextSameBytes/8/iterations:3", 0.5);
PELMORA_BENCH_PAIR("BM_ShowHostile/9/iterations:3", "BM_DrawTextSameBytes/9/iterations:3", 0.5);
PELMORA_BENCH_PAIR("BM_ShowHostile/10/iterations:3", "BM_DrawTextSameBytes/10/iterations:3", 0.5);
PELMORA_BENCH_PAIR("BM_ShowHostile/11/iterations:3", "BM_DrawTextSameBytes/11/iterations:3", 1.5);
PELMORA_BENCH_PAIR("BM_ShowHostile/12/iterations:3", "BM_DrawTextSameBytes/12/iterations:3", 40.0);
PELMORA_BENCH_PAIR("BM_ShowHostile/13/iterations:3", "BM_DrawTextSameBytes/13/iterations:3", 60.0);
PELMORA_BENCH_PAIR("BM_ShowHostile/14/iterations:3", "BM_DrawTextSameBytes/14/iterations:3", 80.0);
PELMORA_BENCH_PAIR("BM_ShowHostile/15/iterations:3", "BM_DrawTextSameBytes/15/iterations:3", 80.0);

}  // namespace
