/*
 * Turns a JSON course file into a checked Course, or into a list of faults. Load reads the text
 * and passes it to Parse, which reads each piece through ReadPiece and ReadField and then checks
 * the rules that span pieces: unique names, required counts and switch targets. Two static tables
 * drive this, one giving the fields of each piece kind and one the pieces of each course. Faults
 * gather in one DataFileReader instead of stopping the read, and a Level is returned only when
 * there are none. The assets folder override is shared state that Directory consults at every
 * call.
 */
#include "physics/Course.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/DataFileReader.h"

using nlohmann::json;

namespace {

// One static path shared by SetAssetsDirectory and Directory; while it is empty the reader's own
// assets folder is used.
std::filesystem::path& AssetsOverride() {
    static std::filesystem::path directory;
    return directory;
}

// What each kind of piece is made from: the fields it must have and those it may.
struct PieceKind {
    const char* kind;
    std::vector<std::string> required;
    std::vector<std::string> optional;
};

// The first list is required, the second optional; ReadPiece adds "kind" and "name" itself. A new
// field also needs a branch in ReadField, or it would be accepted and dropped. The table is
// static, so the pointers FindPieceKind hands out stay valid.
const std::vector<PieceKind>& PieceKinds() {
    static const std::vector<PieceKind> kinds = {
        {"block", {"at", "size", "look"}, {"rotation", "bounce"}},
        {"prop", {"at", "size", "look"}, {"shape", "rotation"}},
        {"step", {"cell", "top", "look"}, {}},
        {"goal", {"cell", "top", "look"}, {}},
        {"coin", {"at"}, {}},
        {"switch", {"at", "opens"}, {"presses", "trigger"}},
        {"door", {"at", "size", "look", "height", "time"}, {}},
        {"pad", {"at", "size", "look", "power", "trigger"}, {"rise"}},
        {"lift", {"at", "size", "look"}, {"group", "bounce"}},
        {"ledge", {"at", "size", "look", "move"}, {"bounce"}},
        {"bar", {"at", "size", "look", "spin"}, {}},
        {"spinner", {"at", "size", "look", "spin"}, {}},
        {"finish", {"at", "size"}, {}},
        {"lake", {"at", "size"}, {}},
        {"river", {"points"}, {}},
        {"crate", {"at"}, {}},
        {"ship", {"at"}, {}},
        {"buoy", {"at"}, {}},
        {"gate", {"at", "size"}, {}},
        {"dock", {"at", "size"}, {}},
        {"pendulum", {"at", "bob", "look"}, {"rail"}},
        {"basket", {"at", "size"}, {}},
        {"target", {"at", "size", "look", "share"}, {}},
        {"decorations", {"at", "lamp"}, {}},
    };
    return kinds;
}

// Each course: the kinds of piece its builder places, the kinds it must hold
// exactly once, and whether it needs a start.
struct CourseKind {
    const char* kind;
    std::vector<std::string> pieces;
    std::vector<std::string> once;
    bool start;
};

// Whatever stands in the second list must stand in the first too: a kind the course refuses could
// never reach its count of one, and no file would pass.
const std::vector<CourseKind>& CourseKinds() {
    static const std::vector<CourseKind> kinds = {
        {"ball", {"block", "prop", "step", "goal", "decorations"}, {"goal", "decorations"}, true},
        {"jumper",
         {"block", "prop", "coin", "switch", "door", "pad", "lift", "ledge", "bar", "finish", "decorations"},
         {"finish", "decorations"},
         true},
        {"boats",
         {"block", "prop", "lake", "river", "crate", "ship", "buoy", "switch", "gate", "dock", "decorations"},
         {"lake", "river", "dock", "decorations"},
         false},
        {"pendulum", {"block", "prop", "pendulum", "basket", "decorations"}, {"basket", "decorations"}, false},
        {"paint", {"block", "prop", "spinner", "target", "decorations"}, {"target", "decorations"}, false},
    };
    return kinds;
}

// Null for an unknown course; Parse turns that into a fault and PieceKinds into an empty list.
const CourseKind* FindCourseKind(const std::string& kind) {
    for (const CourseKind& k : CourseKinds()) {
        if (kind == k.kind) return &k;
    }
    return nullptr;
}

// Null for a kind no course knows, which ReadPiece reports just as it does a kind from another
// course.
const PieceKind* FindPieceKind(const std::string& kind) {
    for (const PieceKind& k : PieceKinds()) {
        if (kind == k.kind) return &k;
    }
    return nullptr;
}

// The comma goes before every name but the first, so {"block", "coin"} gives "block, coin" and an
// empty list gives an empty string.
std::string ListOf(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) out += (i ? ", " : "") + names[i];
    return out;
}

