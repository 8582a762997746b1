#pragma once
// The game server's base address of a run: a setting of the build that the environment or the
// user's settings file can replace.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// $XDG_CONFIG_HOME/orvel/settings, else ~/.config/orvel/settings.
std::filesystem::path settingsFile();
// The value of `key` in a settings file of "KEY=value" lines (blanks around both trimmed, lines
// starting with '#' skipped); none when the file or the key is missing.
std::optional<std::string> readSetting(const std::filesystem::path& file, std::string_view key);
// The environment's ORVEL_URL_CURRENT, else the settings file's URL_CURRENT, else fallback. A value
// that is not a server base (isServerBase) is skipped and `warning` says which one was.
std::string serverBase(const std::string& fallback, std::string* warning = nullptr);

}  // namespace plat
