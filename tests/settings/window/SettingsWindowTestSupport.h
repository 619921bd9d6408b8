#pragma once
// A temporary program folder with a standard settings file written from a
// fixture text, and a session of `pelmora-dev settings window` on it.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/text/Cp932.h"
#include "settings/IniText.h"
#include "settings/SettingsFile.h"
#include "settings/window/SettingsForm.h"
#include "support/TestSupport.h"

namespace pm::test {

class SettingsProgramFolder {
 public:
  // `settingsText`: the plain UTF-8 text of the standard settings file (by
  // default only the teacher's password), completed with every key a
  // settings file holds that it lacks (AddMissingWrittenKeys), so that the
  // program starts on it.
  explicit SettingsProgramFolder(
      const std::string& settingsText = "[編集モード]\r\n先生用編集パスワード=\r\n") {
    for (const char* sub : {"設定/環境設定", "テスト", "画像と音声/マップファイル", "休み時間"})
      QDir(dir_.path()).mkpath(QString::fromUtf8(sub));
    DataStore().MarkerCheckOff = true;
    IniText whole = IniText::FromBytes(Utf8ToCp932(settingsText));
    AddMissingWrittenKeys(whole);
    WriteSettingsFile(standard(), whole);
    DataStore().DataMarkerPath = standard();
    DataStore().MarkerCheckOff = false;
  }
  std::string path() const { return dir_.path().toStdString(); }
  std::string iniFolder() const { return path() + "/設定/環境設定"; }
  std::string standard() const { return iniFolder() + "/ぺるもら環境設定.now"; }
  std::string file(const std::string& relative) const { return path() + "/" + relative; }

  static void WriteSettings(const std::string& path, const std::string& utf8) {
    WriteSettingsFile(path, IniText::FromBytes(Utf8ToCp932(utf8)));
  }
  static IniText ReadSettings(const std::string& path) { return *ReadSettingsFile(path); }
  void Touch(const std::string& relative, const std::string& bytes = "x") const {
    const QString p = QString::fromStdString(file(relative));
    QDir().mkpath(QFileInfo(p).absolutePath());
    WriteBytes(p.toStdString(), bytes);
  }

 private:
  QTemporaryDir dir_;
};

inline std::string FixtureText(const std::string& name) {
  return ReadBytes(FixturePath("settings/window/" + name));
}

// Runs pelmora-dev with the arguments and the steps on standard input; the
// output lines.
inline std::vector<std::string> RunPelmoraDev(const QStringList& arguments, const std::string& input = {}) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  p.setProcessEnvironment(env);
  p.start(QStringLiteral(PELMORA_BINARY_DIR "/tools/pelmora-dev/pelmora-dev"), arguments);
  p.waitForStarted();
  p.write(input.data(), static_cast<qint64>(input.size()));
  p.closeWriteChannel();
  p.waitForFinished(120000);
  std::vector<std::string> lines;
  for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
    if (!line.isEmpty()) lines.push_back(line.toStdString());
  return lines;
}

// One session of the settings window's driver.
inline std::vector<std::string> RunSettingsWindow(const SettingsProgramFolder& folder,
                                                  const std::string& steps, QStringList extra = {}) {
  QStringList args = {QStringLiteral("settings"), QStringLiteral("window"),
                      QStringLiteral("--data"),   QString::fromStdString(folder.path()),
                      QStringLiteral("--today"),  QStringLiteral("2026/12/14")};
  args += extra;
  return RunPelmoraDev(args, steps);
}

// The plain lines of a stored file, as `pelmora-dev crypt decode` shows them.
inline std::vector<std::string> DecodedLines(const std::string& path) {
  return RunPelmoraDev({QStringLiteral("crypt"), QStringLiteral("decode"), QString::fromStdString(path)});
}

}  // namespace pm::test
