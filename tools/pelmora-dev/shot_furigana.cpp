// The furigana assist and its registration window for `shot`:
//   shot FuriganaInputDialog OUT.png      (a word with its reading, the symbol red
//                                     for a test without a furigana file)
//   shot FuriganaFileCheckWindow OUT.png  (a registered word, the change chosen)
#include <QCheckBox>
#include <QLineEdit>

#include "Command.h"
#include "editor/marks/FuriganaFileCheckWindow.h"
#include "editor/marks/FuriganaInputDialog.h"

PELMORA_DEV_WINDOW("TFormInputFuri", [](const std::string&) -> QWidget* {
  auto* window = new pm::FuriganaInputDialog;
  window->edWord->setText(QStringLiteral("東京"));
  window->edReading->setText(QStringLiteral("とうきょう"));
  window->edLowerReading->setText(QStringLiteral("TOKYO"));
  return window;
});

PELMORA_DEV_WINDOW("TFormCheckFuriFile", [](const std::string&) -> QWidget* {
  auto* window = new pm::FuriganaFileCheckWindow;
  pm::FuriganaLookup lookup;
  lookup.found = true;
  lookup.registered = "とうきょう";
  window->Fill("/テスト素材/ふりがな/社会.fri", "東京", lookup);
  window->ReadOptions = [] { return std::make_pair(false, true); };
  return window;
});
