/*
 * Turns the bytes received so far into a request, and a multipart body into its parts.
 * ParseHttpRequest is meant to be called again with the longer buffer while it answers NeedMore;
 * it keeps nothing between calls. Once the headers and the body length they announce are there, it
 * fills the request, including the parts from ParseMultipart, and reports how many bytes it used.
 * Field, FieldOr and File then look values up in those parts.
 */
#include "StandInRequest.h"

#include <algorithm>
#include <cctype>

namespace pmws {
namespace {

// Applies while the blank line that ends the headers has not arrived.
constexpr std::size_t kMaxHeaderBytes = 64 * 1024;
constexpr long long kMaxBodyBytes = 256LL * 1024 * 1024;

// Changes no lengths, so an offset found in the lowered copy also fits the original text. The
// unsigned char parameter matters because tolower is undefined for negative values.
std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

std::string Trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return std::string(s.substr(b, e - b));
}

// The value of a header parameter such as boundary=... or name="...".
std::string Parameter(std::string_view header, std::string_view key) {
  // The name is searched in the lowered copy but the value is cut from the original, since a
  // boundary must keep its case.
  const std::string lower = Lower(header);
  const std::string wanted = Lower(key) + "=";
  std::size_t at = 0;
  for (;;) {
    at = lower.find(wanted, at);
    if (at == std::string::npos) return {};
    // Only a whole parameter name ("filename=" must not match "name=").
    if (at == 0 || lower[at - 1] == ' ' || lower[at - 1] == ';') break;
    at += wanted.size();
  }
  std::size_t begin = at + wanted.size();
  // A quoted value may contain semicolons and blanks. If the closing quote is missing, the rest of
  // the header is taken.
  if (begin < header.size() && header[begin] == '"') {
    const auto end = header.find('"', begin + 1);
    return std::string(
        header.substr(begin + 1, end == std::string_view::npos ? header.npos : end - begin - 1));
  }
  const auto end = header.find(';', begin);
  return Trim(header.substr(begin, end == std::string_view::npos ? header.npos : end - begin));
}

}  // namespace

// The first part of that name wins, and file parts count too. Closing lines are passed over
// because their empty name would match an empty search.
std::optional<std::string> HttpRequest::Field(std::string_view name) const {
  for (const auto& part : parts)
    if (!part.isClosingLine && part.name == name) return part.value;
  return std::nullopt;
}

// The fallback stands in only for a missing field; a field sent empty gives an empty string.
std::string HttpRequest::FieldOr(std::string_view name, std::string_view fallback) const {
  auto value = Field(name);
  return value ? *value : std::string(fallback);
}

// The pointer leads into parts, so it holds only while the request lives and its parts are
// unchanged.
const FormPart* HttpRequest::File(std::string_view name) const {
  for (const auto& part : parts)
    if (part.isFile && part.name == name) return &part;
  return nullptr;
}

