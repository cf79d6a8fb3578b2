#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Signal.h"

namespace engine {

class Selectable;

// While its object's Selectable is selected, moves the object with the
// selecting finger so that the point grabbed stays under the finger at the
// object's own depth in view.
class DragTranslate : public Component {
protected:
    void onUpdate() override;

private:
    void follow(Selectable& selectable);

    Handle<Selectable> selectable_;
    Subscription selected_;  // every new selection grabs anew
    bool dragging_ = false;
    int fingerId_ = -1;
    glm::vec3 grabOffset_{0.0f};  // object position minus the finger's point at grab time
};

}  // namespace engine
