#include "engine/platform/RealText.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace engine {

std::string shortestRealText(float value) {
    char text[32];
#ifdef __EMSCRIPTEN__
    // The browser's libc++ has no floating-point to_chars: the fewest digits that read back the same.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return text;
#else
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
#endif
}

}  // namespace engine
