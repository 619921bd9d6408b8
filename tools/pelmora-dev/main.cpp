// pelmora-dev: drives the program's logic from a shell. See `pelmora-dev help`.
#include <QApplication>
#include <QCoreApplication>
#include <iostream>
#include <memory>

#include "Command.h"
#include "OffscreenScreen.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/PelmoraApplication.h"

int main(int argc, char** argv) {
  using namespace pmdev;
  if (argc < 2) {
    std::cerr << "usage: pelmora-dev COMMAND ... (see pelmora-dev help)\n";
    return 2;
  }
  std::string name = argv[1];
  auto it = Commands().find(name);
  if (it == Commands().end()) {
    std::cerr << "pelmora-dev: unknown command '" << name << "'; known:";
    for (const auto& [known, command] : Commands()) std::cerr << " " << known;
    std::cerr << "\n(see pelmora-dev help)\n";
    return 2;
  }
  const Command& command = it->second;
  std::vector<std::string> words(argv + 2, argv + argc);

  std::unique_ptr<QCoreApplication> app;
  int qtArgc = 1;
  if (command.app == AppKind::Gui) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // A shot shows its window on a school PC's screen, as drive and layout
    // do, so that a window as large as the main window is not squeezed.
    OffscreenScreen screen;
    if (name == "shot") screen.Use(1280, 800);
    pm::ReadSystemLocaleAsJapanese();
    app = std::make_unique<QApplication>(qtArgc, argv);
    screen.Release();
    pm::SetUpProgramFonts();
    pm::SetUpProgramLook();
    pm::LoadJapaneseTranslations();
  } else if (command.app == AppKind::Core) {
    app = std::make_unique<QCoreApplication>(qtArgc, argv);
  }
  try {
    Args args(words, command.flags, KnownOptions(command));
    int status = command.run(args);
    // Automatic writes kept because another process held their file are
    // written before the command ends, as the program does at shut-down.
    if (!pm::WriteKeptChanges()) {
      for (const std::string& path : pm::KeptChangePaths())
        std::cerr << "pelmora-dev " << name << ": not written: " << path << "\n";
      status = 1;
    }
    return status;
  } catch (const UsageError& e) {
    std::cerr << "pelmora-dev " << name << ": " << e.what() << "\nusage: pelmora-dev " << FullUsage(command)
              << "\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "pelmora-dev " << name << ": " << e.what() << "\n";
    return 1;
  }
}
