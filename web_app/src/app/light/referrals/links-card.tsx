// "Your links": one per place the partner shares, renamed in place, paused or
// turned on, and new ones made.
import { useState } from "react";
import { copyText } from "@ui/shared/menus";
import { runWrite, WAITS_TEXT, waitsOnThisComputer } from "@web/lib/page-kit/write";
import { createLink, patchLink } from "./api";
import type { Activity, Destination, ReferralLink } from "./referral-types";
import { HOME_DESTINATION, LINK_NAME_MAX, LINK_TEXTS, newLinkBody, percentText, recentText, referralUrl, UNNAMED } from "./referrals-logic";
import { LINKS } from "./referrals-texts";

interface Props {
  links: readonly ReferralLink[];
  destinations: readonly Destination[];
  activity: Activity | null;
  site: string;
  waiting: ReadonlySet<string>;
  // a notice to show, and whether the lists should be asked again
  done: (notice: string, reload: boolean) => void;
  fail: (text: string) => void;
}

export function LinksCard({ links, destinations, activity, site, waiting, done, fail }: Props) {
  const [renaming, setRenaming] = useState<{ id: string; label: string } | null>(null);
  const [name, setName] = useState("");
  const choices = destinations.length > 0 ? destinations : [HOME_DESTINATION];
  const [destination, setDestination] = useState<string | null>(null);
  const [creating, setCreating] = useState(false);
  const opens = (path: string | null) => choices.find((d) => d.path === (path || "/"))?.label ?? (path || "/");

  const change = async (id: string, body: { label: string } | { is_active: boolean }, saved: string) => {
    const out = await runWrite(() => patchLink(id, body), { failed: LINK_TEXTS.failed });
    if (out.kind === "failed") return fail(out.error);
    if ("label" in body) setRenaming(null);
    done(out.kind === "queued" ? out.notice : saved, out.kind === "saved");
  };

  const create = async () => {
    setCreating(true);
    const out = await runWrite(() => createLink(newLinkBody(name, destination ?? choices[0]!.path)), { failed: LINK_TEXTS.failed });
    setCreating(false);
    if (out.kind === "failed") return fail(out.error);
    setName("");
    done(LINK_TEXTS.created, true);
  };

  return (
    <section className="vek-rf-card" aria-label={LINKS.title}>
      <h2>{LINKS.title}</h2>
      <p className="vek-muted">{LINKS.intro}</p>
      <table className="vek-rf-table">
        <thead>
          <tr>
            <th>{LINKS.name}</th>
            <th>{LINKS.opens}</th>
            <th>{LINKS.code}</th>
            <th className="vek-num">{LINKS.clicks}</th>
            <th className="vek-num">{LINKS.signedUp}</th>
            <th className="vek-num">{LINKS.conversion}</th>
            <th aria-label={LINKS.actions} />
          </tr>
        </thead>
        <tbody>
          {links.map((l) => {
            const waits = waitsOnThisComputer(l.id, waiting);
            const recent = recentText(l.id, activity?.by_link);
            return (
              <tr key={l.id} className={l.is_active ? undefined : "vek-rf-paused"}>
                <td>
                  {renaming?.id === l.id ? (
                    <form
                      className="vek-row"
                      onSubmit={(e) => {
                        e.preventDefault();
                        void change(l.id, { label: renaming.label.trim() }, LINK_TEXTS.renamed);
                      }}
                    >
                      <input aria-label={LINKS.linkName} maxLength={LINK_NAME_MAX} value={renaming.label} autoFocus onChange={(e) => setRenaming({ id: l.id, label: e.target.value })} />
                      <button type="submit">{LINKS.save}</button>
                    </form>
                  ) : (
                    <button type="button" className="vek-rf-name" disabled={waits} onClick={() => setRenaming({ id: l.id, label: l.label ?? "" })}>
                      {l.label || UNNAMED}
                    </button>
                  )}
                  {l.is_active ? null : <span className="vek-rf-badge">{LINKS.paused}</span>}
                  {waits ? <span className="vek-muted"> {WAITS_TEXT}</span> : null}
                </td>
                <td>{opens(l.destination_path)}</td>
                <td>
                  <code>{l.code}</code>
                </td>
                <td className="vek-num">
                  {l.clicks}
                  {recent ? <span className="vek-muted"> {recent}</span> : null}
                </td>
                <td className="vek-num">{l.signups}</td>
                <td className="vek-num">{percentText(l.signups, l.clicks)}</td>
                <td className="vek-rf-actions">
                  <button type="button" onClick={() => void copyText(referralUrl(site, l)).then(() => done(LINK_TEXTS.copied, false), () => fail(LINK_TEXTS.failed))}>
                    {LINKS.copy}
                  </button>
                  <button
                    type="button"
                    disabled={waits}
                    onClick={() => void change(l.id, { is_active: !l.is_active }, l.is_active ? LINK_TEXTS.paused : LINK_TEXTS.live)}
                  >
                    {l.is_active ? LINKS.pause : LINKS.turnOn}
                  </button>
                </td>
              </tr>
            );
          })}
        </tbody>
      </table>
      <form
        className="vek-row vek-wrap vek-rf-new"
        onSubmit={(e) => {
          e.preventDefault();
          void create();
        }}
      >
        <label>
          {LINKS.newName}
          <input maxLength={LINK_NAME_MAX} placeholder={LINKS.newNamePlaceholder} value={name} onChange={(e) => setName(e.target.value)} />
        </label>
        <label>
          {LINKS.opens}
          <select value={destination ?? choices[0]!.path} onChange={(e) => setDestination(e.target.value)}>
            {choices.map((d) => (
              <option key={d.path} value={d.path}>
                {d.label}
              </option>
            ))}
          </select>
        </label>
        <button type="submit" className="vek-primary" disabled={creating}>
          {creating ? LINKS.creating : LINKS.create}
        </button>
      </form>
    </section>
  );
}
