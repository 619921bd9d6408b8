// main() of every GoogleTest executable: a QApplication on the offscreen
// platform, so that tests may use fonts, pictures and widgets.
#include <gtest/gtest.h>

#include <QApplication>

#include "foundation/platform/PelmoraApplication.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  pm::PelmoraApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
