/*
 * Turns a test's feedback into text for the web service and its reply into text for the user. The
 * functions keep no state between calls: the comment is tidied first, then placed in the ordered
 * form fields, and the reply's tab-separated fields are joined into one message.
 */
#include "contest/feedback/FeedbackRequest.h"

#include <QStringList>
#include <QUrl>

#include "foundation/text/Fields.h"

namespace pm {

QString RemoveBlankLines(const QString& comment) {
  QStringList lines = comment.split(QStringLiteral("\r\n"));
  // Text without "\r\n" comes back as a single piece and is split at "\n" instead; the result is
  // joined with "\r\n" either way.
  if (lines.size() == 1) lines = comment.split(QLatin1Char('\n'));
  // Walking down keeps the indexes of lines not yet visited valid after a removal.
  for (int i = lines.size() - 1; i >= 0; --i) {
    QString line = lines[i];
    // line is a copy, so blanks inside a line that is kept stay in the comment.
    line.remove(QChar(0x3000)).remove(QLatin1Char(' '));
    if (line.trimmed().isEmpty()) lines.removeAt(i);
  }
  return lines.join(QStringLiteral("\r\n"));
}

WireFields FeedbackFields(const std::string& comment, int stars, const std::string& testCode,
                          const std::string& testFileName, const User& user,
                          const WebServiceConfig& service) {
  return {{"kansou", EscapeWebTextUntrimmed(comment)},
          {"hosi", std::to_string(stars)},
          {"testcode", testCode},
          {"fn", testFileName},
          {"playername", user.Name},
          {"playercode", user.PlayerCode},
          {"playerteamcode", user.TeamCode},
          {"playerteamname", user.TeamName},
          {"playerschcode", user.SchCode},
          {"playerschname", user.SchName},
          {"passdreamword", service.contestAccessValue},
          {"version", service.version}};
}

std::string FeedbackReplyText(const std::string& replyData, bool* accepted) {
  const std::string result = GetField('\t', replyData, 0);
  std::string text = result + " " + ExpandMessageBreaks(GetField('\t', replyData, 1));
  // Fields 2 and 3 become paragraphs of their own, and empty ones leave no gap.
  for (int i = 2; i <= 3; ++i) {
    const std::string line = ExpandMessageBreaks(GetField('\t', replyData, i));
    if (!line.empty()) text += "\r\n\r\n" + line;
  }
  if (accepted) *accepted = result == "00";
  return text;
}

std::string TestInfoPageUrl(const std::string& homePage, const std::string& testCode,
                            const std::string& testFileName) {
  const auto slash = homePage.rfind('/');
  // "host/top/index.html" becomes "host/top"; an address without a slash is kept whole.
  const std::string site = slash == std::string::npos ? homePage : homePage.substr(0, slash);
  auto encode = [](const std::string& value) {
    return QUrl::toPercentEncoding(QString::fromStdString(value)).toStdString();
  };
  return site + "/room2/showinfo.php?code=" + encode(testCode) + "&fn=" + encode(testFileName);
}

}  // namespace pm
