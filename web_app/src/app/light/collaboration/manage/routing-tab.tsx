// Auto-Routing & Analytics: the collaboration figures of the last 30 days,
// the routing rules with their removal, and the form for a new rule.
import { useState } from "react";
import { ConfirmDialog, type ConfirmRequest } from "@ui/shared/dialogs";
import { runWrite } from "@web/lib/page-kit/write";
import { removeRule } from "./api";
import type { Analytics, Membership, RoutingRule } from "./collab-types";
import { analyticsFigures, ROUTING, ruleSentence, failureText } from "./collab-settings-logic";
import { RuleForm } from "./rule-form";

interface Props {
  analytics: Analytics | null;
  rules: RoutingRule[] | null;
  members: Membership[];
  done: (text: string) => void;
  fail: (text: string) => void;
}

export function RoutingTab({ analytics, rules, members, done, fail }: Props) {
  const [confirm, setConfirm] = useState<ConfirmRequest | null>(null);
  const list = rules ?? [];
  const askRemove = (r: RoutingRule) =>
    setConfirm({
      title: ROUTING.removeTitle(r.name),
      message: ROUTING.removeDetail,
      confirmLabel: ROUTING.removeConfirm,
      tone: "danger",
      onConfirm: async () => {
        const out = await runWrite(() => removeRule(r.id), { failed: ROUTING.removeFailed });
        if (out.kind === "failed") fail(failureText(out.error, ROUTING.removeFailed));
        else done(ROUTING.removed);
      },
    });

  return (
    <>
      <div className="vek-cs-figures">
        {analyticsFigures(analytics).map((f) => (
          <section key={f.label} className="vek-cs-card" aria-label={f.label}>
            <span className="vek-muted">{f.label}</span>
            <strong>{f.value}</strong>
            <small className="vek-muted">{f.note}</small>
          </section>
        ))}
      </div>
      <section className="vek-cs-card" aria-label={ROUTING.title}>
        <h2>{ROUTING.title}</h2>
        <p className="vek-muted">{ROUTING.count(list.length)}</p>
        <p>{ROUTING.help}</p>
        {rules && list.length === 0 ? <p className="vek-muted">{ROUTING.none}</p> : null}
        {list.length > 0 ? (
          <ul className="vek-cs-list" aria-label={ROUTING.title}>
            {list.map((r) => (
              <li key={r.id}>
                <div className="vek-cs-who">
                  <strong>{r.name}</strong>
                  <span className="vek-muted">{ruleSentence(r)}</span>
                </div>
                <button type="button" className="vek-cs-danger" onClick={() => askRemove(r)}>
                  {ROUTING.remove}
                </button>
              </li>
            ))}
          </ul>
        ) : null}
      </section>
      <RuleForm members={members} done={done} fail={fail} />
      <ConfirmDialog request={confirm} onClose={() => setConfirm(null)} />
    </>
  );
}
