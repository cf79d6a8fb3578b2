/*
 * Builds the board for the stored level and resolves what the player drops on it. CheckPosition
 * records the fields under the dragged pair, SetCrops fills them, and CheckMatchSimple grows or
 * pops the colour groups, counts toward the goals and ends the level or hands the turn back. Bombs
 * take their own path through PlaceBomb. Both paths share the pop counters and Busy(), which
 * refuses drops during a resolution, after the level's end and while the board expands.
 */
#include "garden/Garden.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <array>
#include <string>
#include <vector>

#include "core/CResources.h"
#include "core/GameBase.h"
#include "core/GameOptions.h"
#include "core/GameSound.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraTargetGroup.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenManager.h"
#include "garden/CameraShake.h"
#include "garden/Crop.h"
#include "garden/Flash.h"
#include "garden/CropSounds.h"
#include "garden/Field.h"
#include "garden/Hand.h"
#include "garden/HandBomb.h"
#include "ui/UICanvas.h"

engine::Signal<> Garden::OnFinishStartCheck;
engine::Signal<> Garden::OnFinishCheck;
engine::Handle<Garden> Garden::_instance;

namespace {

// Shared engine-wide, so adding, dropping or reordering a draw shifts the results of later draws
// for the same seed.
engine::Random& Rng() { return engine::Engine::current().random(); }
engine::TweenManager& Tweens() { return engine::Engine::current().tweens(); }

// The default text form of a field in the resolution's log line.
std::string Describe(const Field* field) {
    return field ? field->object().name() + " (Field)" : std::string();
}

}  // namespace

// ---------------------------------------------------------------- properties

bool Garden::Busy() {
    const Garden* garden = _instance.get();
    return garden && (garden->_busy || garden->_growing);
}

int Garden::Bombs() {
    const Garden* garden = _instance.get();
    return garden ? garden->_bomb : 0;
}

bool Garden::BombsUnlocked() { return GameOptions::Level() > 3; }

void Garden::SetSide(Field*& side, Field* field) {
    if (field == side) return;
    Field* const old = side;
    // Assigned before the test below, which must see the new pair. Sliding from A, B to B, C, the
    // left side lets go of A and lowers it; the right side then lets go of B, finds it in _fieldL
    // and leaves it raised.
    side = field;
    // A pair slid along its length hands a field from one crop to the other:
    // that field is still under the pair and stays raised.
    if (old && old != _fieldL && old != _fieldR) old->SetUnder(false);
    if (side) side->SetUnder(true);
}

void Garden::ShowLanding(bool show) {
    const bool valid = show && _fieldL && _fieldR && _fieldL != _fieldR;
    Field* const l = valid ? _fieldL : nullptr;
    Field* const r = valid ? _fieldR : nullptr;
    if (l == _litL && r == _litR) return;
    for (Field* old : {_litL, _litR}) {
        if (old && old != l && old != r) old->SetLit(false);
    }
    _litL = l;
    _litR = r;
    if (l) l->SetLit(true);
    if (r) r->SetLit(true);
}

Field* Garden::FieldInDictionary(int row, int column) const {
    const auto it = Fields.find(Tuple<>::Create(row, column));
    return it == Fields.end() ? nullptr : it->second;
}

void Garden::IndexField(int row, int column, Field* field) {
    // Must accompany each change to Fields, since FieldAt uses the flat index only while
    // _gridCount equals Fields.size(). A field outside the 8 x 8 index sets the count to the
    // largest size_t, which sends later lookups to the dictionary.
    if (row < 0 || column < 0 || row >= kGridStride || column >= kGridStride) {
        _gridCount = std::size_t(-1);  // off the flat index: always ask the dictionary
        return;
    }
    Field*& slot = _grid[std::size_t(row * kGridStride + column)];
    // Filling an empty slot adds 1, replacing a field adds 0 and clearing one adds -1, which wraps
    // correctly in unsigned arithmetic: 16 fields less one gives 15.
    if (_gridCount != std::size_t(-1)) _gridCount += (field != nullptr) - (slot != nullptr);
    slot = field;
}

// ---------------------------------------------------------------- creation

