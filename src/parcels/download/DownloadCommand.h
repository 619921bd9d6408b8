#pragma once
// The material manager's "小包ファイルをﾀﾞｳﾝﾛｰﾄﾞ" and test selection's download:
// both open the download window modally, the first with its import switch
// off (a download can then be undone), the second with it on.
#include <functional>
#include <optional>
#include <string>

namespace pm {

class DownloadWindow;
class MaterialManagerWindow;

// btDownloadClick of the material manager. available: CheckContestAvailable
// without the participation requirement, with its warnings.
void DownloadIntoMaterialManager(MaterialManagerWindow& form, DownloadWindow& window,
                                 const std::function<bool()>& available);

// Test selection: the window with the import switch on; the downloaded
// parcel's path when it closed with OK, nothing otherwise.
std::optional<std::string> DownloadTestParcel(DownloadWindow& window);

}  // namespace pm
