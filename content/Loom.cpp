/*
 * Moves work between threads: RunAsync hands items to a pool built on first use, and
 * QueueOnMainThread parks actions in two static queues that Update drains once a frame. Each queue
 * has its own mutex, held while entries are added, taken out or cleared but never while an action
 * runs, so an action may queue more. Which thread counts as the main one is recorded by Initialize
 * and Update.
 */
#include "content/Loom.h"

#include <chrono>
#include <condition_variable>
#include <deque>

#include "content/DownSession.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace content {

namespace {

// The thread pool behind RunAsync: threads are started as work arrives and none is idle, and are joined
// at process exit.
class WorkerPool {
 public:
  ~WorkerPool() {
    {
      std::lock_guard lock(mu_);
      stop_ = true;
    }
    cv_.notify_all();
    // Joined with mu_ released, since a worker must retake it to leave its wait and return.
    for (auto& t : threads_) t.join();
  }

  void Queue(std::function<void()> item) {
    std::lock_guard lock(mu_);
    items_.push_back(std::move(item));
    // The item is pushed first and mu_ is still held, so a new thread finds it once it gets the
    // lock.
    if (idle_ == 0)
      threads_.emplace_back([this] { Work(); });
    else
      cv_.notify_one();
  }

 private:
  // Runs on a pool thread.
  void Work() {
    std::unique_lock lock(mu_);
    while (true) {
      ++idle_;
      cv_.wait(lock, [this] { return stop_ || !items_.empty(); });
      --idle_;
      // Reached with an empty queue only when stop_ is set, so items still queued at shutdown are
      // run before the threads end.
      if (items_.empty()) return;  // stopping
      std::function<void()> item = std::move(items_.front());
      items_.pop_front();
      lock.unlock();
      item();
      // Destroys the captures before mu_ is retaken, so their destructors never run under the
      // pool's lock.
      item = nullptr;
      lock.lock();
    }
  }

  std::mutex mu_;  // guards items_, idle_, stop_, threads_
  std::condition_variable cv_;
  std::deque<std::function<void()>> items_;
  std::vector<std::thread> threads_;
  int idle_ = 0;
  bool stop_ = false;
};

WorkerPool& Pool() {
  static WorkerPool pool;
  return pool;
}

// One failing action must not cost the others their turn.
void RunLogged(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    engine::Log::Exception(std::string("Loom: main-thread action failed: ") + e.what());
  }
}

}  // namespace

bool Loom::OnMainThread() { return main_thread_.load() == std::this_thread::get_id(); }

void Loom::RunAsync(std::function<void()> a) {
  Initialize();
  while (numThreads.load() >= maxThreads) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Counted when queued, not when a thread picks the item up, so the next call already sees it
  // against maxThreads.
  numThreads.fetch_add(1);
  Pool().Queue([a = std::move(a)] {
    try {
      a();
    } catch (...) {
      // Work items report through their own state; a throw must not end the pool thread.
    }
    numThreads.fetch_sub(1);
  });
}

void Loom::QueueOnMainThread(std::function<void()> action) { QueueOnMainThread(std::move(action), 0); }

void Loom::QueueOnMainThread(std::function<void()> action, float time) {
  const bool main = OnMainThread();
  if (main)
    Current();
  else if (!live_.load())
    // Scene objects are made on the main thread only: ask it to make the instance.
    engine::Engine::Post([] { Initialize(); });
  if (time != 0) {
    Delayed d{0, std::move(action), time, main};
    // Only the main thread reads the clock here; elsewhere the entry goes in with timed false and
    // Update sets its due time.
    if (main) d.time = engine::Time::time() + time;
    std::lock_guard lock(delayed_mu_);
    _delayed.push_back(std::move(d));
  } else {
    std::lock_guard lock(actions_mu_);
    _actions.push_back(std::move(action));
  }
}

Loom* Loom::Current() {
  Initialize();
  return _current.Get();
}

void Loom::Initialize() {
  // Whichever thread calls this is recorded as the main one, hence the main-thread rule for every
  // caller.
  main_thread_.store(std::this_thread::get_id());
  if (initialized || !engine::Application::isPlaying()) return;
  initialized = true;
  engine::GameObject* go = engine::GameObject::Create("Loom");
  _current = go->AddComponent<Loom>();
  live_.store(true);
}

void Loom::Reset() {
  _current = nullptr;
  live_.store(false);
  initialized = false;
  {
    std::lock_guard lock(actions_mu_);
    _actions.clear();
  }
  std::lock_guard lock(delayed_mu_);
  _delayed.clear();
}

void Loom::Update() {
  main_thread_.store(std::this_thread::get_id());
  _currentActions.clear();
  {
    std::lock_guard lock(actions_mu_);
    // Swapping takes the whole batch at once; an action queued by one of these runs next frame.
    _currentActions.swap(_actions);
  }
  for (auto& a : _currentActions) RunLogged(a);
  _currentActions.clear();

  const double now = engine::Time::time();
  _currentDelayed.clear();
  {
    std::lock_guard lock(delayed_mu_);
    for (auto it = _delayed.begin(); it != _delayed.end();) {
      if (!it->timed) {
        // A delay of 2 first seen at now = 10 gives a due time of 12, and later frames leave it
        // alone.
        it->time = now + it->delay;
        it->timed = true;
      }
      if (it->time <= now) {
        _currentDelayed.push_back(std::move(*it));
        it = _delayed.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto& d : _currentDelayed) RunLogged(d.action);
  _currentDelayed.clear();
}

void Loom::OnApplicationQuit() { DownSession::StopAll(); }

void Loom::OnDisable() {
  // Leaves `initialized` set, so Initialize makes no second component until Reset.
  if (_current.Get() == this) {
    _current = nullptr;
    live_.store(false);
  }
}

}  // namespace content
