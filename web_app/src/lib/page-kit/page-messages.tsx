// The line under a page's header that says what just failed (an alert) and
// what just happened (a status); each shows only while it has a text.
export function PageMessages({ error, notice, errorClass = "vek-danger" }: { error: string | null | undefined; notice: string | null | undefined; errorClass?: string }) {
  return (
    <>
      {error ? (
        <p role="alert" className={errorClass}>
          {error}
        </p>
      ) : null}
      {notice ? (
        <p role="status" className="vek-notice">
          {notice}
        </p>
      ) : null}
    </>
  );
}
