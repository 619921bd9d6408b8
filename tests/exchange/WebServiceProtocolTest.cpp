// The request frame byte for byte, the query and escaping rules, and the
// reply assembler fed in one piece, byte by byte and in random chunks.
#include <gtest/gtest.h>

#include <random>

#include "exchange/WebServicePolicy.h"
#include "exchange/WebServiceProtocol.h"
#include "foundation/text/Cp932.h"

namespace pm {
namespace {

// Nine characters, "=", nine characters: the same shape that BoundaryHasNineCharactersEachSide
// demands of MakeFormBoundary. It has to be defined above kClosing, which is built from it at
// program start.
const std::string kBoundary = "0123ABCDZ=9XYZ87654";

// Gives the text expected for one field that has a value. The value goes in raw, so a CP932 string
// keeps its own bytes and length.
std::string Part(const std::string& name, const std::string& value) {
  return "--" + kBoundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value +
         "\r\n";
}
// Ends a body, and also stands in place of a field whose value is empty, so it can occur in mid
// body as well.
const std::string kClosing = "--" + kBoundary + "--\r\n";

TEST(WebServiceProtocol, RequestIsByteExactWithAnEmptyValueInMidBody) {
  const std::string name = Utf8ToCp932("たろう");  // 6 bytes in CP932, 9 in UTF-8
  const WireFields fields = {{"pw", "7k42m8Pz"}, {"playername", name}, {"teamname", ""}, {"ver", "200"}};
  const std::string body = BuildFormBody(kBoundary, fields);
  // The empty teamname turns into a closing line while its neighbours keep their order. The sizes
  // add up to the length checked below: 78 for pw, 84 for playername, 25 for the closing line, 74
  // for ver and 25 for the last line, 286 in all.
  const std::string expectedBody =
      Part("pw", "7k42m8Pz") + Part("playername", name) + kClosing + Part("ver", "200") + kClosing;
  ASSERT_EQ(body, expectedBody);
  const std::string request = BuildPostRequest("/room2/getlist.php", "www.pelmora.example", kBoundary, body);
  const std::string expected =
      "POST /room2/getlist.php HTTP/1.1\r\n"
      "Content-Length: " +
      std::to_string(expectedBody.size()) +
      "\r\n"
      "Content-Type: multipart/form-data; boundary=" +
      kBoundary +
      "\r\n"
      "Host: www.pelmora.example\r\n"
      "\r\n" +
      expectedBody;
  EXPECT_EQ(request, expected);
  // The length counts the CP932 bytes of the raw value (289 with UTF-8).
  EXPECT_NE(request.find("Content-Length: 286\r\n"), std::string::npos) << request.substr(0, 60);
}

TEST(WebServiceProtocol, FilePartSitsBeforeTheClosingLine) {
  // The length is given because a plain C string would end at the zero byte: 8 characters and the
  // bytes 00, 01 and FF make 11.
  const std::string bytes("pelmora2\0\x01\xff", 11);
  const std::string part = MakeFilePart(kBoundary, "a.clz", bytes);
  // The part ends with the line break after the bytes and brings no closing line of its own.
  EXPECT_EQ(part, "--" + kBoundary +
                      "\r\nContent-Disposition: form-data; name=\"upfile\"; filename=\"a.clz\"\r\n"
                      "Content-Type: application/zip\r\nContent-Transfer-Encoding: binary\r\n\r\n" +
                      bytes + "\r\n");
}

TEST(WebServiceProtocol, BoundaryHasNineCharactersEachSide) {
  const std::string b = MakeFormBoundary();
  // An ASSERT, since the reads of b[9] and of the indexes up to 18 below need all 19 characters.
  ASSERT_EQ(b.size(), 19u);
  EXPECT_EQ(b[9], '=');
  // The cast matters because std::isdigit is undefined for a negative char.
  for (int i = 0; i < 19; ++i)
    if (i != 9)
      EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(b[i])) || (b[i] >= 'A' && b[i] <= 'Z')) << b;
}

