#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Signal.h"

namespace engine {
class Button;
class Scene;
}  // namespace engine

// What a scene shows instead of itself when its content file does not
// validate: a card naming the scene, the first faults (the log has them all)
// and a Home button to the modes screen. With a `Section` it also writes
// snapshot[Section] = {"file", "errors"} for scripted play.
class UIFileErrorScreen : public engine::Component {
public:
    engine::Handle<engine::Button> Home;
    std::string Section;
    std::string File;
    std::vector<std::string> Errors;

    // Builds the whole screen into an empty scene (camera, selector, canvas);
    // `title` says what cannot be played ("This level can't be played").
    static UIFileErrorScreen& Build(engine::Scene& scene, const std::string& title, const std::string& name,
                                    const std::vector<std::string>& errors);
    static void GoHome();

protected:
    void onCreate() override;

private:
    engine::Subscription _onHome;
    engine::Subscription _section;
};
