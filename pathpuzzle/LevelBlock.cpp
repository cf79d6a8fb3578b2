/*
 * Carries a swappable block from pick to rest to level end. Creation adds a selectable that starts
 * disabled, and SetBlockActive later lets taps in. A pick runs through OnSelect, which lifts the
 * block and hands it to the GameWorld; a cancel goes through the selectable's deselect to
 * OnDeselect, which sends the block home and tells the world. The hover and the return are both
 * measured from the saved rest position. Without a world, the block still animates but reports to
 * nobody.
 */
#include "pathpuzzle/LevelBlock.h"

#include "core/GameBase.h"
#include "core/GameSound.h"
#include "engine/input/Selectable.h"
#include "engine/render/Material.h"
#include "engine/input/TouchInput.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Random.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "pathpuzzle/GameWorld.h"
#include "pathpuzzle/LBConnector.h"

namespace {

engine::TweenManager& Tweens() { return engine::Engine::current().tweens(); }

constexpr float kHoverHeight = 0.5f;
constexpr float kHoverTime = 0.8f;
constexpr float kReturnTime = 0.4f;

}  // namespace

void LevelBlock::onCreate() {
    _collider = object().getComponent<engine::Collider>();
    auto& selectable = object().addComponent<engine::Selectable>();
    // A picked block stays picked until the swap or another pick ends it.
    selectable.deselectOnUp = false;
    selectable.setEnabled(false);
    _selectable = &selectable;
    // Both handlers capture this, so their subscriptions are held as members of the block.
    _onSelect = selectable.selected.subscribe([this](const engine::Finger& finger) { OnSelect(finger); });
    _onDeselect = selectable.deselected.subscribe([this] { OnDeselect(); });
    _connectors = object().getComponentsInChildren<LBConnector>();
    // Registering comes last, so the world receives a block whose handles and connectors are
    // already filled in.
    if (GameWorld* world = GameWorld::_instance.get()) world->Register(*this);
}

void LevelBlock::OnSelect(const engine::Finger& /*finger*/) {
    if (!GameBase::LevelStarted()) GameBase::StartGame();
    GameWorld* picking = GameWorld::_instance.get();
    // A second tap on the picked block puts it back: the pick is cancelled.
    if (picking && picking->FirstBlock() == this) {
        GameSound::Play("PathPutBack");
        if (engine::Selectable* selectable = _selectable.get()) selectable->deselect();
        // Going on would start the hover again and pass the block to the world as a new pick.
        return;
    }
    // Select runs further down, so the world has no first block yet on a first pick. A second,
    // different block therefore gets neither the sound nor the glow here.
    if (picking && !picking->FirstBlock()) {
        GameSound::Play("PathPick");
        SetGlow(true);
    }
    if (engine::Object* base = Base.get()) {
        // A second tap on a picked block restarts its hover rather than stacking one.
        Tweens().kill(engine::TweenId(*base));
        // With a rest height of 1 the block heads for 1.5 and swings back and forth until killed.
        // The tween moves the whole block but carries the base's id, which is what Deselect kills
        // it by.
        Tweens()
            .moveTo(transform(), _startPosition + glm::vec3(0.0f, kHoverHeight, 0.0f), kHoverTime)
            .setLoops(-1, engine::LoopType::Yoyo)
            .setId(engine::TweenId(*base));
    }
    if (GameWorld* world = GameWorld::_instance.get()) world->Select(*this);
    GameBase::LightImpact();
}

void LevelBlock::OnDeselect() {
    Deselect();
    if (GameWorld* world = GameWorld::_instance.get()) world->Deselect(*this);
    GameBase::LightImpact();
}

void LevelBlock::SetGlow(bool on) {
    engine::Object* base = Base.get();
    engine::Transform* border = base ? base->transform().findChild("Border") : nullptr;
    engine::Renderer* renderer = border ? border->object().getComponent<engine::Renderer>() : nullptr;
    if (!renderer) return;
    static const auto glow = std::make_shared<engine::Material>("PickGlow", engine::Color(1.0f, 0.95f, 0.62f, 1.0f));
    // Switching on twice must not store the glow itself as the rim, or switching off could no
    // longer restore the border's material.
    if (on && renderer->sharedMaterial() != glow) _rim = renderer->sharedMaterial();
    if (!on && !_rim) return;
    renderer->setSharedMaterial(on ? glow : _rim);
}

void LevelBlock::Deselect() {
    SetGlow(false);
    // The hover has no end of its own, so it must be killed before the return starts or both would
    // drive the position.
    if (engine::Object* base = Base.get()) Tweens().kill(engine::TweenId(*base));
    Tweens().moveTo(transform(), _startPosition, kReturnTime);
    if (engine::Collider* collider = _collider.get()) collider->setEnabled(true);
}

engine::Selectable* LevelBlock::Selectable() const { return _selectable.get(); }

// Until the first call the rest position is the origin, and a pick or a return would send the
// block there.
void LevelBlock::SavePosition() { _startPosition = transform().position(); }

void LevelBlock::SetBlockActive(bool active) {
    if (engine::Selectable* selectable = _selectable.get()) selectable->setEnabled(active);
}

void LevelBlock::SetConnectorsMaterial(const std::shared_ptr<engine::Material>& mat0,
                                       const std::shared_ptr<engine::Material>& mat1) {
    for (LBConnector* connector : _connectors) {
        engine::Renderer* line = connector->Line.get();
        if (!line) continue;
        // Yellow takes mat0; Blue and River both take mat1.
        const auto& wanted = connector->Color == BlockLineColor::Yellow ? mat0 : mat1;
        // Same material again: skip the reference-count traffic.
        if (line->sharedMaterial() != wanted) line->setSharedMaterial(wanted);
    }
}

void LevelBlock::SinkBase(engine::Object& base) {
    engine::Random& random = engine::Engine::current().random();
    const float delay = random.range(0.8f, 1.0f);
    // The tween outlasts this call, so it holds a handle and does nothing at the end if the base
    // is gone by then.
    engine::Handle<engine::Object> sinking(&base);
    Tweens()
        .localMoveYTo(base.transform(), base.transform().localPosition().y - 1.0f, 1.2f)
        .setDelay(delay)
        .onComplete([sinking] {
            if (engine::Object* b = sinking.get()) b->setActive(false);
        });
}

void LevelBlock::DoEndGame(bool hideConn, bool hideBase) {
    engine::Object* base = Base.get();
    if (hideConn && hideBase) {
        if (base) {
            // The base leaves the block and sinks on its own; the lines go at once.
            base->transform().setParent(nullptr, true);
            // The base is detached by now, so deactivating the block below does not hide it while
            // it sinks.
            SinkBase(*base);
        }
        object().setActive(false);
    } else if (hideConn) {
        object().setActive(false);
    } else if (hideBase) {
        if (base) SinkBase(*base);
    } else {
        engine::Random& random = engine::Engine::current().random();
        const float height = random.range(0.1f, 0.2f);
        const float delay = random.range(0.1f, 0.3f);
        // The jump ends where it starts: two small hops on the spot, with random height and delay
        // so that blocks don't move in step.
        Tweens().jumpTo(transform(), transform().position(), height, 2, 1.0f).setDelay(delay);
    }
}
