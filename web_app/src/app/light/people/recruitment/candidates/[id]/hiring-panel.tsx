// The candidate's hiring panel: Wendari's reading of the CV, interviews,
// scorecards, checks and the offer letter.
import { useState } from "react";
import { amountInputText, formatMoneyMinor, relativeTimeText, utcDay } from "@web/lib/page-helpers";
import { apiFileRequest, saveBlob } from "@web/lib/page-kit/api-file";
import { openWhatsApp } from "@web/lib/page-kit/contact";
import { useBusinessData, type PageAccount } from "@web/lib/page-kit/data";
import { MoneyInput } from "@web/lib/page-kit/money-input";
import { readMoney } from "@web/lib/page-kit/money";
import { NEEDS_CONNECTION, errorText, isNoConnection, pageWrite } from "@web/lib/page-kit/write";
import { safeLink } from "../../share-logic";
import { CopyButton } from "../../share-panel";
import {
  CHECK_STATUSES, CONTRACTS, CRITERIA, MODES, P, RECOMMENDATIONS, acceptedLine, averagesLine, cardLine, declinedLine, interviewLine, offerBody, offerLine, offerReady, offerStart,
  openOffer, panelPath, readPanel, readingLine, scorecardsTitle, whenToIso, type HiringPanelAnswer, type OfferForm,
} from "./hiring-panel-logic";
import { calendarDayText } from "@web/lib/page-kit/days";

export function HiringPanel({ account, candidateId, expectedPay }: { account: PageAccount; candidateId: string; expectedPay: number | null }) {
  const page = useBusinessData<unknown>(account, account.session ? panelPath(candidateId) : null);
  const data = readPanel(page.data);
  const [busy, setBusy] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const id = encodeURIComponent(candidateId);

  // A write whose answer the panel shows; never kept for later.
  const send = async <T,>(key: string, path: string, method: "POST" | "PUT" | "PATCH", body: unknown): Promise<T | null> => {
    setBusy(key);
    setError(null);
    try {
      const a = await pageWrite<T>(path, { method, body, queue: "never" });
      page.reload();
      return (a.data ?? null) as T | null;
    } catch (e) {
      setError(isNoConnection(e) ? NEEDS_CONNECTION : errorText(e, P.failed));
      return null;
    } finally {
      setBusy(null);
    }
  };
  const whatsapp = (key: string, path: string) => {
    setBusy(key);
    setError(null);
    void openWhatsApp(async () => {
      const a = await pageWrite<{ whatsapp_url?: string | null }>(path, { method: "POST", body: {}, queue: "never" });
      const url = safeLink(a.data?.whatsapp_url ?? "");
      if (!url) throw new Error(P.failed);
      return url;
    })
      .catch((e: unknown) => setError(isNoConnection(e) ? NEEDS_CONNECTION : errorText(e, P.failed)))
      .finally(() => {
        setBusy(null);
        page.reload();
      });
  };

  if (!data) return page.error ? <p className="vek-danger">{page.error}</p> : null;
  return (
    <section className="vek-hiring-card vek-hiring-panel" aria-label={P.title}>
      <h2>{P.title}</h2>
      {error ? <p role="alert" className="vek-danger">{error}</p> : null}
      <Reading data={data} busy={busy === "screen"} onRead={() => void send("screen", `/hr/candidates/${id}/screen`, "POST", {})} />
      <Interviews data={data} busy={busy} send={send} base={`/hr/candidates/${id}`} onError={setError} />
      <Scorecards data={data} busy={busy === "card"} onSave={(body) => send("card", `/hr/candidates/${id}/scorecards`, "POST", body)} />
      <section aria-label={P.checks}>
        <h3>{P.checks}</h3>
        {data.checks.map((c) => (
          <label key={c.key} className="vek-hiring-facts">
            {c.label}
            <select
              value={c.status}
              disabled={busy === "checks"}
              onChange={(e) => void send("checks", `/hr/candidates/${id}/checks`, "PUT", { checks: data.checks.map((x) => ({ key: x.key, status: x.key === c.key ? e.target.value : x.status })) })}
            >
              {CHECK_STATUSES.map(([k, w]) => (
                <option key={k} value={k}>
                  {w}
                </option>
              ))}
            </select>
          </label>
        ))}
      </section>
      <Offers data={data} busy={busy} expectedPay={expectedPay} send={send} base={`/hr/candidates/${id}`} whatsapp={whatsapp} />
    </section>
  );
}

