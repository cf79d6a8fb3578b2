/*
 * Runs a block-swapping level from setup to its end. Blocks and end actions are registered as
 * plain pointers; a second Select starts a swap, and the callback at the end of its flight runs
 * CheckLevelPositon. That check rebuilds the map from position keys to pairs of meeting
 * connectors, then grades each block by whether its connectors found partners of their own colour.
 * _busy gates the swaps: it is set when one starts and cleared only by a check that finds the
 * level unsolved. A solved level goes on to PlayEnd and, after a delay, to EndGame.
 */
#include "pathpuzzle/GameWorld.h"

#include <cmath>
#include <string>

#include "core/CResources.h"
#include "core/GameBase.h"
#include "core/GameSound.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraFollow.h"
#include "engine/camera/CameraTargetGroup.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/Material.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "pathpuzzle/IEnd.h"
#include "pathpuzzle/LBConnector.h"
#include "pathpuzzle/LevelBlock.h"

float GameWorld::Speed = 1.0f;
engine::Handle<GameWorld> GameWorld::_instance;

namespace {

constexpr int kSweeps = 10;
constexpr float kArcTime = 1.0f;
constexpr float kEndDelay = 1.0f;

std::shared_ptr<engine::Material> LoadIfUnset(const std::shared_ptr<engine::Material>& set, const char* path) {
    return set ? set : CResources::Load<engine::Material>(path);
}

}  // namespace

bool GameWorld::Busy() {
    const GameWorld* world = _instance.get();
    return !world || world->_busy;
}

float GameWorld::TimeTime() { return float(engine::Engine::current().time().time); }

float GameWorld::DeltaTime() { return engine::Engine::current().time().deltaTime; }

void GameWorld::onCreate() {
    _instance = this;
    _color0 = LoadIfUnset(_color0, "Props/Colors/Yellow");
    _color0Half = LoadIfUnset(_color0Half, "Props/Colors/YellowHalf");
    _color1 = LoadIfUnset(_color1, "Props/Colors/Blue");
    _color1Half = LoadIfUnset(_color1Half, "Props/Colors/BlueHalf");
    // Drops whatever was registered earlier, so blocks must register after this step has run.
    _blocks.clear();
    _targetGroup = object().scene().findComponent<engine::CameraTargetGroup>(true);
    MirrorCamera();
}

void GameWorld::MirrorCamera() {
    if (GameBase::LevelNew()) return;
    // range leaves out its upper end, as the indexing in AutoMixLevel relies on: 0 to 50 keep the
    // view and 51 to 99, 49 of the 100 values, turn it.
    if (engine::Engine::current().random().range(0, 100) < 51) return;
    _virtual = object().scene().findComponent<engine::VirtualCamera>(true);
    engine::VirtualCamera* camera = _virtual.get();
    if (!camera) return;
    if (engine::CameraFollow* follow = camera->follow()) {
        const glm::vec3 offset = follow->followOffset();
        // Negating x and z is a half turn about the vertical axis at the same height and distance:
        // (3, 8, -5) becomes (-3, 8, 5).
        follow->setFollowOffset({-offset.x, offset.y, -offset.z});
    }
}

void GameWorld::onStart() {
    GameBase::ResetGame();
    _moves = 0;
    AutoMixLevel();
}

void GameWorld::onDestroy() {
    // A controller created later may already have taken the handle over, and then it must keep it.
    if (_instance.get() == this) _instance = nullptr;
}

void GameWorld::StartGame() {
    GameBase::StartGame();
    _started = true;
    SetBlockActive(true);
    GameBase::LightImpact();
}

void GameWorld::Register(LevelBlock& block) {
    _blocks.push_back(&block);
    // A connector adds at most one entry to the map, so the sum bounds its size: blocks with 2 and
    // 3 connectors reserve 5. Connectors a block gains after the last registration are not
    // counted.
    std::size_t connectors = 0;
    for (const LevelBlock* b : _blocks) connectors += b->Connectors().size();
    // Room for every connector now, so that no check has to grow the map.
    _path.Reserve(connectors);
    _fullBlocks.reserve(_blocks.size());
}

