// load TESTFILE [--settings SETTINGSFILE] [--data DIR]: the test as LoadTest
// leaves it, one key=value line each.
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <iostream>
#include <map>

#include "Command.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Cp932.h"
#include "foundation/text/Fields.h"
#include "markup/TestFile.h"
#include "markup/TestLoader.h"

namespace {

// Markers of the internal form as <NN>; other control characters as \xNN.
std::string ShowInternal(std::string_view text) {
  // Text comes back with its markers readable on one line, so RunLoad can print a question as a
  // single key=value line. A byte 0x01 becomes "<01>", while "A" is copied as it is.
  std::string out;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    // Tab, line feed, carriage return and backspace are left out here and stay raw in out, so that
    // the EscapeControls call at the end writes them instead. The cast to unsigned keeps lead and
    // trail bytes of UTF-8 from looking negative and passing the test below 0x20.
    if (u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D && u != 0x08) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "<%02X>", u);
      out += buf;
    } else {
      out += c;
    }
  }
  return pmdev::EscapeControls(out);
}

void Print(const pmdev::Args& args, const std::string& key, const std::string& value) {
  std::string line = key + "=" + value;
  // The conversion takes the joined line, so key and value leave in the same encoding.
  if (args.sjis()) line = pm::Utf8ToCp932(line);
  std::cout << line << '\n';
}

// The values of the settings file that loading reads. The settings file is
// INI text stored scrambled; a missing key keeps its default.
pm::TestLoadSettings ReadLoadSettings(const std::string& path) {
  pm::TestLoadSettings settings;
  // A newline joins section and key because the file is split at line ends, so neither part can
  // hold one and two pairs can't run together.
  std::map<std::string, std::string> values;  // "section\nkey" -> value
  std::string section;
  for (const std::string& raw : pm::SplitTextLines(pm::ReadCryptFile(path))) {
    const std::string line = pm::TrimBlanks(raw);
    // The size test comes first because front() and back() must not be called on an empty line.
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
    } else if (const auto eq = line.find('='); eq != std::string::npos) {
      // Only the first "=" divides, so "a=b=c" gives key "a" and value "b=c". A key repeated in
      // its section keeps the last value, and keys above the first heading go under an empty
      // section name.
      values[section + "\n" + pm::TrimBlanks(line.substr(0, eq))] = pm::TrimBlanks(line.substr(eq + 1));
    }
  }
  auto text = [&](const char* s, const char* k, const std::string& fallback) {
    auto it = values.find(std::string(s) + "\n" + k);
    return it == values.end() ? fallback : it->second;
  };
  // A missing key parses the fallback's own digits and so returns it. An empty, non-numeric or
  // out-of-range value makes stoi throw and also ends in the fallback, but "12px" gives 12, since
  // stoi stops at the first non-digit.
  auto number = [&](const char* s, const char* k, int fallback) {
    try {
      return std::stoi(text(s, k, std::to_string(fallback)));
    } catch (const std::exception&) {
      return fallback;
    }
  };
  settings.countA = number("メイン画面", "出題数Ａ", settings.countA);
  settings.countB = number("メイン画面", "出題数Ｂ", settings.countB);
  settings.countC = number("メイン画面", "出題数Ｃ", settings.countC);
  settings.pictureExtensions = text("その他", "画像ファイル拡張子", settings.pictureExtensions);
  settings.soundExtensions = text("その他", "音声ファイル拡張子", settings.soundExtensions);
  // Without the key this becomes empty, unlike the extension lists above, which keep what the
  // struct starts with.
  settings.forcedHalfWidthChars = text("問題表示", "強制半角文字", "");
  settings.furiganaShown = number("問題表示", "ふりがな表示", 1) != 0;
  settings.lowerFuriganaShown = number("問題表示", "下ふりがな表示", 1) != 0;
  settings.pictureMaxWidth = number("問題表示", "画像の最大幅", settings.pictureMaxWidth);
  return settings;
}

// The program folder of a test: --data, else the nearest folder above the
// test that holds "テスト素材".
std::string ProgramFolderOf(const pmdev::Args& args, const std::string& testPath) {
  if (args.has("data")) return args.get("data");
  QDir dir = QFileInfo(QString::fromStdString(testPath)).absoluteDir();
  // The test's own folder is tried before its parents. cdUp fails at the root, which ends the
  // climb, and the test's own folder then serves as program folder.
  do {
    if (dir.exists("テスト素材")) return dir.absolutePath().toStdString();
  } while (dir.cdUp());
  return QFileInfo(QString::fromStdString(testPath)).absolutePath().toStdString();
}

int RunLoad(pmdev::Args& args) {
  const std::string testPath = QFileInfo(QString::fromStdString(args.at(0))).absoluteFilePath().toStdString();
  const std::string programFolder = ProgramFolderOf(args, testPath);
  if (args.has("data")) {
    pm::DataStore().DataMarkerPath = programFolder + "/設定/環境設定/ぺるもら環境設定.now";
  } else {
    pm::DataStore().MarkerCheckOff = true;
  }
  pm::TestLoadSettings settings;
  if (args.has("settings")) settings = ReadLoadSettings(args.get("settings"));
  // This has to follow ReadLoadSettings, whose result replaces the whole struct and would wipe the
  // folder.
  settings.materialFolder = programFolder + "/テスト素材";

  // The hook must exist before LoadTest runs, so that the message texts can be collected. They go
  // to stderr and stdout keeps only the key=value lines.
  pm::MessageTestHook boxes;
  pm::LoadedTest test;
  test.testPath = testPath;
  const bool loaded = pm::LoadTest(test, settings);
  for (const std::string& text : boxes.texts()) std::cerr << pmdev::EscapeControls(text) << "\n";
  if (!loaded) {
    // The last box counts as the reason for the refusal; with no box at all the value is empty,
    // and the status is 1 either way.
    Print(args, "refusal",
          boxes.texts().empty() ? std::string() : pmdev::EscapeControls(boxes.texts().back()));
    return 1;
  }
  Print(args, "title", test.title);
  Print(args, "questions", std::to_string(test.questionTable.size()));
  std::string offered;
  for (int n : test.offeredCounts) offered += (offered.empty() ? "" : ",") + std::to_string(n);
  Print(args, "offered", offered);
  // Question indexes in the errors count from 0, so index 2 prints as "3:" and matches the key q3
  // below.
  for (const pm::BodyError& e : test.bodyErrors)
    Print(args, "error", std::to_string(e.question + 1) + ":" + e.message);
  for (std::size_t i = 0; i < test.questionTable.size(); ++i)
    Print(args, "q" + std::to_string(i + 1), ShowInternal(test.questionTable[i]));
  return 0;
}

}  // namespace

PELMORA_DEV_COMMAND("load", "load TESTFILE [--settings SETTINGSFILE] [--data DIR]",
                    "the test as LoadTest leaves it: title, questions, offered counts, errors, q1...",
                    pmdev::AppKind::None, {}, RunLoad);
