#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

// Small pieces the mini puzzles' snapshot sections share.
class MiniPuzzleSnapshot {
public:
    // {"x", "y"}: where the main camera shows a world point, in reference pixels.
    static nlohmann::json ScreenPoint(const glm::vec3& world);
    static nlohmann::json Three(const glm::vec3& v);
    static nlohmann::json Four(const glm::vec4& v);
};
