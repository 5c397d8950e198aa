/*
 * Follows a command from its name to its reply. The catalog lists the names, how each one runs and
 * its after-effects; the table ties those names to handlers; the dispatcher finds the handler,
 * runs it and turns its value, error or exception into a reply. Handlers read their input through
 * Args and can pass work to blocking. With the fake app, start dispatches and returns a slot for
 * the reply, wait waits for that slot, and call gives the reply directly.
 */
#include "vek_desktop_lib/dispatcher.h"

#include <atomic>
#include <set>
#include <stdexcept>
#include <thread>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "support/fake_app_handle.h"
#include "vek_desktop_lib/commands/app_info_commands.h"

using vek_desktop_lib::Args;
using vek_desktop_lib::CommandResult;
using vek_desktop_lib::CommandTable;
using vek_desktop_lib::Dispatcher;
using vek_desktop_lib::Json;
using vek_desktop_lib::OrderedJson;
using vek_test::FakeAppHandle;

TEST(CommandCatalog, FiftySevenExactNamesThreeAnsweredAtOnce) {
  auto catalog = vek_desktop_lib::command_catalog();
  ASSERT_EQ(catalog.size(), 57u);
  std::set<std::string_view> names;
  std::set<std::string_view> at_once;
  for (const auto& c : catalog) {
    names.insert(c.name);
    // The shortest name allowed has 4 characters, as "sale" does.
    EXPECT_GE(c.name.size(), 4u) << c.name;
    EXPECT_LE(c.name.size(), 28u) << c.name;
    if (c.runs == vek_desktop_lib::Runs::at_once) at_once.insert(c.name);
  }
  // A set drops repeats, so 57 here as well as in the catalog means that no name occurs twice.
  EXPECT_EQ(names.size(), 57u);
  EXPECT_EQ(at_once, (std::set<std::string_view>{"app_info", "get_print_job", "print_webview"}));
}

TEST(CommandCatalog, AfterEffectsOfTheCommandsThatHaveThem) {
  // The flags are independent of each other: outbox_retry wakes the sync but not the backup,
  // hold_save the backup but not the sync, and sync_now is the one row here that announces always.
  // The last three rows pin commands without any after-effect.
  struct Row {
    const char* name;
    bool sync, backup, announce, always;
  };
  const Row rows[] = {
      {"charge", true, true, true, false},          {"sale_return", true, true, true, false},
      {"sign_in", true, true, true, false},         {"switch_business", true, true, true, false},
      {"outbox_enqueue", true, true, true, false},  {"legacy_import", true, true, true, false},
      {"outbox_retry", true, false, true, false},   {"hold_save", false, true, false, false},
      {"hold_take", false, true, false, false},     {"sign_out", false, false, true, false},
      {"sync_now", false, false, true, true},       {"device_setting_set", false, false, false, false},
      {"lock_unlock", false, false, false, false},  {"local_remap_id", false, false, false, false},
  };
  for (const auto& r : rows) {
    const auto* info = vek_desktop_lib::find_command(r.name);
    // Stops the test before the lines below would read through a null pointer.
    ASSERT_NE(info, nullptr) << r.name;
    EXPECT_EQ(info->effects.wake_sync, r.sync) << r.name;
    EXPECT_EQ(info->effects.wake_backup, r.backup) << r.name;
    EXPECT_EQ(info->effects.announce, r.announce) << r.name;
    EXPECT_EQ(info->effects.announce_always, r.always) << r.name;
  }
}

// A refused add returns false and leaves the table as it was, so four calls end with a size of 1.
// Names are compared with case: "Sale" is not "sale".
TEST(CommandTable, RefusesNamesOutsideTheCatalogAndSecondHandlers) {
  CommandTable table;
  auto ok = [](vek_desktop_lib::AppHandle&, const Args&) -> CommandResult { return nullptr; };
  EXPECT_TRUE(table.add("sale", ok));
  EXPECT_FALSE(table.add("sale", ok));
  EXPECT_FALSE(table.add("nope", ok));
  EXPECT_FALSE(table.add("Sale", ok));
  EXPECT_EQ(table.size(), 1u);
}

