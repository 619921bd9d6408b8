#include "testselect/TestSelectLink.h"

namespace pm {

void AttachTestSelection(TForm1&) {}
QWidget* CreateTestSelectionWindow(TForm1&) { return nullptr; }

}  // namespace pm
