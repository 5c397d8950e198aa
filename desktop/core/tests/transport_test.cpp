#include "vek_core/print/transport.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "temp_dir.h"
#include "vek_core/print/escpos.h"

namespace {

using namespace vek_core::print::transport;
using namespace std::chrono_literals;
using Json = vek_core::json::Json;
using Bytes = std::vector<uint8_t>;
using ::testing::StartsWith;
namespace fs = std::filesystem;

// A printer on 127.0.0.1: accepts one connection and hands back what it read
// up to end of stream. `read_limit` makes it close early (with a reset) after
// that many bytes; `never_read` makes it hold the connection without reading.
class FakePrinter {
 public:
  // The socket is listening before the constructor returns, so a test can connect at once: the
  // kernel queues the connection until the thread accepts it. The thread starts in the body, when
  // all members are already initialized.
  explicit FakePrinter(size_t read_limit = SIZE_MAX, bool never_read = false) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The small receive buffer is set before listening so that the accepted connection inherits
    // it. The sender then fills the buffers early and blocks.
    if (never_read) {
      int small = 4096;
      ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    }
    // The port is left at 0, so the kernel picks a free one; it is read back below.
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    EXPECT_EQ(::listen(fd_, 1), 0);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    received_ = std::async(std::launch::async, [this, read_limit, never_read] {
      Bytes got;
      int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) return got;
      if (never_read) {
        // The wait tests a flag, so a release that comes before the thread gets here is not lost.
        std::unique_lock lock(m_);
        cv_.wait(lock, [this] { return released_; });
      } else {
        uint8_t buf[65536];
        while (got.size() < read_limit) {
          // Each read is capped at what is left of the limit, so a test can expect exactly that
          // many bytes.
          ssize_t n = ::read(c, buf, std::min(sizeof buf, read_limit - got.size()));
          if (n <= 0) break;
          got.insert(got.end(), buf, buf + n);
        }
        // Stopping below the limit means the sender's stream ended before the printer gave up.
        eof_ = got.size() < read_limit;
        if (!eof_) {
          // A linger time of zero makes close drop the connection with a reset instead of the
          // normal end of stream.
          linger hard{1, 0};  // close with a reset, like a printer that gives up
          ::setsockopt(c, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        }
      }
      ::close(c);
      return got;
    });
  }
  // The order matters: without the release a printer that never reads would wait forever, and the
  // thread uses this object and its socket until it ends. If no client ever connects, the thread
  // stays in accept and this wait does not return.
  ~FakePrinter() {
    release();
    if (received_.valid()) received_.wait();
    ::close(fd_);
  }
  uint16_t port() const { return port_; }
  // Waits for the thread and empties the future, so it can be called once per printer.
  Bytes received() { return received_.get(); }
  // Meaningful after received() has returned, since the thread sets it just before it finishes.
  bool saw_end_of_stream() const { return eof_; }
  // Can be called twice; the timeout test does so itself and the destructor does it again.
  void release() {
    std::lock_guard lock(m_);
    released_ = true;
    cv_.notify_all();
  }

 private:
  int fd_ = -1;
  uint16_t port_ = 0;
  std::future<Bytes> received_;
  // Atomic because the printer thread writes it and the test thread reads it.
  std::atomic<bool> eof_ = false;
  std::mutex m_;
  std::condition_variable cv_;
  // Guarded by m_.
  bool released_ = false;
};

// A port on 127.0.0.1 that nobody listens on.
uint16_t closed_port() {
  // The socket is bound but never put into listening state, then closed, so a connection to its
  // port is refused at once instead of timing out.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

// The values step by 7 modulo 256 and repeat after 256 bytes: index 36 gives 255 and index 37
// gives 6. A lost or swapped piece changes the sequence unless it moves the data by a multiple of
// 256.
Bytes pattern(size_t n) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 7 + 3);
  return b;
}

