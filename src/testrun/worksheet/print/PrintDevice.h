#pragma once
// The print device: Qt's printers, their set-up dialog and the printing on
// them.
//
// Qt's print support is a library the program needs only when a worksheet is
// printed or a printer is set up, long after the start, so it lives in a
// module of its own (libpelmora-print-device.so, beside the program) that is
// loaded at the first listing of the printers, the first printer opened or
// the first set-up dialog, never at the start. Where the module cannot be
// loaded only the PDF file is listed and printing fails as on a printer that
// cannot be opened.
#include <QString>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QWidget;

namespace pm {

// One Qt printer at high resolution: an installed printer or a PDF file.
class PrintDevicePrinter {
 public:
  virtual ~PrintDevicePrinter() = default;
  // What a painter draws on; its page layout and new pages are the
  // printer's.
  virtual QPagedPaintDevice& PaintDevice() = 0;
  virtual void SetPrinterName(const QString& name) = 0;
  // Prints into the PDF file `path` instead of a printer.
  virtual void SetPdfFile(const QString& path) = 0;
  virtual void SetFullPage(bool full) = 0;
  virtual int Resolution() const = 0;
  virtual void SetResolution(int dpi) = 0;
  virtual bool SupportsMultipleCopies() const = 0;
  virtual int CopyCount() const = 0;
  virtual void SetCopyCount(int copies) = 0;
  virtual void SetDocName(const QString& title) = 0;
  virtual bool Abort() = 0;
  // Qt's print dialog on this printer, titled `title`, without printing to a
  // file; true when it was accepted.
  virtual bool RunSetupDialog(QWidget* owner, const QString& title) = 0;
};

class PrintDevice {
 public:
  virtual ~PrintDevice() = default;
  // The installed printers' names, and the default one (empty when none).
  virtual std::vector<QString> InstalledPrinterNames() = 0;
  virtual QString DefaultPrinterName() = 0;
  virtual std::unique_ptr<PrintDevicePrinter> MakePrinter() = 0;
};

// The device module, loaded at the first call; null when it cannot be loaded.
// Needs the application object.
PrintDevice* LoadedPrintDevice();

}  // namespace pm

// The module's one entry point: its device, which lives as long as the
// process.
extern "C" pm::PrintDevice* PelmoraPrintDevice();
