#pragma once
// The plain result list: a caption, a line above the list and the read-only
// list of file names, closed with OK.
#include <QDialog>
#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace pm {

class ResultListDialog : public QDialog {
 public:
  explicit ResultListDialog(QWidget* owner = nullptr);
  QLabel* lbMes = nullptr;
  QPlainTextEdit* linesText = nullptr;
  QPushButton* btOK = nullptr;
  // Caption, the line above the list and the lines of the list.
  void ShowLines(const std::string& caption, const std::string& label, const std::vector<std::string>& lines);
  std::vector<std::string> Lines() const;
};

}  // namespace pm
