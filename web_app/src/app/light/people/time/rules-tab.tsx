// The time rules: normal hours, how overtime is counted and paid, lateness
// and the clock-in photo; saved once something changed.
import { useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { LoadError } from "@ui/shared/widgets";
import { useBusinessData } from "@web/lib/page-kit/data";
import { usePeopleActionRunner } from "@web/lib/page-kit/people-action-runner";
import { readRules, RULES_PATH, rulesBody, rulesNote, TEXT, type Rules } from "./time-logic";
import { NoticeLine } from "@web/lib/page-kit/notice-line";
import { pageWrite } from "@web/lib/page-kit/write";

export function RulesTab() {
  const auth = useAuthSession({ requireBusiness: true });
  const data = useBusinessData<unknown>(auth, auth.session ? RULES_PATH : null);
  const runner = usePeopleActionRunner(data.reload);
  const loaded = readRules(data.data);
  const [typed, setTyped] = useState<Rules | null>(null);
  const rules = typed ?? loaded.rules;
  const set = (patch: Partial<Rules>) => setTyped({ ...rules, ...patch });
  const save = async () => {
    const done = await runner.run("rules", () => pageWrite(RULES_PATH, { method: "PUT", body: rulesBody(rules), queue: "never" }), TEXT.rulesSaved, TEXT.failed);
    if (done !== null) setTyped(null);
  };
  const field = (label: string, key: "hours_per_day" | "weekly_hours" | "overtime_rate" | "premium_rate" | "grace_minutes") => (
    <label className="vek-kit-field">
      {label}
      <input inputMode="decimal" value={rules[key]} onChange={(e) => set({ [key]: e.target.value })} />
    </label>
  );
  return (
    <section className="vek-time-section vek-time-rules">
      <LoadError error={data.error} isAuthError={data.isAuthError} onRetry={data.reload} stale={data.data !== null} what="the time rules" />
      {runner.error ? <p role="alert" className="vek-danger">{runner.error}</p> : null}
      <NoticeLine notice={runner.notice} faded={runner.faded} className="vek-notice" />
      {data.data !== null ? (
        <form
          onSubmit={(e) => {
            e.preventDefault();
            if (typed && runner.busy === null) void save();
          }}
        >
          {field(TEXT.hoursPerDay, "hours_per_day")}
          {field(TEXT.weeklyHours, "weekly_hours")}
          <label className="vek-kit-field">
            {TEXT.overtimeBasis}
            <select className="vek-kit-select" value={rules.overtime_basis} onChange={(e) => set({ overtime_basis: e.target.value === "week" ? "week" : "day" })}>
              <option value="day">{TEXT.basisDay}</option>
              <option value="week">{TEXT.basisWeek}</option>
            </select>
          </label>
          {field(TEXT.overtimeRate, "overtime_rate")}
          {field(TEXT.premiumRate, "premium_rate")}
          {field(TEXT.grace, "grace_minutes")}
          <label className="vek-kit-field">
            {TEXT.selfie}
            <select className="vek-kit-select" value={rules.selfie} onChange={(e) => set({ selfie: e.target.value as Rules["selfie"] })}>
              <option value="off">{TEXT.selfieOff}</option>
              <option value="optional">{TEXT.selfieOptional}</option>
              <option value="required">{TEXT.selfieRequired}</option>
            </select>
          </label>
          <p className="vek-muted">{rulesNote(loaded.country)}</p>
          <button type="submit" className="vek-primary" disabled={!typed || runner.busy !== null}>
            {TEXT.saveRules}
          </button>
        </form>
      ) : null}
    </section>
  );
}
