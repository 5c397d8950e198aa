// The board itself: for each day, site and post, every shift slot with its
// state, the people standing it and the button to put more on.
import { PageLink } from "@ui/shared/page-link";
import {
  addLabel,
  badgeText,
  codeSuffix,
  dayLong,
  licenceLine,
  personHref,
  personLine,
  siteHeading,
  slotTitle,
  takeOffLabel,
  type CoverDay,
  type CoverPost,
  type Slot,
  type SlotPerson,
} from "./cover-logic";

export function CoverBoard({ days, week, busy, onAdd, onTakeOff }: {
  days: readonly CoverDay[];
  week: boolean;
  busy: boolean;
  onAdd: (day: string, post: CoverPost, slot: Slot) => void;
  onTakeOff: (person: SlotPerson, post: CoverPost) => void;
}) {
  return (
    <div className="vek-cover-board">
      {days.map((d) => (
        <section key={d.date} className="vek-cover-day" aria-label={dayLong(d.date)}>
          {week ? <h2 className="vek-cover-dayhead">{dayLong(d.date)}</h2> : null}
          {d.sites.map((s) => (
            <div key={s.site_id} className="vek-cover-site">
              <h3>{siteHeading(s)}</h3>
              <ul className="vek-cover-slots">
                {s.posts.flatMap((p) =>
                  p.slots.map((x) => (
                    <li key={`${p.post_id}-${x.post_shift_id}`} className={`vek-cover-slot vek-cover-${x.state}`} aria-label={slotTitle(p, x)}>
                      <div className="vek-cover-slot-head">
                        <div className="vek-cover-main">
                          <strong>{slotTitle(p, x)}</strong>
                          {p.required_credential_type ? <p className="vek-muted">{licenceLine(p.required_credential_type)}</p> : null}
                        </div>
                        <span className={`vek-cover-badge vek-cover-badge-${x.state}`}>{badgeText(x)}</span>
                        <button type="button" disabled={busy} onClick={() => onAdd(d.date, p, x)}>
                          {addLabel(x)}
                        </button>
                      </div>
                      {x.people.length > 0 ? (
                        <ul className="vek-cover-people">
                          {x.people.map((m) => (
                            <li key={m.schedule_id} className={m.problems.length > 0 ? "vek-cover-problem" : undefined}>
                              <PageLink href={personHref(m.employee_id)}>
                                {m.employee_name}
                                {codeSuffix(m)}
                              </PageLink>
                              <span className="vek-muted">{personLine(m)}</span>
                              <button type="button" className="vek-cover-off" aria-label={takeOffLabel(m)} title={takeOffLabel(m)} disabled={busy} onClick={() => onTakeOff(m, p)}>
                                ×
                              </button>
                            </li>
                          ))}
                        </ul>
                      ) : null}
                    </li>
                  )),
                )}
              </ul>
            </div>
          ))}
        </section>
      ))}
    </div>
  );
}
