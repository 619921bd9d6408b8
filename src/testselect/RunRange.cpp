// The question count, the question order and the range of a run on the
// main window: the count combo and the order box, the range spin boxes and
// the gauge's range popup.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QSpinBox>

#include "foundation/controls/ValueGauge.h"
#include "foundation/platform/Messages.h"
#include "markup/LoadedTest.h"
#include "testrun/RunState.h"
#include "testselect/RunModeParts.h"
#include "testselect/RunModes.h"

namespace pm {

// The spin boxes hold the range as question numbers from 1, and this hands them to the run, which
// builds its list and answers with a position to show. Without an open test or a mode it does
// nothing, so the range handlers below can call it freely after changing a box.
void RunModes::RangeAndShow(bool atStart) {
  const RunModeControls& s = host_->Controls();
  TestRunState& run = host_->Run();
  if (!TestOpen()) return;
  const bool check = host_->CheckMode();
  if (!check && !host_->PracticeMode()) return;
  const RangeShow r = run.SetRangeAndShow(s.rangeStartSpin->value(), s.rangeEndSpin->value(), atStart, false,
                                          host_->Test().noAnswerFlags, RulesOf(*host_), RandomOf(*host_));
  // gaugeValue counts from the range's start while the gauge spans the whole test, hence the added
  // start - 1: with a start of 5 and a gaugeValue of 3 the gauge goes to 7.
  SetIndexGauge(s.rangeStartSpin->value() - 1 + r.gaugeValue);
  host_->ShowQuestion(r.position, true, host_->PracticeMode());
  if (!check) host_->DrawTestClock();
}

// ---------------------------------------------------------------------------
// The question count and order.

void RunModes::RebuildForCountOrOrder(bool setRangeAndShow, bool buildQuestionOrder) {
  // setRangeAndShow takes precedence over buildQuestionOrder: the first rebuilds the run and shows
  // a question, the second only builds the order list, and with neither the index label stays as
  // it is.
  const RunModeControls& s = host_->Controls();
  TestRunState& run = host_->Run();
  const LoadedTest& test = host_->Test();
  if (!TestOpen()) return;
  if (setRangeAndShow) {
    const RangeShow r = run.SetRangeAndShow(s.rangeStartSpin->value(), s.rangeEndSpin->value(), true, true,
                                            test.noAnswerFlags, RulesOf(*host_), RandomOf(*host_));
    SetIndexGauge(s.rangeStartSpin->value() - 1 + r.gaugeValue);
    host_->ShowQuestion(r.position, true, host_->PracticeMode());
    host_->DrawTestClock();
  } else if (buildQuestionOrder) {
    run.BuildQuestionOrder(test.noAnswerFlags, s.questionOrderCheck->isChecked(), RandomOf(*host_));
  } else {
    return;
  }
  // The count comes from the list that was just built, RunList or OrderList. A positive askCount
  // caps it: with askCount 10, 25 listed questions show as 10 and 6 show as 6; with askCount 0 all
  // 25 count. This follows ShowQuestion because that call sets the index labels too.
  const int listed = static_cast<int>(setRangeAndShow ? run.RunList.size() : run.OrderList.size());
  host_->ShowQuestionIndex(0, test.askCount > 0 ? std::min(test.askCount, listed) : listed);
}

void RunModes::QuestionCountChanged(int index) {
  const RunModeControls& s = host_->Controls();
  LoadedTest& test = host_->Test();
  // A combo box reports index -1 when it has no selection, for instance after being cleared.
  if (index < 0) return;
  const CountChangeResult r = QuestionCountChange(
      host_->Run(), index, s.questionCountCombo->itemText(index).toStdString(), test.askCount,
      test.questionCountIndex, host_->PracticeMode(), host_->CheckMode(), host_->AnswerMode());
  if (!r.accepted) {
    // A refused choice is put back with signals blocked, as setCurrentIndex would otherwise report
    // the restored index as another change. The earlier blocking state is restored rather than
    // simply switched off.
    const bool blocked = s.questionCountCombo->blockSignals(true);
    s.questionCountCombo->setCurrentIndex(r.restoreIndex);
    s.questionCountCombo->blockSignals(blocked);
    return;
  }
  if (r.reloadRanking) host_->LoadRecordRanking();
  RebuildForCountOrOrder(r.setRangeAndShow, r.buildQuestionOrder);
  if (r.closeRecordsPage) host_->CloseRecordsPage();
}

void RunModes::QuestionOrderClicked() {
  const OrderChangeResult r =
      QuestionOrderClick(host_->PracticeMode(), host_->CheckMode(), host_->AnswerMode());
  if (r.reloadRanking) host_->LoadRecordRanking();
  RebuildForCountOrOrder(r.setRangeAndShow, r.buildQuestionOrder);
  if (r.closeRecordsPage) host_->CloseRecordsPage();
}

void RunModes::QuestionOrderEntered() {
  // When the order box may not take the focus, judged by the clock view and the test timer, the
  // focus goes on to the answer box.
  if (!QuestionOrderMayTakeFocus(host_->ClockViewTag() != 0, host_->TestTimerActive()))
    host_->Controls().answerBox->setFocus();
}

void RunModes::SetRange(bool start, int value) {
  const RunModeControls& s = host_->Controls();
  // At least 1, because std::clamp needs a lower bound no greater than the upper; an empty
  // question table gives the range 1 to 1. With 30 questions a value of 45 becomes 30 and 0
  // becomes 1.
  const int n = std::max(1, static_cast<int>(host_->Test().questionTable.size()));
  QSpinBox* box = start ? s.rangeStartSpin : s.rangeEndSpin;
  SetSpin(box, 1, n, std::clamp(value, 1, n));
}

void RunModes::RangeStartStepped() {
  const RunModeControls& s = host_->Controls();
  const int S = s.rangeStartSpin->value(), E = s.rangeEndSpin->value();
  // The bound being moved gives way, not the other one: a start of 8 against an end of 5 goes back
  // to 5, and the end becomes its upper limit.
  if (E < S) SetSpin(s.rangeStartSpin, s.rangeStartSpin->minimum(), E, E);
  RangeAndShow(true);
}

void RunModes::RangeEndStepped() {
  const RunModeControls& s = host_->Controls();
  const int S = s.rangeStartSpin->value(), E = s.rangeEndSpin->value();
  // Mirror of the start: an end of 3 against a start of 5 becomes 5. The run is then shown with
  // atStart false.
  if (E < S) SetSpin(s.rangeEndSpin, S, s.rangeEndSpin->maximum(), S);
  RangeAndShow(false);
}

void RunModes::RangeStartLeft() {
  // The spin box's own edit keeps a number within its range; an emptied or
  // too large start becomes the gauge range's start again.
  const RunModeControls& s = host_->Controls();
  bool number = false;
  const int n = s.rangeStartSpin->text().trimmed().toInt(&number);
  if (!number || n > s.rangeEndSpin->value())
    SetSpin(s.rangeStartSpin, 1, s.rangeEndSpin->value(), s.indexGauge->ValueRangeMin() + 1);
}

// As for the start, but the gauge range's maximum is used without adding 1: a gauge range of 4 to
// 9 stands for questions 5 to 9. Only the box is put right here; the run is not rebuilt.
void RunModes::RangeEndLeft() {
  const RunModeControls& s = host_->Controls();
  bool number = false;
  const int n = s.rangeEndSpin->text().trimmed().toInt(&number);
  if (!number || n < s.rangeStartSpin->value())
    SetSpin(s.rangeEndSpin, s.rangeStartSpin->value(), s.rangeEndSpin->maximum(),
            s.indexGauge->ValueRangeMax());
}

void RunModes::GaugePressed(Qt::MouseButton button, int x) {
  const RunModeControls& s = host_->Controls();
  TestRunState& run = host_->Run();
  const bool check = host_->CheckMode(), practice = host_->PracticeMode();
  if (button == Qt::RightButton && (check || practice)) {
    // The value under the mouse is kept for the popup's actions, which run later and have no mouse
    // position of their own. It counts from 0, so they add 1 to get the question number.
    GaugeTag = s.indexGauge->ValueAtX(x);
    s.indexGauge->ShowMarkAt(GaugeTag);
    return;
  }
  if (button != Qt::LeftButton || !check || !TestOpen()) return;
  run.TestPosition = -1;
  const int v = s.indexGauge->ValueAtX(x);
  GaugeTag = v;
  const int S = s.rangeStartSpin->value(), E = s.rangeEndSpin->value();
  if (v < S - 1 || v > E) return;
  const int before = run.RunIndex;
  // Turns the gauge value into an index in RunList. With a range of 5 to 9 and five questions
  // listed, v = 4 gives 0 and v = 6 gives 2, while v = 9 gives 5 and is held at 4. An empty list
  // gives 0.
  run.RunIndex = std::clamp(v - S + 1, 0, std::max(0, static_cast<int>(run.RunList.size()) - 1));
  ShowRunPosition();
  // A click on the question already shown keeps the text typed so far.
  if (run.RunIndex != before) ClearAnswerBoxForNext();
}

void RunModes::GaugeReleased(Qt::MouseButton button, int x, QPoint popupAt, bool show) {
  const RunModeControls& s = host_->Controls();
  const bool check = host_->CheckMode(), practice = host_->PracticeMode();
  if (button != Qt::RightButton || !(check || practice) || !TestOpen()) return;
  const std::string word = RangeModeWord(check, practice);
  const int v = s.indexGauge->ValueAtX(x) + 1;
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, "（%d）を%s範囲の最初にする", v, word.c_str());
  pmRangeMin->setText(QString::fromUtf8(buffer));
  std::snprintf(buffer, sizeof buffer, "（%d）を%s範囲の最後にする", v, word.c_str());
  pmRangeMax->setText(QString::fromUtf8(buffer));
  const int n = static_cast<int>(host_->Test().questionTable.size());
  // With the whole test already in range the item for all questions has nothing to do, so it is
  // hidden along with its separator.
  const bool whole = s.rangeStartSpin->value() == 1 && s.rangeEndSpin->value() == n;
  pmRangeAll->setVisible(!whole);
  pmSepa->setVisible(!whole);
  // With show false the captions and visibility are set without opening the menu. popup() returns
  // at once, so the mark is hidden while the menu is still open.
  if (show) rangeMenu->popup(popupAt);
  s.indexGauge->HideMark();
}

