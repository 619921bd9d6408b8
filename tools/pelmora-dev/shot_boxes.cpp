// shot TMessageBox OUT.png: the program's message boxes as ShowMessage shows
// them, with some of its longest one-line texts (a question with the three
// buttons, notices, a failure); the first box is the shot, the others are
// shown beside it for `layout`, which checks every window a shot shows.
#include <QMessageBox>

#include "Command.h"
#include "foundation/platform/BoxText.h"

namespace {

struct ShotBoxText {
  pm::MsgKind kind;
  pm::MsgButtons buttons;
  const char* text;
};

const ShotBoxText kShotBoxTexts[] = {
    {pm::MsgKind::Confirmation, pm::MsgButtons::YesNoCancel,
     "現在の環境設定フォーム内容を，環境設定ファイルとして保存します。いいですか。\r\n\r\n"
     "※環境設定ファイルを保存しても，ぺるもら本体の環境設定は変わりません。"},
    {pm::MsgKind::Warning, pm::MsgButtons::Ok,
     "選択したテストは，特定のプレイヤーしか開くことができません。"},
    {pm::MsgKind::Warning, pm::MsgButtons::Ok,
     "ここを未選択にするには，解答カッコの「消去」（☆側）も未選択でなければなりません。"},
    {pm::MsgKind::Confirmation, pm::MsgButtons::YesNo,
     "全国大会に送信された記録をすべて消去します。いいですか。\r\n\r\n"
     "※消去した記録は，元に戻すことができません。"},
    {pm::MsgKind::Warning, pm::MsgButtons::Ok,
     "問題も解答も表示時間が 0 なので，確練モードを自動進行にできません。"},
    {pm::MsgKind::Warning, pm::MsgButtons::Ok,
     "テストプロパティに誤りがあるので，メインモードで表示することができません。 [E02]"},
};

}  // namespace

PELMORA_DEV_WINDOW("TMessageBox", [](const std::string&) -> QWidget* {
  QWidget* first = nullptr;
  int n = 0;
  for (const ShotBoxText& t : kShotBoxTexts) {
    QMessageBox* box = pm::MakeMessageBox(t.kind, pm::MessageCaption(t.kind), t.text, t.buttons, nullptr);
    box->setObjectName(QStringLiteral("MessageBox%1").arg(++n));
    if (!first) {
      first = box;
    } else {
      box->show();
    }
  }
  return first;
});
