#include "players/PlayerRegistration.h"

#include "players/RegistrationDates.h"

namespace pm {

NewRegistration RegisterNewPlayer(UserRegistry& registry, const RegistrationInput& input,
                                  const RegistrationRules& rules, const std::string& schoolName,
                                  const std::string& schoolCode) {
  using namespace UserFieldMask;
  NewRegistration result;
  result.refusedField =
      CheckRegistrationPage(input, Gakunen | Kumi | Yomi | Name | PassWord | Ken | Birth | Add, rules);
  if (result.refusedField != RegistrationField::None) return result;
  User& user = result.user;
  user.Gakunen = input.gakunen;
  user.Kumi = input.kumi;
  user.Yomi = input.yomi;
  user.Name = input.name;
  user.OldName = user.Name;
  user.PlayerCode = registry.NewPlayerCode();
  user.HomeCode = user.PlayerCode;
  user.PassWord = input.password;
  user.OldPassWord = user.PassWord;
  user.SchCode = schoolCode;
  user.SchName = schoolName;
  user.Ken = AddressNumber(input);
  user.Birth = NormalizeDate(input.birth);
  CutUserToCapacity(user);
  result.line = registry.WriteUser({}, user, Add);
  return result;
}

}  // namespace pm
