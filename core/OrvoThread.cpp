#include "core/OrvoThread.h"

#include <exception>
#include <stdexcept>
#include <type_traits>

#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"

engine::Handle<OrvoThread> OrvoThread::instance;

namespace {

// Work handed in from elsewhere must not end the frame (or the process) when
// it throws, whatever it throws: log it and go on with the rest of the batch.
// A routine step that throws counts as finished.
template <class Fn>
bool guarded(const char* what, Fn& fn) {
    try {
        if constexpr (std::is_void_v<decltype(fn())>) {
            fn();
            return true;
        } else {
            return fn();
        }
    } catch (const std::exception& error) {
        engine::logError(std::string(what) + " failed: " + error.what());
    } catch (...) {
        engine::logError(std::string(what) + " failed: it threw something that is not an exception");
    }
    return false;
}

}  // namespace

std::mutex OrvoThread::actionQueuesUpdateFuncLock;
std::vector<OrvoThread::Action> OrvoThread::actionQueuesUpdateFunc;
std::atomic<bool> OrvoThread::noActionQueueToExecuteUpdateFunc{true};

std::mutex OrvoThread::actionQueuesLateUpdateFuncLock;
std::vector<OrvoThread::Action> OrvoThread::actionQueuesLateUpdateFunc;
std::atomic<bool> OrvoThread::noActionQueueToExecuteLateUpdateFunc{true};

std::mutex OrvoThread::actionQueuesFixedUpdateFuncLock;
std::vector<OrvoThread::Action> OrvoThread::actionQueuesFixedUpdateFunc;
std::atomic<bool> OrvoThread::noActionQueueToExecuteFixedUpdateFunc{true};

std::atomic<bool> OrvoThread::_live{false};

void OrvoThread::initOrvoThread(bool visible) {
    if (instance || !engine::Engine::exists()) return;
    engine::Engine& engine = engine::Engine::current();
    if (!engine.application().isPlaying) return;
    // `visible` only matters to scene inspection tools, which this engine has none of yet.
    (void)visible;
    engine::Object& carrier = engine.scene().createObject("MainThreadExecuter");
    engine.keepAcrossLoads(carrier);
    instance = &carrier.addComponent<OrvoThread>();
}

void OrvoThread::enqueue(Action action, std::mutex& lock, std::vector<Action>& queue, std::atomic<bool>& empty) {
    if (!action) throw std::invalid_argument("action");
    std::lock_guard<std::mutex> guard(lock);
    queue.push_back(std::move(action));
    empty.store(false, std::memory_order_release);
}

void OrvoThread::executeInUpdate(Action action) {
    enqueue(std::move(action), actionQueuesUpdateFuncLock, actionQueuesUpdateFunc, noActionQueueToExecuteUpdateFunc);
}

void OrvoThread::executeInLateUpdate(Action action) {
    enqueue(std::move(action), actionQueuesLateUpdateFuncLock, actionQueuesLateUpdateFunc,
            noActionQueueToExecuteLateUpdateFunc);
}

void OrvoThread::executeInFixedUpdate(Action action) {
    enqueue(std::move(action), actionQueuesFixedUpdateFuncLock, actionQueuesFixedUpdateFunc,
            noActionQueueToExecuteFixedUpdateFunc);
}

void OrvoThread::executeCoroutine(Routine routine) {
    if (!routine) throw std::invalid_argument("routine");
    if (!_live.load(std::memory_order_acquire)) return;
    executeInUpdate([routine = std::move(routine)]() mutable {
        if (OrvoThread* dispatcher = instance.get()) dispatcher->startRoutine(std::move(routine));
    });
}

void OrvoThread::runQueue(std::mutex& lock, std::vector<Action>& queue, std::atomic<bool>& empty,
                          std::vector<Action>& working) {
    // Frames without work skip the lock.
    if (empty.load(std::memory_order_acquire)) return;
    working.clear();
    {
        std::lock_guard<std::mutex> guard(lock);
        working.insert(working.end(), std::make_move_iterator(queue.begin()), std::make_move_iterator(queue.end()));
        queue.clear();
        empty.store(true, std::memory_order_release);
    }
    // Outside the lock: an action may queue more, which then waits for the next cycle.
    for (Action& action : working) guarded("main-thread action", action);
    working.clear();
}

void OrvoThread::startRoutine(Routine routine) {
    // The first step runs at once, like any later one: once per frame.
    if (guarded("routine", routine)) _routines.push_back(std::move(routine));
}

void OrvoThread::resumeRoutines(std::size_t count) {
    for (std::size_t i = 0; i < count && i < _routines.size(); ++i) {
        // A routine that throws is over; the others go on.
        if (_routines[i] && !guarded("routine", _routines[i])) _routines[i] = nullptr;
    }
    std::erase_if(_routines, [](const Routine& r) { return !r; });
}

void OrvoThread::onCreate() {
    // Created by hand on a root object, the dispatcher still survives scene loads.
    if (!object().transform().parent()) engine::Engine::current().keepAcrossLoads(object());
}

void OrvoThread::onEnable() {
    if (!instance) instance = this;
    if (instance == this) _live.store(true, std::memory_order_release);
}

void OrvoThread::onUpdate() {
    // Routines started by this frame's actions already took their first step.
    const std::size_t resumable = _routines.size();
    runQueue(actionQueuesUpdateFuncLock, actionQueuesUpdateFunc, noActionQueueToExecuteUpdateFunc,
             actionCopiedQueueUpdateFunc);
    resumeRoutines(resumable);
    // A live routine takes its next step in the next frame, whatever is on screen.
    if (!_routines.empty()) engine::Engine::current().requestFrame();
}

void OrvoThread::onLateUpdate() {
    runQueue(actionQueuesLateUpdateFuncLock, actionQueuesLateUpdateFunc, noActionQueueToExecuteLateUpdateFunc,
             actionCopiedQueueLateUpdateFunc);
}

void OrvoThread::onFixedUpdate() {
    runQueue(actionQueuesFixedUpdateFuncLock, actionQueuesFixedUpdateFunc, noActionQueueToExecuteFixedUpdateFunc,
             actionCopiedQueueFixedUpdateFunc);
}

void OrvoThread::onDisable() {
    if (instance == this) {
        instance.reset();
        _live.store(false, std::memory_order_release);
    }
}

void OrvoThread::ResetForTests() {
    for (auto* q : {&actionQueuesUpdateFunc, &actionQueuesLateUpdateFunc, &actionQueuesFixedUpdateFunc}) q->clear();
    noActionQueueToExecuteUpdateFunc = true;
    noActionQueueToExecuteLateUpdateFunc = true;
    noActionQueueToExecuteFixedUpdateFunc = true;
    instance.reset();
    _live = false;
}