TEST(WebServiceProtocol, QueryToFormDataSplitsItems) {
  struct Case {
    const char* query;
    std::string body;
  };
  // The last line of each body is the closing line; one before that stands for an item without a
  // value. In "a=x=y&b=2" the value of a stops at the second "=", so "y" is lost, which is why a
  // value holding "=" must be escaped first.
  const Case cases[] = {
      {"a=1&b=2", Part("a", "1") + Part("b", "2") + kClosing},
      {"a=1&&b=2&", Part("a", "1") + Part("b", "2") + kClosing},  // empty items skipped
      {"a=&b=2", kClosing + Part("b", "2") + kClosing},           // empty value: closing line
      {"a=x=y&b=2", Part("a", "x") + Part("b", "2") + kClosing},  // a second "=" cuts the value
      {"a=1&stray&b=2", Part("a", "1") + kClosing + Part("b", "2") + kClosing},
      {"", kClosing},
  };
  for (const auto& c : cases) EXPECT_EQ(QueryToFormData(kBoundary, c.query), c.body) << c.query;
}

TEST(WebServiceProtocol, QueryValuesCannotAddOrOverrideFields) {
  // A typed name holding "&", "=" and "%" travels as one value.
  const std::string typed = Utf8ToCp932("A&playercode=X%41=ソ");
  // Unescaped, the "&" would end the typed name at "A" and start a second playercode item ahead of
  // the real one.
  const std::string query = MakeQueryText({{"playername", typed}, {"playercode", "12345"}});
  EXPECT_EQ(QueryToFormData(kBoundary, query),
            Part("playername", typed) + Part("playercode", "12345") + kClosing);
  // Values without those characters are unchanged on the wire.
  const std::string plain = Utf8ToCp932("ぺるもら 太郎?");
  // The blank and the "?" go out as they are, whereas EscapeWebText rewrites both.
  EXPECT_EQ(MakeQueryText({{"n", plain}}), "n=" + plain);
  // This text looks escaped already. It must come back with "%25" and not "%", so the percent sign
  // needs escaping too.
  EXPECT_EQ(UnescapeQueryValue(EscapeQueryValue("%25%&=")), "%25%&=");
}

TEST(WebServiceProtocol, EscapeWebText) {
  // Blanks and line breaks at the ends are dropped. Inside, a blank becomes %20, "?" becomes %3F
  // and CR LF becomes %0D%0A, while "&" and "%" pass unchanged, so this escaping does not protect
  // query values.
  EXPECT_EQ(EscapeWebText("  a b?c\r\nd&e%f \r\n"), "a%20b%3Fc%0D%0Ad&e%f");
  // Only the inner text makes the round trip; the outer white space, a leading tab included, is
  // trimmed for good.
  EXPECT_EQ(UnescapeWebText(EscapeWebText("\t x y?\r\nz ")), "x y?\r\nz");
  EXPECT_EQ(EscapeWebTextUntrimmed(" a "), "%20a%20");
  // In CP932 the full-width blank is the byte pair 81 40, and neither byte is the ASCII blank 20.
  const std::string sjis = Utf8ToCp932("テスト　です");  // full-width blank stays
  EXPECT_EQ(EscapeWebText(sjis), sjis);
}

TEST(WebServiceProtocol, MessageBreaksIgnoreCase) {
  // The input holds a backslash followed by a letter, not a real line break.
  EXPECT_EQ(ExpandMessageBreaks("a\\nb\\Nc"), "a\r\nb\r\nc");
}

// Wraps a body in a 200 reply that declares the body's true size. Without the length line the
// header is 44 bytes for any body, which keeps the sizes in the bounds test easy to work out.
std::string Ok200(const std::string& body, bool withLength = true) {
  return "HTTP/1.1 200 OK\r\n" +
         (withLength ? "Content-Length: " + std::to_string(body.size()) + "\r\n" : std::string{}) +
         "Content-Type: text/html\r\n\r\n" + body;
}

struct FeedResult {
  WebReplyAssembler::Status status;
  std::string data;
  std::string statusLine;
  std::string error;
};

