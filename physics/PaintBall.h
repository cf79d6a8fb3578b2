#pragma once

#include "engine/scene/Component.h"

// A thrown paint ball: its first collision splashes paint where it hit, and
// the ball is gone.
class PaintBall : public engine::Component {
protected:
    void onCollisionEnter(const engine::Collision& collision) override;
    void onUpdate() override;

private:
    bool _splashed = false;
};
