/*
 * Adds a Selectable and a DragTranslate to the bomb and turns press and release into a placement
 * or a return home. If CheckPosition gives a field on release, PlaceBomb takes over and _busy
 * stays set until ReleaseHandled; otherwise the bomb tweens back to _startPosition. Those tweens
 * carry the object as their id, so a new press can stop them. Separately, each late update lays a
 * set of reusable tiles over the block round the field that FieldNear gives, or hides them.
 */
#include "garden/HandBomb.h"

#include <cmath>

#include "core/GameSound.h"
#include "engine/input/DragTranslate.h"
#include "engine/input/Selectable.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "garden/Field.h"
#include "garden/Garden.h"
#include "ui/UICanvas.h"

namespace {

engine::TweenManager& Tweens() { return engine::Engine::current().tweens(); }

const engine::Color kZone{1.0f, 0.62f, 0.18f, 0.5f};     // the block the blast would clear
const engine::Color kRefused{0.92f, 0.22f, 0.2f, 0.6f};  // its centre, when the bomb cannot go there

}  // namespace

void HandBomb::onCreate() {
    auto& selectable = object().addComponent<engine::Selectable>();
    selectable.deselectOnUp = true;
    _onSelect = selectable.selected.subscribe([this](const engine::Finger& f) { OnSelect(f); });
    _onDeselect = selectable.deselected.subscribe([this] { OnDeselect(); });
    _selectable = &selectable;
    _dragTranslate = &object().addComponent<engine::DragTranslate>();
    if (engine::Object* fx = FX.get()) fx->setActive(false);
}

// FlyBack returns to this point, which is read only once, so the bomb must already be in its
// resting place here.
void HandBomb::onStart() { _startPosition = transform().position(); }

bool HandBomb::IsHeld() const {
    const engine::Selectable* s = _selectable.get();
    return s && s->isSelected();
}

void HandBomb::OnSelect(const engine::Finger& /*finger*/) {
    // A press while the board is busy leaves a running flight alone and starts neither sound nor
    // effect.
    if (Garden::Busy()) return;
    Tweens().kill(object());  // caught while it shook or flew back
    GameSound::Play("BombPickUp");
    if (engine::Object* fx = FX.get()) fx->setActive(true);
}

void HandBomb::OnDeselect() {
    ShowZone(nullptr);
    if (_busy || Garden::Busy()) return;
    // Set before the board is asked, so a second release cannot start another placement while this
    // one is being handled.
    _busy = true;
    Garden* garden = Garden::_instance.get();
    Field* field = garden ? garden->CheckPosition(object()) : nullptr;
    if (field) {
        // This path returns with _busy still set; the board ends it through ReleaseHandled.
        garden->PlaceBomb(this, field);
        return;
    }
    if (engine::Object* fx = FX.get()) fx->setActive(false);
    // Over a crop: a shake and a word of help before it flies back.
    if (garden && garden->FieldNear(transform().position())) {
        GameSound::Play("Refuse");
        if (UICanvas* canvas = UICanvas::_instance.get()) canvas->ShowHint(kRefusedHint);
        const glm::vec3 from = transform().position();
        // The tween holds a handle and looks the object up at each step, because the bomb may be
        // gone before the shake ends.
        engine::Handle<engine::Object> self = object().handle();
        Tweens()
            .value(
                0.0f, 1.0f, kShakeSeconds,
                [self, from](float u) {
                    if (engine::Object* o = self.get()) {
                        // Three full swings that die away: the sine covers 6 pi and the factor 1 -
                        // u shrinks it to nothing. At u = 1/12 the sine is 1 and the offset about
                        // 0.147; at u = 1 it is 0, so the flight starts from the drop point.
                        const float side = 0.16f * std::sin(u * 6.0f * 3.14159265f) * (1.0f - u);
                        o->transform().setPosition(from + glm::vec3(side, 0.0f, 0.0f));
                    }
                },
                self)
            .setId(object())
            .onComplete([this] { FlyBack(false); });
        // Cleared while the shake still runs, so a bomb caught in mid-shake can be dropped again.
        _busy = false;
        return;
    }
    FlyBack(true);
    // The bomb can be picked up again while it flies back.
    _busy = false;
}

void HandBomb::FlyBack(bool sound) {
    if (sound) GameSound::Play("FlyBack");
    // The id must be the object, since OnSelect kills tweens by it; without it the flight would go
    // on pulling at a bomb that is held again.
    Tweens().moveTo(transform(), _startPosition, 0.5f).setId(object());
}

void HandBomb::onLateUpdate() {
    Garden* garden = Garden::_instance.get();
    // Worked out afresh each frame, so the tiles follow the drag and go out as soon as the bomb is
    // released or the board becomes busy.
    ShowZone(IsHeld() && garden && !Garden::Busy() ? garden->FieldNear(transform().position()) : nullptr);
}

// Tiles are matched to the block row by row, so tile 0 is the corner at -1, -1 and tile 4 the
// centre. A null center hides them all.
void HandBomb::ShowZone(Field* center) {
    Garden* garden = Garden::_instance.get();
    if (!center || !garden) {
        for (auto& tile : _zone) {
            if (engine::Object* o = tile.get()) o->setActive(false);
        }
        return;
    }
    if (_zone.empty()) BuildZone(*garden);
    std::size_t next = 0;
    for (int dr = -1; dr <= 1; ++dr) {
        for (int dc = -1; dc <= 1; ++dc) {
            Field* f = garden->FieldAt(center->Row + dr, center->Column + dc);
            engine::Object* tile = next < _zone.size() ? _zone[next].get() : nullptr;
            // Advanced before the checks below, so a lost tile or a place off the board does not
            // shift the tiles after it.
            ++next;
            if (!tile) continue;
            // Beyond the board's edge there is no field, and the tile is switched off rather than
            // left where it lay for an earlier centre.
            tile->setActive(f != nullptr && f->object().activeInHierarchy());
            if (!f) continue;
            tile->transform().setPosition(f->transform().position() + glm::vec3(0.0f, 0.16f, 0.0f));
            auto* r = tile->getComponent<engine::MeshRenderer>();
            if (r && r->sharedMaterial()) {
                // Only the centre has to be empty; crops on the other eight fields are what the
                // blast is for, so they keep the normal colour.
                const bool refused = dr == 0 && dc == 0 && !f->Empty();
                r->sharedMaterial()->setColor(refused ? kRefused : kZone);
            }
        }
    }
}

void HandBomb::BuildZone(Garden& garden) {
    engine::Scene& scene = engine::Engine::current().scene();
    for (int i = 0; i < 9; ++i) {
        engine::Object& tile = scene.createObject("BombZone" + std::to_string(i), &garden.object());
        tile.setLayer(engine::Layers::IgnoreRaycast);
        // Scaled by 1.45, the 0.8 square becomes 1.16 across.
        tile.transform().setLocalScale(glm::vec3(1.45f));  // the flat square is 0.8 across
        auto& r = tile.addComponent<engine::MeshRenderer>();
        r.setMesh(engine::MeshKind::Custom);
        r.setShapeId("Square");
        // Each tile gets its own material, because ShowZone recolours the centre alone and a
        // common one would tint the whole block.
        auto material = std::make_shared<engine::Material>("BombZone", kZone);
        material->setInt("unlit", 1);
        r.setSharedMaterial(material);
        tile.setActive(false);
        _zone.emplace_back(&tile);
    }
}
