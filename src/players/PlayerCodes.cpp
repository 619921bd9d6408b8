/*
 * Draws the random parts of player and school codes and works out ages in whole years.
 */
#include "players/PlayerCodes.h"

#include "foundation/random/MTRandom.h"
#include "foundation/random/SimpleRandom.h"

namespace pm {

void ReseedPlayerRandom() {
  MTRandomize();
  Randomize();
}

std::string PlayerCodeTail() { return RandomIdString(8, true); }

std::string SchoolCodeTail() { return RandomAlnumString(3, true) + "-" + RandomAlnumString(5, true); }

int AgeInYears(QDate birth, QDate today) {
  int age = today.year() - birth.year();
  // Born 2010-05-10, on 2020-05-09: 10 less one gives 9.
  if (today.month() < birth.month() || (today.month() == birth.month() && today.day() < birth.day())) --age;
  return age;
}

}  // namespace pm
