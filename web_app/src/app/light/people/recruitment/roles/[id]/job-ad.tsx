// The job ad: the role's words, pay and place, and the questions applicants answer.
import { useState } from "react";
import { amountInputText } from "@web/lib/page-helpers";
import { EMPLOYMENT_WORDS } from "../../hiring-logic";
import { MoneyInput } from "@web/lib/page-kit/money-input";
import { AD, adPayReadable, addQuestion, canAddQuestion, flagIf, optionsFromText, titleOk, withKind, type AdForm, type Question } from "./role-logic";

export interface RoleAd {
  title: string;
  location: string | null;
  employment_type: string;
  description: string | null;
  responsibilities: string | null;
  requirements: string | null;
  benefits: string | null;
  openings_count: number;
  salary_min_minor: number | null;
  salary_max_minor: number | null;
  show_salary: boolean;
  department_id: string | null;
  branch_id?: string | null;
  hiring_manager_employee_id?: string | null;
  closes_on: string | null;
  is_public: boolean;
  questions: Question[];
}

export function formOf(r: RoleAd | null, currency: string): AdForm {
  return {
    title: r?.title ?? "",
    location: r?.location ?? "",
    employmentType: r?.employment_type ?? "full_time",
    description: r?.description ?? "",
    responsibilities: r?.responsibilities ?? "",
    requirements: r?.requirements ?? "",
    benefits: r?.benefits ?? "",
    openings: String(r?.openings_count ?? 1),
    payFrom: r?.salary_min_minor != null ? amountInputText(r.salary_min_minor, currency) : "",
    payTo: r?.salary_max_minor != null ? amountInputText(r.salary_max_minor, currency) : "",
    showSalary: r?.show_salary ?? false,
    departmentId: r?.department_id ?? "",
    branchId: r?.branch_id ?? "",
    hiringManagerId: r?.hiring_manager_employee_id ?? "",
    closesOn: r?.closes_on ?? "",
    isPublic: r?.is_public ?? true,
    questions: r?.questions ?? [],
  };
}

function QuestionEditor({ q, onChange, onRemove }: { q: Question; onChange: (q: Question) => void; onRemove: () => void }) {
  const [optionText, setOptionText] = useState(q.options.join(", "));
  const flags = q.kind === "yes_no" ? ["No", "Yes"] : q.kind === "choice" ? q.options : [];
  return (
    <li className="vek-hiring-question">
      <input type="text" aria-label="Question" placeholder={AD.questionPlaceholder} value={q.text} onChange={(e) => onChange({ ...q, text: e.target.value })} />
      <select aria-label="Answer kind" value={q.kind} onChange={(e) => onChange(withKind(q, e.target.value as Question["kind"]))}>
        <option value="text">{AD.written}</option>
        <option value="yes_no">{AD.yesNo}</option>
        <option value="choice">{AD.pick}</option>
      </select>
      {q.kind === "choice" ? (
        <input
          aria-label={AD.options}
          placeholder={AD.options}
          value={optionText}
          onChange={(e) => {
            setOptionText(e.target.value);
            const options = optionsFromText(e.target.value);
            onChange({ ...q, options, knockout: q.knockout && options.includes(q.knockout) ? q.knockout : null });
          }}
        />
      ) : null}
      {q.kind !== "text" ? (
        <select aria-label="Knockout" value={q.knockout ?? ""} onChange={(e) => onChange({ ...q, knockout: e.target.value || null })}>
          <option value="">{AD.noKnockout}</option>
          {flags.map((f) => (
            <option key={f} value={f}>
              {flagIf(f)}
            </option>
          ))}
        </select>
      ) : null}
      <label className="vek-hiring-check">
        <input type="checkbox" checked={q.required} onChange={(e) => onChange({ ...q, required: e.target.checked })} /> {AD.mustAnswer}
      </label>
      <button type="button" onClick={onRemove}>
        {AD.remove}
      </button>
    </li>
  );
}

export interface AdChoices {
  departments: ReadonlyArray<{ id: string; name: string }>;
  branches: ReadonlyArray<{ id: string; name: string }>;
  people: ReadonlyArray<{ id: string; name: string }>;
}

function Choice({ label, value, options, onChange }: { label: string; value: string; options: ReadonlyArray<{ id: string; name: string }>; onChange: (v: string) => void }) {
  return (
    <label>
      {label}
      <select value={value} onChange={(e) => onChange(e.target.value)}>
        <option value="">—</option>
        {options.map((d) => (
          <option key={d.id} value={d.id}>
            {d.name}
          </option>
        ))}
      </select>
    </label>
  );
}

