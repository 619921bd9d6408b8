/*
 * Turns fields into the bytes of a POST request and cuts the data or the error text out of the
 * reply. On the way out, fields become multipart parts, the parts a body, and BuildPostRequest
 * puts the headers before it; a query text is split back into fields by QueryToFormData. On the
 * way back, WebReplyAssembler collects pieces through Feed until the outcome is decided, and its
 * text methods then read what Feed left. Reset must run before the same assembler takes another
 * reply, because a decided one ignores further bytes.
 */
#include "exchange/WebServiceProtocol.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "foundation/random/MTRandom.h"
#include "foundation/text/Cp932.h"
#include "foundation/text/Fields.h"

namespace pm {
namespace {

// A decimal number with optional leading blanks and sign; `fallback` when
// the text is anything else.
long long NumberOr(std::string_view text, long long fallback) {
  // "  -12" gives -12, while "12 " and "1a" give the fallback: after the sign only digits are
  // accepted, up to the end of the text.
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i >= text.size()) return fallback;
  long long value = 0;
  for (; i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return fallback;
    value = value * 10 + (text[i] - '0');
    // Checked after each digit, so value stays far below the limit of long long; 3000000000 gives
    // the fallback. With a fallback of 0, callers can cast the result to int without loss.
    if (value > INT_MAX) return fallback;
  }
  return negative ? -value : value;
}

}  // namespace

std::string MakeFormBoundary() { return RandomIdString(9, false) + "=" + RandomIdString(9, false); }

std::string MakeFormDataPart(std::string_view boundary, std::string_view name, std::string_view value) {
  if (name.empty() || value.empty()) return FormClosingLine(boundary);
  std::string part;
  // The fixed text of a part takes 49 bytes, so 60 is enough to avoid a second allocation.
  part.reserve(boundary.size() + name.size() + value.size() + 60);
  part.append("--").append(boundary).append("\r\n");
  part.append("Content-Disposition: form-data; name=\"").append(name).append("\"\r\n\r\n");
  part.append(value).append("\r\n");
  return part;
}

std::string FormClosingLine(std::string_view boundary) { return "--" + std::string(boundary) + "--\r\n"; }

// Unlike MakeFormDataPart, empty content still gives a whole part here. The closing line is not
// included, so the body needs FormClosingLine after the last part.
std::string MakeFilePart(std::string_view boundary, std::string_view fileName, std::string_view bytes) {
  std::string part;
  part.reserve(bytes.size() + fileName.size() + boundary.size() + 160);
  part.append("--").append(boundary).append("\r\n");
  part.append("Content-Disposition: form-data; name=\"upfile\"; filename=\"")
      .append(fileName)
      .append("\"\r\n");
  part.append("Content-Type: application/zip\r\n");
  part.append("Content-Transfer-Encoding: binary\r\n\r\n");
  part.append(bytes).append("\r\n");
  return part;
}

std::string BuildFormBody(std::string_view boundary, const WireFields& fields) {
  std::string body;
  for (const auto& [name, value] : fields) body += MakeFormDataPart(boundary, name, value);
  body += FormClosingLine(boundary);
  return body;
}

// Content-Length counts the body alone, so the body must be finished, closing line included,
// before this call. The boundary must be the one its parts were made with, or the receiver cannot
// find them.
std::string BuildPostRequest(std::string_view path, std::string_view host, std::string_view boundary,
                             std::string_view body) {
  std::string request;
  request.reserve(body.size() + path.size() + host.size() + 160);
  request.append("POST ").append(path).append(" HTTP/1.1\r\n");
  request.append("Content-Length: ").append(std::to_string(body.size())).append("\r\n");
  request.append("Content-Type: multipart/form-data; boundary=").append(boundary).append("\r\n");
  request.append("Host: ").append(host).append("\r\n");
  request.append("\r\n");
  request.append(body);
  return request;
}

std::string EscapeQueryValue(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    // A two-byte character is copied as a pair, so its second byte is not examined on its own. A
    // lead byte at the very end has no partner and is copied alone.
    if (IsSjisLeadByte(static_cast<unsigned char>(c)) && i + 1 < value.size()) {
      out += c;
      out += value[++i];
    } else if (c == '%') {
      out += "%25";
    } else if (c == '&') {
      out += "%26";
    } else if (c == '=') {
      out += "%3D";
    } else {
      out += c;
    }
  }
  return out;
}

