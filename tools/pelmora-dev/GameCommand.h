#pragma once
// The subcommands of `pelmora-dev game`: each cmd_game*.cpp file registers
// its own with PELMORA_DEV_GAME_COMMAND.
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Command.h"

namespace pm::games {
struct GameHubState;
class SeededGenerators;
}  // namespace pm::games

namespace pmdev {

struct GameCommand {
  std::string name;   // second word, e.g. "code"
  std::string usage;  // e.g. "game code < TSV"
  std::function<int(Args&)> run;
};

inline std::map<std::string, GameCommand>& GameCommands() {
  static std::map<std::string, GameCommand> commands;
  return commands;
}

struct GameCommandRegistrar {
  explicit GameCommandRegistrar(GameCommand command) {
    std::string name = command.name;
    AddUsageForm("game", command.usage);
    GameCommands()[name] = std::move(command);
  }
};

// --seed S of a playing subcommand: SetRandSeed(S) and MTSeed(S) of the
// process-wide generators and the generators of the game; DrawCount 0.
std::uint32_t GameSeed(const Args& args);
// --chara N: the number of cheering characters (default 6).
int GameCharacters(const Args& args);

// A result code as printed by the game subcommands: "0x" and four hex digits.
inline std::string Hex4(int code) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%04X", code & 0xFFFF);
  return buf;
}

}  // namespace pmdev

#define PELMORA_DEV_GAME_COMMAND(...)                                    \
  static ::pmdev::GameCommandRegistrar PMDEV_CONCAT(pmdev_game_command_, \
                                                    __COUNTER__)(::pmdev::GameCommand{__VA_ARGS__})
