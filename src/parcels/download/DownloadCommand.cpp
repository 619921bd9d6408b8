#include "parcels/download/DownloadCommand.h"

#include <QPushButton>

#include "materials/MaterialManagerWindow.h"
#include "parcels/download/DownloadWindow.h"

namespace pm {

void DownloadIntoMaterialManager(MaterialManagerWindow& form, DownloadWindow& window,
                                 const std::function<bool()>& available) {
  if (available && !available()) return;
  const auto guide = form.Host().welcomeGuideStep;
  if (guide) guide(0x20000, 6);
  form.SaveViewState();
  window.ImportAfterwards = false;
  window.exec();
  if (guide) guide(0x20000, window.Downloaded ? 7 : 5);
  if (!window.Downloaded) {
    form.DisarmUndo();
    return;
  }
  // The download can be taken back: the parcel is deleted again.
  form.UndoFile = window.TargetPath;
  form.UndoPage = form.operationsPage;
  form.UndoKind = 12;
  form.btUndo->setEnabled(true);
}

std::optional<std::string> DownloadTestParcel(DownloadWindow& window) {
  window.ImportAfterwards = true;
  const int result = window.exec();
  window.ImportAfterwards = false;
  if (result != QDialog::Accepted || !window.Downloaded) return std::nullopt;
  return window.TargetPath;
}

}  // namespace pm