// No child of this process is left unreaped.
void expect_no_children() {
  int status = 0;
  // waitpid would return 0 for a child still running and a process id for one that has ended but
  // was not collected. -1 with ECHILD means there are no children at all.
  EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST(NetworkTransport, DeliversTheKickThenEndOfStream) {
  FakePrinter printer;
  const Bytes kick(vek_core::print::escpos::DRAWER_KICK.begin(), vek_core::print::escpos::DRAWER_KICK.end());
  const auto start = std::chrono::steady_clock::now();
  // The spaces around the host have to be removed before it is used as an address.
  auto sent = send(Network{"  127.0.0.1  ", printer.port()}, kick, 6s);
  const auto took = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(sent.has_value()) << sent.error().text;
  EXPECT_EQ(printer.received(), kick);
  EXPECT_TRUE(printer.saw_end_of_stream());
  // A few bytes over loopback take far less than this, so the time comes from send itself, which
  // must not return sooner.
  EXPECT_GE(took, 200ms);
}

TEST(NetworkTransport, LargeAndEmptyJobsArriveWhole) {
  // An empty job still has to connect and close properly. The other one is 3 MiB, well above the
  // 64 KiB the printer reads at a time, so it needs many rounds.
  for (size_t n : {size_t{0}, size_t{3} << 20}) {
    FakePrinter printer;
    const Bytes job = pattern(n);
    ASSERT_TRUE(send(Network{"127.0.0.1", printer.port()}, job, 6s).has_value());
    EXPECT_EQ(printer.received(), job);
    EXPECT_TRUE(printer.saw_end_of_stream());
  }
}

TEST(NetworkTransport, AddressErrors) {
  const uint16_t port = closed_port();
  auto refused = send(Network{" 127.0.0.1 ", port}, Bytes{1}, 6s);
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().kind, PrintError::Kind::Unreachable);
  // The message shows the trimmed host, not the text that was passed in.
  EXPECT_EQ(refused.error().text, "couldn't reach the printer at 127.0.0.1:" + std::to_string(port) + ": Connection refused");

  // The last entry holds a no-break space and an ideographic space, so trimming has to know
  // Unicode spaces and not just ASCII ones.
  for (const char* blank : {"", "   ", "\u00a0\u3000\t"}) {
    auto empty = send(Network{blank, 9100}, Bytes{1}, 6s);
    ASSERT_FALSE(empty.has_value());
    EXPECT_EQ(empty.error().text, "printer address is empty");
  }

  // A label longer than 63 bytes cannot be put in a DNS query, so the lookup
  // fails on this machine without asking any name server.
  const std::string unresolvable = std::string(64, 'a') + ".invalid";
  auto unknown = send(Network{" " + unresolvable, 9101}, Bytes{1}, 6s);
  ASSERT_FALSE(unknown.has_value());
  // A failed lookup has its own kind, separate from an address that was found but refused the
  // connection.
  EXPECT_EQ(unknown.error().kind, PrintError::Kind::NotFound);
  EXPECT_EQ(unknown.error().text, "couldn't find the printer at " + unresolvable + ":9101");
}

TEST(NetworkTransport, PrinterThatHangsUpMidJobIsAWriteFailure) {
  FakePrinter printer(64 * 1024);
  // The 16 MiB job is far more than the socket buffers hold, so send is still writing when the
  // reset arrives. A short job could be buffered whole and seem to succeed.
  auto sent = send(Network{"127.0.0.1", printer.port()}, pattern(16u << 20), 6s);
  ASSERT_FALSE(sent.has_value());
  EXPECT_EQ(sent.error().kind, PrintError::Kind::WriteFailed);
  // The system's reason is left open, since it depends on whether the write sees the reset or a
  // connection already closed.
  EXPECT_THAT(sent.error().text,
              StartsWith("the printer at 127.0.0.1:" + std::to_string(printer.port()) + " stopped accepting data: "));
  EXPECT_EQ(printer.received().size(), 64u * 1024);
}

