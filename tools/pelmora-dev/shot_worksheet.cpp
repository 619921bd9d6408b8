// The print preview for `shot`, on pages built from a small arithmetic and
// reading test written for the picture.
#include <QDir>
#include <QObject>
#include <QSpinBox>
#include <QTemporaryDir>

#include "Command.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/text/Cp932.h"
#include "testrun/worksheet/print/PrintPreviewWindow.h"
#include "testrun/worksheet/print/WorksheetPrintWindow.h"

namespace {

// Keeps the page images and item texts alive as long as the preview window: being a QObject, it
// can become the window's child and is then deleted with it.
struct PreviewData : QObject {
  pm::PageImages pages;
  std::vector<std::string> items;
};

QWidget* MakePreview(const std::string& dataDir) {
  pm::DataStore().MarkerCheckOff = true;
  // The folder is deleted when this function returns, so the test file exists only while the pages
  // are built.
  QTemporaryDir dir;
  const std::string path = dir.filePath("さんすう.txt").toStdString();
  std::string text = "200" + ("26CD90507" + std::string(28, 'H')) + ",0,0,0,0,0,0,0,0,0,0:0,0,0000\r\n";
  const char* questions[] = {
      "3+4=[7]",
      "12-5=[7]",
      "3/4+1/4=[1]",
      "りんごが3こ，みかんが5こあります。あわせて[8]こです。",
      "「山」の読みは[やま]です。{解説}{RET}山（やま）は音読みで「サン」とも読みます。",
      "6*7=[42]",
      "日本の首都は[東京]です。"};
  // Each question becomes one CR LF line after the header line. The text stays UTF-8 until the
  // write below turns it into CP932.
  for (const char* q : questions) text += std::string(q) + "\r\n";
  pm::WriteRawBytes(path, pm::Utf8ToCp932(text));
  auto* data = new PreviewData;
  pm::LoadedTest state;
  pm::WorksheetContext context;
  // The context points at the local state, so neither may be used after this call.
  context.converted.test = &state;
  if (!dataDir.empty()) context.converted.settings.materialFolder = dataDir + "/テスト素材";
  context.wait = [](int) {};
  pm::PrintOptions options;
  options.testCopies = 1;
  options.answerCopies = 1;
  options.explanations = true;
  options.fontSize = 16;
  pm::PrinterPage printer;
  printer.dpiX = printer.dpiY = 150;
  // At 150 dpi this is 1240 / 150 = 8.27 by 1754 / 150 = 11.69 inches, an A4 page upright.
  printer.pageDots = QSize(1240, 1754);
  pm::WorksheetSource source;
  source.testPath = path;
  pm::MakePrintPages(options, printer, source, context, data->pages, data->items);
  auto* window = new pm::PrintPreviewWindow(data->pages, data->items);
  // From here the window owns the data.
  data->setParent(window);
  return window;
}

}  // namespace

PELMORA_DEV_WINDOW("TFormPreview", MakePreview);

namespace {

QWidget* MakePrintWindow(const std::string&) {
  auto* window = new pm::WorksheetPrintWindow(nullptr);
  window->setWindowTitle(QStringLiteral("プリント印刷 ～ さんすう"));
  // As many as the questions in MakePreview.
  window->SetQuestionCount(7);
  window->udTest->setValue(1);
  window->udAns->setValue(1);
  return window;
}

}  // namespace

PELMORA_DEV_WINDOW("TFormPrint", MakePrintWindow);
