#pragma once

#include <string>

#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/scene/MathUtil.h"

// One global shader value for GlobalShaderParams: a name, which kind it is,
// and the value of that kind (the others are ignored).
struct ShaderParam {
    enum class DataType {
        Float = 0,
        Vector = 1,
        Color = 2,
        Texture = 3,
    };

    DataType dataType = DataType::Float;
    std::string propertyName;
    float floatValue = 0.0f;
    glm::vec4 vectorValue{0.0f};
    engine::Color colorValue{0.0f, 0.0f, 0.0f, 0.0f};
    std::string textureValue;  // texture id; empty is none
};

void to_json(nlohmann::json& json, const ShaderParam& param);
void from_json(const nlohmann::json& json, ShaderParam& param);