void GameWorld::Register(IEnd& end) { _end.push_back(&end); }

// The first block is remembered and the second is swapped with it; picking the same block again
// does nothing. Only Deselect lets the remembered block go.
void GameWorld::Select(LevelBlock& block) {
    if (_busy || _firstBlock.get() == &block) return;
    if (LevelBlock* first = _firstBlock.get()) {
        SwapBlocks(*first, block);
        return;
    }
    _firstBlock = &block;
}

// The pick is dropped whichever block is passed, so deselecting either one clears it.
void GameWorld::Deselect(LevelBlock& /*block*/) { _firstBlock = nullptr; }

void GameWorld::SetBlockActive(bool active) {
    for (LevelBlock* block : _blocks) block->SetBlockActive(active);
}

void GameWorld::SwapBlocks(LevelBlock& firstBlock, LevelBlock& secondBlock) {
    if (_busy || &firstBlock == &secondBlock) return;
    // Set before anything moves, so that Select and SwapBlocks refuse further calls until the
    // check after landing.
    _busy = true;
    ++_moves;
    GameSound::Play("PathSwap");
    SetBlockActive(false);
    firstBlock.Deselect();
    secondBlock.Deselect();

    const glm::vec3 p0 = firstBlock.StartPosition();
    const glm::vec3 p1 = secondBlock.StartPosition();
    const glm::vec3 mid = (p0 + p1) * 0.5f;
    // The two arcs peak 1.8 and 1.5 above the midpoint, which keeps the blocks 0.3 apart where
    // they cross. From (0, 0, 0) to (2, 0, 0), the first block passes (0.5, 0.9, 0), (1, 1.8, 0)
    // and (1.5, 0.9, 0).
    const glm::vec3 topA = mid + glm::vec3(0.0f, 1.8f, 0.0f);
    const glm::vec3 topB = mid + glm::vec3(0.0f, 1.5f, 0.0f);
    engine::TweenManager& tweens = engine::Engine::current().tweens();
    tweens.pathTo(firstBlock.transform(), {(p0 + topA) * 0.5f, topA, (topA + p1) * 0.5f, p1}, kArcTime, 10);
    // The callback runs after the flight, and a block may be gone by then; a handle reads as null
    // where a reference would dangle.
    engine::Handle<LevelBlock> first(&firstBlock);
    engine::Handle<LevelBlock> second(&secondBlock);
    // Both arcs last kArcTime, so one callback serves both blocks. It places the first block
    // itself and does not depend on which tween finishes first.
    tweens.pathTo(secondBlock.transform(), {(p1 + topB) * 0.5f, topB, (topB + p0) * 0.5f, p0}, kArcTime, 10)
        .onComplete([this, first, second, p0, p1] {
            LevelBlock* a = first.get();
            LevelBlock* b = second.get();
            if (!a || !b) return;
            // Land exactly on the arcs' ends, so rest positions never drift swap after swap.
            a->transform().setPosition(p1);
            b->transform().setPosition(p0);
            a->SavePosition();
            b->SavePosition();
            a->Deselect();
            b->Deselect();
            GameBase::LightImpact();
            // Both blocks rest at their new places: the connectors read final positions.
            CheckLevelPositon();
        });
}

void GameWorld::AutoMixLevel() {
    std::vector<LevelBlock*> blocks = object().scene().findComponents<LevelBlock>();
    if (!AutoMix) {
        for (LevelBlock* block : blocks) block->SavePosition();
        return;
    }
    engine::Random& random = engine::Engine::current().random();
    std::vector<glm::vec3> positions;
    // Each pass deals the current positions out again at random, so the blocks only trade places
    // and the set of occupied places stays the same. A block may draw its own place.
    for (int pass = 0; pass < 3; ++pass) {
        positions.clear();
        for (const LevelBlock* block : blocks) positions.push_back(block->transform().position());
        for (LevelBlock* block : blocks) {
            const int index = random.range(0, int(positions.size()));
            block->transform().setPosition(positions[std::size_t(index)]);
            // Taking the dealt place out keeps two blocks from sharing it, and the next draw
            // shrinks with the list: with three blocks the draws are from 0 to 2, 0 to 1, then 0.
            positions.erase(positions.begin() + index);
            block->SavePosition();
        }
    }
}

