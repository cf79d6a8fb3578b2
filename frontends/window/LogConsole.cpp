/*
 * Shows the engine log in a Dear ImGui window drawn over the game. Each frame, render() gathers
 * the log lines, strips their markup, filters them and draws those in view; the copy button sends
 * the same filtered set through visibleText(). init() must succeed before anything is drawn, while
 * the open flag and filter text work without it. Events go through handleEvent(), which tells the
 * caller whether the console kept them.
 */
#include "frontends/window/LogConsole.h"

#include <cstdio>
#include <cstring>

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "frontends/window/TextLayout.h"

namespace frontend {

namespace {

// ImGuiTextFilter semantics without needing an ImGui context (tests, copy).
bool passes(const std::string& line, const char* filter) {
    // Entries are tried left to right, ignoring case, and the first one found in the line decides:
    // "-other,word" drops a line holding both.
    if (!filter || !*filter) return true;
    ImGuiTextFilter f(filter);
    return f.PassFilter(line.c_str());
}

}  // namespace

LogConsole::~LogConsole() { shutdown(); }

bool LogConsole::init(SDL_Window* window, void* glContext) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to the game
    ImGui::StyleColorsDark();
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext)) {
        // Each failure undoes the steps already done, last first, and leaves initialised_ false so
        // render() and shutdown() do nothing.
        ImGui::DestroyContext();
        engine::logError("[window] the log console cannot attach to the window");
        return false;
    }
#if defined(HARVEST_GLES)
    const char* glsl = "#version 300 es";
#else
    const char* glsl = "#version 330";
#endif
    if (!ImGui_ImplOpenGL3_Init(glsl)) {
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        engine::logError("[window] the log console cannot set up its OpenGL drawing");
        return false;
    }
    initialised_ = true;
    return true;
}

void LogConsole::shutdown() {
    if (!initialised_) return;
    // The backends keep their state in the ImGui context, so they go before it does. The OpenGL
    // one deletes GL objects, which needs the GL context still current.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    initialised_ = false;
}

bool LogConsole::handleEvent(const SDL_Event& event) {
    // Key repeats are ignored so holding the key does not flip the console back and forth.
    if (event.type == SDL_KEYDOWN && !event.key.repeat &&
        (event.key.keysym.sym == SDLK_F1 || event.key.keysym.sym == SDLK_BACKQUOTE)) {
        toggle();
        return true;
    }
    if (!initialised_) return false;
    // ImGui hears events even while the console is closed, keeping its mouse and key state current
    // for when it opens.
    ImGui_ImplSDL2_ProcessEvent(&event);
    if (!open_) return false;
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

void LogConsole::setFilter(const std::string& filter) {
    // Text beyond 255 characters is cut, leaving room for the terminator.
    std::snprintf(filter_, sizeof filter_, "%s", filter.c_str());
}

std::vector<engine::LogLine> LogConsole::visibleLines() const {
    std::vector<engine::LogLine> out;
    for (auto& line : engine::Log::instance().memory().lines()) {
        // Stripped before filtering, so the filter matches what is displayed and not the tags.
        line.text = stripMarkup(line.text);
        if (passes(line.text, filter_)) out.push_back(std::move(line));
    }
    return out;
}

std::string LogConsole::visibleText() const {
    std::string out;
    for (const auto& line : visibleLines()) {
        if (line.level == engine::LogLevel::Warning) out += "warning: ";
        if (line.level == engine::LogLevel::Error) out += "error: ";
        out += line.text;
        out += '\n';
    }
    return out;
}

void LogConsole::render(float fps) {
    if (!initialised_) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    if (open_) {
        const ImGuiIO& io = ImGui::GetIO();
        // With no ini file this applies once per run, after which the player's own placement
        // holds. A 1280x720 display gives a window about 1178x360 at (51, 29).
        ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.04f, io.DisplaySize.y * 0.04f), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x * 0.92f, io.DisplaySize.y * 0.5f), ImGuiCond_FirstUseEver);
        if (ImGui::Begin("Log", &open_)) {
            ImGui::SetNextItemWidth(ImGui::GetFontSize() * 14.0f);
            ImGui::InputTextWithHint("##filter", "filter (word,-other)", filter_, sizeof filter_);
            ImGui::SameLine();
            if (ImGui::Button("Copy")) ImGui::SetClipboardText(visibleText().c_str());
            ImGui::SameLine();
            if (ImGui::Button("Clear")) engine::Log::instance().memory().clear();
            ImGui::SameLine();
            ImGui::Checkbox("Follow", &autoScroll_);
            ImGui::SameLine();
            ImGui::TextDisabled("%.0f fps", static_cast<double>(fps));
            ImGui::Separator();
            ImGui::BeginChild("lines", ImVec2(0, 0), false, ImGuiWindowFlags_HorizontalScrollbar);
            const auto lines = visibleLines();
            ImGuiListClipper clipper;
            // Only rows in view are submitted: with 5000 lines and room for 30, about 30 are
            // drawn.
            clipper.Begin(static_cast<int>(lines.size()));
            while (clipper.Step()) {
                for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
                    const auto& line = lines[static_cast<std::size_t>(i)];
                    ImVec4 colour = line.level == engine::LogLevel::Error     ? ImVec4(1.0f, 0.45f, 0.4f, 1.0f)
                                    : line.level == engine::LogLevel::Warning ? ImVec4(1.0f, 0.8f, 0.35f, 1.0f)
                                                                              : ImVec4(0.9f, 0.9f, 0.9f, 1.0f);
                    ImGui::PushStyleColor(ImGuiCol_Text, colour);
                    // Unformatted, so a percent sign in a log line is not read as a format.
                    ImGui::TextUnformatted(line.text.c_str());
                    ImGui::PopStyleColor();
                }
            }
            clipper.End();
            // Follows new lines only while already at the bottom; scrolling up holds the view
            // still until the player returns there.
            if (autoScroll_ && ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
            ImGui::EndChild();
        }
        // End() is due even when Begin() returns false for a collapsed window.
        ImGui::End();
    }
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace frontend
