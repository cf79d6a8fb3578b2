/*
 * Converts the store's entries to a checksummed JSON document and back, and moves that document to
 * and from disk. write builds the text and save puts it in place; read loads a file and hands it
 * to parse, which either accepts all of it or returns only a reason. importInto joins these to a
 * live store in a fixed order: check the file, check that the store can save, keep a copy, then
 * replace. Errors travel as text in the results, so an empty error string means success.
 */
#include "engine/platform/ProgressFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>

#include <nlohmann/json.hpp>
#include <zlib.h>

#include "engine/platform/SqliteStore.h"
#include "engine/scene/Log.h"  // logQuote

namespace engine {

namespace {

using Json = nlohmann::json;

// The result must fit 40 bytes with its terminator. The longest format used here gives 20
// characters, as in 2026-12-25T16:00:00Z; a longer format needs a larger buffer.
std::string utcText(std::chrono::system_clock::time_point time, const char* format) {
    const std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[40];
    std::strftime(text, sizeof text, format, &utc);
    return text;
}

// What the checksum covers: the document without it, compact, members in
// name order (nlohmann's objects keep that order), so both builds agree.
std::string checksumOf(const Json& document) {
    // Works on a copy so the caller's document keeps its checksum. Erasing an absent member does
    // nothing, so write can call this before the member exists and parse after.
    Json rest = document;
    rest.erase("checksum");
    const std::string text = rest.dump(-1, ' ', false, Json::error_handler_t::strict);
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(text.data()),
                            static_cast<uInt>(text.size()));
    char hex[16];
    // Padded to eight digits because checksums are compared as text: 0x1a2b becomes
    // crc32:00001a2b.
    std::snprintf(hex, sizeof hex, "%08lx", crc & 0xffffffffUL);
    return std::string("crc32:") + hex;
}

// A value from the file as a reason quotes it: short, valid UTF-8.
std::string shown(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace).substr(0, 40);
}

// A key as the store's keys are written: letters, digits and ". _ -".
std::string keyNameFault(const std::string& key) {
    if (key.empty()) return "an empty key name";
    if (key.size() > ProgressFile::kMaxKeyBytes)
        return "the key name " + logQuote(key.substr(0, 40)) + "... is longer than " +
               std::to_string(ProgressFile::kMaxKeyBytes) + " bytes";
    for (const char c : key) {
        const bool fits = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                          c == '_' || c == '-';
        if (!fits) return "the key name " + logQuote(key) + " holds a character a store key never has";
    }
    return {};
}

// Why one key's entry is refused (empty when it is fine); `value` is set when it is.
std::string entryFault(const std::string& key, const Json& entry, KeyValueStore::Value& value) {
    if (std::string fault = keyNameFault(key); !fault.empty()) return fault;
    const std::string where = "the key " + logQuote(key);
    // The size test also refuses an entry with an extra member. Both names must be known to exist
    // before the lookups below, since operator[] on a const object does not add a missing one.
    if (!entry.is_object() || entry.size() != 2 || !entry.contains("kind") || !entry.contains("value"))
        return where + " is not {\"kind\": ..., \"value\": ...}";
    const Json& kind = entry["kind"];
    const Json& raw = entry["value"];
    if (kind == "number") {
        // Goes by how the number is written: 2 is an integer, while 2.0 is parsed as floating
        // point and refused.
        if (!raw.is_number_integer()) return where + " is of kind number but holds " + shown(raw);
        const auto lo = std::numeric_limits<std::int32_t>::min();
        const auto hi = std::numeric_limits<std::int32_t>::max();
        // Non-negative numbers are parsed as unsigned and must be compared that way. Read as
        // signed, 18446744073709551615 would turn into -1 and pass; here it is refused, as is
        // 2147483648, while 2147483647 fits.
        const bool fits = raw.is_number_unsigned() ? raw.get<std::uint64_t>() <= std::uint64_t(hi)
                                                   : raw.get<std::int64_t>() >= lo && raw.get<std::int64_t>() <= hi;
        if (!fits) return where + " holds a number outside 32 bits";
        value = static_cast<std::int32_t>(raw.get<std::int64_t>());
        return {};
    }
    if (kind == "text") {
        if (!raw.is_string()) return where + " is of kind text but holds " + shown(raw);
        const auto& text = raw.get_ref<const std::string&>();
        if (text.size() > ProgressFile::kMaxTextBytes)
            return where + " holds text longer than " + std::to_string(ProgressFile::kMaxTextBytes) + " bytes";
        value = text;
        return {};
    }
    return where + " has the kind " + shown(kind) + ", neither \"number\" nor \"text\"";
}

