// Licences and the conduct record of one person, with the shared forms.
import { useState } from "react";
import { ConfirmDialog, type ConfirmRequest } from "@ui/shared/dialogs";
import { CloseRecordDialog, LicenceDialog, RecordDialog, RenewDialog } from "@web/lib/page-kit/staff-record-forms";
import { closeBody, expiryText, licenceWord, recordKindWord, renewBody } from "@web/lib/page-kit/staff-records";
import { dateText, todayUtc } from "./file-logic";
import type { Credential, EmployeeFile } from "@web/lib/page-kit/employee-file-types";
import type { FileWriter } from "./file-writes";

const typeWord = (c: Credential) => c.type_label || licenceWord(c.credential_type);
export const licenceLine = (c: Credential) => [c.title || typeWord(c), c.number, c.issuer].filter((p): p is string => !!p).join(" · ");

export function LicencesTab({ file, writer }: { file: EmployeeFile; writer: FileWriter }) {
  const [adding, setAdding] = useState(false);
  const [renewing, setRenewing] = useState<Credential | null>(null);
  const [ask, setAsk] = useState<ConfirmRequest | null>(null);
  const list = file.credentials ?? [];
  const id = file.employee.employee_id;
  const remove = (c: Credential) =>
    setAsk({
      title: `Remove this ${typeWord(c).toLowerCase()}?`,
      message: "Only for a record entered by mistake.",
      confirmLabel: "Remove",
      onConfirm: () => writer.send({ path: `/hr/credentials/${encodeURIComponent(c.id)}`, method: "DELETE", done: "Removed." }),
    });
  return (
    <div className="vek-ef-stack">
      <div className="vek-row">
        <button type="button" onClick={() => setAdding(true)}>
          Add a licence or certificate
        </button>
      </div>
      <section className="vek-ef-card">
        <h2>Licences and certificates</h2>
        {list.length === 0 ? (
          <p className="vek-muted">None recorded. A post that requires a licence will not take them until one is.</p>
        ) : (
          <ul className="vek-plain vek-ef-rows">
            {list.map((c) => {
              const exp = expiryText(c, (d) => dateText(d));
              return (
                <li key={c.id} className="vek-ef-row">
                  <div>
                    <div>{licenceLine(c)}</div>
                    <div className={`vek-ef-tone-${exp.tone}`}>{exp.text}</div>
                  </div>
                  <div className="vek-row">
                    <button type="button" disabled={writer.busy} onClick={() => setRenewing(c)}>
                      Renew
                    </button>
                    <button type="button" disabled={writer.busy} onClick={() => remove(c)}>
                      Remove
                    </button>
                  </div>
                </li>
              );
            })}
          </ul>
        )}
      </section>
      {adding ? (
        <LicenceDialog
          employeeId={id}
          onClose={() => setAdding(false)}
          onSave={async (body) => (await writer.send({ path: "/hr/credentials", body, done: "Saved." })) !== null}
        />
      ) : null}
      {renewing ? (
        <RenewDialog
          title={`Renew ${typeWord(renewing).toLowerCase()}`}
          number={renewing.number ?? ""}
          onClose={() => setRenewing(null)}
          onSave={async (expires, number) =>
            (await writer.send({ path: `/hr/credentials/${encodeURIComponent(renewing.id)}`, method: "PATCH", body: renewBody(expires, number, todayUtc()), done: "Renewed." })) !== null
          }
        />
      ) : null}
      <ConfirmDialog request={ask} onClose={() => setAsk(null)} />
    </div>
  );
}

export function RecordTab({ file, writer }: { file: EmployeeFile; writer: FileWriter }) {
  const [adding, setAdding] = useState(false);
  const [closing, setClosing] = useState<string | null>(null);
  const list = file.cases ?? [];
  return (
    <div className="vek-ef-stack">
      <div className="vek-row">
        <button type="button" onClick={() => setAdding(true)}>
          Add a warning, incident or commendation
        </button>
      </div>
      <section className="vek-ef-card">
        <h2>Discipline and conduct</h2>
        {list.length === 0 ? (
          <p className="vek-muted">Nothing on the record.</p>
        ) : (
          <ul className="vek-plain vek-ef-rows">
            {list.map((c) => (
              <li key={c.id} className="vek-ef-row">
                <div>
                  <div className="vek-strong">
                    {c.kind_label || recordKindWord(c.kind)}: {c.title}
                  </div>
                  <div className="vek-muted">
                    {dateText(c.occurred_on)}
                    {c.status === "closed" ? " · closed" : " · open"}
                  </div>
                  {c.site_name ? <div>{c.site_name}</div> : null}
                  {c.details ? <div>{c.details}</div> : null}
                  {c.outcome ? <div>Outcome: {c.outcome}</div> : null}
                </div>
                {c.status === "open" ? (
                  <button type="button" disabled={writer.busy} onClick={() => setClosing(c.id)}>
                    Close with outcome
                  </button>
                ) : null}
              </li>
            ))}
          </ul>
        )}
      </section>
      {adding ? (
        <RecordDialog
          title="Add a warning, incident or commendation"
          today={todayUtc()}
          employeeId={file.employee.employee_id}
          onClose={() => setAdding(false)}
          onSave={async (body) => (await writer.send({ path: "/hr/cases", body, done: "Recorded." })) !== null}
        />
      ) : null}
      {closing ? (
        <CloseRecordDialog
          onClose={() => setClosing(null)}
          onSave={async (outcome) => (await writer.send({ path: `/hr/cases/${encodeURIComponent(closing)}`, method: "PATCH", body: closeBody(outcome), done: "Closed." })) !== null}
        />
      ) : null}
    </div>
  );
}
