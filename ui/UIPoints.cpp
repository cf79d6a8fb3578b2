#include "ui/UIPoints.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Text.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"

namespace {

engine::TweenManager& Tweens() { return engine::Engine::current().tweens(); }

}  // namespace

void UIPoints::onCreate() {
    if (engine::CanvasGroup* canvas = Canvas.get()) canvas->setAlpha(0.0f);
}

void UIPoints::Show(const std::string& text, const engine::Color& color) {
    if (engine::Text* label = Label.get()) {
        label->setText(text);
        // White on a rim of the crop's colour darkened: readable on every
        // crop and on the grass.
        label->setColor({1.0f, 1.0f, 1.0f, 1.0f});
        label->setOutline({color.r * 0.35f, color.g * 0.35f, color.b * 0.35f, 1.0f});
        // It pops in at once, as the crop grows, rather than fading up.
        engine::Transform& t = label->transform();
        const glm::vec3 size = t.localScale();
        t.setLocalScale(size * 0.4f);
        Tweens().scaleTo(t, size, 0.25f).setEase(engine::Ease::OutBack);
    }
    if (engine::CanvasGroup* canvas = Canvas.get()) {
        Tweens().fadeTo(*canvas, 1.0f, 0.1f);
        invoke("Exit", 0.8f, [this] { Exit(); });
    }
}

void UIPoints::Exit() {
    engine::Text* label = Label.get();
    engine::CanvasGroup* canvas = Canvas.get();
    if (label) {
        engine::Transform& t = label->transform();
        Tweens().scaleTo(t, t.localScale() * 0.1f, 0.4f).setDelay(0.3f);
        Tweens().moveYTo(t, t.position().y + 1.0f, 0.8f);
    }
    if (canvas) {
        Tweens().fadeTo(*canvas, 0.0f, 0.3f).setDelay(0.6f).onComplete([this] { object().destroy(); });
    }
}