// CourseBuilder hands these names to PhysicsPalette::Look, so a new colour must be known in both
// places.
const std::set<std::string>& Looks() {
    static const std::set<std::string> looks = {"stone", "stoneDark", "grass", "wood", "gold", "red", "blue",
                                                "water", "white", "pink", "green", "dark", "cyan"};
    return looks;
}

// ShapeOf in CourseBuilder draws an unknown shape as a Box, so a misspelt name is caught only
// here.
const std::set<std::string>& Shapes() {
    static const std::set<std::string> shapes = {"Box", "RoundedBox", "Sphere", "Cylinder"};
    return shapes;
}

// The kinds a switch can work: each is an actor that a press starts.
bool Switchable(const std::string& kind) { return kind == "door" || kind == "lift" || kind == "ship"; }

constexpr float kReach = 500.0f;  // no course reaches further from the origin
// Upper bound for each part of a size or trigger; their lower bound of 0.001 keeps out zero and
// negative extents.
constexpr float kLargest = 500.0f;

// A vector whose every part lies in [min, max].
bool RangedVec3(DataFileReader& r, const json& value, const std::string& path, glm::vec3& out, float min, float max) {
    glm::vec3 v{0.0f};
    if (!r.Vec3(value, path, v)) return false;
    // Both bounds are allowed. The first part outside them ends the check, so a vector gives one
    // range fault at most: an `at` of [0, 600, 900] reports only at[1], as 600 is over 500.
    for (int i = 0; i < 3; ++i) {
        if (v[i] < min || v[i] > max) {
            std::ostringstream reason;
            reason << v[i] << " is outside [" << min << ", " << max << "]";
            r.Fail(path + "[" + std::to_string(i) + "]", reason.str());
            return false;
        }
    }
    // Written only once all three parts pass; after a fault the caller keeps its default.
    out = v;
    return true;
}