// Starts from fresh Contents, so a refusal carries no entries, even when some keys had already
// passed.
ProgressFile::Contents refused(std::string why) {
    ProgressFile::Contents contents;
    contents.error = std::move(why);
    return contents;
}

}  // namespace

std::string ProgressFile::write(const KeyValueStore::Entries& entries, std::string_view gameVersion,
                                std::chrono::system_clock::time_point time) {
    // An explicit object, so that an empty store is written as {} and not as null, which parse
    // would refuse.
    Json keys = Json::object();
    for (const auto& [key, value] : entries) {
        if (const auto* number = std::get_if<std::int32_t>(&value))
            keys[key] = {{"kind", "number"}, {"value", *number}};
        else
            keys[key] = {{"kind", "text"}, {"value", std::get<std::string>(value)}};
    }
    Json document = {{"format", kFormat},
                     {"version", kVersion},
                     {"game", std::string(gameVersion)},
                     {"time", utcText(time, "%Y-%m-%dT%H:%M:%SZ")},
                     {"keys", std::move(keys)}};
    // Text the store holds that is not UTF-8 is written replaced; the checksum is of what is written.
    document = Json::parse(document.dump(-1, ' ', false, Json::error_handler_t::replace));
    // Added last, once all other members have their final form; a member changed after this would
    // make parse refuse the file.
    document["checksum"] = checksumOf(document);
    // The tabs and line breaks do not affect the checksum, which is computed from a compact dump
    // of the parsed document. Changing only the whitespace keeps a file valid.
    return document.dump(1, '\t', false, Json::error_handler_t::strict) + "\n";
}

ProgressFile::Contents ProgressFile::parse(std::string_view text) {
    if (text.size() > kMaxBytes)
        return refused("it is larger than " + std::to_string(kMaxBytes) + " bytes, more than any progress");
    Json document;
    try {
        // From a std::string, as the game's other files are parsed: one
        // parser in the browser's download, not one per kind of input.
        document = Json::parse(std::string(text), nullptr, false);
    } catch (const Json::exception&) {
        document = Json(Json::value_t::discarded);  // a number no double holds (1e400)
    }
    if (document.is_discarded()) return refused("it is not JSON (or it was cut short)");
    // The object test comes first because the member lookups need an object. Checking the format
    // before the version gives other JSON files the message that fits them.
    if (!document.is_object() || !document.contains("format") || document["format"] != kFormat)
        return refused(std::string("it is not a progress file (no \"format\": \"") + kFormat + "\")");
    // A missing version becomes null, which the integer test below refuses. The reference keeps
    // the temporary value alive to the end of the function.
    const Json& version = document.contains("version") ? document["version"] : Json();
    if (!version.is_number_integer() || version.get<std::int64_t>() < 1)
        return refused("its \"version\" is not a format version");
    if (version.get<std::int64_t>() > kVersion)
        return refused("it was written by a newer game (format version " + version.dump() + "; this game reads up to " +
                       std::to_string(kVersion) + ")");
    if (!document.contains("checksum") || !document["checksum"].is_string())
        return refused("it has no checksum");
    // Covers every other member, including ones this code does not know, so an added or altered
    // member is caught here, before the keys are looked at.
    if (document["checksum"] != checksumOf(document))
        return refused("its checksum does not match: the file was damaged or changed after it was written");
    for (const char* member : {"game", "time"})
        if (!document.contains(member) || !document[member].is_string())
            return refused(std::string("its \"") + member + "\" is missing or not text");
    if (!document.contains("keys") || !document["keys"].is_object()) return refused("it has no \"keys\" object");
    if (document["keys"].size() > kMaxKeys) return refused("it holds more than " + std::to_string(kMaxKeys) + " keys");
    Contents contents;
    // The first bad key refuses the whole document, so an import cannot bring in part of the
    // progress.
    for (const auto& [key, entry] : document["keys"].items()) {
        KeyValueStore::Value value;
        if (std::string fault = entryFault(key, entry, value); !fault.empty()) return refused(std::move(fault));
        contents.entries.emplace(key, std::move(value));
    }
    contents.game = document["game"].get<std::string>();
    contents.time = document["time"].get<std::string>();
    return contents;
}