TEST(NetworkTransport, PrinterThatStopsReadingHitsTheWriteTimeout) {
  FakePrinter printer(SIZE_MAX, true);
  // 32 MiB cannot fit in the buffers, so the write blocks until the 300 ms are over.
  auto sent = send(Network{"127.0.0.1", printer.port()}, pattern(32u << 20), 300ms);
  printer.release();
  ASSERT_FALSE(sent.has_value());
  // This is the text for EAGAIN, which a blocking socket write reports when its send timeout runs
  // out.
  EXPECT_EQ(sent.error().text, "the printer at 127.0.0.1:" + std::to_string(printer.port()) +
                                   " stopped accepting data: Resource temporarily unavailable");
}

// A FIFO under /dev that passes the printer-port rule, read by a thread.
class FakeDevice {
 public:
  // The prefix has to satisfy the path rule. The process id keeps parallel runs apart, and a FIFO
  // left by an earlier run with the same id is unlinked first, because mkfifo fails on an existing
  // path.
  explicit FakeDevice(std::string prefix, size_t read_limit = SIZE_MAX)
      : path_(prefix + "vektest-" + std::to_string(::getpid())) {
    ::unlink(path_.c_str());
    EXPECT_EQ(::mkfifo(path_.c_str(), 0600), 0) << path_;
    received_ = std::async(std::launch::async, [this, read_limit] {
      Bytes got;
      // Opening a FIFO for reading blocks until someone opens it for writing, so it has to happen
      // on the thread and not in the constructor.
      int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
      uint8_t buf[4096];
      while (got.size() < read_limit) {
        ssize_t n = ::read(fd, buf, std::min(sizeof buf, read_limit - got.size()));
        if (n <= 0) break;
        got.insert(got.end(), buf, buf + n);
      }
      ::close(fd);
      return got;
    });
  }
  // After this body the future is destroyed, and one made by std::async waits for its thread. A
  // test therefore has to open the device for writing once, or it hangs here.
  ~FakeDevice() { ::unlink(path_.c_str()); }
  const std::string& path() const { return path_; }
  Bytes received() { return received_.get(); }

 private:
  std::string path_;
  // Declared after path_ so that it is destroyed first; the thread reads path_ when it starts.
  std::future<Bytes> received_;
};

TEST(DeviceTransport, WritesTheBytesToThePort) {
  FakeDevice device("/dev/lp");
  // More than a pipe's usual 64 KiB capacity, so the job can't go out in one write.
  const Bytes job = pattern(200000);
  auto sent = send(Device{device.path()}, job, 6s);
  ASSERT_TRUE(sent.has_value()) << sent.error().text;
  EXPECT_EQ(device.received(), job);
}

TEST(DeviceTransport, ReaderGoneMidJobIsAWriteFailureNotADeadProcess) {
  // The reader closes after 4096 bytes of a 4 MiB job. Writing to a FIFO without a reader raises
  // SIGPIPE, whose default action ends the process, so reaching the checks below shows that send
  // deals with it.
  FakeDevice device("/dev/ttyUSB", 4096);
  auto sent = send(Device{device.path()}, pattern(4u << 20), 6s);
  ASSERT_FALSE(sent.has_value());
  EXPECT_EQ(sent.error().text, "the printer at " + device.path() + " stopped accepting data: Broken pipe");
}