function Reading({ data, busy, onRead }: { data: HiringPanelAnswer; busy: boolean; onRead: () => void }) {
  const s = data.screen;
  return (
    <section aria-label={P.reading}>
      <h3>{P.reading}</h3>
      {s ? (
        <>
          <p>
            <strong>{readingLine(s)}</strong>
          </p>
          <p>{s.summary}</p>
          {s.strengths.length ? <p>Has: {s.strengths.join(", ")}</p> : null}
          {s.gaps.length ? <p>Not seen: {s.gaps.join(", ")}</p> : null}
          {s.questions.length ? (
            <ul className="vek-hiring-plain">
              {s.questions.map((q) => (
                <li key={q}>{q}</li>
              ))}
            </ul>
          ) : null}
          <p className="vek-muted">{P.readNote}</p>
        </>
      ) : (
        <p className="vek-muted">{P.readIntro}</p>
      )}
      {data.candidate.has_cv ? (
        <button type="button" disabled={busy} onClick={onRead}>
          {busy ? P.readingNow : s ? P.readAgain : P.read}
        </button>
      ) : null}
    </section>
  );
}

type Send = <T>(key: string, path: string, method: "POST" | "PUT" | "PATCH", body: unknown) => Promise<T | null>;

function Interviews({ data, busy, send, base, onError }: { data: HiringPanelAnswer; busy: string | null; send: Send; base: string; onError: (t: string) => void }) {
  const [open, setOpen] = useState(false);
  const [when, setWhen] = useState("");
  const [mode, setMode] = useState("in_person");
  const [where, setWhere] = useState("");
  const [tell, setTell] = useState<string | null>(null);
  const book = async () => {
    const at = whenToIso(when);
    if (!at) return;
    const a = await send<{ whatsapp_url?: string | null }>("book", `${base}/interviews`, "POST", { scheduled_at: at, mode, location: where.trim() || null });
    if (!a) return;
    setOpen(false);
    setTell(safeLink(a.whatsapp_url ?? ""));
  };
  const calendar = (interviewId: string) =>
    void apiFileRequest(`/hr/interviews/${encodeURIComponent(interviewId)}/ics`)
      .then(async (res) => {
        if (!res.ok) throw new Error(P.failed);
        saveBlob(new Blob([await res.arrayBuffer()], { type: "text/calendar" }), "interview.ics");
      })
      .catch(() => onError(P.failed));
  return (
    <section aria-label={P.interviews}>
      <h3>{P.interviews}</h3>
      <ul className="vek-hiring-plain">
        {data.interviews.map((i) => (
          <li key={i.id}>
            {interviewLine(i)} <span className="vek-hiring-chip">{i.status}</span>{" "}
            <button type="button" onClick={() => calendar(i.id)}>
              {P.calendar}
            </button>
            {i.status === "scheduled" ? (
              <button type="button" disabled={busy === i.id} onClick={() => void send(i.id, `/hr/interviews/${encodeURIComponent(i.id)}`, "PATCH", { status: "done" })}>
                {P.done}
              </button>
            ) : null}
          </li>
        ))}
      </ul>
      {tell ? (
        <a href={tell} target="_blank" rel="noopener noreferrer">
          {P.tell}
        </a>
      ) : null}
      {open ? (
        <div className="vek-hiring-careers-more">
          <label className="vek-hiring-facts">
            {P.when}
            <input type="datetime-local" value={when} onChange={(e) => setWhen(e.target.value)} />
          </label>
          <label className="vek-hiring-facts">
            {P.how}
            <select value={mode} onChange={(e) => setMode(e.target.value)}>
              {MODES.map(([k, w]) => (
                <option key={k} value={k}>
                  {w}
                </option>
              ))}
            </select>
          </label>
          <label className="vek-hiring-facts">
            {mode === "video" ? P.link : P.where}
            <input value={where} onChange={(e) => setWhere(e.target.value)} />
          </label>
          <button type="button" className="vek-primary" disabled={busy === "book" || !whenToIso(when)} onClick={() => void book()}>
            {P.bookIt}
          </button>
        </div>
      ) : (
        <button type="button" onClick={() => setOpen(true)}>
          {P.bookOne}
        </button>
      )}
    </section>
  );
}

