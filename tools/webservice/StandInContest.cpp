/*
 * Answers contest requests from plain files below one folder, which hold all the state, so it
 * lasts between calls. Scripted replies are used up by renaming their files. Registering reads the
 * whole registry, changes or adds one line in memory and writes everything back, then adds the
 * player to a second list. Replies and file contents are handled as raw bytes; only the built-in
 * messages are converted to CP932.
 */
#include "StandInContest.h"

#include <QFile>
#include <QFileInfo>
#include <sstream>
#include <vector>

#include "foundation/text/Cp932.h"

namespace pmws {
namespace {

// A file that can't be opened reads as empty, so a registry not yet made counts as one without
// players.
std::string ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

void WriteAll(const QString& path, const std::string& bytes, bool append) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (file.open(append ? QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate))
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// Four fields parted by tabs, the last two empty.
std::string Answer(const std::string& code, const std::string& message) {
  return code + "\t" + pm::Utf8ToCp932(message) + "\t\t";
}

}  // namespace

std::optional<std::string> NextSequenceReply(const QDir& dir, const std::string& script) {
  for (int n = 1; n < 1000; ++n) {
    const QString path = dir.filePath("replies/" + QString::fromStdString(script) + "." + QString::number(n));
    // The mark is looked for first, so a number once used stays skipped even if its file is put
    // back. With "x.1.used" and "x.2" present, "x.2" is the next reply; the first number with
    // neither file ends the sequence.
    if (QFileInfo::exists(path + ".used")) continue;
    if (!QFileInfo::exists(path)) return std::nullopt;
    std::string data = ReadAll(path);
    QFile::rename(path, path + ".used");
    return data;
  }
  return std::nullopt;
}

std::string RegisterContestPlayer(const QDir& dir, const HttpRequest& request) {
  const std::string player = request.FieldOr("playercode");
  const std::string installation = request.FieldOr("pelmocode");
  const std::string name = request.FieldOr("playernamenew");
  if (player.empty()) return Answer("13", "プレイヤーコードがありません。");
  const QString registryPath = dir.filePath("contest/registry.txt");
  std::vector<std::string> lines;
  bool known = false;
  std::stringstream stream(ReadAll(registryPath));
  for (std::string line; std::getline(stream, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const auto tab = line.find('\t');
    if (line.substr(0, tab) == player) {
      const auto tab2 = line.find('\t', tab + 1);
      // Without a second tab the length reaches past the end of the line, and substr takes all
      // that is left. A refusal returns here, before anything is written.
      if (line.substr(tab + 1, tab2 - tab - 1) != installation)
        return Answer("10", "このプレイヤーコードは，ほかのぺるもらで使われています。");
      // The same installation registering again only renews the name, and the line keeps its
      // place.
      line = player + "\t" + installation + "\t" + name;
      known = true;
    }
    lines.push_back(line);
  }
  if (!known) lines.push_back(player + "\t" + installation + "\t" + name);
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  WriteAll(registryPath, text, false);
  const QString playersPath = dir.filePath("contest/players.txt");
  if (ReadAll(playersPath).find(player + "\r\n") == std::string::npos)
    WriteAll(playersPath, player + "\r\n", true);
  return Answer("00", "プレイヤーを全国大会に登録しました。");
}

}  // namespace pmws
