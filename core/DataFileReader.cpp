/*
 * Reads data files as JSON and checks them field by field, collecting faults in errors instead of
 * stopping at the first. ReadText fetches the text under a size cap, Root parses it and insists on
 * an object, and the field readers then check single values and pass them out. Each field reader
 * takes the path of its value, so a message can name the exact place. The Opt forms leave the
 * output alone when the key is absent, so callers set defaults beforehand.
 */
#include "core/DataFileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

#ifndef HARVEST_ASSETS_DIR
// Used when the build defines no directory; being relative, it depends on the working directory.
#define HARVEST_ASSETS_DIR "assets"
#endif

using nlohmann::json;

void DataFileReader::Fail(const std::string& path, const std::string& reason) {
    // Gives lines such as "a.json: hand.size: is out of range", with "(top)" standing in for the
    // empty path of the root.
    errors.push_back(_file + ": " + (path.empty() ? std::string("(top)") : path) + ": " + reason);
}

std::optional<json> DataFileReader::Root(const std::string& text, std::size_t maxBytes) {
    // Checked before parsing, so an oversized text costs no parse.
    if (text.size() > maxBytes) {
        errors.push_back(_file + ": holds " + std::to_string(text.size()) + " bytes, more than the " +
                         std::to_string(maxBytes) + " a " + _what + " may");
        return std::nullopt;
    }
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& error) {
        errors.push_back(_file + ": " + error.what());
        return std::nullopt;
    }
    if (!root.is_object()) {
        Fail("", "the file holds " + Kind(root) + ", not an object");
        return std::nullopt;
    }
    return root;
}

std::string DataFileReader::Kind(const json& value) {
    if (value.is_number()) return "a number";
    // Picks the article: "an object" and "an array", but "a string" or "a null".
    return std::string("a") + (value.is_object() || value.is_array() ? "n " : " ") + value.type_name();
}

std::string DataFileReader::Join(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

void DataFileReader::KnownKeys(const json& object, const std::string& path, std::initializer_list<const char*> known) {
    std::vector<std::string> names;
    for (const char* k : known) names.emplace_back(k);
    KnownKeys(object, path, names);
}

void DataFileReader::KnownKeys(const json& object, const std::string& path, const std::vector<std::string>& known) {
    for (const auto& [key, value] : object.items()) {
        // Reports every stray key, so a misspelled optional field does not pass silently as an
        // absent one.
        if (std::find(known.begin(), known.end(), key) == known.end()) Fail(Join(path, key), "unknown field");
    }
}

bool DataFileReader::Number(const json& value, const std::string& path, float& out) {
    if (!value.is_number()) {
        Fail(path, "is " + Kind(value) + ", not a number");
        return false;
    }
    // Read as double so that the limit is tested before narrowing to float. The limit itself
    // passes: 1000000 is accepted, 1000001 is not. NaN needs the isfinite test, since it compares
    // false with everything.
    const double d = value.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 1e6) {
        Fail(path, "is out of range");
        return false;
    }
    out = float(d);
    return true;
}

bool DataFileReader::Ranged(const json& value, const std::string& path, float& out, float min, float max) {
    // Works on a copy, so a refused value leaves out as it was. With bounds 0 and 1, a 1.5 is
    // reported as "1.5 is outside [0, 1]"; 0 and 1 themselves pass.
    float v = out;
    if (!Number(value, path, v)) return false;
    if (v < min || v > max) {
        std::ostringstream reason;
        reason << v << " is outside [" << min << ", " << max << "]";
        Fail(path, reason.str());
        return false;
    }
    out = v;
    return true;
}

void DataFileReader::OptNumber(const json& object, const std::string& path, const char* key, float& out, float min,
                               float max) {
    // The contains test must come first, because operator[] on a const object requires the key to
    // exist. A key that is present with null counts as a fault, not as absent.
    if (object.contains(key)) Ranged(object[key], Join(path, key), out, min, max);
}

bool DataFileReader::Int(const json& value, const std::string& path, int& out) {
    // Goes by how the number is written: 3 passes, while 3.0 is parsed as floating point and
    // refused.
    if (!value.is_number_integer()) {
        Fail(path, "is " + Kind(value) + ", not a whole number");
        return false;
    }
    out = value.get<int>();
    return true;
}

void DataFileReader::OptInt(const json& object, const std::string& path, const char* key, int& out) {
    if (object.contains(key)) Int(object[key], Join(path, key), out);
}

bool DataFileReader::Bool(const json& value, const std::string& path, bool& out) {
    if (!value.is_boolean()) {
        Fail(path, "is " + Kind(value) + ", not true or false");
        return false;
    }
    out = value.get<bool>();
    return true;
}

