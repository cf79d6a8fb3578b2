#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

// Hands work from other threads to the main thread: queued actions run in the
// next frame update, the next late update (after all movement) or the next
// physics step. The dispatcher lives on a carrier object, "MainThreadExecuter",
// that survives scene loads.
class OrvoThread : public engine::Component {
public:
    using Action = std::function<void()>;
    // One step of a routine, resumed once per frame; returns false when done.
    using Routine = std::function<bool()>;

    // The one live dispatcher, or none.
    static engine::Handle<OrvoThread> instance;

    // Main thread only: creates the dispatcher unless one is live.
    static void initOrvoThread(bool visible = false);

    // From any thread. A null action throws std::invalid_argument("action").
    static void executeInUpdate(Action action);
    static void executeInLateUpdate(Action action);
    static void executeInFixedUpdate(Action action);
    // From any thread: starts the routine on the dispatcher in its next update
    // (its first step runs then). Nothing happens when no dispatcher is live.
    static void executeCoroutine(Routine routine);

    // Routines currently resumed by this dispatcher.
    std::size_t routineCount() const { return _routines.size(); }

    // Test-only: drops every queued action (queues are process-wide).
    static void ResetForTests();

protected:
    void onCreate() override;
    void onEnable() override;
    void onUpdate() override;
    void onLateUpdate() override;
    void onFixedUpdate() override;
    void onDisable() override;

private:
    static void enqueue(Action action, std::mutex& lock, std::vector<Action>& queue, std::atomic<bool>& empty);
    static void runQueue(std::mutex& lock, std::vector<Action>& queue, std::atomic<bool>& empty,
                         std::vector<Action>& working);
    void startRoutine(Routine routine);
    void resumeRoutines(std::size_t count);

    static std::mutex actionQueuesUpdateFuncLock;
    static std::vector<Action> actionQueuesUpdateFunc;
    std::vector<Action> actionCopiedQueueUpdateFunc;
    static std::atomic<bool> noActionQueueToExecuteUpdateFunc;

    static std::mutex actionQueuesLateUpdateFuncLock;
    static std::vector<Action> actionQueuesLateUpdateFunc;
    std::vector<Action> actionCopiedQueueLateUpdateFunc;
    static std::atomic<bool> noActionQueueToExecuteLateUpdateFunc;

    static std::mutex actionQueuesFixedUpdateFuncLock;
    static std::vector<Action> actionQueuesFixedUpdateFunc;
    std::vector<Action> actionCopiedQueueFixedUpdateFunc;
    static std::atomic<bool> noActionQueueToExecuteFixedUpdateFunc;

    // Lets other threads ask "is a dispatcher live?" without touching handles.
    static std::atomic<bool> _live;
    std::vector<Routine> _routines;
};
