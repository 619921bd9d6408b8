#include "app/MaterialManagerLink.h"

#include "app/EditorLink.h"
#include "app/TForm1.h"
#include "editor/TFormEditor.h"
#include "materials/EditorMaterialLink.h"
#include "materials/TFormFolderSeiri.h"
#include "workstate/WorkState.h"

namespace pm {

QWidget* CreateMaterialManagerWindow(TForm1& form) {
  MaterialManagerHost host;
  host.paths = form.State().Paths;
  host.loadFlags = [&form] { return static_cast<std::uint8_t>(form.WorkState().Values.MaterialManagerBits); };
  host.storeFlags = [&form](std::uint8_t flags) { form.WorkState().Values.MaterialManagerBits = flags; };
  host.welcomeGuideStep = [&form](int bits, int step) {
    form.Services().guide->WelcomeGuideStep(bits, step);
  };
  host.mainWindow = &form;
  TFormEditor* editor = EditorWindow();
  auto* window = new TFormFolderSeiri(host, std::make_shared<EditorMaterialLink>(editor));
  if (editor) {
    // The editor's command F9 opens the manager; its other unbuilt
    // commands go on to the seam as before.
    auto previous = editor->commandSeam;
    editor->commandSeam = [window, previous](const QString& name) {
      if (name == QStringLiteral("mmFolderSeiri")) {
        window->FormShow();
        window->exec();
      } else if (previous) {
        previous(name);
      }
    };
  }
  return window;
}

}  // namespace pm
