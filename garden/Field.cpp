#include "garden/Field.h"

#include <string>

#include "core/CResources.h"
#include "core/GameBase.h"
#include "core/GameSound.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "garden/Crop.h"
#include "garden/CropSounds.h"
#include "garden/Flash.h"
#include "garden/HandBomb.h"
#include "ui/UIPoints.h"

namespace {

engine::TweenManager& Tweens() { return engine::Engine::current().tweens(); }

constexpr glm::vec3 kCropSeat{0.0f, 0.11f, 0.0f};

// Warm light sand: the lit landing stands out from the dark soil at a glance.
std::shared_ptr<engine::Material> LitSoil() {
    static const auto material = std::make_shared<engine::Material>("LitSoil", engine::Color(0.98f, 0.84f, 0.5f, 1));
    return material;
}

}  // namespace

void Field::onCreate() {
    _collider = getComponent<engine::Collider>();
    _renderer = getComponent<engine::Renderer>();
    // The template's own renderer is only an editing aid; the tile is drawn by its children.
    if (engine::Renderer* r = _renderer.get()) r->setEnabled(false);
    if (engine::Transform* tile = transform().findChild("Tile")) {
        _tile = tile->object().getComponent<engine::Renderer>();
        if (engine::Renderer* r = _tile.get()) _soil = r->sharedMaterial();
    }
    if (engine::Transform* outline = transform().findChild("Outline")) {
        _outline = outline->object().handle();
        outline->object().setActive(false);
    }
}

void Field::SetLit(bool lit) {
    if (lit == _lit) return;
    _lit = lit;
    if (engine::Renderer* tile = _tile.get()) tile->setSharedMaterial(lit ? LitSoil() : _soil);
    if (engine::Object* outline = _outline.get()) outline->setActive(lit);
}

void Field::onLateUpdate() { FitCollider(); }

void Field::FitCollider() {
    auto* box = dynamic_cast<engine::BoxCollider*>(_collider.get());
    if (!box) return;
    const float scale = transform().lossyScale().x;
    if (scale == _fittedScale || scale <= 1e-4f) return;
    _fittedScale = scale;
    const glm::vec3 size = box->size();
    box->setSize({Cell / scale, size.y, Cell / scale});
}

bool Field::Empty() const {
    const ::Crop* crop = _crop.get();
    return !crop || crop->Count < 1;
}

void Field::SetColliderEnabled(bool enabled) {
    if (engine::Collider* c = _collider.get()) c->setEnabled(enabled);
}

void Field::SetUnder(bool under) {
    if (_crop) return;
    _under = under;
    Tweens().kill(object());
    // The collider follows the scale as it changes, before the board's rays of this frame.
    engine::Handle<Field> self(this);
    Tweens().scaleTo(transform(), glm::vec3(under ? 1.1f : 0.8f), 0.6f).setId(object()).onUpdate([self] {
        if (Field* f = self.get()) f->FitCollider();
    });
}

void Field::SetCrop(::Crop* crop, bool fast) {
    _under = false;
    SetLit(false);
    _crop = crop;
    SetColliderEnabled(false);
    if (engine::Renderer* r = _renderer.get()) r->setEnabled(false);

    Tweens().kill(object());
    transform().setLocalScale(glm::vec3(1.0f));

    if (!crop) return;
    crop->transform().setParent(&transform(), true);
    if (fast) crop->transform().setLocalPosition(kCropSeat);
    else Tweens().localMoveTo(crop->transform(), kCropSeat, 0.5f).setId(crop->object());
}

void Field::SetBomb(HandBomb* bomb) {
    Tweens().kill(object());
    transform().setLocalScale(glm::vec3(1.0f));
    if (::Crop* crop = _crop.get()) crop->object().setActive(false);
    if (!bomb) return;
    bomb->transform().setParent(&transform(), true);
    Tweens().moveTo(bomb->transform(), transform().position() + kCropSeat, 0.5f).setId(bomb->object());
}

void Field::BuffCrop(float delay, bool /*full: growth is always one stage*/) {
    ::Crop* crop = _crop.get();
    if (!crop) return;
    crop->Count = std::min(crop->Count + 1, 6);
    Tweens().scaleTo(transform(), glm::vec3(1.0f), 0.45f).setDelay(delay);
    // The swell starts at once and the settle after the delay; both run
    // together for short delays and the one updated later in the frame wins.
    Tweens().scaleTo(crop->transform(), glm::vec3(1.4f), 0.45f);
    Tweens().scaleTo(crop->transform(), glm::vec3(1.0f), 0.8f)
        .setDelay(delay)
        .setEase(engine::Ease::OutBack)
        .setId(crop->object())
        .onComplete([this] { EndBuff(); });
}

