#pragma once
// The main window of the program.
#include <QMainWindow>

namespace pm {

class TForm1 : public QMainWindow {
  Q_OBJECT
 public:
  explicit TForm1(QWidget* parent = nullptr);
};

}  // namespace pm
