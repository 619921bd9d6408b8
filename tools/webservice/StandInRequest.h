#pragma once
// The stand-in's reading of one HTTP request: the request line, the headers
// and a multipart/form-data body. The body parser is deliberately tolerant:
// the program puts a closing line ("--" boundary "--") in the middle of the
// body wherever a field's value is empty, and the fields after it still count.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pmws {

struct FormPart {
  std::string name;      // wire bytes
  std::string fileName;  // set for a file part
  bool isFile = false;
  bool isClosingLine = false;  // a closing line met in the body (name and value empty)
  std::string value;           // wire bytes
};

struct HttpRequest {
  std::string method;
  std::string path;  // without a query
  std::string query;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
  std::string raw;              // the whole request as received
  std::vector<FormPart> parts;  // in body order, closing lines included

  // The value of the first part of that name (nullopt when absent).
  std::optional<std::string> Field(std::string_view name) const;
  std::string FieldOr(std::string_view name, std::string_view fallback = {}) const;
  const FormPart* File(std::string_view name) const;
};

// Result of looking at the bytes received so far.
enum class ParseState { NeedMore, Complete, Bad };

// Parses `bytes` when they hold a whole request (headers and Content-Length
// bytes of body). `consumed` is the request's length.
ParseState ParseHttpRequest(std::string_view bytes, HttpRequest& request, std::size_t& consumed);

// The parts of a multipart body with the given boundary.
std::vector<FormPart> ParseMultipart(std::string_view body, std::string_view boundary);

}  // namespace pmws
