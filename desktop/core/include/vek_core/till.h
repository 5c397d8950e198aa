#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vek_core/db.h"
#include "vek_core/till_pricing.h"
#include "vek_core/till_records.h"

// The till: charging tickets offline, reading sales back, returns, held
// tickets and the money the server has not booked yet.
//
// Every operation takes the signed-in user's connection, which the caller holds
// locked for the whole call, and the active business's id.
namespace vek_core::till {

// Rings up one ticket: checks it against the local catalog, prices it, applies
// split, on-account, tender and cash-rounding rules, then in one transaction
// gives it the next till number, queues its "pos_sale" outbox row, stores the
// sale and lowers stock. Any refusal or failure leaves nothing written.
// `now` (a `now_utc` text) becomes the sale's time. Never touches the network.
std::expected<LocalSale, TillError> charge(db::Connection& conn, std::string_view business_id,
                                           const ChargeRequest& request, std::string_view now);

// The business's next till number, "P-0001" onwards, and stores the counter.
// Meant to run inside the charge's transaction.
db::Result<std::string> next_provisional(db::Connection& conn, std::string_view business_id);

// Reads one row of the sales query (the 18 columns `sale` selects) as a LocalSale.
db::Result<LocalSale> row_sale(const db::Statement& row);

// The business's sale with that client reference, or none.
db::Result<std::optional<LocalSale>> sale(db::Connection& conn, std::string_view business_id,
                                          std::string_view client_ref);

// The business's sales created at or after `since` (none: all), newest first,
// at most `limit` (bound as given; the command bounds it).
db::Result<std::vector<LocalSale>> recent_sales(db::Connection& conn, std::string_view business_id,
                                                const std::optional<std::string>& since, int64_t limit);

// Marks the sale returned; an unknown reference changes nothing. Totals, lines,
// stock and the outbox stay as they are.
db::Result<void> mark_returned(db::Connection& conn, std::string_view business_id, std::string_view client_ref,
                               std::string_view reason, std::string_view returned_at);

// Parks a ticket: prices its lines (only unknown products are refused) and
// stores it with a fresh "hold-" id. Nothing is queued and no stock moves.
std::expected<HeldSale, TillError> hold(db::Connection& conn, std::string_view business_id, std::string_view label,
                                        const std::optional<std::string>& customer_name,
                                        const std::vector<CartLine>& lines, std::string_view now);

// The business's held tickets, oldest first.
db::Result<std::vector<HeldSale>> holds(db::Connection& conn, std::string_view business_id);

// Removes and returns the business's held ticket with that id; none when no
// ticket has it.
db::Result<std::optional<HeldSale>> take_hold(db::Connection& conn, std::string_view business_id,
                                              std::string_view id);

// One record per payment part of every sale whose outbox row is "queued" or
// "failed" (sales on account excluded), newest sale first.
db::Result<std::vector<PendingMoney>> pending_money(db::Connection& conn, std::string_view business_id);

}  // namespace vek_core::till
