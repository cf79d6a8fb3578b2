/*
 * Stores assets in a map by path and builds template copies into the engine's scene; registering a
 * path again replaces the earlier asset.
 */
#include "engine/scene/Resources.h"

#include "engine/scene/Engine.h"

namespace engine {

void Resources::add(std::string path, std::shared_ptr<Asset> asset) { assets_[std::move(path)] = std::move(asset); }

void Resources::addTemplate(std::string path, ObjectTemplate::Builder builder) {
    add(std::move(path), std::make_shared<ObjectTemplate>(std::move(builder)));
}

void Resources::addText(std::string path, std::string text) {
    add(std::move(path), std::make_shared<TextAsset>(std::move(text)));
}

bool Resources::contains(std::string_view path) const { return assets_.find(path) != assets_.end(); }

std::shared_ptr<Asset> Resources::load(std::string_view path) {
    // Counted before the lookup, so misses count too.
    ++loads_;
    auto it = assets_.find(path);
    return it == assets_.end() ? nullptr : it->second;
}

Object& instantiate(const ObjectTemplate& source, const std::function<void(Object&)>& place) {
    Engine& engine = Engine::current();
    // Opened before the build and held until return, so place also runs inside the scope.
    Engine::ConstructionScope scope(engine);
    Object& object = source.build(engine.scene());
    if (place) place(object);
    return object;
}

}  // namespace engine
