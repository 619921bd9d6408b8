#pragma once
// The material manager's "小包ファイルをｱｯﾌﾟﾛｰﾄﾞ" (also offered after a parcel
// was built): the parcel focused in the pane's "小包ファイル" folder prepared
// and the upload window shown for a parcel of kind 1, 2 or 3 that was not
// downloaded. The undo is disarmed in every case.
#include <functional>

#include "players/User.h"

namespace pm {

class MaterialManagerWindow;
class UploadWindow;

struct UploadCommandContext {
  // CheckContestAvailable with the participation requirement and its warnings.
  std::function<bool()> available;
  // The main window's player state (0: the player is registered) and player.
  std::function<int()> playerState;
  std::function<User()> currentUser;
};

void UploadFromMaterialManager(MaterialManagerWindow& form, UploadWindow& window,
                               const UploadCommandContext& context);

}  // namespace pm
