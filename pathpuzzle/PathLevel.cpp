/*
 * Turns level JSON into a PathLevel or a list of faults. Load reads the text under a size limit
 * and hands it to Parse, which fills the level section by section through one shared reader. Most
 * faults are noted with their path and reading goes on, so one run can report many of them; the
 * level is returned only when there are none. Order matters: the grid is read before the blocks
 * measured by it, a block's lines before the connectors that index them, and scenery before the
 * end moves that name it.
 */
#include "pathpuzzle/PathLevel.h"

#include <cmath>
#include <map>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "core/DataFileReader.h"

using nlohmann::json;

namespace {

// A local static is built on first use, so it is ready however early it is called. An empty path
// means no override is set.
std::filesystem::path& AssetsOverride() {
    static std::filesystem::path directory;
    return directory;
}

using Reader = DataFileReader;

// Writes out only when the name parses. After a fault the caller's colour stays as it was and
// reading can go on.
bool LineColor(Reader& r, const json& value, const std::string& path, BlockLineColor& out) {
    if (!value.is_string()) {
        r.Fail(path, "is " + Reader::Kind(value) + ", not Yellow, Blue or River");
        return false;
    }
    const std::string name = value.get<std::string>();
    if (auto color = ParseBlockLineColor(name)) {
        out = *color;
        return true;
    }
    r.Fail(path, "\"" + name + "\" is not Yellow, Blue or River");
    return false;
}

// The tolerance absorbs float error from parsing and division: 1.99999 counts as whole, 2.01 does
// not.
bool IsWhole(float v) { return std::fabs(v - std::nearbyint(v)) < 1e-4f; }

// Names match exactly, including case. ReadBlock's fault text spells out the same list, so a new
// base has to be added in both places.
const std::set<std::string>& Bases() {
    static const std::set<std::string> bases = {"grass", "sand", "stone", "water", "meadow", "road"};
    return bases;
}

// ReadScenery repeats these names in its fault text; change the two together.
const std::set<std::string>& Shapes() {
    static const std::set<std::string> shapes = {"Box", "RoundedBox", "Sphere", "Cylinder", "Plane"};
    return shapes;
}

void ReadSettings(Reader& r, const json& s, PathLevel& level) {
    const std::string path = "settings";
    if (!s.is_object()) {
        r.Fail(path, "is " + Reader::Kind(s) + ", not an object");
        return;
    }
    // Keep this list in step with the keys read below it.
    r.KnownKeys(s, path, {"AutoMix", "OnEndHideConn", "OnEndHideBase", "OnEndZoomOut", "PreviewRadius"});
    r.OptBool(s, path, "AutoMix", level.AutoMix);
    r.OptBool(s, path, "OnEndHideConn", level.OnEndHideConn);
    r.OptBool(s, path, "OnEndHideBase", level.OnEndHideBase);
    r.OptBool(s, path, "OnEndZoomOut", level.OnEndZoomOut);
    r.OptNumber(s, path, "PreviewRadius", level.PreviewRadius, 0.5f, 100.0f);
}

// Expects level.Grid to be read already, because both the position check and the block's bounds
// depend on it.
void ReadBlock(Reader& r, const json& b, const std::string& path, const PathLevel& level, PathLevel::Block& block) {
    if (!b.is_object()) {
        r.Fail(path, "is " + Reader::Kind(b) + ", not an object");
        return;
    }
    r.KnownKeys(b, path, {"name", "position", "group", "base", "lines", "connectors", "stations"});
    if (!b.contains("name")) r.Fail(Reader::Join(path, "name"), "is missing");
    else r.String(b["name"], Reader::Join(path, "name"), block.Name);
    if (!b.contains("position")) r.Fail(Reader::Join(path, "position"), "is missing");
    else if (r.Vec3(b["position"], Reader::Join(path, "position"), block.Position)) {
        // Only x and z must sit on the grid; the height is free. With a grid of 4, x = 8 gives 2
        // and passes, while x = 6 gives 1.5 and fails. The break keeps it to one report when both
        // axes are off.
        for (int axis : {0, 2}) {
            if (!IsWhole(block.Position[axis] / level.Grid)) {
                r.Fail(Reader::Join(path, "position"), "is off the grid of " + std::to_string(int(level.Grid)));
                break;
            }
        }
    }
    r.OptInt(b, path, "group", block.Group);
    // The set is consulted only after the string was read, so a value of the wrong type is not
    // also reported as an unknown base.
    if (b.contains("base") && r.String(b["base"], Reader::Join(path, "base"), block.Base) && !Bases().count(block.Base)) {
        r.Fail(Reader::Join(path, "base"), "\"" + block.Base + "\" is not grass, sand, stone, water, meadow or road");
    }

    // Points in a block are measured from its centre: with a grid of 4 both coordinates run from
    // -2 to 2, edges included.
    const float half = level.Grid * 0.5f;
    auto inside = [half](glm::vec2 p) { return std::fabs(p.x) <= half + 1e-4f && std::fabs(p.y) <= half + 1e-4f; };
    if (const json* lines = r.List(b, path, "lines", false, PathLevel::kMaxPerBlock)) {
        for (std::size_t i = 0; i < lines->size(); ++i) {
            const json& l = (*lines)[i];
            const std::string lp = path + ".lines[" + std::to_string(i) + "]";
            PathLevel::Line line;
            if (!l.is_object()) {
                r.Fail(lp, "is " + Reader::Kind(l) + ", not an object");
                continue;
            }
            r.KnownKeys(l, lp, {"color", "from", "to"});
            if (!l.contains("color")) r.Fail(lp + ".color", "is missing");
            else LineColor(r, l["color"], lp + ".color", line.Color);
            // Pairing each key with the field it fills lets both ends share one set of checks.
            for (auto [key, point] : {std::pair{"from", &line.From}, std::pair{"to", &line.To}}) {
                if (!l.contains(key)) r.Fail(lp + "." + key, "is missing");
                else if (r.Vec2(l[key], lp + "." + key, *point) && !inside(*point)) r.Fail(lp + "." + key, "lies outside the block");
            }
            // A line with a bad field is still added, so the lines after it keep the index that
            // connectors refer to.
            block.Lines.push_back(line);
        }
    }
    if (const json* stations = r.List(b, path, "stations", false, PathLevel::kMaxPerBlock)) {
        for (std::size_t i = 0; i < stations->size(); ++i) {
            glm::vec2 p{0.0f};
            const std::string sp = path + ".stations[" + std::to_string(i) + "]";
            if (r.Vec2((*stations)[i], sp, p)) {
                if (!inside(p)) r.Fail(sp, "lies outside the block");
                block.Stations.push_back(p);
            }
        }
    }
    const json* connectors = r.List(b, path, "connectors", false, PathLevel::kMaxPerBlock);
    if (!connectors) return;
    // Filled while the connectors are read and judged in a second loop, since a partner may come
    // later in the list.
    std::map<std::pair<int, int>, int> atPoint;  // local whole-number point -> connectors there
    for (std::size_t i = 0; i < connectors->size(); ++i) {
        const json& c = (*connectors)[i];
        const std::string cp = path + ".connectors[" + std::to_string(i) + "]";
        PathLevel::Connector connector;
        if (!c.is_object()) {
            r.Fail(cp, "is " + Reader::Kind(c) + ", not an object");
            continue;
        }
        r.KnownKeys(c, cp, {"color", "position", "line"});
        if (!c.contains("color")) r.Fail(cp + ".color", "is missing");
        else LineColor(r, c["color"], cp + ".color", connector.Color);
        if (!c.contains("position")) r.Fail(cp + ".position", "is missing");
        else if (r.Vec2(c["position"], cp + ".position", connector.Position)) {
            const glm::vec2 p = connector.Position;
            if (!IsWhole(p.x) || !IsWhole(p.y)) {
                r.Fail(cp + ".position", "is off the grid: connectors sit on whole numbers");
            } else if (!inside(p)) {
                r.Fail(cp + ".position", "lies outside the block");
            } else {
                // Rounding makes nearly equal points share a key: 1.99999 and 2 both count at 2.
                ++atPoint[{int(std::nearbyint(p.x)), int(std::nearbyint(p.y))}];
            }
        }
        if (!c.contains("line")) r.Fail(cp + ".line", "is missing");
        else {
            r.OptInt(c, cp, "line", connector.Line);
            // Only an integer is judged here, so a value of another type brings no second report
            // based on the field's earlier content. The range test comes first and protects the
            // lookup in the next branch: with two lines, 0 and 1 pass and 2 is reported.
            if (c["line"].is_number_integer() && (connector.Line < 0 || connector.Line >= int(block.Lines.size()))) {
                r.Fail(cp + ".line", std::to_string(connector.Line) + " names no line of this block");
            } else if (c["line"].is_number_integer() && block.Lines[std::size_t(connector.Line)].Color != connector.Color) {
                r.Fail(cp + ".line", "line " + std::to_string(connector.Line) + " has another colour");
            }
        }
        block.Connectors.push_back(connector);
    }
    // A connector meets its partner on the block's edge, or pairs with one of
    // its own block at the same inner spot.
    for (std::size_t i = 0; i < block.Connectors.size(); ++i) {
        const glm::vec2 p = block.Connectors[i].Position;
        // Points that fail here were reported in the first loop and never counted.
        if (!IsWhole(p.x) || !IsWhole(p.y) || !inside(p)) continue;
        // With a grid of 4, (2, 0) lies on the edge and must be alone there, while (0, 1) is
        // inside and needs a count of two. Three at one inner spot fail as well, since a path map
        // entry holds just two connectors.
        const bool onEdge = std::fabs(std::fabs(p.x) - half) < 1e-4f || std::fabs(std::fabs(p.y) - half) < 1e-4f;
        const int count = atPoint[{int(std::nearbyint(p.x)), int(std::nearbyint(p.y))}];
        const std::string cp = path + ".connectors[" + std::to_string(i) + "].position";
        if (onEdge && count > 1) r.Fail(cp, "shares its edge spot with another connector of the block");
        if (!onEdge && count != 2) r.Fail(cp, "is inside the block without exactly one partner there");
    }
}

void ReadScenery(Reader& r, const json& s, const std::string& path, PathLevel::Scenery& scenery) {
    if (!s.is_object()) {
        r.Fail(path, "is " + Reader::Kind(s) + ", not an object");
        return;
    }
    r.KnownKeys(s, path, {"name", "shape", "position", "rotation", "scale", "color", "onEnd"});
    if (!s.contains("name")) r.Fail(path + ".name", "is missing");
    else r.String(s["name"], path + ".name", scenery.Name);
    if (s.contains("shape") && r.String(s["shape"], path + ".shape", scenery.Shape) && !Shapes().count(scenery.Shape)) {
        r.Fail(path + ".shape", "\"" + scenery.Shape + "\" is not Box, RoundedBox, Sphere, Cylinder or Plane");
    }
    if (!s.contains("position")) r.Fail(path + ".position", "is missing");
    else r.Vec3(s["position"], path + ".position", scenery.Position);
    if (s.contains("rotation")) r.Vec3(s["rotation"], path + ".rotation", scenery.Rotation);
    if (s.contains("scale")) r.Vec3(s["scale"], path + ".scale", scenery.Scale);
    if (s.contains("color")) {
        float c[3];
        // The array starts uninitialised, so it is read only after Vector succeeds. Each channel
        // is tested separately: 1.2, 0.5, -1 has two faults.
        if (r.Vector(s["color"], path + ".color", c, 3)) {
            for (int i = 0; i < 3; ++i) {
                if (c[i] < 0.0f || c[i] > 1.0f) r.Fail(path + ".color", "channels lie in [0, 1]");
                scenery.Color[std::size_t(i)] = c[i];
            }
        }
    }
    r.OptBool(s, path, "onEnd", scenery.OnEnd);
}

// Checks the move by itself. Whether its object names a piece of scenery is left to Parse, which
// holds the names.
void ReadEndMove(Reader& r, const json& m, const std::string& path, PathLevel::EndMove& move) {
    if (!m.is_object()) {
        r.Fail(path, "is " + Reader::Kind(m) + ", not an object");
        return;
    }
    r.KnownKeys(m, path, {"object", "target", "rotation", "time", "delay"});
    if (!m.contains("object")) r.Fail(path + ".object", "is missing");
    else r.String(m["object"], path + ".object", move.Object);
    if (!m.contains("target")) r.Fail(path + ".target", "is missing");
    else r.Vec3(m["target"], path + ".target", move.TargetPosition);
    if (m.contains("rotation")) r.Vec3(m["rotation"], path + ".rotation", move.TargetRotation);
    r.OptNumber(m, path, "time", move.Time, 0.0f, 60.0f);
    r.OptNumber(m, path, "delay", move.Delay, 0.0f, 60.0f);
}

}  // namespace

