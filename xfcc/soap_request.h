// The SOAP 1.1 requests of the Xfcc basic service.
#pragma once

#include <string>
#include <string_view>

namespace qor::xfcc {

inline constexpr std::string_view kXfccNamespace = "http://www.bennedik.com/webservices/XfccBasic";

// What MakeAMove sends besides the account.
struct MoveRequest {
    std::string gameId;
    int moveNumber = 0;  // the full-move number of the move
    std::string move;    // the move in English short algebraic notation, "Nf3"
    bool resign = false;
    bool acceptDraw = false;
    bool offerDraw = false;
    bool claimDraw = false;
    std::string message;  // UTF-8
};

// Text with the five XML special characters escaped.
std::string XmlEscaped(std::string_view text);

std::string GetMyGamesRequest(std::string_view user, std::string_view password);
std::string MakeAMoveRequest(std::string_view user, std::string_view password,
                             const MoveRequest& move);

// The SOAPAction header value of an operation, quotes included.
std::string SoapAction(std::string_view operation);

}  // namespace qor::xfcc
