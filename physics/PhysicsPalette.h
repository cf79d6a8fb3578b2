#pragma once

#include <memory>
#include <string>

namespace engine {
class Material;
}  // namespace engine

// The playground's colours, one shared material each; course files name them
// by the member's name ("stoneDark").
class PhysicsPalette {
public:
    using MaterialPtr = std::shared_ptr<engine::Material>;

    MaterialPtr stone, stoneDark, grass, wood, gold, red, blue, water, white, pink, green, dark, cyan;

    static const PhysicsPalette& Get();
    // The material a course file's `look` names (the file's check lets no other through).
    static const MaterialPtr& Look(const std::string& name);

private:
    PhysicsPalette();
};
