// The Secret Service store against a real gnome-keyring. Each case runs this
// binary again as a child inside its own private D-Bus session and keyring
// (unlocked, locked, or no secret service at all) and checks what it answered.
#include "vek_platform/secret_store.h"

#include <libsecret/secret.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "temp_dir.h"

namespace {

using vek_platform::SecretError;

// ---- child side: runs a script of keyring operations, one answer a line ----

std::string describe(const SecretError& e) {
  // The prefix lets the parent tell the kinds of error apart in plain text.
  switch (e.kind) {
    case SecretError::Kind::Unavailable: return "unavailable: " + e.message;
    case SecretError::Kind::ReadFailed: return "readfailed: " + e.message;
    case SecretError::Kind::WriteFailed: return "writefailed: " + e.message;
  }
  return "?";
}

// Talks to libsecret directly, since locking is needed only to set up a test.
std::string lock_default_collection() {
  GError* err = nullptr;
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &err);
  if (service == nullptr) return "lock failed";
  SecretCollection* collection =
      secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &err);
  if (collection == nullptr) {
    g_object_unref(service);
    return "lock failed";
  }
  // The list only borrows the collection, so it is freed on its own and the reference is dropped
  // separately.
  GList* objects = g_list_append(nullptr, collection);
  gint locked = secret_service_lock_sync(service, objects, nullptr, nullptr, &err);
  g_list_free(objects);
  g_object_unref(collection);
  g_object_unref(service);
  if (err != nullptr) g_error_free(err);
  // The lock call answers how many objects it locked, and exactly one was passed.
  return locked == 1 ? "locked" : "lock failed";
}

int run_child(int argc, char** argv) {
  auto store = vek_platform::make_secret_service_store();
  // Operations start after the program name and the child flag. Each branch steps over its own
  // arguments: a "get" at index 2 reads 3 and 4, leaves `i` at 4, and the loop goes on to 5. An
  // operation with too few arguments falls through to "bad op".
  for (int i = 2; i < argc; ++i) {
    std::string op = argv[i];
    if (op == "get" && i + 2 < argc) {
      auto got = store->get(argv[i + 1], argv[i + 2]);
      i += 2;
      // An error, a missing entry and a found value each print differently, so a locked keyring
      // cannot pass for an empty one.
      if (!got) std::cout << describe(got.error()) << "\n";
      else if (!*got) std::cout << "none\n";
      else std::cout << "value " << **got << "\n";
    } else if (op == "set" && i + 3 < argc) {
      auto done = store->set(argv[i + 1], argv[i + 2], argv[i + 3]);
      i += 3;
      std::cout << (done ? "ok" : describe(done.error())) << "\n";
    } else if (op == "remove" && i + 2 < argc) {
      auto done = store->remove(argv[i + 1], argv[i + 2]);
      i += 2;
      std::cout << (done ? "ok" : describe(done.error())) << "\n";
    } else if (op == "lock") {
      std::cout << lock_default_collection() << "\n";
    } else {
      std::cout << "bad op " << op << "\n";
      return 2;
    }
    // Output to a pipe is buffered, so flushing after each operation lets its answer survive if a
    // later one ends the process.
    std::cout.flush();
  }
  return 0;
}

// ---- parent side ----

enum class Keyring { Unlocked, NeverUnlocked, NoService };

std::string self_path() {
  std::vector<char> buf(4096);
  // `readlink` adds no terminator, so the string is built from the returned length. It is empty on
  // failure.
  ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  return n > 0 ? std::string(buf.data(), static_cast<size_t>(n)) : std::string();
}

// The configuration names no service directories, so this bus cannot start a secret service on
// demand.
const char* const kNoServicesBus =
    "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
    " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
    "<busconfig>\n"
    "  <type>session</type>\n"
    "  <listen>unix:tmpdir=/tmp</listen>\n"
    "  <policy context=\"default\">\n"
    "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
    "    <allow eavesdrop=\"true\"/>\n"
    "    <allow own=\"*\"/>\n"
    "  </policy>\n"
    "</busconfig>\n";

