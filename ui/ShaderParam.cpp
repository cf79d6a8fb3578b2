/*
 * Converts ShaderParam to and from JSON, writing the value fields of every kind so that switching
 * the type loses nothing. On reading, absent keys take defaults, but a present key of the wrong
 * type makes nlohmann's value() throw.
 */
#include "ui/ShaderParam.h"

#include <nlohmann/json.hpp>

namespace {

nlohmann::json Four(const glm::vec4& v) { return nlohmann::json::array({v.x, v.y, v.z, v.w}); }

glm::vec4 Four(const nlohmann::json& json) {
    glm::vec4 v{0.0f};
    if (!json.is_array()) return v;
    // Short arrays leave the rest at zero and extra items are ignored: [1, 2] reads as (1, 2, 0,
    // 0).
    for (std::size_t i = 0; i < 4 && i < json.size(); ++i) v[static_cast<int>(i)] = json[i].get<float>();
    return v;
}

}  // namespace

void to_json(nlohmann::json& json, const ShaderParam& param) {
    json = {{"dataType", static_cast<int>(param.dataType)},
            {"propertyName", param.propertyName},
            {"floatValue", param.floatValue},
            {"vectorValue", Four(param.vectorValue)},
            {"colorValue", Four(param.colorValue)},
            {"textureValue", param.textureValue}};
}

void from_json(const nlohmann::json& json, ShaderParam& param) {
    const int type = json.value("dataType", 0);
    // Unknown numbers fall back to Float. The upper bound must grow with the enum.
    param.dataType = type >= 0 && type <= 3 ? static_cast<ShaderParam::DataType>(type) : ShaderParam::DataType::Float;
    param.propertyName = json.value("propertyName", std::string());
    param.floatValue = json.value("floatValue", 0.0f);
    param.vectorValue = Four(json.value("vectorValue", nlohmann::json()));
    param.colorValue = Four(json.value("colorValue", nlohmann::json()));
    param.textureValue = json.value("textureValue", std::string());
}
