// The console's frame: tiles, quick actions, the setup watchlist, the section
// cards, people analytics and the people search with its department scope.
import type { ReactNode } from "react";
import { PageLink } from "@ui/shared/page-link";
import { peoplePath } from "@ui/shared/router";
import {
  BAR_EMPTY,
  C,
  GAP_CARDS,
  clearApprovalsText,
  gapCountText,
  gapTotal,
  matchesText,
  needingSetup,
  needsText,
  scopeOptions,
  tilesOf,
  type Bar,
  type ConsoleWorkspace,
  type Mode,
  type Section,
  analyticsOf,
} from "./console-logic";
import type { FormId } from "./console-forms-logic";
import type { HrEmployee } from "./hr-logic";

const here = () => window.location.pathname;

export function Tiles({ w }: { w: ConsoleWorkspace }) {
  return (
    <div className="vek-hrc-tiles">
      {tilesOf(w).map((t) => (
        <div key={t.label} className="vek-hrc-tile">
          <span>{t.label}</span>
          <strong>{t.value}</strong>
          <small>{t.detail}</small>
        </div>
      ))}
    </div>
  );
}

export const QUICK: ReadonlyArray<{ label: string; form: FormId | "employee" | "import" }> = [
  { label: "Add employee", form: "employee" },
  { label: "Import employees", form: "import" },
  { label: "Log attendance", form: "attendance" },
  { label: "Record leave", form: "leave" },
  { label: "Schedule shift", form: "shift" },
  { label: "Add department", form: "department" },
  { label: "Add role", form: "role" },
];

export function QuickActions({ queue, isOwner, open, importButton }: { queue: number; isOwner: boolean; open: (f: FormId | "employee") => void; importButton: ReactNode }) {
  return (
    <div className="vek-hrc-quick" role="group" aria-label="Quick actions">
      {QUICK.map((q) =>
        q.form === "import" ? (
          isOwner ? <span key={q.label}>{importButton}</span> : null
        ) : (
          <button key={q.label} type="button" onClick={() => open(q.form as FormId | "employee")}>
            {q.label}
          </button>
        ),
      )}
      {queue > 0 ? (
        <PageLink href={peoplePath(here(), C.inboxHref)} className="vek-hrc-clear">
          {clearApprovalsText(queue)}
        </PageLink>
      ) : null}
    </div>
  );
}

