#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Signal.h"

namespace engine {
class Button;
}

class Pendulum;
class PhysicsLevel;

// The pendulum scene's goal: "Release" lets the swinging bob go from its
// rope with the speed it has; it flies under gravity, and landing inside the
// `Basket`'s box wins the level. A bob that lands elsewhere lies there a
// moment, then hangs from its pivot again for the next try; every release
// counts as a try.
class PendulumShot : public engine::Component {
public:
    engine::Handle<Pendulum> Swing;
    engine::Handle<engine::Object> Basket;  // its collider's box catches the bob
    engine::Handle<engine::Button> Release;
    engine::Handle<PhysicsLevel> Level;
    float Ground = 0.0f;   // the floor the bob lands on
    float Radius = 0.25f;  // the bob's

    static constexpr float kLieSeconds = 1.0f;

    bool Flying() const { return _flying; }
    bool Caught() const { return _caught; }
    void LetGo();

protected:
    void onCreate() override;
    void onStart() override;
    void onFixedUpdate() override;

private:
    bool InBasket(const glm::vec3& p) const;
    void Land(bool caught);
    void HangAgain();

    bool _flying = false;
    bool _lying = false;
    bool _caught = false;
    glm::vec3 _velocity{0.0f};
    glm::vec3 _position{0.0f};
    glm::vec3 _hang{0.0f};  // the bob's start, from its pivot
    engine::Subscription _onRelease;
};
