// The two operations of the Xfcc basic service a player needs: the list of the player's
// games and sending a move. Transport faults, HTTP statuses, SOAP faults and replies that
// cannot be read all come back as the error in words; the password never appears in one.
#pragma once

#include <string>

#include "core/session.h"

#include "xfcc/http_post.h"
#include "xfcc/soap_request.h"
#include "xfcc/xfcc_game.h"

namespace qor::xfcc {

// A server account as the settings keep it (name, the service's address such as
// "https://www.iccf.com/XfccBasic.asmx", user name); the password is kept elsewhere.
// The account's texts are Windows-1252, as the settings file keeps them; the password is
// UTF-8 as typed.
using Account = ServerAccount;

GamesReply GetMyGames(const Account& account, const std::string& password,
                      const TransportOptions& options);

MoveReply MakeAMove(const Account& account, const std::string& password, const MoveRequest& move,
                    const TransportOptions& options);

}  // namespace qor::xfcc
