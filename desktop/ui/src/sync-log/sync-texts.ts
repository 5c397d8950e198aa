// Texts of the sync panel and the sync log page, built from the native outbox,
// the sync log and a sync report.
import type { LogRun, OutboxItem, SentItem, SyncReport } from "../start/native-types";

export type { LogRun, OutboxItem, SentItem, SyncReport };

export type RunTone = "bad" | "warn" | "ok" | "quiet";

const KIND_NAMES: Record<string, string> = {
  pos_sale: "Sale",
  cash_movement: "Cash in or out",
  sale_return: "Return",
};

// The log page's name for an outbox kind.
export function kindName(kind: string): string {
  return KIND_NAMES[kind] ?? kind.replaceAll("_", " ");
}

// The panel names sales only; other kinds show as stored.
export function panelKindName(kind: string): string {
  return kind === "pos_sale" ? "Sale" : kind;
}

export function attemptsText(n: number): string {
  return `${n} attempt${n === 1 ? "" : "s"}`;
}

export function runSummary(run: LogRun): { text: string; tone: RunTone } {
  if (run.error) return { text: run.error, tone: run.pushed > 0 ? "warn" : "bad" };
  const parts: string[] = [];
  if (run.pushed > 0) parts.push(`${run.pushed} sent`);
  if (run.failed > 0) parts.push(`${run.failed} refused`);
  if (run.pulled) parts.push("catalogue up to date");
  const text = parts.length > 0 ? parts.join(" · ") : "Checked — nothing to send";
  const tone: RunTone = run.failed > 0 ? "warn" : run.pushed > 0 ? "ok" : "quiet";
  return { text, tone };
}

function reportCounts(report: SyncReport): { pushed: number; failed: number } {
  return { pushed: report.push?.pushed ?? 0, failed: report.push?.failed ?? 0 };
}

// The panel's line after "Sync now".
export function panelSyncResult(report: SyncReport): string {
  if (report.error) return `Stopped: ${report.error}`;
  const { pushed, failed } = reportCounts(report);
  const parts: string[] = [];
  if (pushed > 0) parts.push(`${pushed} sent`);
  if (failed > 0) parts.push(`${failed} refused`);
  if (report.pulled) parts.push("catalog refreshed");
  return parts.length > 0 ? `Done: ${parts.join(", ")}.` : "Everything was already up to date.";
}

// The log page's line after "Sync now".
export function pageSyncResult(report: SyncReport): string {
  if (report.error) return `Stopped: ${report.error}`;
  const { pushed, failed } = reportCounts(report);
  if (pushed > 0 || failed > 0) return `${pushed} sent, ${failed} refused.`;
  return "Everything was already up to date.";
}

// The second line of a pending row on the log page.
export function pendingDetail(item: OutboxItem): string {
  if (item.status === "failed") return `Refused by the server: ${item.error ? item.error : "no reason given"}`;
  if (item.error) return `Waiting — last try: ${item.error}`;
  return "Waiting for the next sync";
}

// "to {last_at} · {n} times" for a run that repeated, else null.
export function repeatText(run: LogRun, formatTime: (t: string) => string): string | null {
  return run.repeats > 1 ? `to ${formatTime(run.last_at)} · ${run.repeats} times` : null;
}

export function sentDetail(item: SentItem, formatTime: (t: string) => string): string {
  const synced = item.synced_at ? formatTime(item.synced_at) : "—";
  const tries = item.attempts > 1 ? ` · after ${item.attempts} tries` : "";
  return `Recorded ${formatTime(item.created_at)} · reached the books ${synced}${tries}`;
}

export const SUPPORT_RUN_LIMIT = 60;

export interface SupportCopyFacts {
  nowText: string;
  business: string | null;
  statusTitle: string;
  statusDetail: string;
  pending: readonly OutboxItem[];
  runs: readonly LogRun[]; // newest first, as the log answers
  formatTime: (t: string) => string;
}

// The plain-text report "Copy for support" puts on the clipboard.
export function supportCopyText(f: SupportCopyFacts): string {
  const lines = [
    `VEK Desktop logs — ${f.nowText}`,
    `Business: ${f.business ? f.business : "—"}`,
    `Status: ${f.statusTitle} — ${f.statusDetail}`,
    "",
    `Waiting or refused (${f.pending.length}):`,
  ];
  for (const p of f.pending) {
    const fields = [f.formatTime(p.created_at), kindName(p.kind), p.status, attemptsText(p.attempts), p.error ?? ""];
    lines.push(`  ${fields.join("  ")}`);
  }
  lines.push("", "Sync history:");
  for (const run of f.runs.slice(0, SUPPORT_RUN_LIMIT)) {
    const repeat = run.repeats > 1 ? ` … ${f.formatTime(run.last_at)} (×${run.repeats})` : "";
    lines.push(`  ${f.formatTime(run.at)}${repeat}  ${runSummary(run).text}`);
  }
  return lines.join("\n");
}
