// deleteflags factory | decode TEXT | encode BITS | run --data DIR [--ok NUMBERS]
// The function-mark deletion settings: the factory text, a settings text as
// its 60 flags (flag 0 first), 60 flags as the four numbers, and a program
// run (the file read at start, NUMBERS taken as the dialog's OK, the file
// written at the end by its rule).
#include <iostream>

#include "Command.h"
#include "markup/FuncDeleteFlags.h"
#include "settings/DataPaths.h"

namespace {

using namespace pm;

std::string Bits(const FunctionMarkEraseFlags& flags) {
  std::string bits;
  for (bool f : flags) bits += f ? '1' : '0';
  return bits;
}

int RunDeleteFlags(pmdev::Args& args) {
  const std::string verb = args.at(0);
  if (verb == "factory") {
    std::cout << FactoryDeleteSettings() << "\n";
    return 0;
  }
  if (verb == "decode") {
    FunctionMarkEraseFlags flags{};
    DecodeDeleteSettings(args.at(1), flags);
    std::cout << Bits(flags) << "\n";
    return 0;
  }
  if (verb == "encode") {
    const std::string bits = args.at(1);
    if (bits.size() != 60 || bits.find_first_not_of("01") != std::string::npos)
      throw pmdev::UsageError("BITS is 60 characters of 0 and 1");
    FunctionMarkEraseFlags flags{};
    for (std::size_t i = 0; i < 60; ++i) flags[i] = bits[i] == '1';
    std::cout << EncodeDeleteSettings(flags) << "\n";
    return 0;
  }
  if (verb == "run") {
    if (!args.has("data")) throw pmdev::UsageError("run needs --data DIR");
    const DataPaths paths = DataPaths::ForProgramFolder(args.get("data"));
    FuncDeleteSettingsFile file;
    FunctionMarkEraseFlags current = FactoryDeleteFlags();
    file.Load(paths.SettingsPrefix + "機能文字削除設定.txt", current);
    if (args.has("ok")) DecodeDeleteSettings("x," + args.get("ok"), current);
    if (!file.SaveAtEnd(current)) {
      std::cerr << "pelmora-dev deleteflags: cannot write " << file.path << "\n";
      return 1;
    }
    std::cout << "current=" << EncodeDeleteSettings(current) << "\n";
    return 0;
  }
  throw pmdev::UsageError("deleteflags factory | decode TEXT | encode BITS | run --data DIR [--ok NUMBERS]");
}

}  // namespace

PELMORA_DEV_COMMAND("deleteflags",
                    "deleteflags factory | decode TEXT | encode BITS | run --data DIR [--ok NUMBERS]",
                    "the function-mark deletion settings: factory text, decoding, encoding, a program run",
                    pmdev::AppKind::None, {}, RunDeleteFlags);
