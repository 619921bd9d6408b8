#pragma once
// What the records page "個人成績" needs of the main window. The main window
// lays out the page's controls and hands them over (RecordsPageControls);
// everything else the page reads or asks of the window around it goes
// through RecordsPageHost, which the main window implements
// (app/TestSelectLink.cpp). The page never sees the main window's class or
// its screen.
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSpinBox;
class QTextEdit;
class QWidget;

namespace pm {

struct Neighbours;
struct RecordRankingCache;

// The page's own controls: the records panel and what lies on it, and the
// button of the upper area that opens it.
struct RecordsPageControls {
  QPushButton* personalRecordsButton = nullptr;  // "個人成績": opens and closes the page
  QWidget* recordsPanel = nullptr;               // the panel
  QLabel* recordsTitle = nullptr;
  QTextEdit* runTable = nullptr;
  QPushButton* allResultsButton = nullptr;
  QWidget* testRecordsPanel = nullptr;
  QLabel* recordsHint = nullptr;
  QRadioButton* wholeGraphRadio = nullptr;
  QRadioButton* scrolledGraphRadio = nullptr;
  QCheckBox* includeOwnNameCheck = nullptr;
  QComboBox* yearFilterCombo = nullptr;
  QComboBox* classFilterCombo = nullptr;
  QSpinBox* rankingPageSpin = nullptr;
  QTextEdit* wholeRankingText = nullptr;
  QScrollBar* graphScrollBar = nullptr;
  QWidget* graphPlace = nullptr;  // the graph's place
  QPushButton* restTimeButton = nullptr;
  QPushButton* contestRankingButton = nullptr;
  QPushButton* feedbackButton = nullptr;
  QPushButton* chatterButton = nullptr;
  QPushButton* recordsCloseButton = nullptr;
  QWidget* fruitPanel = nullptr;
  // The controls of the question area the open panel covers: the focus
  // passes them by.
  std::vector<QWidget*> covered;
};

class RecordsPageHost {
 public:
  virtual ~RecordsPageHost() = default;

  // The main window as the page's parent, and the page's controls.
  virtual QWidget& Window() = 0;
  virtual const RecordsPageControls& Controls() = 0;
  // The program-wide services: the treasure hunt, the title pictures of the
  // rest-time rewards, the operation guide, the contest button.
  virtual Neighbours& Services() = 0;

  // The player as the player button shows it ("プレイヤー選択" when none is
  // chosen), and the button taking the focus.
  virtual std::string PlayerCaption() = 0;
  virtual void FocusPlayerButton() = 0;
  // The path of the test open in the main mode; empty when none.
  virtual std::string OpenTestPath() = 0;
  // The record file of that test and the cache of its lines.
  virtual std::string RecordFileName() = 0;
  virtual RecordRankingCache& RecordCache() = 0;
  // The settings "ランキング表示行数" and the main window's font.
  virtual int RankingRows() = 0;
  virtual std::string MainFontName() = 0;
  // The operation guide's current task.
  virtual int GuideTask() = 0;

  // Stops the question sound and closes its players.
  virtual void StopQuestionSound() = 0;
  // The mode handling's call without a sender: a dig chance ends and the
  // automatic progress's pause picture goes.
  virtual void EndModePause() = 0;
  // Sets the main window's caption.
  virtual void SetCaption() = 0;
  // After the page closed: the clock view gives the focus to the answer box;
  // otherwise the current mode is set up again (the check mode's toggle is
  // undone first) when a test is open, else the test-choice button takes
  // the focus.
  virtual void ReturnFromPage() = 0;

 protected:
  RecordsPageHost() = default;
};

}  // namespace pm
