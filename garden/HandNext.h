#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Renderer;
}

// The preview of the pair that comes after the current one.
class HandNext : public engine::Component {
public:
    engine::Handle<engine::Object> A;  // set in the scene: preview of the next left crop
    engine::Handle<engine::Object> B;  // set in the scene: preview of the next right crop

    void SetNext(int a, int b);

protected:
    void onStart() override;

private:
    void Show(engine::Object& piece, const std::vector<engine::Handle<engine::Renderer>>& renders, int color);

    glm::vec3 _startScale{1.0f};
    std::vector<engine::Handle<engine::Renderer>> _aRenders;
    std::vector<engine::Handle<engine::Renderer>> _bRenders;
};
