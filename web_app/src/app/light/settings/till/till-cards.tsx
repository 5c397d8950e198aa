// The simpler sections of "Till & counter": cash rounding, counter mode with
// its floor tables, and the kitchen and bar slip stations.
import { useState } from "react";
import { runWrite, pageWrite } from "@web/lib/page-kit/write";
import { OwnerNote, SettingsCard, StatusLine, useStatusLine } from "../settings-widgets";
import type { Section } from "./section";
import {
  addTable, floorBody, newStation, PATHS, ROUNDING_STEPS, roundingLabel, roundingSaved, seatsField, stationsBody, TEXTS as T, toggled,
  type FloorDraft, type StationDraft, type TableDraft,
} from "./till-logic";

export function Pending({ error }: { error: string | null }) {
  return error ? <StatusLine error={error} notice={null} /> : <p className="vek-muted">{T.loading}</p>;
}

export function RoundingCard({ step, currency, owner, error }: { step: number | null; currency: string; owner: boolean; error: string | null }) {
  const [chosen, setChosen] = useState<number | null>(null);
  const [busy, setBusy] = useState(false);
  const line = useStatusLine();
  const shown = chosen ?? step;
  const choose = async (next: number) => {
    setBusy(true);
    const out = await runWrite(() => pageWrite(PATHS.rounding, { method: "PUT", body: { increment_minor: next }, queue: "never" }), { failed: T.roundingFailed });
    setBusy(false);
    if (out.kind !== "saved") return line.fail(out.kind === "failed" ? out.error : T.roundingFailed);
    setChosen(next);
    line.tell(roundingSaved(next, currency));
  };
  return (
    <SettingsCard title={T.roundingTitle} detail={T.roundingDetail}>
      <OwnerNote owner={owner} what={T.roundingWhat} />
      <StatusLine error={line.error} notice={line.notice} />
      {shown === null ? (
        <Pending error={error} />
      ) : (
        <div className="vek-set-actions">
          {ROUNDING_STEPS.map((s) => (
            <button key={s} type="button" aria-pressed={shown === s} disabled={!owner || busy} onClick={() => void choose(s)}>
              {roundingLabel(s, currency)}
            </button>
          ))}
        </div>
      )}
    </SettingsCard>
  );
}

export function FloorCard({ s, error }: { s: Section<FloorDraft>; error: string | null }) {
  const f = s.draft;
  const setTable = (t: TableDraft, change: Partial<TableDraft>) => f && s.set({ ...f, tables: f.tables.map((x) => (x.key === t.key ? { ...x, ...change } : x)) });
  return (
    <SettingsCard title={T.floorTitle} detail={T.floorDetail}>
      <StatusLine error={s.line.error} notice={s.line.notice} />
      {!f ? (
        <Pending error={error} />
      ) : (
        <>
          <div className="vek-set-actions">
            <button type="button" aria-pressed={f.pos_mode === "retail"} onClick={() => s.set({ ...f, pos_mode: "retail" })}>
              {T.retail}
            </button>
            <button type="button" aria-pressed={f.pos_mode === "restaurant"} onClick={() => s.set({ ...f, pos_mode: "restaurant" })}>
              {T.restaurant}
            </button>
          </div>
          {f.pos_mode === "restaurant" ? (
            <div className="vek-till-rows">
              {f.tables.map((t) => (
                <div key={t.key} className="vek-till-row" role="group" aria-label={t.name || T.tableName}>
                  <input placeholder={T.tableName} aria-label={T.tableName} value={t.name} onChange={(e) => setTable(t, { name: e.target.value })} />
                  <input placeholder={T.tableArea} aria-label={T.tableArea} value={t.area} onChange={(e) => setTable(t, { area: e.target.value })} />
                  <input className="vek-till-seats" inputMode="numeric" placeholder={T.seats} aria-label={T.seats} value={t.seats} onChange={(e) => setTable(t, { seats: seatsField(e.target.value) })} />
                  <button type="button" onClick={() => s.set({ ...f, tables: f.tables.filter((x) => x.key !== t.key) })}>
                    {T.remove}
                  </button>
                </div>
              ))}
              <div>
                <button type="button" onClick={() => s.set(addTable(f))}>
                  {T.addTable}
                </button>
              </div>
            </div>
          ) : null}
          <SaveRow s={s} label={T.saveFloor} onSave={() => void s.save(PATHS.floor, floorBody(f), { saved: T.floorSaved, failed: T.floorFailed })} />
        </>
      )}
    </SettingsCard>
  );
}

export function StationsCard({ s, categories, error }: { s: Section<StationDraft[]>; categories: string[]; error: string | null }) {
  const list = s.draft;
  const setStation = (st: StationDraft, change: Partial<StationDraft>) => list && s.set(list.map((x) => (x.key === st.key ? { ...x, ...change } : x)));
  return (
    <SettingsCard title={T.stationsTitle} detail={T.stationsDetail}>
      <StatusLine error={s.line.error} notice={s.line.notice} />
      {!list ? (
        <Pending error={error} />
      ) : (
        <>
          <div className="vek-till-rows">
            {list.map((st) => (
              <div key={st.key} className="vek-till-block" role="group" aria-label={st.name || T.stationName}>
                <div className="vek-till-row">
                  <input placeholder={T.stationName} aria-label={T.stationName} value={st.name} onChange={(e) => setStation(st, { name: e.target.value })} />
                  <button type="button" onClick={() => s.set(list.filter((x) => x.key !== st.key))}>
                    {T.remove}
                  </button>
                </div>
                <div className="vek-set-actions">
                  {categories.map((c) => (
                    <button key={c} type="button" aria-pressed={st.categories.includes(c)} onClick={() => setStation(st, { categories: toggled(st.categories, c) })}>
                      {c}
                    </button>
                  ))}
                </div>
              </div>
            ))}
            <div>
              <button type="button" onClick={() => s.set([...list, newStation()])}>
                {T.addStation}
              </button>
            </div>
          </div>
          <SaveRow s={s} label={T.saveStations} onSave={() => void s.save(PATHS.stations, stationsBody(list), { saved: T.stationsSaved, failed: T.stationsFailed })} />
        </>
      )}
    </SettingsCard>
  );
}

export function SaveRow<D>({ s, label, onSave }: { s: Section<D>; label: string; onSave: () => void }) {
  return (
    <div className="vek-till-save">
      <button type="button" className="vek-primary" disabled={!s.dirty || s.saving} onClick={onSave}>
        {s.saving ? "Saving…" : label}
      </button>
    </div>
  );
}
