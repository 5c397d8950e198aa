// "+ Add Auto-Routing Rule": a name, when, the condition and whom it goes to.
import { useState, type FormEvent } from "react";
import { runWrite } from "@web/lib/page-kit/write";
import { addRule } from "./api";
import type { Membership, RuleDraft } from "./collab-types";
import { ACTIONS, changeDraft, CONDITION_FIELDS, CONDITION_VALUES, memberName, NEW_RULE, ROUTE_ROLES, ROUTING, ruleBody, ruleComplete, TRIGGERS, failureText } from "./collab-settings-logic";

interface Props {
  members: Membership[];
  done: (text: string) => void;
  fail: (text: string) => void;
}

export function RuleForm({ members, done, fail }: Props) {
  const [draft, setDraft] = useState<RuleDraft>(NEW_RULE);
  const [adding, setAdding] = useState(false);
  const set = (key: keyof RuleDraft) => (e: { target: { value: string } }) => setDraft((d) => changeDraft(d, key, e.target.value));

  const submit = async (e: FormEvent) => {
    e.preventDefault();
    if (!ruleComplete(draft)) {
      fail(ROUTING.incomplete);
      return;
    }
    setAdding(true);
    const out = await runWrite(() => addRule(ruleBody(draft)), { failed: ROUTING.addFailed });
    setAdding(false);
    if (out.kind === "failed") {
      fail(failureText(out.error, ROUTING.addFailed));
      return;
    }
    setDraft((d) => ({ ...d, name: "" }));
    done(ROUTING.added);
  };

  return (
    <section className="vek-cs-card" aria-label={ROUTING.add}>
      <h2>{ROUTING.add}</h2>
      <form className="vek-cs-rule" onSubmit={(e) => void submit(e)}>
        <label className="vek-cs-wide">
          <span>{ROUTING.name}</span>
          <input value={draft.name} placeholder={ROUTING.namePlaceholder} onChange={set("name")} />
        </label>
        <label>
          <span>{ROUTING.when}</span>
          <select value={draft.trigger_type} onChange={set("trigger_type")}>
            {TRIGGERS.map((t) => (
              <option key={t.key} value={t.key}>
                {t.label}
              </option>
            ))}
          </select>
        </label>
        <label>
          <span>{ROUTING.field}</span>
          <select value={draft.condition_field} onChange={set("condition_field")}>
            {CONDITION_FIELDS.map((f) => (
              <option key={f.key} value={f.key}>
                {f.label}
              </option>
            ))}
          </select>
        </label>
        <label>
          <span>{ROUTING.value}</span>
          <select value={draft.condition_value} onChange={set("condition_value")}>
            {(CONDITION_VALUES[draft.condition_field] ?? []).map((v) => (
              <option key={v} value={v}>
                {v}
              </option>
            ))}
          </select>
        </label>
        <label>
          <span>{ROUTING.action}</span>
          <select value={draft.action_type} onChange={set("action_type")}>
            {ACTIONS.map((a) => (
              <option key={a.key} value={a.key}>
                {a.label}
              </option>
            ))}
          </select>
        </label>
        <label>
          <span>{ROUTING.target}</span>
          <select value={draft.action_value} onChange={set("action_value")}>
            {draft.action_type === "assign_role"
              ? ROUTE_ROLES.map((r) => (
                  <option key={r.key} value={r.key}>
                    {r.label}
                  </option>
                ))
              : [
                  <option key="" value="">
                    {ROUTING.pickTeammate}
                  </option>,
                  ...members.map((m) => (
                    <option key={m.user_id} value={m.user_id}>
                      {`${memberName(m.user_id)} (${m.role})`}
                    </option>
                  )),
                ]}
          </select>
        </label>
        <div className="vek-cs-wide">
          <button type="submit" className="vek-primary" disabled={adding || draft.name.trim() === ""}>
            {adding ? ROUTING.adding : ROUTING.submit}
          </button>
        </div>
      </form>
    </section>
  );
}
