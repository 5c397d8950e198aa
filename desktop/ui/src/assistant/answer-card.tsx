// One answer of the assistant: its text in light markup (as React elements,
// never as HTML), proposals, tables, links, sources and the status line.
import { useEffect, useState, type ReactNode } from "react";
import { PageLink } from "../shared/page-link";
import type { Answer, Proposal, ProposalAction } from "./assistant-api";
import { answerCopyText, answerStatusLine, isWebAddress } from "./assistant-texts";
import { isAppPath, parseLightMarkup, type Inline } from "./light-markup";

export interface ProposalMark {
  busy?: ProposalAction;
  error?: string;
}

function inlineNodes(inlines: Inline[]): ReactNode[] {
  return inlines.map((part, i) => {
    if (part.kind === "bold") return <strong key={i}>{part.text}</strong>;
    if (part.kind === "link") {
      return (
        <PageLink key={i} href={part.href}>
          {part.label}
        </PageLink>
      );
    }
    return <span key={i}>{part.text}</span>;
  });
}

export function LightMarkup({ text }: { text: string }) {
  return (
    <div className="wendari-markup">
      {parseLightMarkup(text).map((block, i) => {
        if (block.kind === "heading") {
          return (
            <p key={i}>
              <strong>{inlineNodes(block.inlines)}</strong>
            </p>
          );
        }
        if (block.kind === "paragraph") return <p key={i}>{inlineNodes(block.inlines)}</p>;
        const items = block.items.map((item, j) => <li key={j}>{inlineNodes(item)}</li>);
        return block.ordered ? <ol key={i}>{items}</ol> : <ul key={i}>{items}</ul>;
      })}
    </div>
  );
}

function ProposalCard({
  proposal,
  mark,
  onAction,
}: {
  proposal: Proposal;
  mark: ProposalMark | undefined;
  onAction: (action: ProposalAction) => void;
}) {
  const { status } = proposal;
  const open = status === "pending" || status === "confirming";
  const busy = mark?.busy !== undefined;
  return (
    <div className="wendari-proposal" aria-label={proposal.title}>
      <div className="wendari-proposal__head">
        <strong className={status === "undone" ? "wendari-struck" : undefined}>{proposal.title}</strong>
        {status === "confirmed" ? <span className="wendari-badge">Confirmed</span> : null}
        {status === "undone" ? <span className="wendari-badge">Undone</span> : null}
      </div>
      <dl className="wendari-proposal__lines">
        {proposal.lines.map((line, i) => (
          <div key={i}>
            <dt>{line.label}</dt>
            <dd>{line.value}</dd>
          </div>
        ))}
      </dl>
      {status === "pending" && proposal.warning ? <p className="wendari-warning">{proposal.warning}</p> : null}
      {!open && proposal.result_detail ? (
        <p>
          {status === "confirmed" ? "✓ " : ""}
          {proposal.result_detail}
          {status === "confirmed" && proposal.target_path && isAppPath(proposal.target_path) ? (
            <>
              {" "}
              <PageLink href={proposal.target_path}>Open</PageLink>
            </>
          ) : null}
        </p>
      ) : null}
      {mark?.error ? (
        <p className="wendari-error" role="alert">
          {mark.error}
        </p>
      ) : null}
      {open ? (
        proposal.can_confirm ? (
          <div className="wendari-row">
            <button
              type="button"
              className="wendari-button wendari-button--primary"
              disabled={busy || status === "confirming"}
              onClick={() => onAction("confirm")}
            >
              {mark?.busy === "confirm" || status === "confirming" ? "Saving…" : "Confirm"}
            </button>
            <button type="button" className="wendari-button" disabled={busy || status === "confirming"} onClick={() => onAction("dismiss")}>
              Not now
            </button>
          </div>
        ) : (
          <p className="wendari-muted">Only the owner can confirm this.</p>
        )
      ) : null}
      {status === "confirmed" && proposal.can_undo && proposal.can_confirm ? (
        <button type="button" className="wendari-button" disabled={busy} onClick={() => onAction("undo")}>
          {mark?.busy === "undo" ? "Undoing…" : "Undo"}
        </button>
      ) : null}
    </div>
  );
}

export interface AnswerCardProps {
  answer: Answer;
  marks: Record<string, ProposalMark>;
  onProposal: (proposal: Proposal, action: ProposalAction) => void;
  // Follow-ups show on the latest answer only.
  latest: boolean;
  asking: boolean;
  onFollowUp: (question: string) => void;
}

export function AnswerCard({ answer, marks, onProposal, latest, asking, onFollowUp }: AnswerCardProps) {
  const [copied, setCopied] = useState(false);
  useEffect(() => {
    if (!copied) return;
    const t = setTimeout(() => setCopied(false), 1500);
    return () => clearTimeout(t);
  }, [copied]);

  const copy = async () => {
    try {
      await navigator.clipboard.writeText(answerCopyText(answer.answer));
      setCopied(true);
    } catch {
      // Nothing copied, nothing said.
    }
  };

  return (
    <article className="wendari-answer">
      <LightMarkup text={answer.answer ?? ""} />
      {(answer.proposals ?? [])
        .filter((p) => p.status !== "dismissed")
        .map((p) => (
          <ProposalCard key={p.id} proposal={p} mark={marks[p.id]} onAction={(a) => onProposal(p, a)} />
        ))}
      {(answer.tables ?? []).map((t, i) => (
        <table key={i} className="wendari-table">
          <caption>
            <strong>{t.title}</strong>
            {t.subtitle ? <span className="wendari-muted"> {t.subtitle}</span> : null}
          </caption>
          <thead>
            <tr>
              {t.columns.map((c, j) => (
                <th key={j}>{c}</th>
              ))}
            </tr>
          </thead>
          <tbody>
            {t.rows.map((r, j) => (
              <tr key={j}>
                {r.map((cell, k) => (
                  <td key={k}>{cell}</td>
                ))}
              </tr>
            ))}
          </tbody>
          {t.footer ? (
            <tfoot>
              <tr>
                {t.footer.map((c, j) => (
                  <td key={j}>{c}</td>
                ))}
              </tr>
            </tfoot>
          ) : null}
        </table>
      ))}
      {(answer.links ?? []).length > 0 || (answer.sources ?? []).length > 0 ? (
        <div className="wendari-links">
          {(answer.links ?? []).map((l, i) =>
            isAppPath(l.href) ? (
              <PageLink key={`l${i}`} href={l.href}>
                {l.label} →
              </PageLink>
            ) : null,
          )}
          {(answer.sources ?? []).map((s, i) =>
            isWebAddress(s.url) ? (
              <a key={`s${i}`} href={s.url} target="_blank" rel="noopener noreferrer" referrerPolicy="no-referrer">
                Guide: {s.label} ↗
              </a>
            ) : null,
          )}
        </div>
      ) : null}
      <div className="wendari-status">
        <span className="wendari-muted">{answerStatusLine(answer)}</span>
        <button type="button" className="wendari-link" onClick={() => void copy()}>
          {copied ? "Copied" : "Copy"}
        </button>
      </div>
      {latest && (answer.follow_ups ?? []).length > 0 ? (
        <div className="wendari-row">
          {answer.follow_ups.map((q) => (
            <button key={q} type="button" className="wendari-chip" disabled={asking} onClick={() => onFollowUp(q)}>
              {q}
            </button>
          ))}
        </div>
      ) : null}
    </article>
  );
}
