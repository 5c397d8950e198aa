// The grant rules of staff-app access: a person's modules and actions as a
// plain map, normalised before anything compares or sends them.

export type GrantSet = Record<string, readonly string[]>;

export interface Preset {
  value: string;
  label: string;
  detail: string;
  grants: GrantSet;
}

export interface ModuleGrant {
  module_key: string;
  actions: string[];
}

export const VIEW = "view";
export const CUSTOM = "custom";

// Each module's actions without blanks and duplicates, sorted; a module with
// any action also gets "view"; modules without actions are dropped.
export function normaliseGrants(grants: GrantSet): Record<string, string[]> {
  const out: Record<string, string[]> = {};
  for (const key of Object.keys(grants).sort()) {
    const actions = new Set((grants[key] ?? []).map((a) => a.trim()).filter((a) => a !== ""));
    if (actions.size === 0) continue;
    actions.add(VIEW);
    out[key] = [...actions].sort();
  }
  return out;
}

export function sameGrants(a: GrantSet, b: GrantSet): boolean {
  const x = normaliseGrants(a);
  const y = normaliseGrants(b);
  const keys = Object.keys(x);
  if (keys.length !== Object.keys(y).length) return false;
  return keys.every((k) => {
    const ya = y[k];
    const xa = x[k]!;
    return ya !== undefined && ya.length === xa.length && xa.every((a, i) => a === ya[i]);
  });
}

// The first preset whose grants equal these, else "custom".
export function accessLevel(grants: GrantSet, presets: readonly Preset[]): string {
  return presets.find((p) => sameGrants(p.grants, grants))?.value ?? CUSTOM;
}

export function grantsFromList(list: readonly ModuleGrant[] | null | undefined): Record<string, string[]> {
  const out: Record<string, string[]> = {};
  for (const g of list ?? []) out[g.module_key] = [...(out[g.module_key] ?? []), ...g.actions];
  return normaliseGrants(out);
}

// The body's list: the modules with actions.
export function grantsToList(grants: GrantSet): ModuleGrant[] {
  return Object.entries(normaliseGrants(grants)).map(([module_key, actions]) => ({ module_key, actions }));
}

// Ticking an action other than "view" also ticks "view"; unticking "view"
// clears the module.
export function tickAction(grants: GrantSet, module: string, action: string, on: boolean): Record<string, string[]> {
  const next: Record<string, string[]> = { ...normaliseGrants(grants) };
  const now = new Set(next[module] ?? []);
  if (on) {
    now.add(action);
    now.add(VIEW);
  } else if (action === VIEW) {
    now.clear();
  } else {
    now.delete(action);
  }
  next[module] = [...now];
  return normaliseGrants(next);
}

// Switching a module on gives it "view"; off clears it.
export function switchModule(grants: GrantSet, module: string, on: boolean): Record<string, string[]> {
  const next: Record<string, string[]> = { ...normaliseGrants(grants) };
  if (on) next[module] = next[module]?.length ? next[module]! : [VIEW];
  else delete next[module];
  return normaliseGrants(next);
}

export function allActions(grants: GrantSet, module: string, actions: readonly string[]): Record<string, string[]> {
  return normaliseGrants({ ...grants, [module]: [...actions] });
}

export const moduleCount = (grants: GrantSet) => Object.keys(normaliseGrants(grants)).length;