// Connectors that meet must get the same key. Height is ignored, x counts in whole units and z in
// hundredths: x = 2, z = 1.5 gives 150 + 2 = 152. As the two are added, one hundredth of z weighs
// as much as one unit of x, so telling places apart relies on z steps that are wide against the
// spread of x.
int GameWorld::GetPathHash(const LBConnector& conn) {
    const glm::vec3 p = conn.transform().position();
    // The product is taken in single precision on purpose: 1.005 * 100 is 100.49999 there.
    const float z = p.z * 100.0f;
    // Under the default rounding mode nearbyint takes halves to the even neighbour: 0.5 gives 0
    // and 1.5 gives 2.
    return int(std::nearbyint(z)) + int(std::nearbyint(p.x));
}

// The first connector at a key opens the entry and the second completes it. A third is only
// logged, so HasPath fails for it and its block counts as incomplete.
void GameWorld::AddToPath(LevelBlock& block, LBConnector& conn) {
    const int key = GetPathHash(conn);
    LevelBlockConn* entry = _path.Find(key);
    if (!entry) {
        LevelBlockConn& added = _path.Insert(key);
        added.Block0 = &block;
        added.Connector0 = &conn;
        conn.object().setName("c: " + std::to_string(key) + " #0");
        return;
    }
    if (!entry->Block1) {
        entry->Block1 = &block;
        entry->Connector1 = &conn;
        conn.object().setName("c: " + std::to_string(key) + " #1");
        return;
    }
    engine::logWarning("Error: Dublicate for " + block.object().name() + " b0: " + entry->Block0->object().name() +
                       " b1: " + entry->Block1->object().name());
}

// True only if the entry holds this very connector, its other side is filled and the colours
// agree. A connector facing nothing therefore keeps its block incomplete.
bool GameWorld::HasPath(const LevelBlock& block, const LBConnector& conn) const {
    const LevelBlockConn* entry = _path.Find(GetPathHash(conn));
    if (!entry) return false;
    if (entry->Block0 == &block && entry->Connector0 == &conn && entry->Block1) {
        return entry->Connector0->Color == entry->Connector1->Color;
    }
    if (entry->Block1 == &block && entry->Connector1 == &conn && entry->Block0) {
        return entry->Connector0->Color == entry->Connector1->Color;
    }
    return false;
}