std::string UnescapeQueryValue(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (IsSjisLeadByte(static_cast<unsigned char>(c)) && i + 1 < value.size()) {
      out += c;
      out += value[++i];
      continue;
    }
    // Two more bytes must follow the "%". Only the codes that EscapeQueryValue writes are decoded,
    // in upper or lower case; "%41" stays. The output is not looked at again, so "%2526" gives
    // "%26" and not "&".
    if (c == '%' && i + 2 < value.size()) {
      const std::string code{static_cast<char>(std::toupper(static_cast<unsigned char>(value[i + 1]))),
                             static_cast<char>(std::toupper(static_cast<unsigned char>(value[i + 2])))};
      if (code == "25" || code == "26" || code == "3D") {
        out += code == "25" ? '%' : code == "26" ? '&' : '=';
        i += 2;
        continue;
      }
    }
    out += c;
  }
  return out;
}

// Names go in as they are, so they must hold no "&" or "=". The fields a = "1&2" and b = "3" give
// "a=1%262&b=3".
std::string MakeQueryText(const WireFields& fields) {
  std::string query;
  for (const auto& [name, value] : fields) {
    if (!query.empty()) query += '&';
    query.append(name).append("=").append(EscapeQueryValue(value));
  }
  return query;
}

std::string QueryToFormData(std::string_view boundary, std::string_view query) {
  std::string body;
  for (const std::string& item : sjis::SplitFields('&', query)) {
    if (item.empty()) continue;
    // Unescaping comes after both splits: done earlier, a "%26" inside a value would turn into a
    // separator and start a new field.
    body += MakeFormDataPart(boundary, sjis::GetField('=', item, 0),
                             UnescapeQueryValue(sjis::GetField('=', item, 1)));
  }
  body += FormClosingLine(boundary);
  return body;
}

std::string EscapeWebTextUntrimmed(std::string_view text) {
  // No replacement puts in a character that a later one looks for, so their order is free. A lone
  // CR or LF stays.
  std::string out = ReplaceAll(std::string(text), " ", "%20");
  out = ReplaceAll(std::move(out), "?", "%3F");
  return ReplaceAll(std::move(out), "\r\n", "%0D%0A");
}

std::string EscapeWebText(std::string_view text) { return EscapeWebTextUntrimmed(TrimBlanks(text)); }

std::string UnescapeWebText(std::string_view text) {
  // Trimmed before decoding, so blanks and breaks that were escaped at the ends survive: "%20a"
  // gives " a".
  std::string out = ReplaceAll(TrimBlanks(text), "%0D%0A", "\r\n");
  out = ReplaceAll(std::move(out), "%3F", "?");
  return ReplaceAll(std::move(out), "%20", " ");
}

