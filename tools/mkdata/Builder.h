#pragma once
// The sample-data builder: reads the readable sources (one TSV per table, texts per language, map
// grids, string tables) and writes the files the loader reads under an asset root.
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

#include "../AssetDirs.h"

namespace orv::mkdata {

// A fault in the sources; the message names the file, row and column.
class BuildError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Language codes, each with its data folder below "dirData" + "144/" (Japanese has none).
inline constexpr const char* LANGS[] = {"en", "ja", "zh", "zht", "es", "id"};
inline constexpr int SUU_DATA_FILES = 3;
using assets::DIR_DATA;
using assets::DIR_IMG;
using assets::DIR_SOUND;
inline constexpr const char* PARAM_FILE = "param170426.txt";

// The bytes of a source file. Raises BuildError when it cannot be read.
std::string readFile(const std::filesystem::path& p);

// Folder of the game data files of a language, relative to the asset root.
std::string dataFolder(const std::string& lang);

// Checks the loaded maps, tile attributes and floors against the tile legend and the places the
// rules fix (Builder_maps.cpp). Raises BuildError.
void validateMaps();

// Checks the jobs that the fusion rules' edge cases need, and the string entries that they and the
// player-made dungeon read, in every language (Builder_fusion.cpp). Raises BuildError.
using StringTables = std::map<std::string, std::map<std::string, std::string>>;
void validateFusion(const StringTables& strings);

// Reads and checks the map events (src/events) and the scripts they and the common scripts name
// (src/scripts), assembles the scripts with one language's texts, and writes them into the map event
// blocks and the common scripts of the registry (Builder_events.cpp). Returns the disassembly listing
// of every script. With check, also checks what a player can meet (Builder_coverage.cpp). Raises
// BuildError naming the file and line.
std::string buildEvents(const std::filesystem::path& src, const std::map<std::string, std::string>& texts,
                        bool check = false);

// Builds everything from src (data/src) into root. Raises BuildError.
void build(const std::filesystem::path& src, const std::filesystem::path& root);

}  // namespace orv::mkdata
