/*
 * Takes a worksheet print job from page building to the finished document. PrintTest asks its
 * target for the page, lets MakePrintPages lay out test and answer sheets in one list, draws a
 * sheet through BeginDocument, Canvas, NewPage and EndDocument, and closes the job with FinishJob.
 * QtPrintTarget serves those calls with a printer from the loaded print device and a painter,
 * which for the PDF file stays active from one document to the next. A chosen set-up must be
 * applied before PrintTest runs, because resolution and printable area are read once, before the
 * first document begins.
 */
#include "testrun/worksheet/print/WorksheetPrinter.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPagedPaintDevice>

#include "foundation/platform/Messages.h"
#include "testrun/worksheet/print/PrintDevice.h"

namespace pm {
namespace {

constexpr int kPdfResolution = 300;

// The PDF file's page: the whole sheet of A4 paper.
QPageLayout PdfLayout() {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                     QPageLayout::Millimeter);
}

}  // namespace

std::vector<QString> PrinterNames() {
  std::vector<QString> names;
  // Without a loaded device the list holds just the PDF entry, so callers do not meet an empty
  // list.
  if (PrintDevice* device = LoadedPrintDevice()) names = device->InstalledPrinterNames();
  names.push_back(QString::fromUtf8(kPdfPrinterName));
  return names;
}

QString DefaultPrinterName() {
  PrintDevice* device = LoadedPrintDevice();
  const QString name = device ? device->DefaultPrinterName() : QString();
  // The PDF file stands in both when no device is loaded and when the system names no default
  // printer.
  return name.isEmpty() ? QString::fromUtf8(kPdfPrinterName) : name;
}

QtPrintTarget::QtPrintTarget(const QString& printerName, const QString& pdfPath) {
  if (PrintDevice* device = LoadedPrintDevice()) printer_ = device->MakePrinter();
  // An empty name counts as the PDF file. The flag is set before the return below, so IsPdf also
  // answers rightly without a device.
  pdf_ = printerName == QString::fromUtf8(kPdfPrinterName) || printerName.isEmpty();
  if (!printer_) return;
  if (pdf_) {
    // The whole sheet of A4 paper is printable.
    printer_->SetPdfFile(pdfPath);
    // The same resolution that Page falls back on without a printer, so both cases lay out the
    // same pages.
    printer_->SetResolution(kPdfResolution);
    printer_->PaintDevice().setPageSize(QPageSize(QPageSize::A4));
    printer_->SetFullPage(true);
    printer_->PaintDevice().setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  } else {
    // The printer's own paper; the painter's origin is the corner of the
    // area it can print.
    printer_->SetPrinterName(printerName);
    printer_->SetFullPage(false);
  }
}

void QtPrintTarget::ApplySetup(const PrinterSetup& setup) {
  if (!setup.valid || !printer_) return;
  // The layout brings its own margins with it. For the PDF file the full page and zero margins are
  // therefore set again afterwards, or the set-up would shrink the printable sheet.
  printer_->PaintDevice().setPageLayout(setup.layout);
  if (setup.resolution > 0) printer_->SetResolution(setup.resolution);
  if (pdf_) {
    printer_->SetFullPage(true);
    printer_->PaintDevice().setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  }
}

PrinterSetup QtPrintTarget::Setup() const {
  PrinterSetup setup;
  // The set-up stays invalid here, and ApplySetup ignores an invalid one.
  if (!printer_) return setup;
  setup.valid = true;
  setup.layout = printer_->PaintDevice().pageLayout();
  setup.resolution = printer_->Resolution();
  return setup;
}

void QtPrintTarget::SetResolution(int dpi) {
  if (printer_) printer_->SetResolution(dpi);
}

bool QtPrintTarget::RunSetupDialog(QWidget* owner) {
  return printer_ && printer_->RunSetupDialog(owner, QStringLiteral("プリンタ設定"));
}

QtPrintTarget::~QtPrintTarget() {
  if (painter_ && painter_->isActive()) painter_->end();
}

QPageLayout QtPrintTarget::Layout() const {
  return printer_ ? printer_->PaintDevice().pageLayout() : PdfLayout();
}

PrinterPage QtPrintTarget::Page() const {
  PrinterPage page;
  const int dpi = printer_ ? printer_->Resolution() : kPdfResolution;
  // Both axes share one resolution. For the PDF file at 300 dpi, A4 of 210 × 297 mm gives a page
  // of about 2480 × 3508 dots with offset 0, 0.
  page.dpiX = page.dpiY = dpi;
  // The printable area of the paper (the whole paper for a PDF file), and
  // where it begins on the paper.
  const QRect paint = Layout().paintRectPixels(dpi);
  page.pageDots = paint.size();
  page.physicalOffset = paint.topLeft();
  page.scalePercent = 100;
  return page;
}