// Reads one field into its member of the piece. A key has the same type and range in whatever kind
// it appears. Results are mostly ignored here because the reader records the fault, and one fault
// is enough for Parse to withhold the level.
void ReadField(DataFileReader& r, const json& value, const std::string& path, const std::string& key,
               Course::Piece& piece) {
    const std::string p = DataFileReader::Join(path, key);
    if (key == "at") RangedVec3(r, value, p, piece.At, -kReach, kReach);
    else if (key == "size") RangedVec3(r, value, p, piece.Size, 0.001f, kLargest);
    else if (key == "rotation") RangedVec3(r, value, p, piece.Rotation, -360.0f, 360.0f);
    else if (key == "move") RangedVec3(r, value, p, piece.Move, -kReach, kReach);
    else if (key == "spin") RangedVec3(r, value, p, piece.Spin, -720.0f, 720.0f);
    else if (key == "bob") RangedVec3(r, value, p, piece.Bob, -20.0f, 20.0f);
    else if (key == "lamp") RangedVec3(r, value, p, piece.Lamp, -kReach, kReach);
    else if (key == "trigger") RangedVec3(r, value, p, piece.Trigger, 0.001f, kLargest);
    else if (key == "power") r.Ranged(value, p, piece.Power, 0.0f, 5000.0f);
    else if (key == "height") r.Ranged(value, p, piece.Height, 0.0f, 50.0f);
    else if (key == "time") r.Ranged(value, p, piece.Time, 0.05f, 60.0f);
    else if (key == "share") r.Ranged(value, p, piece.Share, 0.01f, 1.0f);
    else if (key == "rise") r.Ranged(value, p, piece.Rise, 0.0f, 20.0f);
    else if (key == "top") r.Ranged(value, p, piece.Top, -10.0f, 100.0f);
    else if (key == "bounce") r.Bool(value, p, piece.Bounce);
    else if (key == "opens") r.String(value, p, piece.Opens);
    else if (key == "group") r.String(value, p, piece.Group);
    else if (key == "presses") {
        // The range is tested only if an integer was read, so a value of the wrong type does not
        // get a range fault as well.
        if (r.Int(value, p, piece.Presses) && (piece.Presses < 1 || piece.Presses > 100)) {
            r.Fail(p, std::to_string(piece.Presses) + " is outside [1, 100]");
        }
    } else if (key == "look") {
        if (r.String(value, p, piece.Look) && !Looks().count(piece.Look)) {
            r.Fail(p, "\"" + piece.Look + "\" is not a colour of the palette");
        }
    } else if (key == "shape") {
        if (r.String(value, p, piece.Shape) && !Shapes().count(piece.Shape)) {
            r.Fail(p, "\"" + piece.Shape + "\" is not Box, RoundedBox, Sphere or Cylinder");
        }
    } else if (key == "cell") {
        float v[2];
        if (r.Vector(value, p, v, 2)) {
            for (int i = 0; i < 2; ++i) {
                // Allows for float error: 2.00005 passes as 2, while 2.5 is a fault. The value is
                // stored unrounded and CourseBuilder rounds it when placing the step. Both parts
                // are checked, so one cell can give two faults.
                if (std::fabs(v[i] - std::nearbyint(v[i])) > 1e-4f || std::fabs(v[i]) > 100.0f) {
                    r.Fail(p + "[" + std::to_string(i) + "]", "is not a whole number in [-100, 100]");
                }
            }
            piece.Cell = {v[0], v[1]};
        }
    } else if (key == "rail") {
        glm::vec2 rail{0.0f};
        if (r.Vec2(value, p, rail)) {
            // The range must have a width: [-2, 2] passes, [2, 2] and [2, -2] do not.
            if (rail.x >= rail.y) r.Fail(p, "runs from its first number to a larger second");
            piece.Rail = rail;
            // Set even for a badly ordered rail, so Parse still counts this pendulum as railed and
            // adds no second fault.
            piece.HasRail = true;
        }
    } else if (key == "points") {
        const json* points = value.is_array() ? &value : nullptr;
        if (!points) {
            r.Fail(p, "is " + DataFileReader::Kind(value) + ", not a list");
        } else if (points->size() < 2 || points->size() > Course::kMaxPoints) {
            r.Fail(p, "holds " + std::to_string(points->size()) + " points, not 2 to " + std::to_string(Course::kMaxPoints));
        } else {
            for (std::size_t i = 0; i < points->size(); ++i) {
                glm::vec3 point{0.0f};
                // A bad point is left out and the rest are still read, so every bad point is
                // reported in one go.
                if (RangedVec3(r, (*points)[i], p + "[" + std::to_string(i) + "]", point, -kReach, kReach)) {
                    piece.Points.push_back(point);
                }
            }
        }
    }
}