void GameWorld::CheckLevelPositon() {
    _path.Clear();
    _fullBlocks.clear();
    // Every connector has to be in the map before the first HasPath call, since a partner may
    // belong to a block further down the list.
    for (LevelBlock* block : _blocks) {
        for (LBConnector* connector : block->Connectors()) AddToPath(*block, *connector);
        block->Status = -1;
    }

    int incomplete = 0;
    // One unmatched connector is enough to make a block incomplete; a block without connectors
    // counts as full.
    for (LevelBlock* block : _blocks) {
        int unmatched = 0;
        for (const LBConnector* connector : block->Connectors()) {
            if (!HasPath(*block, *connector)) ++unmatched;
        }
        if (unmatched > 0) {
            ++incomplete;
            block->Status = 0;
            block->SetConnectorsMaterial(_color0Half, _color1Half);
        } else {
            block->Status = 1;
            _fullBlocks.push_back(block);
        }
    }

    // A full block next to an incomplete one is not part of a closed network
    // either; each sweep carries that along the list, as far as list order allows.
    for (int sweep = 0; sweep < kSweeps; ++sweep) {
        // A drop to 0 is seen at once by the blocks after it, but by those before it only in the
        // next sweep. For a chain A-B-C-X with X incomplete and the list A, B, C, the first sweep
        // drops C, the second B and the third A.
        for (LevelBlock* block : _fullBlocks) {
            for (const LBConnector* connector : block->Connectors()) {
                const LevelBlockConn* entry = _path.Find(GetPathHash(*connector));
                // One of the two sides is the block itself, still at 1 until a neighbour fails, so
                // there is no need to work out which side is the other.
                if (!entry || !entry->Block0 || entry->Block0->Status != 1 || !entry->Block1 ||
                    entry->Block1->Status != 1) {
                    block->Status = 0;
                }
            }
        }
    }

    int connected = 0;
    for (LevelBlock* block : _fullBlocks) {
        if (block->Status > 0) block->SetConnectorsMaterial(_color0, _color1);
        else block->SetConnectorsMaterial(_color0Half, _color1Half);
        connected += block->Status > 0;
    }
    // More of the network closed than before this swap: the player hears progress.
    if (incomplete > 0 && connected > _connected) GameSound::Play("PathConnect");
    // Kept for the next check, which plays the progress sound only if its count is higher.
    _connected = connected;

    if (incomplete > 0) {
        // Raised before _busy is cleared, so listeners still find the controller busy.
        Checked.raise();
        _busy = false;
        SetBlockActive(true);
        return;
    }
    // No swap may start on a solved level, however the check was reached.
    _solved = true;
    _busy = true;
    SetBlockActive(false);
    GameSound::Play("PathSolved");
    Checked.raise();
    if (LightUpTime > 0.0f) invoke("PlayEnd", LightUpTime, [this] { PlayEnd(); });
    else PlayEnd();
}

// The key comes from where the connector stands now, while the map dates from the last check. The
// identity tests below keep a connector that has moved since from being given another one's
// partner.
const LBConnector* GameWorld::Partner(const LBConnector& conn) const {
    const LevelBlockConn* entry = _path.Find(GetPathHash(conn));
    if (!entry || !entry->Connector0 || !entry->Connector1) return nullptr;
    if (entry->Connector0->Color != entry->Connector1->Color) return nullptr;
    if (entry->Connector0 == &conn) return entry->Connector1;
    if (entry->Connector1 == &conn) return entry->Connector0;
    return nullptr;
}

void GameWorld::SetTargetRadius() {
    engine::CameraTargetGroup* group = _targetGroup.get();
    if (group && !group->isEmpty()) group->members().front().radius = PreviewRadius;
}

void GameWorld::PlayEnd() {
    SetTargetRadius();
    if (const engine::Camera* camera = engine::Camera::main()) {
        engine::Transform& cameraTransform = camera->object().transform();
        if (engine::Object* confetti = CResources::Instantiate("FX/FinalConfetti", cameraTransform.position(),
                                                               glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &cameraTransform)) {
            // Scale and angles are local, so they are relative to the camera the confetti hangs
            // under.
            confetti->transform().setLocalScale(glm::vec3(3.0f));
            confetti->transform().setLocalEulerAngles({0.0f, 0.0f, 30.0f});
        }
    }
    for (LevelBlock* block : _blocks) block->DoEndGame(OnEndHideConn, OnEndHideBase);
    for (IEnd* end : _end) end->Activate();
    if (OnEndZoomOut) SetTargetRadius();
    // The end is reported one second after the end actions start; with LightUpTime at 2 that is
    // about three seconds after the solving check.
    invoke("EndGame", kEndDelay, [this] { EndGame(); });
}

void GameWorld::EndGame() {
    _ended = true;
    GameBase::EndGame(true, _moves);
}

LevelBlock* GameWorld::FirstBlock() const { return _firstBlock.get(); }

GameWorld::State GameWorld::CurrentState() const {
    // The flags stay set as the level advances, so the latest stage is tested first: a solved
    // level is also busy and would otherwise be reported as Swapping.
    if (_ended) return State::Ended;
    if (_solved) return State::Solved;
    if (_busy) return State::Swapping;
    if (!_started) return State::Waiting;
    return _firstBlock.get() ? State::OnePicked : State::Idle;
}
