#pragma once
// The nationwide contest as the main window reaches it: the contest replaces
// the exchange neighbour's stand-ins (player checks, records, the contest
// buttons' glyphs) and answers the contest button.
namespace pm {

class TForm1;
class TZenkokuContest;

void LinkContest(TForm1& form);
// The contest of the main window; nullptr before LinkContest.
TZenkokuContest* ContestOf(TForm1& form);

}  // namespace pm
