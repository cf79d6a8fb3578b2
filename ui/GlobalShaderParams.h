#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "ui/ShaderParam.h"

// Sets its global shader values while enabled, in list order, and clears
// them (zero, transparent black, no texture) when disabled.
class GlobalShaderParams : public engine::Component {
public:
    std::vector<ShaderParam> shaderParams;

protected:
    void onEnable() override { Apply(true); }
    void onDisable() override { Apply(false); }

private:
    void Apply(bool set) const;
};
