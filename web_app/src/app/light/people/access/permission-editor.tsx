// One person's permissions: presets to start from, the modules and actions
// ticked one by one, and what they will see in the staff app.
import { PageLink } from "@ui/shared/page-link";
import { firstName, levelLabel, modulesFooter, type AccessPerson, type PermissionModule } from "./access-logic";
import { actionHint, moduleOpens, modulePath, PERMS, shortLabel } from "./access-texts";
import { accessLevel, allActions, normaliseGrants, sameGrants, switchModule, tickAction, type GrantSet, type Preset } from "./grants";

export interface EditorProps {
  person: AccessPerson;
  saved: GrantSet;
  draft: GrantSet;
  presets: Preset[];
  modules: PermissionModule[];
  busy: boolean;
  onDraft: (g: GrantSet) => void;
  onSave: (g: GrantSet) => void;
}

export function PermissionEditor({ person, saved, draft, presets, modules, busy, onDraft, onSave }: EditorProps) {
  const savedLevel = accessLevel(saved, presets);
  const draftLevel = accessLevel(draft, presets);
  const changed = !sameGrants(saved, draft);
  const normal = normaliseGrants(draft);
  const onCount = Object.keys(normal).length;
  const first = firstName(person.employee_name);
  const contact = [person.role_title, person.department_name, person.sign_in_email, person.sign_in_phone].filter((x): x is string => !!x).join(" · ");
  const firstOffice = modules.findIndex((m) => m.group === "office");
  const label = (v: string) => levelLabel(v, presets, true);
  const save = (
    <button type="button" className="vek-primary" disabled={onCount === 0 || busy} onClick={() => onSave(draft)}>
      {PERMS.save}
    </button>
  );
  return (
    <div className="vek-acc-editor">
      <header className="vek-acc-editor-head">
        <div>
          <h3>
            {person.employee_name} <span className="vek-muted">{person.employee_code}</span>
          </h3>
          <p className="vek-muted">
            {`Saved level: ${label(savedLevel)}`}
            {changed ? <strong>{` Unsaved changes → ${label(draftLevel)}`}</strong> : null}
          </p>
          {contact ? <p className="vek-muted">{contact}</p> : null}
        </div>
        <div className="vek-row">
          <button type="button" disabled={!changed} onClick={() => onDraft(saved)}>
            {PERMS.reset}
          </button>
          <button type="button" className="vek-primary" disabled={onCount === 0 || busy} onClick={() => onSave(draft)}>
            {changed ? PERMS.saveNow : PERMS.save}
          </button>
        </div>
      </header>

      <section aria-label={PERMS.step1}>
        <h4>{PERMS.step1}</h4>
        <p className="vek-muted">{PERMS.step1Detail}</p>
        <p className="vek-muted">{`Active preset: ${draftLevel === "custom" ? "Custom combination" : label(draftLevel)}`}</p>
        <div className="vek-acc-presets">
          {presets.map((p) => {
            const loaded = draftLevel === p.value;
            const isSaved = savedLevel === p.value;
            return (
              <div key={p.value} className={`vek-acc-preset${loaded ? " is-loaded" : ""}`}>
                <div className="vek-row vek-between">
                  <button type="button" className="vek-acc-link" onClick={() => onDraft(p.grants)}>
                    <strong>{p.label}</strong>
                  </button>
                  {isSaved ? <span className="vek-acc-tag">{PERMS.saved}</span> : loaded ? <span className="vek-acc-tag">{PERMS.selected}</span> : null}
                </div>
                <p className="vek-muted">{p.detail}</p>
                <div className="vek-acc-chips">
                  {Object.keys(normaliseGrants(p.grants)).map((k) => (
                    <span key={k} className="vek-acc-chip">{`✓ ${shortLabel(k)}`}</span>
                  ))}
                </div>
                <div className="vek-row">
                  <button type="button" aria-label={`${loaded ? PERMS.loaded : PERMS.select}: ${p.label}`} disabled={loaded} onClick={() => onDraft(p.grants)}>
                    {loaded ? PERMS.loaded : PERMS.select}
                  </button>
                  {isSaved ? (
                    <span className="vek-muted">{PERMS.currentSaved}</span>
                  ) : (
                    <button type="button" aria-label={`${PERMS.applySave}: ${p.label}`} disabled={busy} onClick={() => {
                      onDraft(p.grants);
                      onSave(p.grants);
                    }}>
                      {PERMS.applySave}
                    </button>
                  )}
                </div>
              </div>
            );
          })}
        </div>
      </section>

      <section aria-label={PERMS.step2}>
        <h4>{PERMS.step2}</h4>
        <p className="vek-muted">{`Switch modules on or off and tick the exact actions ${first} is allowed to perform`}</p>
        <div className="vek-row">
          <button type="button" onClick={() => onDraft(Object.fromEntries(modules.map((m) => [m.module_key, m.actions.map((a) => a.value)])))}>
            {PERMS.enableAll}
          </button>
          <button type="button" onClick={() => onDraft({ hr_self_service: ["view"], payroll_self_service: ["view"] })}>
            {PERMS.selfOnly}
          </button>
        </div>
        {modules.map((m, i) => {
          const ticked = normal[m.module_key] ?? [];
          const on = ticked.length > 0;
          return (
            <div key={m.module_key}>
              {i === firstOffice ? (
                <div className="vek-acc-office">
                  <h4>{PERMS.office}</h4>
                  <p className="vek-muted">{`Each of these lets ${first} do, in that area only, what you could. Approving bills, pay runs and large expenses, the business's settings and staff access always stay with you.`}</p>
                </div>
              ) : null}
              <div className="vek-acc-module" aria-label={m.label} role="group">
                <div className="vek-row vek-between">
                  <div>
                    <strong>{m.label}</strong> <span className="vek-muted">{moduleOpens(m.module_key)}</span>
                    <p className="vek-muted">{m.detail}</p>
                  </div>
                  <button type="button" role="switch" aria-checked={on} aria-label={`Enable ${m.label}`} className="vek-acc-switch" onClick={() => onDraft(switchModule(draft, m.module_key, !on))}>
                    <span aria-hidden="true" className="vek-acc-knob" />
                    <span className="vek-acc-switch-word">{on ? PERMS.on : PERMS.off}</span>
                  </button>
                </div>
                <div className="vek-acc-actions">
                  {m.actions.map((a) => (
                    <label key={a.value}>
                      <input type="checkbox" checked={ticked.includes(a.value)} onChange={(e) => onDraft(tickAction(draft, m.module_key, a.value, e.target.checked))} />
                      <span>
                        {a.label}
                        {actionHint(m.module_key, a.value) ? <span className="vek-muted"> — {actionHint(m.module_key, a.value)}</span> : null}
                      </span>
                    </label>
                  ))}
                </div>
                {m.actions.length > 1 && !m.actions.every((a) => ticked.includes(a.value)) ? (
                  <button type="button" className="vek-acc-link" onClick={() => onDraft(allActions(draft, m.module_key, m.actions.map((a) => a.value)))}>
                    {`Select all ${m.actions.length} capabilities in ${shortLabel(m.module_key)}`}
                  </button>
                ) : null}
              </div>
            </div>
          );
        })}
        {onCount === 0 ? <p role="alert" className="vek-acc-error">{PERMS.noneOn}</p> : null}
        <footer className="vek-row vek-between vek-acc-footer">
          <span>{modulesFooter(onCount, modules.length, label(draftLevel))}</span>
          <div className="vek-row">
            <button type="button" disabled={!changed} onClick={() => onDraft(saved)}>
              {PERMS.discard}
            </button>
            {save}
          </div>
        </footer>
      </section>

      <section className="vek-acc-preview" aria-label={`What ${first} will see when signed in`}>
        <h4>{`What ${first} will see when signed in`}</h4>
        <p className="vek-muted">{PERMS.previewDetail}</p>
        {onCount === 0 ? (
          <p className="vek-muted">{PERMS.noModules}</p>
        ) : (
          <ul>
            {Object.entries(normal).map(([key, actions]) => {
              const m = modules.find((x) => x.module_key === key);
              return (
                <li key={key}>
                  <div className="vek-row vek-between">
                    <strong>{m?.label ?? key}</strong>
                    <PageLink href={modulePath(key)}>{PERMS.open}</PageLink>
                  </div>
                  {actions.map((a) => (
                    <div key={a} className="vek-muted">{`• ${m?.actions.find((x) => x.value === a)?.label ?? a}`}</div>
                  ))}
                  <div className="vek-muted">{moduleOpens(key) ?? PERMS.staffApp}</div>
                </li>
              );
            })}
          </ul>
        )}
      </section>
    </div>
  );
}
