#pragma once
// Message boxes and beeps of the whole program.
//
// Every modal box goes through ShowMessage: a beep of the given kind, then a
// box whose caption names its type ("警告", "エラー", "情報", "確認"). The text
// is a headline, "\r\n\r\n" and the details (see MessageText).
//
// With a QApplication running the box is a QMessageBox; without one (the
// command-line tools) the text goes to standard error and the default answer
// is returned. Tests install MessageTestHook to script the answers and read
// the recorded texts without any window appearing.
#include <deque>
#include <functional>
#include <string>
#include <vector>

class QImage;

namespace pm {

enum class MsgKind { Warning, Error, Information, Confirmation };
// OkIgnore: "OK" and "無視" (the editor's checks on leaving). YesNoOk: "はい",
// "いいえ" and "OK" (a question with two ways to go ahead).
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, OkIgnore, YesNoOk };
enum class MsgResult { Ok, Cancel, Yes, No, Ignore };
// Beep kinds of the message conventions: a user error or notice is the
// information beep, a question the warning beep, a failure the error beep.
enum class Beep { None, Information, Warning, Error };

// The caption of a box of this kind: "警告", "エラー", "情報" or "確認".
std::string MessageCaption(MsgKind kind);

// headline + "\r\n\r\n" + details (just the headline when details is empty).
std::string MessageText(const std::string& headline, const std::string& details = {});

// Shows one modal box and returns the button pressed.
MsgResult ShowMessage(MsgKind kind, const std::string& text, MsgButtons buttons = MsgButtons::Ok,
                      Beep beep = Beep::None);

// A box with a caption of its own and, when `icon` is given and not empty,
// that picture in place of the kind's icon (the operation guide's marker
// texts). The test hook records the caption given here.
MsgResult ShowMessageWithIcon(MsgKind kind, const std::string& caption, const std::string& text,
                              const QImage* icon, MsgButtons buttons = MsgButtons::Ok,
                              Beep beep = Beep::None);

// The conventional boxes.
void ShowNotice(const std::string& text);     // information beep, warning box, OK
void ShowFailure(const std::string& text);    // error beep, warning box, OK
void ShowFatal(const std::string& text);      // error beep, error box, OK
void ShowCompleted(const std::string& text);  // information box, OK
bool AskYesNo(const std::string& text);       // warning beep, confirmation box
MsgResult AskYesNoCancel(const std::string& text);

void PlayBeep(Beep beep);

struct MessageRecord {
  MsgKind kind;
  std::string caption;
  std::string text;
  MsgButtons buttons;
  Beep beep;
};

// While an instance lives, boxes are not shown: each is recorded and answered
// from the scripted answers (first in, first out). Without a scripted answer
// the box gets its default: Yes for a question, Ok otherwise.
class MessageTestHook {
 public:
  MessageTestHook();
  ~MessageTestHook();
  MessageTestHook(const MessageTestHook&) = delete;
  MessageTestHook& operator=(const MessageTestHook&) = delete;

  void answer(MsgResult result) { answers_.push_back(result); }
  // With this set, boxes with only an OK button take OK without using up a
  // scripted answer, so the answers go to the questions.
  void answerQuestionsOnly(bool on) { questionsOnly_ = on; }
  // What a question gets when no scripted answer is left (Yes unless set);
  // boxes with only an OK button still get OK.
  void answerUnansweredWith(MsgResult result) {
    unanswered_ = result;
    hasUnanswered_ = true;
  }
  const std::vector<MessageRecord>& records() const { return records_; }
  void clear() { records_.clear(); }
  // Texts of all recorded boxes, in order.
  std::vector<std::string> texts() const;
  // True when some recorded box contains this text.
  bool saw(const std::string& fragment) const;

  static MessageTestHook* active();
  MsgResult take(const MessageRecord& record);

 private:
  std::deque<MsgResult> answers_;
  std::vector<MessageRecord> records_;
  MessageTestHook* previous_ = nullptr;
  bool questionsOnly_ = false;
  MsgResult unanswered_ = MsgResult::Yes;
  bool hasUnanswered_ = false;
};

}  // namespace pm