// Fills `piece` as far as the JSON allows and returns nothing: faults go to the reader, and the
// caller keeps the piece even when it is incomplete.
void ReadPiece(DataFileReader& r, const json& j, const std::string& path, const CourseKind& course, Course::Piece& piece) {
    if (!j.is_object()) {
        r.Fail(path, "is " + DataFileReader::Kind(j) + ", not an object");
        return;
    }
    // The name first, so that a piece of a wrong kind still answers to it.
    if (!j.contains("name")) r.Fail(path + ".name", "is missing");
    else if (r.String(j["name"], path + ".name", piece.Name) && piece.Name.empty()) r.Fail(path + ".name", "is empty");
    if (!j.contains("kind")) {
        r.Fail(path + ".kind", "is missing");
        return;
    }
    if (!r.String(j["kind"], path + ".kind", piece.Kind)) return;
    const PieceKind* kind = FindPieceKind(piece.Kind);
    // The kind must be in the field table and also in this course's list, so a "coin" is refused
    // in a "paint" course although the jumper has coins.
    if (!kind || std::find(course.pieces.begin(), course.pieces.end(), piece.Kind) == course.pieces.end()) {
        r.Fail(path + ".kind", "\"" + piece.Kind + "\" is not a kind of piece a " + course.kind +
                                   " course has: " + ListOf(course.pieces));
        piece.Kind.clear();  // faulted already: no second fault for what refers to it
        return;
    }
    // The keys allowed are the two common ones plus this kind's own, so a field that belongs to
    // another kind, such as `bounce` on a coin, is not among them.
    std::vector<std::string> known = {"kind", "name"};
    known.insert(known.end(), kind->required.begin(), kind->required.end());
    known.insert(known.end(), kind->optional.begin(), kind->optional.end());
    r.KnownKeys(j, path, known);
    for (const std::string& key : kind->required) {
        if (!j.contains(key)) r.Fail(path + "." + key, "is missing");
        else ReadField(r, j[key], path, key, piece);
    }
    // An absent optional field is no fault and leaves the default from Course::Piece, for example
    // 2 for `presses`.
    for (const std::string& key : kind->optional) {
        if (j.contains(key)) ReadField(r, j[key], path, key, piece);
    }
}

}  // namespace

// Null when there is none. The pointer leads into Pieces, so it must not outlive the Course or a
// change to that vector.
const Course::Piece* Course::First(const std::string& kind) const {
    for (const Piece& p : Pieces) {
        if (p.Kind == kind) return &p;
    }
    return nullptr;
}

// Same lifetime as for First. Names are unique in a Course that Parse has passed, so there the
// first match is the only one.
const Course::Piece* Course::Named(const std::string& name) const {
    for (const Piece& p : Pieces) {
        if (p.Name == name) return &p;
    }
    return nullptr;
}

// Returns a copy of the list that ReadPiece checks against, so callers cannot alter the table.
std::vector<std::string> Course::PieceKinds(const std::string& kind) {
    const CourseKind* k = FindCourseKind(kind);
    return k ? k->pieces : std::vector<std::string>{};
}

