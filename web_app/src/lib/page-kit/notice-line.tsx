// A notice line: the live notice is a status; one that timed out (useNotice's
// third value) keeps its line, unseen and without a role, so the content below
// does not move under the pointer when it goes.
import type { CSSProperties } from "react";

export type NoticeLineProps = { role: "status" } | { "aria-hidden": true; style: CSSProperties };

const UNSEEN: CSSProperties = { visibility: "hidden" };

// The line's text and attributes, or null when there is nothing to hold.
export function noticeLine(notice: string | null | undefined, faded?: string | null): { text: string; props: NoticeLineProps } | null {
  if (notice) return { text: notice, props: { role: "status" } };
  if (faded) return { text: faded, props: { "aria-hidden": true, style: UNSEEN } };
  return null;
}

// The plain form: one paragraph with the page's own class.
export function NoticeLine({ notice, faded, className }: { notice: string | null | undefined; faded?: string | null; className?: string }) {
  const line = noticeLine(notice, faded);
  return line ? (
    <p {...line.props} className={className}>
      {line.text}
    </p>
  ) : null;
}
