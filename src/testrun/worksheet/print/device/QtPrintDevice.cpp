// The print device module: the program's printers on Qt's print support.
// Loaded by the program at its first printer listing, printer or set-up
// dialog (see PrintDevice.h).
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "testrun/worksheet/print/PrintDevice.h"

namespace pm {
namespace {

// One QPrinter behind the program's printer interface. The set-up dialog and the getters work on
// the same object, so what the user accepts is read back through PaintDevice and Resolution.
class QtPrinter : public PrintDevicePrinter {
 public:
  // The reference points into this object and ends with it.
  QPagedPaintDevice& PaintDevice() override { return printer_; }
  void SetPrinterName(const QString& name) override { printer_.setPrinterName(name); }
  void SetPdfFile(const QString& path) override {
    printer_.setOutputFormat(QPrinter::PdfFormat);
    printer_.setOutputFileName(path);
  }
  void SetFullPage(bool full) override { printer_.setFullPage(full); }
  int Resolution() const override { return printer_.resolution(); }
  void SetResolution(int dpi) override { printer_.setResolution(dpi); }
  bool SupportsMultipleCopies() const override { return printer_.supportsMultipleCopies(); }
  int CopyCount() const override { return printer_.copyCount(); }
  void SetCopyCount(int copies) override { printer_.setCopyCount(copies); }
  void SetDocName(const QString& title) override { printer_.setDocName(title); }
  bool Abort() override { return printer_.abort(); }
  bool RunSetupDialog(QWidget* owner, const QString& title) override {
    // The dialog writes the accepted choices straight into the printer, so no copying back is
    // needed.
    QPrintDialog dialog(&printer_, owner);
    dialog.setWindowTitle(title);
    // Printing to a file is switched off here because the PDF file is an entry of its own in the
    // printer list.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    return dialog.exec() == QDialog::Accepted;
  }

 private:
  QPrinter printer_{QPrinter::HighResolution};
};

class QtPrintDevice : public PrintDevice {
 public:
  std::vector<QString> InstalledPrinterNames() override {
    std::vector<QString> names;
    for (const QString& name : QPrinterInfo::availablePrinterNames()) names.push_back(name);
    return names;
  }
  QString DefaultPrinterName() override { return QPrinterInfo::defaultPrinterName(); }
  std::unique_ptr<PrintDevicePrinter> MakePrinter() override { return std::make_unique<QtPrinter>(); }
};

}  // namespace
}  // namespace pm

// C linkage keeps the name unmangled and default visibility exports it, so the function can be
// found by name in the loaded module.
extern "C" __attribute__((visibility("default"))) pm::PrintDevice* PelmoraPrintDevice() {
  // Built at the first call and shared by later ones; the caller must not delete it.
  static pm::QtPrintDevice device;
  return &device;
}