PathLevel::Result PathLevel::Parse(const std::string& text, const std::string& fileName) {
    Result result;
    Reader r(fileName);
    std::optional<json> parsed = r.Root(text, kMaxFileBytes);
    // Without a root there is nothing to walk through, so this is the one fault that ends parsing
    // early.
    if (!parsed) {
        result.Errors = std::move(r.errors);
        return result;
    }
    json& root = *parsed;
    PathLevel level;
    // The file's stem is the fallback name, set before the "name" key can replace it: "07.json"
    // gives "07".
    level.Name = std::filesystem::path(fileName).stem().string();
    r.KnownKeys(root, "", {"name", "grid", "hint", "camera", "settings", "blocks", "scenery", "onEndMove"});
    if (root.contains("name")) r.String(root["name"], "name", level.Name);
    r.OptNumber(root, "", "grid", level.Grid, 1.0f, 20.0f);
    if (!IsWhole(level.Grid)) r.Fail("grid", "is not a whole number");
    if (root.contains("hint")) r.String(root["hint"], "hint", level.Hint);
    r.OptNumber(root, "", "camera", level.CameraRadius, 0.5f, 100.0f);
    if (root.contains("settings")) ReadSettings(r, root["settings"], level);

    if (const json* blocks = r.List(root, "", "blocks", true, kMaxBlocks)) {
        if (blocks->empty()) r.Fail("blocks", "is empty");
        // Maps each occupied cell to the first block there, so that an overlap can name it.
        std::map<std::pair<int, int>, std::size_t> cells;
        std::set<std::string> names;
        for (std::size_t i = 0; i < blocks->size(); ++i) {
            const std::string path = "blocks[" + std::to_string(i) + "]";
            Block block;
            // The error count tells whether this block added a fault. One that did is left out of
            // the overlap check, since its position may be meaningless.
            const std::size_t before = r.errors.size();
            ReadBlock(r, (*blocks)[i], path, level, block);
            if (!block.Name.empty() && !names.insert(block.Name).second) r.Fail(path + ".name", "\"" + block.Name + "\" is used twice");
            if (r.errors.size() == before) {
                // With a grid of 4, x = 8 and z = -4 give cell (2, -1). Height plays no part, so
                // two blocks stacked at one x and z overlap.
                const std::pair<int, int> cell{int(std::nearbyint(block.Position.x / level.Grid)),
                                               int(std::nearbyint(block.Position.z / level.Grid))};
                if (auto [it, fresh] = cells.emplace(cell, i); !fresh) {
                    r.Fail(path + ".position", "overlaps blocks[" + std::to_string(it->second) + "]");
                }
            }
            level.Blocks.push_back(std::move(block));
        }
    }
    // Serves only to answer whether a name exists; two pieces of scenery may share one.
    std::set<std::string> sceneryNames;
    if (const json* scenery = r.List(root, "", "scenery", false, kMaxSceneries)) {
        for (std::size_t i = 0; i < scenery->size(); ++i) {
            Scenery s;
            ReadScenery(r, (*scenery)[i], "scenery[" + std::to_string(i) + "]", s);
            sceneryNames.insert(s.Name);
            level.Sceneries.push_back(std::move(s));
        }
    }
    if (const json* moves = r.List(root, "", "onEndMove", false, kMaxEndMoves)) {
        for (std::size_t i = 0; i < moves->size(); ++i) {
            EndMove m;
            const std::string path = "onEndMove[" + std::to_string(i) + "]";
            ReadEndMove(r, (*moves)[i], path, m);
            // An empty object name is skipped here, so a missing key is not reported a second time
            // as an unknown name.
            if (!m.Object.empty() && !sceneryNames.count(m.Object)) r.Fail(path + ".object", "\"" + m.Object + "\" names no scenery");
            level.EndMoves.push_back(std::move(m));
        }
    }
    result.Errors = std::move(r.errors);
    // A level with even one fault is dropped whole, so callers never get a half-read one.
    if (result.Errors.empty()) result.Level = std::move(level);
    return result;
}

// A file that can't be read yields a single error and no level. Only the last part of the path
// goes on to Parse, where it labels the reader and supplies the fallback name.
PathLevel::Result PathLevel::Load(const std::filesystem::path& file) {
    Result result;
    std::string fault;
    const std::optional<std::string> text = DataFileReader::ReadText(file, kMaxFileBytes, "level file", fault);
    if (!text) {
        result.Errors.push_back(fault);
        return result;
    }
    return Parse(*text, file.filename().string());
}

// Worked out on each call, so a changed override applies from the next call on.
std::filesystem::path PathLevel::Directory() {
    if (!AssetsOverride().empty()) return AssetsOverride() / "pathpuzzle";
    return DataFileReader::AssetsDirectory() / "pathpuzzle";
}

// Takes the folder above "pathpuzzle", which Directory appends. Passing an empty path brings back
// the default folder.
void PathLevel::SetAssetsDirectory(std::filesystem::path directory) { AssetsOverride() = std::move(directory); }
