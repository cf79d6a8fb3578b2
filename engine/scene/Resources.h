#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/Asset.h"

namespace engine {

class Object;
class Scene;

// A template for scene objects: code that builds an object hierarchy. Built
// inside a construction scope, so its components' onCreate runs only after
// the placement and fields have been set.
class ObjectTemplate final : public Asset {
public:
    using Builder = std::function<Object&(Scene&)>;
    explicit ObjectTemplate(Builder builder) : builder_(std::move(builder)) {}
    Object& build(Scene& scene) const { return builder_(scene); }

private:
    Builder builder_;
};

// Text shipped with the game (JSON files, level data).
class TextAsset final : public Asset {
public:
    explicit TextAsset(std::string text) : text_(std::move(text)) {}
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// The resource store: assets registered under paths such as "Crop/Field".
// Game code asks through its own cache; this counts what it is asked.
class Resources {
public:
    void add(std::string path, std::shared_ptr<Asset> asset);
    void addTemplate(std::string path, ObjectTemplate::Builder builder);
    void addText(std::string path, std::string text);
    bool contains(std::string_view path) const;

    // The asset at `path`, or nullptr when nothing is registered there.
    std::shared_ptr<Asset> load(std::string_view path);
    template <class T>
    std::shared_ptr<T> load(std::string_view path) {
        return std::dynamic_pointer_cast<T>(load(path));
    }

    // How many load requests reached the store (tests check caching with it).
    int loadCount() const { return loads_; }

private:
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> assets_;
    int loads_ = 0;
};

// Builds a copy of a template in the active scene; `place` may set its
// placement and parent first. Its components are created (onCreate/onEnable)
// before this returns.
Object& instantiate(const ObjectTemplate& source, const std::function<void(Object&)>& place = {});

}  // namespace engine
