// "How they are paid": salary or a rate, and the pay grade they sit in.
import { useState } from "react";
import { useBusinessData, type PageAccount } from "@web/lib/page-kit/data";
import { employeePath } from "./file-logic";
import type { EmployeeFile } from "@web/lib/page-kit/employee-file-types";
import type { FileWriter } from "./file-writes";
import { gradeOption, gradesOf, NO_GRADE, outsideBand, PAY_BASES, payBasisBody, payBasisLine } from "./job-logic";

export function PayBasisCard({ account, file, writer }: { account: PageAccount; file: EmployeeFile; writer: FileWriter }) {
  const e = file.employee;
  const currency = e.currency ?? "";
  const savedBasis = e.pay_basis || "salary";
  const savedGrade = e.pay_grade_id ?? "";
  const grades = gradesOf(useBusinessData<unknown>(account, "/payroll/grades").data);
  const [basis, setBasis] = useState(savedBasis);
  const [gradeId, setGradeId] = useState(savedGrade);
  const grade = grades.find((g) => g.id === gradeId) ?? null;
  const changed = basis !== savedBasis || gradeId !== savedGrade;
  const outside = outsideBand(basis, e.default_amount_minor, grade);
  return (
    <section className="vek-ef-card vek-ef-form">
      <h2>How they are paid</h2>
      <p className="vek-muted">
        Salary is the same each period. By the day, hour or piece, their pay is a <strong>rate</strong> that each run multiplies: days from attendance,
        hours from approved timesheets, pieces as you enter them under Pay → Overtime &amp; extras.
      </p>
      <div className="vek-row vek-wrap vek-ef-bottom">
        <label>
          Paid
          <select value={basis} onChange={(ev) => setBasis(ev.target.value)}>
            {PAY_BASES.map((b) => (
              <option key={b.value} value={b.value}>
                {b.label}
              </option>
            ))}
          </select>
        </label>
        <label>
          Pay grade
          <select value={gradeId} onChange={(ev) => setGradeId(ev.target.value)}>
            <option value="">{NO_GRADE}</option>
            {grades.map((g) => (
              <option key={g.id} value={g.id}>
                {gradeOption(g)}
              </option>
            ))}
          </select>
        </label>
        <button
          type="button"
          disabled={writer.busy || !changed}
          onClick={() => void writer.send({ path: employeePath(e.employee_id), method: "PATCH", body: payBasisBody(basis, gradeId), done: "Saved." })}
        >
          Save
        </button>
      </div>
      <p>{payBasisLine(basis, e.default_amount_minor, currency)}</p>
      {outside ? <p className="vek-ef-warn">{outside}</p> : null}
    </section>
  );
}
