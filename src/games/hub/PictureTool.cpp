#include "games/hub/PictureTool.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>

#include "foundation/text/Cp932.h"

namespace pm::games {

void ToolNameReader::Feed(const QByteArray& bytes) {
  pending_ += bytes;
  qsizetype zero;
  while ((zero = pending_.indexOf('\0')) >= 0) {
    const QByteArray block = pending_.left(zero);
    pending_.remove(0, zero + 1);
    QString name = QString::fromStdString(Cp932ToUtf8(std::string_view(block.constData(), block.size())));
    if (name.size() > kToolNameMaxChars) {
      name.truncate(kToolNameMaxChars);
      // Do not leave half of a surrogate pair at the cut.
      if (!name.isEmpty() && name.back().isHighSurrogate()) name.chop(1);
    }
    last_ = name.toStdString();
  }
  // A name never finished by its zero byte is not taken; keep the buffer
  // from growing without end on a tool that writes other things.
  if (pending_.size() > 64 * 1024) pending_.clear();
}

std::string RunPictureTool(const QString& toolPath) {
  if (!QFileInfo(toolPath).isFile()) return {};
  QProcess process;
  process.setProgram(toolPath);
  process.setProcessChannelMode(QProcess::SeparateChannels);
  process.setStandardInputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  ToolNameReader reader;
  QEventLoop loop;
  QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop,
                   [&] { reader.Feed(process.readAllStandardOutput()); });
  QObject::connect(&process, &QProcess::finished, &loop, [&] { loop.quit(); });
  QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) loop.quit();
  });
  process.start();
  if (!process.waitForStarted(5000)) return {};
  if (process.state() != QProcess::NotRunning) loop.exec();
  // What the tool wrote before it ended and is still in the pipe.
  reader.Feed(process.readAllStandardOutput());
  return reader.LastName();
}

}  // namespace pm::games