// The PDF file does not count copies, so PrintTest writes its sheets out once per copy.
bool QtPrintTarget::SupportsCopies() const { return !pdf_ && printer_ && printer_->SupportsMultipleCopies(); }

int QtPrintTarget::CopyCount() const { return printer_ ? printer_->CopyCount() : 1; }

void QtPrintTarget::SetCopyCount(int copies) {
  if (printer_) printer_->SetCopyCount(copies);
}

bool QtPrintTarget::BeginDocument(const QString& title) {
  // Without the print device nothing can be printed.
  if (!printer_) return false;
  // The PDF file takes every document of the job, one after the other.
  if (pdf_ && painter_ && painter_->isActive()) return printer_->PaintDevice().newPage();
  // An installed printer gets a new painter for each document. The PDF file comes here for its
  // first document; later ones start as a new page of the painter still active.
  printer_->SetDocName(title);
  painter_ = std::make_unique<QPainter>();
  ++documents_;
  return painter_->begin(&printer_->PaintDevice());
}

bool QtPrintTarget::NewPage() { return printer_ && printer_->PaintDevice().newPage(); }

bool QtPrintTarget::EndDocument() {
  if (pdf_) return true;  // the file is closed at the end of the job
  return painter_ && painter_->end();
}

void QtPrintTarget::Abort() {
  // The printer drops the job while the painter is still active; ending the painter first would
  // complete the document.
  if (printer_) printer_->Abort();
  if (painter_ && painter_->isActive()) painter_->end();
}

bool QtPrintTarget::FinishJob() {
  // After EndDocument a printer's painter is no longer active, so this mainly ends the PDF file,
  // and a failure to finish it is reported here.
  if (painter_ && painter_->isActive()) return painter_->end();
  return true;
}

PrintJobResult PrintTest(const PrintOptions& options, PrintTarget& target, const WorksheetSource& source,
                         WorksheetContext& context, WorksheetDraws* draws) {
  PrintJobResult result;
  const bool copiesOnPrinter = target.SupportsCopies();
  const int rememberedCopies = copiesOnPrinter ? target.CopyCount() : 1;
  const QString title = source.testPath.empty()
                            ? QStringLiteral("テスト名未設定")
                            : QFileInfo(QString::fromStdString(source.testPath)).fileName();
  PageImages pages;
  std::vector<std::string> items;
  const PrinterPage page = target.Page();
  const PageResult r = MakePrintPages(options, page, source, context, pages, items, nullptr, draws);
  // Too many questions end the job before any document has begun, so there is nothing to abort.
  if (r.refused) {
    result.error = "印刷する問題が多すぎます。";
    return result;
  }

  // Prints `count` pages from index `first` as one document. A false result leaves the document
  // open, and the caller aborts it.
  auto printDocument = [&](int first, int count) {
    if (!target.BeginDocument(title)) return false;
    for (int i = 0; i < count; ++i) {
      if (i > 0 && !target.NewPage()) return false;
      QPainter* canvas = target.Canvas();
      if (!canvas) return false;
      // The pages are laid out at kPageDotsPerInch; the two factors stretch them to the printer's
      // dots.
      PaintPage(*canvas, pages, first + i, static_cast<double>(page.dpiX) / kPageDotsPerInch,
                static_cast<double>(page.dpiY) / kPageDotsPerInch);
      ++result.pagesPrinted;
    }
    return target.EndDocument();
  };
  const struct {
    // The answer pages follow the test pages in the same list: with 3 test and 2 answer pages the
    // sheets are pages 0 to 2 and 3 to 4.
    int first, count, copies;
  } sheets[2] = {{0, r.testPages, r.testCopies}, {r.testPages, r.answerPages, r.answerCopies}};
  for (const auto& sheet : sheets) {
    if (sheet.copies <= 0 || sheet.count <= 0) continue;
    const int documents = copiesOnPrinter ? 1 : sheet.copies;
    if (copiesOnPrinter) target.SetCopyCount(sheet.copies);
    for (int d = 0; d < documents; ++d) {
      if (!printDocument(sheet.first, sheet.count)) {
        target.Abort();
        result.error = "印刷できませんでした。";
        ShowFailure(result.error);
        return result;
      }
      // Adds the copies the printer makes itself. Three copies of 2 pages draw 2 pages and add 2 ×
      // 2, giving 6, the same as three separate documents.
      if (copiesOnPrinter) result.pagesPrinted += sheet.count * (sheet.copies - 1);
    }
  }
  if (!target.FinishJob()) {
    result.error = "印刷できませんでした。";
    ShowFailure(result.error);
    return result;
  }
  // The sheets overwrote the printer's copy count, so a finished job puts the earlier one back.
  if (copiesOnPrinter) target.SetCopyCount(rememberedCopies);
  result.printed = true;
  ShowMessage(MsgKind::Information, "印刷しました。");
  return result;
}

}  // namespace pm
