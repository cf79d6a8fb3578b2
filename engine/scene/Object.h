#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

namespace engine {

class Component;
class Scene;

// Layers are bit positions 0..31 in a layer mask.
namespace Layers {
inline constexpr int Default = 0;
inline constexpr int IgnoreRaycast = 2;  // left out of ray casts unless asked for
inline constexpr int UI = 5;
}  // namespace Layers

using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
inline constexpr LayerMask kDefaultRaycastLayers = ~(1u << Layers::IgnoreRaycast);
inline constexpr LayerMask layerBit(int layer) { return 1u << layer; }

// A scene object: a name, a tag, a layer, an active switch, a transform and
// the components it owns. Objects are made by a Scene and owned by it.
class Object : public Tracked {
public:
    ~Object() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    // Own switch, and the effective state (this and every parent active).
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }
    Handle<Object> handle() { return Handle<Object>(this); }

    // Adds a component. Outside a construction scope its onCreate/onEnable run
    // before this returns (if the object is active); inside one they run when
    // the scope closes, after the builder has set the component's fields.
    template <class T, class... Args>
    T& addComponent(Args&&... args);

    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    // Depth first, this object first, children in order.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    // This object, then its parents.
    template <class T>
    T* getComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Destroys this object and its children at the end of the frame.
    void destroy();
    // Destroys after `delay` seconds of game time.
    void destroy(float delay);
    bool isDestroying() const { return destroying_; }

private:
    friend class Scene;
    friend class Engine;
    friend class Transform;
    friend class Component;

    Object(Scene& scene, std::string name);

    void attach(std::unique_ptr<Component> component);
    void onParentChanged(bool wasActiveInHierarchy);
    // Runs enable/disable hooks after this subtree's effective state changed.
    void propagateActivation(bool nowActive);

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = Layers::Default;
    bool activeSelf_ = true;
    bool destroying_ = false;
    std::size_t sceneIndex_ = 0;  // slot in the scene's object lists
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    // getComponent's recent answers by type (none included), so the lookups
    // that layouts, hit tests and the game repeat every frame skip the casts.
    // Emptied whenever a component is added, marked for destruction or removed.
    mutable std::vector<std::pair<const std::type_info*, void*>> found_;
    void forgetFoundComponents() { found_.clear(); }
};

template <class T, class... Args>
T& Object::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    attach(std::move(component));
    return ref;
}

template <class T>
T* Object::getComponent() const {
    const std::type_info* type = &typeid(T);
    for (const auto& [known, answer] : found_) {
        if (known == type) return static_cast<T*>(answer);
    }
    T* found = nullptr;
    for (const auto& c : components_) {
        if (c->isDestroying()) continue;
        if ((found = dynamic_cast<T*>(c.get()))) break;
    }
    found_.emplace_back(type, found);
    return found;
}

template <class T>
std::vector<T*> Object::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (c->isDestroying()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
T* Object::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (const Transform* child : transform_.children()) {
        if (T* t = child->object().getComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Object::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (T* t : getComponents<T>()) out.push_back(t);
    for (const Transform* child : transform_.children()) {
        for (T* t : child->object().getComponentsInChildren<T>(includeInactive)) out.push_back(t);
    }
    return out;
}

template <class T>
T* Object::getComponentInParent() const {
    for (const Object* o = this; o; o = o->transform_.parent() ? &o->transform_.parent()->object() : nullptr) {
        if (T* t = o->getComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
T* Component::getComponent() const {
    return object_->getComponent<T>();
}

}  // namespace engine
