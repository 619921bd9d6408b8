#pragma once
// Loading a test for the main mode.
//
// LoadTest checks the property line (refusing a damaged test with "[E01]" to
// "[E03]"), applies the property values, checks the body for mark-up faults
// (listing them without stopping the load), removes comments, expands the
// dynamic functions, converts every question line into its internal form,
// decides the display format, counts the questions and offers the numbers of
// questions a run may ask. Everything lands in a LoadedTest.
//
// Not done here (the run and records code does it on the loaded state): the
// question order of the run and the ranking of the test.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "markup/LoadedTest.h"

namespace pm {

struct ExpansionContext;
struct ConversionContext;
class FuriganaTable;

// The settings values that loading reads.
struct TestLoadSettings {
  // "出題数Ａ", "出題数Ｂ", "出題数Ｃ" (section "メイン画面").
  int countA = 10;
  int countB = 20;
  int countC = 30;
  // "画像ファイル拡張子", "音声ファイル拡張子" (section "その他").
  std::string pictureExtensions = "jpg,bmp";
  std::string soundExtensions = "mp3,wav";
  // Section "問題表示": "強制半角文字", "ふりがな表示", "下ふりがな表示",
  // "画像の最大幅".
  std::string forcedHalfWidthChars;
  bool furiganaShown = true;
  bool lowerFuriganaShown = true;
  int pictureMaxWidth = 400;
  // The material folder "テスト素材" (with "画像", "音声" and "ふりがな").
  std::string materialFolder;
};

// Refusal texts of LoadTest.
inline constexpr std::string_view kRefusalE01 =
    "テストプロパティに誤りがあるので，メインモードで表示することができません。 [E01]";
inline constexpr std::string_view kRefusalE02 =
    "テストプロパティに誤りがあるので，メインモードで表示することができません。 [E02]";
inline constexpr std::string_view kRefusalE03 =
    "テストプロパティに誤りがあるので，メインモードで表示することができません。 [E03]";
// Refusals of a test kept as plain text whose bytes are not all text (%1:
// the line, counted from the property line as 1).
inline constexpr std::string_view kRefusalNulByte =
    "テストファイルの%1行目にNUL文字（00）があるので，メインモードで表示することができません。";
inline constexpr std::string_view kRefusalNotCp932 =
    "テストファイルの%1行目にシフトJIS（CP932）の文字ではないバイトがあるので，メインモードで表示することができません。";
struct PlainTextFault;
std::string PlainTextFaultMessage(const PlainTextFault& fault);
// The notice shown once when the body check found faults.
extern const char* const kBodyErrorNotice;

// Where the test comes from.
struct LoadTestSource {
  // The whole test text handed over by the editor (property line first);
  // empty: the test is read from LoadedTest::testPath.
  std::string text;
  // With a text: whether its property line is sound (the store's flag of the
  // text's last read, set again when a new code was made).
  bool headerValid = true;
  // With a text: the 0-based questions the editor found faulty when it
  // tested the text (the body check is not run again).
  std::vector<int> editorErrors;
  // Clock and random source of the dynamic functions and calculations; none:
  // the system clock and the program's generator.
  const ExpansionContext* expansion = nullptr;
  // The main window's progress message: shown with "{CAL} を計算しています"
  // while a test holding "{CAL" is converted, and closed afterwards (also
  // when the conversion throws).
  std::function<void(const std::string& text)> showProgress;
  std::function<void()> closeProgress;
};

// Loads the test into `test`. False after a refusal box, with the table and
// the applied property values as they were.
bool LoadTest(LoadedTest& test, const TestLoadSettings& settings, const LoadTestSource& source = {});

// Reads the test's furigana file (CP932) into test.furiganaLines; empty when
// the test names none or it does not exist.
void LoadFuriganaLines(LoadedTest& test);

// The conversion of a loaded test's lines: its format changes and furigana
// mode, the settings' file extensions and material folder, the given table.
void SetLoadConversion(ConversionContext& conversion, const LoadedTest& test,
                       const TestLoadSettings& settings, const FuriganaTable& furigana);

// Applies the comma fields of a property text (line 1 before ":") to the
// working values. With applyAll false only fields 2, 3, 6, 7 and 11 are
// applied (a single converted line drawn elsewhere); the format version
// digit is then that of the given property text.
void ApplyTestProperties(LoadedTest& test, const TestLoadSettings& settings, std::string_view propertyText,
                         bool applyAll);

// The numbers of questions a run may ask for `answerable` questions with the
// settings A, B, C, the question-count mode (1-4) and "only the first".
std::vector<int> OfferedQuestionCounts(int answerable, int a, int b, int c, int mode, bool only);

// True when a converted question reads as a formula (for the automatic
// display format): no half-width letter and no double-byte character is left
// once answers, brace groups, special calculations, explanation and
// memorisation parts and the forced half-width characters are taken away.
bool IsFormulaQuestion(std::string_view convertedLine, std::string_view forcedHalfWidthChars);

}  // namespace pm
