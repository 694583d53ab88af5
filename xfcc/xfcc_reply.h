// Reading the replies of an Xfcc server: SOAP 1.1 envelopes around a GetMyGames or a
// MakeAMove response. Pure functions over the bytes received; every fault, a SOAP fault
// included, comes back in words.
#pragma once

#include <string_view>

#include "xfcc/xfcc_game.h"

namespace qor::xfcc {

GamesReply ParseGamesReply(std::string_view bytes);
MoveReply ParseMoveReply(std::string_view bytes);

}  // namespace qor::xfcc
