// Team & Roles: the members, the invitations waiting for an answer (resend,
// revoke), what each role may do, and the invitation history.
import { useState } from "react";
import { ConfirmDialog, type ConfirmRequest } from "@ui/shared/dialogs";
import { runWrite } from "@web/lib/page-kit/write";
import { inviteAction } from "./api";
import type { Collaborators, Invite } from "./collab-types";
import { ACCESS_MATRIX, ACCESS_ROLES, accessMark, AUDIT_ROWS, historyLine, inviteAddress, memberLine, memberName, pendingLine, statusWords, TEAM, failureText } from "./collab-settings-logic";

interface Props {
  collab: Collaborators | null;
  onInvite: () => void;
  done: (text: string) => void;
  fail: (text: string) => void;
}

export function TeamTab({ collab, onInvite, done, fail }: Props) {
  const [confirm, setConfirm] = useState<ConfirmRequest | null>(null);
  const [busy, setBusy] = useState<string | null>(null);
  const members = collab?.memberships ?? [];
  const pending = collab?.pending_invites ?? [];
  const history = collab?.invite_history ?? [];

  const act = async (i: Invite, action: "resend" | "revoke") => {
    const address = inviteAddress(i);
    setBusy(i.id);
    const out = await runWrite(() => inviteAction(i.id, action), { failed: TEAM.inviteFailed(action) });
    setBusy(null);
    if (out.kind === "failed") fail(failureText(out.error, TEAM.inviteFailed(action)));
    else done(action === "resend" ? TEAM.resent(address) : TEAM.revoked(address));
  };
  const askRevoke = (i: Invite) =>
    setConfirm({
      title: TEAM.revokeTitle(inviteAddress(i)),
      message: TEAM.revokeDetail,
      confirmLabel: TEAM.revokeConfirm,
      tone: "danger",
      onConfirm: () => act(i, "revoke"),
    });

  return (
    <>
      <section className="vek-cs-card" aria-label={TEAM.members}>
        <header className="vek-cs-head">
          <div>
            <h2>{TEAM.members}</h2>
            <p className="vek-muted">{TEAM.membersCount(members.length)}</p>
          </div>
          <button type="button" onClick={onInvite}>
            {TEAM.plusInvite}
          </button>
        </header>
        {members.length === 0 ? (
          <div className="vek-cs-empty">
            <strong>{TEAM.noMembers}</strong>
            <p className="vek-muted">{TEAM.noMembersDetail}</p>
          </div>
        ) : (
          <ul className="vek-cs-list" aria-label={TEAM.members}>
            {members.map((m) => (
              <li key={m.id}>
                <div className="vek-cs-who">
                  <strong>{memberName(m.user_id)}</strong>
                  <span className="vek-cs-role">{m.role}</span>
                  <span className="vek-muted">{memberLine(m)}</span>
                </div>
                <span className="vek-cs-badge">{statusWords(m.status)}</span>
              </li>
            ))}
          </ul>
        )}
      </section>

      <section className="vek-cs-card" aria-label={TEAM.pending}>
        <h2>{TEAM.pending}</h2>
        <p className="vek-muted">{TEAM.pendingCount(pending.length)}</p>
        {pending.length === 0 ? (
          <p className="vek-muted">{TEAM.noPending}</p>
        ) : (
          <ul className="vek-cs-list" aria-label={TEAM.pending}>
            {pending.map((i) => (
              <li key={i.id}>
                <div className="vek-cs-who">
                  <strong>{inviteAddress(i)}</strong>
                  <span className="vek-muted">{pendingLine(i)}</span>
                </div>
                <span className="vek-cs-actions">
                  <button type="button" disabled={busy === i.id} onClick={() => void act(i, "resend")}>
                    {TEAM.resend}
                  </button>
                  <button type="button" className="vek-cs-danger" disabled={busy === i.id} onClick={() => askRevoke(i)}>
                    {TEAM.revoke}
                  </button>
                </span>
              </li>
            ))}
          </ul>
        )}
      </section>

      <section className="vek-cs-card" aria-label={TEAM.matrix}>
        <h2>{TEAM.matrix}</h2>
        <p className="vek-muted">{TEAM.matrixDetail}</p>
        <table className="vek-cs-table">
          <thead>
            <tr>
              <th scope="col">{TEAM.capability}</th>
              {ACCESS_ROLES.map((r) => (
                <th key={r} scope="col" className="vek-cs-mark">
                  {r}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {ACCESS_MATRIX.map(([capability, marks]) => (
              <tr key={capability}>
                <th scope="row">{capability}</th>
                {marks.map((yes, n) => (
                  <td key={ACCESS_ROLES[n]} className="vek-cs-mark">
                    {accessMark(yes)}
                  </td>
                ))}
              </tr>
            ))}
          </tbody>
        </table>
      </section>

      {history.length > 0 ? (
        <section className="vek-cs-card" aria-label={TEAM.audit}>
          <h2>{TEAM.audit}</h2>
          <p className="vek-muted">{TEAM.auditCount(history.length)}</p>
          <ul className="vek-cs-list" aria-label={TEAM.audit}>
            {history.slice(0, AUDIT_ROWS).map((i) => (
              <li key={i.id}>
                <span>{historyLine(i)}</span>
                <span className="vek-cs-badge">{statusWords(i.status ?? "")}</span>
              </li>
            ))}
          </ul>
        </section>
      ) : null}
      <ConfirmDialog request={confirm} onClose={() => setConfirm(null)} />
    </>
  );
}
