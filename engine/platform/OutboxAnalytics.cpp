#include "engine/platform/OutboxAnalytics.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/scene/Log.h"

namespace engine {

OutboxAnalytics::OutboxAnalytics(const Clock& clock, std::filesystem::path file)
    : JsonAnalytics(clock), file_(std::move(file)) {
    out_ = std::fopen(file_.c_str(), "a");
    if (!out_) fail(std::strerror(errno));
}

OutboxAnalytics::~OutboxAnalytics() {
    if (out_) std::fclose(out_);
}

void OutboxAnalytics::emit(const nlohmann::json& event) {
    if (!out_) return;
    // Text from the game may not be valid UTF-8; replace bad bytes rather than throw.
    std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    line += '\n';
    if (std::fwrite(line.data(), 1, line.size(), out_) != line.size() || std::fflush(out_) != 0) {
        fail(std::strerror(errno));
        std::fclose(out_);
        out_ = nullptr;
    }
}

void OutboxAnalytics::fail(const std::string& what) {
    if (reported_) return;
    reported_ = true;
    logError("[analytics] cannot write the outbox " + file_.string() + ": " + what + "; events are dropped");
}

}  // namespace engine
