// The fields of one receipt template: its name, paper, logo and colour, the
// lines under the name and at the bottom, and what the receipt shows.
import { SettingsRow, SettingsSwitch } from "../settings-widgets";
import { isTillRoll, PAPERS, pickerColour, SWITCHES, TEXTS as T, type TemplateForm, type TextKey } from "./templates-logic";

interface Props {
  form: TemplateForm;
  // what the server holds: a default already set cannot be unticked here
  saved: TemplateForm;
  set: (change: Partial<TemplateForm>) => void;
}

export function TemplateEditor({ form: f, saved, set }: Props) {
  const text = (key: TextKey) => ({ value: f[key], onChange: (e: { target: { value: string } }) => set({ [key]: e.target.value }) });
  return (
    <div className="vek-rcpt-fields">
      <SettingsRow label={T.name}>
        <input {...text("name")} />
      </SettingsRow>
      <SettingsRow label={T.paper}>
        <select value={f.paper} onChange={(e) => set({ paper: e.target.value })}>
          {PAPERS.some((p) => p.value === f.paper) ? null : <option value={f.paper}>{f.paper}</option>}
          {PAPERS.map((p) => (
            <option key={p.value} value={p.value}>
              {p.label}
            </option>
          ))}
        </select>
      </SettingsRow>
      <SettingsRow label={T.logo}>
        <select value={f.logo} onChange={(e) => set({ logo: e.target.value })}>
          <option value="business">{T.logoBusiness}</option>
          <option value="none">{T.logoNone}</option>
        </select>
      </SettingsRow>
      <SettingsRow label={isTillRoll(f.paper) ? T.accentRoll : T.accent}>
        <span className="vek-rcpt-colour">
          <input type="color" value={pickerColour(f.accent_color)} onChange={(e) => set({ accent_color: e.target.value })} />
          <input aria-label={T.accentText} maxLength={7} {...text("accent_color")} />
        </span>
      </SettingsRow>
      <SettingsRow label={T.under}>
        <textarea rows={2} placeholder={T.underPlaceholder} {...text("header_text")} />
      </SettingsRow>
      <SettingsRow label={T.phone}>
        <input type="tel" placeholder={T.phonePlaceholder} {...text("phone")} />
      </SettingsRow>
      <SettingsRow label={T.email}>
        <input type="email" placeholder={T.emailPlaceholder} {...text("email")} />
      </SettingsRow>
      <SettingsRow label={T.website}>
        <input placeholder={T.websitePlaceholder} {...text("website")} />
      </SettingsRow>
      <SettingsRow label={T.bottom}>
        <textarea rows={2} placeholder={T.bottomPlaceholder} {...text("footer_text")} />
      </SettingsRow>
      {SWITCHES.map((w) => (
        <SettingsSwitch key={w.key} label={w.label} hint={w.hint} checked={f[w.key]} onChange={(on) => set({ [w.key]: on })} />
      ))}
      <SettingsSwitch label={T.tillDefault} checked={f.is_till_default} disabled={saved.is_till_default} onChange={(on) => set({ is_till_default: on })} />
      <SettingsSwitch label={T.restDefault} checked={f.is_default} disabled={saved.is_default} onChange={(on) => set({ is_default: on })} />
    </div>
  );
}
