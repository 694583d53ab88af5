/*
 * Turns the raw bytes of a SOAP reply into a GamesReply or a MoveReply. Both parsers run the same
 * path: ReadResponse loads the XML, ReadBody unwraps envelope and body and catches faults, and the
 * parser then picks its fields from the element that is left. Failures travel as text in an error
 * string, and the parsers look at the content only when that string is empty. The nodes are
 * handles into the pugixml document, so each parser keeps the document as a local until its fields
 * are copied out.
 */
#include "xfcc/xfcc_reply.h"

#include <charconv>
#include <cstring>
#include <pugixml.hpp>
#include <string>

#include "interchange/pgn_encoding.h"

namespace qor::xfcc {

namespace {

// The element name without its namespace prefix: servers differ in the prefixes they use.
std::string_view LocalName(const pugi::xml_node& node) {
    // The view points into the document's own memory. For "soap:Body" the colon is at 4, so five
    // characters go and "Body" is left.
    std::string_view name = node.name();
    if (const auto colon = name.rfind(':'); colon != std::string_view::npos)
        name.remove_prefix(colon + 1);
    return name;
}

// Looks at direct children only and returns the first match. Without one it returns a null node,
// which pugixml lets callers query like an empty element, so lookups can be chained without a
// check.
pugi::xml_node Child(const pugi::xml_node& parent, std::string_view name) {
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element && LocalName(child) == name) return child;
    return {};
}

// Text of blanks alone becomes empty, so callers can treat it like a missing element. For " ab "
// first is 1 and last is 2, which gives a length of 2.
std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// A missing element and an empty one both give an empty string here; NumberOf therefore fetches
// the node itself.
std::string TextOf(const pugi::xml_node& parent, std::string_view name) {
    return std::string(Child(parent, name).child_value());
}

// XML Schema allows both spellings of a true boolean. Any other text, or no element, counts as
// false.
bool FlagOf(const pugi::xml_node& parent, std::string_view name) {
    const std::string value = Trimmed(TextOf(parent, name));
    return value == "true" || value == "1";
}

std::optional<int> NumberOf(const pugi::xml_node& parent, std::string_view name) {
    const pugi::xml_node node = Child(parent, name);
    if (!node) return std::nullopt;
    const std::string value = Trimmed(node.child_value());
    int number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // The whole text must be a number that fits an int: "12" gives 12, while "12h" stops before
    // the end and gives none, as does an overflow.
    if (error != std::errc() || end != value.data() + value.size() || value.empty())
        return std::nullopt;
    return number;
}

// The element inside the SOAP body, or the reason there is none.
struct BodyContent {
    // Null whenever error is set; valid only as long as the document it came from.
    pugi::xml_node content;
    std::string error;
};

BodyContent ReadBody(const pugi::xml_document& document, const pugi::xml_parse_result& parsed) {
    if (!parsed)
        return {{},
                "the server's reply is not well-formed XML (" + std::string(parsed.description()) +
                    " at byte " + std::to_string(parsed.offset) + ")"};
    const pugi::xml_node envelope = document.document_element();
    if (!envelope || LocalName(envelope) != "Envelope")
        return {{}, "the server's reply is not a SOAP envelope"};
    const pugi::xml_node body = Child(envelope, "Body");
    if (!body) return {{}, "the server's reply has no SOAP body"};
    pugi::xml_node content = body.first_child();
    while (content && content.type() != pugi::node_element)
        content = content.next_sibling();
    if (!content) return {{}, "the server's reply has an empty SOAP body"};
    // Tested before ReadResponse compares the element name, so that the user sees the server's
    // reason and not just that the answer does not match.
    if (LocalName(content) == "Fault") {
        std::string reason = Trimmed(TextOf(content, "faultstring"));
        if (reason.empty()) reason = Trimmed(TextOf(content, "faultcode"));
        if (reason.empty()) reason = "no reason given";
        // Messages are the program's own Windows-1252 texts, like every message it shows.
        return {{}, "the server reported a fault: " + Windows1252FromFileBytes(reason)};
    }
    return {content, {}};
}

// The body's answer to the operation, or why the bytes are none.
BodyContent ReadResponse(pugi::xml_document& document, std::string_view bytes,
                         const std::string& operation) {
    // load_buffer parses a copy, so the nodes do not depend on the caller's bytes afterwards.
    const pugi::xml_parse_result parsed = document.load_buffer(bytes.data(), bytes.size());
    BodyContent body = ReadBody(document, parsed);
    // The error is tested first because the content is null then, and the comparison would replace
    // the real reason. For "GetMyGames" the element must be "GetMyGamesResponse", under any
    // prefix.
    if (body.error.empty() && LocalName(body.content) != operation + "Response")
        return {{}, "the server's reply is not an answer to " + operation};
    return body;
}

}  // namespace

