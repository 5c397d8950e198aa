#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <expected>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

typedef struct _GMainContext GMainContext;

// The asynchronous runtime: tasks that never run on the main loop, a pool of
// blocking workers for work that may take long, and a way back to the main loop.
namespace vek_platform {

// The thread that owns the window event loop. Everything that touches a window
// or answers a page runs there.
class MainLoop {
 public:
  virtual ~MainLoop() = default;
  // Queues `fn` to run on the loop's thread; callable from any thread, never blocks.
  virtual void post(std::move_only_function<void()> fn) = 0;
  // True when the caller is the loop's thread.
  virtual bool on_loop_thread() const = 0;
};

// The main loop of a GLib main context (the GTK loop in the application).
class GlibMainLoop : public MainLoop {
 public:
  // `context` null means the default context; it is referenced for the object's life.
  explicit GlibMainLoop(GMainContext* context = nullptr);
  ~GlibMainLoop() override;
  GlibMainLoop(const GlibMainLoop&) = delete;
  GlibMainLoop& operator=(const GlibMainLoop&) = delete;

  void post(std::move_only_function<void()> fn) override;
  bool on_loop_thread() const override;

 private:
  GMainContext* context_;
};

// A loop without windows: the thread that builds it is the loop's thread and
// runs what was posted when it asks to. Used by tools and tests.
class QueueLoop : public MainLoop {
 public:
  QueueLoop();

  void post(std::move_only_function<void()> fn) override;
  bool on_loop_thread() const override;

  // Runs everything queued so far; returns how many functions ran. Loop thread only.
  size_t run_pending();
  // Runs posted functions until `done()` is true or `timeout` passes; answers `done()`.
  bool run_until(const std::function<bool()>& done, std::chrono::milliseconds timeout);

 private:
  std::thread::id owner_;
  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::move_only_function<void()>> queue_;
};

// Threads started on demand up to a limit, each named `name`. Jobs run in the
// order they were submitted; a job still queued when the pool goes away is
// dropped (destroyed without running), which is how its waiters learn of it.
class WorkerPool {
 public:
  WorkerPool(std::string name, size_t max_threads);
  // Drops queued jobs, waits for running ones and joins every thread.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Queues `job`; false (and `job` dropped) once the pool is shutting down.
  bool submit(std::move_only_function<void()> job);
  // Threads started so far.
  size_t thread_count() const;

 private:
  void worker_main();

  std::string name_;
  size_t max_threads_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::move_only_function<void()>> queue_;
  std::vector<std::thread> threads_;
  size_t idle_ = 0;
  bool stopping_ = false;
};

// Task pool, blocking pool and the main loop in one place. A task may wait for
// blocking work; blocking work must never wait for a task.
class Runtime {
 public:
  struct Sizes {
    size_t tasks = 32;
    size_t blocking = 64;
  };

  // `main` must outlive the runtime.
  explicit Runtime(MainLoop& main);
  Runtime(MainLoop& main, Sizes sizes);
  // Drops queued tasks, waits for running ones (their blocking work still
  // runs), then drops queued blocking work and joins every thread.
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // Starts `task` on a task thread and returns at once. A task dropped at
  // shut-down is destroyed without running.
  void spawn(std::move_only_function<void()> task);

  // Runs `work` on a blocking worker and waits for it. Success when it returned;
  // otherwise the description of the failure (it threw, or was cancelled).
  // Call from a task or another non-loop thread, never from the main loop.
  std::expected<void, std::string> run_blocking(std::move_only_function<void()> work);

  // Queues `fn` on the main loop.
  void post_main(std::move_only_function<void()> fn);
  MainLoop& main_loop() { return main_; }

 private:
  MainLoop& main_;
  // Blocking first, so it is destroyed last: tasks may still be waiting on it.
  WorkerPool blocking_;
  WorkerPool tasks_;
};

}  // namespace vek_platform
