// The list window of the fixed phrases with a few entries and a separator.
#include <QListWidget>

#include "Command.h"
#include "editor/marks/SetPhraseSettingsWindow.h"

PELMORA_DEV_WINDOW("TFormTeikeiSettei", [](const std::string&) -> QWidget* {
  auto* window = new pm::SetPhraseSettingsWindow;
  window->Prepare(pm::PhraseListKind::FixedPhrases,
                  {"問題文\x08\x08\x08次の計算をしなさい。", "単位\x08\x08\x08[cm]", "(区切り)",
                   "答え\x08\x08\x08答えは[ ]です。", "-\x08\x08\x08"});
  window->lboxEntries->setCurrentRow(1);
  return window;
});
