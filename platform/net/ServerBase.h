#pragma once
// The game server's base address of a run: a setting of the build that the environment or the
// user's settings file can replace.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// $XDG_CONFIG_HOME/orvel/settings, else ~/.config/orvel/settings.
std::filesystem::path settingsFile();
// A settings file larger than this, or a line longer, is no settings file or no setting.
constexpr std::uintmax_t MAX_SETTINGS_FILE = 64 * 1024;
constexpr size_t MAX_SETTING_LINE = 4096;
// The value of `key` in a settings file of "KEY=value" lines (blanks around both trimmed, lines
// starting with '#' skipped); none when the file or the key is missing, or the file is not a
// regular file of at most MAX_SETTINGS_FILE bytes.
std::optional<std::string> readSetting(const std::filesystem::path& file, std::string_view key);
// The environment's ORVEL_URL_CURRENT, else the settings file's URL_CURRENT, else fallback. A value
// that is not a server base (isServerBase) is skipped and `warning` says which one was.
std::string serverBase(const std::string& fallback, std::string* warning = nullptr);

}  // namespace plat
