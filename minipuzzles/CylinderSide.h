#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// One face of a dial: its picture and caption.
class CylinderSide : public engine::Component {
public:
    engine::Handle<engine::Image> Icon;
    engine::Handle<engine::Text> Label;

protected:
    // Unset ones are found on the face or its active children.
    void onCreate() override;
};