void RunModes::pmRangeMinClick() {
  const RunModeControls& s = host_->Controls();
  const int v = GaugeTag;
  // A new start beyond the end moves the end first, so the run never gets a start above its end.
  // From 3 to 7 with GaugeTag 9, the range becomes 3 to 10 and then 10 to 10.
  if (v + 1 > s.rangeEndSpin->value()) {
    SetRange(false, v + 1);
    RangeAndShow(false);
  }
  SetRange(true, v + 1);
  RangeAndShow(true);
}

void RunModes::pmRangeMaxClick() {
  const RunModeControls& s = host_->Controls();
  const int v = GaugeTag;
  // The reverse case: from 5 to 9 with GaugeTag 1, the start moves first, giving 2 to 9, and then
  // the end, giving 2 to 2.
  if (v + 1 < s.rangeStartSpin->value()) {
    SetRange(true, v + 1);
    RangeAndShow(true);
  }
  SetRange(false, v + 1);
  RangeAndShow(false);
}

void RunModes::pmRangeAllClick() {
  const int n = static_cast<int>(host_->Test().questionTable.size());
  // The end is widened before the start, so both steps are valid ranges: 4 to 6 of 20 questions
  // becomes 4 to 20, then 1 to 20. The start comes last so that the final showing is the one with
  // atStart true.
  SetRange(false, n);
  RangeAndShow(false);
  SetRange(true, 1);
  RangeAndShow(true);
}

}  // namespace pm
