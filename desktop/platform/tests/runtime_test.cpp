/*
 * Exercises the main loops and the thread pools behind `Runtime`. Tasks run on one set of threads,
 * hand slow work to another and wait for it, then post their result back to the main loop. The
 * tests check which thread each step runs on, that the limits hold without deadlock, and what
 * happens to queued jobs at shutdown.
 */
#include "vek_platform/runtime.h"

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

#include <glib.h>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using vek_platform::GlibMainLoop;
using vek_platform::QueueLoop;
using vek_platform::Runtime;
using vek_platform::WorkerPool;

namespace {

std::string thread_name() {
  // Linux limits a thread name to 16 bytes including the terminator.
  char name[16] = {};
  pthread_getname_np(pthread_self(), name, sizeof name);
  return name;
}

}  // namespace

TEST(QueueLoop, PostedWorkRunsOnlyOnTheLoopThreadWhenAsked) {
  QueueLoop loop;
  std::atomic<bool> ran_on_loop{false};
  std::thread other([&] {
    EXPECT_FALSE(loop.on_loop_thread());
    loop.post([&] { ran_on_loop = loop.on_loop_thread(); });
  });
  other.join();
  // The posting thread has finished but the loop has not run yet, so the work must still be
  // waiting.
  EXPECT_FALSE(ran_on_loop);
  EXPECT_TRUE(loop.run_until([&] { return ran_on_loop.load(); }, 1s));
}

TEST(Runtime, TasksAndBlockingWorkRunOffTheMainLoopOnTheirOwnThreads) {
  QueueLoop loop;
  Runtime rt(loop);
  std::string task_thread, worker_thread;
  bool answered = false;
  // The work passes from the task thread to a blocking worker and then to the main loop.
  // `answered` is set last, so both names are written by the time the loop sees it.
  rt.spawn([&] {
    task_thread = thread_name();
    auto ran = rt.run_blocking([&] { worker_thread = thread_name(); });
    EXPECT_TRUE(ran.has_value());
    rt.post_main([&] { answered = loop.on_loop_thread(); });
  });
  ASSERT_TRUE(loop.run_until([&] { return answered; }, 5s));
  EXPECT_EQ(task_thread, "rt-task");
  EXPECT_EQ(worker_thread, "rt-blocking");
}

TEST(Runtime, AWorkerThatThrowsGivesItsDescription) {
  QueueLoop loop;
  Runtime rt(loop);
  auto ran = rt.run_blocking([] { throw std::runtime_error("disk on fire"); });
  ASSERT_FALSE(ran.has_value());
  EXPECT_EQ(ran.error(), "the worker failed: disk on fire");
  // The pool survives the failure.
  EXPECT_TRUE(rt.run_blocking([] {}).has_value());
}

TEST(Runtime, ManyTasksWaitingOnSlowWorkDoNotStarveEachOther) {
  QueueLoop loop;
  // Forty tasks over eight threads take about five rounds of 5 ms. Each task holds its thread
  // while it waits, so the blocking work needs threads of its own; otherwise eight waiting tasks
  // could take up all the threads they depend on.
  Runtime rt(loop, {.tasks = 8, .blocking = 8});
  constexpr int kTasks = 40;
  std::atomic<int> done{0};
  for (int i = 0; i < kTasks; ++i) {
    rt.spawn([&] {
      EXPECT_TRUE(rt.run_blocking([] { std::this_thread::sleep_for(5ms); }).has_value());
      ++done;
    });
  }
  EXPECT_TRUE(loop.run_until([&] { return done.load() == kTasks; }, 10s));
}

TEST(WorkerPool, GrowsOnDemandUpToItsLimit) {
  WorkerPool pool("pool", 3);
  std::latch release(1);
  std::atomic<int> started{0};
  // Six jobs against a limit of three: the first three hold their threads at the latch, and the
  // rest must queue instead of adding threads.
  for (int i = 0; i < 6; ++i) {
    pool.submit([&] {
      ++started;
      release.wait();
    });
  }
  for (int i = 0; i < 200 && started.load() < 3; ++i) std::this_thread::sleep_for(5ms);
  EXPECT_EQ(started.load(), 3);
  EXPECT_EQ(pool.thread_count(), 3u);
  release.count_down();
}

TEST(WorkerPool, QueuedJobsAreDroppedUnrunAtShutdown) {
  auto pool = std::make_unique<WorkerPool>("pool", 1);
  // `reset` clears the unique_ptr before it destroys the pool, so the running job needs a plain
  // pointer to reach the pool during shutdown.
  WorkerPool* closing = pool.get();
  std::latch running(1), release(1);
  std::optional<bool> accepted_late;
  pool->submit([&] {
    running.count_down();
    release.wait();
    // The pool is shutting down by now: it waits for this job.
    accepted_late = closing->submit([] {});
  });
  running.wait();
  auto token = std::make_shared<int>(0);
  std::weak_ptr<int> watch = token;
  bool queued_ran = false;
  // The job owns the only strong reference, so `watch` expires exactly when the queued job is
  // destroyed, whether or not it ran.
  pool->submit([token = std::move(token), &queued_ran] { queued_ran = true; });
  // Closing blocks until the running job ends, and that job waits for `release`, so it needs its
  // own thread.
  std::thread closer([&] { pool.reset(); });
  // The queued job is destroyed while the running one still holds the worker.
  for (int i = 0; i < 200 && !watch.expired(); ++i) std::this_thread::sleep_for(5ms);
  EXPECT_TRUE(watch.expired());
  release.count_down();
  closer.join();
  EXPECT_FALSE(queued_ran);
  // After shut-down began nothing is accepted.
  ASSERT_TRUE(accepted_late.has_value());
  EXPECT_FALSE(*accepted_late);
}

TEST(GlibMainLoop, PostsRunOnTheContextAndNeverInline) {
  GMainContext* ctx = g_main_context_new();
  {
    GlibMainLoop loop(ctx);
    // Owning the context makes this thread the loop thread. GLib's own invoke call would run a
    // function at once for the owner; the check below requires `post` to defer it even here.
    ASSERT_TRUE(g_main_context_acquire(ctx));
    EXPECT_TRUE(loop.on_loop_thread());
    bool inline_ran = false;
    loop.post([&] { inline_ran = true; });
    EXPECT_FALSE(inline_ran);  // not before the loop iterates
    std::atomic<bool> from_thread{false};
    std::thread other([&] {
      EXPECT_FALSE(loop.on_loop_thread());
      loop.post([&] { from_thread = true; });
    });
    other.join();
    for (int i = 0; i < 100 && !(inline_ran && from_thread); ++i) g_main_context_iteration(ctx, FALSE);
    EXPECT_TRUE(inline_ran);
    EXPECT_TRUE(from_thread);
    g_main_context_release(ctx);
  }
  g_main_context_unref(ctx);
}
