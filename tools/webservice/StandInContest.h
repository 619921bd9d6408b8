#pragma once
// The stand-in's contest additions: scripted reply sequences, and the
// registry of contest players with the installation that registered them.
#include <QDir>
#include <optional>
#include <string>

#include "StandInRequest.h"

namespace pmws {

// The next unused reply of a script's sequence DIR/replies/<script>.1, .2, ...
// Each is used once, in order (it is renamed to "<name>.used"); nullopt when
// none is left, so the canned or built-in answer follows.
std::optional<std::string> NextSequenceReply(const QDir& dir, const std::string& script);

// Registering a player (check mode 1): DIR/contest/registry.txt keeps, per
// player code, the installation code ("pelmocode") and the name. A code that
// another installation holds is refused with "10"; otherwise the player is
// registered (also in DIR/contest/players.txt, which the checks read).
// Returns the reply data (CP932).
std::string RegisterContestPlayer(const QDir& dir, const HttpRequest& request);

}  // namespace pmws
