// "WelcomeWindow": the operation guide's task list with its third task chosen.
#include <QListWidget>

#include "Command.h"
#include "guide/WelcomeWindow.h"

PELMORA_DEV_WINDOW("TFormWelcome", [](const std::string&) -> QWidget* {
  auto* list = new pm::WelcomeWindow(pm::WelcomeHost{});
  list->taskList->setCurrentRow(1);
  return list;
});
