/*
 * Builds the application context on a thread of its own with a large stack, and ends the process
 * if that can't be done. The caller waits for the thread, and the builder's result or error comes
 * back through a job on the caller's stack. The last function gathers the config and refuses one
 * without permission tables or a start page.
 */
#include "vek_desktop_lib/context_thread.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "vek_context/assets.h"
#include "vek_context/permissions.h"

namespace vek_desktop_lib {

namespace {

// The thread failure message below names this size too; change both together.
constexpr size_t kContextStack = 8 * 1024 * 1024;

// Outlives the thread because the caller joins before leaving.
struct ContextJob {
  const ContextBuilder* build;
  std::expected<vek_context::AppConfig, std::string> result = std::unexpected("not built");
};

// An exception leaving a thread's entry function would end the process without the message, so it
// becomes an error.
void* run_job(void* arg) {
  auto* job = static_cast<ContextJob*>(arg);
  try {
    job->result = (*job->build)();
  } catch (const std::exception& e) {
    job->result = std::unexpected(e.what());
  } catch (...) {
    job->result = std::unexpected("unknown failure");
  }
  return nullptr;
}

// _Exit doesn't flush stdio, hence the flush before it.
[[noreturn]] void stop(const char* line) {
  std::fputs(line, stderr);
  std::fflush(nullptr);
  std::_Exit(101);
}

}  // namespace

vek_context::AppConfig build_context_on_own_thread(const ContextBuilder& build) {
  ContextJob job{&build};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, kContextStack);
  pthread_t thread;
  int rc = pthread_create(&thread, &attr, &run_job, &job);
  pthread_attr_destroy(&attr);
  if (rc != 0) stop("unable to create thread with 8MiB stack\n");
  pthread_setname_np(thread, "app-context");
  // The result may be read only after this join.
  pthread_join(thread, nullptr);
  if (!job.result) {
    std::fprintf(stderr, "the generated application context failed during its creation: %s\n",
                 job.result.error().c_str());
    stop("");
  }
  return std::move(*job.result);
}

std::expected<vek_context::AppConfig, std::string> build_app_context() {
  auto config = vek_context::build_config();
  if (!config) return config;
  // The tables are fixed data; checking them here surfaces a faulty build now, not at the first request.
  if (vek_context::grant_table().empty()) return std::unexpected("no permission tables");
  if (!vek_context::find_asset(vek_context::embedded_assets(), "/index.html")) {
    return std::unexpected("the embedded interface has no start page");
  }
  return config;
}

}  // namespace vek_desktop_lib