TEST(DeviceTransport, PathRule) {
  // The length is given because the text contains a NUL: 8 characters, the NUL and an x. Built
  // without it, the string would end at /dev/lp0, which the rule accepts.
  const std::string nul("/dev/lp0\0x", 10);
  // The match is case-sensitive, and a path that starts well but climbs with .. is refused too.
  for (const std::string& bad : {std::string("/dev/sda"), std::string("dev/lp0"), std::string("/dev/usb/lp0/../x"),
                                 nul, std::string(""), std::string("/tmp/lp0"), std::string("/dev/LP0")}) {
    auto sent = send(Device{bad}, Bytes{1}, 6s);
    ASSERT_FALSE(sent.has_value()) << bad;
    EXPECT_EQ(sent.error().kind, PrintError::Kind::BadPort);
    EXPECT_EQ(sent.error().text, bad + " isn't a printer port");
  }
  // An empty job does not skip the path check.
  EXPECT_EQ(send(Device{""}, Bytes{}, 6s).error().text, " isn't a printer port");
  // The rule looks at the text alone, so none of these devices has to exist.
  for (const char* good : {"/dev/lp", "/dev/lp0", "/dev/usb/lp1", "/dev/ttyUSB0", "/dev/ttyACM0", "/dev/ttyS0",
                           "/dev/cu.usbserial", "/dev/tty.usbserial"}) {
    EXPECT_TRUE(valid_device_path(good)) << good;
  }
  // Not trimmed: the rule passes and the open names the path with its space.
  auto spaced = send(Device{"/dev/lp-vek-missing "}, Bytes{1}, 6s);
  ASSERT_FALSE(spaced.has_value());
  EXPECT_EQ(spaced.error().text, "couldn't reach the printer at /dev/lp-vek-missing : No such file or directory");
}

// Fake CUPS tools first on PATH for the life of the object.
class FakeCups {
 public:
  // The folder goes in front of the old PATH and does not replace it, so the scripts still find
  // cat and touch.
  FakeCups() : old_path_(std::getenv("PATH") ? std::getenv("PATH") : "") {
    ::setenv("PATH", (dir_.path().string() + ":" + old_path_).c_str(), 1);
  }
  ~FakeCups() { ::setenv("PATH", old_path_.c_str(), 1); }
  // Writing a tool again under the same name replaces it, which lets one test go through several
  // behaviours. The scripts name /bin/sh in full, so starting them does not depend on PATH for the
  // shell.
  void tool(const std::string& name, const std::string& body) {
    const fs::path p = dir_ / name;
    vek_test::write_file(p, "#!/bin/sh\n" + body);
    fs::permissions(p, fs::perms::owner_all);
  }
  fs::path operator/(const std::string& name) const { return dir_ / name; }
  // Only this folder on PATH: no CUPS tools at all.
  void hide_system_tools() { ::setenv("PATH", dir_.path().c_str(), 1); }

 private:
  vek_test::TempDir dir_;
  std::string old_path_;
};

TEST(CupsTransport, HandsTheJobToLpInRawMode) {
  FakeCups cups;
  // Joining an empty name leaves a trailing slash, so file names can be appended to the text
  // directly.
  const std::string dir = (cups / "").string();
  // The script writes its arguments one per line and its standard input to a second file, so both
  // can be compared exactly.
  cups.tool("lp", "printf '%s\\n' \"$@\" > '" + dir + "args'\ncat > '" + dir + "job'\n");
  const Bytes job = pattern(300000);
  auto sent = send(Cups{"Receipt_Printer"}, job, 6s);
  ASSERT_TRUE(sent.has_value()) << sent.error().text;
  // The -- ends the options, so nothing after it can be read as one.
  EXPECT_EQ(vek_test::read_file(cups / "args"), "-d\nReceipt_Printer\n-o\nraw\n-s\n--\n");
  const std::string got = vek_test::read_file(cups / "job");
  EXPECT_EQ(Bytes(got.begin(), got.end()), job);
  // An empty job still starts lp; its script overwrites the earlier job file with nothing.
  ASSERT_TRUE(send(Cups{"kitchen@bar"}, Bytes{}, 6s).has_value());
  EXPECT_EQ(vek_test::read_file(cups / "job"), "");
  expect_no_children();
}

