// An advisory lock on a folder, held by one process at a time: two fetches into one server
// folder take turns, so that the second finds the files the first made.
#pragma once

#include <filesystem>
#include <string>

namespace qor::xfcc {

class FolderLock {
  public:
    // Waits up to waitMs for the lock; Held() tells whether it came, Problem() why not.
    FolderLock(const std::filesystem::path& folder, long waitMs);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool Held() const { return descriptor_ >= 0; }
    const std::string& Problem() const { return problem_; }

    // The lock file's name inside the folder; it holds nothing and is never a game file.
    static constexpr const char* kFileName = ".qor-fetch.lock";

  private:
    int descriptor_ = -1;
    std::string problem_;
};

}  // namespace qor::xfcc
