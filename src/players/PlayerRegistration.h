#pragma once
// A new registration from the page's values: check, build the record, add it.
// The player window and `pelmora-dev user add` both register through here.
#include <string>

#include "players/RegistrationCheck.h"
#include "players/User.h"
#include "players/UserRegistry.h"

namespace pm {

struct NewRegistration {
  RegistrationField refusedField = RegistrationField::None;  // set when a check refused
  int line = -1;  // the new line's index; negative when the write failed or was refused
  User user;
};

// Checks the input (new-registration mask), then adds a player with a new code.
// The school is given by its list entry (empty for none).
NewRegistration RegisterNewPlayer(UserRegistry& registry, const RegistrationInput& input,
                                  const RegistrationRules& rules, const std::string& schoolName = {},
                                  const std::string& schoolCode = {});

}  // namespace pm
