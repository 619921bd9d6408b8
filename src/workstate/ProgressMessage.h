#pragma once
// The progress message of long work on the user-interface thread: the small
// wait window FileWaitWindow laid over the busy window or control (a child of it,
// so it moves with it and is clipped by it). At most one exists; the next
// Show replaces it. Callers bracket the work:
//
//   progress.Show(editor, "テストを読み込んでいます");
//   ... progress.Update("12/40") ...
//   progress.Close();   // also when the work failed
#include <QPointer>
#include <string>

#include "foundation/datastore/FileWaitWindow.h"

class QWidget;

namespace pm {

class ProgressMessage {
 public:
  ProgressMessage() = default;
  ~ProgressMessage();
  ProgressMessage(const ProgressMessage&) = delete;
  ProgressMessage& operator=(const ProgressMessage&) = delete;

  // ShowProgressMessage: closes an open message, then shows `text` + "．．．"
  // and a bar of 20 asterisks inside `parent`, keeping `tag` in the window.
  void Show(QWidget* parent, const std::string& text, int tag = 0);
  // UpdateProgressMessage: the counter line shows `text` and pending events
  // run once; nothing without an open message.
  void Update(const std::string& text);
  // CloseProgressMessage: nothing without an open message.
  void Close();

  // The open message, or none.
  FileWaitWindow* Window() const { return mes_.data(); }
  int Tag() const { return tag_; }

 private:
  QPointer<FileWaitWindow> mes_;
  int tag_ = 0;
};

// Closes the progress message when the scope ends, whatever happened.
class ProgressMessageScope {
 public:
  ProgressMessageScope(ProgressMessage& progress, QWidget* parent, const std::string& text, int tag = 0)
      : progress_(progress) {
    progress_.Show(parent, text, tag);
  }
  ~ProgressMessageScope() { progress_.Close(); }
  ProgressMessageScope(const ProgressMessageScope&) = delete;
  ProgressMessageScope& operator=(const ProgressMessageScope&) = delete;

 private:
  ProgressMessage& progress_;
};

}  // namespace pm
