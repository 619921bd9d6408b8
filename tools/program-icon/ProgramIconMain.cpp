// Writes the program's icon (foundation/platform/ProgramIcon.h) as the PNG
// files of the desktop's icon theme, one a size:
//   pelmora-program-icon FOLDER
// makes FOLDER/NxN/apps/pelmora.png for each size the theme holds.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

#include "foundation/platform/ProgramIcon.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pelmora-program-icon FOLDER\n");
    return 2;
  }
  QGuiApplication app(argc, argv);
  const QString folder = QString::fromLocal8Bit(argv[1]);
  for (int size : pm::kProgramIconSizes) {
    const QString sizeFolder = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
    const QString file = sizeFolder + QStringLiteral("/pelmora.png");
    if (!QDir().mkpath(sizeFolder) || !pm::DrawProgramIcon(size).save(file, "PNG")) {
      std::fprintf(stderr, "pelmora-program-icon: cannot write %s\n", qPrintable(file));
      return 1;
    }
  }
  return 0;
}
