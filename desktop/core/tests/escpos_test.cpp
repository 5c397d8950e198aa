/*
 * Checks the printer byte writer at two levels: some tests compare raw command bytes, others
 * compare the readable transcript that escpos_text makes of them. A Writer emits the init command
 * when it is built, text and commands are appended in call order, and finish consumes the writer
 * and adds the feeds, the optional drawer kick and the cut. Since every stream has this fixed
 * start and end, the helpers let a test spell out only the part in between. The rest covers
 * folding to ASCII, cutting text and reading the paper size.
 */
#include "vek_core/print/escpos.h"

#include <gtest/gtest.h>

#include "support/escpos_decoder.h"

namespace {

using vek_core::print::escpos::Bytes;
using vek_core::print::escpos::DRAWER_KICK;
using vek_core::print::escpos::fold;
using vek_core::print::escpos::Paper;
using vek_core::print::escpos::read_paper;
using vek_core::print::escpos::truncate;
using vek_core::print::escpos::Writer;
using vek_test::escpos_text;
using Json = vek_core::json::Json;

// The transcript of whatever `body` writes between init and the end of the stream.
template <class Body>
std::string written(Paper paper, Body body) {
  // finish can be called only on an rvalue here, hence the move; the writer is not used again
  // afterwards.
  Writer w(paper);
  body(w);
  return escpos_text(std::move(w).finish(false));
}

// Two feeds and the cut, with no newline for the text before them: line, row and rule each end
// their own line.
std::string ending() { return "\n\n[cut partial feed 0]\n"; }

// Double-size characters take two columns, so the usable width halves from 32 to 16 or from 48 to
// 24, and comes back when the mode is switched off.
TEST(Escpos, WidthFollowsPaperAndDoubleSize) {
  for (auto [paper, normal] : {std::pair{Paper::Mm58, 32u}, std::pair{Paper::Mm80, 48u}}) {
    Writer w(paper);
    EXPECT_EQ(w.width(), normal);
    w.double_size(true);
    EXPECT_EQ(w.width(), normal / 2);
    w.double_size(false);
    EXPECT_EQ(w.width(), normal);
  }
}

// Folding can change the length: the pound sign becomes three letters and the ellipsis three dots,
// while control characters vanish and a tab becomes one space. A character with no mapping gives
// one "?" however many bytes it has, so the four-byte emoji adds a single mark.
TEST(Escpos, FoldsToPrintableAscii) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain ASCII ~!@#", "plain ASCII ~!@#"},
      {"Caf\u00e9 \u00a35 \u2013 10\u00d72\u2026", "Cafe GBP5 - 10x2..."},
      {"a\nb\r\x01\x7f\u0085c", "abc"},
      {"a\tb", "a b"},
      {"\u00c6\u00f8\U0001F600", "???"},
      {"\u20ac\u00b4\u2018\u2019\u00b7\u2022\u2014\u2212\u201c\u201d", "EUR'''**--\"\""},
      {"\u00a0\u2009\u202f", "   "},
      {"\u00c0\u00c5\u00c7\u00c8\u00cf\u00d1\u00d2\u00d6\u00d9\u00dc\u00df", "AACEINOOUUss"},
      {"\u00e0\u00e5\u00e7\u00e8\u00ef\u00f1\u00f2\u00f6\u00f9\u00fc", "aaceinoouu"},
      {"\u00a2\u00f7\u00fd\u00ff\u0416\u4e2d", "??????"},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(fold(in), want) << in;
}

TEST(Escpos, TruncateCutsBytesButNeverACharacter) {
  EXPECT_EQ(truncate("abcdef", 3), "abc");
  EXPECT_EQ(truncate("abc", 3), "abc");
  EXPECT_EQ(truncate("abc", 0), "");
  // The accented letter takes bytes 2 and 3, so a limit of 2 falls inside it and the whole letter
  // is dropped.
  EXPECT_EQ(truncate("a\u00e9", 2), "a");
}

TEST(Escpos, CommandBytes) {
  Writer w(Paper::Mm58);
  w.left();
  w.center();
  w.bold(true);
  w.bold(false);
  w.double_size(true);
  w.double_size(false);
  w.feed();
  const Bytes bytes = std::move(w).finish(true);
  // Of the three 0x0A bytes, the first is the explicit feed and the other two come from finish. In
  // each kick, 0x19 and 0xFA are the 25 and 250 seen in the transcripts.
  const Bytes want = {0x1B, 0x40, 0x1B, 0x61, 0x00, 0x1B, 0x61, 0x01, 0x1B, 0x45, 0x01, 0x1B, 0x45,
                      0x00, 0x1D, 0x21, 0x11, 0x1D, 0x21, 0x00, 0x0A, 0x0A, 0x0A, 0x1B, 0x70, 0x00,
                      0x19, 0xFA, 0x1B, 0x70, 0x01, 0x19, 0xFA, 0x1D, 0x56, 0x42, 0x00};
  EXPECT_EQ(bytes, want);
}

