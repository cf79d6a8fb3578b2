/*
 * Objects and components sit in flat lists, and each one stores its own slot, so it can be taken
 * out without a search. Removal leaves a null in the slot, and later passes close the gaps while
 * keeping the order. adopt moves a subtree between scenes and erase destroys one; both take
 * objects out through release, which hands ownership to the caller.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/scene/Engine.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

Scene::~Scene() = default;

Object& Scene::createObject(std::string name, Object* parent) {
    compactObjects();
    owned_.push_back(std::unique_ptr<Object>(new Object(*this, std::move(name))));
    Object& object = *owned_.back();
    // owned_ has already grown, so the size of order_ is the slot the object took there.
    object.sceneIndex_ = order_.size();
    order_.push_back(&object);
    if (parent) object.transform().setParent(&parent->transform(), false);
    return object;
}

std::vector<Object*> Scene::roots() const {
    std::vector<Object*> out;
    for (Object* o : objects()) {
        if (!o->transform().parent()) out.push_back(o);
    }
    return out;
}

Object* Scene::find(std::string_view name) const {
    for (Object* o : objects()) {
        if (o->name() == name && !o->isDestroying() && o->activeInHierarchy()) return o;
    }
    return nullptr;
}

Object* Scene::findIncludingInactive(std::string_view name) const {
    for (Object* o : objects()) {
        if (o->name() == name && !o->isDestroying()) return o;
    }
    return nullptr;
}

void Scene::adopt(Object& object) {
    Scene& from = object.scene();
    if (&from == this) return;
    compactObjects();
    // Depth first, parents before children, so creation order is kept per subtree.
    std::vector<Object*> subtree{&object};
    // The list grows while it is walked, hence the index: push_back may reallocate and leave
    // iterators dangling.
    for (std::size_t i = 0; i < subtree.size(); ++i) {
        for (Transform* child : subtree[i]->transform().children()) subtree.push_back(&child->object());
    }
    for (Object* o : subtree) {
        // release looks up the object and its components by their old slots, so it must run before
        // the slots are overwritten below.
        owned_.push_back(from.release(*o));
        o->sceneIndex_ = order_.size();
        order_.push_back(o);
        o->scene_ = this;
        for (auto& c : o->components_) registerComponent(*c);
    }
}

std::unique_ptr<Object> Scene::release(Object& object) {
    std::unique_ptr<Object> out;
    const std::size_t slot = object.sceneIndex_;
    if (slot < owned_.size() && owned_[slot].get() == &object) {
        out = std::move(owned_[slot]);
        order_[slot] = nullptr;
        objectGaps_ = true;
    }
    for (auto& c : object.components_) forgetComponent(*c);
    return out;
}

void Scene::registerComponent(Component& component) {
    component.sceneIndex_ = components_.size();
    components_.push_back(&component);
}

void Scene::forgetComponent(Component& component) {
    const std::size_t slot = component.sceneIndex_;
    if (slot < components_.size() && components_[slot] == &component) {
        components_[slot] = nullptr;
        hasGaps_ = true;
    }
}

void Scene::erase(Object& object) {
    // eraseSubtree leaves the parent's child list alone, so the top object is unlinked here.
    object.transform().detachFromParent();
    eraseSubtree(object);
}

void Scene::eraseSubtree(Object& object) {
    // The whole subtree goes: children need not leave their parent's list one
    // by one (that walk made wide subtrees quadratic).
    for (Transform* child : object.transform().children_) {
        // With the link cut, detachFromParent on the child returns at once and cannot alter the
        // list being walked.
        child->parent_ = nullptr;
        eraseSubtree(child->object());
    }
    object.transform().children_.clear();
    std::unique_ptr<Object> doomed = release(object);
    // `doomed` frees the object and its components here.
}

void Scene::compactComponents() {
    if (!hasGaps_) return;
    // With slots [A, null, B], B moves to slot 1 and the list shrinks to 2, so the order is kept.
    std::size_t kept = 0;
    for (Component* c : components_) {
        if (!c) continue;
        c->sceneIndex_ = kept;
        components_[kept++] = c;
    }
    components_.resize(kept);
    hasGaps_ = false;
}

void Scene::compactObjects() const {
    if (!objectGaps_) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < owned_.size(); ++i) {
        if (!owned_[i]) continue;
        owned_[i]->sceneIndex_ = kept;
        order_[kept] = order_[i];
        // Before the first gap kept equals i, and moving a unique_ptr onto itself leaves it
        // unchanged.
        owned_[kept++] = std::move(owned_[i]);
    }
    owned_.resize(kept);
    order_.resize(kept);
    objectGaps_ = false;
}

}  // namespace engine
