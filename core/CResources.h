#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/scene/Resources.h"

namespace engine {
class Object;
class Transform;
}  // namespace engine

// Assets shipped with the game, loaded by path through one process-wide
// cache (each path reaches the resource store once, misses included), and
// live copies of object templates.
class CResources {
public:
    // What the cache holds for a path: the asset (or nothing) and the type it
    // was first asked for under.
    struct Entry {
        std::shared_ptr<void> asset;
        std::type_index type;
    };

    // The asset of type T at `path`, or nullptr. Asking for a cached path
    // under another type is a programming error (std::logic_error).
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path);

    // A T parsed from the JSON text resource at `path`: the first caller gets
    // its own copy, later callers the cached object. Nothing (and nothing
    // cached) when the resource is missing or is not a T.
    template <class T>
    static std::shared_ptr<T> LoadFromJson(const std::string& path);

    static engine::Object* Instantiate(const std::string& path, const glm::vec3& position, const glm::quat& rotation,
                                       engine::Transform* parent);
    static engine::Object* Instantiate(const std::string& path, const glm::vec3& position);
    static engine::Object* Instantiate(const std::string& path, engine::Transform* parent);
    static engine::Object* Instantiate(const std::string& path);
    static engine::Object* InstantiateLocal(const std::string& path, const glm::vec3& position,
                                            const glm::quat& rotation, engine::Transform* parent);
    static engine::Object* InstantiateLocal(const std::string& path, const glm::vec3& position);
    static engine::Object* InstantiateLocal(const std::string& path, engine::Transform* parent);
    static engine::Object* InstantiateLocal(const std::string& path);

    // Test-only: tests make many engines, each with its own resource store;
    // the game never clears the cache.
    static void ClearCache();
    static std::size_t CacheSize() { return ResourceCache.size(); }

private:
    static std::map<std::string, Entry> ResourceCache;

    static const Entry* find(const std::string& path, const std::type_info& type);
    static std::shared_ptr<engine::Asset> loadFromStore(const std::string& path);
    static std::shared_ptr<engine::TextAsset> loadTextFromStore(const std::string& path);
    static void logJsonError(const std::string& path, const std::exception& error);
};

template <class T>
std::shared_ptr<T> CResources::Load(const std::string& path) {
    if (const Entry* entry = find(path, typeid(T))) return std::static_pointer_cast<T>(entry->asset);
    std::shared_ptr<T> asset = std::dynamic_pointer_cast<T>(loadFromStore(path));
    ResourceCache.emplace(path, Entry{asset, typeid(T)});
    return asset;
}

template <class T>
std::shared_ptr<T> CResources::LoadFromJson(const std::string& path) {
    if (const Entry* entry = find(path, typeid(T))) return std::static_pointer_cast<T>(entry->asset);
    std::shared_ptr<engine::TextAsset> text = loadTextFromStore(path);
    if (!text) return nullptr;
    try {
        const nlohmann::json json = nlohmann::json::parse(text->text());
        auto cached = std::make_shared<T>(json.get<T>());
        auto own = std::make_shared<T>(json.get<T>());
        ResourceCache.emplace(path, Entry{std::move(cached), typeid(T)});
        return own;
    } catch (const std::exception& error) {
        // Broken shipped data should not take the game down with it.
        logJsonError(path, error);
        return nullptr;
    }
}
