// post --host HOST:PORT PATH [name=value ...]: posts the fields (CP932 on the
// wire) to a script of the web service through WebServiceProtocol and prints
// the reply data, or the error text on standard error.
#include <cstdio>
#include <iostream>
#include <string>

#include "Command.h"
#include "exchange/WebServiceExchange.h"
#include "foundation/text/Cp932.h"

namespace {

int RunPost(pmdev::Args& args) {
  if (!args.has("host")) throw pmdev::UsageError("--host HOST:PORT is required");
  const pm::ServiceEndpoint endpoint = pm::ServiceEndpointFromHostPort(args.get("host"));
  if (!endpoint.valid) throw pmdev::UsageError("--host must be HOST or HOST:PORT");
  const std::string path = args.at(0);
  if (path.empty() || path.front() != '/') throw pmdev::UsageError("PATH must begin with /");

  pm::WireFields fields;
  for (std::size_t i = 1; i < args.positional().size(); ++i) {
    const std::string& word = args.positional()[i];
    const auto eq = word.find('=');
    if (eq == std::string::npos || eq == 0) throw pmdev::UsageError("fields are name=value, not " + word);
    const std::string value = word.substr(eq + 1);
    fields.emplace_back(word.substr(0, eq), args.sjis() ? value : pm::Utf8ToCp932(value));
  }

  // The window that posts to this script decides how its reply ends.
  const pm::WebWindowPolicy* policy = pm::PolicyForPath(path);
  pm::WebServiceExchange exchange(policy ? policy->window : pm::WebWindow::Contest);
  exchange.StartRequest(endpoint, path, pm::BuildFormBody(exchange.Boundary(), fields));
  if (!exchange.Wait()) {
    std::string text = exchange.ErrorText();
    if (text.empty()) text = "the exchange was stopped";
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, "\n");
    std::cerr << text << "\n";
    return 1;
  }
  // Binary replies (the length-mode downloads) and --sjis go out as received.
  const bool raw = args.sjis() || exchange.Reply().ByLength();
  const std::string data = raw ? exchange.ReplyData() : pm::Cp932ToUtf8(exchange.ReplyData());
  std::fwrite(data.data(), 1, data.size(), stdout);
  if (!raw && !data.empty() && data.back() != '\n') std::fputc('\n', stdout);
  std::fflush(stdout);
  return 0;
}

}  // namespace

PELMORA_DEV_COMMAND("post", "post --host HOST:PORT PATH [name=value ...]",
                    "posts fields to a web-service script and prints the reply data", pmdev::AppKind::Core,
                    {}, RunPost);
