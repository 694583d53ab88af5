// Where the passwords of the server accounts are kept: the desktop's secret service when
// there is one that answers, else a file in the program's data folder that only the user
// may read (mode 0600). Never the settings file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace qor::xfcc {

// $XDG_DATA_HOME/qor-chess, else ~/.local/share/qor-chess; empty when neither is known.
std::filesystem::path DefaultDataFolder();

class PasswordStore {
  public:
    struct Options {
        std::filesystem::path dataFolder = DefaultDataFolder();
        // The secret service is asked only when a session bus is announced in the
        // environment, so that a machine without a desktop never waits for one.
        bool useSecretService = true;
    };
    PasswordStore() : PasswordStore(Options()) {}
    explicit PasswordStore(Options options);

    std::optional<std::string> Lookup(const std::string& server, const std::string& user) const;
    // Keeps the password; false when it could be kept nowhere. `where` tells where it went.
    bool Store(const std::string& server, const std::string& user, const std::string& password,
               std::string* where = nullptr) const;
    void Forget(const std::string& server, const std::string& user) const;

    std::filesystem::path FilePath() const;

  private:
    bool SecretServiceUsable() const;
    Options options_;
};

}  // namespace qor::xfcc
