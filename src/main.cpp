// Process entry: creates the application and the main window.
#include "app/TForm1.h"
#include "foundation/platform/PelmoraApplication.h"

int main(int argc, char** argv) {
  pm::PelmoraApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("ぺるもら"));
  pm::TForm1 form;
  form.show();
  return app.exec();
}
