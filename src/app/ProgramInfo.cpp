#include "app/ProgramInfo.h"

#include <cstring>

#include "foundation/platform/ProgramVersion.h"

namespace pm {

std::optional<std::string> ProgramInfoText(int argc, const char* const* argv) {
  if (argc < 2 || !argv[1]) return std::nullopt;
  const std::string version = ProgramVersionText();
  if (std::strcmp(argv[1], "--version") == 0) return "pelmora " + version + "\n";
  if (std::strcmp(argv[1], "--help") == 0) {
    return "使い方: pelmora [ヘルプのフォルダー]\n"
           "ぺるもら " + version + " … 子どものためのドリルとテストのプログラム\n"
           "\n"
           "  ヘルプのフォルダー  ヘルプファイル「ぺるもらヘルプ.chm」のあるフォルダー\n"
           "                      （省略するとプログラムのフォルダー）\n"
           "  --help              この説明を表示して終わります\n"
           "  --version           バージョンを表示して終わります\n"
           "\n"
           "テスト，成績，設定はプログラムのフォルダーにあります（pelmora のあるフォルダー）。\n";
  }
  return std::nullopt;
}

}  // namespace pm
