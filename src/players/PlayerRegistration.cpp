/*
 * Turns one checked page of input into a stored player record, stopping at the first refusal so
 * that nothing is written.
 */
#include "players/PlayerRegistration.h"

#include "players/RegistrationDates.h"

namespace pm {

NewRegistration RegisterNewPlayer(UserRegistry& registry, const RegistrationInput& input,
                                  const RegistrationRules& rules, const std::string& schoolName,
                                  const std::string& schoolCode) {
  using namespace UserFieldMask;
  NewRegistration result;
  result.refusedField = CheckRegistrationPage(
      input, Year | ClassNumber | ReadingRow | Name | PassWord | Prefecture | Birth | Add, rules);
  // Here result.line is still -1 and no code has been drawn.
  if (result.refusedField != RegistrationField::None) return result;
  User& user = result.user;
  user.Year = input.year;
  user.ClassNumber = input.classNumber;
  user.ReadingRow = input.readingRow;
  user.Name = input.name;
  // A new record has no earlier name or password, so the old fields start equal to the current
  // ones.
  user.OldName = user.Name;
  user.PlayerCode = registry.NewPlayerCode();
  user.HomeCode = user.PlayerCode;
  user.PassWord = input.password;
  user.OldPassWord = user.PassWord;
  user.SchCode = schoolCode;
  user.SchName = schoolName;
  user.Prefecture = AddressNumber(input);
  user.Birth = NormalizeDate(input.birth);
  // Cut before writing, so the caller gets the record as handed to WriteUser.
  CutUserToCapacity(user);
  result.line = registry.WriteUser({}, user, Add);
  return result;
}

}  // namespace pm