TEST(CupsTransport, RefusalsCarryLpsReason) {
  FakeCups cups;
  struct Case {
    std::string body;
    std::string text;
  };
  // What lp prints to standard error becomes the reason, trimmed. With no output the text ends
  // after the colon, a byte that isn't valid UTF-8 becomes U+FFFD, and death by a signal counts as
  // a refusal like a nonzero exit.
  const std::vector<Case> cases = {
      {"cat > /dev/null\nprintf '  boom\\n' >&2\nexit 1\n", "the print system refused the job: boom"},
      {"cat > /dev/null\nexit 1\n", "the print system refused the job: "},
      {"cat > /dev/null\nprintf 'bad \\377 byte' >&2\nexit 2\n", "the print system refused the job: bad \uFFFD byte"},
      {"cat > /dev/null\nkill -9 $$\n", "the print system refused the job: "},
  };
  for (const Case& c : cases) {
    cups.tool("lp", c.body);
    auto sent = send(Cups{"Office"}, pattern(1000), 6s);
    ASSERT_FALSE(sent.has_value()) << c.body;
    EXPECT_EQ(sent.error().kind, PrintError::Kind::Rejected);
    EXPECT_EQ(sent.error().text, c.text);
  }
  expect_no_children();
}

TEST(CupsTransport, LpThatExitsEarlyIsRefusedAndReaped) {
  FakeCups cups;
  // The script exits without reading its input, and 4 MiB can't fit in the pipe, so the job is
  // still being written when the reader goes away.
  cups.tool("lp", "echo 'lp: Error - The printer or class does not exist.' >&2\nexit 1\n");
  // SIGPIPE is not ignored in this test process: a write raising it would end the test.
  auto sent = send(Cups{"Office"}, pattern(4u << 20), 6s);
  ASSERT_FALSE(sent.has_value());
  EXPECT_EQ(sent.error().kind, PrintError::Kind::Rejected);
  EXPECT_THAT(sent.error().text, StartsWith("the print system refused the job: "));
  expect_no_children();
}

TEST(CupsTransport, QueueRuleAndMissingLp) {
  FakeCups cups;
  // The marker file shows whether lp was started at all; a bad name has to be refused before that.
  cups.tool("lp", "touch '" + (cups / "called").string() + "'\ncat >/dev/null\n");
  // A leading dash would look like an option to lp. 128 characters is one too many, as the 127
  // accepted below shows.
  for (const std::string& bad : {std::string("-x"), std::string(" Office"), std::string("Caf\u00e9"),
                                 std::string(128, 'q'), std::string(""), std::string("Front Desk"),
                                 std::string("a;rm -rf x")}) {
    auto sent = send(Cups{bad}, Bytes{1}, 6s);
    ASSERT_FALSE(sent.has_value()) << bad;
    EXPECT_EQ(sent.error().kind, PrintError::Kind::BadQueue);
    EXPECT_EQ(sent.error().text, bad + " isn't a valid printer queue name");
  }
  EXPECT_FALSE(fs::exists(cups / "called"));
  for (const char* good : {"Receipt_Printer", "EPSON-TM.1", "kitchen@bar", "a"}) EXPECT_TRUE(valid_queue_name(good));
  EXPECT_TRUE(valid_queue_name(std::string(127, 'q')));

  cups.hide_system_tools();
  ::unlink((cups / "lp").c_str());
  auto missing = send(Cups{"Office"}, Bytes{1}, 6s);
  ASSERT_FALSE(missing.has_value());
  // The reason is the system error from trying to start lp, carried into the same refusal text as
  // an error printed by lp itself.
  EXPECT_EQ(missing.error().text, "the print system refused the job: couldn't start lp: No such file or directory");
}

