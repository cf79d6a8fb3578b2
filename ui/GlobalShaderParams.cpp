/*
 * Pushes a list of typed values into the engine's global shader values on enable, and runs the
 * same list again on disable to write neutral ones. If a name and kind repeat, the later entry
 * wins.
 */
#include "ui/GlobalShaderParams.h"

#include "engine/render/GlobalShaderValues.h"

// Clearing does not restore what a name held before enabling. Entries must keep their name and
// type while enabled, or the clear misses the value that was set.
void GlobalShaderParams::Apply(bool set) const {
    using engine::GlobalShaderValues;
    for (const ShaderParam& p : shaderParams) {
        switch (p.dataType) {
            case ShaderParam::DataType::Float:
                GlobalShaderValues::setFloat(p.propertyName, set ? p.floatValue : 0.0f);
                break;
            case ShaderParam::DataType::Vector:
                GlobalShaderValues::setVector(p.propertyName, set ? p.vectorValue : glm::vec4(0.0f));
                break;
            case ShaderParam::DataType::Color:
                GlobalShaderValues::setColor(p.propertyName, set ? p.colorValue : engine::Color(0.0f));
                break;
            case ShaderParam::DataType::Texture:
                GlobalShaderValues::setTexture(p.propertyName, set ? p.textureValue : std::string());
                break;
        }
    }
}
