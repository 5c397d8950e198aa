// The title bar's pop-overs as reducers: the business switcher (its list,
// the business being switched to, an error) and the user menu (the
// sign-out warning and an error).

export interface BusinessRow {
  id: string;
  name: string;
  base_currency: string | null;
  membership_role: string | null;
}

// The businesses the native side answers, keeping the rows that have an id.
export function asBusinesses(rows: unknown): BusinessRow[] {
  if (!Array.isArray(rows)) return [];
  const out: BusinessRow[] = [];
  for (const r of rows) {
    if (r === null || typeof r !== "object") continue;
    const o = r as Record<string, unknown>;
    if (typeof o.id !== "string") continue;
    out.push({
      id: o.id,
      name: typeof o.name === "string" ? o.name : o.id,
      base_currency: typeof o.base_currency === "string" ? o.base_currency : null,
      membership_role: typeof o.membership_role === "string" ? o.membership_role : null,
    });
  }
  return out;
}

export interface SwitcherState {
  open: boolean;
  // null while the list is asked for.
  list: BusinessRow[] | null;
  switching: string | null;
  error: string | null;
}

export type SwitcherAction =
  | { type: "open" }
  | { type: "close" }
  | { type: "listed"; list: BusinessRow[] }
  | { type: "listFailed"; error: string }
  | { type: "switching"; id: string }
  | { type: "switched"; error: string | null };

export const SWITCHER_CLOSED: SwitcherState = { open: false, list: null, switching: null, error: null };

export function switcherReducer(s: SwitcherState, a: SwitcherAction): SwitcherState {
  switch (a.type) {
    case "open":
      return { ...s, open: true, list: null, error: null };
    case "close":
      return { ...s, open: false };
    case "listed":
      return { ...s, list: a.list };
    case "listFailed":
      return { ...s, list: [], error: a.error };
    case "switching":
      return { ...s, switching: a.id, error: null };
    case "switched":
      return { ...s, switching: null, error: a.error ?? s.error };
  }
}

export interface UserMenuState {
  open: boolean;
  warning: string | null;
  error: string | null;
}

export type UserMenuAction =
  | { type: "open" }
  | { type: "close" }
  | { type: "signingOut" }
  | { type: "warn"; text: string }
  | { type: "failed"; error: string };

export const USER_MENU_CLOSED: UserMenuState = { open: false, warning: null, error: null };

export function userMenuReducer(s: UserMenuState, a: UserMenuAction): UserMenuState {
  switch (a.type) {
    case "open":
      return { ...s, open: true };
    case "close":
      return { ...s, open: false, warning: null };
    case "signingOut":
      return { ...s, error: null };
    case "warn":
      return { ...s, warning: a.text };
    case "failed":
      return { ...s, error: a.error };
  }
}