TEST(Dispatcher, UnknownNamesAreNotFoundAndAppInfoIsExact) {
  FakeAppHandle app;
  CommandTable table;
  vek_desktop_lib::commands::register_app_info_commands(table);
  // The table is moved into the dispatcher, so handlers have to be added before this point.
  Dispatcher dispatcher(app, std::move(table));
  // Lookup is exact: no trimming, no folding of case and no match on a prefix. The first six
  // differ from "app_info" by a space, by case, by length or by a newline.
  for (const char* name : {"app_info ", "APP_INFO", "App_info", "app", " app_info", "app_info\n", "", "x",
                           "capture_workspace_screenshot_", "device_setting_get"}) {
    // A command whose handler is not in the table is as unknown as any other name.
    auto reply = app.call(dispatcher, name);
    ASSERT_FALSE(reply.has_value()) << name;
    // The name is quoted back unchanged. For the empty one that leaves two spaces in a row:
    // "Command  not found".
    EXPECT_EQ(reply.error(), fmt::format("Command {} not found", name));
  }
  auto info = app.call(dispatcher, "app_info", {{"unused", 1}});
  ASSERT_TRUE(info.has_value());
  // Comparing the text also fixes the order of the members, which is name, version, platform and
  // not alphabetical. The unused argument is no error.
  EXPECT_EQ(info->dump(), R"({"name":"VEK Desktop","version":"2.0.6","platform":"macos"})");
}

TEST(CommandTable, EveryNameOfTheCatalogHasAHandler) {
  const CommandTable table = vek_desktop_lib::build_command_table();
  // The table refuses names outside the catalog, so a handler for each name together with equal
  // sizes means that the two hold the same names.
  for (const auto& c : vek_desktop_lib::command_catalog()) EXPECT_NE(table.find(c.name), nullptr) << c.name;
  EXPECT_EQ(table.size(), vek_desktop_lib::command_catalog().size());
}

TEST(Dispatcher, TheApplicationTableAnswersAppInfo) {
  FakeAppHandle app;
  Dispatcher dispatcher(app, vek_desktop_lib::build_command_table());
  auto info = app.call(dispatcher, "app_info");
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->dump(), R"({"name":"VEK Desktop","version":"2.0.6","platform":"macos"})");
}

TEST(Dispatcher, AtOnceCommandsAnswerBeforeDispatchReturnsTasksLater) {
  FakeAppHandle app;
  CommandTable table;
  // Starts as true, so the check at the end also fails if the handler never records its thread. It
  // is atomic because it is written on another thread than the one that reads it.
  std::atomic<bool> task_on_loop{true};
  table.add("app_info", [](vek_desktop_lib::AppHandle&, const Args&) -> CommandResult { return "now"; });
  table.add("products", [&](vek_desktop_lib::AppHandle&, const Args&) -> CommandResult {
    task_on_loop = app.loop().on_loop_thread();
    return "later";
  });
  Dispatcher dispatcher(app, std::move(table));

  auto now = app.start(dispatcher, "app_info");
  // The slot is read without a wait, so it has to be filled by the time start returns.
  ASSERT_TRUE(now->has_value());  // answered inside dispatch
  EXPECT_EQ(now->value().value(), "now");

  auto later = app.start(dispatcher, "products");
  auto reply = app.wait(later);
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(reply.value(), "later");
  // The handler of a command that isn't answered at once must run off the loop thread, so it can't
  // hold up the loop.
  EXPECT_FALSE(task_on_loop);
}

