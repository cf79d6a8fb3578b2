#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Handle.h"

namespace engine {

class Object;
class Transform;
class Collider;
struct Collision;

// Base of everything attached to a scene object. The engine calls the hooks in
// this order: onCreate (once, when added to an active object, or when the
// object first becomes active), onEnable, onStart (once, before the first
// update), then every frame onUpdate and onLateUpdate and, at the fixed
// physics step, onFixedUpdate; onDisable when the component or its object
// stops being active, onDestroy once at the end of the frame it was destroyed in.
class Component : public Tracked {
public:
    ~Component() override;

    Object& object() const { return *object_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and onEnable has run.
    bool isActiveAndEnabled() const { return active_; }
    bool isDestroying() const { return destroying_; }

    // Removes this component at the end of the frame.
    void destroy();

    // Calls `action` after `delay` seconds of game time, identified by `name`
    // so it can be cancelled. Pending calls die with the component, from the
    // moment it (or its object) is destroyed.
    void invoke(std::string name, float delay, std::function<void()> action);
    void cancelInvoke(std::string_view name);
    void cancelInvoke();
    bool isInvoking(std::string_view name) const;

    template <class T>
    T* getComponent() const;

protected:
    Component() = default;

    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onUpdate() {}
    virtual void onLateUpdate() {}
    virtual void onFixedUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Physics notifications, delivered after each physics step.
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerStay(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*collision*/) {}
    virtual void onCollisionStay(const Collision& /*collision*/) {}
    virtual void onCollisionExit(const Collision& /*collision*/) {}

private:
    friend class Object;
    friend class Scene;
    friend class Engine;
    friend class ComponentEvents;

    Object* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;       // onCreate has run
    bool active_ = false;        // onEnable has run without a matching onDisable
    bool started_ = false;       // onStart has run
    bool destroying_ = false;    // destroy() was called
    bool awaitingConstruction_ = false;  // queued in an open construction scope
    std::size_t sceneIndex_ = 0;         // slot in the scene's update list
};

// Lets engine systems (physics, input) deliver notifications to components
// without widening the components' public interface.
class ComponentEvents {
public:
    static void triggerEnter(Component& c, Collider& other) { c.onTriggerEnter(other); }
    static void triggerStay(Component& c, Collider& other) { c.onTriggerStay(other); }
    static void triggerExit(Component& c, Collider& other) { c.onTriggerExit(other); }
    static void collisionEnter(Component& c, const Collision& col) { c.onCollisionEnter(col); }
    static void collisionStay(Component& c, const Collision& col) { c.onCollisionStay(col); }
    static void collisionExit(Component& c, const Collision& col) { c.onCollisionExit(col); }
};

}  // namespace engine

// Object's templates (and Component::getComponent) need both classes complete.
#include "engine/scene/Object.h"