void Field::EndBuff() {
    ::Crop* crop = _crop.get();
    // A crop popped while it grew (the win pops every crop) shows its pop, not a "+0".
    if (!crop || crop->Count < 1) return;
    crop->UpdateCount();
    // The new stage springs up from a squash, so the change of shape is seen.
    engine::Transform& t = crop->transform();
    t.setLocalScale({1.25f, 0.75f, 1.25f});
    Tweens().scaleTo(t, glm::vec3(1.0f), 0.35f).setEase(engine::Ease::OutElastic);
    GameSound::Play("Grow", GrowPitch(crop->Count));
    const glm::vec3 at = crop->transform().position();
    const engine::Color color = crop->Material() ? crop->Material()->color() : engine::Color(1.0f);
    if (engine::Object* sparkle = CResources::Instantiate("FX/Buff", at + glm::vec3(0.0f, 0.5f, 0.0f))) {
        // The crop's own colour, lightened towards white.
        const engine::Color light{0.55f + 0.45f * color.r, 0.55f + 0.45f * color.g, 0.55f + 0.45f * color.b, 1.0f};
        for (engine::ParticleSystem* ps : sparkle->getComponentsInChildren<engine::ParticleSystem>()) ps->setStartColor(light);
    }
    if (engine::Object* label = CResources::Instantiate("Crop/Points", at + glm::vec3(0.0f, 1.0f, 0.0f))) {
        if (UIPoints* points = label->getComponent<UIPoints>()) points->Show("+" + std::to_string(crop->Count), color);
    }
}

void Field::PopCrop(float delay, bool /*full: every caller pops the whole crop*/) {
    ::Crop* crop = _crop.get();
    if (!crop) return;
    Tweens().scaleTo(transform(), glm::vec3(1.0f), 0.45f).setDelay(delay);
    _under = false;
    crop->Count = 0;
    // Squash and stretch before the burst: a swell, a squat, a leap up, then
    // the burst at the end (the pop's 0.8 s).
    engine::Handle<engine::Object> shape = crop->object().handle();
    Tweens()
        .value(
            0.0f, 1.0f, 0.8f,
            [shape](float u) {
                if (engine::Object* o = shape.get()) o->transform().setLocalScale(PopScale(u));
            },
            shape)
        .setDelay(delay)
        .setId(crop->object())
        .onComplete([this] { EndPop(); });
}

glm::vec3 Field::PopScale(float u) {
    auto mix = [](glm::vec3 a, glm::vec3 b, float t) { return a + (b - a) * (t * t * (3.0f - 2.0f * t)); };
    const glm::vec3 rest(1.0f), swell(1.15f), squat(1.4f, 0.62f, 1.4f), leap(0.78f, 1.45f, 0.78f);
    if (u < 0.5f) return mix(rest, swell, u / 0.5f);
    if (u < 0.8f) return mix(swell, squat, (u - 0.5f) / 0.3f);
    return mix(squat, leap, (u - 0.8f) / 0.2f);
}

void Field::EndPop() {
    ::Crop* crop = _crop.get();
    if (!crop) return;
    const glm::vec3 at = crop->transform().position();
    engine::Color tint = crop->Material() ? crop->Material()->color() : engine::Color(1.0f);
    if (engine::Object* ink = CResources::Instantiate("FX/Ink", at + glm::vec3(0.0f, 0.5f, 0.0f))) {
        tint.a = 0.9f;
        for (engine::ParticleSystem* ps : ink->getComponentsInChildren<engine::ParticleSystem>()) ps->setStartColor(tint);
    }
    const engine::Color light{0.6f + 0.4f * tint.r, 0.6f + 0.4f * tint.g, 0.6f + 0.4f * tint.b, 0.75f};
    Flash::Spawn(at + glm::vec3(0.0f, 0.45f, 0.0f), light, 1.5f, 0.22f);
    GameSound::Play("Pop", 0.94f + 0.03f * float(crop->color));
    crop->UpdateCount();
    Tweens().kill(crop->object());
    crop->object().destroy();
    _crop.reset();
    SetColliderEnabled(true);
    SetUnder(_under);
    GameBase::LightImpact();
}
