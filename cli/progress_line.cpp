/*
 * Formats the progress text and paints it from a separate thread, so the working code only has to
 * raise an atomic counter. The constructor starts the thread if progress is shown; it sleeps on a
 * condition variable and at each redraw reads the counter and the total. Finish sets the stop
 * flag, wakes and joins the thread, then wipes the line; the destructor calls it too, so the
 * thread cannot outlive the members it uses.
 */
#include "cli/progress_line.h"

#include <cmath>
#include <cstdio>
#include <ostream>

#include "storage/scan_game_files.h"

namespace qor::cli {

namespace {

constexpr auto kFirstDraw = std::chrono::seconds(1);
constexpr auto kRedraw = std::chrono::milliseconds(250);

// 1234567 as "1,234,567".
std::string Grouped(long value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    // Works from the right, so places still to come do not shift: 1234567 gets a comma at 4, then
    // at 1.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return value < 0 ? "-" + digits : digits;
}

// 75 gives "1:15" and 3725 gives "1:02:05".
std::string Duration(long seconds) {
    char text[32];
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60,
                      seconds % 60);
    else
        std::snprintf(text, sizeof text, "%ld:%02ld", seconds / 60, seconds % 60);
    return text;
}

}  // namespace

std::string ProgressText(long done, std::optional<long> total, double seconds,
                         std::string_view items) {
    std::string text = Grouped(done);
    if (total) text += " of " + Grouped(*total);
    text += " " + std::string(items);
    if (seconds < 0.1) return text;
    const double rate = done / seconds;
    text += ", " + Grouped(std::lround(rate)) + " a second";
    // 2000 of 10000 after 4 seconds is 500 a second, so 8000 / 500 gives "0:16 left". A count past
    // the total would give a negative time, so it shows none.
    if (total && rate > 0 && done <= *total)
        text += ", " + Duration(std::lround((*total - done) / rate)) + " left";
    return text;
}

ProgressLine::ProgressLine(CommandIo& io, std::string items, std::optional<long> total)
    : io_(io), items_(std::move(items)), total_(total.value_or(-1)) {
    if (!io_.progressShown) return;
    painter_ = std::thread([this] {
        std::unique_lock<std::mutex> lock(mutex_);
        // True means Finish came within the first second: nothing is ever drawn.
        if (wake_.wait_for(lock, kFirstDraw, [this] { return stopping_; })) return;
        while (!stopping_) {
            const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
            Draw(elapsed.count());
            wake_.wait_for(lock, kRedraw, [this] { return stopping_; });
        }
    });
}

ProgressLine::~ProgressLine() {
    Finish();
}

void ProgressLine::Draw(double seconds) {
    const long total = total_;
    const std::optional<long> known = total >= 0 ? std::optional<long>(total) : std::nullopt;
    // Back to the line's start, the text, and the rest of the old text wiped.
    io_.err << "\r" << ProgressText(done_, known, seconds, items_) << "\033[K" << std::flush;
    drawn_ = true;
}

void ProgressLine::Finish() {
    {
        // Setting the flag under the mutex keeps the wake-up from falling between the thread's
        // test of it and its sleep.
        const std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
        stopping_ = true;
    }
    wake_.notify_all();
    if (painter_.joinable()) painter_.join();
    // Read without the lock, which is fine once the thread has been joined.
    if (drawn_) io_.err << "\r\033[K" << std::flush;
}

long GameFilesBelow(const std::filesystem::path& folder) {
    long count = 0;
    ForEachGameFile(folder, [&count](const std::filesystem::path&) { ++count; });
    return count;
}

}  // namespace qor::cli
