#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <vector>

#include "core/Dictionary.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/render/Material.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Signal.h"
#include "garden/GoalColor.h"

class Crop;
class Field;
class Hand;
class HandBomb;

// The crop-merge board: a square grid of fields onto which the player drops
// pairs of crops. It builds itself for the stored level, finds the fields
// under a dragged pair or bomb, resolves every placement (group search, growth,
// pops, score, goals, endless rounds) and decides whether the level goes on.
class Garden : public engine::Component {
public:
    // Raised when a placed pair or a bomb has been resolved (the widgets count up).
    static engine::Signal<> OnFinishStartCheck;
    // Raised when the level goes on after a placed pair (the hand deals the next one).
    static engine::Signal<> OnFinishCheck;

    bool EndlessMode = false;  // set in the scene
    bool ExpandMode = false;   // set in the scene: the endless board grows in rounds
    int Size = 5;
    int MaxColors = 3;
    std::vector<std::shared_ptr<engine::Material>> Colors;  // set in the scene: blue, yellow, red, pink, green, cyan
    engine::Handle<engine::Object> Background;              // set in the scene
    Dictionary<int, int, Field*> Fields;  // the board's own child fields; they live as long as it does

    static engine::Handle<Garden> _instance;

    int LevelPopCount = 0;
    std::map<int, int> LevelPopColor;
    int GoalPopCount = 0;
    std::map<int, int> GoalPopColor;

    // The fields under the left and right crop of the dragged pair.
    Field* FL() const { return _fieldL; }
    Field* FR() const { return _fieldR; }
    void FL(Field* field) { SetSide(_fieldL, field); }
    void FR(Field* field) { SetSide(_fieldR, field); }
    // Lights FL and FR as the landing of the dragged pair when `show` (and
    // they make a drop the board takes), else puts every light out.
    void ShowLanding(bool show);
    Field* LandingL() const { return _litL; }
    Field* LandingR() const { return _litR; }

    static bool Busy();
    static int Bombs();
    static bool BombsUnlocked();

    // Board set-up.
    void SetTagetSize();
    void MakeField();
    void SpawnField(int i, int j, bool nice);
    void RemoveRandomField();
    void SpawnCrop(int i, int j, int num);
    void SpawnCrop(int i, int j, int color, int num);
    static const char* GetCropName(int color);

    // Queries of the hand and the bomb.
    bool CheckPosition(Hand& hand);
    Field* CheckPosition(engine::Object& object);
    // The board's field whose cell holds the point (seen from above), free or
    // not, or nullptr off the board.
    Field* FieldNear(const glm::vec3& world) const;
    int GetRandomColor();
    std::shared_ptr<engine::Material> GetColorMaterial(int color) const;

    // Resolution of a placement.
    void SetCrops(Crop* l, Crop* r);
    void CheckMatchSimple();
    bool CheckMatch(int row, int column);
    int CheckFor(int row, int column, int color, int check);
    void AddToPop(int color);
    bool CheckIfHaveMove();
    void GameEnd();

    // Goals and the endless mode.
    void SetLevelGoal();
    void SetGoalForColor(GoalColor color, int goal);
    int GetGoalForColor(GoalColor color) const;
    int GetColorPopNum(GoalColor color) const;
    bool CheckGoalReach() const;
    void DoEndlessMode();
    void ExpandField();

    // Bombs.
    void PlaceBomb(HandBomb* bomb, Field* field);
    void DoBomb(Field* field);

    // Read-outs for the automation snapshot and tools.
    int EndlessRound() const { return _endlessModeRound; }
    int EndlessThreshold() const { return _endlessModePopCount; }
    float GridSize() const { return _gridSize; }
    // Inline: the group search calls it for every field of the board.
    Field* FieldAt(int row, int column) const {
        // The search probes past the board's edges; fields only ever lie inside it.
        if (row < 0 || column < 0 || row >= Size || column >= Size) return nullptr;
        // The flat index mirrors the dictionary while every change went through
        // the board; if anything else changed the dictionary, it answers itself.
        if (Fields.size() == _gridCount && row < kGridStride && column < kGridStride) {
            return _grid[std::size_t(row * kGridStride + column)];
        }
        return FieldInDictionary(row, column);
    }

protected:
    void onCreate() override;
    void onDestroy() override;

private:
    void SetSide(Field*& side, Field* field);
    Field* FieldBelow(const glm::vec3& from) const;
    glm::vec3 FieldPosition(int i, int j, float y) const;
    void IndexField(int row, int column, Field* field);
    Field* FieldInDictionary(int row, int column) const;
    Crop* Unmarked(int row, int column, int color, int check) const;
    int CheckAround(int row, int column, int color, int check);

    Field* _fieldL = nullptr;
    Field* _fieldR = nullptr;
    Field* _litL = nullptr;  // the lit landing: both set or both null
    Field* _litR = nullptr;
    int _check = 0;
    float _popDelay = 0.0f;
    int _round = 0;
    bool _busy = false;
    bool _growing = false;  // the endless board is growing (Busy meanwhile)
    int _bomb = 0;
    int _endlessModePopCount = 10;
    int _endlessModeRound = 0;
    std::shared_ptr<engine::ObjectTemplate> _fieldTemplate;
    float _gridCenter = 0.0f;
    float _gridSize = 1.25f;

    // `Fields` by row * kGridStride + column (the group search's bit order), for its many probes.
    static constexpr int kGridStride = 8;
    std::array<Field*, kGridStride * kGridStride> _grid{};
    std::size_t _gridCount = 0;  // fields in _grid; std::size_t(-1) once one fell outside it
};