// Feeds the reply in pieces of the given sizes (0 = whole) and reports.
FeedResult FeedIn(const std::string& reply, bool byLength, bool recognise,
                  const std::vector<std::size_t>& sizes) {
  WebReplyAssembler assembler(byLength, recognise);
  std::size_t pos = 0, i = 0;
  while (pos < reply.size()) {
    // An empty list feeds the reply whole. Otherwise the sizes are used in turn, over and over,
    // and a size of 0 counts as 1 so that the loop advances. Feeding goes on after the assembler
    // has decided, so late pieces must not change the outcome.
    const std::size_t n = sizes.empty() ? reply.size() : std::max<std::size_t>(1, sizes[i++ % sizes.size()]);
    assembler.Feed(std::string_view(reply).substr(pos, n));
    pos += n;
  }
  return {assembler.CurrentStatus(), assembler.ReplyData(), assembler.HttpStatusLine(),
          assembler.HasServiceError() ? assembler.ServiceErrorMessage() : std::string{}};
}

TEST(WebReplyAssembler, SameOutcomeInOnePieceByteByByteAndInRandomChunks) {
  std::string parcel = "pelmora2";
  // 7 and 256 share no factor, so the loop produces every byte value, zero bytes and line breaks
  // included.
  for (int i = 0; i < 3000; ++i) parcel += static_cast<char>(i * 7);
  parcel += "PELMOERR in the parcel bytes";  // length mode still downloads it
  struct Case {
    const char* name;
    std::string reply;
    bool byLength;
    bool recognise;
    WebReplyAssembler::Status status;
    std::string data;
  };
  using S = WebReplyAssembler::Status;
  // The end marker itself begins with "DADIDEDI", which the row with empty data puts to the test.
  // In the length row the header declares 8 + 3036 + 11 = 3055 bytes, both markers counted. The
  // last two rows are fetched by index below, so new rows belong after them.
  const Case cases[] = {
      {"end marker", Ok200("DADIDEDI00\tOK\t\tDADIDEDIEND") + "trailing junk", false, false, S::Complete,
       "00\tOK\t\t"},
      {"empty data", Ok200("DADIDEDIDADIDEDIEND"), false, true, S::Complete, ""},
      {"by length", Ok200("DADIDEDI" + parcel + "DADIDEDIEND"), true, true, S::Complete, parcel},
      {"404", "HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n\r\nnot", false, true, S::HttpError, ""},
      {"service error", Ok200("PELMODIEmaintenance\tcome back laterPELMOERR"), false, true, S::ServiceError,
       ""},
  };
  // The fixed seed repeats the same chunk sizes on each run, so a failure can be reproduced.
  std::mt19937 rng(42);
  for (const auto& c : cases) {
    // The whole reply is checked against the table first and then serves as the reference for the
    // cut-up feeds.
    const FeedResult whole = FeedIn(c.reply, c.byLength, c.recognise, {});
    EXPECT_EQ(whole.status, c.status) << c.name;
    EXPECT_EQ(whole.data, c.data) << c.name;
    const FeedResult bytes = FeedIn(c.reply, c.byLength, c.recognise, {1});
    // Fifty sizes of at most 40 cover no more than 2000 bytes, so the parcel reply goes through
    // the list more than once.
    std::vector<std::size_t> chunks(50);
    for (auto& n : chunks) n = std::uniform_int_distribution<std::size_t>(1, 40)(rng);
    const FeedResult random = FeedIn(c.reply, c.byLength, c.recognise, chunks);
    for (const FeedResult* r : {&bytes, &random}) {
      EXPECT_EQ(r->status, whole.status) << c.name;
      EXPECT_EQ(r->data, whole.data) << c.name;
      EXPECT_EQ(r->statusLine, whole.statusLine) << c.name;
      EXPECT_EQ(r->error, whole.error) << c.name;
    }
  }
  EXPECT_EQ(FeedIn(cases[3].reply, false, true, {1}).statusLine, "HTTP/1.1 404 Not Found");
  // The error text drops both markers and turns the tab into an empty line.
  EXPECT_EQ(FeedIn(cases[4].reply, false, true, {1}).error, "maintenance\r\n\r\ncome back later");
}

