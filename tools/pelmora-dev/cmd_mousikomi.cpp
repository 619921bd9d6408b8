// mousikomi --home URL [--mail M] [--code C] [--version V] [--zencode Z]
//           [--shown TEXT] [--state N] [--off]
// The participation-code request of the settings window's page " その他 " on
// offscreen controls. Standard input holds steps, one a line:
//   mousikomi      presses the button and waits until the request has ended
//   cancel         the window's Cancel: refused while the Tag is 1
//   show           the window shown again (button enabled, Tag cleared)
//   answer yes|no  the answer to the next question box
// Every box prints as `box=` (CR LF as \x0D\x0A) when it appears; after each
// press `enabled=` and `tag=`, after each cancel `cancel=ok|refused`.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <iostream>

#include "Command.h"
#include "foundation/platform/Messages.h"
#include "settings/contestcode/ContestEntryRequest.h"

namespace {

int RunMousikomi(pmdev::Args& args) {
  if (!args.has("home")) throw pmdev::UsageError("--home URL is required");
  QWidget window;
  window.setWindowTitle(QStringLiteral("環境設定"));
  auto* contestTakingPartBox = new QCheckBox(QStringLiteral("全国大会に参加する"), &window);
  auto* contestItemNumberLabel = new QLabel(QStringLiteral("11."), &window);
  auto* mailCaption = new QLabel(QStringLiteral("12.メールアドレス"), &window);
  auto* mailEdit = new QLineEdit(QString::fromStdString(args.get("mail")), &window);
  auto* contestCodeEdit = new QLineEdit(QString::fromStdString(args.get("shown")), &window);
  auto* contestEntryButton = new QPushButton(QStringLiteral("全国大会の参加コードを取得"), &window);
  contestTakingPartBox->setChecked(!args.has("off"));

  pm::MousikomiValues values;
  values.service.homePage = args.get("home");
  values.version = pmdev::IntArgument(args.get("version", "200"), "--version");
  values.installCode = args.get("code");
  values.zenCode = args.get("zencode");
  values.contestState = pmdev::IntArgument(args.get("state", "2"), "--state");

  pm::MessageTestHook hook;
  std::size_t printed = 0;
  auto printBoxes = [&] {
    for (; printed < hook.records().size(); ++printed)
      pmdev::WriteOutputLine(args, "box=" + pmdev::EscapeControls(hook.records()[printed].text));
  };
  pm::ContestEntryRequest request({&window, contestEntryButton, contestTakingPartBox, contestItemNumberLabel,
                                   mailCaption, mailEdit, contestCodeEdit});
  for (const std::string& step : pmdev::ReadInputLines(args)) {
    if (step == "mousikomi") {
      request.btMousikomiClick(values);
      request.Wait();
      printBoxes();
      pmdev::WriteOutputLine(args, std::string("enabled=") + (contestEntryButton->isEnabled() ? "1" : "0"));
      pmdev::WriteOutputLine(args, "tag=" + std::to_string(request.Tag()));
    } else if (step == "cancel") {
      const std::string refusal = request.CancelRefusal();
      if (!refusal.empty()) pm::ShowNotice(refusal);
      printBoxes();
      pmdev::WriteOutputLine(args, refusal.empty() ? "cancel=ok" : "cancel=refused");
    } else if (step == "show") {
      request.ResetForShowing();
    } else if (step == "answer yes" || step == "answer no") {
      hook.answer(step == "answer yes" ? pm::MsgResult::Yes : pm::MsgResult::No);
    } else if (!step.empty()) {
      throw pmdev::UnknownWord("step", step, {"mousikomi", "cancel", "show", "answer yes", "answer no"});
    }
  }
  return 0;
}

}  // namespace

PELMORA_DEV_COMMAND("mousikomi",
                    "mousikomi --home URL [--mail M] [--code C] [--version V] [--zencode Z] [--shown TEXT] "
                    "[--state N] [--off]  (stdin: mousikomi, cancel, show, answer yes|no)",
                    "the participation-code request of the settings window against a web service",
                    pmdev::AppKind::Gui, {"off"}, RunMousikomi);
