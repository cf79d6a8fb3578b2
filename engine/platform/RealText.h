#pragma once

#include <string>

namespace engine {

// The shortest decimal text that reads back as the same float ("2.5", "0.1", "3").
std::string shortestRealText(float value);

}  // namespace engine
