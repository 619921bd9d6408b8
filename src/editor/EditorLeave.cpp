// Leaving the editor (its close): the bracket check, the misuse check, the
// argument check, the property check, the hand-over of the text to the main
// mode at the caret's question, and the storing of the player's options.
#include <QFileInfo>
#include <algorithm>
#include <iterator>

#include "editor/EditorSearchDialogs.h"
#include "editor/EditorWindow.h"
#include "foundation/platform/Messages.h"
#include "foundation/services/FileNameRules.h"
#include "foundation/services/TestTextFindings.h"
#include "foundation/text/Cp932.h"
#include "markup/TestCode.h"
#include "markup/TestFile.h"

namespace pm {

namespace {

// The 0-based question that holds a position of the text: the last
// question whose first counted line starts at or before it (0 before the
// first). The question lines are found once for all the positions asked:
// a text with many faults asks for each.
class QuestionFinder {
 public:
  QuestionFinder(const std::u32string& text, int version) {
    const int cycle = version == 0 ? 5 : 1;
    int counted = 0;
    for (const QuestionLineSpan& span : QuestionLineSpans(text)) {
      if (!span.counted) continue;
      if (counted % cycle == 0) starts_.push_back({span.start, counted / cycle});
      ++counted;
    }
  }
  int At(int position) const {
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), position,
                                        [](int p, const std::pair<int, int>& s) { return p < s.first; });
    return after == starts_.begin() ? 0 : std::prev(after)->second;
  }

 private:
  std::vector<std::pair<int, int>> starts_;  // a question's first counted line: its start, its index
};

// Line and column of a position, both from 1, the column in Shift-JIS bytes.
std::pair<int, int> LineAndColumn(const QString& text, int position) {
  const int lineStart = static_cast<int>(text.lastIndexOf(QStringLiteral("\r\n"), position - 1)) + 1;
  const int start = lineStart > 0 ? lineStart + 1 : 0;
  const int line = static_cast<int>(text.left(start).count(QStringLiteral("\r\n"))) + 1;
  const int column = static_cast<int>(SjisByteLength(text.mid(start, position - start).toStdString())) + 1;
  return {line, column};
}

const char* const kReEdit = "再編集しますか。 ※［無視］を選択すると，メインモードになります。";

}  // namespace

void EditorWindow::SelectFault(int position) {
  TestTextEdit* e = TestRichEdit();
  e->SetSel(position);
  const int end = e->LineEndFrom(position, true);
  e->SetSel(position, std::max(0, end - position));
  UpdateStatusBar();
}