void DataFileReader::OptBool(const json& object, const std::string& path, const char* key, bool& out) {
    if (object.contains(key)) Bool(object[key], Join(path, key), out);
}

bool DataFileReader::String(const json& value, const std::string& path, std::string& out) {
    if (!value.is_string()) {
        Fail(path, "is " + Kind(value) + ", not a string");
        return false;
    }
    out = value.get<std::string>();
    return true;
}

bool DataFileReader::Vector(const json& value, const std::string& path, float* out, int count) {
    if (!value.is_array() || value.size() != std::size_t(count)) {
        Fail(path, "is not a list of " + std::to_string(count) + " numbers");
        return false;
    }
    bool ok = true;
    // Number stands before "&& ok" so that it runs for every element: [1, "a", null] reports both
    // [1] and [2]. Good elements are written to out even when the whole list fails.
    for (int i = 0; i < count; ++i) ok = Number(value[std::size_t(i)], path + "[" + std::to_string(i) + "]", out[i]) && ok;
    return ok;
}

bool DataFileReader::Vec2(const json& value, const std::string& path, glm::vec2& out) {
    // Vector may fill part of its output before failing, so a local array keeps out unchanged on
    // failure.
    float v[2];
    if (!Vector(value, path, v, 2)) return false;
    out = {v[0], v[1]};
    return true;
}

bool DataFileReader::Vec3(const json& value, const std::string& path, glm::vec3& out) {
    float v[3];
    if (!Vector(value, path, v, 3)) return false;
    out = {v[0], v[1], v[2]};
    return true;
}

// Null means absent or refused; only a required or malformed list leaves an error. The pointer
// leads into the caller's object and lasts no longer than that. A list of exactly cap entries is
// accepted.
const json* DataFileReader::List(const json& object, const std::string& path, const char* key, bool required,
                                 std::size_t cap) {
    const auto it = object.find(key);
    if (it == object.end()) {
        if (required) Fail(Join(path, key), "is missing");
        return nullptr;
    }
    const json& v = *it;
    if (!v.is_array()) {
        Fail(Join(path, key), "is " + Kind(v) + ", not a list");
        return nullptr;
    }
    if (v.size() > cap) {
        Fail(Join(path, key), "holds " + std::to_string(v.size()) + " entries, more than the " + std::to_string(cap) +
                                  " a " + _what + " may");
        return nullptr;
    }
    return &v;
}

std::optional<std::string> DataFileReader::ReadText(const std::filesystem::path& file, std::uintmax_t maxBytes,
                                                    const std::string& what, std::string& fault) {
    const std::string name = file.filename().string();
    auto refuse = [&](const std::string& why) -> std::optional<std::string> {
        fault = name + ": " + why + " (" + file.string() + ")";
        return std::nullopt;
    };
    // No blocking open: a FIFO in the content folder must not hang the game.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return refuse(std::string("cannot be read: ") + std::strerror(errno));
    struct stat info {};
    // Asks the open descriptor and not the path, so the file checked is the file read. This also
    // turns away directories and the FIFOs that the non-blocking open lets through.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return refuse("is not a regular file");
    }
    auto tooLarge = [&](std::uintmax_t bytes, const char* verb) {
        return refuse(std::string(verb) + " " + std::to_string(bytes) + " bytes, more than the " +
                      std::to_string(maxBytes) + " a " + what + " may");
    };
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        ::close(fd);
        return tooLarge(static_cast<std::uintmax_t>(info.st_size), "holds");
    }
    // At most one byte past the cap: the file may grow while it is read.
    std::string text(static_cast<std::size_t>(info.st_size) + 1, '\0');
    std::size_t done = 0;
    // The size is only a first guess, as read may return less and the file may change. The spare
    // byte lets an unchanged file reach end of file without growing the buffer.
    while (done < text.size()) {
        const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Saved first, since close may overwrite errno.
            const int error = errno;
            ::close(fd);
            return refuse(std::string("cannot be read: ") + std::strerror(error));
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
        // Full but still within the cap, so grow, to at most one byte past it. With size 10 and
        // cap 15 the buffer goes from 11 to 16; filling all 16 ends the loop and proves the file
        // too large.
        if (done == text.size() && done <= maxBytes) text.resize(std::min<std::size_t>(done * 2, maxBytes + 1));
    }
    ::close(fd);
    if (done > maxBytes) return tooLarge(done, "grew past");
    // Cuts off the zero bytes that were never read into.
    text.resize(done);
    return text;
}

std::filesystem::path DataFileReader::AssetsDirectory() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("HARVESTDAY_ASSETS_DIR"); env && *env) return std::filesystem::path(env);
    return std::filesystem::path(HARVEST_ASSETS_DIR);
}
