/*
 * Keeps an object's effective active state and its components' hooks in step. A flipped switch or
 * a new parent is judged by comparing activeInHierarchy before and after, and only a real change
 * runs down the subtree through propagateActivation.
 */
#include "engine/scene/Object.h"

#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"

namespace engine {

Object::Object(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

Object::~Object() = default;

bool Object::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (!t->object().activeSelf_) return false;
    }
    return true;
}

void Object::setActive(bool active) {
    if (activeSelf_ == active) return;
    // Under an inactive parent both readings are false, so the switch flips but no hook runs.
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    const bool now = activeInHierarchy();
    if (was != now) propagateActivation(now);
}

void Object::onParentChanged(bool wasActiveInHierarchy) {
    const bool now = activeInHierarchy();
    if (now != wasActiveInHierarchy) propagateActivation(now);
}

void Object::propagateActivation(bool nowActive) {
    Engine& engine = scene_->engine();
    // Hooks may add components or children; index loops see the additions.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (nowActive) engine.createAndEnable(c);
        else engine.disableComponent(c);
    }
    // A copy, so hooks that add or move children do not disturb the loop.
    const std::vector<Transform*> children = transform_.children();
    for (Transform* child : children) {
        Object& o = child->object();
        // A child switched off by itself stays as it is.
        if (o.activeSelf_ && o.activeInHierarchy() == nowActive) o.propagateActivation(nowActive);
    }
}

void Object::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    components_.push_back(std::move(component));
    // getComponent may have cached a null answer for this type; it has to go before the calls
    // below, which may run hooks that look the component up.
    forgetFoundComponents();
    scene_->registerComponent(c);
    scene_->engine().componentAdded(c);
}

void Object::destroy() {
    if (destroying_) return;
    scene_->engine().queueDestroy(*this);
}

void Object::destroy(float delay) {
    if (delay <= 0.0f) destroy();
    else scene_->engine().scheduleDestroy(*this, delay);
}

}  // namespace engine
