/*
 * Forwards a component's enabling, destruction and delayed calls to the engine of its object's
 * scene, so apart from the early returns in setEnabled() and destroy(), these methods need a
 * component already attached to an object.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Engine.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Also keeps object_ from being followed while it may still be null, before attachment.
    if (!created_ || destroying_) return;  // creation will pick the flag up
    Engine& engine = object_->scene().engine();
    if (enabled) engine.enableComponent(*this);
    else engine.disableComponent(*this);
}

void Component::destroy() {
    // queueDestroy() sets this flag at once, so repeated calls queue a single handle.
    if (destroying_) return;
    object_->scene().engine().queueDestroy(*this);
}

void Component::invoke(std::string name, float delay, std::function<void()> action) {
    object_->scene().engine().scheduleCall(*this, std::move(name), delay, std::move(action));
}

void Component::cancelInvoke(std::string_view name) { object_->scene().engine().cancelCalls(*this, name); }

void Component::cancelInvoke() { object_->scene().engine().cancelCalls(*this); }

bool Component::isInvoking(std::string_view name) const { return object_->scene().engine().hasCall(*this, name); }

}  // namespace engine
