// qor_perft [depth]: counts the leaf positions below the initial position and reports the
// time and leaves per second, for comparing the generator with other programs.
#include <chrono>
#include <cstdlib>
#include <iostream>

#include "core/bitboard.h"
#include "core/movegen.h"

int main(int argc, char** argv) {
    const int depth = argc > 1 ? std::atoi(argv[1]) : 6;
    if (depth < 0 || depth > 12) {
        std::cerr << "usage: qor_perft [depth 0-12]\n";
        return 2;
    }
    qor::bitboard::Tables();  // built at first use; not part of the count
    const qor::Position start = qor::InitialPosition();
    const auto begin = std::chrono::steady_clock::now();
    const std::uint64_t leaves = qor::Perft(start, depth);
    const auto end = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(end - begin).count();
    std::cout << "Nodes searched: " << leaves << "\n"
              << "Time us: " << static_cast<long long>(seconds * 1e6 + 0.5) << "\n"
              << "Leaves per second: "
              << static_cast<long long>(seconds > 0 ? static_cast<double>(leaves) / seconds : 0.0)
              << "\n";
    return 0;
}
