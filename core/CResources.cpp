/*
 * Looks up shipped assets in one static map, fetches them from the current engine's store and
 * places live copies of object templates. The Load templates in the header ask find first and go
 * to the store only when it returns null, then add the entry themselves. The Instantiate forms
 * build on Load and return null when it yields no template.
 */
#include "core/CResources.h"

#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

std::map<std::string, CResources::Entry> CResources::ResourceCache;

namespace {

// The glm constructor takes w first, so this is no rotation.
const glm::quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

}  // namespace

const CResources::Entry* CResources::find(const std::string& path, const std::type_info& type) {
    auto it = ResourceCache.find(path);
    if (it == ResourceCache.end()) return nullptr;
    // Load casts the stored void pointer statically, so a wrong type must be stopped here. The
    // match is exact: a base class of the first type is refused too, and so is a path cached as a
    // miss under another type.
    if (it->second.type != std::type_index(type)) {
        throw std::logic_error("resource \"" + path + "\" was first loaded as " + it->second.type.name() +
                               ", asked for as " + type.name());
    }
    // A non-null entry may hold a null asset, which means a known miss; only a null return means
    // the path was never cached.
    return &it->second;
}

std::shared_ptr<engine::Asset> CResources::loadFromStore(const std::string& path) {
    return engine::Engine::current().resources().load(path);
}

std::shared_ptr<engine::TextAsset> CResources::loadTextFromStore(const std::string& path) {
    // An asset of another kind becomes null here, just like a missing one.
    return std::dynamic_pointer_cast<engine::TextAsset>(loadFromStore(path));
}

void CResources::logJsonError(const std::string& path, const std::exception& error) {
    engine::logError("resource \"" + path + "\" is not the expected JSON: " + error.what());
}

void CResources::ClearCache() { ResourceCache.clear(); }

engine::Object* CResources::Instantiate(const std::string& path, const glm::vec3& position,
                                        const glm::quat& rotation, engine::Transform* parent) {
    const auto source = Load<engine::ObjectTemplate>(path);
    if (!source) return nullptr;
    return &engine::instantiate(*source, [&](engine::Object& copy) {
        copy.transform().setPositionAndRotation(position, rotation);
        if (parent) copy.transform().setParent(parent, true);
    });
}

engine::Object* CResources::Instantiate(const std::string& path, const glm::vec3& position) {
    return Instantiate(path, position, kIdentity, nullptr);
}

engine::Object* CResources::Instantiate(const std::string& path, engine::Transform* parent) {
    return Instantiate(path, glm::vec3(0.0f), kIdentity, parent);
}

engine::Object* CResources::Instantiate(const std::string& path) {
    const auto source = Load<engine::ObjectTemplate>(path);
    if (!source) return nullptr;
    // Applies no pose at all, whereas InstantiateLocal(path) sets zero position and identity
    // rotation.
    return &engine::instantiate(*source);
}

engine::Object* CResources::InstantiateLocal(const std::string& path, const glm::vec3& position,
                                             const glm::quat& rotation, engine::Transform* parent) {
    const auto source = Load<engine::ObjectTemplate>(path);
    if (!source) return nullptr;
    return &engine::instantiate(*source, [&](engine::Object& copy) {
        engine::Transform& t = copy.transform();
        t.setPositionAndRotation(position, rotation);
        if (parent) t.setParent(parent, true);
        // Set after parenting, so the pose ends up relative to the parent whatever the steps above
        // left: under an unrotated, unscaled parent at (10, 0, 0), position (1, 0, 0) lands at
        // world (11, 0, 0).
        t.setLocalPosition(position);
        t.setLocalRotation(rotation);
    });
}

engine::Object* CResources::InstantiateLocal(const std::string& path, const glm::vec3& position) {
    // Without a parent, local and world pose are the same.
    return Instantiate(path, position, kIdentity, nullptr);
}

engine::Object* CResources::InstantiateLocal(const std::string& path, engine::Transform* parent) {
    return Instantiate(path, glm::vec3(0.0f), kIdentity, parent);
}

engine::Object* CResources::InstantiateLocal(const std::string& path) {
    return InstantiateLocal(path, glm::vec3(0.0f), kIdentity, nullptr);
}
