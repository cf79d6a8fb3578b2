#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Object.h"

namespace engine {

class Engine;

// A loaded scene: it owns its objects (and through them their components).
class Scene {
public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    Engine& engine() const { return *engine_; }

    // Creates an object, optionally under `parent` (local placement at the origin).
    Object& createObject(std::string name, Object* parent = nullptr);

    // Root objects in creation order.
    std::vector<Object*> roots() const;
    // All live objects in creation order.
    const std::vector<Object*>& objects() const { return order_; }

    // The first object with this name that is active in the hierarchy.
    Object* find(std::string_view name) const;
    // The same, inactive objects included.
    Object* findIncludingInactive(std::string_view name) const;

    // Component search across the scene in object creation order.
    template <class T>
    T* findComponent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findComponents(bool includeInactive = false) const;

private:
    friend class Engine;
    friend class Object;

    // Takes an object (and its subtree) out of another scene into this one.
    void adopt(Object& object);
    std::unique_ptr<Object> release(Object& object);
    // Frees an object that the engine has finished destroying.
    void erase(Object& object);
    void registerComponent(Component& component) { components_.push_back(&component); }
    // Drops the gaps that releases leave; only between frame passes, since the
    // engine walks components_ by index while hooks may move objects away.
    void compactComponents();

    Engine* engine_;
    std::string name_;
    std::vector<std::unique_ptr<Object>> owned_;
    std::vector<Object*> order_;
    // Every component in this scene in the order it was added: the update order.
    std::vector<Component*> components_;
    bool hasGaps_ = false;
};

template <class T>
T* Scene::findComponent(bool includeInactive) const {
    for (Object* o : order_) {
        if (o->isDestroying() || (!includeInactive && !o->activeInHierarchy())) continue;
        if (T* t = o->getComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Scene::findComponents(bool includeInactive) const {
    std::vector<T*> out;
    for (Object* o : order_) {
        if (o->isDestroying() || (!includeInactive && !o->activeInHierarchy())) continue;
        for (T* t : o->getComponents<T>()) out.push_back(t);
    }
    return out;
}

}  // namespace engine
