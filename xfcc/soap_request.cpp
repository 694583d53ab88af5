/*
 * Requests are built as plain text: Parameter adds one escaped element after another to a string,
 * and Envelope wraps that string in the operation's element and the SOAP frame. Escaping takes
 * place in Parameter alone, so values must pass through it on their way into a request. The
 * envelope declares UTF-8 and nothing is converted here, so the callers supply UTF-8 text.
 */
#include "xfcc/soap_request.h"

namespace qor::xfcc {

namespace {

// The parameters go in as they are, being markup already; escaping them here would destroy their
// tags. The namespace is set as the default on the operation's element, so the parameters inside
// belong to it without a prefix.
std::string Envelope(std::string_view operation, std::string_view parameters) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
        "<soap:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
        "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">\r\n<soap:Body>\r\n<";
    text += operation;
    text += " xmlns=\"";
    text += kXfccNamespace;
    text += "\">\r\n";
    text += parameters;
    text += "</";
    text += operation;
    text += ">\r\n</soap:Body>\r\n</soap:Envelope>\r\n";
    return text;
}

// The name is written unescaped and must be a valid element name; the value may be any text, so
// that a password "a&b" goes out as "a&amp;b".
void Parameter(std::string& out, std::string_view name, std::string_view value) {
    out += '<';
    out += name;
    out += '>';
    out += XmlEscaped(value);
    out += "</";
    out += name;
    out += ">\r\n";
}

std::string_view Flag(bool value) {
    return value ? "true" : "false";
}

}  // namespace

std::string XmlEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // One pass over the source text, so the ampersands of the entities written are not escaped
    // again: "<&" becomes "&lt;&amp;".
    for (const char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string GetMyGamesRequest(std::string_view user, std::string_view password) {
    std::string parameters;
    Parameter(parameters, "username", user);
    Parameter(parameters, "password", password);
    return Envelope("GetMyGames", parameters);
}

std::string MakeAMoveRequest(std::string_view user, std::string_view password,
                             const MoveRequest& move) {
    // The elements go out in the order of these calls, and flags that are false and an empty
    // message are sent as well.
    std::string parameters;
    Parameter(parameters, "username", user);
    Parameter(parameters, "password", password);
    Parameter(parameters, "gameId", move.gameId);
    Parameter(parameters, "resign", Flag(move.resign));
    Parameter(parameters, "acceptDraw", Flag(move.acceptDraw));
    Parameter(parameters, "movecount", std::to_string(move.moveNumber));
    Parameter(parameters, "myMove", move.move);
    Parameter(parameters, "offerDraw", Flag(move.offerDraw));
    Parameter(parameters, "claimDraw", Flag(move.claimDraw));
    Parameter(parameters, "myMessage", move.message);
    return Envelope("MakeAMove", parameters);
}

// The operation must be the same name that Envelope gets for the body, as the header and the
// element both tell the server what is asked.
std::string SoapAction(std::string_view operation) {
    return "\"" + std::string(kXfccNamespace) + "/" + std::string(operation) + "\"";
}

}  // namespace qor::xfcc