bool EditorWindow::LeaveEditor() {
  TestTextEdit* e = TestRichEdit();
  const QString text = e->Text();
  const std::u32string wide = text.toStdU32String();
  std::vector<int> errors;
  const bool hasQuestions = CountQuestionLines(text.toStdString()) > 0;
  // The find and replace dialogs close.
  for (const SearchState& state : search_)
    for (QDialog* dialog : {static_cast<QDialog*>(state.find), static_cast<QDialog*>(state.replace)})
      if (dialog) dialog->close();
  if (!hasQuestions) host_.closeTest();
  e->SaveView();

  const QuestionFinder questions(wide, e->TestVersion);
  // Check 1: brackets.
  BracketFinding bracket;
  std::vector<int> bracketLines;
  if (CheckMarkupBrackets(wide, bracket, bracketLines)) {
    errors.push_back(questions.At(bracket.position));
    const auto [line, column] = LineAndColumn(text, bracket.position);
    PlayBeep(Beep::Information);
    const std::string message =
        "カッコが閉じていません。" + QStringLiteral(" (%1行%2列)").arg(line).arg(column).toStdString() +
        "\r\n" + kReEdit + "\r\n\r\n【考えられる原因】\r\n" +
        "・対応するカッコが半角文字と全角文字になっている。\r\n・カッコの途中で改行している。\r\nなど。";
    if (ShowMessage(MsgKind::Warning, message, MsgButtons::OkIgnore) != MsgResult::Ignore) {
      SelectFault(bracket.position);
      return false;
    }
  }
  // Check 2: misused marks.
  const MisuseFindings misuse = ScanMarkupMisuse(wide, e->TestVersion);
  if (!misuse.ranges.empty()) {
    for (const auto& range : misuse.ranges) errors.push_back(questions.At(range.first));
    const int first = misuse.ranges.front().first;
    const auto [line, column] = LineAndColumn(text, first);
    PlayBeep(Beep::Information);
    const std::string message =
        "編集モードでの機能文字の記述で誤使用が見つかりました。" +
        QStringLiteral(" (%1行%2列)").arg(line).arg(column).toStdString() + "\r\n" + kReEdit +
        "\r\n\r\n【考えられる原因】\r\n"
        "・省略できない引数が省略されている。 … 例えば，｛RND,1,10｝が｛RND｝になっている。\r\n"
        "・引数が全角文字になっている。 … 例えば，｛RND,1,10｝ の1や10が全角文字になっているなど。\r\n"
        "・引数が適切な値ではない。 … 例えば，｛並べ替え,,-1｝ "
        "の-1のように，正の値を指定すべきなのに，負の値になっているなど。\r\n"
        "・入れ子になってはいけない機能文字が，入れ子になっている。 … 例えば，｛RET｛RET｝｝など。\r\n"
        "・別解,必答,順不同,ヒント,並べ替え,大文字固定が，解答カッコの中にない。\r\n"
        "・｛PIC｝,｛SND｝,｛RET｝,画像文字が，解答カッコの中にある。\r\n"
        "・｛PIC｝が多すぎる。 … ｛PIC｝は，１問につき，本文，解説それぞれに１つまでです。\r\n"
        "・｛SND｝が多すぎる。 … ｛SND｝は，１問につき１つまでです。\r\n"
        "などなど。";
    if (ShowMessage(MsgKind::Warning, message, MsgButtons::OkIgnore) != MsgResult::Ignore) {
      SelectFault(first);
      return false;
    }
  }
  // Check 3: the arguments of the dynamic functions (its own routine; a
  // fault the author goes back to keeps the editor without storing).
  if (checkFunctionArguments) {
    int faultLine = -1;
    if (checkFunctionArguments(text.toStdString(), faultLine)) {
      e->SetSel(e->SelStart(), std::max(0, e->CaretLineEnd(true) - e->SelStart()));
      return false;
    }
    if (faultLine >= 0) errors.push_back(faultLine);
  }

  std::sort(errors.begin(), errors.end());
  errors.erase(std::unique(errors.begin(), errors.end()), errors.end());
  UpdateStatusBar();
  bool leave = true;
  const int question = std::max(0, ActivePage() == testPage_ ? testPage_->CaretQuestionIndex : 0);
  if (!errors.empty()) host_.handOverCaretQuestion(question);
  const std::uint8_t fault = CheckTestPropertiesQuiet(e->TestVersion, PropertyLine);
  if (fault > 1) {
    PlayBeep(Beep::Warning);
    if (ShowMessage(
            MsgKind::Confirmation,
            "テストプロパティに誤りがあるので，メインモードでは表示することができません。 [E04]\r\n\r\n"
            "メインモードにしますか。",
            MsgButtons::YesNo) == MsgResult::Yes)
      host_.closeTest();
    else
      leave = false;
  } else {
    // A text without a property line gets one: class 0 for an empty text.
    if (PropertyLine.empty()) {
      const std::string code = MakeTestCode(text.isEmpty() ? 0 : 3, host_.teacherEditMode());
      PropertyLine = std::to_string(e->TestVersion) + "00" + code + ",0,0,0,0,0,0,0,0,0,0";
      SavedPropertyLine = PropertyLine;
      e->SetSel(0);
    }
    host_.setTestPath(EditedTestPath);
    const bool progress = e->SavedCheck(1) && text.contains(QStringLiteral("{CAL"));
    if (progress) host_.showProgress("{CAL} を計算しています");
    try {
      host_.openTest(PropertyLine + "\r\n" + text.toStdString(), errors);
    } catch (...) {
      // The main window reports display faults itself.
    }
    if (progress) host_.closeProgress();
    host_.setModes(!hasQuestions, false);
    MainQuestionAtLeave = host_.handOverCaretQuestion(question);
    host_.prepareAnswerBox();
    const std::string& path = EditedTestPath;
    const bool inTests = !path.empty() &&
                         QFileInfo(QString::fromStdString(path))
                                 .suffix()
                                 .compare(QStringLiteral("txt"), Qt::CaseInsensitive) == 0 &&
                         IsPathInFolder(host_.paths.TestsFolder, path, false);
    host_.rememberSelectedTest(inTests ? path : std::string());
  }
  LastErrorQuestions = errors;
  StoreOptions();
  return leave;
}

void EditorWindow::StoreOptions() {
  auto on = [this](const char* name) { return Action(QString::fromUtf8(name))->isChecked() ? 1 : 0; };
  host_.setHighlightBits((HighlightOn() ? 1 : 0) + 2 * on("tbpCheckKaitou") + 4 * on("tbpCheckKinou") +
                         8 * on("tbpCheckFusei"));
  host_.setEditorOptionBits(on("tbpAssistAlways") + 2 * on("tbpAssistParaOnly") + 4 * on("tbpCaretIn") +
                            8 * on("tbpKigouHankaku") + 16 * on("tbpKigouBunkatu") + 32 * on("pmFuriHira") +
                            (optionHighBits_ & 0x1C0));
}

std::uint8_t EditorWindow::CheckTestPropertiesQuiet(int version, const std::string& propertyLine) const {
  std::string details;
  return CheckTestProperties(version, propertyLine, {}, false, details);
}

}  // namespace pm
