/*
 * Decides whether a typed player name fits a stored one, ignoring case, accents and the order of
 * given name and surname. Both are folded and split into possible readings, and they match when a
 * reading of each has the same surname and given names that agree as far as both go. PlayerMatcher
 * parses the typed name once, so testing many stored names repeats only the stored side's work.
 */
#include "reference/game_filter.h"

#include <string>
#include <vector>

namespace qor::reference {

namespace {

// A Windows-1252 character in lower case without its accent ("" for marks we drop).
std::string_view Folded(unsigned char c) {
    // Indexed from 0xC0: byte 0xE9 is entry 41, "e". Some entries hold two letters, so a folded
    // name can be longer than the original.
    static const char* const kHigh[64] = {
        "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
        "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "ss",
        "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
        "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "y"};
    static char ascii[256][2];
    // Filled once, on the first call. The table is static because the returned view points into it
    // and must outlive the call.
    static const bool ready = [] {
        for (int i = 0; i < 128; ++i) {
            ascii[i][0] = static_cast<char>(i >= 'A' && i <= 'Z' ? i - 'A' + 'a' : i);
            ascii[i][1] = 0;
        }
        return true;
    }();
    (void)ready;
    if (c < 128) return {ascii[c], 1};
    if (c >= 0xC0) return kHigh[c - 0xC0];
    switch (c) {
        case 0x8A:
        case 0x9A:
            return "s";
        case 0x8E:
        case 0x9E:
            return "z";
        case 0x8C:
        case 0x9C:
            return "oe";
        case 0x9F:
            return "y";
        default:
            return "";
    }
}

using Words = std::vector<std::string>;

// The words of a name part, folded; dots, blanks and commas part them.
Words WordsOf(std::string_view text) {
    Words words;
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == '.' || c == '\t' || c == ',' || c == '_') {
            if (!word.empty()) words.push_back(std::move(word));
            // A moved-from string has no specified contents, so it is cleared before the next
            // word. Runs of separators add no empty words: "J. R. Smith" gives j, r, smith.
            word.clear();
            continue;
        }
        word += Folded(static_cast<unsigned char>(c));
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

struct Reading {
    std::string surname;
    Words given;
};

// The ways a name can be read: "Surname, Given" is one; "Given Surname" may also be
// "Surname Given", so both are tried.
std::vector<Reading> ReadingsOf(std::string_view name) {
    std::vector<Reading> readings;
    const auto comma = name.find(',');
    if (comma != std::string_view::npos) {
        Words surname = WordsOf(name.substr(0, comma));
        // A comma with no surname before it gives no reading, so such a name matches nothing.
        if (surname.empty()) return readings;
        Reading r;
        // A surname of several words stays whole: "van der Berg, Jan" becomes surname "van der
        // berg" with given name "jan".
        for (std::size_t i = 0; i < surname.size(); ++i)
            r.surname += (i ? " " : "") + surname[i];
        r.given = WordsOf(name.substr(comma + 1));
        readings.push_back(std::move(r));
        return readings;
    }
    Words words = WordsOf(name);
    if (words.empty()) return readings;
    if (words.size() == 1) {
        readings.push_back(Reading{words[0], {}});
        return readings;
    }
    // "Anna Maria Smith" is read as surname smith with anna, maria, and as surname anna with
    // maria, smith.
    readings.push_back(Reading{words.back(), Words(words.begin(), words.end() - 1)});
    readings.push_back(Reading{words.front(), Words(words.begin() + 1, words.end())});
    return readings;
}

// Compares position by position up to the shorter list, so a name without given names agrees with
// any. A single letter counts as an initial: "j" agrees with "john", but "jon" does not. Taking
// [0] relies on WordsOf never yielding an empty word.
bool GivenAgree(const Words& a, const Words& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i].size() == 1 || b[i].size() == 1) {
            if (a[i][0] != b[i][0]) return false;
        } else if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

struct PlayerMatcher::Wanted {
    std::vector<Reading> readings;
};

PlayerMatcher::PlayerMatcher(std::string_view typed)
    : wanted_(std::make_shared<Wanted>(Wanted{ReadingsOf(typed)})) {}

bool PlayerMatcher::Matches(std::string_view stored) const {
    if (wanted_->readings.empty()) return false;
    // Most names share no surname with the text: a cheap look first.
    thread_local std::string folded;
    // The buffer is kept per thread to reuse its memory between calls, so the previous name must
    // be cleared out.
    folded.clear();
    for (char c : stored)
        folded += Folded(static_cast<unsigned char>(c));
    bool near = false;
    // A substring test may pass too much but decides nothing: "anders" is found in "anderson", and
    // the exact comparison below then rejects it.
    for (const Reading& w : wanted_->readings)
        if (folded.find(w.surname) != std::string::npos) near = true;
    if (!near) return false;
    const auto candidates = ReadingsOf(stored);
    // One agreeing pair is enough. Typed "Smith J" has the readings j with smith and smith with j;
    // the second fits the stored "Smith, John".
    for (const Reading& w : wanted_->readings) {
        for (const Reading& c : candidates)
            if (w.surname == c.surname && GivenAgree(w.given, c.given)) return true;
    }
    return false;
}

// Parses the typed name on each call; a loop over many stored names should keep one PlayerMatcher
// instead.
bool PlayerNameMatches(std::string_view typed, std::string_view stored) {
    return PlayerMatcher(typed).Matches(stored);
}

}  // namespace qor::reference
