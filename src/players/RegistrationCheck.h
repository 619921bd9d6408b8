#pragma once
// The checks of the registration page: every entered value with its message.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pm {

// The page's values as the window holds them.
struct RegistrationInput {
  std::string name;
  int readingRow = 0;          // reading row index, 0 = none chosen
  int year = 0;                // school-year index, 0 = none chosen
  int classNumber = 0;         // class index, 0 = none chosen
  int prefectureIndex = -1;    // address item, -1 = no item chosen (a number typed)
  std::string prefectureText;  // the address box's text
  std::string birth;
  std::string password;
};

struct RegistrationRules {
  bool passwordRequired = false;             // "パスワード登録必須"
  std::vector<std::string> computerPlayers;  // "自動プレイヤー名"
  // The names of the user file (asked only for a new registration).
  std::function<std::vector<std::string>()> registeredNames;
};

enum class RegistrationField { None, Name, ReadingRow, Year, ClassNumber, Prefecture, Birth, PassWord };

// The 18 words no player name may contain, and the nine reserved names
// (also the default names of the computer players).
extern const std::vector<std::string> ReservedNameWords;
extern const std::vector<std::string> ReservedNames;
// The reserved names as one comma text.
std::string ReservedNamesText();

// Checks the fields named by `mask` (UserFieldMask bits; bit 22 marks a new
// registration) in the page's order. Shows the first refusal (or the question
// whether to go on without a password) and returns the field to focus;
// RegistrationField::None when every field passes.
RegistrationField CheckRegistrationPage(const RegistrationInput& input, std::uint32_t mask,
                                        const RegistrationRules& rules);

// The address number of the page: the chosen item's index, else the typed
// text as a number (0 when it is none).
int AddressNumber(const RegistrationInput& input);

// The name with every "　" made " " and every "，" made ",".
std::string NormalizeNameBlanks(const std::string& text);

}  // namespace pm
