#include "ballgames/soccer/SoccerHubHost.h"

namespace pm::soccer {

int SoccerHubHost::GameModeBits() { return games::GameModeBits(hub_); }

void SoccerHubHost::ReportResult(const std::string& digits, int code) {
  hub_.ResultDigits = digits;
  hub_.ResultCode = code;
}

}  // namespace pm::soccer