// The bounds of a reply: the text never holds more than the reply bound, the
// bytes before "DADIDEDI" never more than the header bound, and a length
// mode reply declaring more than the bound is refused on its header. A reply
// that fits exactly is complete.
TEST(WebReplyAssembler, RepliesBeyondTheirBoundsAreTooLarge) {
  using S = WebReplyAssembler::Status;
  const std::string data(1000, 'd');
  // The size is 44 header bytes, 8 for the first marker, 1000 of data and 11 for the end marker,
  // 1063 in all.
  const std::string exact = Ok200("DADIDEDI" + data + "DADIDEDIEND", false);
  struct Case {
    const char* name;
    std::string reply;
    bool byLength;
    std::int64_t headerBytes, replyBytes;
    S status;
  };
  // With a bound of 1058 only six characters of the end marker fit, so the reply never completes.
  // The huge declared length is refused although just a few bytes have come. In the last row the
  // bad status wins over the size of the body.
  const Case cases[] = {
      {"fits exactly", exact, false, 100, static_cast<std::int64_t>(exact.size()), S::Complete},
      {"one byte over", exact, false, 100, static_cast<std::int64_t>(exact.size()) - 1, S::TooLarge},
      {"end marker cut at the bound", exact, false, 100, static_cast<std::int64_t>(exact.size()) - 5,
       S::TooLarge},
      {"no end marker", Ok200("DADIDEDI" + std::string(5000, 'x'), false), false, 100, 2000, S::TooLarge},
      {"header without end", "HTTP/1.1 200 OK\r\n" + std::string(5000, 'h'), false, 1000, 100000,
       S::TooLarge},
      {"status line without end", std::string(5000, 'H'), false, 1000, 100000, S::TooLarge},
      {"marker past the header bound", Ok200(std::string(2000, ' ') + "DADIDEDIxDADIDEDIEND", false), false,
       1000, 100000, S::TooLarge},
      {"declared length over the bound", "HTTP/1.1 200 OK\r\nContent-Length: 2147483000\r\n\r\nDADIDEDIab",
       true, 1000, 100000, S::TooLarge},
      {"declared length within the bound", Ok200("DADIDEDI" + data + "DADIDEDIEND"), true, 1000, 100000,
       S::Complete},
      {"404 with a long body", "HTTP/1.1 404 Not Found\r\n" + std::string(5000, 'b'), false, 1000, 2000,
       S::HttpError},
  };
  for (const auto& c : cases) {
    for (const std::size_t piece : {std::size_t{0}, std::size_t{1}, std::size_t{97}}) {
      WebReplyAssembler assembler(c.byLength, true, c.headerBytes, c.replyBytes);
      const std::size_t step = piece == 0 ? c.reply.size() : piece;
      // Unlike FeedIn, this stops once the reply is decided, the way a receiver can.
      for (std::size_t pos = 0; pos < c.reply.size() && !assembler.ReplyDone(); pos += step)
        assembler.Feed(std::string_view(c.reply).substr(pos, step));
      EXPECT_EQ(assembler.CurrentStatus(), c.status) << c.name << " in pieces of " << piece;
      EXPECT_LE(static_cast<std::int64_t>(assembler.ReplyText().size()), c.replyBytes) << c.name;
      if (c.status == S::Complete) EXPECT_EQ(assembler.ReplyData(), data) << c.name;
    }
  }
}

TEST(WebReplyAssembler, StatusIsNotCheckedOnceTheDataMarkerIsThere) {
  // Decided on the first piece that holds a whole status line: with the data
  // marker in it, a status other than 200 is a normal reply.
  WebReplyAssembler a(false, false);
  // The reply must go in as one piece: a bad status line that ends before the marker has arrived
  // is an HttpError at once, as in WaitsWhileUndecided.
  EXPECT_EQ(a.Feed("HTTP/1.1 500 Oops\r\n\r\nDADIDEDIxDADIDEDIEND"), WebReplyAssembler::Status::Complete);
  EXPECT_EQ(a.ReplyData(), "x");
}

