#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/render/Material.h"

namespace engine {
class Renderer;
}

// One coloured piece of the garden. Its count is its growth stage: view i is
// shown exactly while Count is i + 1, and 0 means the crop is being popped.
class Crop : public engine::Component {
public:
    bool Custom = false;        // recolouring leaves the renderers alone
    int color = 0;              // index into the board's colour materials
    int Check = 0;              // match mark: the board's mark counter when a search last reached it
    int Count = 1;
    engine::Handle<engine::Object> Root;               // set in the template: the part that takes the colour
    std::vector<engine::Handle<engine::Object>> Views;  // set in the template: one view per count
    // Set in the template: the parts that take the colour; empty means every
    // renderer under Root (leaves and gold trim keep their own materials).
    std::vector<engine::Handle<engine::Renderer>> Tinted;
    std::shared_ptr<engine::Material> material;

    const std::shared_ptr<engine::Material>& Material() const { return material; }

    void SetColor(int c, std::shared_ptr<engine::Material> m);
    void SetColor(int c);
    void UpdateCount();

protected:
    void onCreate() override;
    void onStart() override;

private:
    std::vector<engine::Handle<engine::Renderer>> _renderers;
};
