#include "app/TestChoice.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include "app/MainScreen.h"
#include "app/MainState.h"
#include "app/MainWindowHost.h"
#include "app/QuestionDisplay.h"
#include "app/RunCourse.h"
#include "foundation/controls/ValueGauge.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/sound/EffectSound.h"
#include "markup/LoadedTest.h"
#include "markup/TestLoader.h"
#include "neighbours/Neighbours.h"
#include "testrun/RunState.h"

namespace pm {

TestLoadSettings LoadSettingsOf(const MainState& state) {
  TestLoadSettings load;
  const SettingsValues& s = state.Settings;
  load.materialFolder = state.Paths.MaterialsFolder;
  load.countA = s.QuestionCountA;
  load.countB = s.QuestionCountB;
  load.countC = s.QuestionCountC;
  return load;
}

void TestChooser::PrepareFirstChoice() {
  // The first test chosen after the start opens the sound channel (the
  // sound devices are listed once), draws the answer box's start picture
  // and the test-mode start in fonts and sizes nothing before used: font
  // files opened, glyphs drawn, the selection window polished and laid out.
  // Done here, in idle time after the first paint, every choice takes as
  // long as a later one.
  EffectSoundPlaying();
  (void)DrawEnterKeyPicture(60);
  const SettingsValues& s = form_.State().Settings;
  const auto named = [](const std::string& name, const char* fallback) {
    return QString::fromStdString(name.empty() ? std::string(fallback) : name);
  };
  QImage scratch(64, 64, QImage::Format_RGB32);
  QPainter p(&scratch);
  const auto draw = [&p](const QString& family, int points, const QString& text) {
    QFont font(family);
    font.setPointSize(points);
    p.setFont(font);
    p.drawText(0, 48, text);
  };
  // The key guide of the test-mode start, its notes, the clock strip.
  draw(
      named(s.MainFontName, "ＭＳ Ｐゴシック"), 18,
      QStringLiteral(
          "■テストモード<Enter>ｷｰ<Ctrl><F9>●テスト開始，入力の確定画像や音声を開く/閉じる解答を確認（もう一度でスタート）"));
  draw(
      named(s.MainFontName, "ＭＳ Ｐゴシック"), 16,
      QStringLiteral(
          "※まちがった直後(回答らんが赤いとき)は，で回答を消去できます。入力する２つ以上あるスペース区切って下さい。<Alt>を押すと強制的に再"));
  draw(named(s.TimeFontName, "ＭＳ Ｐゴシック"), 72, QStringLiteral("00:.0123456789"));
  // The answer box in its start size: the sizes its font is tried at until
  // one fits the box (as SetAnswerBoxFont tries them).
  if (MainScreen* screen = form_.Screen()) {
    QPlainTextEdit& box = *screen->memoAns;
    QFont font = box.font();
    font.setPixelSize(80);
    const int room = box.contentsRect().height() - 2 * static_cast<int>(box.document()->documentMargin());
    while (font.pixelSize() > 8 && QFontMetrics(font).lineSpacing() + 1 > room)
      font.setPixelSize(font.pixelSize() - 1);
    p.setFont(font);
    p.drawText(0, 48, QStringLiteral("0"));
  }
  p.end();
  if (prepareSelection) prepareSelection();
}

void TestChooser::TestChoiceClicked() {
  MainScreen& screen = *form_.Screen();
  RunCourse& course = form_.Course();
  // Nothing is chosen while the data folder is gone or a finished run
  // waits for its key.
  form_.StopQuestionSound();
  if (!CheckDataPathAlive() || course.FinishKeyPending) return;
  // The mode buttons drop the running mode before another test comes.
  if (modeButtonClick) modeButtonClick(0);
  // An edited test may be saved first.
  const bool named = editorHasFileName();
  const std::string question = std::string("編集中のテストが変更されています。") +
                               (named ? "テストを上書き保存しますか。" : "テストを保存しますか。");
  if (confirmSaveIfModified(question, named) == 2) return;
  // The guide: tasks 3 and 18 go to the selection window's step, tasks 4-7
  // hide their markers while it shows and come back at their next step.
  form_.Services().guide->WelcomeGuideStep(0x40008, 2);
  form_.Services().guide->WelcomeGuideStep(0xF0, 0);
  const std::optional<std::string> chosen = showTestSelection();
  form_.Services().guide->WelcomeGuideStep(0x40008, 1);
  form_.Services().guide->WelcomeGuideStep(0xF0, 2);
  // Cancel: a waiting answer box gets its focus back.
  if (!chosen) {
    if (course.AnswerBoxState.Mode == 1 || course.AnswerBoxState.Mode == 2 ||
        screen.bbSW->property("tag").toInt() == 1)
      screen.memoAns->setFocus();
    course.memoAnsEnter();
    return;
  }
  // A test limited to another player is not opened.
  if (!TestOwnerMatches(*chosen, form_.State().TeacherEditMode, form_.State().CurrentUser.PlayerCode)) {
    if (QApplication::focusWidget() != screen.memoAns) course.memoAnsExit(nullptr);
    ShowNotice("選択したテストは，特定のプレイヤーしか開くことができません。");
    return;
  }
  // The chosen test takes the place of the open one; the question items of
  // the run end with it.
  LoadedTest& test = form_.Test();
  test.previousTestPath = test.testPath;
  test.testPath = *chosen;
  form_.Services().runRewards->ClearQuestionItems(true, form_.Run());
  if (QApplication::focusWidget() != screen.memoAns) course.memoAnsExit(nullptr);
  OpenTest("", true);
  // Without a test or a player the question view prompts for what is
  // missing.
  const bool player = screen.btPlayer->text() != QStringLiteral("プレイヤー選択");
  if (!test.testPath.empty() && player) return;
  if (!form_.Mode().checkMode && !form_.Mode().practiceMode) {
    course.DrawSelectPrompt();
    form_.Services().runRewards->UpdateTitleAnimation();
  }
}

bool TestChooser::OpenTest(const std::string& text, bool reapplyMode) {
  MainScreen& screen = *form_.Screen();
  RunCourse& course = form_.Course();
  LoadedTest& test = form_.Test();
  TestRunState& run = form_.Run();
  LoadTestSource source;
  source.text = text;
  if (!LoadTest(test, LoadSettingsOf(form_.State()), source)) return false;
  // The main window's open test: what the player switch, the operation
  // state and the edit button look at.
  form_.State().OpenTestPath = test.testPath;
  // A question prepared from the test before is not shown again.
  screen.Display().ForgetPrepared();
  // The whole test is the range when a file was loaded, and when the
  // editor hands over a test other than the one the ranges were set for
  // (a test written and saved in the editor starts with its whole range).
  const int n = static_cast<int>(test.questionTable.size());
  const bool setRanges =
      text.empty() || editorTextModified() || test.testPath != rangeTestPath_ || n != rangeTestCount_;
  rangeTestPath_ = test.testPath;
  rangeTestCount_ = n;
  if (setRanges) {
    for (QSpinBox* box : {screen.checkRangeStartSpin, screen.checkRangeEndSpin}) {
      box->blockSignals(true);
      box->setRange(1, std::max(n, 1));
      box->blockSignals(false);
    }
    screen.checkRangeStartSpin->setValue(1);
    screen.checkRangeEndSpin->setValue(std::max(n, 1));
    run.RunIndex = 0;
    run.ShownQuestion = 0;
  }
  // No question of a test-mode run asked yet.
  run.TestPosition = -1;
  // The controls the load filled.
  screen.edTitle->setText(QString::fromStdString(test.title));
  screen.questionCountEdit->setText(QString::number(n));
  screen.askCountCombo->blockSignals(true);
  screen.askCountCombo->clear();
  for (int count : test.offeredCounts) screen.askCountCombo->addItem(QString::number(count));
  screen.askCountCombo->setCurrentIndex(test.questionCountIndex);
  screen.askCountCombo->blockSignals(false);
  screen.askInOrderCheck->setEnabled(test.orderBoxEnabled);
  screen.askInOrderCheck->setChecked(test.orderBoxChecked);
  course.LoadRecordRanking();
  // The answer box is empty and waits for nothing.
  screen.memoAns->clear();
  screen.memoAns->document()->setModified(false);
  course.AnswerBoxState.Mode = 0;
  course.AnswerBoxState.Text.clear();
  form_.Mode().answerMode = 0;
  if (reapplyMode) ApplyCurrentMode();
  // A file (or a modified text of the editor, or another test) sets the
  // print range.
  if (setRanges && setPrintRange) setPrintRange(n);
  return true;
}

void TestChooser::ApplyCurrentMode() {
  MainScreen& screen = *form_.Screen();
  RunCourse& course = form_.Course();
  LoadedTest& test = form_.Test();
  TestRunState& run = form_.Run();
  ScreenModeState& mode = form_.Mode();
  if (modeButtonClick) {
    // The handler flips the check mode back and applies the current mode.
    mode.checkMode = !mode.checkMode;
    form_.State().CheckMode = mode.checkMode;
    modeButtonClick(1);
    return;
  }
  if (!mode.checkMode && !mode.practiceMode) {
    course.ShowTestModeStart(false);
    return;
  }
  // TODO(pelmora): the whole mode handling (ApplyRunMode, the refusals, the
  // mode buttons) replaces this plain run over the range.
  RunListRules rules;
  rules.checkMode = mode.checkMode;
  rules.practiceMode = mode.practiceMode;
  rules.contentOrder = screen.askInOrderCheck->isChecked();
  rules.lastCountItem = screen.askCountCombo->currentIndex() == screen.askCountCombo->count() - 1;
  rules.askCount = test.askCount;
  run.SetRangeAndShow(screen.checkRangeStartSpin->value(), screen.checkRangeEndSpin->value(), true, false,
                      test.noAnswerFlags, rules,
                      course.Host().random ? course.Host().random : RandomBelow([](int) { return 0; }));
  course.AnswerBoxState.Mode = 1;
  mode.answerMode = 1;
  screen.Display().ShowQuestion(course.AnswerList, run.RunIndex, true, mode.practiceMode);
  course.DrawTestClock();
}

void TestChooser::CloseTest(const std::string& message, bool resetMode) {
  MainScreen& screen = *form_.Screen();
  RunCourse& course = form_.Course();
  LoadedTest& test = form_.Test();
  if (!message.empty()) ShowNotice(message);
  // The test's name, counts, records and answer state go with it.
  test.testPath.clear();
  form_.State().OpenTestPath.clear();
  screen.edTitle->clear();
  screen.questionCountEdit->clear();
  course.AnswerBoxState.Mode = 0;
  course.AnswerBoxState.Text.clear();
  form_.Mode().answerMode = 0;
  course.RecordCache.Forget();
  screen.recordCombo->clear();
  screen.askCountCombo->blockSignals(true);
  screen.askCountCombo->clear();
  screen.askCountCombo->blockSignals(false);
  // The view prompts for a test.
  screen.Display().ShowQuestionIndex(-1, -1);
  screen.testChoiceButton->setFocus();
  screen.progressGauge->SetValuePos(0);
  form_.Services().runRewards->UpdateTitleAnimation();
  course.DrawSelectPrompt();
  // Back to test mode with no test: the prompt stays.
  if (resetMode) {
    form_.Mode().practiceMode = false;
    form_.State().PracticeMode = false;
    if (modeButtonClick) {
      form_.Mode().checkMode = true;
      form_.State().CheckMode = true;
      modeButtonClick(3);
    } else {
      form_.Mode().checkMode = false;
      form_.State().CheckMode = false;
    }
    course.memoAnsEnter();
    screen.memoAns->clear();
    QPalette palette = screen.memoAns->palette();
    const QColor colour = form_.State().Settings.AnswerBoxColour;
    palette.setColor(QPalette::Base, colour.isValid() ? colour : QColor(Qt::white));
    screen.memoAns->setPalette(palette);
  }
}

}  // namespace pm