void Garden::onCreate() {
    _instance = this;
    _fieldTemplate = CResources::Load<engine::ObjectTemplate>("Crop/Field");
    GameOptions::LevelScore(0);

    const int level = GameOptions::Level();
    if (EndlessMode) {
        _bomb = 1;
        Size = 5;
        MaxColors = 3;
    } else {
        _bomb = BombsUnlocked() ? 1 : 0;
        if (level <= 3) {
            Size = 3;
            MaxColors = 2;
        } else {
            Size = Rng().range(3, 5);
            MaxColors = 3;
        }
    }

    // Size must be settled before the fields are laid, and the fields must exist before crops are
    // spawned or SetLevelGoal runs, which may itself place a crop or remove a field.
    MakeField();
    SetTagetSize();

    if (!EndlessMode && level >= 9) {
        // One chance in five for each of the two cells, which exist on even the smallest board.
        // The count drawn is 3 or 4, so such a crop pops in its first match instead of growing.
        if (Rng().range(0, 5) == 4) SpawnCrop(1, 1, Rng().range(3, 5));
        if (Rng().range(0, 5) == 4) SpawnCrop(2, 2, Rng().range(3, 5));
    }

    SetLevelGoal();
}

void Garden::onDestroy() {
    if (_instance.get() == this) _instance.reset();
}

void Garden::MakeField() {
    // The middle index, (Size - 1) / 2: 2 for five fields, 1.5 for four. ExpandField leaves it
    // alone, so existing fields keep their local positions and FieldNear still finds the right
    // indices after growth.
    _gridCenter = Size % 2 == 1 ? float(Size / 2) : Size * 0.5f - 0.5f;
    for (int i = 0; i < Size; ++i) {
        for (int j = 0; j < Size; ++j) SpawnField(i, j, false);
    }
}

glm::vec3 Garden::FieldPosition(int i, int j, float y) const {
    return {(float(i) - _gridCenter) * _gridSize, y, (float(j) - _gridCenter) * _gridSize};
}

void Garden::SpawnField(int i, int j, bool nice) {
    if (Fields.ContainsKey(i, j) || !_fieldTemplate) return;
    engine::Object* copy = CResources::Instantiate("Crop/Field", glm::vec3(0.0f), glm::quat(1, 0, 0, 0), &transform());
    if (!copy) return;
    copy->setName("Field " + std::to_string(i) + "," + std::to_string(j));
    if (nice) {
        copy->transform().setLocalPosition(FieldPosition(i, j, -1.0f));
        Tweens().localMoveTo(copy->transform(), FieldPosition(i, j, -0.11f), 0.8f);
    } else {
        copy->transform().setLocalPosition(FieldPosition(i, j, -0.11f));
    }
    Field* field = copy->getComponent<Field>();
    if (!field) return;
    field->Row = i;
    field->Column = j;
    Fields.Add(i, j, field);
    IndexField(i, j, field);
}

void Garden::RemoveRandomField() {
    const int row = Rng().range(0, Size);
    const int column = Rng().range(0, Size);
    if (!Fields.ContainsKey(row, column)) return;
    // Switched off instead of destroyed, so Field pointers held elsewhere stay valid; leaving the
    // dictionary and the index is what makes FieldAt return null here.
    Fields.Item(row, column)->object().setActive(false);
    Fields.Remove(row, column);
    IndexField(row, column, nullptr);
}

void Garden::SetTagetSize() {
    auto* group = engine::Engine::current().scene().findComponent<engine::CameraTargetGroup>();
    if (!group || group->members().empty()) return;
    float radius = 3.6f;
    if (Size < 4) radius = 2.8f;
    else if (Size == 4) radius = 3.0f;
    else if (Size == 5) radius = 3.3f;
    group->members()[0].radius = radius;
}

void Garden::SpawnCrop(int i, int j, int num) {
    const int colors = std::min(MaxColors, int(Colors.size()));
    SpawnCrop(i, j, Rng().range(0, colors), num);
}

