#pragma once
// The tables behind the two input assists of the editor: the 27 function
// mark kinds of "入力アシスト" and the 14 special calculations of
// "入力アシスト ～ 特殊計算", each with its format, help, defaults and the
// arguments last accepted; and the texts their OK buttons build. Window-free,
// so the dialogs, pelmora-dev and the tests share them.
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace pm {

// One entry of an assist table. Texts are UTF-8.
struct AssistEntry {
  int ArgCount = 0;
  // Items separated by ",": item 0 the mark or calculation name (for a kind
  // without arguments the whole bare mark), items 1 to 3 the argument names.
  std::string Format;
  std::string Title;
  std::string Help;
  std::array<std::string, 3> Defaults;
  // The arguments last accepted with OK in this run.
  std::array<std::string, 3> Values;
  // The special calculations only: the caption of the calculation's radio
  // button.
  std::string Button;
};

constexpr int kFuncKinds = 27;
constexpr int kSpecialCalcKinds = 14;

// What the function-mark table takes from the program when it is made.
struct FuncTableSources {
  // The hint of an editor command (by the command's name, e.g. "tbtRND");
  // the caption of a kind ends in the key part of it.
  std::function<std::string(const std::string& command)> commandHint;
  // "画像の最大幅" (section "問題表示"): the picture's default width.
  int maxPictureWidth = 400;
  // "解説マーク" and "暗記マーク" (section "問題表示") inside the help of kinds
  // 13 and 14.
  std::string explanationMark = "【解説】";
  std::string memoriseMark = "【暗記】";
};

// `FuncTable` as the dialog makes it at its creation; Values empty.
std::vector<AssistEntry> MakeFuncTable(const FuncTableSources& sources);
// The help of kinds 13 and 14 with the mark set now; the others' as made.
std::string FuncHelpText(int kind, const std::string& explanationMark, const std::string& memoriseMark);
// The part of a hint from "【ｷｰﾎﾞｰﾄﾞ】" to its end; the whole hint when it
// holds none.
std::string KeyPartOfHint(const std::string& hint);
// The editor command whose hint names the keys of a kind.
const char* FuncKindCommand(int kind);
// The kinds that take arguments (0 to 8 and 21 to 23).
bool FuncKindHasArguments(int kind);
// The mark a kind without arguments stands for ("{RET}", "[]" ...); empty
// for kinds with arguments.
std::string FuncBareText(int kind);
// Kinds whose box A holds a file name the caller gives (picture, sound,
// picture character): it is never filled from Values.
bool FuncKindTakesFileName(int kind);

// Items 0 to 3 of a format ("" beyond the last).
std::array<std::string, 4> FormatParts(const std::string& format);

// OK of the function-mark assist: the boxes trimmed become Values of a kind
// with arguments; the mark built from them, or the bare text of a kind
// without arguments.
std::string BuildFuncMark(AssistEntry& entry, int kind, const std::string& a, const std::string& b,
                          const std::string& c);

// `SpecialCalcTable`; Values empty.
std::vector<AssistEntry> MakeSpecialCalcTable();
// Kinds 0 to 8 are functions written with parentheses, 9 to 13 the division
// operators written between two numbers.
inline bool IsSpecialFunction(int kind) { return kind >= 0 && kind <= 8; }
// OK of the special-calculation assist: Values set, the call built (between
// braces when asked and the kind is a function).
std::string BuildSpecialCall(AssistEntry& entry, int kind, const std::string& a, const std::string& b,
                             const std::string& c, bool braces);
// The bare call of a kind: "FRA()" ..., the operator alone for 9 to 13.
std::string BareSpecialCall(const AssistEntry& entry, int kind);

// One piece of a drawn format sample.
struct SamplePiece {
  std::string text;
  bool underlined = false;
};
// The pieces of the sample of a function mark with argument n underlined:
// "{" + name, "," after a non-empty item, each argument, "}"; a kind without
// arguments shows item 0 alone.
std::vector<SamplePiece> FuncSamplePieces(const AssistEntry& entry, int n);
// The same for a special calculation: name + "(" … ")", or the operator.
std::vector<SamplePiece> SpecialSamplePieces(const AssistEntry& entry, int n);

}  // namespace pm
