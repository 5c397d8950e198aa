/*
 * Pins the promise that an Invoke is answered exactly once and on its loop, whichever way it ends.
 * A call is moved to whoever will answer it, and resolve or reject uses it up; if neither happens,
 * its destruction sends an error. Off the loop's thread the answer is posted and waits for the
 * loop to run, while on that thread it is delivered directly. The same rules are checked for a
 * sink that takes a Reply and for one that takes the text sent to the page.
 */
#include "vek_platform/invoke.h"

#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using vek_platform::Invoke;
using vek_platform::QueueLoop;
using vek_platform::Reply;

namespace {

struct Recorder {
  int count = 0;
  std::optional<Reply> last;
  vek_platform::ReplySink sink() {
    // The sink holds a pointer to this Recorder, so the Recorder must stay in place and outlive
    // every call that uses it.
    return [this](Reply r) {
      ++count;
      last = std::move(r);
    };
  }
};

}  // namespace

TEST(Invoke, AnOffLoopAnswerArrivesOnTheLoopExactlyOnce) {
  QueueLoop loop;
  Recorder rec;
  Invoke call("sale", {{"clientRef", "x"}}, "main", loop, rec.sink());
  EXPECT_EQ(call.command(), "sale");
  EXPECT_EQ(call.args()["clientRef"], "x");
  EXPECT_EQ(call.window(), "main");
  std::thread worker([c = std::move(call)]() mutable { std::move(c).resolve({{"ok", true}}); });
  worker.join();
  EXPECT_EQ(rec.count, 0);  // posted, not yet delivered
  ASSERT_TRUE(loop.run_until([&] { return rec.count > 0; }, 1s));
  // Runs the loop once more after the first delivery, so that a second answer would be counted and
  // fail the next check.
  loop.run_pending();
  EXPECT_EQ(rec.count, 1);
  ASSERT_TRUE(rec.last->has_value());
  EXPECT_EQ(rec.last->value().dump(), R"({"ok":true})");
}

TEST(Invoke, OnTheLoopTheAnswerIsDeliveredBeforeResolveReturns) {
  QueueLoop loop;
  Recorder rec;
  Invoke call("app_info", nlohmann::json::object(), "main", loop, rec.sink());
  std::move(call).reject("no");
  EXPECT_EQ(rec.count, 1);
  EXPECT_EQ(rec.last->error(), "no");
  // Answering a consumed call again does nothing.
  std::move(call).resolve(nullptr);
  EXPECT_EQ(rec.count, 1);
}

TEST(Invoke, ADroppedCallIsAnsweredWithAnErrorAndAMovedFromOneIsNot) {
  QueueLoop loop;
  Recorder rec;
  {
    Invoke call("charge", nlohmann::json::object(), "main", loop, rec.sink());
    // Both objects end with this block, `taken` first. It owns the call and sends the error;
    // `call` was moved from and stays silent, so the count is 1 and not 2.
    Invoke taken(std::move(call));
  }
  EXPECT_EQ(rec.count, 1);
  EXPECT_EQ(rec.last->error(), "command charge ended without an answer");
}

TEST(Invoke, FrameworkTexts) {
  EXPECT_EQ(vek_platform::command_not_found_text("app"), "Command app not found");
  EXPECT_EQ(vek_platform::command_not_allowed_text("sale"), "Command sale not allowed by ACL");
  EXPECT_EQ(vek_platform::invalid_args_text("clientRef", "sale", vek_platform::missing_key_reason("sale", "clientRef")),
            "invalid args `clientRef` for command `sale`: command sale missing required key clientRef");
}

TEST(Invoke, ATextSinkGetsThePageReplyTextOnTheLoop) {
  QueueLoop loop;
  std::vector<std::string> texts;
  // Each Invoke below is given this same sink, so the texts of all three calls gather in one list
  // in the order of delivery.
  vek_platform::TextSink sink{[&](std::string t) { texts.push_back(std::move(t)); }};
  Invoke answered("products", nlohmann::json::object(), "main", loop, sink);
  std::thread worker([c = std::move(answered)]() mutable { std::move(c).resolve(nlohmann::ordered_json::array({1, 2})); });
  worker.join();
  EXPECT_TRUE(texts.empty());  // posted, not yet delivered
  ASSERT_TRUE(loop.run_until([&] { return !texts.empty(); }, 1s));
  // On the loop: before the call returns; a dropped call says so.
  Invoke("sale", nlohmann::json::object(), "main", loop, sink).reject("no");
  { Invoke dropped("holds", nlohmann::json::object(), "main", loop, sink); }
  // The loop is not run again after the first answer, so the second and third texts can only be
  // here if they were delivered directly.
  EXPECT_EQ(texts, (std::vector<std::string>{R"({"ok":true,"value":[1,2]})", R"({"ok":false,"error":"no"})",
                                             R"({"ok":false,"error":"command holds ended without an answer"})"}));
}