// The order is feeds, kick, cut; the kick adds its bytes without changing those around it.
TEST(Escpos, FinishPutsTheKickBetweenTheFeedsAndTheCut) {
  const Bytes plain = Writer(Paper::Mm58).finish(false);
  EXPECT_EQ(plain, (Bytes{0x1B, 0x40, 0x0A, 0x0A, 0x1D, 0x56, 0x42, 0x00}));
  const Bytes kicked = Writer(Paper::Mm58).finish(true);
  Bytes want = {0x1B, 0x40, 0x0A, 0x0A};
  want.insert(want.end(), DRAWER_KICK.begin(), DRAWER_KICK.end());
  want.insert(want.end(), {0x1D, 0x56, 0x42, 0x00});
  EXPECT_EQ(kicked, want);
  EXPECT_EQ(escpos_text(kicked), "[init]\n\n\n[drawer pin2 on=25 off=250]\n[drawer pin5 on=25 off=250]\n[cut partial feed 0]\n");
}

TEST(Escpos, LineKeepsShortTextsAndWrapsLongOnes) {
  const std::string y70(70, 'y');
  // 4 + 26 + 2 = 32 characters, exactly the width. It must stay untouched, double space included,
  // because only longer texts are split into words.
  const std::string exactly32 = "a  b" + std::string(26, 'c') + " d";
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  // Wrapping joins words with single spaces, so runs of spaces survive only in texts that fit. In
  // the fourth text, "over" ends at column 30 and " the" would reach 34, so it moves down. A word
  // of 70 letters starts on a new line and breaks into 32, 32 and 6, and the next word may join
  // that last piece. Forty spaces hold no words and leave one empty line.
  const std::vector<Case> cases = {
      {"", {""}},
      {exactly32, {exactly32}},
      {"  lead and  trail   spaces kept ", {"  lead and  trail   spaces kept "}},
      {"the quick  brown fox jumps over   the lazy dog", {"the quick brown fox jumps over", "the lazy dog"}},
      {"ab " + y70, {"ab", std::string(32, 'y'), std::string(32, 'y'), std::string(6, 'y')}},
      {"ab " + y70 + " tail", {"ab", std::string(32, 'y'), std::string(32, 'y'), std::string(6, 'y') + " tail"}},
      {std::string(40, ' '), {""}},
  };
  for (const Case& c : cases) {
    std::string want = "[init]\n";
    for (const std::string& l : c.lines) want += l + "\n";
    EXPECT_EQ(written(Paper::Mm58, [&](Writer& w) { w.line(c.text); }), want + ending()) << c.text;
  }
}

TEST(Escpos, LineWrapsAtTheWidthInForce) {
  // These 20 characters would fit the normal 32 columns but not the 16 of double size. The rule
  // follows the same halved width.
  EXPECT_EQ(written(Paper::Mm58,
                    [](Writer& w) {
                      w.double_size(true);
                      w.line("twenty characters ok");
                      w.rule();
                    }),
            "[init]\n[size 2x2]\ntwenty\ncharacters ok\n----------------\n" + ending());
}

