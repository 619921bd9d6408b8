#pragma once
// The value gauge: a row of unit cells with a highlighted range and a
// position; the main window's question gauge under the question area.
#include <QColor>
#include <QImage>
#include <QWidget>

namespace pm {

enum class GaugeDisplayKind { Point, Progress };

class ValueGauge : public QWidget {
  Q_OBJECT
 public:
  explicit ValueGauge(QWidget* parent = nullptr);

  GaugeDisplayKind DisplayKind = GaugeDisplayKind::Progress;
  QColor ColorBack;
  Qt::BrushStyle StyleBack = Qt::SolidPattern;
  QColor ColorBorder = Qt::blue;
  QColor ColorRange;
  Qt::BrushStyle StyleRange = Qt::SolidPattern;
  QColor ColorFore = Qt::blue;
  Qt::BrushStyle StyleFore = Qt::SolidPattern;
  QColor ColorForeOut = Qt::blue;
  int ValueMin = 0;
  int ValueMax = 10;
  int ValuePosKeep = -1;

  int ValuePos() const { return valuePos_; }
  int ValueRangeMin() const { return rangeMin_; }
  int ValueRangeMax() const { return rangeMax_; }
  bool ShowParam() const { return showParam_; }
  bool ShowScale() const { return showScale_; }
  void SetValuePos(int value);
  void SetValueRangeMin(int value);
  void SetValueRangeMax(int value);
  void SetShowParam(bool show);
  void SetShowScale(bool show);

  // The cell under x.
  int ValueAtX(int x) const;
  void ShowMarkAt(int value);
  void HideMark();
  int Mark() const { return mark_; }

  // The gauge as it paints itself.
  QImage Render();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int valuePos_ = 0;
  int rangeMin_ = 0;
  int rangeMax_ = 10;
  bool showParam_ = true;
  bool showScale_ = true;
  int mark_ = -1;
  int keptLeft_ = 0;
  int keptRight_ = 0;
};

}  // namespace pm
