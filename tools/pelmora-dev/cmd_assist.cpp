// assist func | assist special: one input-assist dialog for the whole run,
// driven line by line as the editor's insertion commands show it.
//   func:    KIND\tA\tB\tC  (a field "-" keeps what the box shows) → AssistResult
//            KIND\t?        → the three boxes as shown, then Cancel
//   special: KIND\tA\tB\tC\tBRACE → AssistResult\tLastSpecialCall
//            ?                    → KIND\tA\tB\tC\tBRACE as shown (x: disabled), then Cancel
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <iostream>

#include "Command.h"
#include "editor/assist/FunctionMarkAssistDialog.h"
#include "editor/assist/SpecialCalculationAssistDialog.h"
#include "foundation/text/Cp932.h"
#include "foundation/text/Fields.h"

namespace {

using namespace pm;

std::vector<std::string> Tabs(const std::string& line) { return SplitFields('\t', line); }

// Leaves the box alone for a field of "-" and for one the line is too short to have; an empty
// field that is present clears the box.
void Type(QLineEdit* box, const std::vector<std::string>& fields, std::size_t i) {
  if (i < fields.size() && fields[i] != "-") box->setText(QString::fromStdString(fields[i]));
}

std::string Box(const QLineEdit* box) { return box->text().toStdString(); }

// One dialog serves all lines, so what a line leaves in the boxes is what a later "-" keeps or a
// later "?" shows.
int RunFunc(pmdev::Args& args) {
  FunctionMarkAssistDialog dialog({});
  AssistOptions options;
  // The options are kept in a local variable for the length of the run: what the dialog writes
  // after one line it reads back on a later one, and this function stores nothing on disk.
  dialog.ReadOptions = [&options] { return options; };
  dialog.WriteOptions = [&options](const AssistOptions& o) { options = o; };
  for (const std::string& line : pmdev::ReadInputLines(args)) {
    if (line.empty()) continue;
    const std::vector<std::string> f = Tabs(line);
    const int kind = pmdev::IntArgument(f[0], "KIND");
    // Checked before the dialog is given the kind, so one out of range ends the run before the
    // dialog is shown for it.
    if (kind < 0 || kind >= kFuncKinds) throw pmdev::UsageError("KIND is 0 to 26");
    dialog.AssistKind = kind;
    dialog.EditExisting = false;
    // A new picture, sound or picture character without a file name.
    if (FuncKindTakesFileName(kind)) dialog.edArgumentA->clear();
    dialog.show();
    // Lets the pending show events run before the boxes are read or typed into.
    QApplication::processEvents();
    // The query still needs a valid KIND in front, as the boxes are shown for that kind.
    if (f.size() > 1 && f[1] == "?") {
      pmdev::WriteFields(args, {Box(dialog.edArgumentA), Box(dialog.edArgumentB), Box(dialog.edArgumentC)});
      dialog.btCancel->click();
      continue;
    }
    Type(dialog.edArgumentA, f, 1);
    Type(dialog.edArgumentB, f, 2);
    Type(dialog.edArgumentC, f, 3);
    // The result is read after the click, since pressing OK is what completes the dialog's work.
    dialog.btOK->click();
    pmdev::WriteOutputLine(args, dialog.AssistResult);
  }
  return 0;
}

// Unlike RunFunc this does not set the kind directly: the dialog keeps its own from line to line,
// and the radio buttons change it.
int RunSpecial(pmdev::Args& args) {
  SpecialCalculationAssistDialog dialog;
  for (const std::string& line : pmdev::ReadInputLines(args)) {
    if (line.empty()) continue;
    const std::vector<std::string> f = Tabs(line);
    dialog.EditExisting = false;
    dialog.show();
    QApplication::processEvents();
    // Here "?" stands in the first field, without a kind, and shows whichever kind the dialog has
    // at that moment.
    if (f[0] == "?") {
      // Being disabled is tested first, so a disabled box gives "x" whatever its tick.
      const std::string brace =
          !dialog.cbAddBraces->isEnabled() ? "x" : (dialog.cbAddBraces->isChecked() ? "1" : "0");
      pmdev::WriteFields(args, {std::to_string(dialog.SpecialCalcKind), Box(dialog.edArgumentA),
                                Box(dialog.edArgumentB), Box(dialog.edArgumentC), brace});
      dialog.btCancel->click();
      continue;
    }
    const int kind = pmdev::IntArgument(f[0], "KIND");
    if (kind < 0 || kind >= kSpecialCalcKinds) throw pmdev::UsageError("KIND is 0 to 13");
    // The kind is an index into rb, hence the range check above. Choosing it comes before the
    // typing, so that whatever the click does to the boxes cannot undo the fields of this line.
    if (kind != dialog.SpecialCalcKind) dialog.rb[kind]->click();
    Type(dialog.edArgumentA, f, 1);
    Type(dialog.edArgumentB, f, 2);
    Type(dialog.edArgumentC, f, 3);
    // Other texts, "-" included, leave the tick as it is.
    if (f.size() > 4 && (f[4] == "0" || f[4] == "1")) {
      const bool want = f[4] == "1";
      // A click flips the tick, so it is sent only when the wanted state differs and the box can
      // take it.
      if (dialog.cbAddBraces->isEnabled() && dialog.cbAddBraces->isChecked() != want)
        dialog.cbAddBraces->click();
    }
    dialog.btOK->click();
    pmdev::WriteFields(args, {dialog.AssistResult, dialog.LastSpecialCall});
  }
  return 0;
}

int RunAssist(pmdev::Args& args) {
  const std::string which = args.at(0);
  if (which == "func") return RunFunc(args);
  if (which == "special") return RunSpecial(args);
  throw pmdev::UsageError("assist func | assist special");
}

}  // namespace

PELMORA_DEV_COMMAND("assist", "assist func|special",
                    "drives the function-mark or special-calculation input assist line by line (stdin)",
                    pmdev::AppKind::Gui, {}, RunAssist);
