// An employee reaches only the pages the owner granted; the rest show this.
import { navigate } from "../../shared/router";
import { employeeMayOpen, keptEmployeeAccess } from "../../shared/employee-access";
import { SHELL_TEXTS } from "../frame-texts";

// The employee's home when `path` is closed to them, else null.
export function closedToEmployee(path: string): string | null {
  const access = keptEmployeeAccess();
  return access && !employeeMayOpen(access, path) ? access.home : null;
}

export function NotForEmployee({ home }: { home: string }) {
  return (
    <section className="vek-not-here">
      <h1>{SHELL_TEXTS.notForYou}</h1>
      <p>{SHELL_TEXTS.ownerChooses}</p>
      <button type="button" className="vek-button" onClick={() => navigate(home)}>
        {SHELL_TEXTS.yourPages}
      </button>
    </section>
  );
}
