/*
 * Cuts text into fields and joins or rewrites it. The single-byte separator routines are templates
 * over a stepper, which decides how far one character reaches; the public functions in pm and
 * pm::sjis only choose the stepper, so both encodings share the same field rules. The other
 * routines search for a separator text, track quotes and brackets over code points, or write and
 * read comma text. None of them keeps state between calls, and results are new strings except for
 * the view that TopLevelFieldChars returns.
 */
#include "foundation/text/Fields.h"

#include "foundation/text/Cp932.h"
#include "foundation/text/Utf8.h"

namespace pm {
namespace {

// Character steppers: the byte length of the character that starts at i.
struct Utf8Step {
  // An ASCII byte is always a character of its own in UTF-8; every other byte
  // belongs to a multibyte character and can never equal an ASCII separator,
  // so stepping byte by byte is exact for the separator test.
  std::size_t operator()(std::string_view, std::size_t) const { return 1; }
  // The test against 0x80 makes a non-ASCII separator match nothing, since such a byte could sit
  // inside a multibyte character.
  static bool Matches(char c, char sep) { return c == sep && static_cast<unsigned char>(sep) < 0x80; }
};
struct SjisStep {
  // A two-byte character is stepped over whole, so its trail byte is never compared with the
  // separator: in 0x83 0x5C the 0x5C is not a "\". A lead byte at the very end of the text counts
  // as one byte, which keeps the step within the text.
  std::size_t operator()(std::string_view s, std::size_t i) const {
    return IsSjisLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
  }
  static bool Matches(char c, char sep) { return c == sep; }
};

// Calls f(position) for every separator of the text, in order, until f
// returns false.
template <class Step, class F>
void ForEachSeparator(char sep, std::string_view text, F f) {
  Step step;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = step(text, i);
    if (n == 1 && Step::Matches(text[i], sep)) {
      if (!f(i)) return;
    }
    i += n;
  }
}

// Each separator closes field `seen` and opens the next at pos + 1. For "a,b" and n = 1, the comma
// at 1 sets seen to 1 and start to 2; no further separator comes, so the tail "b" is returned
// after the walk. With n = 2, seen stops at 1 and the result is empty.
template <class Step>
std::string GetFieldT(char sep, std::string_view text, int n) {
  if (text.empty() || n < 0) return {};
  int seen = 0;
  std::size_t start = 0;
  bool done = false;
  std::string result;
  ForEachSeparator<Step>(sep, text, [&](std::size_t pos) {
    if (seen == n) {
      result.assign(text.substr(start, pos - start));
      done = true;
      return false;
    }
    ++seen;
    start = pos + 1;
    return true;
  });
  if (done) return result;
  if (seen == n) return std::string(text.substr(start));
  return {};
}

// One more than the separators left after trimming. A trimmed text that is not empty has at least
// one field, hence the start at 1.
template <class Step>
int CountFieldsT(char sep, std::string_view text) {
  std::string trimmed = TrimBlanks(text);
  if (trimmed.empty()) return 0;
  int count = 1;
  ForEachSeparator<Step>(sep, trimmed, [&](std::size_t) {
    ++count;
    return true;
  });
  return count;
}

template <class Step>
std::vector<std::string> SplitFieldsT(char sep, std::string_view text) {
  std::vector<std::string> list;
  if (text.empty()) return list;
  std::size_t start = 0;
  ForEachSeparator<Step>(sep, text, [&](std::size_t pos) {
    list.emplace_back(text.substr(start, pos - start));
    start = pos + 1;
    return true;
  });
  // The tail after the last separator is always a field, even when empty: "a," gives "a" and "".
  list.emplace_back(text.substr(start));
  return list;
}

template <class Step>
std::string FieldsFromT(char sep, std::string_view text, int n) {
  // With n of 0 or less no separator is skipped and the whole text comes back.
  if (n < 1) return std::string(text);
  int seen = 0;
  std::string result;
  ForEachSeparator<Step>(sep, text, [&](std::size_t pos) {
    if (++seen == n) {
      result.assign(text.substr(pos + 1));
      return false;
    }
    return true;
  });
  return result;
}

bool IsBlankByte(char c) { return static_cast<unsigned char>(c) <= 0x20; }

bool NeedsQuotes(std::string_view field) {
  for (char c : field)
    if (IsBlankByte(c) || c == '"' || c == ',') return true;
  return false;
}

}  // namespace

