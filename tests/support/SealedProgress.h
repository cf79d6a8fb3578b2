#pragma once

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>
#include <zlib.h>

// A progress document sealed with its checksum as the game seals one (CRC-32
// of the compact document without it), so a test's document is refused for
// the one fault put into it and not for its checksum.
inline std::string SealedProgress(nlohmann::json document) {
    document.erase("checksum");
    const std::string text = document.dump();
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size()));
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08lx", crc);
    document["checksum"] = std::string("crc32:") + hex;
    return document.dump(1, '\t');
}
