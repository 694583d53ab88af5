// A small reference collection for the tests of the opening tree: a PGN written into a
// folder, registered in a working folder and indexed there.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string_view>

#include "reference/collection.h"

namespace qor::testing_reference {

// Five games with a transposition (1. d4 d5 2. Nf3 and 1. Nf3 d5 2. d4), ratings on some,
// years on all, and the same player spelt "Olsen, Olga" and "Olsen, O.".
inline constexpr std::string_view kSmallCollection =
    "[Event \"Corr Open\"]\n[Site \"ICCF\"]\n[Date \"2001.05.01\"]\n[Round \"1\"]\n"
    "[White \"Smith, John\"]\n[Black \"Olsen, Olga\"]\n[Result \"1-0\"]\n"
    "[WhiteElo \"2400\"]\n[BlackElo \"2350\"]\n\n1. e4 e5 2. Nf3 Nc6 1-0\n\n"
    "[Event \"Corr Open\"]\n[Site \"ICCF\"]\n[Date \"1999.??.??\"]\n[Round \"2\"]\n"
    "[White \"Olsen, Olga\"]\n[Black \"Brown, Ann\"]\n[Result \"1/2-1/2\"]\n\n"
    "1. e4 e5 2. Nf3 Nf6 1/2-1/2\n\n"
    "[Event \"Email Cup\"]\n[Site \"LSS\"]\n[Date \"2010.01.01\"]\n[Round \"3\"]\n"
    "[White \"Meier, Hans\"]\n[Black \"Olsen, O.\"]\n[Result \"0-1\"]\n"
    "[WhiteElo \"2200\"]\n[BlackElo \"2450\"]\n\n1. e4 c5 2. Nf3 d6 0-1\n\n"
    "[Event \"Email Cup\"]\n[Site \"LSS\"]\n[Date \"2005.03.03\"]\n[Round \"4\"]\n"
    "[White \"Brown, Ann\"]\n[Black \"Smith, J.\"]\n[Result \"1-0\"]\n\n"
    "1. d4 d5 2. Nf3 Nf6 1-0\n\n"
    "[Event \"Email Cup\"]\n[Site \"LSS\"]\n[Date \"2006.04.04\"]\n[Round \"5\"]\n"
    "[White \"Smith, John\"]\n[Black \"Meier, Hans\"]\n[Result \"0-1\"]\n\n"
    "1. Nf3 d5 2. d4 Nf6 0-1\n\n";

inline void WriteText(const std::filesystem::path& file, std::string_view text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

// Registers the PGN in the working folder and builds its index; the test fails when either
// does not work.
inline reference::Collection RegisterAndBuild(const std::filesystem::path& startDirectory,
                                              const std::filesystem::path& pgn) {
    reference::Collection collection;
    const reference::Outcome added = reference::AddCollection(startDirectory, pgn, {}, &collection);
    EXPECT_TRUE(added.ok) << (added.reasons.empty() ? "" : added.reasons.front());
    reference::BuildRequest request;
    request.pgn = collection.pgn;
    request.indexFolder = collection.indexFolder;
    request.threads = 2;
    const reference::BuildOutcome built = reference::BuildIndex(request);
    EXPECT_TRUE(built.outcome.ok) << reference::BuildSummary(built);
    return collection;
}

}  // namespace qor::testing_reference
