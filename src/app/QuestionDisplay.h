#pragma once
// The question display of the main mode: question n of the current run in
// the question view `questionView` of the main screen, in check, practice,
// check-practice and test mode. It prepares the converted question line
// (answer frames, hints or shown answers, random numbers, choices and word
// groups, the question's picture and sound, the explanation part), fills the
// list of expected answers the judging reads, has the typesetter lay the
// text out and paint it, and sets the gauge, the index labels and the answer
// box.
#include <QColor>
#include <QRect>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "markup/typeset/QuestionTypesetter.h"
#include "markup/typeset/TypesetLimits.h"

namespace pm {

class MainScreen;
struct SettingsValues;

// The text shown in the view when a question cannot be displayed.
inline constexpr const char* kDisplayErrorText = kMarkupErrorText;

// True when the text, without the function marks that take no typing, the
// first picture and sound marks, the full-width operators and the forced
// half-width characters, still holds a double-byte character.
bool NeedsJapaneseInput(const std::string& text, const std::string& forcedHalfWidthChars);
// With "<CAL Error>" removed: no Japanese input needed and no letter a-z, A-Z.
bool IsFormulaText(const std::string& text, const std::string& forcedHalfWidthChars);
// The text `count` times (empty for count 0 or less).
std::string RepeatText(const std::string& text, int count);

class QuestionDisplay {
 public:
  explicit QuestionDisplay(MainScreen& screen);

  // Shows the question at `position` of the current run. `update` sets the
  // gauge and the index labels; `hide` puts the answers behind frames
  // (practice, check-practice, a running test); a `gaugePosition` other than
  // -1 goes on the gauge instead of the computed one. False when the
  // question could not be shown (the error text stands in the view).
  bool ShowQuestion(std::vector<std::string>& answerList, int position, bool update, bool hide,
                    int gaugePosition = -1);
  // "n / total" in questionNumberLabel and the round in roundLabel; -1 empties both.
  void ShowQuestionIndex(int number, int total);
  // Paints the error text on the view.
  void ShowDisplayErrorText();
  // The warning naming the question; 5 without a box while the editor is shown.
  int ReportDisplayError(int position);
  // Moves the view by `step` rows (negative: up); true when it moved.
  bool ScrollQuestion(int step);
  // Forgets the prepared texts (a new test, a new run).
  void ForgetPrepared();

  // The question background colour ("背景色").
  QColor BackgroundColor() const;

  // Draws of the display (random numbers, shuffles, the drawn bracket); the
  // program's simple generator unless replaced.
  std::function<int(int n)> random;

  // --- State kept between calls.
  int PreparedQuestionIndex = -1;
  std::string PreparedQuestionText;
  std::string PreparedExplanationText;
  int RandomBracket = -1;
  int ExplanationMarkKind = 0;
  bool TypingQuestion = false;
  bool ReorderQuestion = false;
  std::vector<std::string> WebLinkWords;
  bool FramesShown = false;
  int DisplayErrorCount = 0;
  int QuestionScrollTop = 0;
  int MediaCycleItem = 255;
  int ShownIndex = -1;  // the question index of the last call
  // The question text in display form as it was last laid out.
  std::string ShownText;
  // Pictures: question (0) and explanation (1).
  std::string PictureNames[2];
  QRect PictureRects[2];
  std::string MediaErrorText;
  // Sound of the question.
  std::string QuestionSoundFile;  // name as written
  std::string QuestionSoundPath;  // resolved; empty when none or missing
  int SoundAutoPlay = 0;
  int SoundRepeat = 0;
  int SoundUsePlayer = 0;
  bool SoundStarted = false;
  // Answer box.
  bool AnswerJapaneseInput = false;
  int AnswerBoxFontSize = 0;
  // The laid-out question (its bitmap may be taller than the view).
  QuestionTypesetter typesetter;

 private:
  struct Prepared;
  const SettingsValues& Settings() const;
  std::string MaterialFolder() const;
  void PrepareQuestion(int index);
  std::string BuildAnswers(std::string text, bool hide, bool checkOnly, std::vector<std::string>& answers);
  void ParsePictureTag(std::string& text, int index);
  void LoadQuestionPicture(int index, bool lock, int& pictureTop);
  void ParseSoundTag(std::string& text);
  void CopyToView();
  // The steps of ShowQuestion.
  void StartShowing();
  // The question index at `position` of the run, with the gauge and the
  // index labels set; none when the run has no such position. `waiting`:
  // the automatic progress of a check-practice run waits, nothing more is
  // shown.
  std::optional<int> PickQuestion(int position, bool update, int gaugePosition, bool& waiting);
  // Each question starts from the test's values.
  void StartFromTestValues(std::vector<std::string>& answerList);
  // The prepared line of the question with its answers (framed when
  // `hide`) and choice numbers; throws for a faulty question.
  std::string DisplayText(int index, bool hide, std::vector<std::string>& answerList);
  void SetUpTypesetter();
  QString TextFontName() const;
  // Lays the question out with its picture; returns the top below the
  // picture, where the explanation may start.
  int LayOutQuestion(std::string& text, std::vector<std::string>& answerList, bool hide, bool lock);
  // The explanation part below it (check mode).
  void LayOutExplanation(int pictureTop, bool lock);
  void SetUpAnswerBox(const std::vector<std::string>& answerList);
  void StartQuestionSound(bool hide);

  MainScreen& screen_;
  int frameInset_ = 3;
  int pictureWidthLimit_ = 400;
  int picturePlacement_ = 0;
};

}  // namespace pm
