#include "core/node_pool.h"

#include <cassert>
#include <mutex>
#include <new>
#include <vector>

namespace qor::node_pool {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

// Blocks carved from one chunk, and handed between threads as one batch.
constexpr std::size_t kBatch = 1024;

struct FreeBlock {
    FreeBlock* next;
};

std::size_t SlotSize(std::size_t size) {
    constexpr std::size_t align = alignof(std::max_align_t);
    if (size < sizeof(FreeBlock)) size = sizeof(FreeBlock);
    return (size + align - 1) / align * align;
}

// What all threads share: batches of free blocks, and every chunk ever made.
struct SharedStore {
    std::mutex lock;
    struct Batch {
        FreeBlock* head;
        std::size_t count;
    };
    std::vector<Batch> batches;
    std::vector<void*> chunks;
};

SharedStore& Shared() {
    static SharedStore* store = new SharedStore;  // outlives every thread's cache
    return *store;
}

struct ThreadCache {
    FreeBlock* free = nullptr;
    std::size_t count = 0;
    // False once the thread is ending: a node freed by a later destructor (a static's) goes
    // straight to the shared store.
    bool alive = true;

    // The blocks still free when the thread ends go to the shared store, in batches.
    ~ThreadCache() {
        alive = false;
        while (free != nullptr) {
            FreeBlock* head = free;
            FreeBlock* tail = free;
            std::size_t taken = 1;
            while (taken < kBatch && tail->next != nullptr) {
                tail = tail->next;
                ++taken;
            }
            free = tail->next;
            tail->next = nullptr;
            count -= taken;
            SharedStore& shared = Shared();
            const std::lock_guard<std::mutex> hold(shared.lock);
            shared.batches.push_back({head, taken});
        }
    }

    void Refill(std::size_t slot) {
        SharedStore& shared = Shared();
        const std::lock_guard<std::mutex> hold(shared.lock);
        if (!shared.batches.empty()) {
            free = shared.batches.back().head;
            count = shared.batches.back().count;
            shared.batches.pop_back();
            return;
        }
        shared.chunks.reserve(shared.chunks.size() + 1);
        auto* chunk = static_cast<unsigned char*>(::operator new(slot* kBatch));
        shared.chunks.push_back(chunk);
        for (std::size_t i = kBatch; i-- > 0;) {
            auto* block = reinterpret_cast<FreeBlock*>(chunk + i * slot);
            block->next = free;
            free = block;
        }
        count = kBatch;
    }

    // A list twice a batch long gives one batch to the threads that make more than they free.
    void ShareSurplus() {
        FreeBlock* head = free;
        FreeBlock* tail = free;
        for (std::size_t i = 1; i < kBatch; ++i)
            tail = tail->next;
        free = tail->next;
        tail->next = nullptr;
        count -= kBatch;
        SharedStore& shared = Shared();
        const std::lock_guard<std::mutex> hold(shared.lock);
        shared.batches.push_back({head, kBatch});
    }
};

ThreadCache& Cache() {
    thread_local ThreadCache cache;
    return cache;
}

}  // namespace

void* Take(std::size_t size) {
    if constexpr (!kPooled) return ::operator new(size);
    static const std::size_t slot = SlotSize(size);
    assert(SlotSize(size) == slot && "one block size per process");
    ThreadCache& cache = Cache();
    if (cache.free == nullptr) cache.Refill(slot);
    if (!cache.alive) {
        // Taken for a destructor that runs after the thread's cache has gone: the rest of the
        // refill goes back at once.
        FreeBlock* block = cache.free;
        FreeBlock* rest = block->next;
        cache.free = nullptr;
        if (rest != nullptr) {
            SharedStore& shared = Shared();
            const std::lock_guard<std::mutex> hold(shared.lock);
            shared.batches.push_back({rest, cache.count - 1});
        }
        cache.count = 0;
        return block;
    }
    FreeBlock* block = cache.free;
    cache.free = block->next;
    --cache.count;
    return block;
}

void Give(void* block, std::size_t /*size*/) noexcept {
    if (block == nullptr) return;
    if constexpr (!kPooled) {
        ::operator delete(block);
        return;
    }
    ThreadCache& cache = Cache();
    auto* freed = static_cast<FreeBlock*>(block);
    if (!cache.alive) {
        freed->next = nullptr;
        SharedStore& shared = Shared();
        const std::lock_guard<std::mutex> hold(shared.lock);
        shared.batches.push_back({freed, 1});
        return;
    }
    freed->next = cache.free;
    cache.free = freed;
    if (++cache.count >= 2 * kBatch) cache.ShareSurplus();
}

bool Pooled() {
    return kPooled;
}

std::size_t ChunksMade() {
    SharedStore& shared = Shared();
    const std::lock_guard<std::mutex> hold(shared.lock);
    return shared.chunks.size();
}

}  // namespace qor::node_pool
