// One practice's access request, reviewed in three steps: who is asking,
// what they can do (narrowed by unticking areas), confirm; then the grant
// with its undo.
import { useMemo, useState } from "react";
import { PageLink } from "@ui/shared/page-link";
import { NEEDS_CONNECTION, runWrite, type WriteOutcome } from "@web/lib/page-kit/write";
import { approveRequest, rejectRequest, removeAccess } from "./api";
import { ACCESS, approveBody, hasPowerful, NEVER_ABLE, scopeAreas } from "./access-logic";
import type { AccessRequest, BusinessItem } from "./collab-types";

export interface AccessReviewProps {
  request: AccessRequest;
  businesses: BusinessItem[];
  onDeclined: () => void;
}

type Step = "who" | "what" | "confirm" | "granted";

// Access changes say plainly what stands after a failure; offline says so.
function failure(out: WriteOutcome<unknown>, text: string): string {
  return out.kind === "failed" && out.error === NEEDS_CONNECTION ? NEEDS_CONNECTION : text;
}

export function AccessReview({ request, businesses, onDeclined }: AccessReviewProps) {
  const areas = useMemo(() => scopeAreas(request.requested_scope ?? {}), [request]);
  const [step, setStep] = useState<Step>("who");
  const [allowed, setAllowed] = useState<Set<string>>(() => new Set(areas.map((a) => a.module)));
  const [business, setBusiness] = useState<string>(request.business_id ?? (businesses.length === 1 ? businesses[0]!.id : ""));
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [failedOnce, setFailedOnce] = useState(false);
  const [grant, setGrant] = useState<string | null>(null);
  const practice = request.practice_name;
  const businessName = businesses.find((b) => b.id === business)?.name ?? "";
  const narrowed = allowed.size < areas.length;

  const decline = async () => {
    setBusy(true);
    const out = await runWrite(() => rejectRequest(request.id), { failed: ACCESS.declineFailed });
    setBusy(false);
    if (out.kind === "failed") return setError(failure(out, ACCESS.declineFailed));
    onDeclined();
  };

  const approve = async () => {
    if (!business) return;
    setBusy(true);
    setError(null);
    const out = await runWrite(() => approveRequest(request.id, approveBody(business, areas, allowed)), { failed: ACCESS.grantFailed });
    setBusy(false);
    if (out.kind !== "saved") {
      setFailedOnce(true);
      return setError(failure(out, ACCESS.grantFailed));
    }
    setGrant(out.data?.practice_client_id ?? null);
    setStep("granted");
  };

  const undo = async () => {
    if (!grant) return;
    setBusy(true);
    const out = await runWrite(() => removeAccess(grant), { failed: ACCESS.undoFailed });
    setBusy(false);
    if (out.kind === "failed") return setError(failure(out, ACCESS.undoFailed));
    setError(null);
    setGrant(null);
    setStep("who");
  };

  const toggle = (module: string, on: boolean) => {
    const next = new Set(allowed);
    if (on) next.add(module);
    else next.delete(module);
    setAllowed(next);
  };

  const stepIndex = step === "granted" ? 3 : ["who", "what", "confirm"].indexOf(step);
  return (
    <article className="vek-co-card vek-co-review" aria-label={ACCESS.asked(practice)}>
      <ol className="vek-co-steps">
        {ACCESS.steps.map((s, i) => (
          <li key={s} aria-current={i === stepIndex ? "step" : undefined}>{s}</li>
        ))}
      </ol>
      {error ? <p role="alert" className="vek-danger">{error}</p> : null}
      {step === "who" ? (
        <>
          <p>
            {ACCESS.asked(practice)}
            {request.target_email ? ACCESS.addressed(request.target_email) : ""}
          </p>
          {request.message ? <blockquote>“{request.message}”</blockquote> : null}
          <p className="vek-muted">{ACCESS.unknown}</p>
          <footer className="vek-row">
            <button type="button" className="vek-primary" onClick={() => (setError(null), setStep("what"))}>{ACCESS.see}</button>
            <button type="button" disabled={busy} onClick={() => void decline()}>{ACCESS.decline}</button>
          </footer>
        </>
      ) : null}
      {step === "what" ? (
        <>
          <h3>{ACCESS.able}</h3>
          <ul className="vek-co-scope">
            {areas.map((a) => (
              <li key={a.module}>
                <label className="vek-co-tick">
                  <input type="checkbox" checked={allowed.has(a.module)} onChange={(e) => toggle(a.module, e.target.checked)} /> {ACCESS.allow}
                </label>
                <span>
                  <strong>{a.label}</strong>
                  <ul>{a.sentences.map((s) => <li key={s}>{s}</li>)}</ul>
                </span>
              </li>
            ))}
          </ul>
          <h3>{ACCESS.never}</h3>
          <ul>{NEVER_ABLE.map((s) => <li key={s}>{s}</li>)}</ul>
          {hasPowerful(areas, allowed) ? (
            <p className="vek-co-warning" role="note">
              <strong>{ACCESS.secondLook}</strong>
              {ACCESS.secondLookDetail}
            </p>
          ) : null}
          {allowed.size === 0 ? <p className="vek-muted">{ACCESS.allOff}</p> : null}
          <footer className="vek-row">
            <button type="button" className="vek-primary" disabled={allowed.size === 0} onClick={() => setStep("confirm")}>{ACCESS.continue}</button>
            <button type="button" onClick={() => setStep("who")}>{ACCESS.back}</button>
          </footer>
        </>
      ) : null}
      {step === "confirm" ? (
        <>
          {!request.business_id ? (
            <label>
              {ACCESS.whichBusiness}
              <select value={business} onChange={(e) => setBusiness(e.target.value)}>
                <option value="">{ACCESS.chooseBusiness}</option>
                {businesses.map((b) => <option key={b.id} value={b.id}>{b.name}</option>)}
              </select>
            </label>
          ) : null}
          {business ? <p>{ACCESS.willGet(practice, businessName)}</p> : null}
          <p>
            {narrowed ? ACCESS.narrowed(allowed.size, areas.length) : ACCESS.everything}
            {ACCESS.yours}
          </p>
          <footer className="vek-row">
            <button type="button" className="vek-primary" disabled={busy || !business} onClick={() => void approve()}>
              {busy ? ACCESS.granting : failedOnce ? ACCESS.tryAgain : ACCESS.grant}
            </button>
            <button type="button" disabled={busy} onClick={() => setStep("what")}>{ACCESS.back}</button>
          </footer>
        </>
      ) : null}
      {step === "granted" ? (
        <>
          <p>
            <strong>{ACCESS.granted(practice, businessName)}</strong>
          </p>
          <p>
            {narrowed ? ACCESS.grantedLess : ACCESS.grantedAll}
            {ACCESS.grantedYours}
          </p>
          <footer className="vek-row">
            <button type="button" disabled={busy || !grant} onClick={() => void undo()}>{busy ? ACCESS.removing : ACCESS.undo}</button>
            <PageLink href="/accountants">{ACCESS.manage}</PageLink>
          </footer>
        </>
      ) : null}
    </article>
  );
}
