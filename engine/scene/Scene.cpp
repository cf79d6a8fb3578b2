#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/scene/Engine.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

Scene::~Scene() = default;

Object& Scene::createObject(std::string name, Object* parent) {
    owned_.push_back(std::unique_ptr<Object>(new Object(*this, std::move(name))));
    Object& object = *owned_.back();
    order_.push_back(&object);
    if (parent) object.transform().setParent(&parent->transform(), false);
    return object;
}

std::vector<Object*> Scene::roots() const {
    std::vector<Object*> out;
    for (Object* o : order_) {
        if (!o->transform().parent()) out.push_back(o);
    }
    return out;
}

Object* Scene::find(std::string_view name) const {
    for (Object* o : order_) {
        if (o->name() == name && !o->isDestroying() && o->activeInHierarchy()) return o;
    }
    return nullptr;
}

Object* Scene::findIncludingInactive(std::string_view name) const {
    for (Object* o : order_) {
        if (o->name() == name && !o->isDestroying()) return o;
    }
    return nullptr;
}

void Scene::adopt(Object& object) {
    Scene& from = object.scene();
    if (&from == this) return;
    // Depth first, parents before children, so creation order is kept per subtree.
    std::vector<Object*> subtree{&object};
    for (std::size_t i = 0; i < subtree.size(); ++i) {
        for (Transform* child : subtree[i]->transform().children()) subtree.push_back(&child->object());
    }
    for (Object* o : subtree) {
        owned_.push_back(from.release(*o));
        order_.push_back(o);
        o->scene_ = this;
        for (auto& c : o->components_) components_.push_back(c.get());
    }
}

std::unique_ptr<Object> Scene::release(Object& object) {
    std::unique_ptr<Object> out;
    auto it = std::find_if(owned_.begin(), owned_.end(), [&](const auto& p) { return p.get() == &object; });
    if (it != owned_.end()) {
        out = std::move(*it);
        owned_.erase(it);
    }
    std::erase(order_, &object);
    for (auto& c : object.components_) std::replace(components_.begin(), components_.end(), c.get(), (Component*)nullptr);
    hasGaps_ = true;
    return out;
}

void Scene::erase(Object& object) {
    const std::vector<Transform*> children = object.transform().children();
    for (Transform* child : children) erase(child->object());
    object.transform().detachFromParent();
    std::unique_ptr<Object> doomed = release(object);
    compactComponents();
    // `doomed` frees the object and its components here.
}

void Scene::compactComponents() {
    if (!hasGaps_) return;
    std::erase(components_, nullptr);
    hasGaps_ = false;
}

}  // namespace engine
