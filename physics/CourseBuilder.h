#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "physics/Course.h"

namespace engine {
class Object;
class Scene;
}  // namespace engine

class LiftButton;
class Pendulum;

// Places a course's pieces in a scene: the blocks, props, steps and movers
// every course shares, and the pieces of one scene (a lake, a dock, a
// basket...) as its builder asks. Switches are wired to what they open once
// everything stands.
class CourseBuilder {
public:
    // What a scene's builder wires together after placing: pieces by name.
    struct Placed {
        std::map<std::string, engine::Object*> objects;
        std::vector<std::pair<LiftButton*, std::string>> switches;  // each with the piece it works
        engine::Object* goal = nullptr;                            // the ball course's goal step

        engine::Object* operator[](const std::string& name) const;
    };

    // Every piece but gates and pendulums, which need the scene's own parts first.
    static Placed Place(engine::Scene& scene, const Course& course);
    // A gate over the water: two posts and a bar round a trigger box the boat passes through.
    static engine::Object& Gate(engine::Scene& scene, const Course::Piece& piece);
    // One pendulum hanging from its pivot; a draggable one's pivot slides along its rail.
    static Pendulum& HangPendulum(engine::Scene& scene, const Course::Piece& piece);
};
