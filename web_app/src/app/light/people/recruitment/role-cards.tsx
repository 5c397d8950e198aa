// The role cards of the Roles tab, and the careers page card above them.
import { useState } from "react";
import { copyText } from "@ui/shared/menus";
import { PageLink } from "@ui/shared/page-link";
import { whatsappShareLink } from "@web/lib/page-helpers";
import type { PageAccount } from "@web/lib/page-kit/data";
import { H, PIPELINE, ROLE_STATUS_WORDS, pastRolesLabel, roleFacts, roleHref, roleOpenLine, roleWhatsappText, sharesLink, stageWord, type HiringOverview, type RoleCard } from "./hiring-logic";
import { SharePanel } from "./share-panel";
import { record, wholeOr0 } from "@web/lib/page-kit/answer";

function Card({ r, onCopied }: { r: RoleCard; onCopied: () => void }) {
  const counts = record(r.stage_counts);
  const count = (s: keyof typeof counts) => wholeOr0(counts[s]);
  const most = Math.max(1, ...PIPELINE.map(count));
  return (
    <li className="vek-hiring-role">
      <header className="vek-hiring-role-head">
        <div>
          <PageLink href={roleHref(r.id)} className="vek-hiring-role-title">
            {r.title}
          </PageLink>
          <div className="vek-muted">{roleFacts(r)}</div>
        </div>
        <span className="vek-hiring-chip">{ROLE_STATUS_WORDS[r.status] ?? r.status}</span>
      </header>
      <div className="vek-hiring-stagebar" title={H.stageHint}>
        {PIPELINE.map((s) => (
          <span key={s} title={`${stageWord(s)}: ${count(s)}`} style={{ flexGrow: Math.max(0.15, count(s) / most) }} className={`vek-hiring-stage-${s}`} />
        ))}
      </div>
      <dl className="vek-hiring-figs">
        <div>
          <dt>Applied</dt>
          <dd>{r.applicants}</dd>
        </div>
        <div>
          <dt>New</dt>
          <dd>{r.new_applicants}</dd>
        </div>
        <div>
          <dt>Interview</dt>
          <dd>{count("interview")}</dd>
        </div>
        <div>
          <dt>Views</dt>
          <dd>{r.views}</dd>
        </div>
      </dl>
      <p className="vek-muted">{roleOpenLine(r)}</p>
      <div className="vek-hiring-actions">
        <PageLink href={roleHref(r.id)}>{H.open}</PageLink>
        {sharesLink(r) ? (
          <>
            <button
              type="button"
              onClick={() => {
                void copyText(r.url ?? "");
                onCopied();
              }}
            >
              {H.copyLink}
            </button>
            <a href={whatsappShareLink(null, roleWhatsappText(r))} target="_blank" rel="noopener noreferrer">
              {H.whatsapp}
            </a>
          </>
        ) : null}
      </div>
    </li>
  );
}

export function RoleCards({ overview, onCopied }: { overview: HiringOverview; onCopied: () => void }) {
  const [showPast, setShowPast] = useState(false);
  const anyOpen = overview.roles.some((r) => r.status === "open");
  return (
    <div>
      {!anyOpen ? (
        <div className="vek-hiring-card vek-hiring-empty">
          <h2>{H.noOpenRoles}</h2>
          <p className="vek-muted">{H.noOpenRolesText}</p>
          <PageLink href={H.newRoleHref} className="vek-primary vek-hiring-button">
            {H.openRole}
          </PageLink>
        </div>
      ) : null}
      <ul className="vek-hiring-roles">
        {overview.roles.map((r) => (
          <Card key={r.id} r={r} onCopied={onCopied} />
        ))}
      </ul>
      {overview.past_roles.length > 0 ? (
        <>
          <button type="button" className="vek-hiring-linkish" onClick={() => setShowPast(!showPast)}>
            {pastRolesLabel(overview.past_roles.length, showPast)}
          </button>
          {showPast ? (
            <ul className="vek-hiring-roles">
              {overview.past_roles.map((r) => (
                <Card key={r.id} r={r} onCopied={onCopied} />
              ))}
            </ul>
          ) : null}
        </>
      ) : null}
    </div>
  );
}

export function CareersCard({ account, overview, busy, onSwitch }: { account: PageAccount; overview: HiringOverview; busy: boolean; onSwitch: (enabled: boolean, intro: string | null) => void }) {
  const on = overview.careers.enabled;
  const [more, setMore] = useState(false);
  const [intro, setIntro] = useState(overview.careers.intro ?? "");
  return (
    <section className="vek-hiring-card vek-hiring-careers" aria-label={H.careersTitle}>
      <h2>
        {H.careersTitle} {on ? <span className="vek-hiring-chip vek-hiring-live">{H.live}</span> : null}
      </h2>
      <p className="vek-muted">{on ? H.careersOn : H.careersOff}</p>
      {!on ? (
        <button type="button" className="vek-primary" disabled={busy} onClick={() => onSwitch(true, overview.careers.intro)}>
          {H.switchOn}
        </button>
      ) : (
        <>
          <SharePanel account={account} roleId={null} compact={!more} />
          <button type="button" className="vek-hiring-linkish" onClick={() => setMore(!more)}>
            {more ? H.close : H.careersMore}
          </button>
          {more ? (
            <div className="vek-hiring-careers-more">
              <label className="vek-hiring-facts">
                {H.intro}
                <input value={intro} onChange={(e) => setIntro(e.target.value)} />
              </label>
              <div className="vek-hiring-actions">
                <button type="button" disabled={busy} onClick={() => onSwitch(true, intro.trim() || null)}>
                  {H.save}
                </button>
                <button type="button" disabled={busy} onClick={() => onSwitch(false, overview.careers.intro)}>
                  {H.takeDown}
                </button>
              </div>
            </div>
          ) : null}
        </>
      )}
    </section>
  );
}
