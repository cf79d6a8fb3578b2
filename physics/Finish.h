#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Signal.h"

// The jumper's goal: a trigger tagged "Finish" that throws confetti when the
// level ends as a success.
class Finish : public engine::Component {
public:
    void OnGameEnd();

protected:
    void onCreate() override;
    void onDestroy() override { _onGameEnd.reset(); }

private:
    engine::Subscription _onGameEnd;
};
