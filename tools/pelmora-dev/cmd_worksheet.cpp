// converted TESTFILE --first I --count N [--seed S] [--data DIR]
//   LoadConvertedText: `count=` lines delivered, then one `line=` per line in
//   internal form (markers as <NN>).
// worksheet TESTFILE OUTDIR [--from A] [--to B] [--random N --seed S]
//   [--test C] [--answers C] [--explain] [--underline 0|1] [--numbering 0|1]
//   [--font PT] [--spacing P] [--gap G] [--delret] [--dpi D] [--data DIR]
//   MakePrintPages for an A4 page of a PDF printer at D dots per inch: one
//   `line=` per numbered line, one `page=` per preview item, `test_pages=`,
//   `answer_pages=`; the pages as OUTDIR/001.png …
#include <QDir>
#include <QPageSize>
#include <cstdio>

#include "Command.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/random/SimpleRandom.h"
#include "testrun/worksheet/WorksheetPages.h"
#include "testrun/worksheet/print/WorksheetPrinter.h"

namespace {

std::string Markers(const std::string& text) {
  std::string shown;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "<%02X>", u);
      shown += buf;
    } else {
      shown += c;
    }
  }
  return shown;
}

void Prepare(pmdev::Args& args, pm::ConvertedTextContext& context) {
  pmdev::UseDataOptionMarker(args);
  if (!args.has("data")) pm::DataStore().MarkerCheckOff = true;
  if (args.has("data")) context.settings.materialFolder = args.get("data") + "/テスト素材";
  if (args.has("seed")) pm::SetRandSeed(pmdev::IntArgument(args.get("seed"), "--seed"));
}

int RunConverted(pmdev::Args& args) {
  pm::LoadedTest state;
  pm::ConvertedTextContext context;
  context.test = &state;
  Prepare(args, context);
  const int first = pmdev::IntArgument(args.get("first", "0"), "--first");
  const int count = pmdev::IntArgument(args.get("count", "1"), "--count");
  std::vector<std::string> lines;
  const int delivered = pm::LoadConvertedText(args.at(0), lines, first, count, context);
  pmdev::WriteOutputLine(args, "count=" + std::to_string(delivered));
  for (const std::string& line : lines) pmdev::WriteOutputLine(args, "line=" + Markers(line));
  return 0;
}

int Flag01(pmdev::Args& args, const char* name, bool fallback) {
  if (!args.has(name)) return fallback;
  const int v = pmdev::IntArgument(args.get(name), name);
  if (v != 0 && v != 1) throw pmdev::UsageError(std::string("--") + name + " is 0 or 1");
  return v;
}

pm::PrintOptions ReadOptions(pmdev::Args& args) {
  pm::PrintOptions o;
  o.first = pmdev::IntArgument(args.get("from", "1"), "--from");
  o.last = pmdev::IntArgument(args.get("to", "9999"), "--to");
  if (args.has("random")) {
    o.randomOrder = true;
    o.randomCount = pmdev::IntArgument(args.get("random"), "--random");
  }
  o.testCopies = pmdev::IntArgument(args.get("test", "1"), "--test");
  o.answerCopies = pmdev::IntArgument(args.get("answers", "1"), "--answers");
  o.explanations = args.has("explain");
  o.underline = Flag01(args, "underline", true);
  o.numbering = Flag01(args, "numbering", true);
  o.fontSize = pmdev::IntArgument(args.get("font", "12"), "--font");
  o.lineSpacing = pmdev::IntArgument(args.get("spacing", "100"), "--spacing");
  o.gap = pmdev::IntArgument(args.get("gap", "0"), "--gap");
  o.deleteReturns = args.has("delret");
  return o;
}

