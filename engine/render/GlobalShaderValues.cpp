/*
 * Keeps one table per value type for the whole process, so a float and a texture can share a name
 * without clashing. Setters, getters and clear() all reach the same four maps through the private
 * accessors.
 */
#include "engine/render/GlobalShaderValues.h"

namespace engine {

namespace {

// Searches without inserting, unlike operator[], so reading an unset name adds no entry to what
// allFloats() and its siblings return.
template <class Map>
typename Map::mapped_type lookup(const Map& map, std::string_view name) {
    auto it = map.find(name);
    return it == map.end() ? typename Map::mapped_type{} : it->second;
}

}  // namespace

// Built on the first call, so code running during static initialisation can use it.
std::map<std::string, float, std::less<>>& GlobalShaderValues::floats() {
    static std::map<std::string, float, std::less<>> values;
    return values;
}
std::map<std::string, glm::vec4, std::less<>>& GlobalShaderValues::vectors() {
    static std::map<std::string, glm::vec4, std::less<>> values;
    return values;
}
std::map<std::string, Color, std::less<>>& GlobalShaderValues::colors() {
    static std::map<std::string, Color, std::less<>> values;
    return values;
}
std::map<std::string, std::string, std::less<>>& GlobalShaderValues::textures() {
    static std::map<std::string, std::string, std::less<>> values;
    return values;
}

float GlobalShaderValues::getFloat(std::string_view name) { return lookup(floats(), name); }
glm::vec4 GlobalShaderValues::getVector(std::string_view name) { return lookup(vectors(), name); }
Color GlobalShaderValues::getColor(std::string_view name) { return lookup(colors(), name); }
std::string GlobalShaderValues::getTexture(std::string_view name) { return lookup(textures(), name); }

void GlobalShaderValues::clear() {
    floats().clear();
    vectors().clear();
    colors().clear();
    textures().clear();
}

}  // namespace engine
