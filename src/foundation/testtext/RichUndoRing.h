#pragma once
// The undo ring and the bookmarks of the test-text control, apart from the
// widget.
//
// The ring keeps whole-text snapshots taken before each change, grouped by
// the kind of change. Undone states are never lost: when a change follows
// an undo, the undone states are appended back (newest first) before the new
// state, so undoing walks back through them before older states. A saved copy
// tells whether the text changed since it was saved. Bookmarks (しおり) are
// numbered 0 (the return point) to BookmarkMax; every snapshot carries its own
// copy of the table, so undo and redo bring back the bookmarks of their time.
//
// The ring reaches the control only through UndoRingHost, so it runs (and is
// tested) without a window.
#include <QList>
#include <QString>
#include <cstdint>
#include <vector>

namespace pm {

// Kinds of change passed to PushUndo. Kinds 0, 1, 2, 4 and 5 repeated share
// one snapshot (a run of typing is one undo step).
enum class UndoChangeKind {
  BeforeUndo = 0,
  CaretKey = 1,
  Enter = 2,
  MousePress = 3,
  Delete = 4,
  Typing = 5,
  Paste = 6,
  HolderChange = 7,
  InputMethod = 9,
  ColoringSwitch = 10
};

// One bookmark; every field -1 when it is clear.
struct Bookmark {
  int position = -1;          // the selection start when it was set
  int line = -1;              // the caret line
  int firstVisibleLine = -1;  // the view
  int scrollPos = -1;         // vertical scroll position
  bool IsSet() const { return position >= 0; }
  bool operator==(const Bookmark&) const = default;
};

// A run of characters in a colour of the mark-up.
struct FormatRun {
  int start = 0;
  int length = 0;
  bool bold = false;
  std::uint32_t rgb = 0;  // 0xRRGGBB
  bool operator==(const FormatRun&) const = default;
};

// One snapshot of the control.
struct RichUndoMemory {
  // The text's character formatting: the bold or coloured runs, in order
  // (shared with the control until either changes).
  QList<FormatRun> formats;
  bool showStrColor = false;
  int firstVisibleLine = 0;
  int selStart = 0;
  int selLength = 0;
  QString text;
  std::vector<Bookmark> bookmarks;  // this snapshot's copy of the bookmarks
};

// What the ring needs of the control. Lines are display lines.
class UndoRingHost {
 public:
  virtual ~UndoRingHost() = default;
  // The present state (everything but the bookmarks).
  virtual RichUndoMemory CaptureSnapshot() const = 0;
  // Shows a snapshot's formatted text, colouring flag, selection and view
  // without raising change events.
  virtual void ShowSnapshot(const RichUndoMemory& memory) = 0;
  virtual QString CurrentText() const = 0;
  // A number that changes whenever the text changes (-1: not told; the
  // text is then compared each time).
  virtual long long TextRevision() const { return -1; }
  virtual bool IsReadOnly() const = 0;
  virtual bool ColoringOn() const = 0;
  // Recolours the caret line so that a snapshot holds current colours.
  virtual void RecolorCaretLine() = 0;
  virtual int SelectionStart() const = 0;
  virtual int SelectionLength() const = 0;
  virtual int CaretLine() const = 0;
  virtual int FirstVisibleLine() const = 0;
  virtual int VScrollPos() const = 0;
  virtual void SetSelectionStart(int pos) = 0;
  virtual void SetVScrollPos(int pos) = 0;
  virtual int LineOfPosition(int pos) const = 0;
  virtual int LineStart(int line) const = 0;
  // The display lines, where a line the control has not laid out yet counts
  // as one (a long text is laid out while the window idles).
  virtual int LaidOutLineCount() const = 0;
  // A bookmark moved with the text: the gutter shows the bookmarks.
  virtual void BookmarksMoved() = 0;
};

class RichUndoRing {
 public:
  explicit RichUndoRing(UndoRingHost& host);

  // Slot count (one more than the value last written with SetUndoMax).
  int UndoMax() const { return static_cast<int>(slots_.size()); }
  // v + 1 slots; v <= 0 is ignored. Clears the bookmarks.
  void SetUndoMax(int v);

  void PushUndo(UndoChangeKind kind);
  void UndoStep();
  void RedoStep();
  bool CanUndo() const;
  bool CanRedo() const { return current_ != newest_; }
  QString UndoIndexText() const;
  void ResetUndo();
  // A history that starts with the text now shown, taken once: the first
  // snapshot, the saved copy and the text the bookmarks measure against
  // share it (ResetUndo, SavedCheck(0), NotePreviousText and a PushUndo of
  // a mouse press, with one copy of the text instead of one each).
  void StartHistory();
  // Mode 0 keeps the present state as the saved copy and gives false; mode 1
  // gives true when the text differs from the saved text (exactly: a change
  // of letter case is a change); other modes give false.
  bool SavedCheck(int mode);
  void RestoreSnapshot(long long index);

  // Bookmarks.
  int BookmarkMax() const { return static_cast<int>(bookmarks_.size()) - 1; }
  void SetBookmarkMax(int v);
  const std::vector<Bookmark>& Bookmarks() const { return bookmarks_; }
  void SetBookmark(int n);
  void GoToBookmark(int n);
  void ClearBookmark(int n);
  void ClearAllBookmarks();
  // Moves the bookmarks with the change the text has just had. dragLine is
  // the caret line at the press that started a drag of the selection, -1
  // when the change was no drag.
  void UpdateBookmarksAfterChange(int dragLine);
  // The text against which the next UpdateBookmarksAfterChange measures.
  void NotePreviousText();
  bool AnyBookmarkSet() const;

  // The ring's state, for the control's users and tests.
  long long UndoCurrent() const { return current_; }
  long long UndoOldest() const { return oldest_; }
  long long UndoNewest() const { return newest_; }
  UndoChangeKind LastChangeKind() const { return lastKind_; }
  const RichUndoMemory& Snapshot(long long index) const { return slots_[Slot(index)]; }

 private:
  std::size_t Slot(long long index) const {
    return static_cast<std::size_t>(index % static_cast<long long>(slots_.size()));
  }
  void Store(RichUndoMemory& slot);

  UndoRingHost& host_;
  std::vector<RichUndoMemory> slots_;
  long long current_ = 0;
  long long oldest_ = 0;
  long long newest_ = 0;
  UndoChangeKind lastKind_ = UndoChangeKind::CaretKey;
  QString savedText_;  // the text as last saved
  // The answer of the last SavedCheck(1) and the text revision it was for.
  long long savedCheckRevision_ = -1;
  bool savedCheckResult_ = false;
  std::vector<Bookmark> bookmarks_;
  QString previousText_;
  int previousLineCount_ = 1;
};

}  // namespace pm
