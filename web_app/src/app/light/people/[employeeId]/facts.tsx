// A titled list of label and value pairs, as the file's sections show them.
import type { ReactNode } from "react";

export function Facts({ title, facts, children }: { title: ReactNode; facts: ReadonlyArray<readonly [string, string]>; children?: ReactNode }) {
  return (
    <section className="vek-ef-card">
      <h2>{title}</h2>
      <dl className="vek-ef-facts">
        {facts.map(([label, value]) => (
          <div key={label}>
            <dt>{label}</dt>
            <dd>{value}</dd>
          </div>
        ))}
      </dl>
      {children}
    </section>
  );
}
