#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/platform/Services.h"

namespace engine {

class SqliteStore;

// The player's progress as one file that moves between machines and builds:
// a JSON document with the format name and version, the game's version, the
// time it was written, every key of the store with its kind ("number" or
// "text") and a CRC-32 of the rest.
//
//   {"format": "harvestday-progress", "version": 1, "game": "0.1.0",
//    "time": "2026-12-25T16:00:00Z",
//    "keys": {"Level": {"kind": "number", "value": 2}, ...},
//    "checksum": "crc32:1a2b3c4d"}
//
// The checksum is of the document without its "checksum" member, written as
// compact JSON with the members in name order. It finds a file cut short or
// damaged on the way; it is no seal (anyone can compute it again), so it
// guards the player's progress, not against the player.
//
// A file is checked whole before anything uses it: a regular file (a FIFO is
// refused without waiting on it) of at most kMaxBytes, JSON, the format name,
// a version this game reads, the checksum, every key's name, kind and size.
class ProgressFile {
public:
    static constexpr const char* kFormat = "harvestday-progress";
    static constexpr int kVersion = 1;
    static constexpr std::size_t kMaxBytes = 1024 * 1024;
    static constexpr std::size_t kMaxKeyBytes = 128;
    static constexpr std::size_t kMaxTextBytes = 64 * 1024;
    static constexpr std::size_t kMaxKeys = 10000;

    struct Contents {
        KeyValueStore::Entries entries;
        std::string game;   // the version of the game that wrote it
        std::string time;   // when it was written (UTC, ISO 8601)
        std::string error;  // why the file is refused; empty when it is good
        bool ok() const { return error.empty(); }
    };

    // The document for these entries.
    static std::string write(const KeyValueStore::Entries& entries, std::string_view gameVersion,
                             std::chrono::system_clock::time_point time);
    // Checks a document whole.
    static Contents parse(std::string_view text);
    // Reads and checks a file.
    static Contents read(const std::filesystem::path& file);
    // Writes a document to `file` in full or not at all (a temporary file
    // renamed over it, synced). False with `error` when it could not.
    static bool save(const std::filesystem::path& file, std::string_view document, std::string& error);

    struct ImportResult {
        bool ok = false;
        std::string message;           // one line: what was done, or why nothing was
        std::filesystem::path keptAt;  // the store as it was before, when it was kept
    };
    // Checks `file`, keeps the store as it is beside it
    // ("<store>.before-import-<time>"), then replaces every key in one
    // transaction. A refused file leaves the store untouched.
    static ImportResult importInto(SqliteStore& store, const std::filesystem::path& file);
    // A file name for an export made now ("harvestday-progress-<time>.json").
    static std::string exportFileName(std::chrono::system_clock::time_point time);
};

}  // namespace engine
