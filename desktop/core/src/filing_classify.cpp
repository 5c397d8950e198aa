// Which activity folder a document goes to, from its name, title and route.
#include <initializer_list>

#include "vek_core/filing.h"

namespace vek_core::filing {
namespace {

// Missing text becomes an empty string, so the rules below need no null checks. Only A to Z are
// changed; bytes of other UTF-8 characters pass through as they are.
std::string ascii_lower(const std::optional<std::string>& text) {
  std::string out = text.value_or("");
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Plain substring search with exact case. It relies on lower-cased text and on needles that are
// written in lower case.
bool contains_any(std::string_view text, std::initializer_list<std::string_view> needles) {
  for (std::string_view n : needles) {
    if (text.find(n) != std::string_view::npos) return true;
  }
  return false;
}

bool starts_with_any(std::string_view text, std::initializer_list<std::string_view> prefixes) {
  for (std::string_view p : prefixes) {
    if (text.starts_with(p)) return true;
  }
  return false;
}

}  // namespace

ActivityKind classify_activity(const std::optional<std::string>& activity, const std::optional<std::string>& route,
                               const std::optional<std::string>& name, const std::optional<std::string>& title) {
  // A recognised activity key overrides every rule below. An unknown key is not an error; the
  // document is then classified as if no activity had been given.
  if (activity) {
    if (auto kind = ActivityKind::from_key(*activity)) return *kind;
  }
  const std::string r = ascii_lower(route);
  const std::string n = ascii_lower(name);
  const std::string t = ascii_lower(title);
  // The name and title are searched together, so a keyword may span the two.
  const std::string s = n + " " + t;

  // Name and title rules come first, in this order; route rules only after.
  if (contains_any(s, {"screenshot"})) return ActivityKind::Screenshots;
  if (starts_with_any(n, {"screenshot-", "vek-screen"})) return ActivityKind::Screenshots;
  // These phrases need a space, so "z report" does not match a name such as "z-report-12.html";
  // the prefix rule that follows catches that form.
  if (contains_any(s, {"z report", "x report", "shift report"})) return ActivityKind::Shifts;
  if (starts_with_any(n, {"shift-", "z-report", "x-report"})) return ActivityKind::Shifts;
  if (contains_any(s, {"receipt"})) return ActivityKind::Receipts;
  // The title gets its own prefix test because in the joined text it starts after the name and a
  // space.
  if (n.starts_with("rcp-") || t.starts_with("rcp-")) return ActivityKind::Receipts;
  // Order decides mixed wording: "Supplier invoice 12" matches here and goes to Suppliers before
  // the invoice rule sees it.
  if (contains_any(s, {"purchase order", "supplier", "creditor", "payment-run", "payment run"})) {
    return ActivityKind::Suppliers;
  }
  if (starts_with_any(n, {"po-", "bill-"})) return ActivityKind::Suppliers;
  // Likewise "Tax invoice" lands in Invoices, because the tax keywords are tested later.
  if (contains_any(s, {"invoice"}) || n.starts_with("inv-") || t.starts_with("inv-")) return ActivityKind::Invoices;
  if (contains_any(s, {"payslip", "payroll", "payout", "we are hiring"})) return ActivityKind::Payroll;
  if (n.starts_with("people-")) return ActivityKind::Payroll;
  if (contains_any(s, {"tax", "efris", "etims", "vat"})) return ActivityKind::Tax;
  if (contains_any(s, {"profit and loss", "profit & loss", "balance sheet", "cash flow", "financial statement"})) {
    return ActivityKind::Reports;
  }
  if (n.starts_with("statements-")) return ActivityKind::Reports;
  if (contains_any(s, {"credit book", "credit-book", "installment", "customer"})) return ActivityKind::Customers;
  if (contains_any(s, {"transactions", "balances", "ledger", "cashbook", "reconciliation"})) {
    return ActivityKind::Transactions;
  }
  if (contains_any(s, {"product", "inventory", "stock"})) return ActivityKind::Products;

  // "/till" must match the whole route. As a substring it would also claim every other page below
  // "/till".
  if (contains_any(r, {"/till/receipts", "/receipts", "/sell"}) || r == "/till") return ActivityKind::Receipts;
  if (contains_any(r, {"/invoices"})) return ActivityKind::Invoices;
  // A route such as "/reports/tax" stops here, so it is filed under Reports and not under Tax.
  if (contains_any(r, {"/reports", "/accounting", "/budget", "/forecast"})) return ActivityKind::Reports;
  // "/reconcil" is a cut stem, so it covers both "/reconcile" and "/reconciliation".
  if (contains_any(r, {"/money", "/transactions", "/balances", "/ledger", "/reconcil"})) {
    return ActivityKind::Transactions;
  }
  if (contains_any(r, {"/customers", "/credit", "/installments"})) return ActivityKind::Customers;
  if (contains_any(r, {"/bills", "/purchase", "/suppliers"})) return ActivityKind::Suppliers;
  if (contains_any(r, {"/products", "/inventory", "/locations"})) return ActivityKind::Products;
  if (contains_any(r, {"/payroll", "/people", "/hr", "/employee"})) return ActivityKind::Payroll;
  if (contains_any(r, {"/tax", "/efris"})) return ActivityKind::Tax;
  // Neither the names nor the route matched, so the general folder takes the document.
  // Classification therefore has a result for any input, including four missing values.
  return ActivityKind::Documents;
}

}  // namespace vek_core::filing
