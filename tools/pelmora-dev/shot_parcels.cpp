// shot ClassNameInputDialog OUT.png: the parcel name dialog with a proposed
// name, as the building shows it.
#include "Command.h"
#include "parcels/ClassNameInputDialog.h"

PELMORA_DEV_WINDOW("TFormInputClzName", [](const std::string&) -> QWidget* {
  auto* form = new pm::ClassNameInputDialog;
  form->Name = "5年 社会 日本の地理";
  form->Password = "";
  form->Convert = true;
  return form;
});
