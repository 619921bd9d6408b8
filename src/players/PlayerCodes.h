#pragma once
// Small pieces of player codes and ages.
#include <QDate>
#include <string>

namespace pm {
// The 8 random characters of a new player code: digits and capital letters
// without "O".
std::string PlayerCodeTail();
// Whole years from `birth` to `today`.
int AgeInYears(QDate birth, QDate today);
}  // namespace pm
namespace pm {
// Reseeds both random generators (the player window does it at creation).
void ReseedPlayerRandom();
// A new school code: 3 characters, "-", 5 characters, drawn from digits and
// letters without "O" and "l".
std::string SchoolCodeTail();
}  // namespace pm
