// The title bar's business switcher: the businesses of the signed-in user and
// a switch to one of them.
import { useReducer } from "react";
import { adoptCacheOwner } from "../../api/cache";
import { getWebToken } from "../../api/web-token";
import { initials } from "../../shared/formats";
import { useSession } from "../../shared/session";
import { bridge, errorText } from "../../start/bridge";
import type { SessionView } from "../../start/native-types";
import { businessRowDetail, businessSwitcherLabel, SWITCHER_TEXTS } from "../frame-texts";
import { chooseBusiness } from "../session-flows";
import { asBusinesses, SWITCHER_CLOSED, switcherReducer } from "./title-bar-state";
import { usePopover } from "./use-popover";
import { useFeatures } from "./workspace-state";

export function BusinessSwitcher() {
  const { session, set } = useSession();
  const { scannerLink } = useFeatures();
  const [{ open, list, switching, error }, send] = useReducer(switcherReducer, SWITCHER_CLOSED);
  const close = () => send({ type: "close" });
  const ref = usePopover(open, close);
  const business = session?.business ?? null;
  const label = businessSwitcherLabel(business, initials);

  const toggle = () => {
    if (open) {
      close();
      return;
    }
    send({ type: "open" });
    bridge.businesses().then(
      (rows) => send({ type: "listed", list: asBusinesses(rows) }),
      (e: unknown) => send({ type: "listFailed", error: errorText(e) }),
    );
  };

  const choose = async (id: string) => {
    send({ type: "switching", id });
    const result = await chooseBusiness<SessionView>(id, business?.id ?? null, {
      pauseLink: () => scannerLink?.pause(),
      resumeLink: () => scannerLink?.resume(),
      switchBusiness: (businessId) => bridge.switchBusiness({ businessId }),
      adoptCacheOwner: (view) => {
        if (view.user?.id) adoptCacheOwner(getWebToken(), view.user.id, view.business?.id ?? null);
      },
      setSession: set,
      close,
      fire: (event) => window.dispatchEvent(new Event(event)),
    });
    send({ type: "switched", error: result.ok ? null : errorText(result.error) });
  };

  return (
    <div className="vek-popover-anchor" ref={ref}>
      <button type="button" className="vek-switcher" aria-expanded={open} onClick={toggle}>
        {label.mark ? (
          <span className="vek-switcher-mark" aria-hidden="true">
            {label.mark}
          </span>
        ) : null}
        <span className="vek-switcher-name">{label.name}</span>
      </button>
      {open ? (
        <div className="vek-popover" role="dialog" aria-label={SWITCHER_TEXTS.heading}>
          <h2 className="vek-popover-title">{SWITCHER_TEXTS.heading}</h2>
          {list === null ? <p className="vek-muted">{SWITCHER_TEXTS.loading}</p> : null}
          <ul className="vek-list">
            {(list ?? []).map((b) => (
              <li key={b.id}>
                <button type="button" className="vek-list-row" onClick={() => void choose(b.id)} disabled={switching !== null}>
                  <span className="vek-list-name">{b.name}</span>
                  <span className="vek-muted">{businessRowDetail(b)}</span>
                  {b.id === business?.id ? <span className="vek-tag">{SWITCHER_TEXTS.active}</span> : null}
                  {b.id === switching ? <span className="vek-tag">{SWITCHER_TEXTS.switching}</span> : null}
                </button>
              </li>
            ))}
          </ul>
          {error ? (
            <p className="vek-error" role="alert">
              {error}
            </p>
          ) : null}
          <p className="vek-note">{SWITCHER_TEXTS.footnote}</p>
        </div>
      ) : null}
    </div>
  );
}