TEST(Dispatcher, AThrowingHandlerOrWorkerGivesInternalError) {
  FakeAppHandle app;
  CommandTable table;
  // Thrown in the handler itself: the reply is "internal error: " and the exception's text.
  table.add("products", [](vek_desktop_lib::AppHandle&, const Args&) -> CommandResult {
    throw std::runtime_error("bad state");
  });
  // Thrown inside the work given to blocking: the reply says in addition that the worker failed,
  // which tells the two cases apart.
  table.add("customers", [](vek_desktop_lib::AppHandle& a, const Args&) -> CommandResult {
    return vek_desktop_lib::blocking(a, [](vek_desktop_lib::AppHandle&) -> CommandResult {
      throw std::runtime_error("boom");
    });
  });
  table.add("holds", [](vek_desktop_lib::AppHandle& a, const Args&) -> CommandResult {
    return vek_desktop_lib::blocking(a, [](vek_desktop_lib::AppHandle&) -> CommandResult {
      return std::unexpected(std::string("Pick a business first."));
    });
  });
  Dispatcher dispatcher(app, std::move(table));
  EXPECT_EQ(app.call(dispatcher, "products").error(), "internal error: bad state");
  EXPECT_EQ(app.call(dispatcher, "customers").error(), "internal error: the worker failed: boom");
  // The work's own failure text passes unchanged.
  EXPECT_EQ(app.call(dispatcher, "holds").error(), "Pick a business first.");
}

TEST(Dispatcher, ConcurrentCallsAreEachAnsweredOnce) {
  FakeAppHandle app;
  CommandTable table;
  table.add("sale", [](vek_desktop_lib::AppHandle& a, const Args& args) -> CommandResult {
    auto ref = args.text("clientRef");
    if (!ref) return std::unexpected(ref.error());
    // The reference is copied into the closure, so each piece of work answers with the text of its
    // own call.
    return vek_desktop_lib::blocking(a, [r = *ref](vek_desktop_lib::AppHandle&) -> CommandResult {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      return r;
    });
  });
  Dispatcher dispatcher(app, std::move(table));
  std::vector<std::shared_ptr<std::optional<vek_platform::Reply>>> slots;
  // All 50 calls are started before the first is waited for, so they can overlap. Each sends its
  // index and must get the same index back, so replies swapped between calls would show.
  for (int i = 0; i < 50; ++i) slots.push_back(app.start(dispatcher, "sale", {{"clientRef", std::to_string(i)}}));
  for (int i = 0; i < 50; ++i) {
    auto reply = app.wait(slots[i]);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply.value(), std::to_string(i));
  }
}

// ---- arguments ----

