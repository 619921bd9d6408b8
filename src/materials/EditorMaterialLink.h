#pragma once
// The material manager's view of the real test editor: the test being
// edited, its pages and whether they hold unsaved changes.
#include "materials/MaterialManagerHost.h"

namespace pm {

class TFormEditor;

class EditorMaterialLink : public MaterialEditorLink {
 public:
  explicit EditorMaterialLink(TFormEditor* editor) : editor_(editor) {}
  std::string TestFilePath() override;
  bool TestPageModified() override;
  std::vector<ReferencePage> ReferencePages() override;
  std::string PropertyText() override;
  std::string CountsText() override;
  std::string TestPageText() override;
  void SetTestPageText(const std::string& text) override;

 private:
  TFormEditor* editor_;
};

}  // namespace pm
