// libFuzzer target of test loading: any bytes as the body of a test file,
// loaded from its file as the main mode loads a test (the body check, the
// comments, the dynamic functions and the conversion of every line, with the
// fixtures' pictures and furigana file). Any crash, hang or sanitizer report
// is a fault; beyond that, every question of the table is either listed as
// faulty or converted without a transient marker.
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Cp932.h"
#include "markup/ExpansionHooks.h"
#include "markup/TestLoader.h"

namespace {

// The property line of every input (CP932 bytes): a valid test code, then
// the input's own fields when its first line is a property line (so the
// sample tests seed it as they are), else fields that name the fixtures'
// furigana file.
std::string PropertyLine(std::string& body) {
  const std::string code = "200" + std::string("26CD90507") + std::string(28, 'H');
  std::string fields = pm::Utf8ToCp932(",0,0,0,0,0,0,0,0,0,0,理科.fri:0,0,0000");
  if (!body.empty() && body[0] >= '0' && body[0] <= '9') {
    const std::size_t end = body.find_first_of("\r\n");
    const std::string first = body.substr(0, end);
    if (const std::size_t comma = first.find(','); comma != std::string::npos) fields = first.substr(comma);
    body.erase(0, end == std::string::npos ? body.size() : end);
  }
  return code + fields;
}

// Draws taken from the input itself, so that a crash reproduces.
struct InputDraws {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t next = 0;
  std::uint32_t Below(std::uint32_t n) {
    if (n <= 1 || size == 0) return 0;
    return (data[next++ % size] * 2654435761u) % n;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = QDir::tempPath().toStdString() + "/pelmora-load-fuzz-" +
                                  std::to_string(QCoreApplication::applicationPid()) + ".txt";
  pm::DataStore().MarkerCheckOff = true;
  pm::MessageTestHook quiet;
  std::string body(reinterpret_cast<const char*>(data), size);
  const std::string property = PropertyLine(body);
  {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << property << "\r\n" << body;
  }

  InputDraws draws{data, size};
  pm::ExpansionContext clock;
  clock.now = [] { return QDateTime(QDate(2028, 2, 29), QTime(23, 59, 58)); };
  clock.randomBelow = [&draws](std::uint32_t n) { return draws.Below(n); };
  pm::LoadTestSource source;
  source.expansion = &clock;
  pm::TestLoadSettings settings;
  settings.materialFolder = PELMORA_FIXTURES "/markup/テスト素材";
  pm::LoadedTest test;
  test.testPath = path;
  if (!pm::LoadTest(test, settings, source)) return 0;

  std::size_t nextError = 0;
  for (std::size_t k = 0; k < test.questionTable.size(); ++k) {
    if (nextError < test.errorQuestionList.size() &&
        test.errorQuestionList[nextError] == static_cast<int>(k)) {
      ++nextError;
      continue;
    }
    for (char transient : {'\x11', '\x12', '\x13'})
      if (test.questionTable[k].find(transient) != std::string::npos) std::abort();
  }
  return 0;
}
