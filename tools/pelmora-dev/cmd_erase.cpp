// erase [--on I,J,... | --settings TEXT] [--furigana FILE]
// Each standard-input line (\x0D\x0A inside for line breaks) after the
// function-mark eraser with the flags given by number or by a settings text
// (no flag without either option).
#include <QDateTime>

#include "Command.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/text/Fields.h"
#include "markup/EraseFunctionMarks.h"
#include "markup/ExpansionHooks.h"
#include "markup/QuestionConverter.h"
#include "markup/TestFile.h"

namespace {

int RunErase(pmdev::Args& args) {
  pm::DataStore().MarkerCheckOff = true;
  pm::FunctionMarkEraseFlags flags{};
  if (args.has("settings")) pm::DecodeDeleteSettings(args.get("settings"), flags);
  if (args.has("on")) {
    const std::string list = args.get("on");
    for (int n = 0; n < pm::CountDelimitedItems(",", list); ++n) {
      const int flag = pmdev::IntArgument(pm::TrimBlanks(pm::GetDelimitedItem(",", list, n)), "--on");
      if (flag < 0 || flag > 59) throw pmdev::UsageError("flags are 0 to 59");
      flags[static_cast<std::size_t>(flag)] = true;
    }
  }
  std::vector<std::string> furiganaLines;
  if (args.has("furigana")) furiganaLines = pm::SplitTextLines(pm::ReadRawFile(args.get("furigana")));
  const pm::FuriganaTable furigana(furiganaLines);
  pm::EraseContext context;
  context.furigana = &furigana;
  for (std::string text : pmdev::ReadInputLines(args)) {
    pm::EraseFunctionMarks(text, flags, context);
    pmdev::WriteOutputLine(args, text);
  }
  return 0;
}

}  // namespace

PELMORA_DEV_COMMAND("erase", "erase [--on I,J,... | --settings TEXT] [--furigana FILE]",
                    "each standard-input text after the function-mark eraser", pmdev::AppKind::None, {},
                    RunErase);
