/*
 * Answers the material manager's questions about the test being edited by reading a TFormEditor
 * through a pointer that is never deleted here and may be null; without an editor the getters give
 * empty or false values and the setter does nothing.
 */
#include "materials/EditorMaterialLink.h"

#include "editor/TFormEditor.h"
#include "editor/TFormRefPage.h"
#include "foundation/testtext/TMyRichEdit.h"

namespace pm {

std::string EditorMaterialLink::TestFilePath() { return editor_ ? editor_->EditedTestPath : std::string(); }

// "Modified" is read from the undo history: a page with nothing to undo counts as unchanged.
bool EditorMaterialLink::TestPageModified() { return editor_ && editor_->MyRichEdit2()->CanUndo(); }

std::vector<MaterialEditorLink::ReferencePage> EditorMaterialLink::ReferencePages() {
  std::vector<ReferencePage> pages;
  if (!editor_) return pages;
  // A page without a file name stays in the result but is marked as not in use.
  for (TFormRefPage* page : editor_->RefPageForms())
    pages.push_back({page->RefFileName, !page->RefFileName.empty(), page->MyRichEdit1()->CanUndo()});
  return pages;
}

std::string EditorMaterialLink::PropertyText() { return editor_ ? editor_->PropertyLine : std::string(); }

std::string EditorMaterialLink::CountsText() { return editor_ ? editor_->QuestionCountsText : std::string(); }

std::string EditorMaterialLink::TestPageText() {
  return editor_ ? editor_->MyRichEdit2()->Text().toStdString() : std::string();
}

void EditorMaterialLink::SetTestPageText(const std::string& text) {
  if (editor_) editor_->MyRichEdit2()->SetText(QString::fromStdString(text));
}

}  // namespace pm
