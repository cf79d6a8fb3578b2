#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Signal.h"
#include "pathpuzzle/LevelPathMap.h"

namespace engine {
class CameraTargetGroup;
class Material;
class VirtualCamera;
}  // namespace engine

class IEnd;
class LBConnector;
class LevelBlock;

// The controller of a path-puzzle level: it registers the blocks and end
// actions, mixes the level, turns two taps into a swap, checks the level
// after every swap and ends it with the number of swaps as the score.
class GameWorld : public engine::Component {
public:
    // Where the controller stands, as scripted play reports it.
    enum class State { Waiting, Idle, OnePicked, Swapping, Solved, Ended };

    static float Speed;
    static engine::Handle<GameWorld> _instance;

    float PreviewRadius = 9.0f;
    std::shared_ptr<engine::Material> _color0;
    std::shared_ptr<engine::Material> _color0Half;
    std::shared_ptr<engine::Material> _color1;
    std::shared_ptr<engine::Material> _color1Half;
    bool OnEndHideConn = true;
    bool OnEndHideBase = true;
    bool OnEndZoomOut = true;
    bool AutoMix = true;
    // Seconds between the solution and the end actions, while the whole
    // network lights up end to end; 0 plays the end at once.
    float LightUpTime = 0.0f;

    // Raised at the end of every level check, once the lines wear their
    // materials and before a solved level's end begins.
    engine::Signal<> Checked;

    // True when there is no controller, else while a swap runs or once solved.
    static bool Busy();
    static float TimeTime();
    static float DeltaTime();

    void StartGame();
    void Register(LevelBlock& block);
    void Register(IEnd& end);
    void Select(LevelBlock& block);
    void Deselect(LevelBlock& block);
    void SwapBlocks(LevelBlock& firstBlock, LevelBlock& secondBlock);
    void SetBlockActive(bool active);
    void AutoMixLevel();

    void CheckLevelPositon();
    void AddToPath(LevelBlock& block, LBConnector& conn);
    bool HasPath(const LevelBlock& block, const LBConnector& conn) const;
    static int GetPathHash(const LBConnector& conn);
    // The connector of the same colour that `conn` met at the last check, or nullptr.
    const LBConnector* Partner(const LBConnector& conn) const;

    void EndGame();

    int Moves() const { return _moves; }
    State CurrentState() const;
    const std::vector<LevelBlock*>& Blocks() const { return _blocks; }
    const std::vector<LevelBlock*>& FullBlocks() const { return _fullBlocks; }
    LevelBlock* FirstBlock() const;
    bool IsBusy() const { return _busy; }
    bool IsSolved() const { return _solved; }

protected:
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    void MirrorCamera();
    void PlayEnd();
    void SetTargetRadius();

    // Blocks register in their creation step and are the controller's scene
    // siblings: they go when the scene goes, with it.
    std::vector<LevelBlock*> _blocks;
    engine::Handle<engine::CameraTargetGroup> _targetGroup;
    engine::Handle<LevelBlock> _firstBlock;
    int _connected = 0;  // blocks of closed networks at the last check
    bool _busy = false;
    LevelPathMap _path;
    std::vector<LevelBlock*> _fullBlocks;
    int _moves = 0;
    std::vector<IEnd*> _end;
    engine::Handle<engine::VirtualCamera> _virtual;

    bool _started = false;  // StartGame has run
    bool _solved = false;
    bool _ended = false;
};
