#include "app/TreasureLink.h"

#include <typeinfo>

#include "app/TForm1.h"
#include "trip/hunt/TreasureHunt.h"
#include "workstate/WorkState.h"

namespace pm {

void LinkTreasureHunt(TForm1& form) {
  Neighbours& n = form.Services();
  if (typeid(*n.treasure) != typeid(TreasureHuntServices)) return;
  TripHost host;
  host.rest = [&form]() -> RestTimeState& { return form.WorkState().RestTime; };
  host.settings = [&form]() -> const SettingsValues& { return form.State().Settings; };
  host.mapFile = [&form] {
    const MainState& s = form.State();
    if (s.Settings.MapFile.empty()) return std::string();
    // The setting names the file relative to the map folder, written with "\".
    std::string relative = s.Settings.MapFile;
    for (char& c : relative)
      if (c == '\\') c = '/';
    return s.Paths.MapFilesFolder + "/" + relative;
  };
  n.treasure = std::make_shared<TTreasureHunt>(host);
}

}  // namespace pm
