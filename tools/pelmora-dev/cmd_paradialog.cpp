// paradialog [LINE] [--new] [--teacher] [--player NAME] [--set NAME=VALUE]…
//            [--cancel] [--data DIR]
// The test property dialog filled as the editor's command fills it from LINE
// (the editor's property line; with --new a new test's empty line), each
// --set applied in order to the control of that name as a user's change
// would (check boxes and radio buttons 0 or 1, combo boxes by index, spin
// boxes and edits by text), then OK (or Cancel). Prints "line=" the editor's
// property line afterwards, or the "box=" texts and "stayed=1" when OK was
// refused. With --data DIR the record files of DIR follow a new key.
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <iostream>

#include "Command.h"
#include "editor/EditorWindow.h"
#include "editor/TestPropertiesDialog.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "markup/TestFile.h"
#include "settings/DataPaths.h"

namespace {

// Every value of a repeated option, in order. The option table keeps one
// value a name, so the command line is read again as the process got it.
std::vector<std::string> RepeatedOption(const std::string& name) {
  std::vector<std::string> words;
  QFile cmdline(QStringLiteral("/proc/self/cmdline"));
  if (cmdline.open(QIODevice::ReadOnly))
    for (const QByteArray& w : cmdline.readAll().split('\0')) words.push_back(w.toStdString());
  std::vector<std::string> values;
  const std::string flag = "--" + name;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i] == flag && i + 1 < words.size())
      values.push_back(words[++i]);
    else if (words[i].rfind(flag + "=", 0) == 0)
      values.push_back(words[i].substr(flag.size() + 1));
  }
  return values;
}

int RunParaDialog(pmdev::Args& args) {
  QTemporaryDir scratch;
  const std::string folder = args.has("data") ? args.get("data") : scratch.path().toStdString();
  if (args.has("data"))
    pmdev::UseProgramFolderMarker(folder);
  else
    pm::DataStore().MarkerCheckOff = true;
  pm::MessageTestHook boxes;
  pm::EditorHost host;
  host.paths = pm::DataPaths::ForProgramFolder(folder);
  const bool teacher = args.has("teacher");
  host.teacherEditMode = [teacher] { return teacher; };
  const std::string player = args.get("player");
  host.currentPlayerCode = [player] { return player.empty() ? std::string(20, '0') : std::string(20, '7'); };
  host.currentPlayerName = [player] { return player; };
  pm::EditorWindow editor(host);
  if (!args.has("new")) editor.PropertyLine = args.positional().empty() ? std::string() : args.at(0);
  if (!editor.PropertyLine.empty())
    editor.TestRichEdit()->TestVersion = pm::TestVersionOf(editor.PropertyLine);
  const std::vector<std::string> sets = RepeatedOption("set");
  bool stayed = false;
  editor.execParaForm = [&](pm::TestPropertiesDialog& dialog) {
    for (const std::string& set : sets) {
      const std::size_t eq = set.find('=');
      if (eq == std::string::npos) throw pmdev::UsageError("--set NAME=VALUE");
      const QString name = QString::fromStdString(set.substr(0, eq));
      if (!dialog.SetControl(name, QString::fromStdString(set.substr(eq + 1))))
        throw pmdev::UsageError("no control " + set.substr(0, eq));
    }
    if (args.has("cancel")) return static_cast<int>(QDialog::Rejected);
    dialog.btOKClick();
    stayed = !dialog.Decided();
    return dialog.Decided() ? static_cast<int>(QDialog::Accepted) : static_cast<int>(QDialog::Rejected);
  };
  editor.tbtParaClick();
  for (const auto& record : boxes.records())
    std::cout << "box=" << pmdev::EscapeControls(record.text) << '\n';
  if (stayed)
    std::cout << "stayed=1\n";
  else
    std::cout << "line=" << editor.PropertyLine << '\n';
  return 0;
}

}  // namespace

PELMORA_DEV_COMMAND("paradialog",
                    "paradialog [LINE] [--new] [--teacher] [--player NAME] [--set NAME=VALUE]... [--cancel] "
                    "[--data DIR]",
                    "the test property dialog filled from a property line, changed and confirmed",
                    pmdev::AppKind::Gui, {"new", "teacher", "cancel"}, RunParaDialog);
