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
    const std::vector<Object*>& objects() const {
        compactObjects();
        return order_;
    }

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
    // Takes an object out in constant time: its slots become gaps.
    std::unique_ptr<Object> release(Object& object);
    // Frees an object (and its subtree) that the engine has finished destroying.
    void erase(Object& object);
    void eraseSubtree(Object& object);
    void registerComponent(Component& component);
    // Leaves a gap where a removed component was.
    void forgetComponent(Component& component);
    // Drops the gaps that releases leave, once for all of them; only between
    // frame passes, since the engine walks components_ by index while hooks
    // may move objects away.
    void compactComponents();
    // The same for the object lists; done before anyone reads them.
    void compactObjects() const;

    Engine* engine_;
    std::string name_;
    // owned_ and order_ run in step (slot = Object::sceneIndex_); released
    // objects leave gaps until the next read. Mutable: reading compacts.
    mutable std::vector<std::unique_ptr<Object>> owned_;
    mutable std::vector<Object*> order_;
    mutable bool objectGaps_ = false;
    // Every component in this scene in the order it was added: the update order.
    std::vector<Component*> components_;
    bool hasGaps_ = false;
};

template <class T>
T* Scene::findComponent(bool includeInactive) const {
    for (Object* o : objects()) {
        if (o->isDestroying() || (!includeInactive && !o->activeInHierarchy())) continue;
        if (T* t = o->getComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Scene::findComponents(bool includeInactive) const {
    std::vector<T*> out;
    for (Object* o : objects()) {
        if (o->isDestroying() || (!includeInactive && !o->activeInHierarchy())) continue;
        for (T* t : o->getComponents<T>()) out.push_back(t);
    }
    return out;
}

}  // namespace engine