// The right text is placed first and the left one is cut to what remains after one separating
// space. With "12,000" that is 32 - 6 - 1 = 25 characters. Padding is counted after folding:
// "Cafe" and "GBP1" leave 24 spaces.
TEST(Escpos, RowKeepsTheRightColumnWhole) {
  const std::string r40 = "0123456789012345678901234567890123456789";
  struct Case {
    std::string left, right, line;
  };
  const std::vector<Case> cases = {
      {"Sugar", "1,500", "Sugar" + std::string(22, ' ') + "1,500"},
      {"x", r40, " " + r40.substr(0, 32)},
      {"A very long product name that cannot fit", "12,000", "A very long product name " + std::string(" 12,000")},
      {"", "", std::string(32, ' ')},
      {"Caf\u00e9", "\u00a31", "Cafe" + std::string(24, ' ') + "GBP1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(written(Paper::Mm58, [&](Writer& w) { w.row(c.left, c.right); }), "[init]\n" + c.line + "\n" + ending())
        << c.left;
  }
  EXPECT_EQ(written(Paper::Mm80, [](Writer& w) { w.row("Sugar", "1,500"); }),
            "[init]\nSugar" + std::string(38, ' ') + "1,500\n" + ending());
}

TEST(Escpos, RulesFillTheWidth) {
  EXPECT_EQ(written(Paper::Mm58, [](Writer& w) { w.rule(); }), "[init]\n" + std::string(32, '-') + "\n" + ending());
  EXPECT_EQ(written(Paper::Mm80, [](Writer& w) { w.rule(); }), "[init]\n" + std::string(48, '-') + "\n" + ending());
}

// A code that cannot be stored must produce no bytes at all, not a partial command sequence.
TEST(Escpos, QrAtTheSizeLimits) {
  auto qr_bytes = [](const std::string& data, uint8_t size) {
    Writer w(Paper::Mm58);
    w.qr(data, size);
    Bytes b = std::move(w).finish(false);
    // Drops the 2 init bytes in front, and at the back the two feeds plus the 4-byte cut.
    return Bytes(b.begin() + 2, b.end() - 6);  // between init and the closing feeds + cut
  };
  const std::string max(7089, 'Q');
  Bytes big = qr_bytes(max, 5);
  // The store command's length is low byte first: 0xB4 0x1B is 0x1BB4 = 7092, the 7089 data bytes
  // plus the 3 bytes 0x31 0x50 0x30 that precede them.
  Bytes head = {0x1D, 0x28, 0x6B, 0x04, 0x00, 0x31, 0x41, 0x32, 0x00, 0x1D, 0x28, 0x6B, 0x03, 0x00,
                0x31, 0x43, 0x05, 0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x45, 0x31, 0x1D, 0x28, 0x6B,
                0xB4, 0x1B, 0x31, 0x50, 0x30};
  ASSERT_EQ(big.size(), head.size() + 7089 + 8);
  EXPECT_EQ(Bytes(big.begin(), big.begin() + static_cast<long>(head.size())), head);
  EXPECT_EQ(Bytes(big.end() - 8, big.end()), (Bytes{0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x51, 0x30}));

  EXPECT_TRUE(qr_bytes(std::string(7090, 'Q'), 5).empty());
  // Line breaks are removed by folding, so this text ends up empty and is treated like the empty
  // string below.
  EXPECT_TRUE(qr_bytes("\n\r", 5).empty());
  EXPECT_TRUE(qr_bytes("", 5).empty());
  // Folding happens before the limit: 7089 characters that fold to 7089 bytes still print.
  EXPECT_EQ(qr_bytes(std::string(7088, 'Q') + "\u00e9", 5).size(), big.size());

  auto transcript = [](const std::string& data, uint8_t size) {
    Writer w(Paper::Mm58);
    w.qr(data, size);
    return escpos_text(std::move(w).finish(false));
  };
  // The module size is clamped to 1 through 16: 0 becomes 1, and 200 gives the same output as 16.
  EXPECT_EQ(transcript("https://x", 0),
            "[init]\n[qr model 2]\n[qr module 1]\n[qr level M]\n[qr store https://x]\n[qr print]\n" + ending());
  EXPECT_EQ(transcript("x", 200), "[init]\n[qr model 2]\n[qr module 16]\n[qr level M]\n[qr store x]\n[qr print]\n" + ending());
  EXPECT_EQ(transcript("x", 16), transcript("x", 200));
}

// Rows are padded to whole bytes, so 10 dots need 2 bytes and two rows need 4. The header holds
// bytes per row and then the row count, each as two bytes with the low one first.
TEST(Escpos, ImageHeaderCountsBytesPerRow) {
  Writer w(Paper::Mm58);
  w.image(10, 2, Bytes{0xFF, 0xC0, 0x80, 0x40});
  const Bytes b = std::move(w).finish(false);
  EXPECT_EQ(Bytes(b.begin() + 2, b.begin() + 14),
            (Bytes{0x1D, 0x76, 0x30, 0x00, 0x02, 0x00, 0x02, 0x00, 0xFF, 0xC0, 0x80, 0x40}));
}

// Names are case-sensitive. Besides the plain string, an object with the name as its key and null
// as its value is accepted.
TEST(Escpos, ReadsPaper) {
  EXPECT_EQ(read_paper(Json("mm58")).value(), Paper::Mm58);
  EXPECT_EQ(read_paper(Json("mm80")).value(), Paper::Mm80);
  EXPECT_EQ(read_paper(Json::parse(R"({"mm80": null})")).value(), Paper::Mm80);
  EXPECT_EQ(read_paper(Json("mm70")).error(), "unknown variant `mm70`, expected `mm58` or `mm80`");
  EXPECT_EQ(read_paper(Json("MM58")).error(), "unknown variant `MM58`, expected `mm58` or `mm80`");
  EXPECT_EQ(read_paper(Json(nullptr)).error(), "invalid type: null, expected enum Paper");
  EXPECT_EQ(read_paper(Json(58)).error(), "invalid type: an integer, expected enum Paper");
}

}  // namespace
