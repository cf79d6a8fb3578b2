#pragma once

#include <map>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "engine/scene/MathUtil.h"

namespace engine {

// Named shader values that every material sees (the renderer uploads them
// each frame). Unset names read as zero / no texture.
class GlobalShaderValues {
public:
    static void setFloat(const std::string& name, float value) { floats()[name] = value; }
    static void setVector(const std::string& name, const glm::vec4& value) { vectors()[name] = value; }
    static void setColor(const std::string& name, const Color& value) { colors()[name] = value; }
    // A texture by asset id; an empty id is "no texture".
    static void setTexture(const std::string& name, std::string textureId) { textures()[name] = std::move(textureId); }

    static float getFloat(std::string_view name);
    static glm::vec4 getVector(std::string_view name);
    static Color getColor(std::string_view name);
    static std::string getTexture(std::string_view name);

    static const std::map<std::string, float, std::less<>>& allFloats() { return floats(); }
    static const std::map<std::string, glm::vec4, std::less<>>& allVectors() { return vectors(); }
    static const std::map<std::string, Color, std::less<>>& allColors() { return colors(); }
    static const std::map<std::string, std::string, std::less<>>& allTextures() { return textures(); }

    static void clear();

private:
    static std::map<std::string, float, std::less<>>& floats();
    static std::map<std::string, glm::vec4, std::less<>>& vectors();
    static std::map<std::string, Color, std::less<>>& colors();
    static std::map<std::string, std::string, std::less<>>& textures();
};

}  // namespace engine
