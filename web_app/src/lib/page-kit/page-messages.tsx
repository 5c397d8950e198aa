import { NoticeLine } from "./notice-line";

// The line under a page's header that says what just failed (an alert) and
// what just happened (a status); each shows only while it has a text. A
// notice that timed out (`faded`) keeps its room as an unseen line.
export function PageMessages({
  error,
  notice,
  faded,
  errorClass = "vek-danger",
}: {
  error: string | null | undefined;
  notice: string | null | undefined;
  faded?: string | null;
  errorClass?: string;
}) {
  return (
    <>
      {error ? (
        <p role="alert" className={errorClass}>
          {error}
        </p>
      ) : null}
      <NoticeLine notice={notice} faded={faded} className="vek-notice" />
    </>
  );
}
