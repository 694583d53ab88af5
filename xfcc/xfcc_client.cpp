/*
 * Both operations run through Exchange, which posts a finished request, judges the transport and
 * the HTTP status, and hands the body to the parser given for that reply type. Problems end up in
 * the reply's error with the account's name in front, so a caller has one field to test before
 * using the rest.
 */
#include "xfcc/xfcc_client.h"

#include "interchange/pgn_encoding.h"
#include "xfcc/xfcc_reply.h"

namespace qor::xfcc {

namespace {

// The transport's or the status's fault, or empty when the body is a reply to read. A SOAP
// fault comes with status 500, so a readable fault is reported in its own words.
template <typename Reply, typename Parse>
Reply Exchange(const Account& account, std::string_view operation, const std::string& request,
               const TransportOptions& options, Parse parse) {
    Reply reply;
    const HttpReply http = PostSoap(account.url, SoapAction(operation), request, options);
    const std::string where = account.name + ": ";
    if (!http.error.empty()) {
        reply.error = where + http.error;
        return reply;
    }
    // The body is parsed even under a failing status, since it may hold a SOAP fault. Other parse
    // errors are dropped, as an ordinary error page would merely add that it is no SOAP reply.
    if (http.status < 200 || http.status >= 300) {
        const Reply parsed = parse(http.body);
        // These words must stay the same as those ReadBody puts before a fault, or the server's
        // reason is lost from the message.
        const std::string fault =
            parsed.error.rfind("the server reported a fault", 0) == 0 ? " - " + parsed.error : "";
        const std::string moved =
            http.redirect.empty() ? "" : " (moved to " + http.redirect + "; change the address)";
        reply.error =
            where + "the server answered HTTP " + std::to_string(http.status) + moved + fault;
        return reply;
    }
    reply = parse(http.body);
    if (!reply.error.empty()) reply.error = where + reply.error;
    return reply;
}

}  // namespace

GamesReply GetMyGames(const Account& account, const std::string& password,
                      const TransportOptions& options) {
    // The request is UTF-8, so the user name is converted from the settings' encoding; the
    // password is UTF-8 already and goes in unchanged.
    return Exchange<GamesReply>(account, "GetMyGames",
                                GetMyGamesRequest(Utf8FromWindows1252Text(account.user), password),
                                options, ParseGamesReply);
}

MoveReply MakeAMove(const Account& account, const std::string& password, const MoveRequest& move,
                    const TransportOptions& options) {
    return Exchange<MoveReply>(
        account, "MakeAMove",
        MakeAMoveRequest(Utf8FromWindows1252Text(account.user), password, move), options,
        ParseMoveReply);
}

}  // namespace qor::xfcc
