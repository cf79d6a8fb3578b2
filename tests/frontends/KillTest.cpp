#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include "core/GameEvents.h"
#include "core/GameOptions.h"
#include "engine/platform/OutboxAnalytics.h"
#include "engine/platform/SqliteStore.h"
#include "engine/scene/LineFile.h"
#include "engine/scene/Log.h"
#include "frontends/Automation.h"
#include "frontends/GameSession.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

int EnvInt(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

void Report(int fd, const std::string& line) {
    const std::string whole = line + "\n";  // shorter than PIPE_BUF: one atomic write
    if (::write(fd, whole.data(), whole.size()) != static_cast<ssize_t>(whole.size())) _exit(3);
}

// The child: starts the game on `dir` as a player would, then plays and
// writes options until it is killed. Every write it reports on `fd` has
// returned, so it must survive the kill. Values grow across runs (`run` is
// the child's number), so a value older than the last report is a lost write.
[[noreturn]] void PlayUntilKilled(const fs::path& dir, int run, int fd) {
    SessionOptions options;
    options.dataDir = dir.string();
    options.seed = std::uint64_t(run + 1);
    GameSession session(options);
    session.boot();
    Report(fd, "start " + std::to_string(GameOptions::Session()));
    Automation automation(session.engine());
    for (int i = 1; i < 100000; ++i) {
        automation.execute("step 0.05");
        const int value = run * 100000 + i;
        GameOptions::Coin(value);
        Report(fd, "Coin " + std::to_string(value));
        GameOptions::BestScore(value);
        Report(fd, "BestScore " + std::to_string(value));
        GameEvents::TrackDesignEvent("kill", std::to_string(value));
    }
    _exit(0);
}

std::string IntegrityOf(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string verdict;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW) verdict += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
        sqlite3_finalize(stmt);
    } else {
        verdict = sqlite3_errmsg(db);
    }
    sqlite3_close(db);
    return verdict;
}

// The short form runs in the normal suite; scripts/long-tests.sh sets
// HARVEST_KILLS=1000 (and may pick another HARVEST_KILL_SEED).
TEST(KillTest, NoAcknowledgedWriteIsLostToSigkillAtRandomMoments) {
    const int kills = EnvInt("HARVEST_KILLS", 30);
    const int seed = EnvInt("HARVEST_KILL_SEED", 1);
    std::mt19937_64 random(static_cast<std::uint64_t>(seed));
    std::uniform_int_distribution<int> reportsBeforeKill(0, 120);
    TempDir dir;
    const fs::path data = dir / "data";

    int ackedCoin = 0, ackedBest = 0, session = 0, lostWrites = 0, completedStarts = 0;
    for (int run = 1; run <= kills; ++run) {
        SCOPED_TRACE("kill " + std::to_string(run) + " of seed " + std::to_string(seed));
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            PlayUntilKilled(data, run, pipeFds[1]);
        }
        ::close(pipeFds[1]);

        // Kill once the child has reported a random number of writes (0: during its start).
        const int wanted = reportsBeforeKill(random);
        std::string received;
        char buffer[4096];
        int lines = 0;
        while (lines < wanted) {
            const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            for (ssize_t i = 0; i < n; ++i) lines += buffer[i] == '\n';
            received.append(buffer, static_cast<std::size_t>(n));
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended on its own: " << status;
        for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) received.append(buffer, std::size_t(n));
        ::close(pipeFds[0]);

        bool started = false;
        std::istringstream reports(received);
        for (std::string key; reports >> key;) {
            int value = 0;
            reports >> value;
            if (key == "start") {
                EXPECT_EQ(value, session + 1) << "Session grows by exactly one per start";
                session = value;
                started = true;
                ++completedStarts;
            } else if (key == "Coin") {
                ackedCoin = value;
            } else if (key == "BestScore") {
                ackedBest = value;
            }
        }

        const fs::path db = data / "options.db";
        if (!fs::exists(db)) continue;  // killed before the store was made
        ASSERT_EQ(IntegrityOf(db), "ok");
        {
            engine::SqliteStore store(db);
            ASSERT_TRUE(store.isPersistent());
            ASSERT_TRUE(store.movedAsideTo().empty());
            const int storedSession = store.getInt("Session");
            // A start killed after its write but before its report counts once.
            if (started) EXPECT_EQ(storedSession, session);
            else EXPECT_TRUE(storedSession == session || storedSession == session + 1) << storedSession;
            session = storedSession;
            lostWrites += store.getInt("Coin") < ackedCoin;
            lostWrites += store.getInt("BestScore") < ackedBest;
        }
        bool torn = false;
        const auto outbox = engine::LineFile::readLines(data / "analytics-outbox.jsonl", &torn);
        for (const std::string& line : outbox) ASSERT_TRUE(nlohmann::json::accept(line)) << engine::logQuote(line);
    }
    EXPECT_EQ(lostWrites, 0);
    for (const auto& entry : fs::directory_iterator(data))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
    std::printf("[kill] %d kills (seed %d), %d completed starts, last Coin %d, %d acknowledged writes lost\n", kills,
                seed, completedStarts, ackedCoin, lostWrites);
}

}  // namespace
