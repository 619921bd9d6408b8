/*
 * Prints a heading and then the usage and summary of each entry in Commands(), so the list follows
 * that table without edits here.
 */
#include <iostream>

#include "Command.h"

namespace {
int RunHelp(pmdev::Args&) {
  std::cout << "pelmora-dev COMMAND ...   (text is UTF-8; --sjis switches stdin/stdout to CP932)\n\n";
  for (const auto& [name, command] : pmdev::Commands())
    std::cout << "  " << pmdev::FullUsage(command) << "\n      " << command.summary << "\n";
  return 0;
}
}  // namespace

PELMORA_DEV_COMMAND("help", "help", "lists every subcommand", pmdev::AppKind::None, {}, RunHelp);