void Garden::SpawnCrop(int i, int j, int color, int num) {
    // A cell without a field is skipped quietly, even with a bad colour, whereas a bad colour on
    // an existing field throws.
    if (!Fields.ContainsKey(i, j)) return;
    if (color < 0 || color >= int(Colors.size())) {
        throw std::out_of_range("colour index " + std::to_string(color) + " beyond the board's " +
                                std::to_string(Colors.size()) + " colour materials");
    }
    engine::Object* copy = CResources::Instantiate(std::string("Crop/") + GetCropName(color), glm::vec3(0.0f),
                                                   glm::quat(1, 0, 0, 0), &transform());
    if (!copy) return;
    Crop* crop = copy->getComponent<Crop>();
    if (!crop) return;
    crop->Count = num;
    crop->SetColor(color, Colors[std::size_t(color)]);
    Fields.Item(i, j)->SetCrop(crop, true);
}

const char* Garden::GetCropName(int /*color*/) { return "CropSquare"; }

// ---------------------------------------------------------------- queries

Field* Garden::FieldBelow(const glm::vec3& from) const {
    engine::RaycastHit hit;
    const engine::Ray ray{from, {0.0f, -1.0f, 0.0f}};
    // Looks at most 4 units down. Occupied fields have their colliders off, so the ray does not
    // report them; FieldNear works from coordinates and does.
    if (!engine::Engine::current().physics().raycast(ray, hit, 4.0f, engine::kDefaultRaycastLayers)) return nullptr;
    return hit.collider ? hit.collider->getComponent<Field>() : nullptr;
}

bool Garden::CheckPosition(Hand& hand) {
    Crop* l = hand.L.get();
    Crop* r = hand.R.get();
    // Both sides are recorded even when the answer is false, so fields rise and sink as the pair
    // moves. SetCrops later uses what the last call left here.
    FL(l ? FieldBelow(l->transform().position()) : nullptr);
    FR(r ? FieldBelow(r->transform().position()) : nullptr);
    return _fieldL && _fieldR && _fieldL != _fieldR;
}

Field* Garden::CheckPosition(engine::Object& object) { return FieldBelow(object.transform().position()); }

Field* Garden::FieldNear(const glm::vec3& world) const {
    const glm::vec3 local = transform().inverseTransformPoint(world);
    // Inverts FieldPosition: with a centre of 2, a local x of 1.3 gives 1.3 / 1.25 + 2 = 3.04,
    // hence row 3. Local space keeps this right after the board has slid.
    const int row = int(std::lround(local.x / _gridSize + _gridCenter));
    const int column = int(std::lround(local.z / _gridSize + _gridCenter));
    Field* field = FieldAt(row, column);
    return field && field->object().activeInHierarchy() ? field : nullptr;
}

int Garden::GetRandomColor() {
    const int colors = std::min(MaxColors, int(Colors.size()));
    return Rng().range(0, colors);
}

std::shared_ptr<engine::Material> Garden::GetColorMaterial(int color) const {
    if (Colors.empty()) return nullptr;
    const int n = int(Colors.size());
    // C++ keeps the sign in %, so the second step folds negatives back: with 6 materials, -1
    // becomes 5.
    return Colors[std::size_t(((color % n) + n) % n)];
}

// ---------------------------------------------------------------- resolution

void Garden::SetCrops(Crop* l, Crop* r) {
    // Relies on the fields CheckPosition last recorded. A drop during a resolution or an expansion
    // is ignored.
    if (Busy()) return;
    ShowLanding(false);
    if (_fieldL) _fieldL->SetCrop(l, false);
    if (_fieldR) _fieldR->SetCrop(r, false);
    _busy = true;
    _round = 0;
    GameSound::Play("Place");
    CheckMatchSimple();
}