GamesReply ParseGamesReply(std::string_view bytes) {
    GamesReply reply;
    pugi::xml_document document;
    BodyContent body = ReadResponse(document, bytes, "GetMyGames");
    if (!body.error.empty()) {
        reply.error = std::move(body.error);
        return reply;
    }
    // A server with no games may leave the result element out altogether.
    const pugi::xml_node result = Child(body.content, "GetMyGamesResult");
    // With no result element the node is null and the loop does not run, which leaves an empty
    // list without an error.
    for (pugi::xml_node node = result.first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element || LocalName(node) != "XfccGame") continue;
        ServerGame game;
        game.id = Trimmed(TextOf(node, "id"));
        // One game without an id rejects the whole reply. The games read so far are dropped, so an
        // error never comes with a partial list.
        if (game.id.empty()) {
            reply.games.clear();
            reply.error = "the server's reply holds a game without an id";
            return reply;
        }
        game.white = Trimmed(TextOf(node, "white"));
        game.black = Trimmed(TextOf(node, "black"));
        game.event = Trimmed(TextOf(node, "event"));
        game.site = Trimmed(TextOf(node, "site"));
        game.eventDate = Trimmed(TextOf(node, "eventDate"));
        game.myTurn = FlagOf(node, "myTurn");
        game.hasWhite = FlagOf(node, "hasWhite");
        game.drawOffered = FlagOf(node, "drawOffered");
        // An optional keeps "0 days left" apart from a server that gives no time.
        game.daysPlayer = NumberOf(node, "daysPlayer");
        game.hoursPlayer = NumberOf(node, "hoursPlayer");
        game.minutesPlayer = NumberOf(node, "minutesPlayer");
        game.daysOpponent = NumberOf(node, "daysOpponent");
        game.hoursOpponent = NumberOf(node, "hoursOpponent");
        game.minutesOpponent = NumberOf(node, "minutesOpponent");
        game.moves = Trimmed(TextOf(node, "moves"));
        game.result = Trimmed(TextOf(node, "result"));
        game.message = Trimmed(TextOf(node, "message"));
        game.timeControl = Trimmed(TextOf(node, "timeControl"));
        game.whiteElo = NumberOf(node, "whiteElo");
        game.blackElo = NumberOf(node, "blackElo");
        game.gameLink = Trimmed(TextOf(node, "gameLink"));
        game.noEngines = FlagOf(node, "noEngines");
        game.noOpeningBooks = FlagOf(node, "noOpeningBooks");
        game.noDatabases = FlagOf(node, "noDatabases");
        game.noTablebases = FlagOf(node, "noTablebases");
        reply.games.push_back(std::move(game));
    }
    return reply;
}

MoveReply ParseMoveReply(std::string_view bytes) {
    MoveReply reply;
    pugi::xml_document document;
    BodyContent body = ReadResponse(document, bytes, "MakeAMove");
    if (!body.error.empty()) {
        reply.error = std::move(body.error);
        return reply;
    }
    reply.result = Trimmed(TextOf(body.content, "MakeAMoveResult"));
    // A refusal such as "InvalidMove" is still a reply that was read: it stands in result and
    // leaves error empty. Callers must check both.
    if (reply.result.empty()) reply.error = "the server's reply to MakeAMove holds no result";
    return reply;
}

std::string MoveResultText(const std::string& code) {
    struct Meaning {
        const char* code;
        const char* text;
    };
    static constexpr Meaning kMeanings[] = {
        {"Success", "the move was accepted"},
        {"ServerError", "the server failed"},
        {"AuthenticationFailed", "the user name or password was refused"},
        {"InvalidGameID", "the server knows no game of that id"},
        {"NotYourGame", "the game is not yours"},
        {"NotYourTurn", "it is not your turn"},
        {"InvalidMoveNumber", "the move number does not match the server's game"},
        {"InvalidMoveFormat", "the server cannot read the move"},
        {"InvalidMove", "the server refused the move as illegal"},
        {"NoDrawWasOffered", "no draw was offered"},
        {"LostOnTime", "the game was lost on time"},
        {"YouAreOnLeave", "you are on leave"},
        {"MoveIsAmbiguous", "the move is ambiguous"},
    };
    // The match is exact, case included. A code outside the table is shown as it came, so "Foo"
    // gives "the server answered Foo".
    for (const Meaning& meaning : kMeanings)
        if (code == meaning.code) return meaning.text;
    return "the server answered " + code;
}

}  // namespace qor::xfcc
