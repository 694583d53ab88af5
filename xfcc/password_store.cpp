/*
 * Passwords are kept under a pair of server and user name, in the desktop's secret service where
 * the build and the session allow it, and otherwise in a small text file. Lookup and Store try the
 * service first and turn to the file when it gives no result, while Forget clears both. The file
 * is handled whole: ReadEntries turns it into a map, the caller changes the map, and WriteEntries
 * replaces the file with the new contents. Nothing is cached between calls, so a change made to
 * the file by another run is seen at the next call.
 */
#include "xfcc/password_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <map>

#include "storage/text_file.h"

#ifdef QOR_HAVE_LIBSECRET
#include <libsecret/secret.h>
#endif

namespace qor::xfcc {

namespace {

constexpr const char* kFileName = "xfcc-passwords";

// Fields are kept hex-encoded, so that any byte of a name or password survives the lines.
std::string Hex(const std::string& text) {
    // Two digits a byte, the high half first: 'A' is 65, or 4 * 16 + 1, and becomes "41". The loop
    // takes bytes as unsigned char because a negative char would give an index outside the table.
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const unsigned char c : text) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

// The reverse of Hex: "41" gives 4 * 16 + 1 = 65, 'A'. An odd length or a character outside 0-9
// and a-f gives nullopt; capitals are refused too, as Hex writes none. Empty text is valid and
// gives an empty string, so an empty password survives the round trip.
std::optional<std::string> Unhex(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    auto value = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::string out;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = value(text[i]);
        const int low = value(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
    }
    return out;
}

using Entries = std::map<std::pair<std::string, std::string>, std::string>;

// A line holds server, user and password, in that order, with tabs between them. Hex digits
// contain no tab, so the first two tabs found are the separators. A file that cannot be read
// counts as having no entries, and a line that does not decode is passed over, which means the
// next WriteEntries leaves it out.
Entries ReadEntries(const std::filesystem::path& file) {
    Entries entries;
    const std::optional<std::string> bytes = ReadWholeFile(file);
    if (!bytes) return entries;
    for (std::string_view line : SplitLines(*bytes)) {
        const auto first = line.find('\t');
        // Without a first tab the search starts at npos and finds nothing; npos + 1 would wrap to
        // 0 and search the line from its start.
        const auto second = line.find('\t', first == std::string_view::npos ? first : first + 1);
        if (first == std::string_view::npos || second == std::string_view::npos) continue;
        auto server = Unhex(line.substr(0, first));
        auto user = Unhex(line.substr(first + 1, second - first - 1));
        auto password = Unhex(line.substr(second + 1));
        // When a pair occurs twice, the later line wins.
        if (server && user && password) entries[{*server, *user}] = *password;
    }
    return entries;
}

// Written to a new file of mode 0600 beside the old one and renamed over it: the password
// is never readable by others, not even for a moment.
bool WriteEntries(const std::filesystem::path& file, const Entries& entries) {
    std::error_code error;
    // With an error code the call reports failure here instead of throwing, and a folder that
    // exists already is no error.
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) return false;
    ::chmod(file.parent_path().c_str(), S_IRWXU);
    std::string text;
    for (const auto& [key, password] : entries)
        text += Hex(key.first) + "\t" + Hex(key.second) + "\t" + Hex(password) + "\r\n";
    // The temporary file lies in the same folder so that the rename stays within one file system
    // and replaces the old file in a single step. A leftover of an interrupted run is removed
    // first, because O_EXCL below would refuse to open it.
    const std::filesystem::path temporary = file.string() + ".new";
    ::unlink(temporary.c_str());
    // O_EXCL makes the open fail if the name exists, so mode 0600 applies to a file created right
    // here and not to one with other rights. O_CLOEXEC keeps the descriptor from programs started
    // meanwhile.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    std::size_t written = 0;
    // A write may take fewer bytes than it was given, so the loop goes on from where the last one
    // ended. A failure leaves `written` short of the size, which the test after the loop notices.
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    // The data is flushed to disk before the rename, so that a crash cannot leave the final name
    // on contents not yet written. If anything fails up to the rename, the temporary file is
    // removed and the old file stays as it was.
    const bool ok = written == text.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || ::rename(temporary.c_str(), file.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

#ifdef QOR_HAVE_LIBSECRET
// The schema name and the two attributes identify an item in the service. Lookup, Store and Forget
// must pass the same attribute names, and changing a name here would hide the passwords stored so
// far. The entry with a null name ends the attribute list.
const SecretSchema* Schema() {
    static const SecretSchema schema = {"org.qorchess.XfccAccount",
                                        SECRET_SCHEMA_NONE,
                                        {{"server", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                        0,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};
    return &schema;
}
#endif

}  // namespace

std::filesystem::path DefaultDataFolder() {
    // An empty variable counts as unset; a path built from it would be relative to the working
    // directory.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data != '\0')
        return std::filesystem::path(data) / "qor-chess";
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return std::filesystem::path(home) / ".local" / "share" / "qor-chess";
    return {};
}

PasswordStore::PasswordStore(Options options) : options_(std::move(options)) {}

// An empty path tells the callers that there is no file to use. Without the test, an empty folder
// would yield the bare file name, in whatever directory the program runs.
std::filesystem::path PasswordStore::FilePath() const {
    return options_.dataFolder.empty() ? std::filesystem::path() : options_.dataFolder / kFileName;
}

// True means that the service is worth asking, not that it will answer; a call to it may still
// fail, and Lookup and Store then go on to the file.
bool PasswordStore::SecretServiceUsable() const {
#ifdef QOR_HAVE_LIBSECRET
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return options_.useSecretService && bus != nullptr && *bus != '\0';
#else
    return false;
#endif
}

// A failure of the service and a password it does not know are treated alike: the file is searched
// next, so a password stored while the service was away is still found.
std::optional<std::string> PasswordStore::Lookup(const std::string& server,
                                                 const std::string& user) const {
#ifdef QOR_HAVE_LIBSECRET
    if (SecretServiceUsable()) {
        GError* error = nullptr;
        gchar* found = secret_password_lookup_sync(Schema(), nullptr, &error, "server",
                                                   server.c_str(), "user", user.c_str(), nullptr);
        if (error != nullptr) g_error_free(error);
        if (found != nullptr) {
            // Copied first, because the string from libsecret must be given back with its own free
            // function.
            std::string password(found);
            secret_password_free(found);
            return password;
        }
    }
#endif
    if (FilePath().empty()) return std::nullopt;
    const Entries entries = ReadEntries(FilePath());
    if (const auto it = entries.find({server, user}); it != entries.end()) return it->second;
    return std::nullopt;
}

bool PasswordStore::Store(const std::string& server, const std::string& user,
                          const std::string& password, std::string* where) const {
#ifdef QOR_HAVE_LIBSECRET
    if (SecretServiceUsable()) {
        GError* error = nullptr;
        const std::string label = "QOR Chess: " + server + " (" + user + ")";
        // The label is for people browsing their keyring; the attributes after it are what Lookup
        // finds the item by. Storing again with the same attributes replaces the earlier password.
        const gboolean stored = secret_password_store_sync(
            Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), password.c_str(), nullptr, &error,
            "server", server.c_str(), "user", user.c_str(), nullptr);
        if (error != nullptr) g_error_free(error);
        if (stored) {
            // A copy left in the file by an earlier run without the service goes.
            if (!FilePath().empty()) {
                Entries entries = ReadEntries(FilePath());
                if (entries.erase({server, user}) > 0) WriteEntries(FilePath(), entries);
            }
            if (where != nullptr) *where = "the desktop's secret service";
            return true;
        }
    }
#endif
    // Reached when the service is not usable or did not take the password. `where` is set after a
    // successful write and left alone on failure.
    if (FilePath().empty()) return false;
    Entries entries = ReadEntries(FilePath());
    entries[{server, user}] = password;
    if (!WriteEntries(FilePath(), entries)) return false;
    if (where != nullptr) *where = FilePath().string() + " (readable by you alone)";
    return true;
}

// Both places are cleared, because Lookup falls back to the file and would otherwise still find a
// copy there.
void PasswordStore::Forget(const std::string& server, const std::string& user) const {
#ifdef QOR_HAVE_LIBSECRET
    if (SecretServiceUsable()) {
        GError* error = nullptr;
        secret_password_clear_sync(Schema(), nullptr, &error, "server", server.c_str(), "user",
                                   user.c_str(), nullptr);
        if (error != nullptr) g_error_free(error);
    }
#endif
    if (FilePath().empty()) return;
    Entries entries = ReadEntries(FilePath());
    if (entries.erase({server, user}) > 0) WriteEntries(FilePath(), entries);
}

}  // namespace qor::xfcc
