#include "testrun/worksheet/print/WorksheetPrinter.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include "foundation/platform/Messages.h"

namespace pm {

std::vector<QString> PrinterNames() {
  std::vector<QString> names;
  for (const QString& name : QPrinterInfo::availablePrinterNames()) names.push_back(name);
  names.push_back(QString::fromUtf8(kPdfPrinterName));
  return names;
}

QString DefaultPrinterName() {
  const QString name = QPrinterInfo::defaultPrinterName();
  return name.isEmpty() ? QString::fromUtf8(kPdfPrinterName) : name;
}

QtPrintTarget::QtPrintTarget(const QString& printerName, const QString& pdfPath)
    : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  pdf_ = printerName == QString::fromUtf8(kPdfPrinterName) || printerName.isEmpty();
  if (pdf_) {
    // The whole sheet of A4 paper is printable.
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(pdfPath);
    printer_->setResolution(300);
    printer_->setPageSize(QPageSize(QPageSize::A4));
    printer_->setFullPage(true);
    printer_->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  } else {
    // The printer's own paper; the painter's origin is the corner of the
    // area it can print.
    printer_->setPrinterName(printerName);
    printer_->setFullPage(false);
  }
}

void QtPrintTarget::ApplySetup(const PrinterSetup& setup) {
  if (!setup.valid) return;
  printer_->setPageLayout(setup.layout);
  if (setup.resolution > 0) printer_->setResolution(setup.resolution);
  if (pdf_) {
    printer_->setFullPage(true);
    printer_->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  }
}

PrinterSetup QtPrintTarget::Setup() const {
  PrinterSetup setup;
  setup.valid = true;
  setup.layout = printer_->pageLayout();
  setup.resolution = printer_->resolution();
  return setup;
}

QtPrintTarget::~QtPrintTarget() {
  if (painter_ && painter_->isActive()) painter_->end();
}

PrinterPage QtPrintTarget::Page() const {
  PrinterPage page;
  const int dpi = printer_->resolution();
  page.dpiX = page.dpiY = dpi;
  // The printable area of the paper (the whole paper for a PDF file), and
  // where it begins on the paper.
  const QRect paint = printer_->pageLayout().paintRectPixels(dpi);
  page.pageDots = paint.size();
  page.physicalOffset = paint.topLeft();
  page.scalePercent = 100;
  return page;
}

bool QtPrintTarget::SupportsCopies() const { return !pdf_ && printer_->supportsMultipleCopies(); }

int QtPrintTarget::CopyCount() const { return printer_->copyCount(); }

void QtPrintTarget::SetCopyCount(int copies) { printer_->setCopyCount(copies); }

bool QtPrintTarget::BeginDocument(const QString& title) {
  // The PDF file takes every document of the job, one after the other.
  if (pdf_ && painter_ && painter_->isActive()) return printer_->newPage();
  printer_->setDocName(title);
  painter_ = std::make_unique<QPainter>();
  ++documents_;
  return painter_->begin(printer_.get());
}

bool QtPrintTarget::NewPage() { return printer_->newPage(); }

bool QtPrintTarget::EndDocument() {
  if (pdf_) return true;  // the file is closed at the end of the job
  return painter_ && painter_->end();
}

void QtPrintTarget::Abort() {
  printer_->abort();
  if (painter_ && painter_->isActive()) painter_->end();
}

bool QtPrintTarget::FinishJob() {
  if (painter_ && painter_->isActive()) return painter_->end();
  return true;
}

PrintJobResult PrintTest(const PrintOptions& options, PrintTarget& target, const WorksheetSource& source,
                         WorksheetContext& context) {
  PrintJobResult result;
  const bool copiesOnPrinter = target.SupportsCopies();
  const int rememberedCopies = copiesOnPrinter ? target.CopyCount() : 1;
  const QString title = source.testPath.empty()
                            ? QStringLiteral("テスト名未設定")
                            : QFileInfo(QString::fromStdString(source.testPath)).fileName();
  PageImages pages;
  std::vector<std::string> items;
  const PrinterPage page = target.Page();
  const PageResult r = MakePrintPages(options, page, source, context, pages, items);

  auto printDocument = [&](int first, int count) {
    if (!target.BeginDocument(title)) return false;
    for (int i = 0; i < count; ++i) {
      if (i > 0 && !target.NewPage()) return false;
      QPainter* canvas = target.Canvas();
      if (!canvas) return false;
      PaintPage(*canvas, pages, first + i, static_cast<double>(page.dpiX) / kPageDotsPerInch,
                static_cast<double>(page.dpiY) / kPageDotsPerInch);
      ++result.pagesPrinted;
    }
    return target.EndDocument();
  };
  const struct {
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
      if (copiesOnPrinter) result.pagesPrinted += sheet.count * (sheet.copies - 1);
    }
  }
  if (!target.FinishJob()) {
    result.error = "印刷できませんでした。";
    ShowFailure(result.error);
    return result;
  }
  if (copiesOnPrinter) target.SetCopyCount(rememberedCopies);
  result.printed = true;
  ShowMessage(MsgKind::Information, "印刷しました。");
  return result;
}

}  // namespace pm
