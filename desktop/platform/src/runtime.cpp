/*
 * Supplies the threads and loops that work runs on. GlibMainLoop and QueueLoop both accept
 * functions from any thread and run them later on the loop's side; WorkerPool runs jobs on threads
 * it starts on demand. Runtime joins one main loop with two pools: spawn() queues on the task
 * pool, while run_blocking() queues on the other and makes its caller wait. With separate pools, a
 * task waiting in run_blocking() does not hold a thread that its own work needs.
 */
#include "vek_platform/runtime.h"

#include <pthread.h>

#include <algorithm>
#include <exception>
#include <future>
#include <memory>

#include <glib.h>

namespace vek_platform {

// ---- GlibMainLoop -----------------------------------------------------------

namespace {

gboolean run_posted(gpointer data) {
  auto* fn = static_cast<std::move_only_function<void()>*>(data);
  (*fn)();
  // Makes the source one-shot; GLib then releases the function through free_posted().
  return G_SOURCE_REMOVE;
}

void free_posted(gpointer data) {
  delete static_cast<std::move_only_function<void()>*>(data);
}

}  // namespace

// A reference is taken for a given context and for the default one alike, so the destructor's
// unref is balanced in both cases.
GlibMainLoop::GlibMainLoop(GMainContext* context)
    : context_(g_main_context_ref(context != nullptr ? context : g_main_context_default())) {}

GlibMainLoop::~GlibMainLoop() {
  g_main_context_unref(context_);
}

void GlibMainLoop::post(std::move_only_function<void()> fn) {
  // An idle source, not g_main_context_invoke: that one runs at once when the
  // caller already owns the context, and a post must never run inline.
  GSource* source = g_idle_source_new();
  // Idle sources start at a lower priority and would wait behind ordinary events.
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(source, run_posted, new std::move_only_function<void()>(std::move(fn)), free_posted);
  g_source_attach(source, context_);
  // The context took its own reference on attach, which keeps the source alive until it has run.
  g_source_unref(source);
}

bool GlibMainLoop::on_loop_thread() const {
  return g_main_context_is_owner(context_) != FALSE;
}

// ---- QueueLoop --------------------------------------------------------------

QueueLoop::QueueLoop() : owner_(std::this_thread::get_id()) {}

void QueueLoop::post(std::move_only_function<void()> fn) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(fn));
  }
  posted_.notify_all();
}

bool QueueLoop::on_loop_thread() const {
  return std::this_thread::get_id() == owner_;
}

// The queue is swapped out so functions run without the lock and may post themselves. What they
// post waits for the next call, so a function that keeps reposting itself cannot trap this loop.
size_t QueueLoop::run_pending() {
  std::deque<std::move_only_function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(queue_);
  }
  for (auto& fn : batch) fn();
  return batch.size();
}

bool QueueLoop::run_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    // Work and the condition come before the deadline test, so even a zero timeout runs the
    // pending functions once.
    run_pending();
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    // `done` may turn true from another thread without a post: look again soon.
    std::unique_lock lock(mutex_);
    posted_.wait_until(lock, std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(5)),
                       [this] { return !queue_.empty(); });
  }
}

// ---- WorkerPool -------------------------------------------------------------

WorkerPool::WorkerPool(std::string name, size_t max_threads)
    : name_(std::move(name)), max_threads_(max_threads == 0 ? 1 : max_threads) {}

// Jobs already running are finished and joined; jobs still queued are destroyed without running.
WorkerPool::~WorkerPool() {
  std::deque<std::move_only_function<void()>> dropped;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    dropped.swap(queue_);
  }
  wake_.notify_all();
  // Dropped outside the lock: destroying a job may answer its waiter.
  dropped.clear();
  for (auto& t : threads_) t.join();
}

bool WorkerPool::submit(std::move_only_function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return false;
    queue_.push_back(std::move(job));
    // Compares idle workers with the queue length, not with zero, because a worker that was
    // notified but has not woken yet still counts as idle. With one idle worker and two queued
    // jobs, a second thread starts if the limit allows.
    if (idle_ < queue_.size() && threads_.size() < max_threads_) {
      threads_.emplace_back([this] { worker_main(); });
    }
  }
  wake_.notify_one();
  return true;
}

size_t WorkerPool::thread_count() const {
  std::lock_guard lock(mutex_);
  return threads_.size();
}

void WorkerPool::worker_main() {
  // Linux limits thread names to 15 bytes.
  pthread_setname_np(pthread_self(), name_.substr(0, 15).c_str());
  std::unique_lock lock(mutex_);
  while (true) {
    ++idle_;
    // Waiting releases the lock, and the predicate covers a job queued before this worker began to
    // wait.
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    --idle_;
    if (stopping_) return;
    auto job = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    job();
    job = nullptr;  // captures die before the lock is taken again
    lock.lock();
  }
}

// ---- Runtime ----------------------------------------------------------------

Runtime::Runtime(MainLoop& main) : Runtime(main, Sizes{}) {}

Runtime::Runtime(MainLoop& main, Sizes sizes)
    : main_(main), blocking_("rt-blocking", sizes.blocking), tasks_("rt-task", sizes.tasks) {}

Runtime::~Runtime() = default;

void Runtime::spawn(std::move_only_function<void()> task) {
  tasks_.submit(std::move(task));
}

// Blocks the calling thread until `work` has finished, so `work` may refer to the caller's locals.
// An exception is caught on the worker and comes back as error text, since one escaping a thread
// would end the process.
std::expected<void, std::string> Runtime::run_blocking(std::move_only_function<void()> work) {
  auto done = std::make_shared<std::promise<std::expected<void, std::string>>>();
  auto outcome = done->get_future();
  const bool queued = blocking_.submit([done, work = std::move(work)]() mutable {
    try {
      work();
      done->set_value({});
    } catch (const std::exception& e) {
      done->set_value(std::unexpected(std::string("the worker failed: ") + e.what()));
    } catch (...) {
      done->set_value(std::unexpected(std::string("the worker failed")));
    }
  });
  if (!queued) return std::unexpected(std::string("the worker was cancelled"));
  try {
    return outcome.get();
  } catch (const std::future_error&) {
    // The job was dropped before it ran: the pool is shutting down.
    return std::unexpected(std::string("the worker was cancelled"));
  }
}

void Runtime::post_main(std::move_only_function<void()> fn) {
  main_.post(std::move(fn));
}

}  // namespace vek_platform
