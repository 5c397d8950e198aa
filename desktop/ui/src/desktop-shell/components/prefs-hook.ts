// The launcher preferences of whoever is signed in, shared by every screen of
// the workspace and kept in this window's local storage.
import { useSyncExternalStore } from "react";
import { createLauncherPrefs, type LauncherPrefs, type LauncherPrefsStore, type PrefsStorage } from "../launcher-prefs";

// Storage that may be missing (or refuse access) behaves as empty.
const storage: PrefsStorage = {
  getItem: (key) => window.localStorage.getItem(key),
  setItem: (key, value) => window.localStorage.setItem(key, value),
};

let store: LauncherPrefsStore | null = null;

export function launcherPrefs(): LauncherPrefsStore {
  if (!store) store = createLauncherPrefs(storage);
  return store;
}

// Switches the preferences to this user (null: nobody signed in).
export function selectPrefsUser(userId: string | null): void {
  launcherPrefs().selectUser(userId);
}

function subscribe(fn: () => void): () => void {
  return launcherPrefs().subscribe(fn);
}

function snapshot(): LauncherPrefs {
  return launcherPrefs().get();
}

export function useLauncherPrefs(): [LauncherPrefs, LauncherPrefsStore] {
  const prefs = useSyncExternalStore(subscribe, snapshot, snapshot);
  return [prefs, launcherPrefs()];
}

let selectedUser: string | null | undefined;

// Selects the user once per change of user, before the workspace first draws.
export function ensurePrefsUser(userId: string | null): void {
  if (selectedUser === userId) return;
  selectedUser = userId;
  selectPrefsUser(userId);
}
