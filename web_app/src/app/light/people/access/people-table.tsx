// The everyone / waiting / switched-off tabs: the search, the table with its
// choose-all box, and the bulk bar while people are chosen.
import { useState } from "react";
import type { MenuEntry } from "@ui/shared/menu-items";
import { openMenuAt, type MenuPoint } from "@ui/shared/menus";
import { PageLink } from "@ui/shared/page-link";
import { SearchBox } from "@web/lib/page-kit/list-toolbar";
import {
  canSignIn,
  chosenText,
  devicesText,
  lastIn,
  levelLabel,
  levelOf,
  personLine,
  signsInWith,
  statusWord,
  type AccessPerson,
  type BulkAction,
} from "./access-logic";
import { ACCESS, BULK, shortLabel } from "./access-texts";
import type { Preset } from "./grants";

export interface TableProps {
  people: AccessPerson[];
  empty: string;
  noPeople: boolean;
  presets: Preset[];
  chosen: ReadonlySet<string>;
  busy: boolean;
  now: Date;
  search: string;
  onSearch: (text: string) => void;
  onChoose: (ids: string[], on: boolean) => void;
  onClear: () => void;
  onSwitch: (p: AccessPerson) => void;
  onPermissions: (p: AccessPerson) => void;
  menuFor: (p: AccessPerson) => MenuEntry[];
  onBulk: (action: BulkAction, preset: string) => void;
}

export function PeopleTable(t: TableProps) {
  const [preset, setPreset] = useState("self_service");
  const ids = t.people.map((p) => p.employee_id);
  const all = ids.length > 0 && ids.every((id) => t.chosen.has(id));
  const openMenu = (ev: MenuPoint, p: AccessPerson) => openMenuAt(ev, t.menuFor(p), p.employee_name);
  return (
    <section className="vek-acc-table">
      <SearchBox label={ACCESS.search} value={t.search} onChange={t.onSearch} />
      {t.chosen.size > 0 ? (
        <div className="vek-acc-bulk" role="group" aria-label={chosenText(t.chosen.size)}>
          <strong>{chosenText(t.chosen.size)}</strong>
          <select aria-label={BULK.level} value={preset} onChange={(e) => setPreset(e.target.value)}>
            {t.presets.map((p) => (
              <option key={p.value} value={p.value}>
                {p.label}
              </option>
            ))}
          </select>
          <button type="button" disabled={t.busy} onClick={() => t.onBulk("enable", preset)}>{BULK.on}</button>
          <button type="button" disabled={t.busy} onClick={() => t.onBulk("preset", preset)}>{BULK.preset}</button>
          <button type="button" disabled={t.busy} onClick={() => t.onBulk("send_login", preset)}>{BULK.send}</button>
          <button type="button" disabled={t.busy} onClick={() => t.onBulk("disable", preset)}>{BULK.off}</button>
          <button type="button" onClick={t.onClear}>{BULK.clear}</button>
        </div>
      ) : null}
      {t.people.length === 0 ? (
        <div className="vek-acc-empty">
          <strong>{t.empty}</strong>
          {t.noPeople ? <p>{ACCESS.noPeopleHint}</p> : null}
        </div>
      ) : (
        <div className="vek-acc-scroll">
          <table>
            <thead>
              <tr>
                <th>
                  <input type="checkbox" aria-label={ACCESS.chooseAll} checked={all} onChange={(e) => t.onChoose(ids, e.target.checked)} />
                </th>
                {ACCESS.columns.map((c) => (
                  <th key={c}>{c}</th>
                ))}
              </tr>
            </thead>
            <tbody>
              {t.people.map((p) => {
                const on = canSignIn(p);
                const level = levelOf(p, t.presets);
                return (
                  <tr key={p.employee_id} aria-label={p.employee_name} onContextMenu={(e) => {
                    if (p.status === "none") return;
                    e.preventDefault();
                    openMenu(e, p);
                  }}>
                    <td>
                      <input type="checkbox" aria-label={`Choose ${p.employee_name}`} checked={t.chosen.has(p.employee_id)} onChange={(e) => t.onChoose([p.employee_id], e.target.checked)} />
                    </td>
                    <td>
                      <PageLink href={`/light/people/${encodeURIComponent(p.employee_id)}`}>{p.employee_name}</PageLink>
                      <div className="vek-muted">{personLine(p)}</div>
                    </td>
                    <td>
                      <button type="button" role="switch" aria-checked={on} aria-label={`Can ${p.employee_name} sign in`} className="vek-acc-switch" disabled={t.busy} onClick={() => t.onSwitch(p)}>
                        <span aria-hidden="true" className="vek-acc-knob" />
                      </button>{" "}
                      <span className="vek-muted">{statusWord(p)}</span>
                    </td>
                    <td>{signsInWith(p)}</td>
                    <td>
                      {lastIn(p, t.now)}
                      {p.status !== "none" ? <div className="vek-muted">{devicesText(p.devices_signed_in)}</div> : null}
                    </td>
                    <td>
                      {p.status === "none" ? (
                        "—"
                      ) : (
                        <>
                          <div className="vek-row">
                            <span>{levelLabel(level, t.presets)}</span>
                            <button type="button" className="vek-acc-link" onClick={() => t.onPermissions(p)}>
                              {ACCESS.edit}
                            </button>
                          </div>
                          <div className="vek-acc-chips">
                            {p.grants.filter((g) => g.actions.length > 0).map((g) => (
                              <span key={g.module_key} className="vek-acc-chip">
                                {shortLabel(g.module_key)}
                              </span>
                            ))}
                          </div>
                        </>
                      )}
                    </td>
                    <td>
                      {p.status === "none" ? (
                        <button type="button" disabled={t.busy} onClick={() => t.onSwitch(p)}>
                          {ACCESS.switchOn}
                        </button>
                      ) : (
                        <div className="vek-row">
                          <button type="button" onClick={() => t.onPermissions(p)}>
                            {ACCESS.permissions}
                          </button>
                          <button type="button" aria-haspopup="menu" disabled={t.busy} onClick={(e) => openMenu(e, p)}>
                            {ACCESS.actions}
                          </button>
                        </div>
                      )}
                    </td>
                  </tr>
                );
              })}
            </tbody>
          </table>
        </div>
      )}
    </section>
  );
}
