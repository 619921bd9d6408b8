#pragma once
// The other travellers of the world trip on the main window: the computer
// players' round from the items page, the map page and the title timer, and
// the items page's picture with the walking children, their remarks and the
// flash news of other players' arrivals.
namespace pm {

class ShellHost;

// After LinkTreasureHunt; nothing when the hunt or the rest-time panel is
// not the program's own.
void LinkOtherTravellers(ShellHost& form);

}  // namespace pm