function Scorecards({ data, busy, onSave }: { data: HiringPanelAnswer; busy: boolean; onSave: (body: unknown) => Promise<unknown> }) {
  const [open, setOpen] = useState(false);
  const [ratings, setRatings] = useState<Record<string, number>>({});
  const [rec, setRec] = useState("");
  const [notes, setNotes] = useState("");
  const last = data.interviews.at(-1)?.id ?? null;
  const save = async () => {
    if (!rec) return;
    if ((await onSave({ interview_id: last, ratings, recommendation: rec, notes: notes.trim() || null })) !== null) {
      setOpen(false);
      setRatings({});
      setRec("");
      setNotes("");
    }
  };
  return (
    <section aria-label="Scorecards">
      <h3>{scorecardsTitle(data.decision.lean)}</h3>
      {averagesLine(data.decision.averages) ? <p className="vek-muted">{averagesLine(data.decision.averages)}</p> : null}
      {data.scorecards.map((c) => (
        <p key={c.id}>
          <strong>{cardLine(c)}</strong>
          {c.notes ? ` — ${c.notes}` : ""}
        </p>
      ))}
      {open ? (
        <div className="vek-hiring-careers-more">
          {CRITERIA.map(([k, label]) => (
            <label key={k} className="vek-hiring-facts">
              {label}
              <select value={ratings[k] ?? ""} onChange={(e) => setRatings((r) => ({ ...r, [k]: Number(e.target.value) }))}>
                <option value="">—</option>
                {[1, 2, 3, 4, 5].map((n) => (
                  <option key={n} value={n}>
                    {n}
                  </option>
                ))}
              </select>
            </label>
          ))}
          <div className="vek-hiring-actions" role="radiogroup" aria-label="Recommendation">
            {RECOMMENDATIONS.map(([k, w]) => (
              <button key={k} type="button" role="radio" aria-checked={rec === k} className="vek-hiring-step" onClick={() => setRec(k)}>
                {w}
              </button>
            ))}
          </div>
          <label className="vek-hiring-facts">
            {P.stoodOut}
            <textarea rows={2} value={notes} onChange={(e) => setNotes(e.target.value)} />
          </label>
          <button type="button" className="vek-primary" disabled={busy || !rec} onClick={() => void save()}>
            {P.saveCard}
          </button>
        </div>
      ) : (
        <button type="button" onClick={() => setOpen(true)}>
          {P.scoreThem}
        </button>
      )}
    </section>
  );
}

