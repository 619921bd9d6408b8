#pragma once
// The talk settings as the player's operation state keeps them: the
// chatter's values written into the state's fields (after the talk settings'
// OK) and taken back from them (after every load of a player's state).
#include "trip/Chatter.h"
#include "workstate/OperationState.h"

namespace pm {

void StoreTalkValues(OperationStateValues& v, const ChatterBalloons& chatter);
// A stored value out of the talk settings' range is brought inside it; the
// typed files are resolved (ResolveChatterFilePath), except at the main
// window's creation, when the standard files are read.
void LoadTalkValues(const OperationStateValues& v, ChatterBalloons& chatter, bool creating);

}  // namespace pm