// Checks run from the root inwards and then across pieces. Only an unreadable root or an unknown
// `kind` argument ends them early; otherwise the caller gets the faults of the whole file
// together.
Course::Result Course::Parse(const std::string& text, const std::string& fileName, const std::string& kind) {
    Result result;
    DataFileReader r(fileName, "course file");
    std::optional<json> parsed = r.Root(text, kMaxFileBytes);
    // With no root there is nothing more to check, so the reader's faults are the whole result.
    if (!parsed) {
        result.Errors = std::move(r.errors);
        return result;
    }
    json& root = *parsed;
    const CourseKind* course = FindCourseKind(kind);
    if (!course) {
        result.Errors.push_back(fileName + ": kind: no builder knows a \"" + kind + "\" course");
        return result;
    }
    Course level;
    r.KnownKeys(root, "", {"kind", "start", "pieces"});
    if (!root.contains("kind")) r.Fail("kind", "is missing");
    else if (r.String(root["kind"], "kind", level.Kind) && level.Kind != kind) {
        r.Fail("kind", "\"" + level.Kind + "\" is not a " + kind + " course");
    }
    // A start is read and range-checked wherever it is given, but its absence is a fault only for
    // courses that need one, so "boats" may leave it out.
    if (root.contains("start")) {
        level.HasStart = RangedVec3(r, root["start"], "start", level.Start, -kReach, kReach);
    } else if (course->start) {
        r.Fail("start", "is missing");
    }
    if (const json* pieces = r.List(root, "", "pieces", true, kMaxPieces)) {
        std::map<std::string, std::size_t> names;
        for (std::size_t i = 0; i < pieces->size(); ++i) {
            const std::string path = "pieces[" + std::to_string(i) + "]";
            Piece piece;
            ReadPiece(r, (*pieces)[i], path, *course, piece);
            if (!piece.Name.empty()) {
                // emplace keeps the first index for a name, so if pieces 0, 2 and 5 share one, the
                // faults at 2 and 5 both point to pieces[0].
                if (auto [it, fresh] = names.emplace(piece.Name, i); !fresh) {
                    r.Fail(path + ".name", "\"" + piece.Name + "\" is used by pieces[" + std::to_string(it->second) + "] too");
                }
            }
            // Faulty pieces are kept too, so an index into level.Pieces equals the index in the
            // file. The checks below build their paths from it.
            level.Pieces.push_back(std::move(piece));
        }
        for (const std::string& once : course->once) {
            // A piece whose kind was refused has an empty Kind and is not counted, so a misspelt
            // "finish" also shows up here as a count of 0.
            const auto count = std::count_if(level.Pieces.begin(), level.Pieces.end(),
                                             [&](const Piece& p) { return p.Kind == once; });
            if (count != 1) {
                r.Fail("pieces", "holds " + std::to_string(count) + " pieces of kind \"" + once + "\", not one");
            }
        }
        // Needs its own pass after all pieces are read, because a switch may name a piece that
        // comes later in the file.
        for (std::size_t i = 0; i < level.Pieces.size(); ++i) {
            const Piece& p = level.Pieces[i];
            if (p.Kind != "switch" || p.Opens.empty()) continue;
            const Piece* target = level.Named(p.Opens);
            const std::string path = "pieces[" + std::to_string(i) + "].opens";
            if (!target) r.Fail(path, "\"" + p.Opens + "\" names no piece");
            else if (target->Kind.empty()) continue;
            else if (!Switchable(target->Kind)) r.Fail(path, "\"" + p.Opens + "\" is a " + target->Kind + ", which no switch works");
        }
        if (kind == "paint") {
            for (std::size_t i = 0; i < level.Pieces.size(); ++i) {
                const Piece& p = level.Pieces[i];
                // Narrower than the palette check in ReadField: "red" is a valid look but not a
                // paint. CourseBuilder has a pale shade for these three only.
                if (p.Kind == "target" && !p.Look.empty() && p.Look != "pink" && p.Look != "blue" && p.Look != "gold") {
                    r.Fail("pieces[" + std::to_string(i) + "].look", "\"" + p.Look + "\" is not a paint: pink, blue or gold");
                }
            }
        }
        // Pendulums without a rail may be present in any number; exactly one must have a rail.
        if (kind == "pendulum") {
            const auto swings = std::count_if(level.Pieces.begin(), level.Pieces.end(),
                                              [](const Piece& p) { return p.Kind == "pendulum" && p.HasRail; });
            if (swings != 1) r.Fail("pieces", "holds " + std::to_string(swings) + " pendulums with a rail, not one");
        }
    }
    result.Errors = std::move(r.errors);
    // Level stays empty if a single fault was recorded, so a caller that gets one can rely on the
    // ranges, names and counts checked above.
    if (result.Errors.empty()) result.Level = std::move(level);
    return result;
}

// A file that cannot be read gives one error and no parsing. Messages carry the bare file name,
// not the full path.
Course::Result Course::Load(const std::filesystem::path& file, const std::string& kind) {
    Result result;
    std::string fault;
    const std::optional<std::string> text = DataFileReader::ReadText(file, kMaxFileBytes, "course file", fault);
    if (!text) {
        result.Errors.push_back(fault);
        return result;
    }
    return Parse(*text, file.filename().string(), kind);
}

// "courses" is appended in both cases, so an override names the assets folder and not the course
// folder itself.
std::filesystem::path Course::Directory() {
    if (!AssetsOverride().empty()) return AssetsOverride() / "courses";
    return DataFileReader::AssetsDirectory() / "courses";
}

// Affects later calls of Directory and FileFor; passing an empty path brings back the default.
void Course::SetAssetsDirectory(std::filesystem::path directory) { AssetsOverride() = std::move(directory); }
