// The width conversion settings dialog with the usual choices and the memo's
// "初期値".
#include "Command.h"
#include "editor/widthconv/WidthConversionDialog.h"
#include "markup/WidthConversion.h"

PELMORA_DEV_WINDOW("TFormHanZenSettei", [](const std::string&) -> QWidget* {
  auto* dialog = new pm::WidthConversionDialog;
  dialog->WidthConvBits = pm::widthbits::kDefault | pm::widthbits::kKeepChars;
  dialog->NoConvertChars = pm::kDefaultNoConvertChars;
  return dialog;
});
