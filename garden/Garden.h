#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

// The crop-merge board. Only the flags the level flow reads exist so far.
class Garden : public engine::Component {
public:
    // The scene's board; reads as gone once its scene is unloaded.
    static engine::Handle<Garden> _instance;

    bool EndlessMode = false;  // plays without goals and keeps a best score
    bool ExpandMode = false;   // grows with the endless rounds

protected:
    void onCreate() override;
};
