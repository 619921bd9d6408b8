// convert [--data DIR] [--furigana FILE] [--format BITS] [--furigana-mode M]:
// stdin question lines (written mark-up) -> their internal form, markers as
// <NN>.
#include <cstdio>
#include <iostream>

#include "Command.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/text/Cp932.h"
#include "markup/QuestionConverter.h"
#include "markup/TestFile.h"

namespace {

int RunConvert(pmdev::Args& args) {
  pm::DataStore().MarkerCheckOff = true;
  pm::ConversionContext context;
  if (args.has("data")) context.materialFolder = args.get("data") + "/テスト素材";
  std::vector<std::string> furiganaLines;
  if (args.has("furigana")) furiganaLines = pm::SplitTextLines(pm::ReadRawFile(args.get("furigana")));
  // Without --furigana the table is built from an empty list. The context keeps only a pointer to
  // it, so the table must stay alive until the last line is converted.
  const pm::FuriganaTable furigana(furiganaLines);
  context.furigana = &furigana;
  // The cast keeps the low eight bits: 257 acts as 1, and 256 as 0, the same as no option.
  context.formatChanges = static_cast<std::uint8_t>(args.getInt("format", 0));
  context.furiganaMode = static_cast<int>(args.getInt("furigana-mode", 0));
  for (const std::string& line : pmdev::ReadInputLines(args)) {
    const std::string converted = pm::ConvertQuestionLine(line, pm::CalcMode::Load, context);
    std::string shown;
    for (char c : converted) {
      // Plain char may be signed: without this cast a byte such as 0x82 would be negative and pass
      // the test for < 0x20.
      const auto u = static_cast<unsigned char>(c);
      // Byte 0x01 comes out as "<01>", while backspace, TAB, LF and CR stay as they are.
      if (u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D && u != 0x08) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "<%02X>", u);
        shown += buf;
      } else {
        shown += c;
      }
    }
    pmdev::WriteOutputLine(args, shown);
  }
  return 0;
}

}  // namespace

PELMORA_DEV_COMMAND("convert", "convert [--data DIR] [--furigana FILE] [--format BITS] [--furigana-mode M]",
                    "stdin question lines (written mark-up) -> their internal form", pmdev::AppKind::None, {},
                    RunConvert);
