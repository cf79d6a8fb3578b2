#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/scene/Asset.h"
#include "engine/scene/MathUtil.h"

namespace engine {

// Depth comparisons a material can ask for (numbered as these modes usually
// are; 0 leaves the draw's own default).
enum class CompareFunction {
    Disabled = 0,
    Never = 1,
    Less = 2,
    Equal = 3,
    LessEqual = 4,
    Greater = 5,
    NotEqual = 6,
    GreaterEqual = 7,
    Always = 8,
};

// The int property of interface materials that holds their CompareFunction.
inline constexpr const char* kDepthTestModeProperty = "depthTest";

// A surface look shared by reference: every renderer holding the same
// Material shows a colour change at once.
class Material final : public Asset {
public:
    explicit Material(std::string name = "Material", Color color = {1, 1, 1, 1}) : name_(std::move(name)), color_(color) {}
    // A copy with its own identity (for per-object changes).
    std::shared_ptr<Material> clone() const { return std::make_shared<Material>(*this); }

    const std::string& name() const { return name_; }
    const Color& color() const { return color_; }
    void setColor(const Color& color) { color_ = color; }

    // Named shader values (for example a depth-test mode).
    void setInt(const std::string& property, int value) { ints_[property] = value; }
    int getInt(const std::string& property, int fallback = 0) const {
        auto it = ints_.find(property);
        return it == ints_.end() ? fallback : it->second;
    }

    Material(const Material&) = default;

private:
    std::string name_;
    Color color_;
    std::map<std::string, int> ints_;
};

}  // namespace engine
