#pragma once
// The request and reply frame of the web service, shared by every web window.
//
// A request is a hand-built HTTP/1.1 POST with exactly three headers and a
// multipart/form-data body whose values travel as raw CP932 bytes. A reply
// carries its data between "DADIDEDI" and "DADIDEDIEND" (or a service error
// between "PELMODIE" and "PELMOERR"); it is complete at the end marker or,
// in length mode, when the header plus Content-Length bytes have arrived.
//
// Everything here works on wire bytes (std::string holding CP932). Program
// text is UTF-8: convert with Utf8ToCp932 before building and with
// Cp932ToUtf8 after cutting out the reply data.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pm {

inline constexpr std::string_view kReplyStartMarker = "DADIDEDI";
inline constexpr std::string_view kReplyEndMarker = "DADIDEDIEND";
inline constexpr std::string_view kServiceErrorStart = "PELMODIE";
inline constexpr std::string_view kServiceErrorEnd = "PELMOERR";

// A new boundary of 19 characters: 9 of 0-9 and A-Z, "=", 9 more.
std::string MakeFormBoundary();

// One part: "--" boundary CRLF, the Content-Disposition line, CRLF, the
// value as it is, CRLF. When the name or the value is empty, the closing line
// "--" boundary "--" CRLF instead (so an empty value closes the body there
// and the following fields come after it).
std::string MakeFormDataPart(std::string_view boundary, std::string_view name, std::string_view value);
// The closing line alone.
std::string FormClosingLine(std::string_view boundary);
// The upload's file part ("upfile", application/zip, binary).
std::string MakeFilePart(std::string_view boundary, std::string_view fileName, std::string_view bytes);

// Fields in order (wire bytes) made into parts, then the closing line.
using WireFields = std::vector<std::pair<std::string, std::string>>;
std::string BuildFormBody(std::string_view boundary, const WireFields& fields);

// The whole request: request line, Content-Length (body bytes),
// Content-Type with the boundary, Host, an empty line, the body.
std::string BuildPostRequest(std::string_view path, std::string_view host, std::string_view boundary,
                             std::string_view body);

// Query texts of the contest sender: items "name=value" joined by "&".
// Values are escaped when the query is formed ("%" -> "%25", "&" -> "%26",
// "=" -> "%3D") so that typed text cannot add or override fields; a value
// without those characters stays byte for byte as it is.
std::string EscapeQueryValue(std::string_view value);
std::string UnescapeQueryValue(std::string_view value);
// name=EscapeQueryValue(value) items joined by "&".
std::string MakeQueryText(const WireFields& fields);
// Splits the query at single-byte "&" (never inside a two-byte character);
// empty items are skipped; each item's name is the text before its first "=",
// its value the text up to a second "=" (unescaped); the parts are followed
// by the closing line.
std::string QueryToFormData(std::string_view boundary, std::string_view query);

// Free texts that travel in parts and come back in replies: trimmed of
// blanks and control characters, then " " -> "%20", "?" -> "%3F",
// CR LF -> "%0D%0A" (and back).
std::string EscapeWebText(std::string_view text);
std::string UnescapeWebText(std::string_view text);
// The feedback comment's form: the same three replacements without trimming.
std::string EscapeWebTextUntrimmed(std::string_view text);

// The reply of one exchange, assembled from the pieces the client delivers.
// Every piece is looked at once: the markers are searched only in what is
// new, so a long reply in many small pieces costs no more than in one.
class WebReplyAssembler {
 public:
  // TooLarge: the reply went past its bound (see Reset) before it was decided.
  enum class Status { Open, Complete, ServiceError, HttpError, TooLarge };

  // byLength: complete by Content-Length rather than at the end marker.
  // recognisesServiceError: "PELMOERR" ends the exchange as a service error.
  // headerBytes and replyBytes bound the bytes before "DADIDEDI" and the whole
  // reply (0: no bound); the reply text never holds more than replyBytes.
  WebReplyAssembler(bool byLength = false, bool recognisesServiceError = false, std::int64_t headerBytes = 0,
                    std::int64_t replyBytes = 0);
  void Reset(bool byLength, bool recognisesServiceError, std::int64_t headerBytes = 0,
             std::int64_t replyBytes = 0);

  // Appends a piece and decides; once decided, later pieces are ignored.
  Status Feed(std::string_view bytes);
  Status CurrentStatus() const { return status_; }

  const std::string& ReplyText() const { return replyText_; }
  const std::string& ReplyHeader() const { return replyHeader_; }
  int ContentLength() const { return contentLength_; }
  bool ByLength() const { return byLength_; }
  bool ReplyDone() const { return replyDone_; }
  bool HttpFailed() const { return httpFailed_; }
  const std::string& HttpStatusLine() const { return httpStatusLine_; }
  // The status code of the status line (0 when it holds none).
  int HttpStatus() const;

  // Whether the reply counts as a service error: "PELMOERR" anywhere, or in
  // length mode only before the first "DADIDEDI" (so a parcel whose bytes
  // hold the marker can still be fetched).
  bool HasServiceError() const;
  // The text between the first "PELMODIE" and the first "PELMOERR" (from the
  // reply's eighth character when "PELMODIE" is missing).
  std::string ServiceErrorText() const;
  // Its TAB field 0 + CRLF CRLF + field 1.
  std::string ServiceErrorMessage() const;
  // The reply data: after the first "DADIDEDI", without the trailing
  // "DADIDEDIEND" (the reply body is taken to end with it exactly).
  std::string ReplyData() const;

 private:
  bool ParseReplyHeader();
  // Finds the first start and service-error markers and the first line end
  // where they may lie in the bytes appended after `oldSize`.
  void ScanNewBytes(std::size_t oldSize);
  Status Decide(Status status);
  bool byLength_ = false;
  bool recognisesServiceError_ = false;
  std::int64_t headerBytes_ = 0;
  std::int64_t replyBytes_ = 0;
  Status status_ = Status::Open;
  std::string replyText_;
  std::string replyHeader_;
  bool headerKnown_ = false;
  int contentLength_ = 0;
  bool replyDone_ = false;
  bool httpFailed_ = false;
  std::string httpStatusLine_;
  std::size_t startMarkerAt_ = std::string::npos;
  std::size_t serviceErrorAt_ = std::string::npos;
  std::size_t lineEndAt_ = std::string::npos;
  std::size_t endScanFrom_ = 0;
};

// The reply data's message lines use the two characters "\n" for a break.
std::string ExpandMessageBreaks(std::string_view text);

}  // namespace pm