void Garden::CheckMatchSimple() {
    engine::logInfo("CS: " + Describe(_fieldL) + "/" + Describe(_fieldR) + " #" + std::to_string(_round));
    if (_fieldL && _fieldR) {
        // The mark number keeps rising, so marks left on crops by earlier searches read as
        // unvisited and need no clearing.
        _check += 10;
        _popDelay = 0.0f;
        CheckMatch(_fieldL->Row, _fieldL->Column);
        const Crop* l = _fieldL->Crop();
        const Crop* r = _fieldR->Crop();
        // Two crops of one colour are neighbours, so the first group already holds both.
        if (l && r && l->color != r->color) CheckMatch(_fieldR->Row, _fieldR->Column);
        engine::logInfo("RC: False");

        OnFinishStartCheck.raise();
        // Comes before the move test, since freshly added fields are empty and can give a full
        // board another move.
        DoEndlessMode();

        if (CheckGoalReach()) {
            if (UICanvas* canvas = UICanvas::_instance.get()) canvas->ShowAmazing();
            // The win clears the board in a quick wave, 0.01 s per field: on a full 4 x 4 the last
            // one starts at 0.15 s. _busy stays set through the return, so no pair or bomb is
            // accepted before GameEnd.
            _popDelay = 0.0f;
            for (int row = 0; row < Size; ++row) {
                for (int column = 0; column < Size; ++column) {
                    if (Field* field = FieldAt(row, column)) {
                        field->PopCrop(_popDelay, true);
                        _popDelay += 0.01f;
                    }
                }
            }
            invoke("GameEnd", 1.5f, [this] { GameEnd(); });
            return;
        }
    }
    if (!CheckIfHaveMove()) {
        GameBase::EndGame(false, LevelPopCount);
        return;
    }
    OnFinishCheck.raise();
    _busy = false;
}

bool Garden::CheckMatch(int row, int column) {
    Field* start = FieldAt(row, column);
    Crop* crop = start ? start->Crop() : nullptr;
    if (!crop || crop->Count < 1) return false;

    const int color = crop->color;
    _check += 1;
    // Marked before the neighbours are searched, or they would count the start again. CheckFor
    // marks what it counts, so a crop reachable through two neighbours adds to n once: a 2 x 2
    // block gives 1 + 3, with the other calls returning 0.
    crop->Check = _check;
    const int n = 1 + CheckFor(row - 1, column, color, _check) + CheckFor(row, column - 1, color, _check) +
                  CheckFor(row + 1, column, color, _check) + CheckFor(row, column + 1, color, _check);
    if (n < 3) return false;
    GameSound::Play("Match", MatchPitch(n));

    for (int r = 0; r < Size; ++r) {
        for (int c = 0; c < Size; ++c) {
            Field* field = FieldAt(r, c);
            Crop* member = field ? field->Crop() : nullptr;
            if (!member || member->color != color || member->Check != _check) continue;
            // Crops below 3 grow, those at 3 or more pop. Either way AddToPop counts the member,
            // so three matched crops add 3 to the pop totals; the score rises just for those that
            // grow.
            if (member->Count >= 3) {
                field->PopCrop(_popDelay, true);
            } else {
                field->BuffCrop(_popDelay, false);
                GameOptions::LevelScore(GameOptions::LevelScore() + member->Count);
            }
            _popDelay += 0.1f;
            AddToPop(color);
        }
    }
    if (n >= 4) {
        if (UICanvas* canvas = UICanvas::_instance.get()) canvas->ShowAmazing();
    }
    return true;
}

Crop* Garden::Unmarked(int row, int column, int color, int check) const {
    Field* field = FieldAt(row, column);
    Crop* crop = field ? field->Crop() : nullptr;
    // A count below 1 is a crop still playing its pop, which no longer joins groups. A mark equal
    // to `check` means this search has already counted it.
    if (!crop || crop->Count < 1 || crop->color != color || crop->Check >= check) return nullptr;
    return crop;
}

