/*
 * Lays out either the find or the replace form from one constructor flag and leaves its widgets in
 * public pointers, so the code that opens the dialog reads the fields and connects the search and
 * replace buttons itself. Only the cancel button is wired here: it closes the dialog, and the
 * close is then reported through onClose.
 */
#pragma once
// The find and replace dialogs of a page (modeless, one of each per page).
#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

namespace pm {

// The page's own find or replace dialog (modeless): the search text, the
// replacement, match case (on at start), the direction ("down" at start).
class FindDialog : public QDialog {
 public:
  FindDialog(QWidget* parent, bool replace, const QString& title) : QDialog(parent, Qt::Tool) {
    setObjectName(replace ? QStringLiteral("ReplaceDialog1") : QStringLiteral("FindDialog1"));
    setWindowTitle(title);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("検索する文字列(&N):")), 0, 0);
    findText = new QLineEdit(this);
    findText->setObjectName(QStringLiteral("FindText"));
    grid->addWidget(findText, 0, 1);
    if (replace) {
      grid->addWidget(new QLabel(QStringLiteral("置換後の文字列(&P):")), 1, 0);
      replaceText = new QLineEdit(this);
      replaceText->setObjectName(QStringLiteral("ReplaceText"));
      grid->addWidget(replaceText, 1, 1);
    }
    matchCase = new QCheckBox(QStringLiteral("大文字と小文字を区別する(&C)"), this);
    matchCase->setChecked(true);
    grid->addWidget(matchCase, 2, 0, 1, 2);
    up = new QRadioButton(QStringLiteral("上へ(&U)"), this);
    down = new QRadioButton(QStringLiteral("下へ(&D)"), this);
    down->setChecked(true);
    if (!replace) {
      grid->addWidget(up, 3, 0);
      grid->addWidget(down, 3, 1);
    } else {
      // Without a cell in the grid these two would be drawn over the dialog's top-left corner.
      // They still exist in the replace form, with down checked, so code that reads the direction
      // needs no null check.
      up->hide();
      down->hide();
    }
    findNext = new QPushButton(QStringLiteral("次を検索(&F)"), this);
    grid->addWidget(findNext, 0, 2);
    if (replace) {
      replaceOne = new QPushButton(QStringLiteral("置換して次に(&R)"), this);
      replaceAll = new QPushButton(QStringLiteral("すべて置換(&A)"), this);
      grid->addWidget(replaceOne, 1, 2);
      grid->addWidget(replaceAll, 2, 2);
    }
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    grid->addWidget(cancel, 3, 2);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
  }
  std::function<void()> onClose;
  QLineEdit* findText = nullptr;
  // Stays null in the find form, as do replaceOne and replaceAll; test for null before using them.
  QLineEdit* replaceText = nullptr;
  QCheckBox* matchCase = nullptr;
  QRadioButton* up = nullptr;
  QRadioButton* down = nullptr;
  QPushButton* findNext = nullptr;
  QPushButton* replaceOne = nullptr;
  QPushButton* replaceAll = nullptr;

 protected:
  void closeEvent(QCloseEvent* e) override {
    QDialog::closeEvent(e);
    // The callback comes after the base class has dealt with the event. An unset one is skipped,
    // because calling an empty std::function throws.
    if (onClose) onClose();
  }
};

}  // namespace pm
