#pragma once
// The upload window as start-up window 40: made with the main window's
// settings, contest state and player window, and joined to the material
// manager's upload button and to the offer after a parcel was built.
class QWidget;

namespace pm {

class ShellHost;

QWidget* CreateUploadWindow(ShellHost& form);

}  // namespace pm