int Garden::CheckFor(int row, int column, int color, int check) {
    Crop* first = Unmarked(row, column, color, check);
    if (!first) return 0;
    // The bit search needs the whole board within 8 x 8 and the flat index in step with the
    // dictionary; otherwise the recursive walk gives the same count.
    if (Size > kGridStride || Fields.size() != _gridCount) return CheckAround(row, column, color, check);

    // The board as bits, row * 8 + column: first every crop the search may
    // reach (the probes are independent, so the processor overlaps them), then
    // the group grown from the start one ring at a time within them. The same
    // crops as a walk from neighbour to neighbour, without its chain of loads.
    std::array<Crop*, kGridStride * kGridStride> crops{};
    std::uint64_t open = 0;
    for (int r = 0; r < Size; ++r) {
        for (int c = 0; c < Size; ++c) {
            const int bit = r * kGridStride + c;
            crops[std::size_t(bit)] = Unmarked(r, c, color, check);
            open |= std::uint64_t(crops[std::size_t(bit)] != nullptr) << bit;
        }
    }
    // Masks for columns 0 and 7 in all eight rows. Without them the sideways shifts would wrap:
    // bit 7 (row 0, column 7) shifted left lands on bit 8, which is row 1, column 0.
    constexpr std::uint64_t kFirstColumn = 0x0101010101010101ull, kLastColumn = kFirstColumn << 7;
    std::uint64_t group = std::uint64_t(1) << (row * kGridStride + column), grown = 0;
    // Stops when a ring adds nothing. Three crops in row 0, started from bit 0, give 1, 3, 7 and 7
    // again, so the result is 3. Masking with `open` in each pass keeps the spread from crossing
    // gaps or other colours.
    while (group != grown) {
        grown = group;
        group |= ((group << 1) & ~kFirstColumn) | ((group >> 1) & ~kLastColumn) | (group << kGridStride) |
                 (group >> kGridStride);
        group &= open;
    }
    // left & (left - 1) clears the lowest set bit, so each crop of the group is visited once. The
    // group lies within `open`, hence no pointer here is null. The marks keep CheckMatch's other
    // calls from counting these crops again.
    for (std::uint64_t left = group; left; left &= left - 1) crops[std::size_t(std::countr_zero(left))]->Check = check;
    return std::popcount(group);
}

int Garden::CheckAround(int row, int column, int color, int check) {
    // Boards wider than the bits (never in play) take the plain walk.
    Crop* crop = Unmarked(row, column, color, check);
    if (!crop) return 0;
    // Marked before the recursion, or two neighbours would call each other without end.
    crop->Check = check;
    return 1 + CheckAround(row - 1, column, color, check) + CheckAround(row, column - 1, color, check) +
           CheckAround(row + 1, column, color, check) + CheckAround(row, column + 1, color, check);
}

void Garden::AddToPop(int color) {
    LevelPopCount += 1;
    LevelPopColor[color] += 1;
}

bool Garden::CheckIfHaveMove() {
    auto emptyAt = [this](int r, int c) {
        const Field* field = FieldAt(r, c);
        // Empty() also holds for a crop still popping, so fields cleared by this very drop count
        // as room.
        return field && field->Empty();
    };
    // A bomb is a move only while there is a free field to drop it on: on a
    // full board it could never be used, and the level would hang unended.
    if (_bomb > 0) {
        for (int r = 0; r < Size; ++r) {
            for (int c = 0; c < Size; ++c) {
                if (emptyAt(r, c)) return true;
            }
        }
        return false;
    }
    for (int r = 0; r < Size; ++r) {
        for (int c = 0; c < Size; ++c) {
            if (!emptyAt(r, c)) continue;
            // Looking toward higher rows and columns is enough: a free pair at (1, 1) and (1, 2)
            // is found from (1, 1). Isolated free fields are no move, as a pair needs two
            // neighbours.
            if ((r + 1 < Size && emptyAt(r + 1, c)) || (c + 1 < Size && emptyAt(r, c + 1))) return true;
        }
    }
    return false;
}

void Garden::GameEnd() {
    GameBase::EndGame(true, LevelPopCount);
    if (!GameBase::LevelSuccess()) return;
    if (engine::Camera* camera = engine::Camera::main()) {
        CResources::Instantiate("FX/FinalConfetti", camera->transform().position(), glm::quat(1, 0, 0, 0),
                                &camera->transform());
    }
}

// ---------------------------------------------------------------- goals