TEST(Args, RequiredOptionalAndWrongTypes) {
  // Holds a value for each reading below. The integer 5 can be read as an integer or as a number,
  // while 5.0 is refused as an integer although it has no fraction.
  Args args("recent_sales",
            Json::parse(R"({"since":null,"limit":5,"big":18446744073709551615,"float":5.0,"flag":true,
                            "name":"Ann","bytes":[0,255],"badBytes":[1,256],"neg":[-1],"strBytes":["a"],
                            "extra":{"x":1}})"));
  EXPECT_EQ(args.opt_text("since").value(), std::nullopt);   // null = absent
  EXPECT_EQ(args.opt_text("absent").value(), std::nullopt);  // absent
  EXPECT_EQ(args.opt_int64("limit").value(), 5);
  EXPECT_EQ(args.text("name").value(), "Ann");
  EXPECT_EQ(args.boolean("flag").value(), true);
  EXPECT_EQ(args.number("limit").value(), 5.0);
  EXPECT_EQ(args.bytes("bytes").value(), (std::vector<uint8_t>{0, 255}));
  // Unlike the optional readers, value keeps a null that is present apart from a missing key:
  // "since" gives JSON null, and "payload" in the table below is an error.
  EXPECT_EQ(args.value("since").value(), Json(nullptr));

  struct Case {
    std::expected<int, std::string> got;
    const char* text;
  };
  // The readers return different types, so this keeps just success or the error text and lets them
  // share one table. The 0 stands for a reading that wrongly succeeded.
  auto err = [](auto r) -> std::expected<int, std::string> {
    if (r) return 0;
    return std::unexpected(r.error());
  };
  // The errors come in three kinds: a missing key, a wrong type, and a right type out of range. In
  // badBytes the 1 is fine and the 256 is reported, so list elements are checked one by one.
  const Case cases[] = {
      {err(args.text("clientRef")),
       "invalid args `clientRef` for command `recent_sales`: command recent_sales missing required key clientRef"},
      {err(args.value("payload")),
       "invalid args `payload` for command `recent_sales`: command recent_sales missing required key payload"},
      {err(args.text("since")), "invalid args `since` for command `recent_sales`: invalid type: null, expected a string"},
      {err(args.text("limit")),
       "invalid args `limit` for command `recent_sales`: invalid type: an integer, expected a string"},
      {err(args.opt_int64("float")),
       "invalid args `float` for command `recent_sales`: invalid type: a number, expected a signed 64-bit integer"},
      {err(args.int64("big")),
       "invalid args `big` for command `recent_sales`: invalid value: integer `18446744073709551615`, expected a "
       "signed 64-bit integer"},
      {err(args.opt_bool("name")),
       "invalid args `name` for command `recent_sales`: invalid type: a string, expected a boolean"},
      {err(args.bytes("badBytes")),
       "invalid args `badBytes` for command `recent_sales`: invalid value: integer `256`, expected a byte (0 to 255)"},
      {err(args.bytes("neg")),
       "invalid args `neg` for command `recent_sales`: invalid value: integer `-1`, expected a byte (0 to 255)"},
      {err(args.bytes("strBytes")),
       "invalid args `strBytes` for command `recent_sales`: invalid type: a string, expected a byte (0 to 255)"},
      {err(args.opt_number("name")),
       "invalid args `name` for command `recent_sales`: invalid type: a string, expected a number"},
  };
  for (const auto& c : cases) {
    ASSERT_FALSE(c.got.has_value()) << c.text;
    EXPECT_EQ(c.got.error(), c.text);
  }
}

TEST(Args, AnythingButAnObjectReadsAsNoArguments) {
  // A payload of another shape isn't an error of its own: required keys are reported as missing
  // and optional ones read as absent.
  for (const char* text : {"null", "[1,2]", "\"x\"", "7"}) {
    Args args("sale", Json::parse(text));
    EXPECT_EQ(args.text("clientRef").error(),
              "invalid args `clientRef` for command `sale`: command sale missing required key clientRef");
    EXPECT_EQ(args.opt_text("clientRef").value(), std::nullopt);
  }
}

TEST(Dispatcher, ArgumentErrorsComeBeforeAnyWork) {
  FakeAppHandle app;
  CommandTable table;
  // Counts runs of the work, not of the handler. The two bad calls reach the handler but leave
  // this at 0; the good one brings it to 1.
  std::atomic<int> work_runs{0};
  table.add("sale", [&](vek_desktop_lib::AppHandle& a, const Args& args) -> CommandResult {
    auto ref = args.text("clientRef");
    // Returning before blocking is called is what keeps the work from starting on bad input.
    if (!ref) return std::unexpected(ref.error());
    return vek_desktop_lib::blocking(a, [&](vek_desktop_lib::AppHandle&) -> CommandResult {
      ++work_runs;
      return nullptr;
    });
  });
  Dispatcher dispatcher(app, std::move(table));
  EXPECT_EQ(app.call(dispatcher, "sale").error(),
            "invalid args `clientRef` for command `sale`: command sale missing required key clientRef");
  EXPECT_EQ(app.call(dispatcher, "sale", {{"clientRef", 12}}).error(),
            "invalid args `clientRef` for command `sale`: invalid type: an integer, expected a string");
  EXPECT_EQ(work_runs.load(), 0);
  // A key that the handler doesn't read is ignored.
  EXPECT_TRUE(app.call(dispatcher, "sale", {{"clientRef", "dsk-1"}, {"ignored", true}}).has_value());
  EXPECT_EQ(work_runs.load(), 1);
}
