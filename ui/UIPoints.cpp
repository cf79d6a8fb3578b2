#include "ui/UIPoints.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Text.h"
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
        label->setColor(color);
    }
    if (engine::CanvasGroup* canvas = Canvas.get()) Tweens().fadeTo(*canvas, 1.0f, 0.8f).onComplete([this] { Exit(); });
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