TEST(CupsQueues, ListsTheQueuesLpstatPrints) {
  FakeCups cups;
  // The script guards the call as well: other arguments make it exit without output, and any line
  // on standard input would add an unexpected queue to the list.
  cups.tool("lpstat",
            "[ \"$*\" = \"-e\" ] || exit 3\n"
            "read -r line && echo stdin-not-empty\n"
            "printf 'Office_Laser\\r\\n  Kitchen  \\nFront Desk\\n\\n-bad\\nKitchen'\necho noise >&2\nexit 1\n");
  // Carriage returns and outer spaces are trimmed, the last line counts without a newline, and
  // repeats are kept. The blank line, the name with a space and the one with a leading dash are
  // dropped. The noise on standard error and the exit code 1 do not spoil the list.
  EXPECT_EQ(list_cups_queues(), (std::vector<std::string>{"Office_Laser", "Kitchen", "Kitchen"}));
  cups.hide_system_tools();
  ::unlink((cups / "lpstat").c_str());
  // A missing lpstat gives an empty list, not an error.
  EXPECT_TRUE(list_cups_queues().empty());
  expect_no_children();
}

TEST(TargetReader, Variants) {
  // An empty want marks a case that has to fail with the given message.
  struct Case {
    const char* json;
    std::optional<Target> want;
    const char* error;
  };
  // The port defaults to 9100 when absent, but null is an error. Port 0 and spaces in host or path
  // are kept, since checking them is left to send. The largest unsigned 64-bit number has to
  // appear in full in its message; stored in a signed integer it would turn into -1.
  const std::vector<Case> cases = {
      {R"({"kind":"network","host":"192.168.1.50"})", Network{"192.168.1.50", 9100}, nullptr},
      {R"({"host":" 10.0.0.5 ","port":0,"kind":"network"})", Network{" 10.0.0.5 ", 0}, nullptr},
      {R"({"kind":"network","host":"h","port":65535})", Network{"h", 65535}, nullptr},
      {R"({"kind":"device","path":" /dev/lp0"})", Device{" /dev/lp0"}, nullptr},
      {R"({"kind":"cups","queue":"Office","extra":1})", Cups{"Office"}, nullptr},
      {R"({"kind":"network","host":"h","port":null})", std::nullopt, "invalid type: null, expected u16"},
      {R"({"kind":"network","host":"h","port":-1})", std::nullopt, "invalid value: integer `-1`, expected u16"},
      {R"({"kind":"network","host":"h","port":65536})", std::nullopt, "invalid value: integer `65536`, expected u16"},
      {R"({"kind":"network","host":"h","port":18446744073709551615})", std::nullopt,
       "invalid value: integer `18446744073709551615`, expected u16"},
      {R"({"kind":"network","host":"h","port":9100.0})", std::nullopt, "invalid type: a number, expected u16"},
      {R"({"kind":"usb"})", std::nullopt, "unknown variant `usb`, expected one of `network`, `device`, `cups`"},
      {R"({"kind":"Network","host":"h"})", std::nullopt,
       "unknown variant `Network`, expected one of `network`, `device`, `cups`"},
      {R"({"host":"h"})", std::nullopt, "missing field `kind`"},
      {R"({"kind":5})", std::nullopt, "invalid type: an integer, expected variant identifier"},
      {R"({"kind":"network"})", std::nullopt, "missing field `host`"},
      {R"({"kind":"device"})", std::nullopt, "missing field `path`"},
      {R"({"kind":"cups","queue":7})", std::nullopt,
       "invalid type: an integer, expected a string"},
      {R"("network")", std::nullopt, "invalid type: a string, expected internally tagged enum Target"},
  };
  for (const Case& c : cases) {
    auto t = read_target(Json::parse(c.json));
    if (c.want) {
      ASSERT_TRUE(t.has_value()) << c.json << ": " << t.error();
      EXPECT_EQ(*t, *c.want) << c.json;
    } else {
      ASSERT_FALSE(t.has_value()) << c.json;
      EXPECT_EQ(t.error(), c.error);
    }
  }
  // A key twice is refused by the strict reader before the target is read.
  EXPECT_FALSE(vek_core::json::parse_strict(R"({"kind":"cups","queue":"a","queue":"b"})").has_value());
}

}  // namespace
