// Reading Xfcc replies: the games of GetMyGames, the code of MakeAMove, and every kind of
// reply that cannot be read, each reported in words.
#include <gtest/gtest.h>

#include "xfcc/soap_request.h"
#include "xfcc/xfcc_reply.h"

namespace qor {
namespace {

// The body is pasted in as it stands, so a case can pass unbalanced or empty content. The prefix s
// is declared here on the envelope, which is why the Fault case below may write s:Fault without
// declaring it again.
std::string Envelope(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><s:Envelope "
           "xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>" +
           body + "</s:Body></s:Envelope>";
}

// The envelope carries a prefix while the answer inside uses a default namespace and none, so
// elements have to be found by their local names. The move test below turns this round with the
// prefix m on the answer.
TEST(XfccReply, ReadsTheGamesWhateverThePrefixes) {
    const std::string reply = Envelope(
        "<GetMyGamesResponse xmlns=\"http://www.bennedik.com/webservices/XfccBasic\">"
        "<GetMyGamesResult><XfccGame><id>101</id><white>M\xc3\xa4kel\xc3\xa4, Ari</white>"
        "<black>B &amp; C</black><event>WS/1</event><site>ICCF</site><myTurn>true</myTurn>"
        "<hasWhite>false</hasWhite><daysPlayer>30</daysPlayer><hoursPlayer> 2 </hoursPlayer>"
        "<minutesPlayer>x</minutesPlayer><moves>1.e4 e5</moves><drawOffered>1</drawOffered>"
        "<result>Ongoing</result><message>hi</message></XfccGame>"
        "<XfccGame><id>102</id></XfccGame></GetMyGamesResult></GetMyGamesResponse>");
    const xfcc::GamesReply games = xfcc::ParseGamesReply(reply);
    // One unreadable number does not spoil the reply: minutesPlayer holds x, yet the error stays
    // empty and the game is kept with its other fields.
    EXPECT_EQ(games.error, "");
    // A fatal assertion, because the elements are indexed right after it.
    ASSERT_EQ(games.games.size(), 2u);
    const xfcc::ServerGame& game = games.games[0];
    EXPECT_EQ(game.id, "101");
    EXPECT_EQ(game.white, "M\xc3\xa4kel\xc3\xa4, Ari");
    EXPECT_EQ(game.black, "B & C");
    EXPECT_TRUE(game.myTurn);
    EXPECT_FALSE(game.hasWhite);
    EXPECT_TRUE(game.drawOffered);
    EXPECT_EQ(game.daysPlayer, 30);
    // The reply gives the hours as " 2 " with blanks around the digit, and they must not stop the
    // number from being read.
    EXPECT_EQ(game.hoursPlayer, 2);
    EXPECT_FALSE(game.minutesPlayer);  // not a number
    EXPECT_FALSE(game.daysOpponent);   // not given
    EXPECT_EQ(game.moves, "1.e4 e5");
    EXPECT_EQ(game.message, "hi");
    // The second game carries an id and nothing else, which is enough for it to be listed.
    EXPECT_EQ(games.games[1].id, "102");
}

// The side I play comes from hasWhite; a fetched game is filed as played with that colour.
TEST(XfccReply, ReadsWhichSideIPlay) {
    // Both spellings of a truth value are read, with blanks trimmed, and an empty element counts
    // as false rather than as an error.
    const std::pair<const char*, bool> cases[] = {
        {"true", true}, {" 1 ", true}, {"false", false}, {"0", false}, {"", false}};
    for (const auto& [value, white] : cases) {
        const xfcc::GamesReply games = xfcc::ParseGamesReply(
            Envelope(std::string("<GetMyGamesResponse><GetMyGamesResult><XfccGame><id>7</id>"
                                 "<hasWhite>") +
                     value + "</hasWhite></XfccGame></GetMyGamesResult></GetMyGamesResponse>"));
        ASSERT_EQ(games.games.size(), 1u) << value;
        EXPECT_EQ(games.games[0].hasWhite, white) << value;
    }
}

// An empty list is a valid answer, so callers must tell failure by the error text and not by the
// number of games. Both a missing and an empty result element count as no games.
TEST(XfccReply, NoGamesIsAnAnswerToo) {
    for (const char* body : {"<GetMyGamesResponse/>",
                             "<GetMyGamesResponse><GetMyGamesResult/></GetMyGamesResponse>"}) {
        const xfcc::GamesReply games = xfcc::ParseGamesReply(Envelope(body));
        EXPECT_EQ(games.error, "") << body;
        EXPECT_TRUE(games.games.empty());
    }
}

// The name becomes the last part of the test's name, so it must be unique and made of letters,
// digits or underscores, as GoogleTest requires.
struct BadReply {
    const char* name;
    std::string bytes;
    const char* error;  // the start of the message
};

class XfccBadReplyTest : public ::testing::TestWithParam<BadReply> {};

TEST_P(XfccBadReplyTest, IsReportedInWords) {
    const xfcc::GamesReply games = xfcc::ParseGamesReply(GetParam().bytes);
    EXPECT_TRUE(games.games.empty());
    // Just the start is compared, so a message may go on with details. An error shorter than the
    // expected text comes back whole from substr and fails the comparison instead of throwing.
    EXPECT_EQ(games.error.substr(0, std::string_view(GetParam().error).size()), GetParam().error)
        << games.error;
}

// In CutOff the envelope's opening takes 110 characters, so cutting at 150 leaves 40 of the body:
// the two opening tags of 20 and 18, then "<X". The reply thus ends inside a tag. In GameWithoutId
// the XML is sound and the missing id alone turns the whole reply into an error, with no games
// returned.
INSTANTIATE_TEST_SUITE_P(
    Cases, XfccBadReplyTest,
    ::testing::Values(
        BadReply{"Empty", "", "the server's reply is not well-formed XML"},
        BadReply{"Html", "<html><body>Service unavailable</body></html>",
                 "the server's reply is not a SOAP envelope"},
        BadReply{"CutOff",
                 Envelope("<GetMyGamesResponse><GetMyGamesResult><XfccGame><id>1").substr(0, 150),
                 "the server's reply is not well-formed XML"},
        BadReply{"NoBody", "<Envelope><Header/></Envelope>", "the server's reply has no SOAP body"},
        BadReply{"EmptyBody", Envelope(""), "the server's reply has an empty SOAP body"},
        BadReply{"Fault",
                 Envelope("<s:Fault><faultcode>s:Client</faultcode><faultstring>Bad user"
                          "</faultstring></s:Fault>"),
                 "the server reported a fault: Bad user"},
        BadReply{"OtherAnswer", Envelope("<MakeAMoveResponse/>"),
                 "the server's reply is not an answer to GetMyGames"},
        BadReply{"GameWithoutId",
                 Envelope("<GetMyGamesResponse><GetMyGamesResult><XfccGame><white>A</white>"
                          "</XfccGame></GetMyGamesResult></GetMyGamesResponse>"),
                 "the server's reply holds a game without an id"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(XfccReply, ReadsTheMoveResult) {
    struct Case {
        std::string bytes;
        const char* result;
        const char* error;
    };
    // A success and a refusal both fill result and leave error empty, since the server did answer.
    // The error is filled when the answer lacks a result or belongs to another call.
    for (const Case& c :
         {Case{Envelope("<MakeAMoveResponse><MakeAMoveResult>Success</MakeAMoveResult>"
                        "</MakeAMoveResponse>"),
               "Success", ""},
          Case{Envelope("<m:MakeAMoveResponse xmlns:m=\"x\"><m:MakeAMoveResult> InvalidMove "
                        "</m:MakeAMoveResult></m:MakeAMoveResponse>"),
               "InvalidMove", ""},
          Case{Envelope("<MakeAMoveResponse/>"), "",
               "the server's reply to MakeAMove holds no result"},
          Case{Envelope("<GetMyGamesResponse/>"), "",
               "the server's reply is not an answer to MakeAMove"}}) {
        const xfcc::MoveReply reply = xfcc::ParseMoveReply(c.bytes);
        EXPECT_EQ(reply.result, c.result);
        EXPECT_EQ(reply.error, c.error);
    }
    EXPECT_EQ(xfcc::MoveResultText("NotYourTurn"), "it is not your turn");
    // A code without a text of its own is passed on by name, so the user still sees what the
    // server said.
    EXPECT_EQ(xfcc::MoveResultText("Whatever"), "the server answered Whatever");
}

TEST(XfccRequest, EscapesWhatTheUserTyped) {
    const std::string request = xfcc::GetMyGamesRequest("a<b", "p&\"'>");
    EXPECT_NE(request.find("<username>a&lt;b</username>"), std::string::npos);
    // The ampersand must not be escaped after the other characters, or the &quot; made from the
    // quote would turn into &amp;quot;.
    EXPECT_NE(request.find("<password>p&amp;&quot;&apos;&gt;</password>"), std::string::npos);
    EXPECT_NE(request.find("<GetMyGames xmlns=\"http://www.bennedik.com/webservices/XfccBasic\">"),
              std::string::npos);
    xfcc::MoveRequest move;
    move.gameId = "42";
    move.moveNumber = 12;
    move.move = "Nf3";
    const std::string send = xfcc::MakeAMoveRequest("u", "p", move);
    // Flags that were not set are still written out as false, and an empty message as an empty
    // element, so the request has the same elements whatever the move.
    for (const char* part :
         {"<gameId>42</gameId>", "<resign>false</resign>", "<acceptDraw>false</acceptDraw>",
          "<movecount>12</movecount>", "<myMove>Nf3</myMove>", "<offerDraw>false</offerDraw>",
          "<claimDraw>false</claimDraw>", "<myMessage></myMessage>"})
        EXPECT_NE(send.find(part), std::string::npos) << part;
    // The quotation marks are part of the value, as SOAP 1.1 has the action sent as a quoted URI.
    EXPECT_EQ(xfcc::SoapAction("MakeAMove"),
              "\"http://www.bennedik.com/webservices/XfccBasic/MakeAMove\"");
}

}  // namespace
}  // namespace qor
