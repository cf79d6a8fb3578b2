/*
 * Turns the text of the towers file into a checked layout or a list of faults. Load reads the file
 * and hands its text to Parse, where one DataFileReader gathers the faults; reading goes on past a
 * bad field, so one run can report several. Targets are read before sources, because a source's
 * feeds is looked up among the targets already stored. A layout is handed out only when no fault
 * was found. The assets folder is shared static state that File asks for on each call.
 */
#include "minipuzzles/TowerLayout.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "core/DataFileReader.h"

using nlohmann::json;

namespace {

std::filesystem::path& AssetsOverride() {
    static std::filesystem::path directory;
    return directory;
}

// The message in OnTable spells this limit out as text, so the two must change together.
constexpr float kTable = 20.0f;  // no tower stands further from the table's middle

// Writes out only on success, so a refused position leaves the caller's default. The limits are
// inclusive: x = 20 passes, x = 20.5 fails.
bool OnTable(DataFileReader& r, const json& value, const std::string& path, glm::vec3& out) {
    glm::vec3 v{0.0f};
    if (!r.Vec3(value, path, v)) return false;
    // Only x and z are held to the table; the height is free.
    for (int i : {0, 2}) {
        if (v[i] < -kTable || v[i] > kTable) {
            r.Fail(path + "[" + std::to_string(i) + "]", "lies off the table ([-20, 20])");
            return false;
        }
    }
    out = v;
    return true;
}

void ReadName(DataFileReader& r, const json& j, const std::string& path, std::string& out) {
    if (!j.contains("name")) r.Fail(path + ".name", "is missing");
    else if (r.String(j["name"], path + ".name", out) && out.empty()) r.Fail(path + ".name", "is empty");
}

}  // namespace

// Parse's message for a bad colour repeats these five names and has to follow any change here.
const std::vector<std::string>& TowerLayout::Paints() {
    static const std::vector<std::string> paints = {"Red", "Yellow", "Blue", "White", "Black"};
    return paints;
}

TowerLayout::Result TowerLayout::Parse(const std::string& text, const std::string& fileName) {
    Result result;
    DataFileReader r(fileName, "layout file");
    std::optional<json> parsed = r.Root(text, kMaxFileBytes);
    if (!parsed) {
        result.Errors = std::move(r.errors);
        return result;
    }
    json& root = *parsed;
    TowerLayout layout;
    r.KnownKeys(root, "", {"targets", "sources"});
    std::set<std::string> names;
    // One set serves targets and sources, so a source may not share a target's name either. Empty
    // names are skipped, or two unnamed towers would also be reported as duplicates.
    auto unique = [&](const std::string& name, const std::string& path) {
        if (!name.empty() && !names.insert(name).second) r.Fail(path + ".name", "\"" + name + "\" is used twice");
    };
    const json* targets = r.List(root, "", "targets", true, kMaxTargets);
    if (targets) {
        if (targets->empty()) r.Fail("targets", "is empty");
        for (std::size_t i = 0; i < targets->size(); ++i) {
            const json& t = (*targets)[i];
            const std::string path = "targets[" + std::to_string(i) + "]";
            Target target;
            if (!t.is_object()) {
                r.Fail(path, "is " + DataFileReader::Kind(t) + ", not an object");
                // The entry is not stored, but its index still counts, so later paths match the
                // file.
                continue;
            }
            r.KnownKeys(t, path, {"name", "at"});
            ReadName(r, t, path, target.Name);
            unique(target.Name, path);
            if (!t.contains("at")) r.Fail(path + ".at", "is missing");
            else OnTable(r, t["at"], path + ".at", target.At);
            // Stored even when a field was bad, so that sources feeding this target are not
            // reported as well; the layout is withheld in any case.
            layout.Targets.push_back(std::move(target));
        }
    }
    if (const json* sources = r.List(root, "", "sources", true, kMaxSources)) {
        for (std::size_t i = 0; i < sources->size(); ++i) {
            const json& s = (*sources)[i];
            const std::string path = "sources[" + std::to_string(i) + "]";
            Source source;
            if (!s.is_object()) {
                r.Fail(path, "is " + DataFileReader::Kind(s) + ", not an object");
                continue;
            }
            r.KnownKeys(s, path, {"name", "at", "color", "feeds"});
            ReadName(r, s, path, source.Name);
            unique(source.Name, path);
            if (!s.contains("at")) r.Fail(path + ".at", "is missing");
            else OnTable(r, s["at"], path + ".at", source.At);
            if (!s.contains("color")) {
                r.Fail(path + ".color", "is missing");
            } else if (r.String(s["color"], path + ".color", source.Color) &&
                       std::find(Paints().begin(), Paints().end(), source.Color) == Paints().end()) {
                r.Fail(path + ".color", "\"" + source.Color + "\" is not Red, Yellow, Blue, White or Black");
            }
            // Without a readable target list there is nothing to look the name up in, and every
            // source would be reported for that one fault.
            if (!s.contains("feeds")) {
                r.Fail(path + ".feeds", "is missing");
            } else if (r.String(s["feeds"], path + ".feeds", source.Feeds) && targets &&
                       std::none_of(layout.Targets.begin(), layout.Targets.end(),
                                    [&](const Target& t) { return t.Name == source.Feeds; })) {
                r.Fail(path + ".feeds", "\"" + source.Feeds + "\" names no target");
            }
            layout.Sources.push_back(std::move(source));
        }
        // Every target needs a source to mix it from.
        for (const Target& t : layout.Targets) {
            if (!t.Name.empty() && std::none_of(layout.Sources.begin(), layout.Sources.end(),
                                                [&](const Source& s) { return s.Feeds == t.Name; })) {
                r.Fail("sources", "feed no tower into target \"" + t.Name + "\"");
            }
        }
    }
    // The faults are moved out first, so the test below has to look at result.Errors and not at
    // the emptied reader.
    result.Errors = std::move(r.errors);
    if (result.Errors.empty()) result.Layout = std::move(layout);
    return result;
}

// A file that can't be read gives one fault and no layout. Parse gets the bare file name, which
// keeps folders out of its messages.
TowerLayout::Result TowerLayout::Load(const std::filesystem::path& file) {
    Result result;
    std::string fault;
    const std::optional<std::string> text = DataFileReader::ReadText(file, kMaxFileBytes, "layout file", fault);
    if (!text) {
        result.Errors.push_back(fault);
        return result;
    }
    return Parse(*text, file.filename().string());
}

// The override replaces only the assets folder; setting an empty path brings the default back.
std::filesystem::path TowerLayout::File() {
    const std::filesystem::path dir = AssetsOverride().empty() ? DataFileReader::AssetsDirectory() : AssetsOverride();
    return dir / "minipuzzles" / "towers.json";
}

void TowerLayout::SetAssetsDirectory(std::filesystem::path directory) { AssetsOverride() = std::move(directory); }
