/*
 * Keeps a history of whole-text snapshots in a circular set of slots, and a table of bookmarks
 * that follows the text as it is edited. PushUndo is to be called before a change and decides
 * whether the present state needs a slot; UndoStep and RedoStep move current_ between oldest_ and
 * newest_ and show that snapshot through the host. The three indices are running numbers that do
 * not wrap, and only Slot reduces them to a place in the ring. Edits to the bookmarks are measured
 * against previousText_, so it must be renewed after every change.
 */
#include "foundation/testtext/RichUndoRing.h"

#include <algorithm>

namespace pm {
namespace {

constexpr int kInitialSlots = 21;
constexpr int kInitialBookmarkMax = 3;

bool SharesSnapshot(UndoChangeKind kind) {
  switch (kind) {
    case UndoChangeKind::BeforeUndo:
    case UndoChangeKind::CaretKey:
    case UndoChangeKind::Enter:
    case UndoChangeKind::Delete:
    case UndoChangeKind::Typing:
      return true;
    default:
      return false;
  }
}

}  // namespace

RichUndoRing::RichUndoRing(UndoRingHost& host) : host_(host), slots_(kInitialSlots) {
  SetBookmarkMax(kInitialBookmarkMax);
}

void RichUndoRing::SetUndoMax(int v) {
  if (v <= 0) return;
  // One slot more than v, since the state shown takes a slot besides the v steps back from it.
  slots_.resize(static_cast<std::size_t>(v) + 1);
  SetBookmarkMax(BookmarkMax());
}

void RichUndoRing::Store(RichUndoMemory& slot) {
  // The captured state carries no bookmarks, so the slot's own table is set aside and put back
  // after the assignment.
  std::vector<Bookmark> bookmarks = std::move(slot.bookmarks);
  slot = host_.CaptureSnapshot();
  slot.bookmarks = std::move(bookmarks);
}

void RichUndoRing::PushUndo(UndoChangeKind kind) {
  // A refused call leaves lastKind_ alone, so a run of one sharing kind ends only when another
  // kind is pushed.
  if (host_.IsReadOnly() || (SharesSnapshot(kind) && kind == lastKind_)) return;
  if (lastKind_ == UndoChangeKind::BeforeUndo) {
    // The present state is the snapshot shown by the undo or redo.
    lastKind_ = kind;
    return;
  }
  // A holder change skips the comparison and gets a slot of its own even when the text is equal.
  if (kind != UndoChangeKind::HolderChange) {
    RichUndoMemory& slot = slots_[Slot(current_)];
    if (slot.text == host_.CurrentText()) {
      // Nothing changed since: keep the selection and view of now instead.
      Store(slot);
      lastKind_ = kind;
      return;
    }
  }
  if (host_.ColoringOn() && kind != UndoChangeKind::MousePress) host_.RecolorCaretLine();
  if (newest_ > current_) {
    // Undone states go back into the history, newest first. Every source is
    // read before any slot is written: the copies may wrap round onto slots
    // that are still to be copied.
    std::vector<RichUndoMemory> undone;
    // With current_ 2 and newest_ 4, states 3 and 2 are copied to 5 and 6 and the new state goes
    // to 7. State 4 needs no copy: undoing from 7 meets 2, 3, 4 and then the older ones.
    undone.reserve(static_cast<std::size_t>(newest_ - current_));
    for (long long i = newest_ - 1; i >= current_; --i) undone.push_back(slots_[Slot(i)]);
    for (RichUndoMemory& m : undone) slots_[Slot(++newest_)] = std::move(m);
  }
  ++newest_;
  RichUndoMemory& slot = slots_[Slot(newest_)];
  Store(slot);
  // Store kept the table of the slot's former occupant; the new snapshot needs the live one.
  slot.bookmarks = bookmarks_;
  current_ = newest_;
  // The range from oldest_ to newest_ fills the slots exactly: with 21 slots and newest_ 25,
  // oldest_ is 5, because 4 now shares its slot with 25.
  oldest_ = std::max<long long>(0, newest_ - (UndoMax() - 1));
  lastKind_ = kind;
}

bool RichUndoRing::CanUndo() const {
  // Text changed since the last snapshot can be undone even at the oldest index; UndoStep first
  // pushes it, which makes room to step back.
  return current_ != oldest_ || host_.CurrentText() != slots_[Slot(current_)].text;
}

void RichUndoRing::UndoStep() {
  if (!CanUndo()) return;
  // Stores the state being left so that redo can return to it. In a run of undos it is already in
  // the ring.
  if (lastKind_ != UndoChangeKind::BeforeUndo) PushUndo(UndoChangeKind::BeforeUndo);
  current_ = std::max(oldest_, current_ - 1);
  RestoreSnapshot(current_);
}

void RichUndoRing::RedoStep() {
  if (!CanRedo()) return;
  current_ = std::min(newest_, current_ + 1);
  RestoreSnapshot(current_);
  // Marks the state shown as already stored, so the next push adds no duplicate.
  lastKind_ = UndoChangeKind::BeforeUndo;
}

QString RichUndoRing::UndoIndexText() const { return QString::number(Slot(current_)); }

void RichUndoRing::ResetUndo() {
  // The other slots keep their contents but are out of reach, as both undo and redo stop at index
  // 0.
  current_ = oldest_ = newest_ = 0;
  Store(slots_[0]);
  slots_[0].bookmarks = bookmarks_;
  lastKind_ = UndoChangeKind::CaretKey;
}

void RichUndoRing::StartHistory() {
  ResetUndo();
  savedText_ = slots_[0].text;
  savedCheckRevision_ = -1;
  previousText_ = slots_[0].text;
  previousLineCount_ = host_.LaidOutLineCount();
  // A read-only control refuses pushes, so there the kind stays as ResetUndo left it.
  lastKind_ = host_.IsReadOnly() ? UndoChangeKind::CaretKey : UndoChangeKind::MousePress;
}

bool RichUndoRing::SavedCheck(int mode) {
  if (mode == 0) {
    savedText_ = host_.CurrentText();
    savedCheckRevision_ = -1;
    return false;
  }
  if (mode != 1) return false;
  // Asked several times after each change (the tabs, the status line): the
  // text is compared once for each state of it.
  const long long revision = host_.TextRevision();
  // A negative revision never counts as a match, so storing -1 also forces a fresh comparison
  // after a save.
  if (revision < 0 || revision != savedCheckRevision_) {
    savedCheckResult_ = host_.CurrentText() != savedText_;
    savedCheckRevision_ = revision;
  }
  return savedCheckResult_;
}

void RichUndoRing::RestoreSnapshot(long long index) {
  const RichUndoMemory& memory = slots_[Slot(index)];
  host_.ShowSnapshot(memory);
  bookmarks_ = memory.bookmarks;
  bookmarks_.resize(static_cast<std::size_t>(BookmarkMax()) + 1);
}

void RichUndoRing::SetBookmarkMax(int v) {
  if (v <= 0) return;
  // Every table gets the same size, v + 1, because number 0 is a bookmark too.
  bookmarks_.assign(static_cast<std::size_t>(v) + 1, Bookmark{});
  for (RichUndoMemory& slot : slots_) slot.bookmarks.assign(bookmarks_.size(), Bookmark{});
}

void RichUndoRing::SetBookmark(int n) {
  if (n < 0 || n > BookmarkMax()) return;
  const int caretLine = host_.CaretLine();
  // The line is worked out anew from the position, since the stored line may be out of date.
  for (const Bookmark& m : bookmarks_)
    if (m.IsSet() && host_.LineOfPosition(m.position) == caretLine) return;  // one a line
  const Bookmark mark{host_.SelectionStart(), caretLine, host_.FirstVisibleLine(), host_.VScrollPos()};
  // Must come before the mark is stored, after which the table would no longer count as empty.
  if (!AnyBookmarkSet()) {
    previousText_ = host_.CurrentText();
    previousLineCount_ = host_.LaidOutLineCount();
  }
  bookmarks_[n] = mark;
  // Written into every snapshot, so undoing to a state older than the bookmark does not lose it.
  for (RichUndoMemory& slot : slots_) {
    slot.bookmarks.resize(bookmarks_.size());
    slot.bookmarks[n] = mark;
  }
}

void RichUndoRing::GoToBookmark(int n) {
  if (n < 0 || n > BookmarkMax() || bookmarks_[n].firstVisibleLine < 0) return;
  host_.SetSelectionStart(bookmarks_[n].position);
  host_.SetVScrollPos(bookmarks_[n].scrollPos);
}

void RichUndoRing::ClearBookmark(int n) {
  if (n < 0 || n > BookmarkMax()) return;
  bookmarks_[n] = Bookmark{};
  for (RichUndoMemory& slot : slots_)
    if (static_cast<int>(slot.bookmarks.size()) > n) slot.bookmarks[n] = Bookmark{};
}

void RichUndoRing::ClearAllBookmarks() {
  for (int n = 0; n <= BookmarkMax(); ++n) ClearBookmark(n);
}

bool RichUndoRing::AnyBookmarkSet() const {
  return std::any_of(bookmarks_.begin(), bookmarks_.end(), [](const Bookmark& m) { return m.IsSet(); });
}

void RichUndoRing::NotePreviousText() {
  // Only bookmarks measure against it: without one nothing is kept (a
  // copy of the text and a count of its lines at every change), and the
  // first bookmark set takes the text as it is then.
  if (!AnyBookmarkSet()) {
    previousText_.clear();
    return;
  }
  previousText_ = host_.CurrentText();
  previousLineCount_ = host_.LaidOutLineCount();
}

void RichUndoRing::UpdateBookmarksAfterChange(int dragLine) {
  const QString text = host_.CurrentText();
  if (text.isEmpty()) {
    ClearAllBookmarks();
    NotePreviousText();
    return;
  }
  if (!AnyBookmarkSet()) {
    NotePreviousText();
    return;
  }
  const int a = host_.CaretLine();
  const int s = host_.SelectionStart();
  const int L = host_.SelectionLength();
  const int d = dragLine;
  const int deltaLength = static_cast<int>(text.size() - previousText_.size());
  const int deltaLines = host_.LaidOutLineCount() - previousLineCount_;
  const int length = static_cast<int>(text.size());
  bool moved = false;
  // A change of letter case alone shifts nothing, so the bookmarks stay.
  if (text.compare(previousText_, Qt::CaseInsensitive) != 0) {
    auto at = [&](int p) { return std::clamp(p, 0, length); };
    for (Bookmark& m : bookmarks_) {
      if (!m.IsSet()) continue;
      const int p = m.position;
      const int c = m.line;
      int np = p;
      int nl = c;
      bool applies = true;
      if (d == -1) {
        if (c >= a - deltaLines)
          np = at(p + deltaLength), nl = host_.LineOfPosition(np);
        else
          applies = false;
      } else if (c == d) {
        np = host_.LineStart(a), nl = a;
      } else if (c >= d && p < host_.LineStart(d) + L) {
        nl = c - d + a, np = host_.LineStart(nl);
      } else if (c < d && c == a) {
        np = at(p + L), nl = host_.LineOfPosition(np);
      } else if (c > d && c <= a) {
        // The block was taken from above these lines and dropped at or below them, so they move up
        // by its length.
        np = at(p - L), nl = host_.LineOfPosition(np);
      } else if (c < d && c > a) {
        np = at(p + L), nl = host_.LineOfPosition(np);
      } else if (c < host_.LineOfPosition(s + L) && c > a) {
        np = at(p - L), nl = host_.LineOfPosition(np);
      } else if (c > a) {
        np = at(p + deltaLength), nl = host_.LineOfPosition(np);
      } else {
        applies = false;
      }
      if (applies && (np != p || nl != c)) {
        m.position = np;
        m.line = nl;
        moved = true;
      }
    }
  }
  if (moved) host_.BookmarksMoved();
  NotePreviousText();
}

}  // namespace pm