void Garden::SetGoalForColor(GoalColor color, int goal) {
    if (color == GoalColor::All) {
        GoalPopCount = goal;
        return;
    }
    const int index = GoalColorIndex(color);
    if (index < 0) return;
    // emplace refuses an existing key, so a second goal for one colour throws, even if the first
    // was 0. The total goal above is simply overwritten.
    if (!GoalPopColor.emplace(index, goal).second) {
        throw std::logic_error(std::string("goal for ") + GoalColorName(color) + " set twice");
    }
}

int Garden::GetGoalForColor(GoalColor color) const {
    if (color == GoalColor::All) return GoalPopCount;
    auto it = GoalPopColor.find(GoalColorIndex(color));
    return it == GoalPopColor.end() ? 0 : it->second;
}

int Garden::GetColorPopNum(GoalColor color) const {
    if (color == GoalColor::All) return LevelPopCount;
    auto it = LevelPopColor.find(GoalColorIndex(color));
    return it == LevelPopColor.end() ? 0 : it->second;
}

void Garden::SetLevelGoal() {
    const int level = GameOptions::Level();
    // k x [a, b): k times a uniform integer from [a, b); draws go left to right.
    auto draw = [](int k, int a, int b) { return k * Rng().range(a, b); };
    if (level == 0) {
        SetGoalForColor(GoalColor::All, 10);
    } else if (level == 1) {
        SetGoalForColor(GoalColor::Blue, 9);
        SetGoalForColor(GoalColor::Yellow, 9);
    } else if (level == 2) {
        SetGoalForColor(GoalColor::Blue, 9);
        SpawnCrop(1, 1, 1, 3);
    } else if (level == 3) {
        SetGoalForColor(GoalColor::All, 20);
    } else {
        // Reached from level 4 on and repeating every six levels: 4, 10 and 16 share case 4. A
        // draw of (5, 3, 6) yields 15, 20 or 25.
        switch (level % 6) {
            case 0:
                SetGoalForColor(GoalColor::All, draw(5, 3, 6));
                if (Size >= 4) RemoveRandomField();
                break;
            case 1:
                SetGoalForColor(GoalColor::All, draw(10, 1, 2));
                SetGoalForColor(GoalColor::Yellow, draw(3, 1, 3));
                break;
            case 2:
                SetGoalForColor(GoalColor::Blue, draw(4, 1, 3));
                SetGoalForColor(GoalColor::Yellow, draw(4, 1, 3));
                break;
            case 3:
                SetGoalForColor(GoalColor::All, draw(10, 2, 4));
                // Ranges that start at 0 may yield a goal of 0, which CheckGoalReach skips; the
                // total of at least 20 still gives the level something to reach.
                SetGoalForColor(GoalColor::Blue, draw(5, 0, 3));
                SetGoalForColor(GoalColor::Yellow, draw(4, 0, 3));
                break;
            case 4:
                SetGoalForColor(GoalColor::Blue, draw(5, 1, 4));
                SetGoalForColor(GoalColor::Yellow, draw(4, 0, 3));
                SetGoalForColor(GoalColor::Red, draw(3, 0, 4));
                break;
            case 5:
                SetGoalForColor(GoalColor::All, draw(10, 2, 5));
                SetGoalForColor(GoalColor::Blue, draw(6, 0, 4));
                SetGoalForColor(GoalColor::Yellow, draw(4, 0, 4));
                SetGoalForColor(GoalColor::Red, draw(5, 0, 4));
                break;
        }
    }
}

bool Garden::CheckGoalReach() const {
    if (EndlessMode) return false;
    // A goal of 0 counts as none, and the goals above 0 must all be met together.
    if (GoalPopCount > 0 && LevelPopCount < GoalPopCount) return false;
    // Blue, yellow and red are the only colours the goal table uses.
    for (int color = 0; color <= 2; ++color) {
        auto goal = GoalPopColor.find(color);
        if (goal == GoalPopColor.end() || goal->second <= 0) continue;
        auto done = LevelPopColor.find(color);
        if ((done == LevelPopColor.end() ? 0 : done->second) < goal->second) return false;
    }
    return true;
}

// ---------------------------------------------------------------- endless mode

