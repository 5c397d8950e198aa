// The accountants tab: what an accountant is waiting on, practices asking for
// access, the practices that have it, and the trail of access changes. Each
// read that fails counts as an empty list.
import { useCallback, useEffect, useState } from "react";
import { ConfirmDialog, type ConfirmRequest } from "@ui/shared/dialogs";
import { shortDateTime } from "@web/lib/page-helpers";
import { businessId, type PageAccount } from "@web/lib/page-kit/data";
import { runWrite } from "@web/lib/page-kit/write";
import { INCOMING_PATH, listOrEmpty, removeAccess, respondToRequest } from "./api";
import { ACCESS } from "./access-logic";
import { AccessReview } from "./access-review";
import { dayText } from "./collab-logic";
import type { AccessRequest, ActivityEntry, BusinessItem, DocumentRequest, ManagingPractice } from "./collab-types";
import type { PageLines } from "./lines";

interface PerBusiness {
  business: BusinessItem;
  managing: ManagingPractice[];
  activity: ActivityEntry[];
  requests: DocumentRequest[];
}

interface Loaded {
  incoming: AccessRequest[];
  businesses: BusinessItem[];
  each: PerBusiness[];
}

async function loadAll(): Promise<Loaded> {
  const [incoming, businesses] = await Promise.all([listOrEmpty<AccessRequest>(INCOMING_PATH), listOrEmpty<BusinessItem>("/businesses")]);
  const each = await Promise.all(
    businesses.map(async (business) => {
      const id = encodeURIComponent(business.id);
      const [managing, activity, requests] = await Promise.all([
        listOrEmpty<ManagingPractice>(`/practice/managing?business_id=${id}`),
        listOrEmpty<ActivityEntry>(`/practice/businesses/${id}/activity`),
        listOrEmpty<DocumentRequest>(`/practice/businesses/${id}/document-requests`),
      ]);
      return { business, managing, activity, requests };
    }),
  );
  return { incoming, businesses, each };
}

const isOverdue = (r: DocumentRequest, now: Date) => !!r.due_at && new Date(r.due_at).getTime() < now.getTime();

export function AccountantsTab({ account, lines }: { account: PageAccount; lines: PageLines }) {
  const [loaded, setLoaded] = useState<Loaded | null>(null);
  const [counter, setCounter] = useState(0);
  const [confirm, setConfirm] = useState<ConfirmRequest | null>(null);
  const scope = businessId(account);
  const reload = useCallback(() => setCounter((c) => c + 1), []);

  useEffect(() => {
    let live = true;
    void loadAll().then((l) => live && setLoaded(l));
    return () => {
      live = false;
    };
  }, [counter, scope]);

  if (!loaded) return <p role="status" className="vek-muted">{ACCESS.loading}</p>;
  const now = new Date();
  const waiting = loaded.each.flatMap((b) => b.requests.filter((r) => r.status === "open").map((r) => ({ r, business: b.business })));

  const remove = (p: ManagingPractice) =>
    setConfirm({
      title: ACCESS.removeTitle(p.practice_name),
      message: ACCESS.removeDetail,
      confirmLabel: ACCESS.remove,
      onConfirm: async () => {
        const out = await runWrite(() => removeAccess(p.practice_client_id), { failed: ACCESS.removeFailed });
        if (out.kind === "failed") {
          lines.fail(out.error);
          throw new Error(out.error);
        }
        lines.done(ACCESS.removed(p.practice_name));
        reload();
      },
    });

  return (
    <div className="vek-co-accountants">
      {waiting.length > 0 ? (
        <section className="vek-co-card">
          <h2>{ACCESS.waitingTitle}</h2>
          <p className="vek-muted">{ACCESS.waitingDetail}</p>
          {waiting.map(({ r, business }) => (
            <WaitingRequest key={r.id} request={r} business={business} overdue={isOverdue(r, now)} lines={lines} onSent={reload} />
          ))}
        </section>
      ) : null}
      <section className="vek-co-card">
        <h2>{ACCESS.requests}</h2>
        {loaded.incoming.length === 0 ? <p className="vek-muted">{ACCESS.noRequests}</p> : null}
        {loaded.incoming.map((r) => (
          <AccessReview key={r.id} request={r} businesses={loaded.businesses} onDeclined={reload} />
        ))}
      </section>
      <section className="vek-co-card">
        <h2>{ACCESS.withAccess}</h2>
        {loaded.each.every((b) => b.managing.length === 0) ? <p className="vek-muted">{ACCESS.noneWithAccess}</p> : null}
        {loaded.each
          .filter((b) => b.managing.length > 0)
          .map((b) => (
            <div key={b.business.id}>
              <h3>{b.business.name}</h3>
              <ul className="vek-co-members" aria-label={`${ACCESS.withAccess} · ${b.business.name}`}>
                {b.managing.map((p) => (
                  <li key={p.practice_client_id}>
                    <span className="vek-co-who">
                      <strong>{p.practice_name}</strong>
                      <small className="vek-muted">{ACCESS.can(p.engagement_type || "", p.modules ?? [])}</small>
                    </span>
                    <button type="button" onClick={() => remove(p)}>{ACCESS.remove}</button>
                  </li>
                ))}
              </ul>
            </div>
          ))}
      </section>
      <section className="vek-co-card">
        <h2>{ACCESS.history}</h2>
        <p className="vek-muted">{ACCESS.historyDetail}</p>
        {loaded.each.every((b) => b.activity.length === 0) ? <p className="vek-muted">{ACCESS.noHistory}</p> : null}
        {loaded.each
          .filter((b) => b.activity.length > 0)
          .map((b) => (
            <div key={b.business.id}>
              <h3>{b.business.name}</h3>
              <ul className="vek-co-history">
                {b.activity.map((a) => (
                  <li key={a.id}>
                    {a.summary}
                    <br />
                    <small className="vek-muted">{`${a.actor || ""} · ${shortDateTime(a.created_at)}`}</small>
                  </li>
                ))}
              </ul>
            </div>
          ))}
      </section>
      <ConfirmDialog request={confirm} onClose={() => setConfirm(null)} />
    </div>
  );
}

function WaitingRequest({ request, business, overdue, lines, onSent }: { request: DocumentRequest; business: BusinessItem; overdue: boolean; lines: PageLines; onSent: () => void }) {
  const [note, setNote] = useState("");
  const [busy, setBusy] = useState(false);
  const send = async () => {
    setBusy(true);
    const out = await runWrite(() => respondToRequest(request.id, note.trim()), { failed: ACCESS.sendFailed });
    setBusy(false);
    if (out.kind === "failed") return lines.fail(out.error);
    lines.done(ACCESS.sent);
    onSent();
  };
  return (
    <article className="vek-co-waiting" aria-label={request.title}>
      <span>
        <strong>{request.title}</strong>
        {overdue ? <span className="vek-co-tag vek-co-late">{ACCESS.overdue}</span> : null}
      </span>
      <small className="vek-muted">
        {ACCESS.askedBy(business.name, request.practice_name)}
        {request.due_at ? ACCESS.due(dayText(request.due_at)) : ""}
      </small>
      {request.detail ? <p>{request.detail}</p> : null}
      <span className="vek-row">
        <input aria-label={ACCESS.notePlaceholder} placeholder={ACCESS.notePlaceholder} value={note} onChange={(e) => setNote(e.target.value)} />
        <button type="button" disabled={busy} onClick={() => void send()}>{busy ? ACCESS.sending : ACCESS.markSent}</button>
      </span>
    </article>
  );
}
