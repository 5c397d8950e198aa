// The team tab: everyone on the business with their workload, and the
// invitations still waiting to be accepted.
import { useState } from "react";
import { ConfirmDialog, type ConfirmRequest } from "@ui/shared/dialogs";
import { PageLink } from "@ui/shared/page-link";
import { relativeTimeText, wordsForCode } from "@web/lib/page-helpers";
import { runWrite } from "@web/lib/page-kit/write";
import { inviteAction } from "./api";
import { TEAM } from "./collab-texts";
import { initials, inviteAddress, isPending, roleLabel, type TeamRow } from "./collab-logic";
import type { PendingInvite } from "./collab-types";
import type { PageLines } from "./lines";

export interface TeamTabProps {
  rows: TeamRow[];
  invites: PendingInvite[];
  lines: PageLines;
  onInvite: () => void;
  onChanged: () => void;
}

export function TeamTab({ rows, invites, lines, onInvite, onChanged }: TeamTabProps) {
  const [confirm, setConfirm] = useState<ConfirmRequest | null>(null);
  const [busy, setBusy] = useState<string | null>(null);

  const act = async (i: PendingInvite, action: "resend" | "revoke") => {
    setBusy(i.id);
    const out = await runWrite(() => inviteAction(i.id, action), { failed: TEAM.inviteFailed });
    setBusy(null);
    if (out.kind === "failed") {
      lines.fail(out.error);
      throw new Error(out.error);
    }
    lines.done(action === "resend" ? TEAM.resent : TEAM.revoked);
    onChanged();
  };

  return (
    <div className="vek-co-team">
      <section className="vek-co-card">
        <header className="vek-co-cardhead">
          <span>
            <h2>{TEAM.title}</h2>
            <p className="vek-muted">{TEAM.subtitle}</p>
          </span>
          <span>
            <PageLink href="/light/collaboration/manage">{TEAM.rules}</PageLink>
            <button type="button" onClick={onInvite}>{TEAM.invite}</button>
          </span>
        </header>
        <ul className="vek-co-members" aria-label={TEAM.title}>
          {rows.map((r) => (
            <li key={r.id}>
              <span className="vek-co-initials" aria-hidden="true">{initials(r.name)}</span>
              <span className="vek-co-who">
                <strong>
                  {r.name}
                  {r.you ? TEAM.you : ""}
                </strong>
                <small className="vek-muted">{`${roleLabel(r.role)}${r.email ? ` · ${r.email}` : ""}`}</small>
              </span>
              {isPending(r.status) ? (
                <span className="vek-co-tag">{TEAM.pending}</span>
              ) : (
                <span className="vek-co-load">
                  <strong>{TEAM.open(r.workload?.open_task_count ?? 0)}</strong>
                  <small>{TEAM.resolvedRecently(r.workload?.recently_resolved_count ?? 0)}</small>
                  <small>
                    {r.workload && r.workload.blocked_task_count > 0
                      ? TEAM.blocking(r.workload.blocked_task_count)
                      : TEAM.capacity(wordsForCode(r.workload?.capacity_status || "available"))}
                  </small>
                </span>
              )}
            </li>
          ))}
        </ul>
      </section>
      <section className="vek-co-card">
        <header className="vek-co-cardhead">
          <span>
            <h2>{TEAM.invitesTitle}</h2>
            <p className="vek-muted">{TEAM.invitesDetail}</p>
          </span>
          <button type="button" onClick={onInvite}>{TEAM.sendInvite}</button>
        </header>
        {invites.length === 0 ? <p className="vek-muted">{TEAM.noInvites}</p> : null}
        <ul className="vek-co-members" aria-label={TEAM.invitesTitle}>
          {invites.map((i) => (
            <li key={i.id}>
              <span className="vek-co-who">
                <strong>{inviteAddress(i)}</strong>
                <small className="vek-muted">{TEAM.sentLine(roleLabel(i.role), relativeTimeText(i.created_at))}</small>
              </span>
              <span className="vek-row">
                <button type="button" disabled={busy === i.id} onClick={() => void act(i, "resend").catch(() => {})}>{TEAM.resend}</button>
                <button
                  type="button"
                  disabled={busy === i.id}
                  onClick={() =>
                    setConfirm({
                      title: TEAM.revokeTitle(inviteAddress(i)),
                      message: TEAM.revokeDetail,
                      confirmLabel: TEAM.revokeConfirm,
                      onConfirm: () => act(i, "revoke"),
                    })
                  }
                >
                  {TEAM.revoke}
                </button>
              </span>
            </li>
          ))}
        </ul>
      </section>
      <ConfirmDialog request={confirm} onClose={() => setConfirm(null)} />
    </div>
  );
}
