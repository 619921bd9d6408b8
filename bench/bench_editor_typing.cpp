// One key typed into the editor's test page: the key's whole work in the
// editor window (the change, its colouring, the undo ring, the change mark,
// the gutter's question map, the status line and the repaint) in a test of
// 100 questions and in one of 200,000 (6.5 MB), beside the same key in a
// plain text control holding the same text. A key costs what the lines it
// touches cost, not what the whole text does.
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextEdit>
#include <memory>

#include "BenchPairs.h"
#include "editor/EditorWindow.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/testtext/TestTextEdit.h"
#include "markup/TestCode.h"
#include "markup/TestFile.h"

namespace {

std::string QuestionsBody(int questions) {
  std::string body;
  body.reserve(static_cast<std::size_t>(questions) * 40);
  for (int i = 0; i < questions; ++i) {
    char number[8];
    std::snprintf(number, sizeof number, "%05d", i % 100000);
    body += std::string("首都は[東京|とうきょう]。") + number + "\r\n";
  }
  return body;
}

// A key as the keyboard gives it: press and release, then the repaint.
void TypeKey(QWidget* target, Qt::Key key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &release);
  QApplication::processEvents();
}

// Every line laid out, as the window does while it idles after an opening:
// the keys are measured on a text the window has finished with.
void LayOutAll(QTextEdit* edit) {
  (void)edit->document()->documentLayout()->documentSize();
  QApplication::processEvents();
}

// The editor with a test of `questions` questions opened as a teacher
// opens it, the caret in the middle question.
struct OpenedEditor {
  QTemporaryDir dir;
  std::unique_ptr<pm::EditorWindow> editor;
  explicit OpenedEditor(int questions) {
    pm::DataStore().MarkerCheckOff = true;
    const std::string root = dir.path().toStdString();
    pm::EditorHost host;
    host.paths.ProgramFolder = root;
    host.paths.TestsFolder = root + "/テスト";
    host.paths.WorkInProgressFolder = root + "/作りかけテスト";
    host.paths.ScratchFolder = root + "/ちょい置き";
    host.paths.MaterialsFolder = root + "/テスト素材";
    for (const char* f : {"/テスト", "/作りかけテスト", "/ちょい置き"})
      QDir().mkpath(QString::fromStdString(root + f));
    host.teacherEditMode = [] { return true; };
    const std::string path = root + "/テスト/large.txt";
    pm::WriteTestFile(
        path,
        "200" + pm::MakeTestCode(3, true) + ",0,0,0,0,0,0,0,0,0,0:1,1,0000\r\n" + QuestionsBody(questions),
        std::string(20, '0'));
    editor = std::make_unique<pm::EditorWindow>(host);
    editor->show();
    QApplication::setActiveWindow(editor.get());
    editor->RunCommand(QStringLiteral("mmNumbering"));
    editor->OpenTestIntoEditor(path);
    pm::TestTextEdit* edit = editor->TestRichEdit();
    edit->setFocus();
    const int middle = edit->Text().indexOf(QStringLiteral("。"), edit->TextLength() / 2);
    edit->SetSel(middle);
    LayOutAll(edit);
  }
};

// A run of typing: each iteration one letter (a fixed count, so that the
// line typed into is as long in every case).
void BM_EditorTypeKey(benchmark::State& state) {
  OpenedEditor opened(static_cast<int>(state.range(0)));
  pm::TestTextEdit* edit = opened.editor->TestRichEdit();
  for (auto _ : state) TypeKey(edit, Qt::Key_A, QStringLiteral("a"));
}

// A letter and its deletion: every key starts an undo step, whose snapshot
// the next change copies the text from.
void BM_EditorTypeAndDelete(benchmark::State& state) {
  OpenedEditor opened(static_cast<int>(state.range(0)));
  pm::TestTextEdit* edit = opened.editor->TestRichEdit();
  for (auto _ : state) {
    TypeKey(edit, Qt::Key_A, QStringLiteral("a"));
    TypeKey(edit, Qt::Key_Backspace, QString());
  }
}

struct PlainEdit {
  QTextEdit edit;
  explicit PlainEdit(int questions) {
    edit.resize(800, 600);
    edit.setLineWrapMode(QTextEdit::NoWrap);
    edit.show();
    QApplication::setActiveWindow(&edit);
    edit.setFocus();
    QString text = QString::fromStdString(QuestionsBody(questions));
    edit.setPlainText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QTextCursor c = edit.textCursor();
    c.setPosition(static_cast<int>(text.indexOf(QStringLiteral("。"), text.size() / 2)));
    edit.setTextCursor(c);
    LayOutAll(&edit);
  }
};

void BM_PlainTypeKey(benchmark::State& state) {
  PlainEdit plain(static_cast<int>(state.range(0)));
  for (auto _ : state) TypeKey(&plain.edit, Qt::Key_A, QStringLiteral("a"));
}

void BM_PlainTypeAndDelete(benchmark::State& state) {
  PlainEdit plain(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TypeKey(&plain.edit, Qt::Key_A, QStringLiteral("a"));
    TypeKey(&plain.edit, Qt::Key_Backspace, QString());
  }
}

#define PELMORA_TYPING(bm) BENCHMARK(bm)->Arg(100)->Arg(200000)->Iterations(40)->Unit(benchmark::kMillisecond)
PELMORA_TYPING(BM_EditorTypeKey);
PELMORA_TYPING(BM_PlainTypeKey);
PELMORA_TYPING(BM_EditorTypeAndDelete);
PELMORA_TYPING(BM_PlainTypeAndDelete);

// The editor's key beside the plain control's key on the same text (the
// text layout's own work for the lines below a change grows with the
// text, in both), and the large test's key beside the small test's.
PELMORA_BENCH_PAIR("BM_EditorTypeKey/200000/iterations:40", "BM_PlainTypeKey/200000/iterations:40", 1.5);
PELMORA_BENCH_PAIR("BM_EditorTypeAndDelete/200000/iterations:40",
                   "BM_PlainTypeAndDelete/200000/iterations:40", 1.5);
PELMORA_BENCH_PAIR("BM_EditorTypeKey/200000/iterations:40", "BM_EditorTypeKey/100/iterations:40");

}  // namespace
