#pragma once

#include "engine/scene/Component.h"

// Sits in the start scene and moves on to the puzzle scene once it starts
// (start-up has run by then).
class GameLoader : public engine::Component {
protected:
    void onStart() override;
};