int RunWorksheet(pmdev::Args& args) {
  pm::LoadedTest state;
  pm::WorksheetContext context;
  context.converted.test = &state;
  Prepare(args, context.converted);
  const std::string outDir = args.at(1);
  QDir().mkpath(QString::fromStdString(outDir));
  const pm::PrintOptions o = ReadOptions(args);

  pm::PrinterPage printer;
  const int dpi = pmdev::IntArgument(args.get("dpi", "300"), "--dpi");
  if (dpi < 30 || dpi > 1200) throw pmdev::UsageError("--dpi is 30 to 1200");
  printer.dpiX = printer.dpiY = dpi;
  printer.pageDots = QPageSize(QPageSize::A4).sizePixels(dpi);

  pm::WorksheetSource source;
  source.testPath = args.at(0);
  pm::PageImages pages;
  std::vector<std::string> items, lines;
  // The boxes (a refused file or range) go to standard error.
  pm::MessageTestHook boxes;
  const pm::PageResult r = pm::MakePrintPages(o, printer, source, context, pages, items, &lines);
  for (const std::string& text : boxes.texts()) std::fprintf(stderr, "%s\n", text.c_str());
  if (r.refused) return 1;
  for (const std::string& line : lines) pmdev::WriteOutputLine(args, "line=" + Markers(line));
  for (const std::string& item : items) pmdev::WriteOutputLine(args, "page=" + item);
  pmdev::WriteOutputLine(args, "test_pages=" + std::to_string(r.testPages));
  pmdev::WriteOutputLine(args, "answer_pages=" + std::to_string(r.answerPages));
  for (int i = 0; i < pages.Count(); ++i) {
    const QString name = QString::asprintf("%03d.png", i + 1);
    if (!pm::RenderPage(pages, i, static_cast<double>(dpi) / pm::kPageDotsPerInch)
             .save(QDir(QString::fromStdString(outDir)).filePath(name))) {
      fprintf(stderr, "pelmora-dev worksheet: cannot write %s\n", name.toUtf8().constData());
      return 1;
    }
  }
  return 0;
}

// print TESTFILE OUT.pdf [the worksheet options] [--data DIR]: PrintTest to
// the PDF printer; `pages=` pages printed, "印刷しました。" on standard error.
int RunPrint(pmdev::Args& args) {
  pm::LoadedTest state;
  pm::WorksheetContext context;
  context.converted.test = &state;
  Prepare(args, context.converted);
  const pm::PrintOptions o = ReadOptions(args);
  pm::QtPrintTarget target(QString::fromUtf8(pm::kPdfPrinterName), QString::fromStdString(args.at(1)));
  if (args.has("dpi")) target.SetResolution(pmdev::IntArgument(args.get("dpi"), "--dpi"));
  pm::WorksheetSource source;
  source.testPath = args.at(0);
  // The boxes go to standard error, as everywhere in this tool.
  pm::MessageTestHook boxes;
  const pm::PrintJobResult r = pm::PrintTest(o, target, source, context);
  pmdev::WriteOutputLine(args, "pages=" + std::to_string(r.pagesPrinted));
  for (const std::string& text : boxes.texts()) std::fprintf(stderr, "%s\n", text.c_str());
  return r.printed ? 0 : 1;
}

}  // namespace

PELMORA_DEV_COMMAND(
    "print",
    "print TESTFILE OUT.pdf [--from A] [--to B] [--random N --seed S] [--test C] [--answers C] "
    "[--explain] [--underline 0|1] [--numbering 0|1] [--font PT] [--spacing P] [--gap G] [--delret] "
    "[--dpi D] [--data DIR]",
    "PrintTest to a PDF file", pmdev::AppKind::Gui, {"explain", "delret"}, RunPrint);
PELMORA_DEV_COMMAND("converted", "converted TESTFILE --first I --count N [--seed S] [--data DIR]",
                    "LoadConvertedText: the converted lines of a text in test form", pmdev::AppKind::Core, {},
                    RunConverted);
PELMORA_DEV_COMMAND(
    "worksheet",
    "worksheet TESTFILE OUTDIR [--from A] [--to B] [--random N --seed S] [--test C] [--answers C] "
    "[--explain] [--underline 0|1] [--numbering 0|1] [--font PT] [--spacing P] [--gap G] [--delret] "
    "[--dpi D] [--data DIR]",
    "MakePrintPages: the test and answer sheets of a test as PNG pages", pmdev::AppKind::Gui,
    {"explain", "delret"}, RunWorksheet);
