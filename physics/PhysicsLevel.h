#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Signal.h"
#include "ui/SceneRecord.h"

// The level flow of a playground scene: the first push of the direction
// control (or a first touch, with StartOnTouch) starts the level; with a
// `Player` set, falling below `FallHeight` fails it and resting inside the
// `Goal` object's collider box (or up to a unit above it) wins it while
// `GoalOpen`, with the
// canvas timer's seconds rounded up as the score. A scene whose goal is
// something else (a basket, a share painted) calls Win() itself.
//
// The end shows on the scene's UIEndPanel a moment later: the time or the
// moves (`Measure`), the coins when the scene has any, the scene's best kept
// in the options store, and the stars: three at or under `ThreeStars`, two at
// or under `TwoStars`, else one; a coin left on the course costs the third.
class PhysicsLevel : public engine::Component {
public:
    engine::Handle<engine::Object> Player;
    engine::Handle<engine::Object> Goal;
    float FallHeight = -10.0f;
    bool StartOnTouch = false;
    SceneRecord::Measure Measure = SceneRecord::Measure::Seconds;
    float ThreeStars = 10.0f;
    float TwoStars = 20.0f;
    bool GoalOpen = true;  // false: the Goal does not count yet (gates still to pass)

    static constexpr float kPanelDelay = 1.2f;  // the end's moment, then the panel

    // A move that counts (a throw, a try); starts the level if it has not.
    void AddMove();
    int Moves() const { return _moves; }
    void Win();
    void Lose();

protected:
    void onCreate() override;
    void onStart() override;
    void onEnable() override;
    void onUpdate() override;

private:
    bool GoalReached() const;
    void ShowEnd(bool won);

    engine::Subscription _onTouch;
    engine::Subscription _onEnd;
    bool _touched = false;
    int _moves = 0;
    int _coins = 0;  // on the course at the start
};