std::string GetField(char sep, std::string_view text, int n) { return GetFieldT<Utf8Step>(sep, text, n); }
int CountFields(char sep, std::string_view text) { return CountFieldsT<Utf8Step>(sep, text); }
std::vector<std::string> SplitFields(char sep, std::string_view text) {
  return SplitFieldsT<Utf8Step>(sep, text);
}
std::string FieldsFrom(char sep, std::string_view text, int n) { return FieldsFromT<Utf8Step>(sep, text, n); }

namespace sjis {
std::string GetField(char sep, std::string_view text, int n) { return GetFieldT<SjisStep>(sep, text, n); }
int CountFields(char sep, std::string_view text) { return CountFieldsT<SjisStep>(sep, text); }
std::vector<std::string> SplitFields(char sep, std::string_view text) {
  return SplitFieldsT<SjisStep>(sep, text);
}
std::string FieldsFrom(char sep, std::string_view text, int n) { return FieldsFromT<SjisStep>(sep, text, n); }
}  // namespace sjis

// Drops n items with their separators from the front, then cuts at the next separator: "a, b, c"
// with ", " and n = 1 leaves "b, c" and returns "b". The last item has no separator after it; find
// then gives npos and substr takes the rest.
std::string GetDelimitedItem(std::string_view sepText, std::string_view text, int n) {
  if (text.empty() || n < 0) return {};
  if (sepText.empty()) return n == 0 ? std::string(text) : std::string();
  std::string_view rest = text;
  for (int i = 0; i < n; ++i) {
    std::size_t at = rest.find(sepText);
    if (at == std::string_view::npos) return {};
    rest.remove_prefix(at + sepText.size());
  }
  return std::string(rest.substr(0, rest.find(sepText)));
}

int CountDelimitedItems(std::string_view sepText, std::string_view text) {
  std::string trimmed = TrimBlanks(text);
  if (trimmed.empty()) return 0;
  // An empty separator would be found at every position without advancing the loop below, so the
  // text counts as one item.
  if (sepText.empty()) return 1;
  int count = 1;
  for (std::size_t at = trimmed.find(sepText); at != std::string::npos;
       at = trimmed.find(sepText, at + sepText.size()))
    ++count;
  return count;
}

std::string TextAfter(std::string_view search, std::string_view text) {
  std::size_t at = text.find(search);
  if (at == std::string_view::npos) return {};
  return std::string(text.substr(at + search.size()));
}

// Returns a view into `chars`, so the caller must keep those characters alive while using it.
// Separators count only while both depths are exactly zero and no quote is open. For "f(a,b),c"
// and n = 0 the comma inside the brackets is passed over and the field is "f(a,b)".
std::u32string_view TopLevelFieldChars(int startPos, char32_t sep, std::u32string_view chars, int n) {
  if (chars.empty() || n < 0) return {};
  bool quoted = false;
  int brackets = 0;
  int braces = 0;
  int field = 0;
  std::size_t i = startPos < 1 ? 0 : static_cast<std::size_t>(startPos - 1);
  std::size_t first = i;  // where field n starts, once it has
  for (; i < chars.size(); ++i) {
    const char32_t c = chars[i];
    if (c == U'"')
      quoted = !quoted;
    else if (c == U'(')
      ++brackets;
    else if (c == U')')
      --brackets;
    else if (c == U'{')
      ++braces;
    else if (c == U'}')
      --braces;
    if (c == sep && !quoted && brackets == 0 && braces == 0) {
      if (field == n) break;
      if (++field == n) first = i + 1;
    }
  }
  // Covers too few fields, an empty last field and a start position past the end; the check on
  // `first` also keeps substr from throwing.
  if (field != n || first >= chars.size()) return {};
  return chars.substr(first, i - first);
}

