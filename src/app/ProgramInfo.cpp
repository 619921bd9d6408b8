/*
 * Compares the first argument with four exact words and builds the whole answer as one string,
 * leaving the printing and the exit to the caller.
 */
#include "app/ProgramInfo.h"

#include <cstring>

#include "foundation/platform/ProgramVersion.h"

namespace pm {

std::optional<std::string> ProgramInfoText(int argc, const char* const* argv) {
  // With no arguments argv[1] is the null pointer that ends the list, and strcmp must not be given
  // null.
  if (argc < 2 || !argv[1]) return std::nullopt;
  const std::string version = ProgramVersionText();
  const auto is = [&](const char* shortWord, const char* longWord) {
    return std::strcmp(argv[1], shortWord) == 0 || std::strcmp(argv[1], longWord) == 0;
  };
  if (is("-v", "--version")) return "pelmora " + version + "\n";
  if (is("-h", "--help")) {
    return "使い方: pelmora [-h | --help | -v | --version]\n"
           "ぺるもら " +
           version +
           " … 子どものためのドリルとテストのプログラム\n"
           "\n"
           "  -h, --help      この説明を表示して終わります\n"
           "  -v, --version   バージョンを表示して終わります\n"
           "\n"
           "テスト，成績，設定はプログラムのフォルダー（pelmora 本体のあるフォルダー，パッケージでは /opt/pelmora）にあります。\n";
  }
  return std::nullopt;
}

}  // namespace pm