// Runs the ops in a child with a private home, bus and keyring; returns its lines.
std::vector<std::string> run_in_session(const vek_test::TempDir& home, Keyring keyring,
                                        const std::vector<std::string>& ops) {
  // The runtime directory is expected to be accessible to its owner alone, hence the mode set
  // next.
  std::filesystem::create_directories(home / "run");
  ::chmod((home / "run").c_str(), 0700);
  std::string bus_config = (home / "bus.conf").string();
  vek_test::write_file(bus_config, kNoServicesBus);

  // The command is `dbus-run-session`, then a shell, then this binary with the child flag and the
  // operations. The shell sees the binary as `$0` and the rest as `$@`, so `exec "$0" "$@"` passes
  // values with spaces through unchanged.
  std::vector<std::string> args = {"dbus-run-session"};
  if (keyring == Keyring::NoService) args.push_back("--config-file=" + bus_config);
  args.push_back("--");
  args.push_back("sh");
  args.push_back("-c");
  // The password is piped in to create or unlock the keyring before the operations run. The
  // daemon's output is discarded because a daemon that kept the pipe open would stop the parent
  // from seeing its end.
  if (keyring == Keyring::Unlocked) {
    args.push_back(
        "printf test | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1; exec \"$0\" \"$@\"");
  } else {
    args.push_back("exec \"$0\" \"$@\"");
  }
  args.push_back(self_path());
  args.push_back("--secret-child");
  for (const auto& op : ops) args.push_back(op);

  int out[2];
  if (pipe(out) != 0) return {"pipe failed"};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    // The bus and keyring daemons' chatter goes to a log beside the keyring.
    FILE* log = std::fopen((home / "stderr.log").c_str(), "w");
    if (log != nullptr) dup2(fileno(log), STDERR_FILENO);
    // Standard output is now the copy that matters; leaving the originals open would pass them on
    // to the daemons.
    close(out[0]);
    close(out[1]);
    std::string h = home.path().string();
    // Keyring files land under the temporary home, so a second session with the same `home` finds
    // the same keyring.
    setenv("HOME", h.c_str(), 1);
    setenv("XDG_DATA_HOME", (h + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (h + "/config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (h + "/cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (h + "/run").c_str(), 1);
    // Keeps the child away from the bus of whoever runs the tests; `dbus-run-session` sets a new
    // address.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    unsetenv("DISPLAY");  // never a prompt window
    unsetenv("WAYLAND_DISPLAY");
    // The pointers borrow from `args`, which must not change before the exec. The list has to end
    // in a null.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  // The parent must drop its own write end, or the read loop below would never reach end of file.
  close(out[1]);
  std::string text;
  char buf[512];
  ssize_t n;
  while ((n = read(out[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
  close(out[0]);
  // Only reaps the child. Its status is not examined, so a failed start shows up as missing lines.
  int status = 0;
  waitpid(pid, &status, 0);

  std::vector<std::string> lines;
  size_t start = 0;
  // A final newline adds no empty entry, and a last line without one is kept: "a\nb" and "a\nb\n"
  // both give two lines.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

const char* const kService = "org.example.shop";

TEST(SecretServiceStore, StoresReadsOverwritesAndDeletes) {
  vek_test::TempDir home;
  auto lines = run_in_session(home, Keyring::Unlocked,
                              {"get", kService, "token:u1",                  // nothing yet
                               "set", kService, "token:u1", "first",         //
                               "get", kService, "token:u1",                  //
                               "set", kService, "token:u1", "tök€n second",  // overwrite
                               "get", kService, "token:u1",                  //
                               "get", "org.example.other", "token:u1",       // other service
                               "get", kService, "dbkey:u1",                  // other account
                               "remove", kService, "token:u1",               //
                               "get", kService, "token:u1",                  //
                               "remove", kService, "token:u1"});             // already gone
  // Removing an entry that is already gone still answers "ok", and the overwritten value checks
  // that non-ASCII text and spaces survive.
  std::vector<std::string> want = {"none", "ok",   "value first", "ok", "value tök€n second",
                                   "none", "none", "ok",          "none", "ok"};
  EXPECT_EQ(lines, want) << vek_test::read_file(home / "stderr.log");
}

TEST(SecretServiceStore, LockedKeyringIsUnavailableNeverNotFound) {
  vek_test::TempDir home;
  // "dbkey:u2" was never stored, yet reading it must answer "unavailable" and not "none", because
  // a locked keyring cannot vouch for what is missing.
  auto lines = run_in_session(home, Keyring::Unlocked,
                              {"set", kService, "dbkey:u1", "k", "lock",  //
                               "get", kService, "dbkey:u1",               //
                               "get", kService, "dbkey:u2",               //
                               "set", kService, "dbkey:u2", "k2",         //
                               "remove", kService, "dbkey:u1"});
  std::vector<std::string> want = {"ok",
                                   "locked",
                                   "unavailable: the default keyring is locked",
                                   "unavailable: the default keyring is locked",
                                   "unavailable: the default keyring is locked",
                                   "unavailable: the default keyring is locked"};
  EXPECT_EQ(lines, want) << vek_test::read_file(home / "stderr.log");

  // A later session over the same keyring file that never unlocks it.
  auto again = run_in_session(home, Keyring::NeverUnlocked, {"get", kService, "dbkey:u1"});
  ASSERT_EQ(again.size(), 1u);
  // `rfind` from position 0 is a prefix test; the wording after the prefix is left open here.
  EXPECT_EQ(again[0].rfind("unavailable: ", 0), 0u) << again[0];
}

TEST(SecretServiceStore, NoKeyringOrNoServiceIsUnavailable) {
  for (Keyring keyring : {Keyring::NeverUnlocked, Keyring::NoService}) {
    SCOPED_TRACE(keyring == Keyring::NoService ? "no service" : "never unlocked");
    // A fresh home for each round, so neither finds a keyring left by the other.
    vek_test::TempDir home;
    auto lines = run_in_session(home, keyring, {"get", kService, "dbkey:u1", "set", kService, "dbkey:u1", "k"});
    ASSERT_EQ(lines.size(), 2u) << vek_test::read_file(home / "stderr.log");
    for (const auto& line : lines) EXPECT_EQ(line.rfind("unavailable: ", 0), 0u) << line;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Must come before GoogleTest starts: the child's standard output is read as answers, and
  // running the tests there would start children again.
  if (argc >= 2 && std::strcmp(argv[1], "--secret-child") == 0) return run_child(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
