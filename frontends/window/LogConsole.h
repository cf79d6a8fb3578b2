#pragma once

#include <string>
#include <vector>

#include "engine/scene/Log.h"

struct SDL_Window;
union SDL_Event;

namespace frontend {

// The in-game log console: a Dear ImGui window over the game listing the
// engine log's memory lines, with a filter and a copy button. Toggle with F1
// or the backquote key; the game's debug button opens it through open().
class LogConsole {
public:
    LogConsole() = default;
    ~LogConsole();
    LogConsole(const LogConsole&) = delete;
    LogConsole& operator=(const LogConsole&) = delete;

    // Needs the window's current GL context.
    bool init(SDL_Window* window, void* glContext);
    void shutdown();

    // Feeds an event to the console; true when the console takes it (the
    // game then should not see it).
    bool handleEvent(const SDL_Event& event);

    void open() { open_ = true; }
    void close() { open_ = false; }
    void toggle() { open_ = !open_; }
    bool isOpen() const { return open_; }

    // The filter text ("word,-other": lines with word, without other).
    void setFilter(const std::string& filter);
    // The lines the window shows now, markup removed, one per line.
    std::string visibleText() const;

    // Builds and draws the console's frame over whatever is in the back buffer.
    void render(float fps);

private:
    std::vector<engine::LogLine> visibleLines() const;

    bool initialised_ = false;
    bool open_ = false;
    bool autoScroll_ = true;
    char filter_[256] = {};
};

}  // namespace frontend
