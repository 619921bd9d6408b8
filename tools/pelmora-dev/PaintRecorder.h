// A paint device that keeps what is painted on it instead of pixels: every
// text with the box its letters cover and the clip it was drawn under, every
// shape and picture with its box, in the order they were painted. The layout
// check paints windows and drawn pictures on it to find texts cut by their
// box or by a drawn border, texts over texts and texts covered by what is
// painted after them.
#pragma once

#include <QColor>
#include <QPaintDevice>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace pmdev {

struct PaintedText {
  QString text;
  QRectF ink;                   // the letters' own box, in device pixels
  std::vector<QRectF> letters;  // each letter's own box (a blank has none)
  QRectF clip;                  // the clip in force (the device's rect when none)
  int order = 0;
};

struct PaintedShape {
  QRectF box;            // in device pixels
  bool covers = false;   // filled with an opaque brush, or a picture
  bool outline = false;  // drawn with a pen: its edges are lines
  double pen = 0;        // the pen's width (its edge lines are that wide, centred on the box's edges)
  int order = 0;
};

class PaintRecorder : public QPaintDevice {
 public:
  explicit PaintRecorder(QSize size);
  ~PaintRecorder() override;
  QPaintEngine* paintEngine() const override;
  QSize size() const { return size_; }

  std::vector<PaintedText> texts;
  std::vector<PaintedShape> shapes;

 protected:
  int metric(PaintDeviceMetric metric) const override;

 private:
  QSize size_;
  std::unique_ptr<QPaintEngine> engine_;
};

// What a pupil would see wrong in what was painted on `recorder`, one line
// per fault: a text cut by its clip or the picture's edge ("cut"), a text
// crossed by the edge of a drawn frame round it ("border"), two texts over
// each other ("over"), a text covered by a shape or picture painted after
// it ("covered").
// `cutOnly`: a picture laid over another on purpose; only what is cut.
QStringList PaintedFindings(const PaintRecorder& recorder, bool cutOnly = false);

}  // namespace pmdev
