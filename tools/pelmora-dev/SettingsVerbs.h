#pragma once
// Verbs of `pelmora-dev settings` that live in files of their own (the
// settings window's driver); cmd_settings.cpp asks here for a verb it does
// not know itself.
#include <functional>
#include <string>

#include "Command.h"

namespace pmdev {

using SettingsVerb = std::function<int(Args&)>;
void RegisterSettingsVerb(const std::string& verb, SettingsVerb run);
const SettingsVerb* FindSettingsVerb(const std::string& verb);

struct SettingsVerbRegistrar {
  SettingsVerbRegistrar(const std::string& verb, SettingsVerb run) {
    RegisterSettingsVerb(verb, std::move(run));
  }
};

}  // namespace pmdev
