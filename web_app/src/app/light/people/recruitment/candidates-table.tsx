// The candidates of every role, one role, or the talent pool: filters, sort,
// the columns, and the bulk bar for the ones chosen.
import { useState } from "react";
import { PageLink } from "@ui/shared/page-link";
import { LoadError } from "@ui/shared/widgets";
import { relativeTimeText } from "@web/lib/page-helpers";
import { useBusinessData, type PageAccount } from "@web/lib/page-kit/data";
import { SearchBox, useDebouncedSearch } from "@web/lib/page-kit/list-toolbar";
import { runWrite, pageWrite } from "@web/lib/page-kit/write";
import {
  H, PIPELINE, SOURCE_WORDS, STAGES, TABLE, bulkReport, bulkWhat, candidateHref, candidatesPath, chosenText, contactLine, cvMatchText, knockoutText, otherRolesText,
  sortCandidates, sourceWord, stageWord, type BulkAnswer, type CandidateRow, type SortKey,
} from "./hiring-logic";
import { MessageDialog } from "./message-dialog";
import { RejectDialog } from "./reject-dialog";
import { Stars } from "./stars";

export function CandidatesTable({ account, roles, roleId, pool, onNotice }: {
  account: PageAccount;
  // the roles to filter by; none on a role's own page
  roles: ReadonlyArray<{ id: string; title: string }> | null;
  roleId?: string;
  pool?: boolean;
  onNotice: (text: string | null, error: string | null) => void;
}) {
  const search = useDebouncedSearch(() => undefined);
  const [role, setRole] = useState("");
  const [stage, setStage] = useState("");
  const [source, setSource] = useState("");
  const [tag, setTag] = useState("");
  const [sort, setSort] = useState<SortKey>("Newest first");
  const [chosen, setChosen] = useState<Set<string>>(new Set());
  const [messaging, setMessaging] = useState(false);
  const [rejecting, setRejecting] = useState(false);
  const [tagText, setTagText] = useState("");
  const [busy, setBusy] = useState(false);
  const path = candidatesPath({ q: search.applied, roleId: roleId ?? role, stage, source, tag, pool: pool === true });
  const data = useBusinessData<{ items?: CandidateRow[]; tags?: string[] }>(account, path);
  const rows = sortCandidates(data.data?.items ?? [], sort);
  const tags = data.data?.tags ?? [];
  const allChosen = rows.length > 0 && rows.every((r) => chosen.has(r.id));
  // a choice made before the filter changed reaches only the rows still shown
  const picked = rows.filter((r) => chosen.has(r.id));

  const bulk = async (what: string, body: Record<string, unknown>) => {
    setBusy(true);
    const out = await runWrite(() => pageWrite<BulkAnswer>("/hr/hiring/bulk", { method: "POST", body: { ids: picked.map((r) => r.id), ...body }, queue: "never" }), { failed: TABLE.failed });
    setBusy(false);
    if (out.kind === "failed") return onNotice(null, out.error);
    onNotice(bulkReport(what, out.data ?? { done: 0, failed: [] }), null);
    setChosen(new Set());
    data.reload();
  };

  return (
    <div className="vek-hiring-table">
      <div className="vek-kit-toolbar">
        <SearchBox label={TABLE.search} value={search.typed} onChange={search.setTyped} />
        {roles ? (
          <select aria-label={TABLE.everyRole} value={role} onChange={(e) => setRole(e.target.value)}>
            <option value="">{TABLE.everyRole}</option>
            {roles.map((r) => (
              <option key={r.id} value={r.id}>
                {r.title}
              </option>
            ))}
          </select>
        ) : null}
        <select aria-label={TABLE.everyStage} value={stage} onChange={(e) => setStage(e.target.value)}>
          <option value="">{TABLE.everyStage}</option>
          {STAGES.map((s) => (
            <option key={s} value={s}>
              {stageWord(s)}
            </option>
          ))}
        </select>
        <select aria-label={TABLE.everySource} value={source} onChange={(e) => setSource(e.target.value)}>
          <option value="">{TABLE.everySource}</option>
          {Object.keys(SOURCE_WORDS).map((s) => (
            <option key={s} value={s}>
              {sourceWord(s)}
            </option>
          ))}
        </select>
        <select aria-label={TABLE.anyTag} value={tag} onChange={(e) => setTag(e.target.value)}>
          <option value="">{TABLE.anyTag}</option>
          {tags.map((t) => (
            <option key={t} value={t}>
              {t}
            </option>
          ))}
        </select>
        <select aria-label="Sort" value={sort} onChange={(e) => setSort(e.target.value as SortKey)}>
          {TABLE.sorts.map((s) => (
            <option key={s}>{s}</option>
          ))}
        </select>
      </div>
      {picked.length > 0 ? (
        <div className="vek-hiring-bulk" role="toolbar" aria-label={chosenText(picked.length)}>
          <strong>{chosenText(picked.length)}</strong>
          <select aria-label={TABLE.moveTo} value="" disabled={busy} onChange={(e) => e.target.value && void bulk(bulkWhat.move(e.target.value), { action: "move", stage: e.target.value })}>
            <option value="">{TABLE.moveTo}</option>
            {PIPELINE.filter((s) => s !== "hired").map((s) => (
              <option key={s} value={s}>
                {stageWord(s)}
              </option>
            ))}
          </select>
          <button type="button" disabled={busy} onClick={() => setMessaging(true)}>
            {H.message}
          </button>
          <button type="button" disabled={busy} onClick={() => setRejecting(true)}>
            {H.notThisTime}
          </button>
          <button type="button" disabled={busy} onClick={() => void bulk(bulkWhat.pool(!pool), { action: "pool", in_pool: !pool })}>
            {pool ? TABLE.outOfPool : TABLE.keepInPool}
          </button>
          <input aria-label={TABLE.tag} placeholder={TABLE.tag} value={tagText} onChange={(e) => setTagText(e.target.value)} />
          <button type="button" disabled={busy || tagText.trim() === ""} onClick={() => void bulk(bulkWhat.tag(tagText.trim().toLowerCase()), { action: "tag", tag: tagText.trim().toLowerCase() })}>
            {TABLE.tagButton}
          </button>
          <button type="button" onClick={() => setChosen(new Set())}>
            {TABLE.clear}
          </button>
        </div>
      ) : null}
      <LoadError error={data.error} isAuthError={data.isAuthError} onRetry={data.reload} stale={data.data !== null} what="the candidates" />
      {data.data === null ? (
        data.error ? null : <p className="vek-muted">{H.loading}</p>
      ) : rows.length === 0 ? (
        <p className="vek-muted vek-hiring-empty">{pool ? H.nobodyInPool : H.nobodyMatches}</p>
      ) : (
        <table className="vek-hiring-grid">
          <thead>
            <tr>
              <th>
                <input type="checkbox" aria-label={TABLE.chooseAll} checked={allChosen} onChange={() => setChosen(allChosen ? new Set() : new Set(rows.map((r) => r.id)))} />
              </th>
              {TABLE.columns.filter((c) => c !== "Role" || roles).map((c) => (
                <th key={c}>{c}</th>
              ))}
            </tr>
          </thead>
          <tbody>
            {rows.map((c) => (
              <tr key={c.id}>
                <td>
                  <input
                    type="checkbox"
                    aria-label={`Choose ${c.full_name}`}
                    checked={chosen.has(c.id)}
                    onChange={() => {
                      const next = new Set(chosen);
                      if (next.has(c.id)) next.delete(c.id);
                      else next.add(c.id);
                      setChosen(next);
                    }}
                  />
                </td>
                <td>
                  <PageLink href={candidateHref(c.id)}>{c.full_name}</PageLink>
                  <div className="vek-muted">{contactLine(c)}</div>
                  {c.knockout.length > 0 ? <div className="vek-hiring-flag" title={c.knockout.join(" · ")}>{knockoutText(c.knockout.length)}</div> : null}
                  {c.other_applications > 0 ? <div className="vek-muted">{otherRolesText(c.other_applications)}</div> : null}
                  {c.tags.length > 0 ? (
                    <div className="vek-hiring-tags">
                      {c.tags.map((t) => (
                        <span key={t} className="vek-hiring-chip">
                          {t}
                        </span>
                      ))}
                    </div>
                  ) : null}
                </td>
                {roles ? <td>{c.role_title ?? "—"}</td> : null}
                <td>{stageWord(c.stage)}</td>
                <td>{cvMatchText(c)}</td>
                <td>
                  <Stars value={c.rating} />
                </td>
                <td>{sourceWord(c.source)}</td>
                <td>{relativeTimeText(c.applied_at)}</td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
      {rejecting ? (
        <RejectDialog
          account={account}
          candidates={picked}
          onClose={() => setRejecting(false)}
          onDone={(text) => {
            setRejecting(false);
            setChosen(new Set());
            onNotice(text, null);
            data.reload();
          }}
        />
      ) : null}
      {messaging ? (
        <MessageDialog
          account={account}
          people={picked}
          onClose={() => setMessaging(false)}
          onDone={(text) => {
            setMessaging(false);
            onNotice(text, null);
          }}
        />
      ) : null}
    </div>
  );
}