TEST(WebReplyAssembler, WaitsWhileUndecided) {
  WebReplyAssembler a(false, true);
  EXPECT_EQ(a.Feed("PELMOERR"), WebReplyAssembler::Status::ServiceError);  // short, but the marker counts
  WebReplyAssembler b(false, false);
  EXPECT_EQ(b.Feed("HTTP/1.1 40"), WebReplyAssembler::Status::Open);  // fewer than 12 characters
  EXPECT_EQ(b.Feed("4 Not Found"), WebReplyAssembler::Status::Open);  // status line not ended yet
  EXPECT_EQ(b.Feed("\r\n"), WebReplyAssembler::Status::HttpError);
  WebReplyAssembler c(false, false);
  EXPECT_EQ(c.Feed("HTTP/1.1 200 OK\r\nContent-Length: 99\r\n\r\n"), WebReplyAssembler::Status::Open);
  EXPECT_EQ(c.Feed("DADIDEDIabc"), WebReplyAssembler::Status::Open);
  // The end marker alone decides here. The declared 99 bytes never come, yet the reply is
  // complete, and ContentLength still reports 99.
  EXPECT_EQ(c.Feed("DADIDEDIEND"), WebReplyAssembler::Status::Complete);
  EXPECT_EQ(c.ReplyData(), "abc");
  EXPECT_EQ(c.ContentLength(), 99);
  // Once decided, later pieces are ignored.
  c.Feed("more");
  EXPECT_EQ(c.ReplyData(), "abc");
}

TEST(WebReplyAssembler, LengthModeEdgeCases) {
  // A header written in other letter case is not found: complete at once.
  WebReplyAssembler a(true, true);
  EXPECT_EQ(a.Feed("HTTP/1.1 200 OK\r\ncontent-length: 50\r\n\r\nDADIDEDIab"),
            WebReplyAssembler::Status::Complete);
  // 0 stands for a length that was not found, so there is nothing to wait for.
  EXPECT_EQ(a.ContentLength(), 0);
  EXPECT_EQ(a.ReplyData(), "");  // shorter than its markers: no data, no fault
  // A service error before the data still counts in length mode.
  WebReplyAssembler b(true, true);
  // There is no length here either, but the service error takes precedence over completing at
  // once.
  EXPECT_EQ(b.Feed("HTTP/1.1 200 OK\r\n\r\nPELMODIEx\tyPELMOERR"), WebReplyAssembler::Status::ServiceError);
  // Without "PELMODIE" the text starts at the eighth character.
  WebReplyAssembler c(false, true);
  // The characters "0" to "6" are skipped, and the text runs from "7" up to the marker.
  c.Feed("0123456789PELMOERR");
  EXPECT_EQ(c.ServiceErrorText(), "789");
}

TEST(WebServicePolicy, WindowsDifferAsTheTableSays) {
  const WebWindowPolicy* download = PolicyForPath("/room2/downdrumload.php");
  // PolicyForPath gives null for a path it does not know, so the pointer is checked before it is
  // used.
  ASSERT_NE(download, nullptr);
  EXPECT_EQ(download->className, "TFormDownload");
  // Length mode hangs on the window and the path together: the same download window reads
  // getlist.php by its end marker.
  EXPECT_TRUE(UsesLengthMode(*download, "/room2/downdrumload.php"));
  EXPECT_FALSE(UsesLengthMode(*download, "/room2/getlist.php"));
  EXPECT_TRUE(download->serviceErrorIsUtf8);
  EXPECT_TRUE(UsesLengthMode(PolicyOf(WebWindow::Main), "/myurldownload.php"));
  EXPECT_FALSE(PolicyOf(WebWindow::Feedback).recognisesServiceError);
  EXPECT_EQ(PolicyForPath("/room3/savemonjakiroku.php")->window, WebWindow::ContestMessage);
  EXPECT_EQ(PolicyForPath("/nowhere.php"), nullptr);
  EXPECT_EQ(HttpErrorMessage(PolicyOf(WebWindow::Settings), "HTTP/1.1 404 Not Found"),
            "ぺるもら情報を登録できませんでした。\r\n\r\nHTTP/1.1 404 Not Found");
  // The error is split at the blank: the name follows the TCP label and the description gets a
  // line of its own.
  EXPECT_EQ(SocketErrorMessage(PolicyOf(WebWindow::Upload), "WSAECONNREFUSED 接続が拒否されました"),
            "91 データを送信できません。\r\n\r\nTCPエラー：WSAECONNREFUSED\r\n接続が拒否されました");
}

}  // namespace
}  // namespace pm