std::string GetTopLevelField(int startPos, char32_t sep, std::string_view text, int n) {
  if (text.empty() || n < 0) return {};
  // The decoded text must outlive the view that the next line converts back to UTF-8.
  const std::u32string chars = Utf8ToCodePoints(text);
  return CodePointsToUtf8(TopLevelFieldChars(startPos, sep, chars, n));
}

// Only the first "=" divides the line, so "k = a=b" gives "k" and "a=b".
std::string KeyValuePart(std::string_view line, bool wantKey) {
  std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return std::string(line);
  return wantKey ? TrimBlanks(line.substr(0, eq)) : TrimBlanks(line.substr(eq + 1));
}

std::string TrimWideSpaces(std::string_view text) {
  std::size_t b = text.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  std::size_t e = text.find_last_not_of(' ');
  return std::string(text.substr(b, e - b + 1));
}

// Works on bytes in both encodings: UTF-8 multibyte characters and CP932 trail bytes contain
// nothing as low as 0x20.
std::string TrimBlanks(std::string_view text) {
  std::size_t b = 0;
  std::size_t e = text.size();
  while (b < e && IsBlankByte(text[b])) ++b;
  while (e > b && IsBlankByte(text[e - 1])) --e;
  return std::string(text.substr(b, e - b));
}

// Inner quotes are doubled so that SplitCommaText can tell them from the closing one: a"b becomes
// "a""b".
std::string QuoteCommaItem(std::string_view field) {
  if (!NeedsQuotes(field)) return std::string(field);
  std::string out;
  out.reserve(field.size() + 2);
  out.push_back('"');
  for (char c : field) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

std::string MakeCommaText(const std::vector<std::string>& fields) {
  // Without the quotes this list would be written as empty text, which SplitCommaText reads back
  // as no fields at all.
  if (fields.size() == 1 && fields[0].empty()) return "\"\"";
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out.push_back(',');
    out += QuoteCommaItem(fields[i]);
  }
  return out;
}

std::vector<std::string> SplitCommaText(std::string_view text) {
  std::vector<std::string> list;
  std::size_t i = 0;
  const std::size_t end = text.size();
  auto skipBlanks = [&] {
    while (i < end && IsBlankByte(text[i])) ++i;
  };
  skipBlanks();
  // Each round starts on a byte that is not blank and reads one item, then at most one comma. A
  // comma standing where an item should start yields an empty item, so "a,,b" gives three. A
  // quoted item without a closing quote runs to the end of the text.
  while (i < end) {
    std::string item;
    if (text[i] == '"') {
      ++i;
      while (i < end) {
        if (text[i] == '"') {
          if (i + 1 < end && text[i + 1] == '"') {
            item.push_back('"');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        item.push_back(text[i++]);
      }
    } else {
      std::size_t start = i;
      while (i < end && !IsBlankByte(text[i]) && text[i] != ',') ++i;
      item.assign(text.substr(start, i - start));
    }
    list.push_back(std::move(item));
    skipBlanks();
    if (i < end && text[i] == ',') {
      // A comma as the last byte leaves no further round to read the empty field after it, so it
      // is added here.
      if (i + 1 == end) list.emplace_back();
      ++i;
      skipBlanks();
    }
  }
  return list;
}

// The search goes on behind each hit in the source text, so inserted text is never searched again:
// replacing "a" by "aa" ends, and "aaa" with "aa" to "b" gives "ba".
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  for (std::size_t hit; (hit = text.find(from, pos)) != std::string_view::npos; pos = hit + from.size()) {
    out.append(text.substr(pos, hit - pos));
    out.append(to);
  }
  out.append(text.substr(pos));
  return out;
}

void ReplaceAllIn(std::string& text, std::string_view from, std::string_view to) {
  // The new string is complete before `text` is assigned, so `from` and `to` may be views into
  // `text`.
  text = ReplaceAll(text, from, to);
}

}  // namespace pm