void Garden::DoEndlessMode() {
    // Advances at most one round per call. The first threshold is 10 pops and each round adds 10:
    // round 1 comes at 10 pops, round 5 at 50 and round 10 at 100.
    if (!ExpandMode || LevelPopCount < _endlessModePopCount) return;
    const int k = _endlessModeRound;
    _endlessModePopCount = 10 * k + 20;
    _endlessModeRound = k + 1;
    if (k == 0) {
        Size += 1;
        MaxColors += 1;
        ExpandField();
    }
    // Round 20 adds nothing: the board stays 7 x 7, the largest the phone
    // screen and the camera framing (radius 3.6 from size 6 on) show well.
    if (_endlessModeRound == 10) {
        Size += 1;
        MaxColors += 1;
        ExpandField();
    } else if (_endlessModeRound == 5) {
        MaxColors += 1;
    }
    GameSound::Play("RoundUp");
    engine::logInfo("[endless] Round: " + std::to_string(_endlessModeRound) + " / " +
                    std::to_string(_endlessModePopCount));
}

void Garden::ExpandField() {
    // Held until the board has moved into place: a pair dropped meanwhile
    // would land on fields still rising and on a board still sliding.
    _growing = true;
    // Size has already gone up, so this fills the new last column and row, taking the corner once:
    // growing to 6 x 6 spawns 6 + 5 = 11 fields.
    for (int i = 0; i < Size; ++i) {
        SpawnField(i, Size - 1, true);
        if (i < Size - 1) SpawnField(Size - 1, i, true);
    }
    if (engine::Object* background = Background.get()) {
        engine::Transform& t = background->transform();
        Tweens().scaleTo(t, t.localScale() * _gridSize, 0.5f);
        Tweens().localMoveTo(t, t.localPosition() + glm::vec3(_gridSize / 2, 0.0f, _gridSize / 2), 0.5f);
    }
    // The slide lasts as long as the fields' rise in SpawnField, 0.8 s. Its completion is what
    // clears _growing; until then Busy() refuses pairs and bombs.
    Tweens()
        .moveTo(transform(), transform().position() + glm::vec3(-_gridSize / 2, 0.0f, 0.0f), 0.8f)
        .onUpdate([this] { SetTagetSize(); })
        .onComplete([this] { _growing = false; });
}

// ---------------------------------------------------------------- bombs

void Garden::PlaceBomb(HandBomb* bomb, Field* field) {
    if (Busy() || !field) return;
    _bomb -= 1;
    if (bomb) {
        field->SetBomb(bomb);
        // Read before the object is destroyed, so the blast appears where the bomb was let go.
        const glm::vec3 releasedAt = bomb->transform().position();
        bomb->object().destroy();
        CResources::Instantiate("FX/ConfettiBlast", releasedAt, glm::quat(1, 0, 0, 0), &field->transform());
    }
    GameSound::Play("Blast");
    Flash::Spawn(field->transform().position() + glm::vec3(0.0f, 0.4f, 0.0f), {1.0f, 0.93f, 0.7f, 0.95f}, 4.2f, 0.35f);
    CameraShake::Shake(0.12f, 0.35f);
    DoBomb(field);
    // The bomb's own field is free again: back to a free field's rest size.
    field->SetUnder(false);
    // OnFinishCheck is not raised here, since that signal makes the hand deal another pair.
    OnFinishStartCheck.raise();
    if (bomb) bomb->ReleaseHandled();
}

void Garden::DoBomb(Field* field) {
    // The blast covers 3 x 3 fields, cut off at the board's edges: from (0, 0) it takes rows and
    // columns 0 to 1, so four fields.
    const int rowEnd = std::min(Size, field->Row + 2);
    const int columnEnd = std::min(Size, field->Column + 2);
    for (int r = std::max(0, field->Row - 1); r < rowEnd; ++r) {
        for (int c = std::max(0, field->Column - 1); c < columnEnd; ++c) {
            Field* blasted = FieldAt(r, c);
            if (!blasted) continue;
            // Tested before PopCrop and through Empty(), so a crop already popping is not counted
            // twice. This adds to the pop counts but not to the score.
            if (!blasted->Empty()) AddToPop(blasted->Crop()->color);
            blasted->PopCrop(0.0f, true);
        }
    }
}