ProgressFile::Contents ProgressFile::read(const std::filesystem::path& file) {
    const std::string name = file.string();
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return refused(name + " cannot be opened: " + std::strerror(errno));
    struct stat st {};
    // Checks the open descriptor rather than the path, so the file that was checked is the one
    // that gets read, even if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refused(name + " is not a regular file");
    }
    // Refuses by the reported size before reading anything. The loop below checks again, because
    // the file can grow after this point.
    if (static_cast<std::uintmax_t>(st.st_size) > kMaxBytes) {
        ::close(fd);
        return refused(name + " is larger than " + std::to_string(kMaxBytes) + " bytes, more than any progress");
    }
    std::string text;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            // Saved first, because close may change errno before the message is built.
            const int err = errno;
            ::close(fd);
            return refused(name + " cannot be read: " + std::strerror(err));
        }
        if (got == 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
        // The text is now over the limit, so parse refuses it by size; the loop needs no error of
        // its own.
        if (text.size() > kMaxBytes) break;  // grew while we read it
    }
    ::close(fd);
    Contents contents = parse(text);
    // parse speaks of the file as "it"; the name in front completes the sentence for the player.
    if (!contents.ok()) contents.error = name + ": " + contents.error;
    return contents;
}

bool ProgressFile::save(const std::filesystem::path& file, std::string_view document, std::string& error) {
    // In the same folder as the target, so the rename below stays within one file system and swaps
    // the file in a single step. O_TRUNC clears what an interrupted save may have left under this
    // name.
    const std::filesystem::path temporary = file.string() + ".part";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + temporary.string() + ": " + std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    while (done < document.size()) {
        // write may take fewer bytes than asked. With 100 bytes to write and 60 taken, done is 60
        // and the next call offers the remaining 40.
        const ssize_t put = ::write(fd, document.data() + done, document.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) break;
        done += static_cast<std::size_t>(put);
    }
    // errno can be 0 when write returned 0, so EIO stands in to keep a short write from passing as
    // a success.
    const int writeErrno = done == document.size() ? 0 : (errno ? errno : EIO);
    // The data must reach the disk before the rename; otherwise a power loss could leave the final
    // name on an incomplete file.
    const bool synced = writeErrno == 0 && ::fsync(fd) == 0;
    const int syncErrno = errno;
    ::close(fd);
    std::error_code ec;
    if (!synced) {
        error = "cannot write " + temporary.string() + ": " + std::strerror(writeErrno ? writeErrno : syncErrno);
        std::filesystem::remove(temporary, ec);
        return false;
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        error = "cannot write " + file.string() + ": " + ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    // Syncing the folder makes the rename itself last. A bare file name has no parent path, so the
    // current folder is used. A failure here is ignored, since the new file is already in place.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

ProgressFile::ImportResult ProgressFile::importInto(SqliteStore& store, const std::filesystem::path& file) {
    ImportResult result;
    const Contents contents = read(file);
    if (!contents.ok()) {
        result.message = "not imported: " + contents.error;
        return result;
    }
    // Tested before the copy is made, so a store that cannot save leaves no copy behind.
    if (!store.isPersistent()) {
        result.message = "not imported: the progress cannot be saved here (" +
                         std::string(store.isReadOnly() ? "the store is read-only" : "no store file") + ")";
        return result;
    }
    std::string error;
    // Must come before replaceAll, which overwrites the only other record of the old progress. An
    // empty path means that no copy was made, and the import stops there. If the replacement then
    // fails, keptAt still names the copy.
    result.keptAt = store.keepCopy("before-import", error);
    if (result.keptAt.empty()) {
        result.message = "not imported: the progress as it is could not be kept first (" + error + ")";
        return result;
    }
    if (!store.replaceAll(contents.entries, error)) {
        result.message = "not imported: " + error;
        return result;
    }
    // Committed (safe from a crash of the game); a refused sync is logged by the store.
    store.flush();
    result.ok = true;
    result.message = "imported " + std::to_string(contents.entries.size()) + " keys from " + file.string() +
                     " (written " + contents.time + " by version " + contents.game + "); the progress before is in " +
                     result.keptAt.string();
    return result;
}

// Uses UTC to the second, without colons: 2026-12-25 16:00:00 gives
// harvestday-progress-20261225-160000.json. Two exports within one second get the same name, and
// save would replace the first with the second.
std::string ProgressFile::exportFileName(std::chrono::system_clock::time_point time) {
    return "harvestday-progress-" + utcText(time, "%Y%m%d-%H%M%S") + ".json";
}

}  // namespace engine