export function JobAdForm({ form, setForm, currency, choices, isNew, saving, onSave, writing, onWrite }: {
  form: AdForm;
  setForm: (f: AdForm) => void;
  currency: string;
  choices: AdChoices;
  isNew: boolean;
  saving: boolean;
  onSave: () => void;
  writing: boolean;
  onWrite: (notes: string) => void;
}) {
  const [notes, setNotes] = useState("");
  const text = (k: "title" | "location" | "description" | "responsibilities" | "requirements" | "benefits" | "closesOn") => ({
    value: form[k],
    onChange: (e: { target: { value: string } }) => setForm({ ...form, [k]: e.target.value }),
  });
  const setQuestion = (i: number, q: Question) => setForm({ ...form, questions: form.questions.map((x, j) => (j === i ? q : x)) });
  return (
    <form
      className="vek-hiring-form vek-hiring-card"
      onSubmit={(e) => {
        e.preventDefault();
        if (titleOk(form.title) && adPayReadable(form, currency)) onSave();
      }}
    >
      <label className="vek-hiring-wide">
        {AD.title}
        <input placeholder={AD.titlePlaceholder} {...text("title")} />
      </label>
      <div className="vek-hiring-wide vek-hiring-write">
        <h3>{AD.writeHeading}</h3>
        <textarea rows={2} aria-label={AD.writeHeading} placeholder={AD.notesPlaceholder} value={notes} onChange={(e) => setNotes(e.target.value)} />
        <button type="button" disabled={writing || !titleOk(form.title)} onClick={() => onWrite(notes)}>
          {writing ? AD.writing : AD.write}
        </button>
      </div>
      <label>
        {AD.where}
        <input {...text("location")} />
      </label>
      <label>
        {AD.type}
        <select value={form.employmentType} onChange={(e) => setForm({ ...form, employmentType: e.target.value })}>
          {Object.entries(EMPLOYMENT_WORDS).map(([k, w]) => (
            <option key={k} value={k}>
              {w}
            </option>
          ))}
        </select>
      </label>
      <label className="vek-hiring-wide">
        {AD.about}
        <textarea rows={3} placeholder={AD.aboutHint} {...text("description")} />
      </label>
      <label className="vek-hiring-wide">
        {AD.doLines}
        <textarea rows={3} {...text("responsibilities")} />
      </label>
      <label className="vek-hiring-wide">
        {AD.needLines}
        <textarea rows={3} {...text("requirements")} />
      </label>
      <label className="vek-hiring-wide">
        {AD.offerLines}
        <textarea rows={3} {...text("benefits")} />
      </label>
      <label>
        {AD.peopleNeeded}
        <input inputMode="numeric" value={form.openings} onChange={(e) => setForm({ ...form, openings: e.target.value.replace(/\D/g, "") })} />
      </label>
      <Choice label={AD.department} value={form.departmentId} options={choices.departments} onChange={(v) => setForm({ ...form, departmentId: v })} />
      {choices.branches.length > 1 ? <Choice label={AD.branch} value={form.branchId} options={choices.branches} onChange={(v) => setForm({ ...form, branchId: v })} /> : null}
      <Choice label={AD.manager} value={form.hiringManagerId} options={choices.people} onChange={(v) => setForm({ ...form, hiringManagerId: v })} />
      <label>
        {AD.payFrom(currency)}
        <MoneyInput label={AD.payFrom(currency)} text={form.payFrom} currency={currency} onChange={(r) => setForm({ ...form, payFrom: r.text })} />
      </label>
      <label>
        {AD.payTo}
        <MoneyInput label={AD.payTo} text={form.payTo} currency={currency} onChange={(r) => setForm({ ...form, payTo: r.text })} />
      </label>
      <label className="vek-hiring-check">
        <input type="checkbox" checked={form.showSalary} onChange={(e) => setForm({ ...form, showSalary: e.target.checked })} /> {AD.showPay}
      </label>
      <label>
        {AD.closes}
        <input type="date" {...text("closesOn")} />
      </label>
      {isNew ? (
        <label className="vek-hiring-check">
          <input type="checkbox" checked={form.isPublic} onChange={(e) => setForm({ ...form, isPublic: e.target.checked })} /> On the careers page
        </label>
      ) : null}
      <div className="vek-hiring-questions">
        <h3>{AD.questions}</h3>
        <p className="vek-muted">
          A <strong>knockout</strong> answer flags the applicant for you to check — nobody is turned away automatically.
        </p>
        <ul className="vek-hiring-activity">
          {form.questions.map((q, i) => (
            <QuestionEditor key={i} q={q} onChange={(next) => setQuestion(i, next)} onRemove={() => setForm({ ...form, questions: form.questions.filter((_, j) => j !== i) })} />
          ))}
        </ul>
        {canAddQuestion(form.questions) ? (
          <button type="button" onClick={() => setForm({ ...form, questions: addQuestion(form.questions) })}>
            {AD.addQuestion}
          </button>
        ) : null}
      </div>
      <div className="vek-hiring-foot">
        <button type="submit" className="vek-primary" disabled={saving || !titleOk(form.title) || !adPayReadable(form, currency)}>
          {saving ? "Saving…" : isNew ? AD.openRole : AD.save}
        </button>
      </div>
    </form>
  );
}
