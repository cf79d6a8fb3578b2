/*
 * Turns each event into one line of JSON and appends it through a LineFile, and reads such a file
 * back into events. The constructor opens the file and logs what had to be moved aside; emit then
 * appends. Failures from either go through fail, which logs the first and stays silent after that.
 */
#include "engine/platform/OutboxAnalytics.h"

#include <cstring>
#include <string>

#include "engine/scene/LineFile.h"
#include "engine/scene/Log.h"

namespace engine {

// file_ is declared before out_, so it is already set when out_ is built from it; the parameter
// has been moved from by then.
OutboxAnalytics::OutboxAnalytics(const Clock& clock, std::filesystem::path file)
    : JsonAnalytics(clock), file_(std::move(file)), out_(std::make_unique<LineFile>(file_, kCapBytes)) {
    if (!out_->isOpen()) fail(std::strerror(out_->lastError()));
    if (out_->rotatedUnread())
        logWarning("[analytics] the outbox " + file_.string() + " was past its cap of " + std::to_string(kCapBytes) +
                   " bytes; moved it unread to " + out_->rotatedPath().string());
    if (out_->tornBytesMovedAside() > 0)
        logWarning("[analytics] the outbox " + file_.string() + " ended in a torn line (" +
                   std::to_string(out_->tornBytesMovedAside()) + " bytes); moved it to " + file_.string() + ".torn");
}

// Defined here because destroying the unique_ptr needs the full LineFile type, which the header
// only declares.
OutboxAnalytics::~OutboxAnalytics() = default;

bool OutboxAnalytics::isWriting() const { return out_->isOpen(); }

void OutboxAnalytics::emit(const nlohmann::json& event) {
    // Text from the game may not be valid UTF-8; replace bad bytes rather than throw.
    const std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (!out_->append(line)) fail(std::strerror(out_->lastError()));
}

void OutboxAnalytics::fail(const std::string& what) {
    if (reported_) return;
    reported_ = true;
    logError("[analytics] cannot write the outbox " + file_.string() + ": " + what + "; events are dropped");
}

std::vector<nlohmann::json> OutboxAnalytics::read(const std::filesystem::path& file) {
    bool torn = false;
    const std::vector<std::string> lines = LineFile::readLines(file, &torn, kCapBytes);
    if (torn) logWarning("[analytics] " + file.string() + " ends in a torn line; skipped");
    std::vector<nlohmann::json> events;
    events.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // With exceptions turned off, a syntax error yields a discarded value. That is not an
        // object, so it takes the same warning path as a bare number or array.
        nlohmann::json event = nlohmann::json::parse(lines[i], nullptr, false);
        if (event.is_object()) {
            events.push_back(std::move(event));
        } else {
            logWarning("[analytics] " + file.string() + ":" + std::to_string(i + 1) + " is not a JSON event: " +
                       logQuote(lines[i]) + "; skipped");
        }
    }
    return events;
}

}  // namespace engine
