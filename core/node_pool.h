// Storage of fixed-size blocks for the nodes of game trees: every tree makes and frees nodes
// by the thousand, and one call of the general allocator per node cost an import an eighth of
// its time. Each thread keeps a list of free blocks and carves new ones from large chunks;
// blocks freed by another thread than the one that made them (a writer freeing what a reader
// built) go back to a shared store in batches once its list grows long, so that storage
// follows the number of nodes alive, not the number ever made. Chunks are kept until the
// process ends. Under AddressSanitizer the general allocator serves every block, so that the
// sanitizer still sees each one.
#pragma once

#include <cstddef>

namespace qor::node_pool {

// Storage for one block of `size` bytes (every call of a process with the same size),
// aligned for any type. Throws std::bad_alloc when no memory is left.
void* Take(std::size_t size);
// Gives back a block that Take gave; nullptr does nothing.
void Give(void* block, std::size_t size) noexcept;

// Whether blocks come from the pool (false under AddressSanitizer).
bool Pooled();
// Chunks made so far by all threads, for tests of the reuse.
std::size_t ChunksMade();

}  // namespace qor::node_pool
