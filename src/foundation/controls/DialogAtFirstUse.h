#pragma once
// A dialog made the first time it is used. A file dialog brings the
// toolkit's file-system model with threads of its own, so a window that holds
// several dialogs makes each one only when it is opened. The dialog's type
// may be incomplete where the holder is declared; it must be complete where
// the holder is used and destroyed.
#include <QWidget>
#include <functional>

namespace pm {

// `setup` gives the dialog its fixed fields when it is made. The holder owns
// the dialog.
template <class Dialog>
class DialogAtFirstUse {
 public:
  explicit DialogAtFirstUse(QWidget* parent = nullptr, std::function<void(Dialog&)> setup = {})
      : parent_(parent), setup_(std::move(setup)) {}
  DialogAtFirstUse(const DialogAtFirstUse&) = delete;
  DialogAtFirstUse& operator=(const DialogAtFirstUse&) = delete;
  ~DialogAtFirstUse() { delete dialog_; }

  Dialog* get() {
    if (!dialog_) {
      dialog_ = new Dialog(parent_);
      if (setup_) setup_(*dialog_);
    }
    return dialog_;
  }
  Dialog& operator*() { return *get(); }
  Dialog* operator->() { return get(); }
  // The dialog when it has been made, else null.
  Dialog* IfMade() const { return dialog_; }

 private:
  QWidget* parent_;
  std::function<void(Dialog&)> setup_;
  Dialog* dialog_ = nullptr;
};

}  // namespace pm
