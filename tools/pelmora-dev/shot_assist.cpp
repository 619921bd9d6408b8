// The two input assists for `shot`, showing one kind as a new mark:
//   shot FunctionMarkAssistDialog OUT.png [--kind N]
//   shot SpecialCalculationAssistDialog OUT.png [--kind N]
#include <QFile>
#include <QLineEdit>
#include <QStringList>

#include "Command.h"
#include "editor/assist/FunctionMarkAssistDialog.h"
#include "editor/assist/SpecialCalculationAssistDialog.h"

namespace {

int KindOption() {
  QFile file("/proc/self/cmdline");
  if (!file.open(QIODevice::ReadOnly)) return 0;
  QStringList words;
  for (const QByteArray& word : file.readAll().split('\0')) words << QString::fromLocal8Bit(word);
  const qsizetype at = words.indexOf(QStringLiteral("--kind"));
  if (at < 0 || at + 1 >= words.size()) return 0;
  bool ok = false;
  const int kind = words[at + 1].toInt(&ok);
  if (!ok) throw pmdev::UsageError("--kind needs a number");
  return kind;
}

// The editor's key hints of the toolbar's mark buttons, as the editor gives
// them, so the caption reads as in the program.
std::string ShotHint(const std::string& command) {
  if (command == "tbtRND") return "乱数 … 乱数の機能文字を入れます。　【ｷｰﾎﾞｰﾄﾞ】<Alt>+<D>";
  if (command == "tbtPIC") return "問題画像 … 問題の画像を表示する機能文字を入れます。　【ｷｰﾎﾞｰﾄﾞ】<Alt>+<G>";
  if (command == "tbtRET") return "改行 … 問題文の中で改行する機能文字を入れます。　【ｷｰﾎﾞｰﾄﾞ】<Alt>+<R>";
  return "【ｷｰﾎﾞｰﾄﾞ】<Alt>";
}

}  // namespace

PELMORA_DEV_WINDOW("TFormFuncAssist", [](const std::string&) -> QWidget* {
  pm::FuncTableSources sources;
  sources.commandHint = ShotHint;
  auto* dialog = new pm::FunctionMarkAssistDialog(sources);
  dialog->AssistKind = KindOption();
  dialog->ReadOptions = [] {
    pm::AssistOptions o;
    o.paraOnly = true;
    o.caretIn = true;
    o.split = true;
    return o;
  };
  if (dialog->AssistKind == 2) dialog->edArgumentA->setText(QStringLiteral("日本地図.jpg"));
  return dialog;
});

PELMORA_DEV_WINDOW("TFormSpeCalAssist", [](const std::string&) -> QWidget* {
  auto* dialog = new pm::SpecialCalculationAssistDialog;
  dialog->SpecialCalcKind = KindOption();
  dialog->PageBackground = [] { return QColor(Qt::white); };
  return dialog;
});
