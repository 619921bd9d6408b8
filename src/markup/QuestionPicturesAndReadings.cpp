// The picture characters, sound groups and reading groups of a question line
// in the internal form: ConvertPicturesAndReadings and the step of the line
// conversion that does the same.
#include <QString>
#include <algorithm>

#include "foundation/text/Fields.h"
#include "foundation/text/Utf8.h"
#include "markup/ConversionSteps.h"
#include "markup/ExpansionHooks.h"
#include "markup/FindBraceMark.h"
#include "markup/InternalMarkers.h"
#include "markup/QuestionConverter.h"
#include "markup/ResolvePath.h"

namespace pm {

using namespace marker::wide;

namespace {

// Picture characters and sound groups, from the end of the line to its start.
// The part of the line already passed is kept reversed in `done`, so that a
// group replaced is cut from its end and nothing before it moves.
void ConvertPictureGroups(std::u32string& line, const ConversionContext& context) {
  // The line from the character scanned last to its end, reversed.
  std::u32string& done = convert::Buffers().done;
  convert::Emptied(done);
  done.reserve(line.size());
  bool quoted = false;
  std::vector<std::size_t> closes;                // the "}" still open, as indexes into done
  std::ptrdiff_t boundary = -1;                   // the last "}" or "," (index into done); -1: the line end
  auto textUpTo = [&done](std::ptrdiff_t from) {  // the characters after done[from], in line order
    std::u32string t(done.begin() + (from + 1), done.end());
    std::reverse(t.begin(), t.end());
    return t;
  };
  for (std::size_t i = line.size(); i-- > 0;) {
    const char32_t c = line[i];
    if (c == U'"') {
      quoted = !quoted;
      done.push_back(c);
      continue;
    }
    if (quoted) {
      done.push_back(c);
      continue;
    }
    if (c == U'}') {
      done.push_back(c);
      closes.push_back(done.size() - 1);
      boundary = static_cast<std::ptrdiff_t>(done.size()) - 1;
    } else if (c == U',') {
      done.push_back(c);
      boundary = static_cast<std::ptrdiff_t>(done.size()) - 1;
    } else if (c == U'{' && !closes.empty()) {
      const std::size_t close = closes.back();
      closes.pop_back();
      // A name without a "." has no extension: the group is no picture and
      // no sound, and its name need not be written out to be asked.
      const bool dotted = std::find(done.begin() + (boundary + 1), done.end(), U'.') != done.end();
      const std::string first = dotted ? CodePointsToUtf8(textUpTo(boundary)) : std::string();
      if (dotted && IsPictureFile(first, context.pictureExtensions)) {
        const std::u32string innerText = textUpTo(static_cast<std::ptrdiff_t>(close));
        const std::u32string file = TopLevelField(innerText, U',', 0);
        std::u32string size = convert::TrimSpaces(TopLevelField(innerText, U',', 1));
        std::u32string replacement;
        if (size.empty()) size = U"0";
        if (context.keepPictureMarks) {
          std::u32string written = innerText;
          for (char32_t& ch : written)
            if (ch == U',') ch = kTempComma;
          replacement = std::u32string(1, kPictureOpen) + written + kPictureClose;
        } else if (!convert::IsInteger(size)) {
          replacement = Utf8ToCodePoints(marker::kParamErrorText);
        } else {
          const std::string path =
              ResolvePath(context.materialFolder + "/画像", CodePointsToUtf8(convert::StripQuotes(file)));
          // A picture that cannot be read shows the same mark as a missing one.
          if (ResolvedPictureReadable(path)) {
            replacement = std::u32string(1, kPictureOpen) + file + kTempComma + size + kPictureClose;
          } else {
            replacement = Utf8ToCodePoints(marker::kNoPictureText);
          }
        }
        done.resize(close);
        done.append(replacement.rbegin(), replacement.rend());
      } else if (dotted && IsSoundFile(first, context.soundExtensions)) {
        done[close] = kTempClose;
        done.push_back(kTempOpen);
      } else {
        done.push_back(c);
      }
      boundary = static_cast<std::ptrdiff_t>(done.size()) - 1;
    } else {
      done.push_back(c);
    }
  }
  line.assign(done.rbegin(), done.rend());
}

// The first three fields of the text as TopLevelField gives them, in one
// walk; a field the text has not is empty.
void FirstTopLevelFields(std::u32string_view text, char32_t sep, std::u32string_view (&fields)[3]) {
  convert::WalkTopLevelFields(text, sep, 2,
                              [&](int index, std::u32string_view field) { fields[index] = field; });
}

// A reading group (the text of a candidate group from its "{" to its "}", the
// inner braces already transient) as the line takes it: true with the
// replacement in `replacement` (emptied first), or false when the group
// keeps its braces (as transient ones). A replacement holds a "{" or "}"
// only when it holds a reading from the furigana file (fromFile): the group
// itself has no other braces than its own.
bool ReadingReplacement(std::u32string_view group, const ConversionContext& context,
                        std::u32string& replacement, bool& fromFile) {
  fromFile = false;
  if (convert::BeginsWithKeptMark(group)) return false;
  const std::u32string_view innerText = group.substr(1, group.size() - 2);
  std::u32string_view fields[3];
  FirstTopLevelFields(innerText, U',', fields);
  const std::u32string_view word = fields[0];
  static const std::u32string kTempCal{kTempOpen, U'C', U'A', U'L'};
  static const std::u32string kTempRnd{kTempOpen, U'R', U'N', U'D'};
  // Both marks begin with a transient brace: a word without one holds neither.
  if (word.find(kTempOpen) != std::u32string_view::npos &&
      (convert::Contains(word, kTempCal) || convert::Contains(word, kTempRnd)))
    return false;
  std::u32string_view above = fields[1];
  std::u32string_view below = fields[2];
  bool aboveExists = !above.empty();
  const bool belowExists = !below.empty();
  if (above == U"\"\"") above = {};
  if (below == U"\"\"") below = {};
  std::u32string reading;  // one from the furigana file
  if (!aboveExists && context.furigana && !context.furigana->empty()) {
    if (context.furigana->Find(convert::WrittenWord(std::u32string(word)), reading)) {
      if (reading.size() >= 2 && reading.front() == U'{' && reading.back() == U'}') {
        const std::string name = CodePointsToUtf8(
            TopLevelField(std::u32string_view(reading).substr(1, reading.size() - 2), U',', 0));
        if (IsPictureFile(name, context.pictureExtensions) || IsSoundFile(name, context.soundExtensions)) {
          reading.front() = kPictureOpen;
          reading.back() = kPictureClose;
        }
      }
      above = reading;
      aboveExists = true;
      fromFile = true;
    }
  }
  replacement.clear();
  if (aboveExists || belowExists) {
    if (context.furiganaMode == 3) {
      replacement.append(word);
      fromFile = false;  // the word alone, from the group
    } else {
      if (context.furiganaMode == 1) below = {};
      if (context.furiganaMode == 2) above = {};
      replacement.push_back(kReadingOpen);
      replacement.append(word);
      replacement.push_back(U',');
      replacement.append(above);
      if (!below.empty()) {
        replacement.push_back(U',');
        replacement.append(below);
      }
      replacement.push_back(kReadingClose);
    }
  } else {
    // The group as written (the walk never looks back at what it has
    // written, so its braces need not be transient).
    replacement.push_back(U'{');
    replacement.append(innerText);
    replacement.push_back(U'}');
  }
  return true;
}

}  // namespace

void ConvertPicturesAndReadings(std::u32string& line, const ConversionContext& context) {
  convert::PicturesAndReadings(line, context, true, true, true);
}

namespace {

// The reading groups of a line, in one walk over it. Taken one group at a time
// from the start of the line, every group before the one taken has lost
// its braces, so each search would go on where the last group was taken:
// after a group that keeps its braces, at its replacement otherwise (a
// reading from the furigana file may hold braces of its own). The walk
// stops where such a search would find nothing new: the same group at the
// same place as the one before, or after as many groups as searches were
// allowed.
// True when the walk wrote transient marks (or walked a reading of the
// furigana file again).
bool WalkReadingGroups(std::u32string& line, const ConversionContext& context) {
  bool transient = false;
  const std::size_t maxGroups = 4 * line.size() + 16;
  // The working texts are the thread's buffers.
  convert::StepBuffers& buffers = convert::Buffers();
  std::u32string& out = buffers.out;          // the line before the walk's position, final for this step
  std::u32string& group = buffers.group;      // the candidate group from its "{", while one is open
  std::u32string& pending = buffers.pending;  // characters to walk before the rest of the line, reversed
  std::u32string& replacement = buffers.replacement;
  // The group taken last, and where it stood in out. Its text is kept only
  // when the walk left out as it was: out never shrinks, so once it has
  // grown no later group stands where that one stood.
  std::u32string& previousGroup = buffers.previousGroup;
  for (std::u32string* buffer : {&out, &group, &pending, &replacement, &previousGroup})
    convert::Emptied(*buffer);
  out.reserve(line.size());
  std::size_t next = 0;  // the rest of the line
  std::size_t previousPosition = 0;
  bool havePrevious = false;
  std::size_t groups = 0;
  int depth = 0;
  bool inGroup = false;
  std::size_t groupPosition = 0;
  std::size_t steps = 0;
  const bool noReadingsFromFile = !context.furigana || context.furigana->empty();
  auto opensFormula = [](char32_t c) { return c == U'^' || c == U'_' || c == U'@' || c == U'/'; };
  while (!pending.empty() || next < line.size()) {
    char32_t c;
    if (!pending.empty()) {
      c = pending.back();
      pending.pop_back();
      transient = true;  // a reading of the furigana file, walked again
    } else {
      // A run of the line without braces goes where the walk stands, whole.
      std::size_t end = next;
      while (end < line.size() && line[end] != U'{' && line[end] != U'}') ++end;
      if (end > next) {
        (inGroup ? group : out).append(line, next, end - next);
        steps += end - next;
        next = end;
        continue;
      }
      c = line[next++];
    }
    ++steps;
    std::u32string& here = inGroup ? group : out;
    if (c == U'{') {
      if (depth > 0) {
        here.push_back(kTempOpen);
        transient = true;
        ++depth;
      } else if (!out.empty() && opensFormula(out.back())) {
        out.push_back(kTempOpen);
        transient = true;
        ++depth;
      } else {
        groupPosition = out.size();
        if (noReadingsFromFile && pending.empty()) {
          // A group of the line whose text holds no brace and no comma has
          // no reading, and keeps its braces: taken whole from the line.
          std::size_t end = next;
          while (end < line.size() && line[end] != U'{' && line[end] != U'}' && line[end] != U',') ++end;
          if (end < line.size() && line[end] == U'}') {
            if (havePrevious && groupPosition == previousPosition &&
                std::u32string_view(line).substr(next - 1, end + 1 - (next - 1)) == previousGroup) {
              --next;  // no progress: the group stays as written
              break;
            }
            previousPosition = groupPosition;
            havePrevious = true;
            // The group as it stands, braces and all: one copy. Its braces
            // are final (the walk never looks back at what it has written).
            out.append(line, next - 1, end + 2 - next);
            steps += end + 1 - next;
            next = end + 1;
            if (++groups >= maxGroups) break;
            continue;
          }
        }
        inGroup = true;
        group.assign(1, c);
        depth = 1;
      }
      continue;
    }
    if (c != U'}') {
      here.push_back(c);
      continue;
    }
    if (depth == 1 && inGroup) {
      group.push_back(c);
      if (havePrevious && groupPosition == previousPosition && group == previousGroup) break;  // no progress
      previousPosition = groupPosition;
      havePrevious = true;
      inGroup = false;
      depth = 0;
      bool fromFile = false;
      if ((noReadingsFromFile && std::find(group.begin(), group.end(), U',') == group.end()) ||
          !ReadingReplacement(group, context, replacement, fromFile)) {
        // A group without a comma has no reading of its own, and none comes
        // from a file: kept mark or not, it keeps its braces, as a kept mark
        // does.
        out.append(group);
      } else if (!fromFile || replacement.find_first_of(U"{}") == std::u32string::npos) {
        out.append(replacement);
      } else {
        pending.append(replacement.rbegin(), replacement.rend());
      }
      if (out.size() == groupPosition) previousGroup.swap(group);
      group.clear();
      if (++groups >= maxGroups) break;
      continue;
    }
    here.push_back(kTempClose);
    transient = true;
    if (depth > 0) --depth;
  }
  if (context.readingWalkSteps) *context.readingWalkSteps += steps;
  if (inGroup) out.append(group);
  out.append(pending.rbegin(), pending.rend());
  out.append(line, next);
  line.swap(out);
  return transient;
}

}  // namespace

bool convert::PicturesAndReadings(std::u32string& line, const ConversionContext& context,
                                  bool mayHoldTransientMarks, bool mayHoldBraces, bool mayHoldDots) {
  // A line without a "{" holds no group: only its transient marks (none in
  // a line as written) become written ones; the walk over the reading
  // groups would take each character once.
  if (!mayHoldBraces || FindChar32(line, U'{') == std::u32string::npos) {
    if (context.readingWalkSteps) *context.readingWalkSteps += line.size();
    if (mayHoldTransientMarks) convert::RestoreTransientMarks(line);
    return false;
  }

  // Whether the line may hold transient marks when the walks are done:
  // those it was given with, and those the steps write. A group kept is
  // written with its braces as they stand: the walk never looks back at what
  // it has written.
  bool transient = mayHoldTransientMarks;

  // Picture characters and sound groups, from the end of the line. A
  // group is one only when its name has an extension: a line without a "."
  // holds none.
  if (mayHoldDots && FindChar32(line, U'.') != std::u32string::npos) {
    ConvertPictureGroups(line, context);
    transient = true;
  }

  if (WalkReadingGroups(line, context)) transient = true;

  // The transient braces and commas become written marks again.
  if (transient) convert::RestoreTransientMarks(line);
  return true;
}

}  // namespace pm
