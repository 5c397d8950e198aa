#pragma once

#include <mutex>

// Clang's thread-safety attributes, so the compiler checks the lock contracts
// (-Wthread-safety in the clang tree). Other compilers see nothing.
#if defined(__clang__)
#define VEK_THREAD_ATTRIBUTE(x) __attribute__((x))
#else
#define VEK_THREAD_ATTRIBUTE(x)
#endif

#define VEK_CAPABILITY(name) VEK_THREAD_ATTRIBUTE(capability(name))
#define VEK_SCOPED_CAPABILITY VEK_THREAD_ATTRIBUTE(scoped_lockable)
#define VEK_GUARDED_BY(x) VEK_THREAD_ATTRIBUTE(guarded_by(x))
#define VEK_ACQUIRE(...) VEK_THREAD_ATTRIBUTE(acquire_capability(__VA_ARGS__))
#define VEK_RELEASE(...) VEK_THREAD_ATTRIBUTE(release_capability(__VA_ARGS__))
#define VEK_EXCLUDES(...) VEK_THREAD_ATTRIBUTE(locks_excluded(__VA_ARGS__))
#define VEK_NO_THREAD_SAFETY_ANALYSIS VEK_THREAD_ATTRIBUTE(no_thread_safety_analysis)

namespace vek_core {

// A std::mutex the analysis knows as a lock.
class VEK_CAPABILITY("mutex") Mutex {
 public:
  void lock() VEK_ACQUIRE() { mutex_.lock(); }
  void unlock() VEK_RELEASE() { mutex_.unlock(); }

 private:
  std::mutex mutex_;
};

// Holds a Mutex for its scope.
class VEK_SCOPED_CAPABILITY MutexLock {
 public:
  explicit MutexLock(Mutex& mutex) VEK_ACQUIRE(mutex) : mutex_(mutex) { mutex_.lock(); }
  ~MutexLock() VEK_RELEASE() { mutex_.unlock(); }
  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;

 private:
  Mutex& mutex_;
};

}  // namespace vek_core

namespace vek_core::db {

// "A database lock" in the lock contracts: every guard of a session connection
// holds it, and a function that must be called without any database lock held
// (network calls, work that takes the lock itself) excludes it.
class VEK_CAPABILITY("database lock") DatabaseLock {};
extern DatabaseLock database_lock;

}  // namespace vek_core::db
