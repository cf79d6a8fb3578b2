#pragma once

#include "engine/scene/Component.h"
#include "pathpuzzle/IEnd.h"

// Hidden from the first frame; shown when the level is solved.
class OnEnd : public engine::Component, public IEnd {
public:
    void Activate() override;

protected:
    void onCreate() override;
    void onStart() override;
};
