// The test-text control for `shot`: a five-lines-a-question sample with
// every mark-up colour, both line-end marks, the question-number gutter and
// a bookmark, framed as the editor's page shows it.
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QScrollBar>

#include "Command.h"
#include "foundation/testtext/TestTextEdit.h"

namespace {

// Puts a test-text editor beside a label that serves as its question-number gutter. The
// constructor sets font, colours and indents, then loads the sample, places the bookmark and turns
// numbering on. The numbers are drawn into the editor's own picture, and ShowGutter copies that
// picture to the label, first when the widget is shown and again at each scroll.
class TestTextSample : public QWidget {
 public:
  TestTextSample() {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    gutter_ = new QLabel(this);
    gutter_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    edit_ = new pm::TestTextEdit(this);
    layout->addWidget(gutter_);
    // The stretch of 1 gives spare width to the editor; the gutter's width is fixed in ShowGutter.
    layout->addWidget(edit_, 1);
    QFont font(QStringLiteral("IPAGothic"));
    font.setPointSize(13);
    edit_->setFont(font);
    QPalette palette = edit_->palette();
    palette.setColor(QPalette::Base, QColor(0xff, 0xff, 0xf4));
    palette.setColor(QPalette::Text, Qt::black);
    edit_->setPalette(palette);
    edit_->NumberingColor = QColor(0xe8, 0xee, 0xf8);
    edit_->StrColor.Color2 = QColor(0x00, 0x00, 0xff);
    edit_->StrColor.Color3 = QColor(0xff, 0x00, 0x00);
    edit_->StrColor.Color4 = QColor(0x00, 0x80, 0x00);
    edit_->StrColor.ColorCR = QColor(0xff, 0x80, 0x00);
    edit_->SetIndentLeft(12);
    edit_->SetIndentTop(6);
    edit_->TestVersion = 0;
    edit_->ShowStrColor = true;
    resize(640, 380);
    // Lines end in \r\n except after {RND}, where a bare \n gives the other kind of line end.
    edit_->SetText(
        QStringLiteral("{*どうぶつのテスト*}\r\n"
                       "パンダがたべるものは？{ヒント,竹のなかま}\r\n"
                       "[ササ|笹]{必答}\r\n"
                       "{PIC,panda.jpg}{解説}{PIC,bamboo.jpg}\r\n"
                       "{SND,panda.wav}\r\n"
                       "\r\n"
                       "//ここから2問目\r\n"
                       "キリンの首の骨はいくつ？{RND}\n（ヒトと同じ）\r\n"
                       "[7]{abc,def}[[[7]]]\r\n"
                       "{PIC,kirin.jpg}{PIC,zoo.jpg}\r\n"
                       "{SND,kirin.wav}\r\n"
                       "{RND,1,10}かける2は[{CAL,2*3}]"));
    // The text must be loaded already. indexOf finds the first "[7]", the one before {abc,def},
    // not the one inside "[[[7]]]", so the bookmark falls in the giraffe question.
    edit_->SetSel(edit_->Text().indexOf(QStringLiteral("[7]")));
    edit_->SetBookmark(1);
    // Back to the start, so the selection isn't left at the bookmark.
    edit_->SetSel(0);
    edit_->SetNumbering(true);
    // Connected last, so the calls above can't reach ShowGutter through this signal before the
    // widget is shown.
    connect(edit_, &pm::TestTextEdit::OnScroll, this, [this] { ShowGutter(); });
  }

 protected:
  void showEvent(QShowEvent* e) override {
    QWidget::showEvent(e);
    edit_->DrawNumbering();
    ShowGutter();
  }

 private:
  // The strip of the gutter picture beside the visible text.
  void ShowGutter() {
    // Repaints only when the strip is out of date, before the picture is read below.
    if (!edit_->NumberingStripCurrent()) edit_->PaintNumberingStrip();
    const QImage& bmp = edit_->NumberingBmp;
    gutter_->setFixedWidth(bmp.width());
    // The text starts below the control's frame; so do the numbers.
    gutter_->setContentsMargins(0, edit_->viewport()->mapTo(this, QPoint(0, 0)).y(), 0, 0);
    gutter_->setPixmap(QPixmap::fromImage(bmp));
  }

  // Both are children of this widget, so Qt deletes them with it.
  QLabel* gutter_ = nullptr;
  pm::TestTextEdit* edit_ = nullptr;
};

}  // namespace

PELMORA_DEV_WINDOW("TMyRichEdit", [](const std::string&) -> QWidget* { return new TestTextSample; });
