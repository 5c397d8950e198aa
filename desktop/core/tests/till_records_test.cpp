// The till's records: readers, writers and the arithmetic they share with the charge.
#include <limits>

#include <gtest/gtest.h>

#include "vek_core/till_pricing.h"
#include "vek_core/till_records.h"

namespace vek_core::till {
namespace {

using json::Json;

// The two ends of the 64-bit range let the tables below reach the overflow paths. They are not
// symmetric: the magnitude of kMin is one more than kMax, so negating kMin does not fit.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// value() throws when the text does not parse, so a typo in a test's JSON shows up as an exception
// here and not as an error from the reader under test.
Json parse(std::string_view text) { return json::parse_strict(text).value(); }

// The amount is price times quantity divided by scale, and the product is formed before the
// division. For 1.5 kg at 2500 that is 2500 x 1500 = 3750000, then / 1000 = 3750.
TEST(LineAmount, PricesScaledQuantitiesHalfAwayFromZero) {
  struct Case { int64_t price, qty, scale, want; };
  // The last two rows pin the order of clamping and scaling. kMax x 3 / 1000 would fit if computed
  // in wider arithmetic, but the expected value is a third of that, because the product is clamped
  // to kMax first. The kMin row gives -9223372036854775.808, which rounds away from zero to one
  // more than kMax / 1000 in magnitude.
  const Case cases[] = {
      {2500, 1500, 1000, 3750},  // 1.5 kg at 2500 a kg
      {150, 3, 1000, 0},         // 450 thousandths round down
      {1, 500, 1000, 1},         // exactly half rounds up
      {1, 499, 1000, 0},
      {-1, 500, 1000, -1},       // negative halves go away from zero too
      {-1, 499, 1000, 0},
      {-150, 3, 1000, 0},
      {1, 5, 10, 1},
      {7, 3, 1, 21},
      {7, 3, 0, 21},             // a scale below 2 is whole units
      {kMax, 2, 1, kMax},        // saturates instead of wrapping
      {kMax, -2, 1, kMin},
      {kMax, 3, 1000, kMax / 1000 + 1},  // saturated, then scaled: 9223372036854775.807 rounds up
      {kMin, 1, 1000, -(kMax / 1000 + 1)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(line_amount(c.price, c.qty, c.scale), c.want) << c.price << " x " << c.qty << " / " << c.scale;
  }
}

// The result is the adjustment to add to the total, not the rounded total: 1230 with step 50 gives
// 20, and the due is 1230 + 20 = 1250.
TEST(CashRounding, MovesTheDueToTheNearestStepWithATrueFloor) {
  struct Case { int64_t total, step, want; };
  // The expected values follow from adding half a step, taking the floor to a multiple of the step
  // and subtracting the total. For -1230 that is -1205, floored to -1250, so -20; truncation
  // toward zero would stop at -1200 and give 30. At kMax even adding the half step would overflow,
  // although the rounded value still fits for step 50.
  const Case cases[] = {
      {1230, 50, 20},    // up
      {1220, 50, -20},   // down
      {1225, 50, 25},    // the half step goes up
      {1250, 50, 0},
      {-1230, 50, -20},  // -1250: the floor, not truncation toward zero
      {-1220, 50, 20},   // -1200
      {-1225, 50, 25},   // -1200: halves upward for negative totals too
      {-10, 50, 10},
      {-30, 50, -20},
      {1230, 1, 0},      // a step below 2 never rounds
      {1230, 0, 0},
      {1230, -50, 0},
      {1235, 3, 1},      // odd step: ⌊3/2⌋ = 1
      {kMax, 50, -7},    // ...800 still fits
      {kMin, 50, 8},
      {kMax, 1000, 0},   // ...6000 would not fit: no rounding rather than a wrapped due
      {kMin, 1000, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(cash_rounding(c.total, c.step), c.want) << c.total << " step " << c.step;
}

// The whole text has to be a number, and a value out of range gives no result instead of being
// clamped, unlike the money arithmetic above.
TEST(ParseI64, AcceptsOnlySignAndDigits) {
  EXPECT_EQ(parse_i64("50"), 50);
  EXPECT_EQ(parse_i64("+50"), 50);
  EXPECT_EQ(parse_i64("-50"), -50);
  EXPECT_EQ(parse_i64("9223372036854775807"), kMax);
  // The minimum has to parse although its digits alone, read as a positive number, exceed kMax.
  // Reading the digits first and negating afterwards would refuse it.
  EXPECT_EQ(parse_i64("-9223372036854775808"), kMin);
  // Both neighbours just past the range are here, next to a number far too long for 64 bits, so an
  // overflow check that looks at the last digit alone is not enough.
  for (const char* bad : {"", "+", "-", " 50", "50 ", "5.0", "abc", "9223372036854775808", "-9223372036854775809",
                          "99999999999999999999999999999999999999999", "0x10", "1e3"}) {
    EXPECT_EQ(parse_i64(bad), std::nullopt) << bad;
  }
}

TEST(ChargeRequestReader, OptionalKeysAndTheOnAccountFlag) {
  // A null customer_id reads the same as an absent one, and the unknown key is ignored. A null
  // on_account is refused further down, so null does not stand for absent in that field.
  auto plain = read_charge_request(parse(R"({"lines":[{"product_id":"p1","qty":2}],"money_location_id":"cash",
      "payments":[],"customer_id":null,"extra":1})"));
  ASSERT_TRUE(plain) << plain.error();
  EXPECT_FALSE(plain->on_account);
  EXPECT_TRUE(plain->payments.empty());
  EXPECT_FALSE(plain->customer_id);
  ASSERT_EQ(plain->lines.size(), 1u);
  EXPECT_EQ(plain->lines[0], (CartLine{"p1", 2, std::nullopt, std::nullopt}));

  auto full = read_charge_request(parse(R"({"lines":[{"product_id":"p1","qty":2,"unit_price_minor":5,"note":"x"}],
      "money_location_id":"cash","on_account":true,"tendered_minor":900,"payment_ref":"MP1",
      "payments":[{"money_location_id":"a","amount_minor":1},{"money_location_id":"b","amount_minor":2}]})"));
  ASSERT_TRUE(full) << full.error();
  EXPECT_TRUE(full->on_account);
  EXPECT_EQ(full->tendered_minor, 900);
  EXPECT_EQ(full->payments, (std::vector<PaymentLeg>{{"a", 1}, {"b", 2}}));
  EXPECT_EQ(full->lines[0].note, "x");

  // The messages are compared whole, so rewording one in the reader breaks this table.
  struct Bad { const char* text; const char* message; };
  const Bad bad[] = {
      {R"({"lines":[],"money_location_id":"c","on_account":null})",
       "invalid type: null, expected a boolean"},
      {R"({"money_location_id":"c"})", "missing field `lines`"},
      {R"({"lines":[{"product_id":"p","qty":1.5}],"money_location_id":"c"})",
       "invalid type: a number, expected an integer"},
      {R"({"lines":[{"qty":1}],"money_location_id":"c"})", "missing field `product_id`"},
      {R"({"lines":{},"money_location_id":"c"})",
       "invalid type: an object, expected a list"},
      {R"({"lines":[],"money_location_id":"c","payments":[{"money_location_id":"a"}]})",
       "missing field `amount_minor`"},
  };
  for (const Bad& b : bad) {
    auto got = read_charge_request(parse(b.text));
    // This has to be an ASSERT, because error() may be read just when the result holds no value.
    ASSERT_FALSE(got) << b.text;
    EXPECT_EQ(got.error(), b.message);
  }
}

// Reading and writing are not mirror images here: absent optional keys are accepted on input,
// while the output spells them out as null.
TEST(SaleLineJson, OptionalKeysReadAbsentAndWriteAsNull) {
  auto line = read_sale_line(parse(R"({"product_id":"p","name":"Soap","qty":2,"unit_price_minor":5,"line_total_minor":10})"));
  ASSERT_TRUE(line) << line.error();
  EXPECT_FALSE(line->original_unit_price_minor || line->note || line->unit || line->unit_scale);
  EXPECT_EQ(json::dump_ordered(to_json(*line)),
            R"({"product_id":"p","name":"Soap","qty":2,"unit_price_minor":5,"line_total_minor":10,)"
            R"("original_unit_price_minor":null,"note":null,"unit":null,"unit_scale":null})");
  // line_total_minor is required; the reader does not work it out from quantity and price.
  EXPECT_FALSE(read_sale_line(parse(R"({"product_id":"p","name":"Soap","qty":2,"unit_price_minor":5})")));

  EXPECT_EQ(read_sale_lines_text(R"([{"product_id":"p","name":"S","qty":1,"unit_price_minor":5,"line_total_minor":5}])").size(), 1u);
  // The text reader has no error channel. Empty text, broken JSON, a non-array and an array with
  // an unreadable element all come back as an empty list, so a caller cannot tell them from a sale
  // without lines.
  for (const char* bad : {"", "not json", "{}", R"([{"product_id":"p"}])", "[1]"}) {
    EXPECT_TRUE(read_sale_lines_text(bad).empty()) << bad;
  }
}

// Unlike a sale line, a cart line leaves out an absent price or note instead of writing null. The
// zero quantity, the negative price and the spaces around the note pass through unchanged, so this
// layer neither validates nor trims.
TEST(CartLineOutJson, WritesPriceAndNoteOnlyWhenPresent) {
  EXPECT_EQ(cart_lines_text({{"p", 3, std::nullopt, std::nullopt}, {"q", 0, -5, "  n "}}),
            R"([{"product_id":"p","qty":3},{"product_id":"q","qty":0,"unit_price_minor":-5,"note":"  n "}])");
  auto back = read_cart_lines_text(R"([{"product_id":"p","qty":3},{"product_id":"q","qty":0,"unit_price_minor":-5,"note":"  n "}])");
  EXPECT_EQ(back, (std::vector<CartLineOut>{{"p", 3, std::nullopt, std::nullopt}, {"q", 0, -5, "  n "}}));
}

TEST(LocalSaleJson, KeysInOrderWithNulls) {
  LocalSale sale;
  sale.client_ref = "dsk-1";
  sale.provisional_no = "P-0001";
  sale.status = "queued";
  sale.money_location_id = "cash";
  sale.money_location_label = "Cash";
  sale.currency = "UGX";
  sale.total_minor = 1220;
  sale.tendered_minor = 1500;
  sale.change_minor = 300;
  sale.created_at = "2026-02-03T09:05:07.045Z";
  sale.rounding_minor = -20;
  // The keys are given as z, a and expected back as a, z: the parsed value sorts its keys, while
  // the record around it keeps the order in which they were written.
  sale.fiscal = parse(R"({"z":1,"a":2})");
  EXPECT_EQ(json::dump_ordered(to_json(sale)),
            R"({"client_ref":"dsk-1","provisional_no":"P-0001","receipt_no":null,"status":"queued","error":null,)"
            R"("money_location_id":"cash","money_location_label":"Cash","customer_name":null,"currency":"UGX",)"
            R"("total_minor":1220,"tendered_minor":1500,"change_minor":300,"lines":[],"fiscal":{"a":2,"z":1},)"
            R"("created_at":"2026-02-03T09:05:07.045Z","transaction_id":null,"returned_at":null,)"
            R"("return_reason":null,"rounding_minor":-20})");
}

TEST(QtyText, WritesScaledQuantitiesAsDecimals) {
  // Just the quantity, unit and scale are set; the other fields keep their defaults.
  auto line = [](int64_t qty, std::optional<std::string> unit, std::optional<int64_t> scale) {
    SaleLine l;
    l.qty = qty;
    l.unit = std::move(unit);
    l.unit_scale = scale;
    return qty_text(l);
  };
  EXPECT_EQ(line(2000, "kg", 1000), "2 kg");
  // The fraction is padded to the width of the scale before trailing zeros are dropped: 5 of 1000
  // is .005, while 1050 is 1.050 and prints as 1.05.
  EXPECT_EQ(line(5, "kg", 1000), "0.005 kg");
  EXPECT_EQ(line(1050, "kg", 1000), "1.05 kg");
  EXPECT_EQ(line(1500, "kg", 1000), "1.5 kg");
  EXPECT_EQ(line(250, "kg", 100), "2.5 kg");
  EXPECT_EQ(line(-1500, "kg", 1000), "-1.5 kg");
  EXPECT_EQ(line(2, std::nullopt, std::nullopt), "2");
  // Decimals and the unit appear together or not at all. If the unit is missing, or the scale is
  // missing or below 2, the bare quantity is printed.
  EXPECT_EQ(line(7, "kg", std::nullopt), "7");
  EXPECT_EQ(line(7, "kg", 1), "7");
  EXPECT_EQ(line(7, std::nullopt, 1000), "7");
}

TEST(TillErrorText, SentencesCarryTheirValues) {
  EXPECT_EQ(TillError::too_many_items().text(), "A sale can have at most 50 different items.");
  EXPECT_EQ(TillError::bad_quantity("Soap").text(), "Quantity for Soap must be between 1 and 100000.");
  // Stock can be negative, and the sentence shows it as 0: -4 on hand reads as "Only 0 Soap left".
  EXPECT_EQ(TillError::not_enough_stock(-4, "Soap", 3).text(), "Only 0 Soap left, and the ticket has 3.");
  EXPECT_EQ(TillError::mixed_currencies("UGX", "KES").text(),
            "This ticket mixes UGX and KES. Ring each currency up as its own sale.");
  // The id stands in for the name, since a product absent from the catalog has no name to show.
  EXPECT_EQ(TillError::unknown_product("p9").text(),
            "p9 isn't in this till's catalog any more. Sync, then try again.");
}

}  // namespace
}  // namespace vek_core::till
