#include "Command.h"
#include "app/TForm1.h"

PELMORA_DEV_WINDOW("TForm1", [](const std::string&) -> QWidget* { return new pm::TForm1; });
