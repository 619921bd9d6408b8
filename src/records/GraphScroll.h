#pragma once
// The record graph: a player's records of one test as a line graph, one
// point per attempt, between a top and a bottom scale line taken from the
// whole field's best and worst records, with the player's best and good
// records marked, the player's and the field's average as lines and the
// captions. Shown whole (squeezed) or at its natural width from a scroll
// position. The records page of the main window has one, in its place `MyGraphScroll1`.
#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>
#include <string>
#include <vector>

#include "testrun/RunPictures.h"  // RoundHalfEven

namespace pm {

enum class GraphValueKind { vtInt, vtTime };

// The settings of the graph (`Properties`).
struct GraphProperties {
  std::vector<std::string> SL;  // the record lines, oldest first, comma separated
  GraphValueKind ValueType = GraphValueKind::vtInt;
  std::string FieldBestS, FieldWorstS;  // rewritten by MakeGraph
  std::string FieldAverageS;            // empty: none
  bool TrimRecords = true;
  double TrimFactor = 4.5;
  std::string MyBestS;
  std::string MyGoodS;
  int MyGoodCount = 30;
  int CompareStart = 0, CompareEnd = 0;
  int TitleFontSize = 9;
  std::string TitleFontNameS;
  std::string TitleMyBestS;
  QColor TitleMyBestColor = Qt::red;
  std::string UnitS;
  bool ShowAverage = true;
  QColor BackColor = Qt::black;
  bool Zoom = true;
  int Position = 0;
  int IncX = 20;
};

struct GraphDot {
  QRect rect;  // the point ± 8 dots
  std::string line;
};

// "mm:ss.t" as tenths (characters 1-2, 4-5 and 7); and back.
int TimeToTenths(const std::string& text);
std::string TenthsToTime(int tenths);
// Mean and sample standard deviation (one value: both that value).
void MeanAndDeviation(const std::vector<double>& values, double& mean, double& deviation);

// The statistical trim: the bottom moves in while the worst values lie more
// than max(m, k·σ) beyond the mean; values beyond the final bottom leave the
// mean. `top` widens to the best value.
void TrimOutliers(const std::vector<double>& values, double& mean, double& deviation, double& top,
                  double& bottom, double k);

class GraphScroll : public QWidget {
 public:
  explicit GraphScroll(QWidget* parent = nullptr);

  GraphProperties Properties;
  std::vector<GraphDot> Dots;
  std::vector<int> BestIndexes, GoodIndexes;
  int BestCursor = -1, GoodCursor = -1;
  QImage FullPicture, ViewPicture;
  QRect BestCaptionRect, GoodCaptionRect;
  int TopLineY = 0, BottomLineY = 0;
  std::string GoodCaption, AverageText;
  // The selected run (the graph's tag), -1 none.
  int Tag = -1;

  void ClearDots();
  // No graph: no runs, no selected run, no captions; the picture filled with
  // `colour`, or of width 0 with `noPicture`.
  void Clear(const QColor& colour, bool noPicture);
  void MakeGraph();
  void DrawGraph();
  // The scale values after the last MakeGraph (tenths or integers).
  double TopValue = 0, BottomValue = 0, MeanValue = 0;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double ValueOf(const std::string& text) const;
  std::string TextOf(double value) const;
  std::string CompareText(const std::string& line) const;
  QFont TitleFont(int pixelSize) const;
  int halfPixel_ = 8;
};

}  // namespace pm
