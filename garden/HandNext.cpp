/*
 * Shows the coming pair by shrinking each preview, swapping its material while it is small, and
 * growing it again. The renderers are collected once at start, and each call to SetNext runs the
 * sequence for both pieces.
 */
#include "garden/HandNext.h"

#include "engine/scene/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenManager.h"
#include "garden/Garden.h"

namespace {

std::vector<engine::Handle<engine::Renderer>> CollectRenderers(engine::Object* piece) {
    std::vector<engine::Handle<engine::Renderer>> out;
    if (!piece) return out;
    for (engine::Renderer* r : piece->getComponentsInChildren<engine::Renderer>()) out.emplace_back(r);
    return out;
}

}  // namespace

void HandNext::onStart() {
    engine::Object* a = A.get();
    engine::Object* b = B.get();
    // Must be read before the scales are zeroed below; A's scale serves as the full size of both
    // pieces.
    if (a) _startScale = a->transform().localScale();
    _aRenders = CollectRenderers(a);
    _bRenders = CollectRenderers(b);
    // Empty until the first pair is dealt.
    if (a) a->transform().setLocalScale(glm::vec3(0.0f));
    if (b) b->transform().setLocalScale(glm::vec3(0.0f));
}

// The callback keeps renders by reference, so the list must outlive the tween, as the two member
// lists do.
void HandNext::Show(engine::Object& piece, const std::vector<engine::Handle<engine::Renderer>>& renders, int color) {
    auto& tweens = engine::Engine::current().tweens();
    engine::Transform& t = piece.transform();
    // The swap waits until the piece is at a fifth of its size, where the change of colour hardly
    // shows.
    tweens.scaleTo(t, _startScale * 0.2f, 0.3f).onComplete([this, &t, &renders, color] {
        const Garden* garden = Garden::_instance.get();
        auto material = garden ? garden->GetColorMaterial(color) : nullptr;
        for (const auto& handle : renders) {
            if (engine::Renderer* r = handle.get()) r->setSharedMaterial(material);
        }
        engine::Engine::current().tweens().scaleTo(t, _startScale, 0.4f);
    });
}

void HandNext::SetNext(int a, int b) {
    if (engine::Object* pa = A.get()) Show(*pa, _aRenders, a);
    if (engine::Object* pb = B.get()) Show(*pb, _bRenders, b);
}
