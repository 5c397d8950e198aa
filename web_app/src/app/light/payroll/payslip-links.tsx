// "Send {label} payslips": a private link per person, sent through WhatsApp or copied.
import { useEffect, useRef, useState } from "react";
import { ModalDialog } from "@ui/shared/dialogs";
import { copyText } from "@ui/shared/menus";
import { openWhatsApp } from "@web/lib/page-kit/contact";
import { errorText, isNoConnection, NEEDS_CONNECTION } from "@web/lib/page-kit/write";
import * as api from "./api";
import { LINKS as L, phoneText, readLinks, whatsappFor, type PayslipLink } from "./run-views-logic";

export function PayslipLinksDialog({ runId, label, onClose }: { runId: string; label: string; onClose: () => void }) {
  const [links, setLinks] = useState<PayslipLink[] | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [sent, setSent] = useState<ReadonlySet<string>>(new Set());
  const [copied, setCopied] = useState<string | null>(null);
  const asked = useRef(false);

  useEffect(() => {
    if (asked.current) return;
    asked.current = true;
    api.payslipLinks(runId).then(
      (a) => setLinks(readLinks(a)),
      (e: unknown) => setError(isNoConnection(e) ? NEEDS_CONNECTION : errorText(e, "That did not work.")),
    );
  }, [runId]);

  return (
    <ModalDialog title={L.title(label)} onClose={onClose} wide>
      <div className="vek-pr-dialog">
        <p className="vek-muted">
          {L.intro}
          <strong>{L.send}</strong>
          {L.introAfter}
        </p>
        {error ? <p className="vek-danger" role="alert">{error}</p> : null}
        {!links ? (
          error ? null : <p>{L.making}</p>
        ) : (
          <ul className="vek-pr-links">
            {links.map((l) => (
              <li key={l.line_id}>
                <div>
                  <strong>{l.employee_name}</strong>
                  <div className="vek-muted">{phoneText(l)}</div>
                </div>
                <button
                  type="button"
                  className="vek-primary"
                  onClick={() => {
                    void openWhatsApp(async () => whatsappFor(l));
                    setSent((s) => new Set(s).add(l.line_id));
                  }}
                >
                  {sent.has(l.line_id) ? L.sent : L.send}
                </button>
                <button type="button" onClick={() => void copyText(l.url).then(() => setCopied(l.line_id))}>
                  {copied === l.line_id ? L.copied : L.copy}
                </button>
              </li>
            ))}
          </ul>
        )}
        <div className="vek-pr-row-actions">
          <button type="button" onClick={onClose}>
            {L.close}
          </button>
        </div>
      </div>
    </ModalDialog>
  );
}
