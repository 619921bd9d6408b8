#pragma once
// A temporary program folder with the data folders of the material manager,
// and sessions of `pelmora-dev materials` on it.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "foundation/datastore/Crypt.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/text/Cp932.h"
#include "support/TestSupport.h"

namespace pm::test {

// The test code of the tests written into the program folders.
inline const std::string kKey = "2AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";

class MaterialFolder {
 public:
  MaterialFolder() {
    for (const char* sub : {"設定/環境設定", "テスト", "テスト/ヘルプ", "テスト素材/画像", "テスト素材/音声",
                            "テスト素材/ふりがな", "テスト成績", "作りかけテスト", "ちょい置き",
                            "小包ファイル", "がらくた置き場", "A", "B"})
      QDir(dir_.path()).mkpath(QString::fromUtf8(sub));
    WriteBytes(path() + "/設定/環境設定/ぺるもら環境設定.now", "x");
    trash_.setAutoRemove(true);
  }
  std::string path() const { return dir_.path().toStdString(); }
  std::string file(const std::string& relative) const { return path() + "/" + relative; }
  // The XDG data folder the session's trash lives in.
  std::string dataHome() const { return trash_.path().toStdString(); }
  std::string trashFile(const std::string& name) const { return dataHome() + "/Trash/files/" + name; }

  // Without bytes a picture (".jpg", ".bmp") gets a picture of one pixel,
  // which can be shown; any other file one byte.
  void Touch(const std::string& relative, const std::optional<std::string>& bytes = std::nullopt) const {
    const QString p = QString::fromStdString(file(relative));
    QDir().mkpath(QFileInfo(p).absolutePath());
    const bool picture = p.endsWith(".jpg", Qt::CaseInsensitive) || p.endsWith(".bmp", Qt::CaseInsensitive);
    WriteBytes(p.toStdString(), bytes ? *bytes : picture ? OnePixelPicture() : std::string("x"));
  }
  // A bitmap of one white pixel (24 bits).
  static std::string OnePixelPicture() {
    return std::string(
        "BM\x3a\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0"
        "\0\0\0\0\x04\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\xff\xff\xff\0",
        58);
  }
  bool Exists(const std::string& relative) const {
    const QFileInfo info(QString::fromStdString(file(relative)));
    return info.exists() || info.isSymLink();
  }
  // A test in the scrambled test form (UTF-8 text with CR LF).
  void WriteTest(const std::string& relative, const std::string& text) const {
    Touch(relative, EncodeCryptV2(Utf8ToCp932(text), 1));
  }
  std::string ReadTest(const std::string& relative) const {
    return Cp932ToUtf8(DecodeCryptText(ReadBytes(file(relative))));
  }

 private:
  QTemporaryDir dir_;
  QTemporaryDir trash_;
};

// Runs pelmora-dev with the arguments and the steps on standard input; the
// output lines (the trash of the session in dataHome when given).
inline std::vector<std::string> RunPelmoraDev(const QStringList& arguments, const std::string& input = {},
                                              const std::string& dataHome = {}) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  if (!dataHome.empty()) env.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(dataHome));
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

inline std::vector<std::string> RunSession(const MaterialFolder& folder, const std::string& steps,
                                           QStringList extra = {}) {
  QStringList args = {QStringLiteral("materials"), QStringLiteral("--data"),
                      QString::fromStdString(folder.path())};
  args << extra;
  return RunPelmoraDev(args, steps, folder.dataHome());
}

inline bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

inline bool HasPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

}  // namespace pm::test
