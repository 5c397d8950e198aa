import { describe, expect, it } from "vitest";
import {
  DEFAULT_FORM,
  EXPORT_TYPES,
  figures,
  filterSummary,
  historyTitle,
  jobBody,
  jobStatus,
  jobWhen,
  scheduleBody,
  scheduleLine,
  scheduleTarget,
  type ExportJob,
  type ExportSchedule,
} from "./export-logic";

const job = (over: Partial<ExportJob>): ExportJob => ({ id: "j", export_type: "transactions_csv", status: "completed", filename: "f.csv", created_at: "2026-03-10T08:00:00Z", row_count: 10, filters: {}, ...over });

describe("export bodies", () => {
  it("sends every filter with a job, empty ones as null, whatever the type offers", () => {
    expect(jobBody({ ...DEFAULT_FORM, type: "customers_csv" })).toEqual({
      export_type: "customers_csv",
      range_key: "30d",
      review_status: null,
      transaction_type: null,
      money_location_id: null,
      supplier_name: null,
      date_from: null,
      date_to: null,
      include_inactive: false,
      limit: 250,
    });
  });

  it("sends a date range as the first day's local midnight and the last day's 23:59:59 local", () => {
    const b = jobBody({ ...DEFAULT_FORM, dateFrom: "2026-03-01", dateTo: "2026-03-10", supplier: "  Kato  " });
    expect(b.date_from).toBe(new Date(2026, 2, 1, 0, 0, 0).toISOString());
    expect(b.date_to).toBe(new Date(2026, 2, 10, 23, 59, 59).toISOString());
    expect(b.supplier_name).toBe("Kato");
  });

  it.each([
    ["", "in_app", "", "Transactions schedule", null],
    ["  Month end  ", "email", "books@okello.ug", "Month end", "books@okello.ug"],
    ["x", "in_app", "books@okello.ug", "x", null],
  ] as const)("schedule label %j by %s", (label, delivery, recipient, sentLabel, sentTo) => {
    const b = scheduleBody({ ...DEFAULT_FORM, label, delivery, recipient });
    expect(b).toMatchObject({ label: sentLabel, recipient_email: sentTo, cadence: "weekly", delivery_channel: delivery, export_type: "transactions_csv", range_key: "30d", limit: 250, review_status: null });
  });

  it("offers nine types with the filters of each", () => {
    expect(EXPORT_TYPES.map((t) => [t.label, t.filters.join(" ")])).toEqual([
      ["Transactions", "status direction account dates"],
      ["Customers", "inactive"],
      ["Products", "inactive"],
      ["Invoices", "dates"],
      ["Supplier bills", "dates"],
      ["Supplier statement", "supplier"],
      ["Accounting", "range"],
      ["Tax filing", "range"],
      ["Weekly summary", "range"],
    ]);
  });
});

describe("history and figures", () => {
  it("a completed job whose time does not read is not counted as today's, and nothing throws", () => {
    const now = new Date("2026-03-10T23:30:00Z");
    const jobs = [job({ created_at: "not a time" }), job({ created_at: undefined as unknown as string }), job({ created_at: "2026-03-10T01:00:00Z" })];
    expect(figures(jobs, now).find((f) => f.label === "Today")?.value).toBe("1");
  });

  it("counts files, completed ones, today's by the UTC date and their rows with en-US grouping", () => {
    const now = new Date("2026-03-10T23:30:00Z");
    const jobs = [
      job({ row_count: 1200, created_at: "2026-03-10T00:10:00Z" }),
      job({ row_count: 300, created_at: "2026-03-09T23:50:00Z" }),
      job({ status: "failed", row_count: null, created_at: "2026-03-10T09:00:00Z" }),
    ];
    expect(figures(jobs, now).map((f) => `${f.label} ${f.value}`)).toEqual(["Files prepared 3", "Completed 2", "Today 1", "Rows exported 1,500"]);
    expect(historyTitle(jobs)).toBe("3 files prepared");
    expect(historyTitle([jobs[0]!])).toBe("1 file prepared");
    expect(historyTitle([])).toBe("Recent prepared files");
    expect(jobStatus(jobs[2]!)).toBe("failed");
    expect(jobStatus(jobs[0]!)).toBe("Ready");
    expect(jobWhen(jobs[0]!)).toMatch(/ · 1,200 rows$/);
    expect(jobWhen(jobs[2]!)).not.toMatch(/rows/);
  });

  it.each([
    [{ review_status: "pending_review", transaction_type: "income" }, "Status: pending review, Direction: Money in"],
    [{ transaction_type: "expense", money_location_id: "loc-1" }, "Direction: Money out, Account: Cash drawer"],
    [{ include_inactive: true }, "Include inactive: Includes inactive"],
    [{ range_key: "ytd" }, "Range: Year to date"],
    [{ supplier_name: "Kato Ltd", range_key: "7d" }, "Supplier: Kato Ltd, Range: Last 7 days"],
    [{ include_inactive: false, review_status: null }, ""],
  ])("filters %j read %j", (filters, text) => {
    expect(filterSummary(filters, new Map([["loc-1", "Cash drawer"]]))).toBe(text);
  });

  it("describes a schedule's type, cadence, next run and destination", () => {
    const s: ExportSchedule = { id: "s", label: "x", export_type: "weekly_summary_txt", cadence: "weekly", delivery_channel: "email", recipient_email: null, next_run_at: "2026-03-16T06:00:00Z", is_active: true };
    expect(scheduleLine(s).replace(/\u202f/g, " ")).toMatch(/^Weekly summary · weekly · next Mar 1[56], \d{1,2}:00 [AP]M$/);
    expect(scheduleTarget(s)).toBe("→ owner email");
    expect(scheduleTarget({ ...s, recipient_email: "a@b.co" })).toBe("→ a@b.co");
    expect(scheduleTarget({ ...s, delivery_channel: "in_app" })).toBe("→ in-app");
  });
});
