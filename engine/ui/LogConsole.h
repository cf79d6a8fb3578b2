#pragma once

#include "engine/scene/Component.h"

namespace engine {

// The in-game log console as the scene knows it: something that can be found
// and asked to open its window. The window front-end draws it (the engine
// log's lines, a filter, copy) while it is open.
class LogConsole : public Component {
public:
    bool isOpen() const { return open_; }
    void open() { open_ = true; }
    void close() { open_ = false; }

private:
    bool open_ = false;
};

}  // namespace engine
