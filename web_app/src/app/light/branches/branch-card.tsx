// One branch: its code and state, tills and staff counts, 30-day figures, and
// the staff and tills panels.
import { useState } from "react";
import { usePageData } from "@web/lib/page-frame/page-data";
import { listOf } from "@web/lib/page-kit/data";
import {
  activeLocations,
  cardFigures,
  LOCATIONS_PATH,
  locationStatus,
  memberText,
  membersPath,
  TEXT,
  tillLine,
  type BranchItem,
  type BranchStat,
  type Member,
} from "./branches-logic";

export interface BranchCardProps {
  branch: BranchItem;
  stat: BranchStat | undefined;
  token: string;
  scope: string | null;
  busy: boolean;
  staffOpen: boolean;
  onStaff: () => void;
  onMakeMain: () => void;
  onClose: () => void;
  // resolves true when the till moved
  onAttach: (locationId: string, branchId: string | null) => Promise<boolean>;
}

export function BranchCard({ branch: b, stat, token, scope, busy, staffOpen, onStaff, onMakeMain, onClose, onAttach }: BranchCardProps) {
  const [tillsOpen, setTillsOpen] = useState(false);
  const figures = cardFigures(stat);
  return (
    <li className={`vek-br-card${b.is_active ? "" : " vek-br-closed"}`} data-branch={b.id}>
      <div className="vek-br-head">
        <strong>{b.name}</strong>
        {b.code ? <span className="vek-br-code">{b.code}</span> : null}
        {b.is_primary ? <span className="vek-br-chip vek-br-main">{TEXT.main}</span> : null}
        {!b.is_active ? <span className="vek-br-chip">{TEXT.closed}</span> : null}
      </div>
      <p className="vek-muted vek-br-line">{tillLine(b)}</p>
      {b.is_active && b.stock_location_count === 0 ? <p className="vek-br-warn">{TEXT.noTill}</p> : null}
      {b.is_active ? (
        <dl className="vek-br-figures">
          <div>
            <dt>{TEXT.revenue}</dt>
            <dd>{figures.revenue}</dd>
          </div>
          <div>
            <dt>{TEXT.spent}</dt>
            <dd>{figures.spent}</dd>
          </div>
          <div>
            <dt>{TEXT.kept}</dt>
            <dd className={figures.keptBad ? "vek-br-bad" : undefined}>{figures.kept}</dd>
          </div>
          <div>
            <dt>{TEXT.stockUnits}</dt>
            <dd>{figures.stock}</dd>
          </div>
        </dl>
      ) : null}
      {b.is_primary ? <p className="vek-muted vek-br-note">{TEXT.mainNote}</p> : null}
      <div className="vek-row vek-br-buttons">
        <button type="button" aria-expanded={staffOpen} onClick={onStaff}>
          {staffOpen ? TEXT.hideStaff : TEXT.staff}
        </button>
        <button type="button" aria-expanded={tillsOpen} onClick={() => setTillsOpen((v) => !v)}>
          {tillsOpen ? TEXT.hideTills : TEXT.tills}
        </button>
        {b.is_active && !b.is_primary ? (
          <>
            <button type="button" disabled={busy} onClick={onMakeMain}>
              {TEXT.makeMain}
            </button>
            <button type="button" className="vek-br-danger" disabled={busy} onClick={onClose}>
              {TEXT.close}
            </button>
          </>
        ) : null}
      </div>
      {staffOpen ? <StaffPanel branchId={b.id} token={token} scope={scope} /> : null}
      {tillsOpen ? <TillsPanel branchId={b.id} token={token} scope={scope} onAttach={onAttach} /> : null}
    </li>
  );
}

function StaffPanel({ branchId, token, scope }: { branchId: string; token: string; scope: string | null }) {
  const members = usePageData<unknown>(membersPath(branchId), token, { scope });
  const list = listOf<Member>(members.data);
  return (
    <section className="vek-br-panel" aria-label={TEXT.staffTitle}>
      <h3>{TEXT.staffTitle}</h3>
      {members.data === null ? null : list.length === 0 ? (
        <p className="vek-muted">{TEXT.noStaff}</p>
      ) : (
        <ul>
          {list.map((m) => {
            const t = memberText(m);
            return (
              <li key={m.user_id}>
                <span>{t.name}</span>
                <span className="vek-muted">{t.role}</span>
              </li>
            );
          })}
        </ul>
      )}
    </section>
  );
}

function TillsPanel({ branchId, token, scope, onAttach }: { branchId: string; token: string; scope: string | null; onAttach: BranchCardProps["onAttach"] }) {
  const overview = usePageData<unknown>(LOCATIONS_PATH, token, { scope });
  const [moving, setMoving] = useState<string | null>(null);
  const locations = activeLocations(overview.data);
  const move = async (id: string, to: string | null) => {
    if (moving) return;
    setMoving(id);
    if (await onAttach(id, to)) overview.reload();
    setMoving(null);
  };
  return (
    <section className="vek-br-panel" aria-label={TEXT.tillsTitle}>
      <h3>{TEXT.tillsTitle}</h3>
      <p className="vek-muted">{TEXT.tillsBody}</p>
      <ul>
        {locations.map((l) => {
          const here = l.branch_id === branchId;
          return (
            <li key={l.id}>
              <span>{l.label}</span>
              <span className="vek-muted">{locationStatus(l, branchId)}</span>
              <button type="button" disabled={moving !== null} onClick={() => void move(l.id, here ? null : branchId)}>
                {moving === l.id ? TEXT.working : here ? TEXT.detach : TEXT.attach}
              </button>
            </li>
          );
        })}
      </ul>
    </section>
  );
}
