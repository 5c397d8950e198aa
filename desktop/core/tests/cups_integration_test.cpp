// The CUPS route against a real scheduler: a private cupsd on a socket in a
// temp folder, a raw queue whose backend writes the job to a file, and the
// system's own `lp` and `lpstat` talking to it through CUPS_SERVER.
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/escpos_decoder.h"
#include "temp_dir.h"
#include "vek_core/print/documents.h"
#include "vek_core/print/transport.h"

extern char** environ;

namespace {

using namespace vek_core::print;
using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Looks the program up through PATH and gives it this process's environment, so a CUPS_SERVER set
// earlier reaches the child. Returns -1 when the start fails; otherwise the caller has to wait for
// the pid, or a zombie stays behind.
pid_t spawn(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  // The argument array has to end in a null pointer; the other pointers borrow from argv, which
  // outlives the call.
  args.push_back(nullptr);
  pid_t pid = -1;
  if (::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
  return pid;
}

int run(const std::vector<std::string>& argv) {
  pid_t pid = spawn(argv);
  if (pid < 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child ended by a signal has no exit code, so it gives -1, the same as a failed start.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

template <class Pred>
bool wait_for(Pred pred, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (pred()) return true;
    std::this_thread::sleep_for(50ms);
  }
  // One last look after the deadline, so a condition that came true during the final 50 ms sleep
  // still counts.
  return pred();
}

class CupsScheduler : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::access("/usr/sbin/cupsd", X_OK) != 0) GTEST_SKIP() << "cupsd is not installed (package cups-daemon)";
    if (::geteuid() != 0) GTEST_SKIP() << "a private cupsd needs to run as root here";
    const fs::path d = dir_.path();
    for (const char* sub : {"etc", "spool", "tmp", "cache", "state", "log", "bin/backend", "out"}) {
      fs::create_directories(d / sub);
    }
    fs::permissions(d, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec);
    // CUPS runs a backend that others may read and execute as an unprivileged user, so that user
    // must be able to create the output file here. The parent folder is opened to others for the
    // same reason.
    fs::permissions(d / "out", fs::perms::all);
    // ServerBin points at this private bin folder so that cupsd finds the test backend; its other
    // helper programs are linked in from the system.
    fs::create_symlink("/usr/lib/cups/daemon", d / "bin/daemon");
    fs::create_symlink("/usr/lib/cups/notifier", d / "bin/notifier");
    // CUPS runs no program for a raw queue on a file: device, so a tiny
    // backend writes the job out instead (whole, then renamed into place).
    vek_test::write_file(d / "bin/backend/vekfile",
                         "#!/bin/sh\n"
                         "[ $# -eq 0 ] && { echo 'direct vekfile \"Unknown\" \"Test file\"'; exit 0; }\n"
                         "out=\"${DEVICE_URI#vekfile:}\"\n"
                         "if [ -n \"$6\" ]; then cat \"$6\" > \"$out.part\"; else cat > \"$out.part\"; fi "
                         "&& mv \"$out.part\" \"$out\"\n");
    fs::permissions(d / "bin/backend/vekfile", fs::perms::owner_all | fs::perms::group_read |
                                                   fs::perms::group_exec | fs::perms::others_read |
                                                   fs::perms::others_exec);
    const std::string s = d.string();
    vek_test::write_file(d / "cups-files.conf", "FileDevice Yes\nServerRoot " + s + "/etc\nRequestRoot " + s +
                                                    "/spool\nTempDir " + s + "/tmp\nCacheDir " + s +
                                                    "/cache\nStateDir " + s + "/state\nErrorLog " + s +
                                                    "/log/error_log\nAccessLog " + s + "/log/access_log\nPageLog " +
                                                    s + "/log/page_log\nPrintcap " + s + "/printcap\nServerBin " + s +
                                                    "/bin\nDataDir /usr/share/cups\nSandboxing Relaxed\n");
    socket_ = s + "/cups.sock";
    // Listens on the socket alone and asks for no login, so lpadmin can create the queue without a
    // password prompt.
    vek_test::write_file(d / "cupsd.conf", "Listen " + socket_ +
                                               "\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                                               "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n"
                                               "</Location>\n<Location /admin>\n  Order allow,deny\n  Allow all\n"
                                               "</Location>\n<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                               "    Allow all\n  </Limit>\n</Policy>\n");
    // The old value is copied into a string before setenv, which may invalidate the pointer that
    // getenv returned.
    const char* old = std::getenv("CUPS_SERVER");
    old_server_ = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("CUPS_SERVER", socket_.c_str(), 1);

    // With -f cupsd stays in the foreground, so this pid is the daemon itself and TearDown can
    // signal it and wait for it.
    cupsd_ = spawn({"/usr/sbin/cupsd", "-f", "-c", s + "/cupsd.conf", "-s", s + "/cups-files.conf"});
    if (cupsd_ < 0 || !wait_for([&] { return fs::exists(socket_); }, 10s)) {
      GTEST_SKIP() << "cupsd did not start here: " << vek_test::read_file(d / "log/error_log");
    }
    out_ = d / "out" / "job.bin";
    // The -E has to follow -p: there it enables the queue and lets it accept jobs, while before -p
    // it would ask for encryption.
    if (run({"lpadmin", "-p", "VekRaw", "-E", "-v", "vekfile:" + out_.string()}) != 0) {
      GTEST_SKIP() << "lpadmin could not create the test queue: " << vek_test::read_file(d / "log/error_log");
    }
  }

  void TearDown() override {
    // GoogleTest calls TearDown even after a skip in SetUp, when cupsd_ may still be -1. A kill
    // with pid -1 would signal every process this user may signal.
    if (cupsd_ > 0) {
      ::kill(cupsd_, SIGTERM);
      int status = 0;
      ::waitpid(cupsd_, &status, 0);
    }
    if (old_server_) {
      ::setenv("CUPS_SERVER", old_server_->c_str(), 1);
    } else {
      ::unsetenv("CUPS_SERVER");
    }
  }

  vek_test::TempDir dir_;
  std::string socket_;
  fs::path out_;
  pid_t cupsd_ = -1;
  std::optional<std::string> old_server_;
};

TEST_F(CupsScheduler, JobThroughLpArrivesByteExact) {
  auto receipt = documents::read_receipt(vek_core::json::Json::parse(
      R"({"receipt_no":"P-0042","printed_at":"t","currency":"UGX","lines":[{"name":"Sukari","qty":1,"total":4500}],
          "total_minor":4500})"));
  ASSERT_TRUE(receipt.has_value());
  Bytes job = documents::build_receipt(*receipt, {}, std::nullopt, escpos::Paper::Mm80, true);
  // Each byte value from 0 to 255 follows the receipt, so a character conversion, a changed line
  // end or a cut at a zero byte would show in the comparison.
  for (int i = 0; i < 256; ++i) job.push_back(static_cast<uint8_t>(i));

  auto sent = transport::send(transport::Cups{"VekRaw"}, job, 6s);
  ASSERT_TRUE(sent.has_value()) << sent.error().text;
  // A successful lp means the job is queued, and the backend runs later, hence the wait. The
  // backend's rename makes the file appear whole, so it can be read as soon as it exists.
  ASSERT_TRUE(wait_for([&] { return fs::exists(out_); }, 20s)) << "the job never reached the queue's device";
  const std::string got = vek_test::read_file(out_);
  EXPECT_EQ(Bytes(got.begin(), got.end()), job);

  EXPECT_THAT(transport::list_cups_queues(), ::testing::Contains("VekRaw"));
}

TEST_F(CupsScheduler, UnknownQueueIsRefusedWithLpsReason) {
  // 1 << 20 is 1,048,576 bytes, far more than a Linux pipe holds by default, so the refusal is
  // tested with a job that doesn't fit in a pipe's buffer.
  auto sent = transport::send(transport::Cups{"NoSuchQueue"}, Bytes(1 << 20, 'x'), 6s);
  ASSERT_FALSE(sent.has_value());
  EXPECT_EQ(sent.error().kind, transport::PrintError::Kind::Rejected);
  EXPECT_THAT(sent.error().text, ::testing::StartsWith("the print system refused the job: "));
  int status = 0;
  // With WNOHANG, 0 means that children exist but none has ended. A pid here would be a child of
  // the refused send that was left unreaped.
  EXPECT_EQ(::waitpid(-1, &status, WNOHANG), 0);  // only cupsd is left, still running
}

}  // namespace
