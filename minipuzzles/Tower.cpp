/*
 * Flies a unit of paint from a tapped source tower to its target and mixes what lands there. A tap
 * runs OnSelect, and when the flight ends the target's AddColor stores the paint and calls Show.
 * Show recomputes the mix, the bar and the percentage from _colors, the one list that AddColor and
 * UndoLast change, so they agree with each other. Color is the paint of a source but the goal of a
 * target.
 */
#include "minipuzzles/Tower.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/CResources.h"
#include "core/GameSound.h"
#include "engine/input/Selectable.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Random.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "minipuzzles/Unit.h"

namespace {

std::string PercentText(float closeness) { return std::to_string(engine::roundHalfEvenToInt(100.0f * closeness)) + "%"; }

}  // namespace

void Tower::onCreate() {
    _renderer = getComponent<engine::Renderer>();
    if (engine::Renderer* r = _renderer.get()) r->material().setColor(Color);
    if (engine::Image* swatch = TargetColor.get()) swatch->setColor(Color);
    auto& selectable = object().addComponent<engine::Selectable>();
    selectable.deselectOnUp = true;
    // Only a source answers taps; a target has the component too, but disabled.
    selectable.setEnabled(Player);
    _selectable = &selectable;
    if (engine::Image* mask = Mask.get()) mask->setFillAmount(0.0f);
    if (engine::Text* progress = Progress.get()) progress->setText("0%");
    if (engine::CanvasGroup* canvas = Canvas.get()) canvas->object().setActive(!Player);
    _onSelect = selectable.selected.subscribe([this](const engine::Finger& finger) { OnSelect(finger); });
}

void Tower::OnSelect(const engine::Finger& /*finger*/) {
    // A source with nowhere to send to would leave its unit standing.
    const Tower* target = Target.get();
    if (!target) return;
    engine::Object* unit = CResources::Instantiate("Unit");
    if (!unit) return;
    GameSound::Play("TowerTap");
    unit->transform().setPosition(transform().position());
    if (Unit* u = unit->getComponent<Unit>()) u->SetColor(Color);
    // The flight outlasts this call, and either object may be gone when it ends, so the callback
    // holds handles and checks them.
    engine::Handle<engine::Object> flying(unit);
    engine::Handle<Tower> self(this);
    engine::Engine::current()
        .tweens()
        .moveTo(unit->transform(), target->transform().position(), kFlightSeconds)
        .onComplete([flying, self] {
            if (engine::Object* u = flying.get()) u->destroy();
            Tower* tower = self.get();
            if (!tower) return;
            if (Tower* t = tower->Target.get()) t->AddColor(tower->Color);
        });
}

void Tower::AddColor(const engine::Color& color) {
    _colors.push_back(color);
    // The new colour is already in the list, so the second argument runs from 0.95 for the first
    // landing to 1.2 for the sixth and stays there.
    GameSound::Play("UnitLand", 0.9f + 0.05f * float(std::min<std::size_t>(_colors.size(), 6)));
    Show();
}

bool Tower::UndoLast() {
    if (_colors.empty()) return false;
    _colors.pop_back();
    Show();
    return true;
}

void Tower::Show() {
    if (_colors.empty()) {
        // Nothing received: the mix is fully transparent and the tower goes back to its goal
        // colour.
        Result = {0.0f, 0.0f, 0.0f, 0.0f};
        if (engine::Image* result = ResultColor.get()) result->setColor(Result);
        if (engine::Renderer* r = _renderer.get()) r->material().setColor(Color);
        if (engine::Image* mask = Mask.get()) mask->setFillAmount(0.0f);
        if (engine::Text* progress = Progress.get()) progress->setText("0%");
        return;
    }
    Result = CombineColors();
    if (engine::Image* result = ResultColor.get()) result->setColor(Result);
    if (engine::Renderer* r = _renderer.get()) r->material().setColor(Result);
    // d is a distance, so the bar shows its complement. With a yellow goal and a red mix only
    // green differs: 255 / 441.67 is about 0.58, and the text reads 42%.
    const float d = GetPercentage(Color, Result);
    if (engine::Image* mask = Mask.get()) mask->setFillAmount(1.0f - d);
    if (engine::Text* progress = Progress.get()) progress->setText(PercentText(1.0f - d));
}

engine::Color Tower::CombineColors() const {
    engine::Color sum{0.0f};
    for (const engine::Color& c : _colors) {
        sum.r += c.r;
        sum.g += c.g;
        sum.b += c.b;
        sum.a += c.a;
    }
    return _colors.empty() ? sum : sum / static_cast<float>(_colors.size());
}

float Tower::GetPercentage(const engine::Color& c1, const engine::Color& c2) {
    const float r = (c2.r - c1.r) * 255.0f;
    const float g = (c2.g - c1.g) * 255.0f;
    const float b = (c2.b - c1.b) * 255.0f;
    // 441.67294 is the square root of 3 * 255 * 255, the distance from black to white, so channels
    // in 0..1 give a result in 0..1.
    return std::sqrt(r * r + g * g + b * b) / 441.67294f;
}

float Tower::Closeness() const {
    const engine::Image* mask = Mask.get();
    return mask ? mask->fillAmount() : 0.0f;
}
