// "Counter merchant codes & QR": the codes a customer pays to by Mobile Money
// or Bank, where each lands, and the QR picture shown at the counter.
import { SettingsCard, StatusLine } from "../settings-widgets";
import type { Section } from "./section";
import { Pending, SaveRow } from "./till-cards";
import { codesBody, isImageData, newCode, PATHS, qrProblem, QR_TYPES, TEXTS as T, type CodeDraft, type Network, type Place } from "./till-logic";

function readDataUrl(file: File): Promise<string | null> {
  return new Promise((resolve) => {
    const reader = new FileReader();
    reader.onload = () => resolve(typeof reader.result === "string" ? reader.result : null);
    reader.onerror = () => resolve(null);
    reader.readAsDataURL(file);
  });
}

interface Props {
  s: Section<CodeDraft[]>;
  networks: Network[];
  places: Place[];
  businessName: string;
  error: string | null;
}

export function CodesCard({ s, networks, places, businessName, error }: Props) {
  const list = s.draft;
  const setCode = (c: CodeDraft, change: Partial<CodeDraft>) => list && s.set(list.map((x) => (x.key === c.key ? { ...x, ...change } : x)));
  const chooseQr = async (c: CodeDraft, file: File | undefined) => {
    if (!file) return;
    const problem = qrProblem(file);
    if (problem) return s.line.fail(problem);
    const data = await readDataUrl(file);
    if (!isImageData(data)) return s.line.fail(T.qrTooBig);
    s.line.clear();
    setCode(c, { qr_image_data: data });
  };
  return (
    <SettingsCard title={T.codesTitle} detail={T.codesDetail}>
      <StatusLine error={s.line.error} notice={s.line.notice} />
      {!list ? (
        <Pending error={error} />
      ) : (
        <>
          <div className="vek-till-rows">
            {list.map((c) => (
              <div key={c.key} className="vek-till-block" role="group" aria-label={c.identifier || T.identifier}>
                <div className="vek-till-row">
                  <select aria-label={T.network} value={c.network_code} onChange={(e) => setCode(c, { network_code: e.target.value })}>
                    {networks.some((n) => n.code === c.network_code) ? null : <option value={c.network_code}>{c.network_code}</option>}
                    {networks.map((n) => (
                      <option key={n.code} value={n.code}>
                        {n.label}
                      </option>
                    ))}
                  </select>
                  <label className="vek-till-lands">
                    <span>{T.landsIn}</span>
                    <select value={c.money_location_id} onChange={(e) => setCode(c, { money_location_id: e.target.value })}>
                      {places.some((p) => p.id === c.money_location_id) ? null : <option value={c.money_location_id}>—</option>}
                      {places.map((p) => (
                        <option key={p.id} value={p.id}>
                          {p.label}
                        </option>
                      ))}
                    </select>
                  </label>
                </div>
                <div className="vek-till-row">
                  <input placeholder={T.identifier} aria-label={T.identifier} value={c.identifier} onChange={(e) => setCode(c, { identifier: e.target.value })} />
                  <input placeholder={T.accountName} aria-label={T.accountName} value={c.account_name} onChange={(e) => setCode(c, { account_name: e.target.value })} />
                </div>
                <div className="vek-till-row">
                  <input className="vek-till-wide" placeholder={T.instructions} aria-label={T.instructions} value={c.instructions} onChange={(e) => setCode(c, { instructions: e.target.value })} />
                </div>
                <div className="vek-till-row">
                  {c.qr_image_data ? <img className="vek-till-qr" src={c.qr_image_data} alt={T.qrAlt} /> : null}
                  <label className="vek-till-file">
                    <span>{c.qr_image_data ? T.replaceQr : T.uploadQr}</span>
                    <input type="file" accept={QR_TYPES.join(",")} onChange={(e) => void chooseQr(c, e.target.files?.[0])} />
                  </label>
                  <button type="button" onClick={() => s.set(list.filter((x) => x.key !== c.key))}>
                    {T.remove}
                  </button>
                </div>
              </div>
            ))}
            <div>
              <button type="button" disabled={places.length === 0} onClick={() => s.set([...list, newCode(networks, places, businessName)])}>
                {T.addCode}
              </button>
            </div>
          </div>
          <SaveRow s={s} label={T.saveCodes} onSave={() => void s.save(PATHS.codes, codesBody(list), { saved: T.codesSaved, failed: T.codesFailed })} />
        </>
      )}
    </SettingsCard>
  );
}