export function Watchlist({ people, onEdit }: { people: readonly HrEmployee[]; onEdit: (e: HrEmployee) => void }) {
  const needing = needingSetup(people);
  return (
    <section className="vek-hr-card vek-hrc-watch" aria-label={C.watchTitle}>
      <h2>{C.watchTitle}</h2>
      <p className="vek-muted">{C.watchSub}</p>
      <div className="vek-hrc-gaps">
        {GAP_CARDS.map((g) => (
          <div key={g.gap} className="vek-hrc-gap">
            <strong>
              {g.title} · {gapTotal(people, g.gap)}
            </strong>
            <small>{g.text}</small>
          </div>
        ))}
      </div>
      <h3>{C.needingSetup}</h3>
      {needing.length === 0 ? (
        <p className="vek-muted">{C.clean}</p>
      ) : (
        <ul className="vek-hr-list">
          {needing.map(({ person, gaps }) => (
            <li key={person.id} className="vek-hr-row">
              <button type="button" className="vek-hr-link" onClick={() => onEdit(person)}>
                {person.full_name}
              </button>
              <span className="vek-muted">
                {gapCountText(gaps.length)} · {needsText(gaps)}
              </span>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}

export function SectionTabs({ section, pick, pendingLeave, profiles }: { section: Section; pick: (s: Section) => void; pendingLeave: number; profiles: number }) {
  const badge = (s: Section) => (s === "Policies" && pendingLeave > 0 ? pendingLeave : s === "Access" && profiles > 0 ? profiles : null);
  return (
    <div className="vek-kit-tabs" role="tablist" aria-label="Sections">
      {(["People", "Structure", "Policies", "Operations", "Access"] as const).map((s) => (
        <button key={s} type="button" role="tab" className="vek-kit-tab" aria-selected={section === s} onClick={() => pick(s)}>
          {s}
          {badge(s) !== null ? <span className="vek-kit-count"> {badge(s)}</span> : null}
        </button>
      ))}
    </div>
  );
}

export function NavCards({ w, inScope, queue, profiles, go }: { w: ConsoleWorkspace; inScope: number; queue: number; profiles: number; go: (s: Section, m?: Mode, id?: string) => void }) {
  const cards: Array<[string, string, () => void]> = [
    ["Overview", "Workspace pulse", () => go("People", undefined, "vek-hrc-analytics")],
    ["Approvals", `${queue} waiting`, () => go("Operations", "Time and leave")],
    ["Analytics", "Charts and hotspots", () => go("People", undefined, "vek-hrc-analytics")],
    ["People setup", `${inScope} in scope`, () => go("People", "Employee setup")],
    ["Structure", `${w.departmentsFull.length} depts`, () => go("Structure")],
    ["Policies", `${w.leave_policies.length} rules`, () => go("Policies")],
    ["Operations", `${w.shift_schedules.length} shifts`, () => go("Operations")],
    ["Access", `${profiles} profiles`, () => go("Access")],
  ];
  return (
    <nav className="vek-hrc-nav" aria-label="Console">
      {cards.map(([title, sub, onClick]) => (
        <button key={title} type="button" className="vek-hrc-navcard" onClick={onClick}>
          <strong>{title}</strong>
          <small>{sub}</small>
        </button>
      ))}
      <PageLink href={C.payrollHref} className="vek-hrc-navcard">
        <strong>Payroll</strong>
        <small>Pay readiness</small>
      </PageLink>
    </nav>
  );
}

function BarList({ title, rows, empty }: { title: string; rows: Bar[]; empty: string }) {
  return (
    <div className="vek-hrc-bars" role="group" aria-label={title}>
      <h3>{title}</h3>
      {rows.length === 0 ? (
        <p className="vek-muted">{empty}</p>
      ) : (
        rows.map((b) => (
          <div key={b.label} className="vek-hrc-bar">
            <span>{b.label}</span>
            <span className="vek-hrc-bar-track">
              <span className="vek-hrc-bar-fill" style={{ width: `${b.width}%` }} />
            </span>
            <strong>{b.value}</strong>
          </div>
        ))
      )}
    </div>
  );
}

export function Analytics({ w, people, ids, go }: { w: ConsoleWorkspace; people: readonly HrEmployee[]; ids: ReadonlySet<string>; go: (s: Section, m?: Mode) => void }) {
  const a = analyticsOf(w, people, ids);
  const total = a.attendance.reduce((n, x) => n + x.value, 0);
  return (
    <section id="vek-hrc-analytics" className="vek-hr-card" aria-label={C.analytics}>
      <div className="vek-hr-card-head">
        <div>
          <h2>{C.analytics}</h2>
          <p className="vek-muted">{C.analyticsSub}</p>
        </div>
        <span className="vek-hr-badge">{C.analyticsLive}</span>
      </div>
      <div className="vek-hrc-analytics">
        <BarList title="Department coverage" rows={a.coverage} empty={BAR_EMPTY.coverage} />
        <BarList title="Approvals backlog" rows={a.backlog} empty={BAR_EMPTY.backlog} />
        <BarList title="Lifecycle pressure" rows={a.lifecycle} empty={BAR_EMPTY.lifecycle} />
        <BarList title="Reviews and benefits" rows={a.reviews} empty={BAR_EMPTY.reviews} />
        <div className="vek-hrc-bars" role="group" aria-label="Today's attendance">
          <h3>Today&apos;s attendance</h3>
          <div className="vek-hrc-stack">
            {a.attendance.map((x) => (total > 0 && x.value > 0 ? <span key={x.label} className={`vek-hrc-stack-${x.label.replace(/\s/g, "").toLowerCase()}`} style={{ width: `${(x.value / total) * 100}%` }} title={`${x.label} ${x.value}`} /> : null))}
          </div>
          <p className="vek-muted">{a.attendance.map((x) => `${x.label} ${x.value}`).join(" · ")}</p>
        </div>
        <div className="vek-hrc-bars" role="group" aria-label={C.shortcuts}>
          <h3>{C.shortcuts}</h3>
          <button type="button" className="vek-hr-link" onClick={() => go("Operations", "Time and leave")}>
            Clear approvals queue
          </button>
          <button type="button" className="vek-hr-link" onClick={() => go("Access")}>
            Manage employee access
          </button>
          <PageLink href={C.payrollHref} className="vek-hr-link">
            Move to payroll readiness
          </PageLink>
        </div>
      </div>
    </section>
  );
}

export function FindPeople({ w, text, setText, dept, setDept, matches }: { w: ConsoleWorkspace; text: string; setText: (t: string) => void; dept: string; setDept: (d: string) => void; matches: number }) {
  return (
    <section className="vek-hrc-find" aria-label={C.findPeople}>
      <h2>{C.findPeople}</h2>
      <input type="search" aria-label={C.search} placeholder={C.search} value={text} onChange={(e) => setText(e.target.value)} />
      <select aria-label="Department scope" value={dept} onChange={(e) => setDept(e.target.value)}>
        {scopeOptions(w).map((o) => (
          <option key={o.id} value={o.id}>
            {o.label}
          </option>
        ))}
      </select>
      <button type="button" onClick={() => (setText(""), setDept(""))}>
        {C.clear}
      </button>
      <span className="vek-muted">{matchesText(matches)}</span>
    </section>
  );
}