// Sets request and consumed only on Complete; with NeedMore or Bad both stay as they were.
ParseState ParseHttpRequest(std::string_view bytes, HttpRequest& request, std::size_t& consumed) {
  const auto headerEnd = bytes.find("\r\n\r\n");
  if (headerEnd == std::string_view::npos)
    return bytes.size() > kMaxHeaderBytes ? ParseState::Bad : ParseState::NeedMore;
  HttpRequest r;
  const std::string_view head = bytes.substr(0, headerEnd);
  const auto lineEnd = head.find("\r\n");
  const std::string_view requestLine = head.substr(0, lineEnd);
  const auto firstSpace = requestLine.find(' ');
  const auto secondSpace = requestLine.find(' ', firstSpace == std::string_view::npos ? 0 : firstSpace + 1);
  if (firstSpace == std::string_view::npos || secondSpace == std::string_view::npos) return ParseState::Bad;
  r.method = std::string(requestLine.substr(0, firstSpace));
  std::string target(requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1));
  const auto q = target.find('?');
  // "/a?x=1" gives the path "/a" and the query "x=1", without the question mark.
  if (q != std::string::npos) {
    r.query = target.substr(q + 1);
    target.resize(q);
  }
  r.path = target;
  std::size_t pos = lineEnd == std::string_view::npos ? head.size() : lineEnd + 2;
  while (pos < head.size()) {
    auto end = head.find("\r\n", pos);
    if (end == std::string_view::npos) end = head.size();
    const std::string_view line = head.substr(pos, end - pos);
    // A line without a colon is skipped. Names are stored in lower case, which the lookups below
    // rely on.
    const auto colon = line.find(':');
    if (colon != std::string_view::npos)
      r.headers[Lower(Trim(line.substr(0, colon)))] = Trim(line.substr(colon + 1));
    pos = end + 2;
  }
  // Without a Content-Length the body is empty and the request ends at the blank line.
  long long length = 0;
  if (auto it = r.headers.find("content-length"); it != r.headers.end()) {
    const std::string& text = it->second;
    // Digits only rules out signs, and at most 12 of them keeps stoll from overflowing.
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }) ||
        text.size() > 12)
      return ParseState::Bad;
    length = std::stoll(text);
    if (length > kMaxBodyBytes) return ParseState::Bad;
  }
  // The 4 is the CR LF CR LF after the headers: with headerEnd 100 and length 20 the request takes
  // 124 bytes. Bytes beyond that are left to the caller.
  const std::size_t total = headerEnd + 4 + static_cast<std::size_t>(length);
  if (bytes.size() < total) return ParseState::NeedMore;
  r.body = std::string(bytes.substr(headerEnd + 4, static_cast<std::size_t>(length)));
  r.raw = std::string(bytes.substr(0, total));
  if (auto it = r.headers.find("content-type"); it != r.headers.end()) {
    const std::string boundary = Parameter(it->second, "boundary");
    if (!boundary.empty()) r.parts = ParseMultipart(r.body, boundary);
  }
  request = std::move(r);
  consumed = total;
  return ParseState::Complete;
}

// Returns the parts in body order, closing lines included as parts of their own. Malformed input
// ends the loop, and the parts read until then are returned.
std::vector<FormPart> ParseMultipart(std::string_view body, std::string_view boundary) {
  std::vector<FormPart> parts;
  const std::string delimiter = "--" + std::string(boundary);
  std::size_t pos = body.find(delimiter);
  while (pos != std::string_view::npos && pos < body.size()) {
    std::size_t after = pos + delimiter.size();
    if (body.substr(after, 2) == "--") {
      // A closing line; more parts may still follow it.
      parts.push_back(FormPart{{}, {}, false, true, {}});
      const auto next = body.find("\r\n" + delimiter, after);
      if (next == std::string_view::npos) break;
      // Steps over the CR LF, so that pos is again at the delimiter's dashes.
      pos = next + 2;
      continue;
    }
    if (body.substr(after, 2) != "\r\n") break;
    const auto headersEnd = body.find("\r\n\r\n", after);
    if (headersEnd == std::string_view::npos) break;
    const std::string_view headers = body.substr(after + 2, headersEnd - after - 2);
    FormPart part;
    std::size_t hpos = 0;
    while (hpos <= headers.size()) {
      auto end = headers.find("\r\n", hpos);
      if (end == std::string_view::npos) end = headers.size();
      const std::string_view line = headers.substr(hpos, end - hpos);
      // The 20 characters are the length of "content-disposition:", compared in any case.
      if (Lower(line.substr(0, 20)).starts_with("content-disposition:")) {
        part.name = Parameter(line, "name");
        // The parameter's presence alone makes the part a file, even with an empty file name.
        if (Lower(line).find("filename=") != std::string::npos) {
          part.isFile = true;
          part.fileName = Parameter(line, "filename");
        }
      }
      hpos = end + 2;
    }
    const std::size_t valueStart = headersEnd + 4;
    // The CR LF before a delimiter belongs to the delimiter, so it is not part of the value; line
    // breaks inside the value are kept.
    const auto next = body.find("\r\n" + delimiter, valueStart);
    if (next == std::string_view::npos) {
      // No delimiter after the last value: take the rest without a final CR LF.
      std::string_view value = body.substr(valueStart);
      if (value.ends_with("\r\n")) value.remove_suffix(2);
      part.value = std::string(value);
      parts.push_back(std::move(part));
      break;
    }
    part.value = std::string(body.substr(valueStart, next - valueStart));
    parts.push_back(std::move(part));
    pos = next + 2;
  }
  return parts;
}

}  // namespace pmws
