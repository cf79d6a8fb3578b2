/*
 * Turns the events of one captured finger into a direction vector and sends it to the direction
 * control. down() captures the finger and passes it on to moved(), which computes the value; up()
 * and onDisable() let go and centre it. Each change of the value ends in publish(), which also
 * places the knob.
 */
#include "engine/input/OnScreenStick.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/input/Input.h"
#include "engine/input/TouchInput.h"
#include "engine/scene/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIHitTest.h"

namespace engine {

void OnScreenStick::onEnable() {
    TouchInput& touch = Engine::current().touch();
    onDown_ = touch.fingerWentDown.subscribe([this](const Finger& f) { down(f); });
    onMove_ = touch.fingerMoved.subscribe([this](const Finger& f) { moved(f); });
    onUp_ = touch.fingerWentUp.subscribe([this](const Finger& f) { up(f); });
}

void OnScreenStick::onDisable() {
    onDown_.reset();
    onMove_.reset();
    onUp_.reset();
    // Once unsubscribed, the stick will not hear the finger lift, so it lets go here or its slot
    // would stay pressed.
    if (held()) {
        finger_ = -1;
        value_ = glm::vec2(0.0f);
        publish();
    }
}

void OnScreenStick::down(const Finger& finger) {
    if (held() || Engine::current().time().stopped()) return;  // paused: touches are the menu's
    const auto* base = getComponent<RectTransform>();
    if (!base || !base->screenRect().contains(finger.screenPosition)) return;
    // A button drawn over the stick keeps its finger.
    if (UIHitTest::topmostButton(Engine::current(), finger.screenPosition)) return;
    // Set before moved(), which ignores fingers with another id.
    finger_ = finger.id;
    moved(finger);
}

void OnScreenStick::moved(const Finger& finger) {
    if (finger.id != finger_) return;
    const auto* base = getComponent<RectTransform>();
    if (!base) return;
    const Rect area = base->screenRect();
    const float radius = area.size.x * 0.5f;
    // On a base 200 pixels wide, a finger 50 right of and 50 above the centre gives (0.5, 0.5)
    // after the flip below.
    glm::vec2 offset = radius > 0.0f ? (finger.screenPosition - area.center()) / radius : glm::vec2(0.0f);
    offset.y = -offset.y;  // the screen's y grows down, the stick's up
    const float length = glm::length(offset);
    if (length > 1.0f) offset /= length;
    value_ = std::isfinite(offset.x) && std::isfinite(offset.y) ? offset : glm::vec2(0.0f);
    publish();
}

void OnScreenStick::up(const Finger& finger) {
    if (finger.id != finger_) return;
    // Cleared before publish(), which sends held() as the pressed flag.
    finger_ = -1;
    value_ = glm::vec2(0.0f);
    publish();
}

void OnScreenStick::publish() {
    Input::setDirection(DirectionSource::OnScreenStick, {value_.x, value_.y, held()});
    if (RectTransform* k = knob.get()) {
        const auto* base = getComponent<RectTransform>();
        const float radius = base ? base->sizeDelta().x * 0.5f : 0.0f;
        // The knob is a child laid out from the base's centre, in canvas units (y down).
        k->setAnchoredPosition({value_.x * radius, -value_.y * radius});
    }
}

}  // namespace engine
