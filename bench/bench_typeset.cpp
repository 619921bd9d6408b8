// Layout and painting of question texts: 1,000 questions per iteration, as
// a long run of the question view or a worksheet would show them. The bound
// is drawing the same characters as plain text with the same font on the
// same image.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>
#include <memory>
#include <string>
#include <vector>

#include "BenchPairs.h"
#include "foundation/platform/PelmoraApplication.h"
#include "markup/typeset/QuestionTypesetter.h"
#include "markup/typeset/TypesetCanvas.h"

namespace {

// Question texts in display form: formulas, readings, frames and a long sentence.
const std::vector<std::pair<std::string, int>>& Questions() {
  static const std::vector<std::pair<std::string, int>> questions = {
      {"1/2+1/3=\x01\x05\x05\x02", 2},
      {"@2*@8=\x03"
       "4\x04",
       2},
      {"x^2+2x+1=(x+1)^\x01\x05\x05\x02", 1},
      {"(1/2+1/3)^2=\x03"
       "25/36\x04",
       2},
      {"a_{1}^{2}+a_{2}^{2}=\x01\x05\x05\x02", 1},
      {"\x06漢字,かんじ\x07の\x06読,よ\x07み\x06方,かた\x07を\x01\x05\x05\x02で\x06書,か\x07きなさい。", 1},
      {"「むかし，ある村に」、おじいさんとおばあさんが住んでいました。おじいさんは山へしばかりに，おばあさんは川へせんたくに行きました。答えは\x01\x05\x05\x02です。",
       1},
      {"[\x03ｱ\x15"
       "593\x04　ｲ\x15"
       "375　ｳ\x15"
       "645]年，聖徳太子が摂政となる。",
       1},
  };
  return questions;
}

void BM_TypesetThousandQuestions(benchmark::State& state) {
  pm::QuestionTypesetter t;
  const auto& questions = Questions();
  for (auto _ : state) {
    for (int q = 0; q < 1000; ++q) {
      const auto& [text, format] = questions[q % questions.size()];
      t.QuestionBitmap = QImage(760, 400, QImage::Format_RGB32);
      t.QuestionBitmap.fill(Qt::white);
      t.DisplayFormat = format;
      t.fontName = format == 2 ? QStringLiteral("ＭＳ Ｐゴシック") : QStringLiteral("ＭＳ ゴシック");
      t.fontSize = t.QuestionFontSize = format == 2 ? 48 : 24;
      t.LineStartX = t.SideMargin;
      t.NextLineTop = t.TopMargin;
      t.PictureChars.clear();
      t.PrepareAnswerFrames(1, 0);
      t.LayoutQuestionText(text, Qt::black, true, Qt::white);
      t.DrawAnswerFrames();
      benchmark::DoNotOptimize(t.QuestionBitmap.constBits());
    }
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_TypesetThousandQuestions)->Unit(benchmark::kMillisecond);

// The characters of a question without its mark-up bytes (all below 0x20).
QString PlainCharacters(const std::string& text) {
  std::string plain;
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x20) plain.push_back(c);
  return QString::fromStdString(plain);
}

void BM_DrawTextThousandQuestions(benchmark::State& state) {
  const auto& questions = Questions();
  std::vector<QString> plain;
  for (const auto& [text, format] : questions) plain.push_back(PlainCharacters(text));
  for (auto _ : state) {
    for (int q = 0; q < 1000; ++q) {
      const int format = questions[q % questions.size()].second;
      QImage image(760, 400, QImage::Format_RGB32);
      image.fill(Qt::white);
      QPainter painter(&image);
      QFont font(format == 2 ? QStringLiteral("ＭＳ Ｐゴシック") : QStringLiteral("ＭＳ ゴシック"));
      font.setPixelSize(pm::PointSizeToPixels(format == 2 ? 48 : 24));
      painter.setFont(font);
      painter.setPen(Qt::black);
      painter.drawText(QRect(8, 8, 744, 384), Qt::TextWordWrap, plain[q % plain.size()]);
      painter.end();
      benchmark::DoNotOptimize(image.constBits());
    }
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_DrawTextThousandQuestions)->Unit(benchmark::kMillisecond);

PELMORA_BENCH_PAIR("BM_TypesetThousandQuestions", "BM_DrawTextThousandQuestions", 5.0);

}  // namespace
