// The Overview: job and pay, personal and statutory details, staff-app
// access, the checklist and, for someone new, the link sent before day one.
import { useState } from "react";
import { openWhatsApp } from "@web/lib/page-kit/contact";
import { safeLink } from "../recruitment/share-logic";
import { CustomFieldsCard } from "./custom-fields";
import { EditDetails } from "./edit-details";
import {
  ACCESS_ACTIONS,
  ACCESS_GIVEN,
  ACCESS_INTRO,
  accessBody,
  accessLine,
  accessWord,
  beforeDayOneText,
  checklistTitle,
  emergencyFacts,
  employeePath,
  jobFacts,
  payDestinationFacts,
  payItemText,
  personalFacts,
  showsBeforeDayOne,
} from "./file-logic";
import type { EmployeeFile } from "@web/lib/page-kit/employee-file-types";
import type { FileWriter } from "./file-writes";
import { Facts } from "./facts";

export function OverviewTab({ file, writer, editing, onEdit }: { file: EmployeeFile; writer: FileWriter; editing: boolean; onEdit: (on: boolean) => void }) {
  const e = file.employee;
  if (editing) return <EditDetails file={file} writer={writer} onDone={() => onEdit(false)} />;
  const items = (e.compensation_items ?? []).filter((i) => i.is_active);
  const checklist = file.checklist ?? [];
  return (
    <div className="vek-ef-grid">
      <Facts
        title={
          <span className="vek-row vek-between">
            Job and pay
            <button type="button" className="vek-ef-link" onClick={() => onEdit(true)}>
              Edit
            </button>
          </span>
        }
        facts={jobFacts(file)}
      >
        {items.length > 0 ? (
          <ul className="vek-plain">
            {items.map((i) => (
              <li key={i.label}>{payItemText(i, e.currency)}</li>
            ))}
          </ul>
        ) : null}
        {e.notes ? <p>Notes: {e.notes}</p> : null}
      </Facts>
      <Facts title="Personal and statutory" facts={personalFacts(e)} />
      <Facts title="If something happens" facts={emergencyFacts(e)} />
      <Facts title="Where their pay goes" facts={payDestinationFacts(e)} />
      <AccessCard file={file} writer={writer} />
      <CustomFieldsCard file={file} writer={writer} />
      <section className="vek-ef-card">
        <h2>{checklistTitle(checklist)}</h2>
        {checklist.length === 0 ? (
          <p className="vek-muted">Nothing on their checklist.</p>
        ) : (
          <ul className="vek-plain">
            {checklist.map((c) => (
              <li key={c.id}>
                <label className="vek-row">
                  <input
                    type="checkbox"
                    checked={c.status === "completed"}
                    disabled={writer.busy}
                    onChange={(ev) =>
                      void writer.send({
                        path: `/hr/checklist-items/${encodeURIComponent(c.id)}`,
                        method: "PATCH",
                        body: { status: ev.target.checked ? "completed" : "pending" },
                        done: ev.target.checked ? "Ticked off." : "Back on the list.",
                      })
                    }
                  />
                  {c.title}
                </label>
              </li>
            ))}
          </ul>
        )}
      </section>
      {showsBeforeDayOne(e) ? (
        <section className="vek-ef-card">
          <h2>Before day one</h2>
          <p>{beforeDayOneText(e)}</p>
          <button
            type="button"
            disabled={writer.busy}
            onClick={() =>
              void openWhatsApp(async () => {
                const a = await writer.send<{ whatsapp_url?: string }>({ path: `${employeePath(e.employee_id)}/preboarding`, body: {}, done: "" });
                // only a web link is followed, as everywhere a server link is opened
                const url = safeLink(a?.whatsapp_url ?? "");
                if (!url) throw new Error(writer.error ?? "");
                return url;
              }).catch(() => undefined)
            }
          >
            {e.preboarding_sent_at ? "Send it again" : "Send the link"}
          </button>
        </section>
      ) : null}
    </div>
  );
}

function AccessCard({ file, writer }: { file: EmployeeFile; writer: FileWriter }) {
  const [phone, setPhone] = useState("");
  const [email, setEmail] = useState("");
  const a = file.access ?? null;
  const base = employeePath(file.employee.employee_id);
  return (
    <section className="vek-ef-card">
      <div className="vek-row">
        <h2>Their own VEK</h2>
        {a ? <span className={`vek-ef-badge vek-ef-${a.status === "active" ? "good" : "quiet"}`}>{accessWord(a.status)}</span> : null}
      </div>
      <p className="vek-muted">{ACCESS_INTRO}</p>
      {a ? (
        <>
          <p>{accessLine(a)}</p>
          <div className="vek-row vek-wrap">
            {ACCESS_ACTIONS.filter((x) => x.when(a)).map((x) => (
              <button key={x.action} type="button" disabled={writer.busy} onClick={() => void writer.send({ path: `${base}/access/${x.action}`, done: x.done })}>
                {x.label}
              </button>
            ))}
          </div>
        </>
      ) : (
        <div className="vek-ef-form">
          <label>
            Phone (sign in by SMS code)
            <input value={phone} onChange={(ev) => setPhone(ev.target.value)} inputMode="tel" />
          </label>
          <label>
            or email
            <input value={email} onChange={(ev) => setEmail(ev.target.value)} type="email" />
          </label>
          <button
            type="button"
            disabled={writer.busy || (!phone.trim() && !email.trim())}
            onClick={() => void writer.send({ path: `${base}/access`, body: accessBody(phone, email), done: ACCESS_GIVEN })}
          >
            Give access
          </button>
        </div>
      )}
    </section>
  );
}
