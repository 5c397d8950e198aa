// A page's row actions with one identity for the page's life, each calling the
// function of the last committed render: memoised rows stay put when the page
// draws again for something else (a reload, a keystroke in its search).
import { useMemo } from "react";
import { useLatest } from "@ui/shared/use-latest";

// every member a function (an interface as well as a type)
type Actions<T> = { [K in keyof T]: (...args: never[]) => unknown };

export function stableActions<T extends Actions<T>>(latest: { readonly current: T }, keys: readonly (keyof T)[]): T {
  const out: Partial<T> = {};
  for (const k of keys) out[k] = ((...args: never[]) => latest.current[k](...args)) as T[keyof T];
  return out as T;
}

// The set of actions is fixed on the first render.
export function useStableActions<T extends Actions<T>>(actions: T): T {
  const latest = useLatest(actions);
  // eslint-disable-next-line react-hooks/exhaustive-deps
  return useMemo(() => stableActions(latest, Object.keys(actions) as (keyof T)[]), [latest]);
}
