#pragma once
// The printer layer of worksheet printing, and PrintTest.
//
// The installed printers come from the print device (PrintDevice.h, Qt's
// print support in a module loaded at the first use); a PDF file is always
// among them (kPdfPrinterName). A print job is a series of documents (each sheet,
// and each copy where the printer cannot count copies itself); on the PDF
// printer the whole job goes into one file, document after document.
#include <QPageLayout>
#include <QPainter>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "testrun/worksheet/WorksheetPages.h"

class QWidget;

namespace pm {

class PrintDevicePrinter;

inline constexpr const char* kPdfPrinterName = "PDFファイル";

// What PrintTest needs of a printer.
class PrintTarget {
 public:
  virtual ~PrintTarget() = default;
  virtual PrinterPage Page() const = 0;
  virtual bool SupportsCopies() const = 0;
  virtual int CopyCount() const = 0;
  virtual void SetCopyCount(int copies) = 0;
  // A document: begin with its title, pages separated by NewPage, end. A
  // false result is an error of the printer.
  virtual bool BeginDocument(const QString& title) = 0;
  virtual QPainter* Canvas() = 0;
  virtual bool NewPage() = 0;
  virtual bool EndDocument() = 0;
  virtual void Abort() = 0;
  // After the last document of a job.
  virtual bool FinishJob() { return true; }
};

// The installed printers' names, the PDF file last.
std::vector<QString> PrinterNames();
QString DefaultPrinterName();

// What the printer's set-up dialog chose: the paper, its orientation and
// margins, and the resolution.
struct PrinterSetup {
  bool valid = false;
  QPageLayout layout;
  int resolution = 0;
};

// A Qt printer: an installed printer by name, or the PDF file `pdfPath` (A4,
// the whole sheet printable). Pages are drawn at the printer's resolution
// from the corner of its printable area. Without the print device no
// document can begin (the page is then the PDF file's).
class QtPrintTarget : public PrintTarget {
 public:
  QtPrintTarget(const QString& printerName, const QString& pdfPath = {});
  ~QtPrintTarget() override;
  bool IsPdf() const { return pdf_; }
  void ApplySetup(const PrinterSetup& setup);
  PrinterSetup Setup() const;
  void SetResolution(int dpi);
  // Qt's print dialog on this printer ("プリンタ設定"); true when accepted.
  bool RunSetupDialog(QWidget* owner);

  PrinterPage Page() const override;
  bool SupportsCopies() const override;
  int CopyCount() const override;
  void SetCopyCount(int copies) override;
  bool BeginDocument(const QString& title) override;
  QPainter* Canvas() override { return painter_.get(); }
  bool NewPage() override;
  bool EndDocument() override;
  void Abort() override;
  bool FinishJob() override;

 private:
  QPageLayout Layout() const;
  std::unique_ptr<PrintDevicePrinter> printer_;
  std::unique_ptr<QPainter> painter_;
  bool pdf_ = false;
  int documents_ = 0;
};

struct PrintJobResult {
  bool printed = false;
  int pagesPrinted = 0;  // pages sent, every copy counted
  std::string error;
};

// Builds the pages of the open test (or the editor's text) and prints each
// sheet with its copies; "印刷しました。" at the end, a printer error shown and
// the document aborted. `draws`: the random draws of the preview before it
// (MakePrintPages).
PrintJobResult PrintTest(const PrintOptions& options, PrintTarget& target, const WorksheetSource& source,
                         WorksheetContext& context, WorksheetDraws* draws = nullptr);

}  // namespace pm
