// The screenshot command, the tour summary and the tour trigger-file watcher.
#include "vek_desktop_lib/screenshot.h"

#include <gtest/gtest.h>

#include "support/filing_fixture.h"

namespace vek_desktop_lib::screenshot {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using vek_test::FilingFixture;

TEST(TourRequest, TriggerFileContents) {
  struct Case { std::string text; TourRequest want; };
  // A request is taken whole or not at all: one bad value, a repeated key or text after the JSON
  // gives the empty request, though trailing white space is fine. The array form goes by position,
  // copy_dir and then delay_ms, and needs both. A delay must be a whole number from zero up, and
  // 2^64 - 1 is already too large.
  const Case cases[] = {
      {R"({"delay_ms": 500})", {std::nullopt, 500}},
      {"{\"copy_dir\":\"/tmp/shots\",\"delay_ms\":null,\"extra\":[1]}\r\n\t ", {"/tmp/shots", std::nullopt}},
      {R"(["/tmp/x", 20])", {"/tmp/x", 20}},
      {"{}", {}},
      {"", {}},
      {R"({"delay_ms": 500} trailing)", {}},
      {R"({"delay_ms": 500}{})", {}},
      {R"({"delay_ms": -1})", {}},
      {R"({"delay_ms": 1.5})", {}},
      {R"({"delay_ms": "500"})", {}},
      {R"({"delay_ms": true})", {}},
      {R"({"delay_ms": 18446744073709551615})", {}},
      {R"({"copy_dir": 7})", {}},
      {R"({"delay_ms": 1, "delay_ms": 2})", {}},
      {R"(["/tmp/x"])", {}},
      {"\xff\xfe", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_tour_request(c.text), c.want) << c.text;
  // Unset members are written as null and not left out, so the receiver finds both keys each time.
  EXPECT_EQ(to_json(TourRequest{std::nullopt, 500}).dump(), R"({"copy_dir":null,"delay_ms":500})");
}

TEST(TourSummary, ReadAndWrittenExactly) {
  // The unknown member "more" is accepted on reading and is gone from the text written back.
  auto s = read_tour_summary(json::parse(R"({"completed_at":"2025-03-14T10:00:00Z","count":2,"files":["/a.png","/b.png"],"errors":["x failed"],"more":1})"));
  ASSERT_TRUE(s) << s.error();
  EXPECT_EQ(tour_summary_text(*s),
            "{\n  \"completed_at\": \"2025-03-14T10:00:00Z\",\n  \"count\": 2,\n  \"files\": [\n    \"/a.png\",\n"
            "    \"/b.png\"\n  ],\n  \"errors\": [\n    \"x failed\"\n  ]\n}");
  // Empty lists stay on one line, and the text ends without a newline.
  EXPECT_EQ(tour_summary_text(TourSummary{"t", 0, {}, {}}),
            "{\n  \"completed_at\": \"t\",\n  \"count\": 0,\n  \"files\": [],\n  \"errors\": []\n}");
  // As an array the members go by position: completed_at, count, files, errors.
  auto array_form = read_tour_summary(json::parse(R"(["t", 1, ["/a.png"], []])"));
  ASSERT_TRUE(array_form) << array_form.error();
  EXPECT_EQ(array_form->files, std::vector<std::string>{"/a.png"});

  // want is only a part of the expected message, so the wording around it may change.
  struct Case {
    const char* text;
    const char* want;
  } refused[] = {
      {R"({"completed_at":"t","count":0,"files":[]})", "missing field `errors`"},
      {R"({"completed_at":"t","count":-1,"files":[],"errors":[]})", "struct TourSummary"},
      {R"({"completed_at":"t","count":0,"files":null,"errors":[]})", "invalid type: null, expected a list of strings"},
      {R"(["t", 0, []])", "struct TourSummary"},
  };
  for (const Case& c : refused) {
    auto got = read_tour_summary(json::parse(c.text));
    ASSERT_FALSE(got) << c.text;
    EXPECT_NE(got.error().find(c.want), std::string::npos) << got.error();
  }
}

TEST(ScreenshotCommands, CaptureAnswersNullAndDoesNothing) {
  FilingFixture f;
  // Each argument is optional, so the empty object is as good as the full one.
  for (json args : {json::object(), json{{"suggestedName", "a.png"}, {"route", "/till"}, {"title", "T"},
                                         {"copyDir", "/tmp"}, {"quiet", true}}}) {
    auto reply = f.call("capture_workspace_screenshot", args);
    ASSERT_TRUE(reply) << reply.error();
    EXPECT_TRUE(reply->is_null());
  }
  // The reply alone wouldn't show that nothing happened, so the events and the data directory are
  // checked too.
  EXPECT_TRUE(f.app.events().empty());
  EXPECT_TRUE(fs::is_empty(f.data_dir()));
  // The arguments are still checked for type even though the command does nothing with them.
  auto wrong = f.call("capture_workspace_screenshot", {{"quiet", "no"}});
  ASSERT_FALSE(wrong);
  EXPECT_TRUE(wrong.error().starts_with("invalid args `quiet`")) << wrong.error();
}

TEST(ScreenshotCommands, FinishTourWritesTheSummary) {
  FilingFixture f;
  json summary = {{"completed_at", "t"}, {"count", 0}, {"files", json::array()}, {"errors", json::array()}};
  auto done = f.call("finish_screenshot_tour", {{"summary", summary}});
  ASSERT_TRUE(done) << done.error();
  EXPECT_TRUE(done->is_null());
  EXPECT_EQ(vek_test::read_file(f.data_dir() / "screenshot-tour-done.json"),
            "{\n  \"completed_at\": \"t\",\n  \"count\": 0,\n  \"files\": [],\n  \"errors\": []\n}");

  auto missing = f.call("finish_screenshot_tour", json::object());
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "invalid args `summary` for command `finish_screenshot_tour`: command "
                             "finish_screenshot_tour missing required key summary");
  // A summary without one of its members is refused as a bad argument, before there is anything to
  // write.
  summary.erase("errors");
  auto partial = f.call("finish_screenshot_tour", {{"summary", summary}});
  ASSERT_FALSE(partial);
  EXPECT_TRUE(partial.error().starts_with("invalid args `summary`")) << partial.error();

  fs::remove(f.data_dir() / "screenshot-tour-done.json");
  // A directory in the file's place makes the write itself fail. The errors list is put back below
  // so that the summary is valid and this is the only thing that can go wrong.
  fs::create_directories(f.data_dir() / "screenshot-tour-done.json");
  summary["errors"] = json::array();
  auto unwritable = f.call("finish_screenshot_tour", {{"summary", summary}});
  ASSERT_FALSE(unwritable);
  EXPECT_EQ(unwritable.error(), "Couldn't write tour summary: Is a directory");
}

TEST(TourWatcher, TriggerFileStartsTheTourOnce) {
  FilingFixture f;
  // The watcher needs this window: without it the trigger is removed and no event is sent.
  f.app.add_window("main");
  const fs::path trigger = f.data_dir() / "screenshot-tour.json";
  vek_test::write_file(trigger, R"({"delay_ms": 500})");
  {
    // The block ends the watcher before the events are counted, so no later poll can add to them.
    TourWatcher watcher(f.app, f.data_dir());  // the real 1.2 s poll
    // The loop has to run here for the event to arrive, and ten seconds leave room for several
    // polls.
    ASSERT_TRUE(f.app.loop().run_until([&] { return !f.app.events_named("vek:screenshot-tour").empty(); },
                                       std::chrono::seconds(10)));
    // Removing the file is what keeps the next poll from starting the same tour again.
    EXPECT_FALSE(fs::exists(trigger));

    // Unreadable contents still start a tour, only without options, hence the two nulls in the
    // second payload.
    vek_test::write_file(trigger, "not json");
    ASSERT_TRUE(f.app.loop().run_until([&] { return f.app.events_named("vek:screenshot-tour").size() == 2; },
                                       std::chrono::seconds(10)));
    EXPECT_FALSE(fs::exists(trigger));
  }
  auto events = f.app.events_named("vek:screenshot-tour");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_FALSE(events[0].label);
  EXPECT_EQ(events[0].payload.dump(), R"({"copy_dir":null,"delay_ms":500})");
  EXPECT_EQ(events[1].payload.dump(), R"({"copy_dir":null,"delay_ms":null})");
  // Each tour brings the window forward in this order, so two tours give the three requests twice.
  EXPECT_EQ(f.app.window_requests(), (std::vector<std::string>{"unminimize main", "show main", "focus main",
                                                               "unminimize main", "show main", "focus main"}));
}

TEST(TourWatcher, WithoutAMainWindowTheFileIsConsumedSilently) {
  FilingFixture f;
  f.app.add_window("print");
  const fs::path trigger = f.data_dir() / "screenshot-tour.json";
  vek_test::write_file(trigger, R"({"delay_ms": 500})");
  // Polling by hand does a single round without the watcher's wait; run_pending then carries out
  // what it queued on the loop.
  poll_tour_trigger(f.app, f.data_dir());
  f.app.loop().run_pending();
  EXPECT_FALSE(fs::exists(trigger));
  EXPECT_TRUE(f.app.events().empty());
  EXPECT_TRUE(f.app.window_requests().empty());

  poll_tour_trigger(f.app, f.data_dir());  // nothing there: nothing happens
  // A count of zero shows that a poll without a trigger file doesn't even queue work.
  EXPECT_EQ(f.app.loop().run_pending(), 0u);
}

TEST(TourWatcher, WindowFailuresDoNotStopTheEvent) {
  FilingFixture f;
  f.app.add_window("main");
  // Requests are still recorded when they fail, so the check below can show that one failure
  // doesn't keep the next request, or the event, from being tried.
  f.app.fail_requests("window is busy");
  vek_test::write_file(f.data_dir() / "screenshot-tour.json", "[null, 5]");
  poll_tour_trigger(f.app, f.data_dir());
  f.app.loop().run_pending();
  EXPECT_EQ(f.app.window_requests(), (std::vector<std::string>{"unminimize main", "show main", "focus main"}));
  auto events = f.app.events_named("vek:screenshot-tour");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].payload.dump(), R"({"copy_dir":null,"delay_ms":5})");
}

}  // namespace
}  // namespace vek_desktop_lib::screenshot
