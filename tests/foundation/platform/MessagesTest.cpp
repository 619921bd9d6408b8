/*
 * Checks the captions, texts, beeps and answers of the program's message boxes in two ways. While
 * a MessageTestHook is in scope, the calls are recorded in it and questions are answered from its
 * script, so a test reads the records afterwards. Without a hook a real modal box opens and blocks
 * its caller, so those tests queue a zero timer first, whose lambda runs in the box's event loop,
 * inspects the box and closes it.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <stdexcept>

#include "foundation/platform/Messages.h"

using namespace pm;

TEST(Messages, CaptionsAndTextFollowTheConventions) {
  EXPECT_EQ(MessageCaption(MsgKind::Warning), "警告");
  EXPECT_EQ(MessageCaption(MsgKind::Error), "エラー");
  EXPECT_EQ(MessageCaption(MsgKind::Information), "情報");
  EXPECT_EQ(MessageCaption(MsgKind::Confirmation), "確認");
  EXPECT_EQ(MessageText("見出し", "詳細"), "見出し\r\n\r\n詳細");
  // With no detail the separator is dropped too, so a lone heading has no trailing line breaks.
  EXPECT_EQ(MessageText("見出し"), "見出し");
}

TEST(Messages, HookRecordsBoxesAndAnswersFromTheScript) {
  MessageTestHook hook;
  hook.answer(MsgResult::No);
  EXPECT_FALSE(AskYesNo("終了します。いいですか。"));
  EXPECT_TRUE(AskYesNo("もう一度。いいですか。"));  // script empty: default Yes
  ShowFailure("ファイルにアクセスできません。");
  ShowFatal("起動できません。");
  // Questions are recorded as well as notices: 0 and 1 are the two questions, 2 the failure, 3 the
  // fatal one.
  ASSERT_EQ(hook.records().size(), 4u);
  EXPECT_EQ(hook.records()[0].caption, "確認");
  EXPECT_EQ(hook.records()[0].beep, Beep::Warning);
  EXPECT_EQ(hook.records()[2].caption, "警告");
  EXPECT_EQ(hook.records()[2].beep, Beep::Error);
  EXPECT_EQ(hook.records()[3].caption, "エラー");
  EXPECT_TRUE(hook.saw("アクセスできません"));
}

TEST(Messages, NestedHooksRestoreTheOuterOne) {
  MessageTestHook outer;
  {
    MessageTestHook inner;
    ShowNotice("内側");
    EXPECT_EQ(inner.records().size(), 1u);
  }
  // The inner hook ended with its block, so this box reaches the outer one, which holds one record
  // because it never saw the first.
  ShowNotice("外側");
  ASSERT_EQ(outer.records().size(), 1u);
  EXPECT_EQ(outer.records()[0].text, "外側");
}

namespace {
class Thrower : public QObject {
 protected:
  // Other event types go to QObject, so just the event sent by the test throws.
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) throw std::runtime_error("壊れた");
    return QObject::event(e);
  }
};
}  // namespace

TEST(PelmoraApplication, AnExceptionInAnEventHandlerBecomesAWarningBox) {
  MessageTestHook hook;
  Thrower target;
  QEvent event(QEvent::User);
  // sendEvent goes through the application object's virtual notify, where an exception from a
  // handler can be caught.
  QCoreApplication::sendEvent(&target, &event);  // must not terminate
  ASSERT_EQ(hook.records().size(), 1u);
  EXPECT_EQ(hook.records()[0].caption, "警告");
  EXPECT_TRUE(hook.saw("壊れた"));
}

// The start splash closes itself as soon as a box takes the focus: a box
// must neither stand over it (it would vanish with it) nor be freed with it.
TEST(Messages, ABoxNeverStandsOverTheSplashAndOutlivesIt) {
  auto* splash = new QWidget(nullptr, Qt::SplashScreen);
  splash->show();
  QApplication::setActiveWindow(splash);
  // Starts non-null, so the final check fails if the lambda never gets to read the box's parent.
  QWidget* parentOfBox = splash;
  // Must be queued before ShowMessage, which returns after the box closes; the captured locals are
  // still alive then.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    parentOfBox = box->parentWidget();
    delete splash;  // as the splash's own closing does while the box waits
    box->accept();
  });
  ShowMessage(MsgKind::Warning, "データフォルダが見つかりません。", MsgButtons::Ok, Beep::None);
  EXPECT_EQ(parentOfBox, nullptr);
}

// The buttons speak the program's language; the answer is the button chosen.
TEST(Messages, ButtonsCarryJapaneseCaptions) {
  QStringList captions;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    // This order is the order of the expected captions below.
    for (auto b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
      captions << box->button(b)->text();
    box->button(QMessageBox::No)->click();
  });
  EXPECT_EQ(ShowMessage(MsgKind::Confirmation, "保存しますか。", MsgButtons::YesNoCancel, Beep::None),
            MsgResult::No);
  EXPECT_EQ(captions, (QStringList{QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)"),
                                   QStringLiteral("キャンセル")}));
  QString ok;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    ok = box->button(QMessageBox::Ok)->text();
    box->button(QMessageBox::Ok)->click();
  });
  ShowMessage(MsgKind::Information, "保存しました。", MsgButtons::Ok, Beep::None);
  EXPECT_EQ(ok, QStringLiteral("OK"));
}
