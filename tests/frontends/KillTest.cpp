#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include "core/GameBase.h"
#include "core/GameEvents.h"
#include "core/GameOptions.h"
#include "engine/platform/OutboxAnalytics.h"
#include "engine/platform/SqliteStore.h"
#include "engine/scene/LineFile.h"
#include "engine/scene/Log.h"
#include "frontends/Automation.h"
#include "frontends/GameSession.h"
#include "support/TempDir.h"
#include "ui/UICanvas.h"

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

// The child of the win-panel kills: starts the game on `dir`, reports the day
// it starts on, wins it, and waits on the win panel reporting each frame
// until it is killed; every other run presses Next after a few frames (and
// says so) and plays on into the next day.
[[noreturn]] void WinAndWaitOnThePanel(const fs::path& dir, int run, int fd) {
    SessionOptions options;
    options.dataDir = dir.string();
    options.seed = std::uint64_t(run + 1);
    GameSession session(options);
    session.boot();
    Automation automation(session.engine());
    automation.execute("step 1.5");
    const int day = GameOptions::Level();
    Report(fd, "start " + std::to_string(day));
    GameBase::StartGame();
    automation.execute("step 0.2");
    GameBase::EndGame(true, 10);
    Report(fd, "won " + std::to_string(day));
    const int nextAt = run % 2 == 0 ? 3 + run % 5 : -1;
    for (int i = 0; i < 100000; ++i) {
        automation.execute("step 0.05");
        if (i == nextAt) {
            if (UICanvas* canvas = UICanvas::_instance.get()) canvas->OnNext();
            Report(fd, "next " + std::to_string(GameOptions::Level()));
        } else {
            Report(fd, "frame " + std::to_string(i));
        }
    }
    _exit(0);
}

// A day won is never played again after a kill, wherever the kill lands:
// while the win is being recorded, on the win panel, or after Next. And no
// day is ever skipped: the next start is on the day won plus one, exactly.
TEST(KillTest, AWonDaySurvivesAKillOnTheWinPanel) {
    const int kills = std::max(4, EnvInt("HARVEST_KILLS", 30) / 2);
    const int seed = EnvInt("HARVEST_KILL_SEED", 1);
    std::mt19937_64 random(static_cast<std::uint64_t>(seed) + 7);
    std::uniform_int_distribution<int> reportsBeforeKill(0, 14);
    TempDir dir;
    const fs::path data = dir / "data";

    int day = 0;                 // the day the next start must be on
    bool dayUncertain = false;   // killed between the win and its report: day or day + 1
    int panelKills = 0, afterNextKills = 0, beforeWinKills = 0, replayed = 0;
    for (int run = 1; run <= kills; ++run) {
        SCOPED_TRACE("kill " + std::to_string(run) + " of seed " + std::to_string(seed));
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            WinAndWaitOnThePanel(data, run, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        const int wanted = reportsBeforeKill(random);
        std::string received;
        char buffer[4096];
        for (int lines = 0; lines < wanted;) {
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

        bool started = false, won = false, next = false;
        int startedOn = -1;
        std::istringstream reports(received);
        for (std::string key; reports >> key;) {
            int value = 0;
            reports >> value;
            if (key == "start") {
                started = true;
                startedOn = value;
                if (dayUncertain) EXPECT_TRUE(value == day || value == day + 1) << "started on " << value;
                else EXPECT_EQ(value, day) << (value < day ? "a won day is played again" : "a day was skipped");
                replayed += value < day;
                day = value;
                dayUncertain = false;
            } else if (key == "won") {
                won = true;
                day = value + 1;
            } else if (key == "next") {
                next = true;
                EXPECT_EQ(value, startedOn + 1);
                day = value;
            }
        }
        if (!started) continue;  // killed in its start: nothing of this run was won
        if (!won) {
            // Killed between the win and its report: the win may be on disk.
            dayUncertain = true;
            ++beforeWinKills;
        } else {
            ++(next ? afterNextKills : panelKills);
        }
        ASSERT_EQ(IntegrityOf(data / "options.db"), "ok");
    }
    EXPECT_EQ(replayed, 0);
    EXPECT_GT(panelKills, 0);
    std::printf("[kill] %d win-panel kills (seed %d): %d on the panel, %d after Next, %d around the win, "
                "%d starts on a day already won; last day %d\n",
                kills, seed, panelKills, afterNextKills, beforeWinKills, replayed, day);
}

}  // namespace