std::string ExpandMessageBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A capital N counts too. A backslash before another character, or as the last byte, is
    // copied.
    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == 'N')) {
      out += "\r\n";
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

WebReplyAssembler::WebReplyAssembler(bool byLength, bool recognisesServiceError, std::int64_t headerBytes,
                                     std::int64_t replyBytes) {
  Reset(byLength, recognisesServiceError, headerBytes, replyBytes);
}

void WebReplyAssembler::Reset(bool byLength, bool recognisesServiceError, std::int64_t headerBytes,
                              std::int64_t replyBytes) {
  // The found positions are cleared with the rest: one left from the previous reply would make
  // ScanNewBytes skip its search.
  byLength_ = byLength;
  recognisesServiceError_ = recognisesServiceError;
  headerBytes_ = headerBytes;
  replyBytes_ = replyBytes;
  status_ = Status::Open;
  replyText_.clear();
  replyHeader_.clear();
  headerKnown_ = false;
  contentLength_ = 0;
  replyDone_ = false;
  httpFailed_ = false;
  httpStatusLine_.clear();
  startMarkerAt_ = std::string::npos;
  serviceErrorAt_ = std::string::npos;
  lineEndAt_ = std::string::npos;
  endScanFrom_ = 0;
}

void WebReplyAssembler::ScanNewBytes(std::size_t oldSize) {
  // A marker may begin in the bytes before this piece and end in it.
  const auto from = [oldSize](std::size_t markerLength) {
    // With 20 bytes held and a marker of 8, the search starts at 13: the seven old bytes from
    // there can hold all but the marker's last byte.
    return oldSize >= markerLength ? oldSize - (markerLength - 1) : 0;
  };
  if (startMarkerAt_ == std::string::npos)
    startMarkerAt_ = replyText_.find(kReplyStartMarker, from(kReplyStartMarker.size()));
  if (serviceErrorAt_ == std::string::npos)
    serviceErrorAt_ = replyText_.find(kServiceErrorEnd, from(kServiceErrorEnd.size()));
  if (lineEndAt_ == std::string::npos) lineEndAt_ = replyText_.find("\r\n", from(2));
}

bool WebReplyAssembler::HasServiceError() const {
  if (serviceErrorAt_ == std::string::npos) return false;
  if (!byLength_) return true;
  // Before a start marker is found startMarkerAt_ is npos, the largest value, so an error marker
  // counts.
  return serviceErrorAt_ < startMarkerAt_;
}

// Returns true once the reply can be judged: the start marker has come and the bytes before it are
// the header, or a finished status line holds a code other than 200. With the start marker
// present, the status code is not looked at.
bool WebReplyAssembler::ParseReplyHeader() {
  if (replyText_.size() < 12) return false;
  if (headerKnown_) return true;
  const auto start = startMarkerAt_;
  if (start == std::string::npos) {
    // Decide on the status only once the whole status line is there, so that
    // a reply arriving in small pieces is judged like one in a single piece.
    const auto lineEnd = lineEndAt_;
    if (lineEnd == std::string::npos) return false;
    if (HttpStatus() == 200) return false;
    replyHeader_ = replyText_;
    headerKnown_ = true;
    httpFailed_ = true;
    httpStatusLine_ = replyText_.substr(0, lineEnd);
    return true;
  }
  replyHeader_ = replyText_.substr(0, start);
  headerKnown_ = true;
  static constexpr std::string_view kLengthHeader = "Content-Length: ";
  const auto at = replyHeader_.find(kLengthHeader);
  // The header name is matched in this exact spelling. Without it, or when its value is no plain
  // number, contentLength_ is 0.
  if (at != std::string::npos) {
    std::string value = replyHeader_.substr(at + kLengthHeader.size(), 30);
    const auto cut = value.find("\r\n");
    if (cut != std::string::npos) value.resize(cut);
    contentLength_ = static_cast<int>(NumberOr(value, 0));
  }
  return true;
}

int WebReplyAssembler::HttpStatus() const {
  // After an HTTP failure the kept status line is read, otherwise the first line of the text.
  // "HTTP/1.1 404 Not Found" has blanks at 8 and 12, so the word is the three characters from 9.
  const std::string& source = httpStatusLine_.empty() ? replyText_ : httpStatusLine_;
  const std::string_view line = std::string_view(source).substr(0, source.find("\r\n"));
  const auto first = line.find(' ');
  if (first == std::string_view::npos) return 0;
  const auto second = line.find(' ', first + 1);
  const std::string_view word =
      line.substr(first + 1, second == std::string_view::npos ? line.npos : second - first - 1);
  return static_cast<int>(NumberOr(word, 0));
}

WebReplyAssembler::Status WebReplyAssembler::Decide(Status status) {
  replyDone_ = true;
  return status_ = status;
}

WebReplyAssembler::Status WebReplyAssembler::Feed(std::string_view bytes) {
  if (replyDone_) return status_;
  const std::size_t oldSize = replyText_.size();
  // The reply text never grows past its bound: the piece is cut there, and a
  // reply that is still open at the cut is too large.
  bool cut = false;
  if (replyBytes_ > 0 && static_cast<std::int64_t>(oldSize + bytes.size()) > replyBytes_) {
    // The text held is at most replyBytes_ long, so the difference is not negative. With a bound
    // of 100 and 90 bytes held, a piece of 25 is cut to 10.
    bytes = bytes.substr(0, static_cast<std::size_t>(replyBytes_ - static_cast<std::int64_t>(oldSize)));
    cut = true;
  }
  replyText_.append(bytes);
  ScanNewBytes(oldSize);
  // Asked before the header is parsed, so an error text that comes with a status other than 200,
  // or without the start marker, still counts as the service's own error.
  if (recognisesServiceError_ && HasServiceError()) return Decide(Status::ServiceError);
  const bool headerTooLong = [&] {
    if (headerBytes_ <= 0) return false;
    // Until the start marker comes, all bytes held count as header.
    const std::size_t before = startMarkerAt_ == std::string::npos ? replyText_.size() : startMarkerAt_;
    return static_cast<std::int64_t>(before) > headerBytes_;
  }();
  if (!ParseReplyHeader()) return cut || headerTooLong ? Decide(Status::TooLarge) : status_;
  // Asked before the size of the header, so a long error page is reported by its status and not as
  // TooLarge.
  if (httpFailed_) return Decide(Status::HttpError);
  if (headerTooLong) return Decide(Status::TooLarge);
  if (byLength_) {
    // The header ends right before the start marker, so the declared length covers both markers. A
    // header of 150 bytes and a length of 1019 complete at 1169 bytes, of which ReplyData returns
    // 1169 - 150 - 19 = 1000.
    const long long wanted =
        static_cast<long long>(replyHeader_.size()) + static_cast<long long>(contentLength_);
    if (static_cast<long long>(replyText_.size()) >= wanted) return Decide(Status::Complete);
    // A declared length beyond the bound is refused before its bytes come.
    if (cut || (replyBytes_ > 0 && wanted > replyBytes_)) return Decide(Status::TooLarge);
    return status_;
  }
  // The end marker begins with the letters of the start marker, so the search may begin at the
  // start marker itself; when the two are one, the reply completes without data.
  const std::size_t from = std::max(replyHeader_.size(), endScanFrom_);
  const auto end = replyText_.find(kReplyEndMarker, from);
  if (end != std::string::npos) {
    // Bytes behind the end marker are dropped, because ReplyData counts back from the end of the
    // text.
    replyText_.resize(end + kReplyEndMarker.size());
    // An error marker can be set here only when service errors are not recognised. If it lay in
    // the dropped bytes it is forgotten, or HasServiceError would speak of text that is gone.
    if (serviceErrorAt_ != std::string::npos && serviceErrorAt_ >= replyText_.size())
      serviceErrorAt_ = std::string::npos;
    return Decide(Status::Complete);
  }
  // The next search starts where an end marker begun in this piece may lie.
  if (replyText_.size() >= kReplyEndMarker.size())
    endScanFrom_ = std::max(endScanFrom_, replyText_.size() - (kReplyEndMarker.size() - 1));
  if (cut) return Decide(Status::TooLarge);
  return status_;
}

std::string WebReplyAssembler::ServiceErrorText() const {
  const auto end = replyText_.find(kServiceErrorEnd);
  if (end == std::string::npos) return {};
  const auto open = replyText_.find(kServiceErrorStart);
  // Without an opening marker the text starts at the reply's eighth character.
  const std::size_t begin = open == std::string::npos ? 7 : open + kServiceErrorStart.size();
  // Without this test, an end marker lying before the start of the text would make the length wrap
  // to a huge number.
  if (end <= begin) return {};
  return replyText_.substr(begin, end - begin);
}

std::string WebReplyAssembler::ServiceErrorMessage() const {
  const std::string text = ServiceErrorText();
  const auto tab = text.find('\t');
  // Fields A, B and C give A, two line breaks and B. Without a TAB the whole text is field 0 and
  // field 1 stays empty.
  const std::string field0 = text.substr(0, tab);
  std::string field1;
  if (tab != std::string::npos) {
    const auto tab2 = text.find('\t', tab + 1);
    field1 = text.substr(tab + 1, tab2 == std::string::npos ? std::string::npos : tab2 - tab - 1);
  }
  return field0 + "\r\n\r\n" + field1;
}

std::string WebReplyAssembler::ReplyData() const {
  // Counted in signed numbers, so a text shorter than header and markers gives a negative length,
  // caught below, instead of wrapping.
  const long long begin =
      static_cast<long long>(replyHeader_.size()) + static_cast<long long>(kReplyStartMarker.size());
  const long long length = static_cast<long long>(replyText_.size()) -
                           static_cast<long long>(replyHeader_.size()) -
                           static_cast<long long>(kReplyStartMarker.size() + kReplyEndMarker.size());
  // A reply shorter than its two markers (a broken length-mode reply) has no data.
  if (!headerKnown_ || httpFailed_ || length <= 0 || begin > static_cast<long long>(replyText_.size()))
    return {};
  return replyText_.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(length));
}

}  // namespace pm