function Offers({ data, busy, expectedPay, send, base, whatsapp }: { data: HiringPanelAnswer; busy: string | null; expectedPay: number | null; send: Send; base: string; whatsapp: (key: string, path: string) => void }) {
  const currency = data.candidate.currency;
  const [form, setForm] = useState<OfferForm | null>(null);
  const [pay, setPay] = useState("");
  const fmtDate = (d: string) => calendarDayText(d, { day: "numeric", month: "short", year: "numeric" }, "en-GB");
  const canOffer = !openOffer(data.offers) && !data.candidate.employee_id;
  const set = (patch: Partial<OfferForm>) => setForm((f) => (f ? { ...f, ...patch } : f));
  const write = async () => {
    if (!form || !offerReady(form)) return;
    if ((await send("offer", `${base}/offers`, "POST", offerBody(form, currency))) !== null) setForm(null);
  };
  return (
    <section aria-label={P.offer}>
      <h3>{P.offer}</h3>
      {data.offers.length === 0 ? <p className="vek-muted">{P.noOffers}</p> : null}
      {data.offers.map((o) => {
        const open = o.status === "draft" || o.status === "sent";
        const link = o.url ? safeLink(o.url) : null;
        return (
          <div key={o.id} className="vek-hiring-offer">
            <p>
              <strong>{offerLine(o, formatMoneyMinor(o.pay_minor, o.currency), fmtDate(o.start_on))}</strong>
            </p>
            {o.status === "accepted" && o.signature_name ? <p>{acceptedLine(o.signature_name, relativeTimeText(o.responded_at))}</p> : null}
            {o.status === "declined" ? <p>{declinedLine(o.decline_reason)}</p> : null}
            <details>
              <summary>{P.letter}</summary>
              <p className="vek-hiring-letter">{o.body}</p>
            </details>
            {open ? (
              <div className="vek-hiring-actions">
                <button type="button" disabled={busy === o.id} onClick={() => whatsapp(o.id, `/hr/offers/${encodeURIComponent(o.id)}/send`)}>
                  {o.status === "sent" ? P.sendAgain : P.send}
                </button>
                {link ? <CopyButton text={link} label={P.copyLink} /> : null}
                <button type="button" disabled={busy === o.id} onClick={() => void send(o.id, `/hr/offers/${encodeURIComponent(o.id)}/withdraw`, "POST", {})}>
                  {P.withdraw}
                </button>
              </div>
            ) : null}
          </div>
        );
      })}
      {canOffer && !form ? (
        <button type="button" onClick={() => (setForm(offerStart(data.candidate.opening_title ?? "", expectedPay, utcDay(new Date()))), setPay(expectedPay === null ? "" : amountInputText(expectedPay, currency)))}>
          {P.makeOffer}
        </button>
      ) : null}
      {form ? (
        <div className="vek-hiring-careers-more">
          <label className="vek-hiring-facts">
            {P.jobTitle}
            <input value={form.title} onChange={(e) => set({ title: e.target.value })} />
          </label>
          <label className="vek-hiring-facts">
            {`Pay a month (${currency})`}
            <MoneyInput
              label={`Pay a month (${currency})`}
              text={pay}
              currency={currency}
              onChange={(r) => {
                setPay(r.text);
                set({ payMinor: readMoney(r.text, currency).valid ? readMoney(r.text, currency).minor : null });
              }}
            />
          </label>
          <label className="vek-hiring-facts">
            {P.starts}
            <input type="date" value={form.start} onChange={(e) => set({ start: e.target.value })} />
          </label>
          <label className="vek-hiring-facts">
            {P.contract}
            <select value={form.contract} onChange={(e) => set({ contract: e.target.value })}>
              {CONTRACTS.map(([k, w]) => (
                <option key={k} value={k}>
                  {w}
                </option>
              ))}
            </select>
          </label>
          {form.contract === "fixed_term" ? (
            <label className="vek-hiring-facts">
              {P.ends}
              <input type="date" value={form.end} onChange={(e) => set({ end: e.target.value })} />
            </label>
          ) : (
            <label className="vek-hiring-facts">
              {P.probation}
              <input inputMode="numeric" value={form.probation} onChange={(e) => set({ probation: e.target.value.replace(/\D/g, "") })} />
            </label>
          )}
          <label className="vek-hiring-facts">
            {P.notice}
            <input inputMode="numeric" value={form.notice} onChange={(e) => set({ notice: e.target.value.replace(/\D/g, "") })} />
          </label>
          <label className="vek-hiring-facts">
            {P.openUntil}
            <input type="date" value={form.expires} onChange={(e) => set({ expires: e.target.value })} />
          </label>
          <label className="vek-hiring-facts">
            {P.extra}
            <textarea rows={2} value={form.extra} onChange={(e) => set({ extra: e.target.value })} />
          </label>
          <button type="button" className="vek-primary" disabled={busy === "offer" || !offerReady(form)} onClick={() => void write()}>
            {P.write}
          </button>
        </div>
      ) : null}
    </section>
  );
}
