// The people cards with their search and department choice, and the org chart.
import { useState } from "react";
import { nameInitials } from "@web/lib/page-kit/name-initials";
import { HR, badgeOf, filterPeople, noMatchText, orgLine, orgTree, roleLine, type OrgNode, type Workspace } from "./hr-logic";

export function HrPeopleTab({ w, openPerson, addEmployee }: { w: Workspace; openPerson: (id: string) => void; addEmployee: () => void }) {
  const [text, setText] = useState("");
  const [dept, setDept] = useState("");
  const shown = filterPeople(w.employees, text, dept);
  return (
    <div className="vek-hr-people">
      <div className="vek-kit-toolbar">
        <input type="search" className="vek-kit-search" placeholder={HR.search} aria-label={HR.search} value={text} onChange={(e) => setText(e.target.value)} />
        <select aria-label={HR.allDepartments} value={dept} onChange={(e) => setDept(e.target.value)}>
          <option value="">{HR.allDepartments}</option>
          {w.departments.map((d) => (
            <option key={d.id} value={d.id}>
              {d.name}
            </option>
          ))}
        </select>
      </div>
      {w.employees.length === 0 ? (
        <div className="vek-hr-empty">
          <p className="vek-muted">{HR.noEmployees}</p>
          <button type="button" onClick={addEmployee}>
            {HR.addFirst}
          </button>
        </div>
      ) : shown.length === 0 ? (
        <p className="vek-muted vek-hr-empty">{noMatchText(text)}</p>
      ) : (
        <ul className="vek-hr-cards">
          {shown.map((e) => (
            <li key={e.id}>
              <button type="button" className="vek-hr-person" onClick={() => openPerson(e.id)}>
                <span className="vek-hr-initials" aria-hidden="true">
                  {nameInitials(e.full_name)}
                </span>
                <span className="vek-hr-person-text">
                  <strong>{e.full_name}</strong>
                  <span className="vek-muted">{roleLine(e)}</span>
                </span>
                <span className={`vek-hr-badge vek-hr-badge-${badgeOf(e).toLowerCase()}`}>{badgeOf(e)}</span>
              </button>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}

function Branch({ node, openPerson }: { node: OrgNode; openPerson: (id: string) => void }) {
  return (
    <li>
      <button type="button" className="vek-hr-org-node" onClick={() => openPerson(node.person.id)}>
        <strong>{node.person.full_name}</strong>
        <span className="vek-muted">{orgLine(node)}</span>
      </button>
      {node.reports.length > 0 ? (
        <ul>
          {node.reports.map((r) => (
            <Branch key={r.person.id} node={r} openPerson={openPerson} />
          ))}
        </ul>
      ) : null}
    </li>
  );
}

export function HrOrgTab({ w, openPerson }: { w: Workspace; openPerson: (id: string) => void }) {
  const tree = orgTree(w.employees);
  return (
    <div className="vek-hr-card">
      <p className="vek-muted">{HR.orgIntro}</p>
      {tree.every((n) => n.reports.length === 0) ? <p className="vek-muted">{HR.orgEmpty}</p> : null}
      {tree.length === 0 ? null : (
        <ul className="vek-hr-org" aria-label="Org chart">
          {tree.map((n) => (
            <Branch key={n.person.id} node={n} openPerson={openPerson} />
          ))}
        </ul>
      )}
    </div>
  );
}
