#pragma once
// The texts of a test feedback: the request's fields, the comment's tidying,
// the reply box and the address of the test's introduction page.
#include <QString>
#include <string>

#include "exchange/WebServiceProtocol.h"
#include "foundation/net/WebServiceConfig.h"
#include "players/User.h"

namespace pm {

inline constexpr const char* kFeedbackScript = "/room2/enqdreamuete.php";

// The comment with the lines that hold nothing but blanks (half- and
// full-width) removed, walking from the last line up; other lines are kept
// as they stand.
QString RemoveBlankLines(const QString& comment);

// The request's fields in order, in program text (UTF-8). `comment` uses
// "\r\n" between lines; `stars` is 0 (no rating) to 5.
WireFields FeedbackFields(const std::string& comment, int stars, const std::string& testCode,
                          const std::string& testFileName, const User& user, const WebServiceConfig& service);

// The reply box's text; `accepted` is set when the result code is "00".
std::string FeedbackReplyText(const std::string& replyData, bool* accepted);

// The introduction page of a test: "ホームページ" cut before its last "/",
// then "/room2/showinfo.php?code=…&fn=…" with both values percent-encoded.
std::string TestInfoPageUrl(const std::string& homePage, const std::string& testCode,
                            const std::string& testFileName);

}  // namespace pm
