#pragma once
// "外部ツールの選択": the small modal chooser through which a viewer hands
// its file to one of the outside tools registered in the settings. Each
// viewer owns one; it remembers the tool chosen last by its name.
#include <functional>
#include <string>
#include <vector>

#include "editor/files/OutsideTools.h"
#include "foundation/controls/KeyPreviewDialog.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace pm {

class OutsideToolChoiceDialog : public KeyPreviewDialog {
  Q_OBJECT
 public:
  explicit OutsideToolChoiceDialog(QWidget* owner = nullptr);

  // The settings' tool entries ("name｜use｜program"); relative programs
  // are joined to programFolder.
  void LoadToolList(const std::vector<std::string>& entries, const std::string& programFolder);
  const std::string& SelectedToolPath() const { return list_.SelectedToolPath; }
  const std::string& SelectedToolName() const { return list_.SelectedToolName; }
  int ToolCount() const { return list_.ToolCount; }
  const std::vector<std::string>& ToolPaths() const { return list_.ToolPaths; }

  // Shows the chooser modally (or asks TestAnswer when set).
  ChooserAnswer Choose();
  // The viewers' "ﾂｰﾙ": the file handed to a tool as the chooser decides.
  ToolLaunch HandOver(const std::string& file);

  // Tests answer the chooser here instead of showing it; the hook may
  // select a row of lboxTools first.
  static std::function<ChooserAnswer(OutsideToolChoiceDialog&)>& TestAnswer();

  QLabel* lbPrompt = nullptr;
  QListWidget* lboxTools = nullptr;
  QPushButton* btOK = nullptr;
  QPushButton* btCancel = nullptr;
  QPushButton* btIgnore = nullptr;

  void btOKClick();

 protected:
  bool FormKey(QKeyEvent* event, QObject* target) override;
  void FormShow() override;

 private:
  ToolChoiceList list_;
};

}  // namespace pm
